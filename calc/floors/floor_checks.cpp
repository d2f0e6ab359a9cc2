#include "calc/floors/floor_checks.h"

#include "core/run_error.h"

namespace calc {

void RunDiaphragmCheck() { core::NotImplemented("RunDiaphragmCheck"); }
void ComputeOverturning() { core::NotImplemented("ComputeOverturning"); }
void ComputeSlabWeight(int16_t) { core::NotImplemented("ComputeSlabWeight"); }
void DesignSlabPanels() { core::NotImplemented("DesignSlabPanels"); }

}  // namespace calc
