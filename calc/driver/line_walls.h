#pragma once
// Existing bearing-wall lengths and strengths per storey, direction and grid line.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Lists the bearing-wall lengths and strengths of every grid line.
void GatherLineWalls();

}  // namespace calc
