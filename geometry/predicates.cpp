#include "geometry/predicates.h"

#include <algorithm>

namespace geometry {

namespace {

using Wide = __int128;
using UWide = unsigned __int128;

int Sign(Wide v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// p * q - r * s of coordinate differences (each within +-2^32), exactly: in 64 bits where
// no step overflows (the common case: plan coordinates are far below 2^31), else in 128.
Wide ProductDifference(int64_t p, int64_t q, int64_t r, int64_t s) {
    int64_t pq, rs, d;
    if (!__builtin_mul_overflow(p, q, &pq) && !__builtin_mul_overflow(r, s, &rs) &&
        !__builtin_sub_overflow(pq, rs, &d))
        return d;
    return Wide(p) * q - Wide(r) * s;
}

// p * q + r * s of coordinate differences, exactly (as ProductDifference).
Wide ProductSum(int64_t p, int64_t q, int64_t r, int64_t s) {
    int64_t pq, rs, d;
    if (!__builtin_mul_overflow(p, q, &pq) && !__builtin_mul_overflow(r, s, &rs) &&
        !__builtin_add_overflow(pq, rs, &d))
        return d;
    return Wide(p) * q + Wide(r) * s;
}

// Cross product (b - a) x (c - a): twice the signed area of the triangle a, b, c.
Wide Cross(const Point& a, const Point& b, const Point& c) {
    return ProductDifference(int64_t(b.x) - a.x, int64_t(c.y) - a.y, int64_t(b.y) - a.y,
                             int64_t(c.x) - a.x);
}

// Dot product (c - a) . (b - a): where c projects onto the line a->b, scaled by |b - a|^2.
Wide Dot(const Point& a, const Point& b, const Point& c) {
    return ProductSum(int64_t(c.x) - a.x, int64_t(b.x) - a.x, int64_t(c.y) - a.y,
                      int64_t(b.y) - a.y);
}

Wide LengthSquared(const Point& a, const Point& b) {
    return Dot(a, b, b);
}

bool Degenerate(const Segment& s) {
    return s.start == s.end;
}

bool InBox(const Segment& s, const Point& p) {
    return std::min(s.start.x, s.end.x) <= p.x && p.x <= std::max(s.start.x, s.end.x) &&
           std::min(s.start.y, s.end.y) <= p.y && p.y <= std::max(s.start.y, s.end.y);
}

bool OnSegment(const Segment& s, const Point& p) {
    if (Degenerate(s)) return p == s.start;
    return Cross(s.start, s.end, p) == 0 && InBox(s, p);
}

UWide Abs(Wide v) {
    return v < 0 ? UWide(-v) : UWide(v);
}

// Whether p lies within `tol` thousandths of a unit of the infinite line through s
// (s of non-zero length). Compared as (|cross| * 1000)^2 <= tol^2 * |s|^2, exactly.
bool NearLine(const Segment& s, const Point& p, int64_t tol) {
    const UWide cross = Abs(Cross(s.start, s.end, p)) * 1000u;
    // tol * |s| < 2^31 * 2^33: a larger cross product is beyond the tolerance, and below
    // that bound its square fits.
    if (cross >> 64) return false;
    const UWide len2 = UWide(LengthSquared(s.start, s.end));
    return cross * cross <= UWide(tol) * UWide(tol) * len2;
}

bool NearPoint(const Point& a, const Point& p, int64_t tol) {
    return UWide(LengthSquared(a, p)) * 1000000u <= UWide(tol) * UWide(tol);
}

// Whether p lies within `tol` thousandths of a unit of the closed segment s.
bool NearSegment(const Segment& s, const Point& p, int64_t tol) {
    if (Degenerate(s)) return NearPoint(s.start, p, tol);
    const Wide along = Dot(s.start, s.end, p);
    if (along < 0) return NearPoint(s.start, p, tol);
    if (along > LengthSquared(s.start, s.end)) return NearPoint(s.end, p, tol);
    return NearLine(s, p, tol);
}

// Overlap of t's projection with s on s's line (s of non-zero length): 0 apart, 1 one
// point, 2 a piece of positive length.
int32_t ProjectedOverlap(const Segment& s, const Segment& t) {
    const Wide d0 = Dot(s.start, s.end, t.start), d1 = Dot(s.start, s.end, t.end);
    const Wide lo = std::max<Wide>(0, std::min(d0, d1));
    const Wide hi = std::min<Wide>(LengthSquared(s.start, s.end), std::max(d0, d1));
    if (lo > hi) return 0;
    return lo == hi ? 1 : 2;
}

}  // namespace

int32_t QorAnaccw64(const Point& a, const Point& b, const Point& c) {
    const int s = Sign(Cross(a, b, c));
    if (s != 0) return s;
    const Wide dx1 = Wide(b.x) - a.x, dy1 = Wide(b.y) - a.y;
    const Wide dx2 = Wide(c.x) - a.x, dy2 = Wide(c.y) - a.y;
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0) return -1;                // behind a
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2) return 1;  // beyond b
    return 0;
}

int32_t QorAnaEqLine64(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    if (a0 != a1) return (Cross(a0, a1, b0) == 0 && Cross(a0, a1, b1) == 0) ? 1 : 0;
    if (b0 != b1) return Cross(b0, b1, a0) == 0 ? 1 : 0;
    return a0 == b0 ? 1 : 0;
}

int32_t QorAnaIsParallel(const Segment& s, const Segment& t) {
    const int64_t sx = int64_t(s.end.x) - s.start.x, sy = int64_t(s.end.y) - s.start.y;
    const int64_t tx = int64_t(t.end.x) - t.start.x, ty = int64_t(t.end.y) - t.start.y;
    return ProductDifference(sx, ty, sy, tx) == 0 ? 1 : 0;
}

int32_t QorAnaIntersect0(const Segment& s, const Segment& t) {
    if (Degenerate(s)) return OnSegment(t, s.start) ? 1 : 0;
    if (Degenerate(t)) return OnSegment(s, t.start) ? 1 : 0;
    const int o1 = Sign(Cross(s.start, s.end, t.start));
    const int o2 = Sign(Cross(s.start, s.end, t.end));
    if (o1 == 0 && o2 == 0) return ProjectedOverlap(s, t);
    const int o3 = Sign(Cross(t.start, t.end, s.start));
    const int o4 = Sign(Cross(t.start, t.end, s.end));
    return (o1 * o2 <= 0 && o3 * o4 <= 0) ? 1 : 0;
}

int32_t QorAnaIntersect0D(const Segment& s, const Segment& t, int32_t tolerance, int32_t& work) {
    work = 0;
    const int64_t tol = std::max<int64_t>(tolerance, 0);
    if (!Degenerate(s) && !Degenerate(t) && NearLine(s, t.start, tol) && NearLine(s, t.end, tol) &&
        NearLine(t, s.start, tol) && NearLine(t, s.end, tol) && ProjectedOverlap(s, t) == 2)
        return 2;
    const int32_t exact = QorAnaIntersect0(s, t);
    if (exact != 0) return exact;
    if (NearSegment(s, t.start, tol) || NearSegment(s, t.end, tol) ||
        NearSegment(t, s.start, tol) || NearSegment(t, s.end, tol))
        return 1;
    return 0;
}

int32_t QorAnaIntersect1(const Segment& s, const Segment& t) {
    return QorAnaIntersect0(s, t) != 0 ? 1 : 0;
}

int32_t QorAnaIntersectX(const Segment& s, const Segment& t) {
    return QorAnaIntersect0(s, t) != 0 ? 1 : 0;
}

int32_t QorAnaOnLine(const Segment& s, const Point& p) {
    return OnSegment(s, p) ? 1 : 0;
}

}  // namespace geometry
