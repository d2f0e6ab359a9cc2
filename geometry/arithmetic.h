#pragma once
// Small arithmetic helpers of the polygon library: 32-bit results that trap on overflow
// (a run-time error, never a wrap-around) and the guarded double division.
#include <cmath>
#include <cstdint>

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

// a / b for the geometry's averages: 0 when a is negligible (its magnitude compared in
// single precision), 1e30 when b is negligible.
inline double SafeDivideDouble(double a, double b) {
    if (static_cast<float>(std::fabs(a)) < 1e-20f) return 0.0;
    if (std::fabs(b) >= 1e-20) return a / b;
    return 1e30;
}

}  // namespace geometry
