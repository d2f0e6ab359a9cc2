#pragma once
// Constructions on integer segments: the line dividing the space between two edges, the
// rounded crossing point of two lines, and a region turned into the frame of a segment
// (used to measure how far areas reach across a member).
#include <cstdint>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry {

// Far bound for lines that must reach across the whole plan.
constexpr int32_t kFarBound = 536870911;

// The line dividing the space between s and t: for crossing lines the angle bisector that
// separates the midpoints of s and t (lengthened beyond +-kFarBound), for parallel lines the
// middle parallel, for segments on one line the perpendicular through the middle of the gap.
// The zero segment (all coordinates 0) when no such line is found, also when s or t has zero
// length.
Segment BisectorLine(const Segment& s, const Segment& t);

// For s and t on one line: the perpendicular to t through the midpoint of the two inner end
// points, t's vector turned by +90 degrees on either side (twice t's length).
Segment CollinearPerpendicular(const Segment& s, const Segment& t);

// The crossing point of the lines through s and t rounded to integers; (0, 0) when there is
// none (parallel lines, or a crossing beyond the 32-bit range).
Point SegmentIntersectionPoint(const Segment& s, const Segment& t);

// Modes of Rotated.
constexpr int16_t kAlongSegment = 0;   // q->r points along +x in the turned frame
constexpr int16_t kAcrossSegment = 1;  // q->r points along -y in the turned frame

// Every ring of `region` turned about q by minus the direction angle of q->r (plus a right
// angle in mode 1), coordinates rounded, each ring's box the turned extent and the region's
// their bounds. An empty region gives an empty result. With q = r the rings are turned by the
// mode's right angle alone.
Region Rotated(int16_t mode, const Point& q, const Point& r, const Region& region);

}  // namespace geometry
