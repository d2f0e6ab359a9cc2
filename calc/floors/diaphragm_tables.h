#pragma once
// The result tables of the floor-diaphragm check that the wall-line forces fill: the loads on
// every diaphragm line and span, their totals, the shear on both sides of every grid line and
// the tensile forces at the ends of the perimeter members. Storeys 1..TopStoreyForForces.
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct DiaphragmTables {
    // (storey, family, line 0..MaxGrid, part 0 at the line / 1 the span to the next diaphragm
    // line, case 0 wind / 1 earthquake, sense), N.
    core::Table<float, 6> DiaphragmLineLoads;
    // (storey, family, case, sense): both parts over the diaphragm lines, N.
    core::Table<float, 4> DiaphragmLoadTotals;
    // (storey, family, line 0..MaxGrid, case, sense, end 0 low side / 1 high side), N.
    core::Table<double, 6> DiaphragmEndShears;
    // (storey, load direction, line 0..MaxGrid): tensile force TN1 at the ends of the perimeter
    // member spanning from line k to k + 1, N.
    core::Table<float, 3> JointForces;
};

DiaphragmTables& diaphragmTables();
// Unsized tables, as at program start.
void ResetDiaphragmTables();
// Every table re-created for storeys 1..TopStoreyForForces, all zero.
void SizeDiaphragmTables();

}  // namespace calc
