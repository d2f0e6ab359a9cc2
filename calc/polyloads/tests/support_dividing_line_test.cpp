// The line that shares an area between two supports.
#include "calc/polyloads/support_dividing_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "geometry/tests/geometry_fixture.h"

namespace {

using geometry::Point;
using geometry::Segment;

using geometry_test::m;

// Checks SupportDividingLine on pairs of supports, each given as a segment; a point support is a
// segment whose two ends coincide, which is what this helper builds. A table lists for each pair
// the expected dividing line and the reference point expected on each support, and one loop runs
// all the rows. The line lies half-way between the supports, and the reference points must fall on
// opposite sides of it. The last test takes two identical points, for which no line exists.
Segment PointSupport(int32_t x, int32_t y) {
    return {{x, y}, {x, y}};
}

TEST(SupportDividingLine, LinesAndReferencePointsOfSegmentAndPointSupports) {
    // The line as the coordinate it keeps: x for a vertical one, y for a horizontal one, or
    // both ends when it is neither.
    struct Case {
        const char* what;
        Segment p, q;
        // A row sets at most one of the two. They are optional because 0 is a real coordinate, as
        // in the row with the point at a segment's start.
        std::optional<int32_t> vertical, horizontal;
        // Compared only when neither coordinate is set. For the point (2,2) above the segment
        // (0,0)-(4,0) the ends are the midpoints towards the segment's ends, (1,1) and (3,1).
        Segment ends;
        Point pRef, qRef;
    } const cases[] = {
        {"parallel segments",
         {{0, 0}, {4 * m, 0}},
         {{0, 4 * m}, {4 * m, 4 * m}},
         {},
         2 * m,
         {},
         {2 * m, 0},
         {2 * m, 4 * m}},
        {"point off a segment",
         PointSupport(2 * m, 2 * m),
         {{0, 0}, {4 * m, 0}},
         {},
         {},
         {{1 * m, 1 * m}, {3 * m, 1 * m}},
         {2 * m, 2 * m},
         {2 * m, 0}},
        {"segment and a point off it",
         {{0, 0}, {4 * m, 0}},
         PointSupport(2 * m, 2 * m),
         {},
         {},
         {{1 * m, 1 * m}, {3 * m, 1 * m}},
         {2 * m, 0},
         {2 * m, 2 * m}},
        // The point becomes q's extension (4,0)-(8,0): two collinear segments meeting at x = 4.
        {"point at a segment's end",
         PointSupport(4 * m, 0),
         {{0, 0}, {4 * m, 0}},
         4 * m,
         {},
         {},
         {6 * m, 0},
         {2 * m, 0}},
        {"point at a segment's start",
         PointSupport(0, 0),
         {{0, 0}, {4 * m, 0}},
         0,
         {},
         {},
         {-2 * m, 0},
         {2 * m, 0}},
        {"point on the line beyond the end",
         PointSupport(6 * m, 0),
         {{0, 0}, {4 * m, 0}},
         5 * m,
         {},
         {},
         {6 * m, 0},
         {4 * m, 0}},
        {"point on the line before the start",
         PointSupport(-2 * m, 0),
         {{0, 0}, {4 * m, 0}},
         -1 * m,
         {},
         {},
         {-2 * m, 0},
         {0, 0}},
        {"segment and a point on its line",
         {{0, 0}, {4 * m, 0}},
         PointSupport(6 * m, 0),
         5 * m,
         {},
         {},
         {4 * m, 0},
         {6 * m, 0}},
        {"two points",
         PointSupport(0, 0),
         PointSupport(2 * m, 0),
         1 * m,
         {},
         {},
         {0, 0},
         {2 * m, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Segment line;
        Point pRef, qRef;
        const Segment p = c.p, q = c.q;
        ASSERT_TRUE(calc::SupportDividingLine(p, q, line, pRef, qRef));
        // Inside the call a point may be replaced by an extension of the other segment; the
        // caller's support must not change with it.
        EXPECT_EQ(p, c.p);
        EXPECT_EQ(pRef, c.pRef);
        EXPECT_EQ(qRef, c.qRef);
        // For a vertical or horizontal line only the fixed coordinate is compared. How far the
        // line reaches along its own direction is left open.
        if (c.vertical) {
            EXPECT_EQ(line.start.x, *c.vertical);
            EXPECT_EQ(line.end.x, *c.vertical);
        } else if (c.horizontal) {
            EXPECT_EQ(line.start.y, *c.horizontal);
            EXPECT_EQ(line.end.y, *c.horizontal);
        } else {
            EXPECT_EQ(line, c.ends);
        }
        // A line of no length has no direction, and the side test below would mean nothing.
        EXPECT_NE(line.start, line.end);
        // The two reference points lie on opposite sides: the split gives each its share.
        EXPECT_EQ(
            calc::TurnSign(line.start, line.end, pRef) * calc::TurnSign(line.start, line.end, qRef),
            -1);
    }
}

TEST(SupportDividingLine, OneAndTheSamePointHasNoLine) {
    // The outputs start with values unlike anything these supports would yield, so the comparisons
    // after the call show that a refusal leaves them as they were.
    Segment line{{7, 7}, {8, 8}};
    Point pRef{1, 1}, qRef{2, 2};
    EXPECT_FALSE(calc::SupportDividingLine(PointSupport(3 * m, m), PointSupport(3 * m, m), line,
                                           pRef, qRef));
    EXPECT_EQ(line, (Segment{{7, 7}, {8, 8}}));
    EXPECT_EQ(pRef, (Point{1, 1}));
}

}  // namespace
