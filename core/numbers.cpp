#include "core/numbers.h"

#include <cmath>

#include "core/run_error.h"

namespace core {

namespace {
[[noreturn]] void Overflow() { throw RunError(errors::kOverflow, "オーバーフローしました。"); }
}  // namespace

int16_t ToShort(double x) {
    double r = std::nearbyint(x);  // the default rounding mode: nearest, ties to even
    if (!(r >= -32768.0 && r <= 32767.0)) Overflow();
    return static_cast<int16_t>(r);
}

int32_t ToLong(double x) {
    double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Overflow();
    return static_cast<int32_t>(r);
}

}  // namespace core
