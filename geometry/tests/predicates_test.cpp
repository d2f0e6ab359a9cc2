/*
 * Checks the integer predicates on points and segments: side of a line, same line, parallel,
 * common points and point on segment. Most tests run small cases that can be worked out by hand
 * and then repeat the question with coordinates at both ends of the 32-bit range, where
 * intermediate products outgrow 64 bits. Some predicates return a class whose exact value matters,
 * while others are only compared with zero. The intersection tests also hold the predicates
 * against each other, so that they cannot drift apart.
 */
#include "geometry/predicates.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using geometry::Point;
using geometry::Segment;

// The difference kMax - kMin is 4294967295, so it needs more than 32 bits, and a product of two
// such differences comes close to 2^64.
constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// Off the line, expected is 1 for left and -1 for right. For a point c on the line through a and b
// it gives the position instead: -1 behind a, 0 from a to b inclusive, 1 beyond b.
struct CcwCase {
    const char* what;
    Point a, b, c;
    int32_t expected;
};

TEST(Ccw, SidesAndCollinearPositions) {
    // In the nearly collinear case the direction is (2^32 - 1, 1) and the point lies (2^31, 0)
    // from the start. The cross product is 0 - 2^31, so the point is on the right. For the
    // diagonal with the point one unit below its end, two products near 2^64 differ by only 2^32 -
    // 1, and the sign still has to be right.
    const CcwCase cases[] = {
        {"left", {0, 0}, {10, 0}, {5, 1}, 1},
        {"right", {0, 0}, {10, 0}, {5, -1}, -1},
        {"on the segment", {0, 0}, {10, 0}, {5, 0}, 0},
        {"at the start", {0, 0}, {10, 0}, {0, 0}, 0},
        {"at the end", {0, 0}, {10, 0}, {10, 0}, 0},
        {"behind the start", {0, 0}, {10, 0}, {-1, 0}, -1},
        {"beyond the end", {0, 0}, {10, 0}, {11, 0}, 1},
        {"oblique, behind the start", {0, 0}, {3, 4}, {-3, -4}, -1},
        {"oblique, beyond the end", {0, 0}, {3, 4}, {6, 8}, 1},
        {"oblique, between", {0, 0}, {6, 8}, {3, 4}, 0},
        {"one unit above a metre-long line", {0, 0}, {1000000, 0}, {500000, 1}, 1},
        {"one unit below a metre-long line", {0, 0}, {1000000, 0}, {500000, -1}, -1},
        // Differences near 2^32 whose products pass 2^63: a 64-bit cross product would
        // wrap and give the wrong side.
        {"full-range diagonal, below", {kMin, kMin}, {kMax, kMax}, {kMax, kMax - 1}, -1},
        {"full-range diagonal, above", {kMin, kMin}, {kMax, kMax}, {kMax - 1, kMax}, 1},
        {"full-range diagonal, on it", {kMin, kMin}, {kMax, kMax}, {0, 0}, 0},
        {"full-range, beyond the end", {kMin, kMin}, {0, 0}, {kMax, kMax}, 1},
        {"full-range, behind the start", {0, 0}, {kMax, kMax}, {kMin, kMin}, -1},
        {"full-range, nearly collinear", {kMin, 0}, {kMax, 1}, {0, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry::QorAnaccw64(c.a, c.b, c.c), c.expected) << c.what;
}

// The classic test built on the orientation: segments meet exactly when, for each, the
// other's end points are not strictly on one side.
TEST(Ccw, ProductRuleMatchesIntersection) {
    const Segment pairs[][2] = {
        {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}}, {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}},
        {{{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}},  {{{0, 0}, {10, 0}}, {{5, 0}, {5, 7}}},
        {{{0, 0}, {10, 0}}, {{5, 1}, {5, 7}}},
    };
    for (const auto& p : pairs) {
        const Segment& s = p[0];
        const Segment& t = p[1];
        // The rule holds for collinear segments only because the orientation tells the two ends
        // apart. For (0, 0)-(10, 0) and (11, 0)-(20, 0) both points lie beyond the end, 1 * 1 is
        // positive, and the segments do not meet. A plain cross product would give 0 throughout
        // and report a meeting.
        const bool rule = geometry::QorAnaccw64(s.start, s.end, t.start) *
                                  geometry::QorAnaccw64(s.start, s.end, t.end) <=
                              0 &&
                          geometry::QorAnaccw64(t.start, t.end, s.start) *
                                  geometry::QorAnaccw64(t.start, t.end, s.end) <=
                              0;
        EXPECT_EQ(rule, geometry::QorAnaIntersect1(s, t) != 0);
    }
}

TEST(EqLine, SameLineWhateverTheOverlapOrDirection) {
    EXPECT_NE(geometry::QorAnaEqLine64({0, 0}, {10, 0}, {20, 0}, {30, 0}), 0);  // apart
    EXPECT_NE(geometry::QorAnaEqLine64({0, 0}, {10, 0}, {30, 0}, {20, 0}), 0);  // opposite
    // Both points are multiples of (3, 4), by 3 and by -1, so they lie on the line on either side
    // of the first segment.
    EXPECT_NE(geometry::QorAnaEqLine64({0, 0}, {3, 4}, {9, 12}, {-3, -4}), 0);
    EXPECT_EQ(geometry::QorAnaEqLine64({0, 0}, {10, 0}, {0, 1}, {10, 1}), 0);   // parallel
    // One shared point is not enough; both points of the second pair must lie on the line of the
    // first. Here (10, 0) does and (20, 1) does not.
    EXPECT_EQ(geometry::QorAnaEqLine64({0, 0}, {10, 0}, {10, 0}, {20, 1}), 0);  // touching
    EXPECT_NE(geometry::QorAnaEqLine64({kMin, kMin}, {kMax, kMax}, {0, 0}, {1, 1}), 0);
    // (0, 0) is on the diagonal and the other point misses it by a single unit at the far end of
    // the range.
    EXPECT_EQ(geometry::QorAnaEqLine64({kMin, kMin}, {kMax, kMax}, {0, 0}, {kMax, kMax - 1}), 0);
}

TEST(IsParallel, DirectionOnly) {
    // The directions are (10, 5) and (20, 10), and 10 * 10 - 5 * 20 = 0. Reversing one segment, as
    // in the next check, only changes signs and keeps them parallel.
    EXPECT_NE(geometry::QorAnaIsParallel({{0, 0}, {10, 5}}, {{3, 3}, {23, 13}}), 0);
    EXPECT_NE(geometry::QorAnaIsParallel({{0, 0}, {10, 5}}, {{23, 13}, {3, 3}}), 0);
    EXPECT_EQ(geometry::QorAnaIsParallel({{0, 0}, {10, 5}}, {{0, 0}, {10, 6}}), 0);
    // Two edges meeting at a vertex that lies on the line of both.
    EXPECT_NE(geometry::QorAnaIsParallel({{0, 0}, {4, 2}}, {{4, 2}, {10, 5}}), 0);
    // The products kMax * (kMax - 1) and kMax * kMax differ by kMax out of about 2^62, a
    // difference that must not be lost to rounding.
    EXPECT_EQ(geometry::QorAnaIsParallel({{0, 0}, {kMax, kMax}}, {{0, 0}, {kMax, kMax - 1}}), 0);
}

struct IntersectCase {
    const char* what;
    Segment s, t;
    int32_t expected;  // 0 none, 1 one point, 2 a common piece
};

TEST(Intersect0, ClassifiesCommonPoints) {
    // Collinear segments count as 2 only when they share a stretch of some length; meeting end to
    // end is a single point and gives 1. A segment of no length can therefore give at most 1. In
    // the near miss, the second segment starts one unit below the end of the diagonal.
    const IntersectCase cases[] = {
        {"crossing", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 1},
        {"apart", {{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, 0},
        {"lines cross beyond the segments", {{0, 0}, {10, 0}}, {{20, -5}, {20, 5}}, 0},
        {"shared end point", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, 1},
        {"end on the other's interior", {{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, 1},
        {"collinear overlap", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, 2},
        {"collinear overlap, opposite", {{0, 0}, {10, 0}}, {{15, 0}, {5, 0}}, 2},
        {"collinear containment", {{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}, 2},
        {"equal segments", {{0, 0}, {3, 4}}, {{0, 0}, {3, 4}}, 2},
        {"collinear end to end", {{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, 1},
        {"collinear apart", {{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}, 0},
        {"oblique collinear overlap", {{0, 0}, {6, 8}}, {{3, 4}, {9, 12}}, 2},
        {"point on a segment", {{5, 0}, {5, 0}}, {{0, 0}, {10, 0}}, 1},
        {"point off a segment", {{5, 1}, {5, 1}}, {{0, 0}, {10, 0}}, 0},
        {"full-range crossing", {{kMin, kMin}, {kMax, kMax}}, {{kMin, kMax}, {kMax, kMin}}, 1},
        {"full-range near miss", {{kMin, kMin}, {kMax, kMax}}, {{kMax, kMax - 1}, {kMax, kMin}}, 0},
    };
    // The class must not depend on which segment comes first, so each case is also run swapped.
    // The other two predicates only answer yes or no and are compared with zero, whatever non-zero
    // value they return.
    for (const auto& c : cases) {
        EXPECT_EQ(geometry::QorAnaIntersect0(c.s, c.t), c.expected) << c.what;
        EXPECT_EQ(geometry::QorAnaIntersect0(c.t, c.s), c.expected) << c.what << " (swapped)";
        EXPECT_EQ(geometry::QorAnaIntersect1(c.s, c.t) != 0, c.expected != 0) << c.what;
        EXPECT_EQ(geometry::QorAnaIntersectX(c.s, c.t) != 0, c.expected != 0) << c.what;
    }
}

// A coordinate unit is a thousandth of a millimetre, so half a millimetre is 500 units, while the
// tolerance argument for it is 500000. Offsets of 100 and 300 units fall within it and 1000 units
// fall outside.
TEST(Intersect0D, ToleranceOfHalfAMillimetre) {
    const Segment s{{0, 0}, {1000000, 0}};
    // Handed to each call; its value is not checked here.
    int32_t work = 0;
    // 0.1 mm apart and overlapping: one line within the tolerance.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{500000, 100}, {1500000, 100}}, 500000, work), 2);
    // 1 mm apart: nothing.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{500000, 1000}, {1500000, 1000}}, 500000, work), 0);
    // An end 0.3 mm short of the segment touches it.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{500000, 300}, {500000, 90000}}, 500000, work), 1);
    // This gap lies along the segment's own direction: the other segment starts 300 units past the
    // end at 1000000. The tolerance reaches beyond the ends as well as sideways.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{1000300, 0}, {1000300, 90000}}, 500000, work), 1);
    // Exact crossings stay crossings; without tolerance it is the exact test.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{500000, -5}, {500000, 5}}, 500000, work), 1);
    // The same pair as in the first check, which gave 2; with a tolerance of 0 the 100 units
    // between the lines keep them apart.
    EXPECT_EQ(geometry::QorAnaIntersect0D(s, {{500000, 100}, {1500000, 100}}, 0, work), 0);
    // The two diagonals cross at (-0.5, -0.5), which is not a whole coordinate, and the tolerance
    // must not turn this crossing into anything but one point.
    EXPECT_EQ(geometry::QorAnaIntersect0D({{kMin, kMin}, {kMax, kMax}},
                                          {{kMin, kMax}, {kMax, kMin}}, 500000, work),
              1);
}

TEST(OnLine, ClosedSegment) {
    const Segment s{{0, 0}, {6, 8}};
    EXPECT_NE(geometry::QorAnaOnLine(s, {3, 4}), 0);
    EXPECT_NE(geometry::QorAnaOnLine(s, {0, 0}), 0);
    EXPECT_NE(geometry::QorAnaOnLine(s, {6, 8}), 0);
    // (9, 12) is 1.5 times (6, 8): on the line, but past the end of the segment. The next point,
    // (3, 5), is one unit above (3, 4) and so off the line altogether.
    EXPECT_EQ(geometry::QorAnaOnLine(s, {9, 12}), 0);
    EXPECT_EQ(geometry::QorAnaOnLine(s, {3, 5}), 0);
    EXPECT_NE(geometry::QorAnaOnLine({{kMin, kMin}, {kMax, kMax}}, {-5, -5}), 0);
}

}  // namespace
