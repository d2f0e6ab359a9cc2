#pragma once
// Size rules of the general-items window, in twips and free of any toolkit: where the
// hardware page's value columns stand, how wide the site texts are, how far the dead-load
// strip scrolls and how tall the row labels are. The binding measures the pages and the
// designed places and applies what these return.
#include <array>
#include <cstdint>
#include <optional>

namespace uigeneral {

// The right-hand gap a right-aligned column keeps to the page's edge.
inline constexpr int32_t kColumnEndGap = 200;
// The narrowest a site text gets, however narrow the page.
inline constexpr int32_t kSiteTextMinWidth = 2000;

// Left of a column of boxes `width` wide that ends kColumnEndGap from the page's right edge,
// never left of its designed place.
int32_t RightAlignedLeft(int32_t pageWidth, int32_t width, int32_t designedLeft);

// The joint table's value columns, left to right: tension, shear, smallest and largest beam
// depth. The last one is right-aligned; the others follow it at their designed distances.
using JointColumns = std::array<int32_t, 4>;
JointColumns JointColumnLefts(int32_t pageWidth, int32_t lastColumnWidth,
                              const JointColumns& designedLefts);

// A name column stretched up to the first value column at `valueLeft`: its boxes reach 10
// past it (their borders overlap), its heading 30.
int32_t NameBoxWidth(int32_t valueLeft, int32_t boxLeft);
int32_t NameHeadingWidth(int32_t valueLeft, int32_t boxLeft);

// Width of the site texts: to kColumnEndGap from the right edge, at least kSiteTextMinWidth.
int32_t SiteTextWidth(int32_t pageWidth, int32_t textLeft);

// The dead-load strip scrolls by whole rows: the rows it stands out of the page, nearest
// whole number with halves to even, 0 when it fits. The bar is enabled only above 0.
struct StripScroll {
    int32_t max = 0;
    bool enabled = false;
};
StripScroll DeadLoadScrollRange(int32_t stripHeight, int32_t pageHeight, int32_t rowPitch);
// The strip's top at scroll value `value`: `value` rows up from the page's top.
int32_t StripTop(int32_t value, int32_t rowPitch);

// Height of a label heading a row of combo or text boxes: the box's height less 8, as whole
// twips (halves to even), never below 0.
int32_t RowLabelHeight(double boxHeight);

// The margin m of the stretching boxes: the height of the materials page's heading, as whole
// twips (halves to even) held within 16 bits.
int16_t PageMargin(double headingHeight);

// A box's place and size, twips of its page.
struct BoxPlace {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const BoxPlace&) const = default;
};
// The materials text: 2m from the left, 2.5m (whole twips) from the top, the page less 4m
// each way; a negative value becomes 0.
BoxPlace MaterialsTextPlace(int32_t pageWidth, int32_t pageHeight, int16_t margin);
// A note box keeps its left and top and reaches to m short of the page's right and bottom
// edges; a negative width or height becomes 0.
BoxPlace NoteBoxPlace(int32_t pageWidth, int32_t pageHeight, int32_t left, int32_t top,
                      int16_t margin);

// The build-up combos reach to m short of the page's right edge: w = page width - left - m.
// Only when w is above 0 do they change: the dead-load rows get w less the width of their
// scroll bar (at least 0), the penthouse row w.
struct BuildUpWidths {
    bool apply = false;
    int32_t deadLoad = 0;
    int32_t penthouse = 0;
    bool operator==(const BuildUpWidths&) const = default;
};
BuildUpWidths BuildUpComboWidths(int32_t pageWidth, int32_t comboLeft, int16_t margin,
                                 int32_t barWidth);

// The grid editor's picture and its bar reach to m short of the page's bottom edge; nothing
// when that leaves no height.
std::optional<int32_t> GridPictureHeight(int32_t pageHeight, int32_t top, int16_t margin);

}  // namespace uigeneral
