#include "calc/members/member_checks.h"

#include "core/run_error.h"

namespace calc {

void MarkWallLines() { core::NotImplemented("MarkWallLines"); }
void TraceBeamLoads() { core::NotImplemented("TraceBeamLoads"); }
void SelectTieDownHardware() { core::NotImplemented("SelectTieDownHardware"); }

}  // namespace calc
