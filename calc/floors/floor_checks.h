#pragma once
// Floor diaphragms, the base slab and the overturning check.
#include <cstdint>

namespace calc {

// The floor and roof diaphragm check of every storey.
void RunDiaphragmCheck();
// Building weight and the seismic and wind overturning moments on the foundation.
void ComputeOverturning();
// Slab weight of the overturning check; with a non-zero flag also writes its section into the
// open calculation output file (the calculation passes 0).
void ComputeSlabWeight(int16_t writeSection);
// Designs the panels of the foundation base slab.
void DesignSlabPanels();

}  // namespace calc
