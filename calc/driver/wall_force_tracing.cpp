#include "calc/driver/wall_force_tracing.h"

#include "core/run_error.h"

namespace calc {

void TraceWallForces() { core::NotImplemented("TraceWallForces"); }
void ColumnHorizontalForceMaxima() { core::NotImplemented("ColumnHorizontalForceMaxima"); }

}  // namespace calc
