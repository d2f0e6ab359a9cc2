#include "calc/driver/plan_checks.h"

#include "core/run_error.h"

namespace calc {

void WarnZeroLineLoads() { core::NotImplemented("WarnZeroLineLoads"); }

}  // namespace calc
