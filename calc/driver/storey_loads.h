#pragma once
// Load items of every storey and the storey weights.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Gathers and merges the load items of every storey and forms the storey weights.
void BuildStoreyLoadItems();

}  // namespace calc
