#pragma once
// Storey and line drifts of the stiffness-ratio check.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Prepares the storey and line drifts and stiffness ratios before the member design.
void PrepareStoreyDrifts();

}  // namespace calc
