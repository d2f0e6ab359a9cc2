#include "calc/floors/floor_checks.h"

#include "core/run_error.h"

namespace calc {

void RunDiaphragmCheck() {
    core::NotImplemented("RunDiaphragmCheck");
}

}  // namespace calc
