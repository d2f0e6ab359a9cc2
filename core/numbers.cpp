// The conversions of a number to an integer or a single that raise the overflow error outside
// the target range, the safe divisions, clamps and extremes, the clock and the floating-point
// guard. Parsing is built in number_parsing.cpp, the display formats in number_formats.cpp.
#include "core/numbers.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "core/overflow_error.h"
#include "core/run_error.h"

namespace core {

namespace {

constexpr float kVanishing = 1e-20f;

}  // namespace

int16_t ToShort(double x) {
    double r = std::nearbyint(x);  // the default rounding mode: nearest, ties to even
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseOverflowError();
    return static_cast<int16_t>(r);
}

float ToSingle(double x) {
    if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
        RaiseOverflowError();
    return static_cast<float>(x);
}

float CappedSingle(double x) {
    return ToSingle(x > kLargestReadNumber ? kLargestReadNumber : x);
}

int32_t ToLong(double x) {
    double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseOverflowError();
    return static_cast<int32_t>(r);
}

// ---- Safe arithmetic ----

namespace {
bool VanishingSingle(float x) {
    return std::fabs(x) < kVanishing;
}
// Compared in single precision; magnitudes of 1 and more are never vanishing (and are not
// converted, so that a huge double leaves no overflow flag behind).
bool VanishingDouble(double x) {
    double m = std::fabs(x);
    return m < 1.0 && static_cast<float>(m) < kVanishing;
}
}  // namespace

bool IsVanishing(float x) {
    return VanishingSingle(x);
}

float SafeDivide(float a, float b) {
    if (VanishingSingle(a)) return 0.0f;
    if (VanishingSingle(b)) return 1e30f;
    return a / b;
}

float CapacityRatio(float demand, float capacity) {
    if (VanishingSingle(demand)) return 0.0f;
    if (!(capacity >= kVanishing)) return 1e30f;
    return demand / capacity;
}

float SafeDivideZero(float a, float b) {
    if (VanishingSingle(a) || VanishingSingle(b)) return 0.0f;
    return a / b;
}

double SafeDivideDouble(double a, double b) {
    if (VanishingDouble(a)) return 0.0;
    if (VanishingDouble(b)) return 1e30;
    return a / b;
}

float DivideBy1000(float a) {
    return a / 1000.0f;
}

// ---- Clamps, roundings, extremes ----

int32_t ClampToShortRange(double x) {
    if (x > 9999) return 9999;
    if (x < -9999) return -9999;
    return ToLong(x);
}

int32_t ClampToLongRange(double x) {
    if (x > 9999999) return 9999999;
    if (x < -9999999) return -9999999;
    return ToLong(x);
}

int16_t ToShortOrZero(double x) {
    if (x > 32767) return 0;
    return ToShort(x);
}

int16_t CeilToShort(float x) {
    if (std::isnan(x)) RaiseOverflowError();
    if (std::fabs(x) > 32765.0f) return x < 0 ? -32767 : 32767;
    return static_cast<int16_t>(std::ceil(x));
}

float CeilToTen(float x, bool polygonFloorDivision) {
    int32_t multiple = int32_t{CeilToShort(x / 10.0f)} * 10;
    if (multiple > 32767 || multiple < -32768) RaiseOverflowError();
    return polygonFloorDivision ? x : static_cast<float>(multiple);
}

int16_t MaxShort(int16_t a, int16_t b) {
    return b >= a ? b : a;
}
int32_t MaxLong(int32_t a, int32_t b) {
    return b >= a ? b : a;
}
int16_t MinShort(int16_t a, int16_t b) {
    return b < a ? b : a;
}
int32_t MinLong(int32_t a, int32_t b) {
    return b < a ? b : a;
}
float MaxSingle(float a, float b) {
    return a > b ? a : b;
}
float LargerInSize(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}
float MinSingle(float a, float b) {
    return a > b ? b : a;
}
void SwapShorts(int16_t& a, int16_t& b) {
    std::swap(a, b);
}
void SwapLongs(int32_t& a, int32_t& b) {
    std::swap(a, b);
}

// ---- Clock and floating-point guard ----

float ClockSeconds() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           static_cast<float>(ms) / 1000.0f;
}

void CheckFloatState() {
    volatile double base = 2.2;
    volatile double cube = base * base * base;
    volatile double square = cube * cube;
    (void)square;
    int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_DIVBYZERO) throw RunError(errors::kDivisionByZero, "0 で除算しました。");
    RaiseOverflowError();
}

void ClearFloatState() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace core
