#include "calc/driver/seismic_forces.h"

#include "core/run_error.h"

namespace calc {

void ComputeSeismicForces() { core::NotImplemented("ComputeSeismicForces"); }
void ComputeSeismicShearRatios(int16_t) { core::NotImplemented("ComputeSeismicShearRatios"); }

}  // namespace calc
