#include "calc/polyloads/support_dividing_line.h"

#include <cstdint>

#include "geometry/arithmetic.h"
#include "geometry/constructions.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::Segment;

bool IsPointSupport(const Segment& s) {
    return s.start == s.end;
}

// a + (a - b): the point as far beyond a as b lies before it.
Point MirroredBeyond(const Point& a, const Point& b) {
    return {geometry::CheckedLong(2 * int64_t(a.x) - b.x),
            geometry::CheckedLong(2 * int64_t(a.y) - b.y)};
}

// A point support at an end of a segment support becomes the segment's extension beyond that
// end, so that the two divide like collinear members.
void ExtendPointAtSegmentEnd(Segment& point, const Segment& segment) {
    if (!IsPointSupport(point) || IsPointSupport(segment)) return;
    if (point.start == segment.start) {
        point = {MirroredBeyond(segment.start, segment.end), segment.start};
    } else if (point.start == segment.end) {
        point = {segment.end, MirroredBeyond(segment.end, segment.start)};
    }
}

Point Middle(const Point& a, const Point& b) {
    return geometry::SegmentMidpoint({a, b});
}

// The end of segment s nearer to p (its end point on a tie).
Point NearerEnd(const Segment& s, const Point& p) {
    return geometry::PointDistance(s.start, p) < geometry::PointDistance(s.end, p) ? s.start
                                                                                   : s.end;
}

}  // namespace

int16_t TurnSign(const Point& a, const Point& b, const Point& c) {
    const __int128 cross = (__int128(b.x) - a.x) * (__int128(c.y) - a.y) -
                           (__int128(b.y) - a.y) * (__int128(c.x) - a.x);
    return static_cast<int16_t>(cross > 0 ? 1 : (cross < 0 ? -1 : 0));
}

namespace {

// The dividing line between point support f and segment support s, with the reference
// points of both; a perpendicular bisector runs from the first support's reference point to the
// other's turned by +90 degrees.
Segment PointSegmentLine(const Point& f, const Segment& s, bool pointFirst, Point& fRef,
                         Point& sRef) {
    fRef = f;
    if (TurnSign(s.start, s.end, f) == 0) {
        // On s's line beyond s: halfway to s's nearer end.
        sRef = NearerEnd(s, f);
        return pointFirst ? geometry::PerpendicularBisector(fRef, sRef)
                          : geometry::PerpendicularBisector(sRef, fRef);
    }
    sRef = geometry::SegmentMidpoint(s);
    return {Middle(f, s.start), Middle(f, s.end)};
}

}  // namespace

bool SupportDividingLine(Segment p, Segment q, Segment& line, Point& pRef, Point& qRef) {
    ExtendPointAtSegmentEnd(p, q);
    ExtendPointAtSegmentEnd(q, p);
    const bool pPoint = IsPointSupport(p), qPoint = IsPointSupport(q);
    Segment l;
    Point pr, qr;
    if (!pPoint && !qPoint) {
        l = geometry::BisectorLine(p, q);
        pr = geometry::SegmentMidpoint(p);
        qr = geometry::SegmentMidpoint(q);
    } else if (pPoint && !qPoint) {
        l = PointSegmentLine(p.start, q, true, pr, qr);
    } else if (!pPoint && qPoint) {
        l = PointSegmentLine(q.start, p, false, qr, pr);
    } else {
        pr = p.start;
        qr = q.start;
        l = geometry::PerpendicularBisector(pr, qr);
    }
    // Equal points have no bisector, and some segment pairs no dividing line.
    if (l.start == l.end) return false;
    line = l;
    pRef = pr;
    qRef = qr;
    return true;
}

}  // namespace calc
