#include "geometry/point_tests.h"

#include <gtest/gtest.h>

#include <climits>

#include "geometry/arithmetic.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

using PointInPolygonTest = GeometryTest;

struct PointCase {
    Point p;
    int16_t expected;
};

// Every case is checked on the ring as given and on the same ring run the other way.
void CheckBothOrientations(const std::vector<Point>& ring, const std::vector<PointCase>& cases) {
    std::vector<Point> reversed(ring.rbegin(), ring.rend());
    const geometry::Ring ccw = MakeRing(ring);
    const geometry::Ring cw = MakeRing(reversed);
    for (const auto& c : cases) {
        EXPECT_EQ(PointIn(c.p, ccw), c.expected) << "(" << c.p.x << ", " << c.p.y << ")";
        EXPECT_EQ(PointIn(c.p, cw), c.expected) << "(" << c.p.x << ", " << c.p.y << ") reversed";
    }
}

TEST_F(PointInPolygonTest, Square) {
    CheckBothOrientations({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                          {{{5, 5}, 1},
                           {{10, 5}, 0},
                           {{0, 0}, 0},
                           {{5, 10}, 0},  // on the horizontal top edge
                           {{5, 0}, 0},
                           {{11, 5}, -1},
                           {{5, -1}, -1},
                           {{-1, 5}, -1},  // level with two vertices, outside
                           {{1, 9}, 1}});
}

TEST_F(PointInPolygonTest, RayThroughAVertex) {
    CheckBothOrientations({{5, 0}, {10, 5}, {5, 10}, {0, 5}}, {{{7, 5}, 1},
                                                               {{-1, 5}, -1},
                                                               {{5, 5}, 1},
                                                               {{11, 5}, -1},
                                                               {{0, 5}, 0},
                                                               {{7, 3}, 1},
                                                               {{9, 4}, 0}});
}

TEST_F(PointInPolygonTest, RayAlongAnEdgeOfANotch) {
    CheckBothOrientations({{0, 0}, {20, 0}, {20, 10}, {8, 10}, {8, 5}, {4, 5}, {4, 10}, {0, 10}},
                          {{{12, 5}, 1},  // the notch's bottom lies on the ray and adds nothing
                           {{6, 7}, -1},  // in the notch
                           {{6, 5}, 0},   // on the notch's bottom
                           {{2, 5}, 1},
                           {{12, 10}, 0},
                           {{6, 3}, 1}});
}

TEST_F(PointInPolygonTest, RayAlongAnEdgeWhereTheBoundaryCrosses) {
    // A step: the boundary runs along the ray's line and crosses it, so it counts once.
    CheckBothOrientations(
        {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}, {4, 5}, {4, 0}, {2, 0}, {2, 12}, {0, 12}},
        {{{15, 5}, 1}, {{7, 7}, -1}, {{7, 3}, 1}, {{1, 5}, 1}});
}

TEST_F(PointInPolygonTest, EmptyPolygonAndPointsOutsideTheBox) {
    EXPECT_EQ(PointIn({0, 0}, geometry::Ring{}), -1);
    const geometry::Ring sq = Square(0, 0, 10);
    EXPECT_EQ(PointIn({-5, 5}, sq), -1);
    EXPECT_EQ(PointIn({5, 15}, sq), -1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointInPolygonTest, RingWithEveryVertexOnTheRayIsReported) {
    // A flat ring lying on the ray from its right-most point.
    const geometry::Ring flat = MakeRing({{0, 0}, {10, 0}, {2, 0}});
    EXPECT_EQ(PointIn({10, 0}, flat), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10839)}));
    // Under a capture, as in a calculation, it is kept for the caller's log instead.
    platform::headless()->Clear();
    InternalErrorCapture capture;
    EXPECT_EQ(PointIn({10, 0}, flat), 0);
    EXPECT_EQ(capture.Take(), (std::vector<int16_t>{10839}));
    EXPECT_TRUE(Boxes().empty());
}

// Polygons reaching further left than the usual ray end are still left by the ray.
TEST_F(PointInPolygonTest, FullRangeCoordinates) {
    const geometry::Ring big = Rectangle(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX);
    EXPECT_EQ(PointIn({0, 0}, big), 1);
    EXPECT_EQ(PointIn({INT32_MAX, 0}, big), 0);
    const geometry::Ring sliver = MakeRing({{-2000000000, -1}, {2000000000, 0}, {-2000000000, 1}});
    // Edges a quarter of a nanometre apart are told apart exactly.
    EXPECT_EQ(PointIn({1999999999, 0}, sliver), 1);
    EXPECT_EQ(PointIn({2000000000, 0}, sliver), 0);
    EXPECT_EQ(PointIn({0, 0}, sliver), 1);
    EXPECT_EQ(PointIn({0, 1}, sliver), -1);
    EXPECT_EQ(PointIn({-2000000000, 1}, sliver), 0);
}

TEST_F(PointInPolygonTest, SetWithAHole) {
    const geometry::Ring outer = Square(0, 0, 30);
    const geometry::Ring hole = MakeRing({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    const Region set = MakeRegion({outer, hole});
    EXPECT_EQ(PointIn({5, 5}, set), 1);
    EXPECT_EQ(PointIn({15, 15}, set), -1);
    EXPECT_EQ(PointIn({10, 15}, set), 0);
    EXPECT_EQ(PointIn({0, 15}, set), 0);
    EXPECT_EQ(PointIn({31, 15}, set), -1);
    EXPECT_EQ(PointIn({5, 5}, geometry::Region{}), -1);
}

TEST(PointOnSegment, ClosedSegmentsOfEveryDirection) {
    struct Case {
        Segment s;
        Point p;
        int16_t expected;
    } const cases[] = {
        {{{0, 0}, {0, 10}}, {0, 10}, -1}, {{{0, 10}, {0, 0}}, {0, 5}, -1},
        {{{0, 0}, {0, 10}}, {0, 11}, 0},  {{{0, 0}, {0, 10}}, {1, 5}, 0},
        {{{10, 0}, {0, 0}}, {0, 0}, -1},  {{{0, 0}, {10, 0}}, {11, 0}, 0},
        {{{0, 0}, {6, 8}}, {3, 4}, -1},   {{{0, 0}, {6, 8}}, {6, 8}, -1},
        {{{0, 0}, {6, 8}}, {9, 12}, 0},   {{{0, 0}, {6, 8}}, {3, 5}, 0},
        {{{3, 3}, {3, 3}}, {3, 3}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PointOnSegment(c.s, c.p), c.expected);
}

TEST(SegmentTests, CrossSameAndMidpoint) {
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}), -1);
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}), 0);
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}), -1);
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 0}}, {{5, 0}, {5, 9}}), -1);
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}), -1);
    EXPECT_EQ(SegmentsCross({{0, 0}, {10, 0}}, {{5, 1}, {5, 9}}), 0);

    EXPECT_EQ(SamePoint({3, 4}, {3, 4}), 1);
    EXPECT_EQ(SamePoint({3, 4}, {4, 3}), 0);
    EXPECT_EQ(SameSegment({{0, 0}, {1, 2}}, {{1, 2}, {0, 0}}), -1);
    EXPECT_EQ(SameSegment({{0, 0}, {1, 2}}, {{0, 0}, {1, 2}}), -1);
    EXPECT_EQ(SameSegment({{0, 0}, {1, 2}}, {{0, 0}, {2, 1}}), 0);

    EXPECT_EQ(SegmentMidpoint({{-3, 0}, {0, 0}}), (Point{-1, 0}));
    EXPECT_EQ(SegmentMidpoint({{3, 5}, {0, 0}}), (Point{1, 2}));
    EXPECT_EQ(SegmentMidpoint({{INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MIN}}),
              (Point{INT32_MAX, INT32_MIN}));
    EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(PointDistance({INT32_MIN, 0}, {INT32_MAX, 0}), 4294967295.0);
}

TEST(ExtendSegment, WholeStepsUntilBeyondTheBox) {
    struct Case {
        Segment s;
        Segment expected;
    } const cases[] = {
        {{{0, 0}, {3, 1}}, {{-12, -4}, {12, 4}}},    {{{3, 1}, {0, 0}}, {{12, 4}, {-12, -4}}},
        {{{0, 0}, {1, 3}}, {{-4, -12}, {4, 12}}},    {{{0, 0}, {-1, -3}}, {{4, 12}, {-4, -12}}},
        {{{0, 0}, {5, 5}}, {{-15, -15}, {15, 15}}},   // a tie: the y axis decides
        {{{-30, 0}, {-20, 0}}, {{-30, 0}, {20, 0}}},  // the start already lies beyond
        {{{4, 4}, {4, 4}}, {{4, 4}, {4, 4}}},
    };
    for (const auto& c : cases) {
        const Segment r = ExtendSegmentBeyondBox(c.s, -10, -10, 10, 10);
        EXPECT_EQ(r, c.expected) << c.s.start.x << "," << c.s.start.y << " " << c.s.end.x << ","
                                 << c.s.end.y;
    }
    // A one-unit step across a box of a kilometre is computed at once.
    const Segment far = ExtendSegmentBeyondBox({{0, 0}, {1, 0}}, -500000000, -1, 500000000, 1);
    EXPECT_EQ(far, (Segment{{-500000001, 0}, {500000001, 0}}));
    // Ends that would leave the coordinate range are an overflow.
    EXPECT_THROW(ExtendSegmentBeyondBox({{0, 0}, {1500000000, 1}}, -2000000000, 0, 2000000000, 0),
                 CoordinateOverflow);
}

}  // namespace
}  // namespace geometry_test
