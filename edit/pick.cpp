/*
 * Tests plan members against a pick point or a rectangle, and translates between floor-kind codes
 * and a group of option buttons. The tests in drawing units first turn grid indices into a segment
 * on the picture through the caller's position arrays; the two rectangle tests on grid indices
 * compare bounding boxes and need no arrays. The option routines search the same code table in
 * both directions, so a code and its button stay paired.
 */
#include "edit/pick.h"

#include <cmath>
#include <cstdlib>

#include "edit/occupancy.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/point_tests.h"

namespace core {

namespace {

bool IndexOk(int16_t k, std::span<const int32_t> positions) {
    return k >= 0 && static_cast<std::size_t>(k) < positions.size();
}

// The member on the picture; false (after the internal-error box) when a grid index lies
// outside the caller's position arrays.
bool MemberOnPicture(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<const int32_t> xs,
                     std::span<const int32_t> ys, geometry::Segment& member) {
    // On failure the segment is left unfilled, so a caller must return before reading it. An empty
    // position array refuses every index.
    if (!IndexOk(x1, xs) || !IndexOk(x2, xs) || !IndexOk(y1, ys) || !IndexOk(y2, ys)) {
        ShowFatalError(kIndexOutOfRangeError);
        return false;
    }
    member = {{xs[x1], ys[y1]}, {xs[x2], ys[y2]}};
    return true;
}

int32_t Sign(int32_t v) {
    return (v > 0) - (v < 0);
}

}  // namespace

int16_t MemberPickBox(const int32_t& px, const int32_t& py, const int16_t& x1, const int16_t& y1,
                      const int16_t& x2, const int16_t& y2, std::span<const int32_t> xPositions,
                      std::span<const int32_t> yPositions) {
    geometry::Segment member;
    if (!MemberOnPicture(x1, y1, x2, y2, xPositions, yPositions, member)) return kNo;
    // Widened to 64 bits first, because the difference of two 32-bit coordinates can overflow 32
    // bits.
    const float dx = static_cast<float>(std::llabs(int64_t(member.end.x) - member.start.x));
    const float dy = static_cast<float>(std::llabs(int64_t(member.end.y) - member.start.y));
    const float length = std::sqrt(dx * dx + dy * dy);
    // The sign comes from grid indices, not picture coordinates. The cross line below is therefore
    // perpendicular only when exactly one picture axis runs against its grid index.
    const int32_t s = Sign((y2 - y1) * (x2 - x1));

    geometry::Segment cross;
    // The distances are whole numbers, so this is a test for zero. A member of no length also ends
    // here, which keeps the divisions by length below away from zero.
    if (dx < 0.0001f) {
        cross = {{px - kPickTolerance, py}, {px + kPickTolerance, py}};
    } else if (dy < 0.0001f) {
        cross = {{px, py - kPickTolerance}, {px, py + kPickTolerance}};
    } else {
        // Perpendicular to the member on the picture, 240 units long.
        const float ox = dy * kPickTolerance / length;
        // Example: a picture run of (300, -400) with both grid indices rising has length 500 and s
        // = 1, so ox = 96 and oy = 72; 300·96 - 400·72 = 0, a right angle.
        const float oy = static_cast<float>(s) * dx * kPickTolerance / length;
        cross = {{ToLong(double(px) - ox), ToLong(double(py) - oy)},
                 {ToLong(double(px) + ox), ToLong(double(py) + oy)}};
    }
    return geometry::SegmentsCross(cross, member) != 0 ? kYes : kNo;
}

int16_t SegmentInsideRect(const int16_t& xl, const int16_t& yl, const int16_t& xh,
                          const int16_t& yh, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2) {
    // Ends may come in either order: X from 5 to 3 becomes 3..5, which lies inside a rectangle
    // spanning 2..5.
    const int16_t xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int16_t ya = std::min(y1, y2), yb = std::max(y1, y2);
    return (xa < xl || xh < xb || ya < yl || yh < yb) ? kNo : kYes;
}

int16_t SegmentOverlapsRect(const int16_t& xl, const int16_t& yl, const int16_t& xh,
                            const int16_t& yh, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2) {
    const int16_t xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int16_t ya = std::min(y1, y2), yb = std::max(y1, y2);
    // Only boxes are compared, so an oblique member can answer yes without touching the rectangle:
    // (0, 0)-(4, 4) against X 3..4, Y 0..1 does.
    return (xh < xa || xb < xl || yh < ya || yb < yl) ? kNo : kYes;
}

int16_t ElementInsideArea(const int32_t& xl, const int32_t& yh, const int32_t& xh,
                          const int32_t& yl, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, std::span<const int32_t> xPositions,
                          std::span<const int32_t> yPositions) {
    geometry::Segment member;
    if (!MemberOnPicture(x1, y1, x2, y2, xPositions, yPositions, member)) return kNo;
    auto in = [&](const geometry::Point& p) {
        return xl <= p.x && p.x <= xh && yl <= p.y && p.y <= yh;
    };
    // A member wholly inside crosses no edge, so it must be accepted before the edge tests. One
    // with a single end inside is left to them.
    if (in(member.start) && in(member.end)) return kYes;
    const geometry::Segment edges[4] = {
        {{xl, yh}, {xl, yl}}, {{xh, yh}, {xh, yl}}, {{xl, yh}, {xh, yh}}, {{xl, yl}, {xh, yl}}};
    for (const auto& edge : edges)
        if (geometry::SegmentsCross(member, edge) != 0) return kYes;
    return kNo;
}

int16_t FloorKindToOption(const int16_t& code) {
    // Inverts FloorKindCode by trying each option in turn; the lowest matching index wins.
    for (int option = 0; option < kFloorKindOptions; ++option)
        if (FloorKindCode(option) == code) return static_cast<int16_t>(option);
    ShowFatalError(320);
    return 0;
}

void SelectFloorKindOption(FloorKindOptions& window, const int16_t& code) {
    window.Select(FloorKindToOption(code));
}

int16_t FloorKindFromOptions(const FloorKindOptions& window) {
    // "A Auto" first, then the special floors, then the four named kinds.
    static constexpr int kOrder[kFloorKindOptions] = {0,  5,  6,  7,  8,  9, 10, 11, 12, 13,
                                                      14, 15, 16, 17, 18, 1, 2,  3,  4};
    // The order decides when several buttons read as selected: with 1 and 5 both on and enabled, 5
    // wins. A selected but disabled button is passed over.
    for (int option : kOrder)
        if (window.Value(option) && window.Enabled(option)) return FloorKindCode(option);
    return -1;
}

}  // namespace core
