#include "calc/driver/snow_loads.h"

#include "core/run_error.h"

namespace calc {

void ComputeSnowLoads() { core::NotImplemented("ComputeSnowLoads"); }
void BuildDesignUnitLoads() { core::NotImplemented("BuildDesignUnitLoads"); }

}  // namespace calc
