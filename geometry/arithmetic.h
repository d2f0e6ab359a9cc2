#pragma once
// Small arithmetic helpers of the polygon library: 32-bit results that trap on overflow
// (a run-time error, never a wrap-around).
#include <cstdint>

#include "core/numbers.h"
#include "core/run_error.h"

namespace geometry {

[[noreturn]] inline void RaiseOverflow() {
    throw core::RunError(core::errors::kOverflow, "オーバーフローしました。");
}

// A 64-bit intermediate narrowed to 32 bits; outside the range is an overflow.
inline int32_t CheckedLong(int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) RaiseOverflow();
    return static_cast<int32_t>(value);
}

// The guarded double division of the number services serves the averages too.
using core::SafeDivideDouble;

}  // namespace geometry
