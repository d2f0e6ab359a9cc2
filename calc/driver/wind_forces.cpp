#include "calc/driver/wind_forces.h"

#include "core/run_error.h"

namespace calc {

void ComputeWindForces(int16_t) { core::NotImplemented("ComputeWindForces"); }

}  // namespace calc
