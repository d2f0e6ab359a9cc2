#pragma once
// Seismic storey forces and shear ratios.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Building height, natural period, Ai distribution, shear coefficients and storey shears.
void ComputeSeismicForces();
// Seismic shear ratios of the design pass.
void ComputeSeismicShearRatios(int16_t pass);

}  // namespace calc
