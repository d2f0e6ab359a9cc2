#include "calc/nvalue/nvalue_run.h"

#include "core/run_error.h"

namespace calc {

void RunNValueCalculation() { core::NotImplemented("RunNValueCalculation"); }
void RunNValueOutput() { core::NotImplemented("RunNValueOutput"); }

}  // namespace calc
