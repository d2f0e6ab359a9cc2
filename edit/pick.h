#pragma once
// Pick and area tests of the plan windows, and the floor-kind option buttons shared by the
// framing-plan window and the floor property dialog.
//
// Drawing coordinates are 32-bit integers on the calling window's plan picture; the caller
// passes the drawing position of every grid line, one array for X and one for Y, indexed by
// grid index. Results are -1 for yes and 0 for no.
#include <cstdint>
#include <span>

namespace core {

// The half width, in drawing units, of the band across a member in which a pick finds it.
constexpr int32_t kPickTolerance = 120;

// Does the pick point lie within 120 drawing units across the member (x1, y1)-(x2, y2)?
int16_t MemberPickBox(const int32_t& px, const int32_t& py, const int16_t& x1, const int16_t& y1,
                      const int16_t& x2, const int16_t& y2, std::span<const int32_t> xPositions,
                      std::span<const int32_t> yPositions);
// The member's box lies inside the rectangle (grid indices, border included).
int16_t SegmentInsideRect(const int16_t& xl, const int16_t& yl, const int16_t& xh,
                          const int16_t& yh, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2);
// The member's box and the rectangle share at least one point.
int16_t SegmentOverlapsRect(const int16_t& xl, const int16_t& yl, const int16_t& xh,
                            const int16_t& yh, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2);
// The member's segment meets the rectangle (drawing units, passed as xl, yh, xh, yl).
int16_t ElementInsideArea(const int32_t& xl, const int32_t& yh, const int32_t& xh,
                          const int32_t& yl, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, std::span<const int32_t> xPositions,
                          std::span<const int32_t> yPositions);

// The option buttons NetaKindSelect (19 of them) of a window, as these routines see them.
class FloorKindOptions {
  public:
    virtual ~FloorKindOptions() = default;
    virtual bool Value(int index) const = 0;
    virtual bool Enabled(int index) const = 0;
    // Selects one option; the others of the group turn off.
    virtual void Select(int index) = 0;
};

// Option index 0-18 of a floor-kind code without joist bits; another value shows the
// internal-error box 320 and answers 0 ("A Auto").
int16_t FloorKindToOption(const int16_t& code);
void SelectFloorKindOption(FloorKindOptions& window, const int16_t& code);
// Code of the first option that is selected and enabled, in the order 0, 5-18, 1-4; -1 none.
int16_t FloorKindFromOptions(const FloorKindOptions& window);

}  // namespace core
