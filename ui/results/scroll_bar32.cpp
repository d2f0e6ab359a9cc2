/*
 * Turns the moves of a 16-bit scroll bar into changes of a 32-bit value. InnerChanged works out
 * the new value from how far the thumb moved; SynchroniseThumb then puts the thumb where that
 * value belongs and raises Change, and SetValue ends in the same step. Reports that arrive during
 * the placement are recognised by updating_ and change no value.
 */
#include "ui/results/scroll_bar32.h"

#include <algorithm>
#include <cmath>

namespace ui::results {

namespace {
// Rounds half to even and keeps the result within the 32-bit range.
int32_t RoundToInt32(float x) {
    const double r = std::nearbyint(static_cast<double>(x));
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}
}  // namespace

// With the range 1..32767 the divisor is 32762, so the value 16384 gives 15002.7 and the thumb
// 15003.
int16_t UserControl1::ThumbFor(int32_t value, int32_t min, int32_t max) {
    const int64_t divisor = static_cast<int64_t>(max) - min - 4;
    constexpr int16_t lo = kInnerMin + 2, hi = kInnerMax - 2;
    if (divisor <= 0) return lo;
    const float a = static_cast<float>(value) / static_cast<float>(divisor) *
                    static_cast<float>(kInnerMax - kInnerMin);
    const int32_t thumb = RoundToInt32(a);
    return static_cast<int16_t>(std::clamp<int32_t>(thumb, lo, hi));
}

int32_t UserControl1::ValueForThumb(int16_t n, int32_t min, int32_t max) {
    const float range = static_cast<float>(static_cast<int64_t>(max) - min);
    return RoundToInt32(static_cast<float>(n) * range /
                        static_cast<float>(kInnerMax - kInnerMin - 4));
}

void UserControl1::SetValue(int32_t v) {
    value_ = v;
    SynchroniseThumb();
}

void UserControl1::SynchroniseThumb() {
    const int16_t a = ThumbFor(value_, min_, max_);
    updating_ = true;
    if (inner_ != a) {
        inner_ = a;
        if (MoveInner) MoveInner(a);
        lastInner_ = inner_;  // the inner bar's own change report, while updating
    }
    updating_ = false;
    if (Change) Change();
}

void UserControl1::InnerChanged(int16_t n) {
    if (updating_) {
        lastInner_ = inner_;
        return;
    }
    // Taken over before synchronising, so that the thumb is moved back to its place even when a
    // limit left the value unchanged.
    inner_ = n;
    const int16_t o = lastInner_;
    // 64 bits wide, so that a step added near the 32-bit limits cannot overflow.
    int64_t v = value_;
    if (n == o + 1)
        v += smallChange_;
    else if (n == o - 1)
        v -= smallChange_;
    else if (n == o + 2)
        v += largeChange_;
    else if (n == o - 2)
        v -= largeChange_;
    else
        v = ValueForThumb(n, min_, max_);
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    value_ = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    SynchroniseThumb();
    lastInner_ = inner_;
}

}  // namespace ui::results
