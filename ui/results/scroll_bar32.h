#pragma once
// A vertical scroll bar with a 32-bit position, range and steps, built around one 16-bit
// scroll bar (the inner bar, 0..30000, steps 1 and 2). The inner bar's thumb is kept two or
// more steps away from both ends, so that an arrow click always moves it by exactly 1 and a
// click beside the thumb by exactly 2; those moves become SmallChange and LargeChange of the
// 32-bit value, any other move (a drag, reported on release) is mapped back to a value.
// The class is the control's logic without a window; the Qt control wraps it.
#include <cstdint>
#include <functional>

namespace ui::results {

class UserControl1 {
  public:
    static constexpr int16_t kInnerMin = 0;
    static constexpr int16_t kInnerMax = 30000;

    // Thumb place for a value: value / (max − min − 4) × 30000 in single precision, rounded
    // half to even, kept within 2..29998. A range of four lines or fewer (divisor ≤ 0) puts
    // the thumb at 2.
    static int16_t ThumbFor(int32_t value, int32_t min, int32_t max);
    // Value for a dragged thumb: n × (max − min) / (30000 − 4) in single precision, rounded.
    static int32_t ValueForThumb(int16_t n, int32_t min, int32_t max);

    // The setters store the number as given: no checks, no thumb movement, no event.
    void SetMax(int32_t v) { max_ = v; }
    void SetMin(int32_t v) { min_ = v; }
    void SetLargeChange(int32_t v) { largeChange_ = v; }
    void SetSmallChange(int32_t v) { smallChange_ = v; }
    // Stores the value unlimited, places the thumb for it and raises Change.
    void SetValue(int32_t v);

    int32_t Max() const { return max_; }
    int32_t Min() const { return min_; }
    int32_t SmallChange() const { return smallChange_; }
    int32_t LargeChange() const { return largeChange_; }
    int32_t Value() const { return value_; }
    int16_t InnerValue() const { return inner_; }

    // The inner bar reports a new value: an arrow click (±1), a click beside the thumb (±2) or
    // a released drag (anything else).
    void InnerChanged(int16_t n);

    // Raised after every thumb synchronisation; the host reads Value().
    std::function<void()> Change;
    // Moves the inner bar of a window to the thumb place; the control calls it while it
    // places the thumb itself (the window's own change report is then ignored).
    std::function<void(int16_t)> MoveInner;

  private:
    void SynchroniseThumb();

    int32_t min_ = 1, max_ = 32767, smallChange_ = 1, largeChange_ = 1, value_ = 1;
    int16_t inner_ = 0;
    int16_t lastInner_ = 0;
    bool updating_ = false;
};

}  // namespace ui::results
