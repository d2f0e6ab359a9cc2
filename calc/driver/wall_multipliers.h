#pragma once
// Bearing-wall multipliers with the slenderness reduction and cap, and their check.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Sets every bearing wall's multiplier and warns about zero or excessive ones.
void CheckWallMultipliers();

}  // namespace calc
