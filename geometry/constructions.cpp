/*
 * Works in floating point on integer segments and rounds the resulting points back to integers.
 * BisectorLine tells collinear, crossing and remaining pairs apart, in that order, and hands the
 * collinear ones to CollinearPerpendicular. SegmentIntersectionPoint uses the same crossing test,
 * and Rotated turns whole regions point by point. The functions share no state, so they can be
 * called in any order.
 */
#include "geometry/constructions.h"

#include <array>
#include <vector>

#include "core/numbers.h"
#include "geometry/arithmetic.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace geometry {

namespace {

Point Rounded(double x, double y) {
    return {core::ToLong(x), core::ToLong(y)};
}

// Both end points of t turned about (cx, cy) by `angle` and rounded.
Segment TurnedAbout(double cx, double cy, double angle, const Segment& t) {
    double x0, y0, x1, y1;
    RotatePointF(cx, cy, angle, t.start.x, t.start.y, x0, y0);
    RotatePointF(cx, cy, angle, t.end.x, t.end.y, x1, y1);
    return {Rounded(x0, y0), Rounded(x1, y1)};
}

Segment Lengthened(const Segment& s) {
    return ExtendSegmentBeyondBox(s, -kFarBound, -kFarBound, kFarBound, kFarBound);
}

}  // namespace

Segment CollinearPerpendicular(const Segment& s, const Segment& t) {
    const int32_t dx = CheckedLong(int64_t(t.end.x) - t.start.x);
    const int32_t dy = CheckedLong(int64_t(t.end.y) - t.start.y);
    std::array<Point, 4> p{s.start, s.end, t.start, t.end};
    const bool byX = dx > dy;
    auto key = [byX](const Point& q) { return byX ? q.x : q.y; };
    // Exchange sort: equal keys keep their order.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (key(p[j]) < key(p[i])) std::swap(p[i], p[j]);
    // The two middle points of the sorted four bound the gap. With s from (0,0) to (4,0) and t
    // from (10,0) to (16,0) they are x = 4 and 10, so m is (7,0) and the result runs from (7,-6)
    // to (7,6).
    const Point m{static_cast<int32_t>((int64_t(p[1].x) + p[2].x) / 2),
                  static_cast<int32_t>((int64_t(p[1].y) + p[2].y) / 2)};
    return {{CheckedLong(int64_t(m.x) + dy), CheckedLong(int64_t(m.y) - dx)},
            {CheckedLong(int64_t(m.x) - dy), CheckedLong(int64_t(m.y) + dx)}};
}

Segment BisectorLine(const Segment& s, const Segment& t) {
    // A segment of zero length has no direction to bisect.
    if (s.start == s.end || t.start == t.end) return {};
    // Must come before the crossing test: collinear segments have no single crossing and would
    // fall through to the parallel case.
    if (QorAnaEqLine64(s.start, s.end, t.start, t.end) != 0) return CollinearPerpendicular(s, t);

    const double thetaS = SegmentAngle(s.start, s.end);
    double cx, cy;
    if (IntersectByRotation(s, t, cx, cy) != 0) {
        // Half the angle from s to t. With s at 0 and t at 90 degrees, e is 45, so a lies at 45
        // and b at -45.
        const double e = (SegmentAngle(t.start, t.end) - thetaS) / 2;
        // The two bisectors through the crossing: t turned onto each of them.
        const Segment a = Lengthened(TurnedAbout(cx, cy, -e, t));
        const Segment b = Lengthened(TurnedAbout(cx, cy, -(e + kHalfPi), t));
        const Segment m{SegmentMidpoint(s), SegmentMidpoint(t)};
        const bool aMeets = QorAnaIntersect0(a, m) != 0;
        const bool bMeets = QorAnaIntersect0(b, m) != 0;
        // Only the bisector that cuts the line between the midpoints separates them; if both or
        // neither do, there is no choice to make.
        if (aMeets == bMeets) return {};
        return aMeets ? a : b;
    }

    // Parallel: in the frame where s is level, the middle line between the two.
    double tx, ty;
    // Turning about s.start leaves that point in place, so its own y is the level of s, and
    // t.start alone gives the level of t.
    RotateIntegerPoint(s.start, -thetaS, t.start, tx, ty);
    const double h = core::ToLong((s.start.y + ty) / 2);
    double x0, y0, x1, y1;
    RotatePoint(s.start, thetaS, -kFarBound, h, x0, y0);
    RotatePoint(s.start, thetaS, kFarBound, h, x1, y1);
    return {Rounded(x0, y0), Rounded(x1, y1)};
}

Point SegmentIntersectionPoint(const Segment& s, const Segment& t) {
    double x, y;
    if (IntersectByRotation(s, t, x, y) == 0) return {0, 0};
    return Rounded(x, y);
}

Region Rotated(int16_t mode, const Point& q, const Point& r, const Region& region) {
    double angle = SegmentAngle(q, r);
    // With q (0,0) and r (0,10), r lands on (10,0) in mode 0 and on (0,-10) in mode 1.
    if (mode == kAcrossSegment) angle += kHalfPi;
    Region result;
    for (const Ring& ring : region.rings) {
        if (ring.empty()) break;  // an empty ring ends the list
        std::vector<Point> turned;
        turned.reserve(ring.points.size());
        for (const Point& p : ring.points) {
            double x, y;
            RotateIntegerPoint(q, -angle, p, x, y);
            turned.push_back(Rounded(x, y));
        }
        result.rings.push_back(MakeRing(std::move(turned)));
    }
    // Taken from the rounded rings, since turning the old box would not give their bounds.
    result.box = BoxOf(result.rings);
    return result;
}

}  // namespace geometry
