#include "calc/polyloads/polygon_loads.h"

#include "core/run_error.h"

namespace calc {

void DistributeFloorLoads() { core::NotImplemented("DistributeFloorLoads"); }
void AssignLineAndExtraLoads() { core::NotImplemented("AssignLineAndExtraLoads"); }

}  // namespace calc
