#pragma once
// Wind pressure, force coefficients and storey wind forces.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Velocity pressure, force coefficients and storey wind forces of the design pass.
void ComputeWindForces(int16_t pass);

}  // namespace calc
