#pragma once
// Small arithmetic helpers of the polygon library: 32-bit results that trap on overflow
// (an error, never a wrap-around).
#include <cstdint>
#include <stdexcept>

#include "core/numbers.h"

namespace geometry {

// The polygon library's error: a coordinate or product beyond the 32-bit range, or an operand
// of a boolean operation beyond kBooleanCoordinateLimit (geometry/region.h). It ends the
// operation; its caller words it for the user (an std::overflow_error, as the command and
// calculation boxes word every overflow).
struct CoordinateOverflow : std::overflow_error {
    CoordinateOverflow() : std::overflow_error("polygon coordinate beyond the 32-bit range") {}
};

[[noreturn]] inline void RaiseOverflow() {
    throw CoordinateOverflow();
}

// A 64-bit intermediate narrowed to 32 bits; outside the range is an overflow.
inline int32_t CheckedLong(int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) RaiseOverflow();
    return static_cast<int32_t>(value);
}

// The guarded double division of the number services serves the averages too.
using core::SafeDivideDouble;

}  // namespace geometry
