#pragma once
// Exact orientation, collinearity and segment-intersection tests on integer points.
// Every test works on the integer coordinates themselves: differences and their products
// are formed in 128-bit integers, so coordinates anywhere in the signed 32-bit range
// (including lines lengthened out to +-2^31) give exact answers. No floating point here.
#include <cstdint>

namespace geometry {

// A point in polygon units (1 unit = 1 micrometre), y up.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A point as one integer, for hash maps keyed by position.
inline uint64_t PointKey(const Point& p) {
    return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y);
}

// A directed segment: start point, then end point.
struct Segment {
    Point start;
    Point end;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Orientation of c against the directed line a->b: +1 left (counter-clockwise turn),
// -1 right. For c on the line: 0 on the closed segment a-b, -1 beyond a, +1 beyond b.
int32_t QorAnaccw64(const Point& a, const Point& b, const Point& c);

// Non-zero when the segments a0-a1 and b0-b1 lie on one straight line (overlapping or
// not, in either direction).
int32_t QorAnaEqLine64(const Point& a0, const Point& a1, const Point& b0, const Point& b1);

// Non-zero when s and t are parallel (or either has zero length).
int32_t QorAnaIsParallel(const Segment& s, const Segment& t);

// Common points of two closed segments: 0 none, 1 exactly one, 2 a collinear common piece
// of positive length.
int32_t QorAnaIntersect0(const Segment& s, const Segment& t);

// As QorAnaIntersect0 with a tolerance in thousandths of a polygon unit (500000 = 0.5 mm):
// an end point within that distance of the other segment counts as touching it, and two
// segments whose end points all lie within it of the other's line and whose extents
// overlap count as a collinear common piece. `work` is scratch and carries no result.
int32_t QorAnaIntersect0D(const Segment& s, const Segment& t, int32_t tolerance, int32_t& work);

// Non-zero when the closed segments have a common point (crossing or touching).
int32_t QorAnaIntersect1(const Segment& s, const Segment& t);

// Non-zero when the closed segments have a common point; used on collinear pieces.
int32_t QorAnaIntersectX(const Segment& s, const Segment& t);

// Non-zero when p lies on the closed segment s.
int32_t QorAnaOnLine(const Segment& s, const Point& p);

}  // namespace geometry
