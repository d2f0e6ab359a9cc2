#include "calc/driver/storey_drifts.h"

#include "core/run_error.h"

namespace calc {

void PrepareStoreyDrifts() { core::NotImplemented("PrepareStoreyDrifts"); }

}  // namespace calc
