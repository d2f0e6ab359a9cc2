#pragma once
// Snow load, roof snow factor and the design unit loads of every floor, roof and user
// floor kind.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Snow load and the roof snow factor from the general items.
void ComputeSnowLoads();
// Design unit loads of the floors, roofs and user floor kinds.
void BuildDesignUnitLoads();

}  // namespace calc
