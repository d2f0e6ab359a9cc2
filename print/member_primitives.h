#pragma once
// Member outlines of the plan figures: a member given by the grid indices of its two end
// nodes becomes a few line segments in paper twips (through the current figure transform).
//
// A member with startX == endX lies on a Y grid line (vertical on the page, a zero-length
// member included), one with startY == endY on an X grid line; any other member is oblique
// and gets no shape (MemberAxisLine gives one all-zero segment, the others none). Along a
// grid line the member tables keep the smaller index first, so the start node is the lower
// (Y line) or the left (X line) one; the insets rely on that order. A member whose nodes lie
// on a bent grid line is built straightened about its start node and turned back.
//
// Sizes are twips. Side selectors: 1 = the start node, any other value = the end node.
#include <array>
#include <cstdint>

#include "platform/printer_surface.h"

namespace print {

struct MemberOutline {
    int16_t SegmentCount = 0;  // 0 to 4
    // Segment k runs from (X1[k], Y1[k]) to (X2[k], Y2[k]); entries past the count are 0.
    std::array<double, 11> X1{}, X2{}, Y1{}, Y2{};
};

// The axis stopped `inset` short of each node.
MemberOutline MemberAxisLine(int16_t useGridPoints, int16_t inset, int16_t startX, int16_t startY,
                             int16_t endX, int16_t endY);
// Two lines halfWidth either side of the axis, stopped `inset` short of each node.
MemberOutline MemberDoubleLine(int16_t useGridPoints, int16_t inset, int16_t halfWidth,
                               int16_t startX, int16_t startY, int16_t endX, int16_t endY);
// A box 2 * inset wide about the axis, stopped inset short of each node.
MemberOutline MemberBox(int16_t useGridPoints, int16_t inset, int16_t startX, int16_t startY,
                        int16_t endX, int16_t endY);
// A trapezoid on the axis between the insets, its top `width` to the left (Y line) or above
// (X line), with 45-degree ends.
MemberOutline MemberSideTrapezoid(int16_t useGridPoints, int16_t inset, int16_t width,
                                  int16_t startX, int16_t startY, int16_t endX, int16_t endY);
// A right triangle: a perpendicular of length `width` inset inside the node on wedgeSide, its
// apex on the axis `beyond` past the other node.
MemberOutline MemberWedge(int16_t useGridPoints, int16_t inset, int16_t width, int16_t beyond,
                          int16_t startX, int16_t startY, int16_t endX, int16_t endY,
                          int16_t wedgeSide);
// The axis from inset inside the node on barSide to `beyond` past the other node, with a
// cross bar 2 * inset long at the first.
MemberOutline MemberEndBarLine(int16_t useGridPoints, int16_t inset, int16_t beyond, int16_t startX,
                               int16_t startY, int16_t endX, int16_t endY, int16_t barSide);
// A triangle on the axis between the insets, its apex `height` to the left or above at one
// third of the node distance from the start.
MemberOutline MemberThirdPointTriangle(int16_t useGridPoints, int16_t inset, int16_t height,
                                       int16_t startX, int16_t startY, int16_t endX, int16_t endY);

// Draws each segment of the outline as one line in the printer's current pen.
void DrawMemberOutline(platform::PrinterSurface& printer, const MemberOutline& outline);

}  // namespace print
