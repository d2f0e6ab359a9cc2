#pragma once
// Horizontal shares of the bearing walls traced as vertical forces onto columns and beams.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Traces the bearing-wall end forces onto the columns and beams and carries them down.
void TraceWallForces();
// Largest horizontal forces per column.
void ColumnHorizontalForceMaxima();

}  // namespace calc
