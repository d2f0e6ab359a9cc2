/*
 * Turns page measurements in twips into places and sizes, with no state of its own and no access
 * to widgets. Where a page width or height is reduced by other lengths, the difference is taken in
 * 64 bits, or in double for the scroll range, so it cannot overflow before its lower bound is
 * applied. Fractions go through one rounding helper.
 */
#include "ui/general/general_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace uigeneral {

namespace generalgeometry {

// Nearest whole number, halves to the even neighbour.
int32_t RoundHalfEven(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
    // Clamping comes before the cast, because converting a double outside the int32 range is
    // undefined.
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

}  // namespace generalgeometry

int32_t RightAlignedLeft(int32_t pageWidth, int32_t width, int32_t designedLeft) {
    // A box 1200 wide on a 9000 page gets 7600; on an 8000 page the 6600 gives way to a designed
    // left of 7000.
    const int64_t x = static_cast<int64_t>(pageWidth) - width - kColumnEndGap;
    return static_cast<int32_t>(std::max<int64_t>(x, designedLeft));
}

JointColumns JointColumnLefts(int32_t pageWidth, int32_t lastColumnWidth,
                              const JointColumns& designedLefts) {
    JointColumns lefts{};
    int32_t x = RightAlignedLeft(pageWidth, lastColumnWidth, designedLefts[3]);
    lefts[3] = x;
    // Each column keeps its designed distance from the neighbour already placed on its right, so
    // all four shift alike: designed 3000, 4000, 5000, 6000 with the last at 7600 become 4600,
    // 5600, 6600, 7600.
    for (int k = 2; k >= 0; --k) {
        x -= designedLefts[static_cast<std::size_t>(k + 1)] -
             designedLefts[static_cast<std::size_t>(k)];
        lefts[static_cast<std::size_t>(k)] = x;
    }
    return lefts;
}

int32_t NameBoxWidth(int32_t valueLeft, int32_t boxLeft) {
    return std::max(0, valueLeft - boxLeft + 10);
}

int32_t NameHeadingWidth(int32_t valueLeft, int32_t boxLeft) {
    return std::max(0, valueLeft - boxLeft + 30);
}

int32_t SiteTextWidth(int32_t pageWidth, int32_t textLeft) {
    const int64_t w = static_cast<int64_t>(pageWidth) - textLeft - kColumnEndGap;
    // The minimum wins over the page's edge: a 2500 page with the text at 1000 leaves 1300, yet
    // the width is 2000.
    return static_cast<int32_t>(std::max<int64_t>(w, kSiteTextMinWidth));
}

StripScroll DeadLoadScrollRange(int32_t stripHeight, int32_t pageHeight, int32_t rowPitch) {
    StripScroll s;
    // Rows that do not advance cannot be scrolled through.
    if (rowPitch <= 0) return s;
    // A strip 1000 taller than the page at a pitch of 400 stands out by 2.5 rows, which gives 2; a
    // shorter strip gives a negative number, held at 0.
    const double rows = (static_cast<double>(stripHeight) - pageHeight) / rowPitch;
    s.max = std::max(0, generalgeometry::RoundHalfEven(rows));
    s.enabled = 0 < s.max;
    return s;
}

int32_t StripTop(int32_t value, int32_t rowPitch) {
    return -value * rowPitch;
}

int16_t PageMargin(double headingHeight) {
    const int32_t m = generalgeometry::RoundHalfEven(headingHeight);
    return static_cast<int16_t>(std::clamp<int32_t>(m, INT16_MIN, INT16_MAX));
}

namespace generalgeometry {

int32_t NotBelowZero(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
}

}  // namespace generalgeometry

BoxPlace MaterialsTextPlace(int32_t pageWidth, int32_t pageHeight, int16_t margin) {
    using generalgeometry::NotBelowZero;
    BoxPlace p;
    p.left = NotBelowZero(2 * static_cast<int64_t>(margin));
    p.top = std::max(0, generalgeometry::RoundHalfEven(2.5 * margin));
    p.width = NotBelowZero(static_cast<int64_t>(pageWidth) - 4 * static_cast<int64_t>(margin));
    // The top takes 2.5m and the height gives up 4m, so 1.5m stays free below.
    p.height = NotBelowZero(static_cast<int64_t>(pageHeight) - 4 * static_cast<int64_t>(margin));
    return p;
}

BoxPlace NoteBoxPlace(int32_t pageWidth, int32_t pageHeight, int32_t left, int32_t top,
                      int16_t margin) {
    using generalgeometry::NotBelowZero;
    BoxPlace p;
    p.left = left;
    p.top = top;
    p.width = NotBelowZero(static_cast<int64_t>(pageWidth) - left - margin);
    p.height = NotBelowZero(static_cast<int64_t>(pageHeight) - top - margin);
    return p;
}

BuildUpWidths BuildUpComboWidths(int32_t pageWidth, int32_t comboLeft, int16_t margin,
                                 int32_t barWidth) {
    BuildUpWidths widths;
    const int64_t w = static_cast<int64_t>(pageWidth) - comboLeft - margin;
    // No room leaves apply false, which tells the caller to keep the present widths.
    if (w <= 0) return widths;
    widths.apply = true;
    widths.deadLoad = generalgeometry::NotBelowZero(w - barWidth);
    widths.penthouse = generalgeometry::NotBelowZero(w);
    return widths;
}

std::optional<int32_t> GridPictureHeight(int32_t pageHeight, int32_t top, int16_t margin) {
    const int64_t h = static_cast<int64_t>(pageHeight) - top - margin;
    if (h <= 0) return std::nullopt;
    return generalgeometry::NotBelowZero(h);
}

int32_t RowLabelHeight(double boxHeight) {
    return std::max(0, generalgeometry::RoundHalfEven(boxHeight) - 8);
}

}  // namespace uigeneral
