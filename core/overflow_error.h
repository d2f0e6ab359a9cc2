#pragma once
// The run-time overflow error of the number conversions and readings (6): a value outside the
// range of the integer or single it is to become.
#include "core/run_error.h"

namespace core {

[[noreturn]] inline void RaiseOverflowError() {
    throw RunError(errors::kOverflow, "オーバーフローしました。");
}

}  // namespace core
