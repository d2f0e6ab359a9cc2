#pragma once
// Framing-plan checks called by the calculation sequence itself.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Warns about line loads of value zero.
void WarnZeroLineLoads();

}  // namespace calc
