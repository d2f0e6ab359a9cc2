#include "calc/driver/storey_loads.h"

#include "core/run_error.h"

namespace calc {

void BuildStoreyLoadItems() { core::NotImplemented("BuildStoreyLoadItems"); }

}  // namespace calc
