#include "calc/driver/wall_multipliers.h"

#include "core/run_error.h"

namespace calc {

void CheckWallMultipliers() { core::NotImplemented("CheckWallMultipliers"); }

}  // namespace calc
