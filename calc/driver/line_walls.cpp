#include "calc/driver/line_walls.h"

#include "core/run_error.h"

namespace calc {

void GatherLineWalls() { core::NotImplemented("GatherLineWalls"); }

}  // namespace calc
