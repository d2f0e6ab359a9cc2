#pragma once
// Point and segment tests of the polygon library. Three-way results: 1 inside, 0 on the
// boundary, -1 outside (the point in a ring or region is PointIn, geometry/region.h). Yes/no
// results: -1 yes, 0 no; SamePoint alone gives 1 for yes.
#include <cstdint>

#include "geometry/polygon.h"

namespace geometry {

int16_t PointOnSegment(const Segment& s, const Point& p);
int16_t SegmentsCross(const Segment& s, const Segment& t);
int16_t SamePoint(const Point& a, const Point& b);
int16_t SameSegment(const Segment& s, const Segment& t);
// Midpoint with each half truncated toward zero.
Point SegmentMidpoint(const Segment& s);
// Distance in polygon units.
double PointDistance(const Point& a, const Point& b);
// The segment lengthened in whole steps of its own vector until both ends lie beyond the
// box on the axis of its larger extent. A zero-length segment comes back unchanged.
Segment ExtendSegmentBeyondBox(const Segment& s, int32_t xMin, int32_t yMin, int32_t xMax,
                               int32_t yMax);

}  // namespace geometry
