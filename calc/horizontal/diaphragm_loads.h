#pragma once
// Loads of the floor diaphragms from the wall-line forces: the storey's share of the horizontal
// force spread over the diaphragm lines and spans by weight, the shears the wall lines of the
// storey above bring down, and the shear along each diaphragm with the storey's own wall lines
// as reactions.
#include <cstdint>

namespace calc {

// Top storey of the diaphragm tables and loops: TopStorey when the penthouse is checked too,
// else StoreyCount.
int16_t TopStoreyForForces();
// DiaphragmLineLoads, DiaphragmLoadTotals and DiaphragmEndShears of every storey from
// TopStoreyForForces down. Needs SizeDiaphragmTables and the torsion results of the pass.
void ComputeDiaphragmLineLoads();

}  // namespace calc
