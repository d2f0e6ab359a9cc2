#include "ui/general/general_geometry.h"

#include <algorithm>
#include <cmath>

namespace uigeneral {

namespace generalgeometry {

// Nearest whole number, halves to the even neighbour.
int32_t RoundHalfEven(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

}  // namespace generalgeometry

int32_t RightAlignedLeft(int32_t pageWidth, int32_t width, int32_t designedLeft) {
    const int64_t x = static_cast<int64_t>(pageWidth) - width - kColumnEndGap;
    return static_cast<int32_t>(std::max<int64_t>(x, designedLeft));
}

JointColumns JointColumnLefts(int32_t pageWidth, int32_t lastColumnWidth, const JointColumns& designedLefts) {
    JointColumns lefts{};
    int32_t x = RightAlignedLeft(pageWidth, lastColumnWidth, designedLefts[3]);
    lefts[3] = x;
    for (int k = 2; k >= 0; --k) {
        x -= designedLefts[static_cast<std::size_t>(k + 1)] - designedLefts[static_cast<std::size_t>(k)];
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
    return static_cast<int32_t>(std::max<int64_t>(w, kSiteTextMinWidth));
}

StripScroll DeadLoadScrollRange(int32_t stripHeight, int32_t pageHeight, int32_t rowPitch) {
    StripScroll s;
    // Rows that do not advance cannot be scrolled through.
    if (rowPitch <= 0) return s;
    const double rows = (static_cast<double>(stripHeight) - pageHeight) / rowPitch;
    s.max = std::max(0, generalgeometry::RoundHalfEven(rows));
    s.enabled = 0 < s.max;
    return s;
}

int32_t StripTop(int32_t value, int32_t rowPitch) {
    return -value * rowPitch;
}

int32_t RowLabelHeight(double boxHeight) {
    return std::max(0, generalgeometry::RoundHalfEven(boxHeight) - 8);
}

}  // namespace uigeneral
