#pragma once
// The run-time overflow error of the number conversions and readings (6): a value outside the
// range of the integer or single it is to become.
#include "core/run_error.h"

namespace core {

// The user's text of an overflow, also where another library's overflow error (an
// std::overflow_error, as the polygon library's) ends a command or a calculation.
inline constexpr char kOverflowText[] = "オーバーフローしました。";

[[noreturn]] inline void RaiseOverflowError() {
    throw RunError(errors::kOverflow, kOverflowText);
}

}  // namespace core
