#include "geometry/constructions.h"

#include <gtest/gtest.h>

#include "geometry/predicates.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using geometry::Segment;

// Whether every point of the segment satisfies a*x + b*y = c (checked at both ends).
bool OnLine(const Segment& s, int64_t a, int64_t b, int64_t c) {
    return a * s.start.x + b * s.start.y == c && a * s.end.x + b * s.end.y == c;
}

TEST(BisectorLine, CrossingParallelAndCollinear) {
    // Crossing at the origin: the bisector separating (5, 0) and (0, 5) is y = x.
    const Segment crossing = geometry::BisectorLine({{0, 0}, {10, 0}}, {{0, 0}, {0, 10}});
    EXPECT_TRUE(OnLine(crossing, 1, -1, 0));
    EXPECT_LT(std::min(crossing.start.x, crossing.end.x), -geometry::kFarBound);
    EXPECT_GT(std::max(crossing.start.x, crossing.end.x), geometry::kFarBound);

    // Crossing away from the segments: the lines y = 0 and x = 100 meet at (100, 0); of the
    // two bisectors only x + y = 100 separates the midpoints (5, 0) and (100, 55).
    const Segment far = geometry::BisectorLine({{0, 0}, {10, 0}}, {{100, 50}, {100, 60}});
    EXPECT_TRUE(OnLine(far, 1, 1, 100)) << far.start.x << "," << far.start.y;

    // Parallel: the middle line y = 5.
    const Segment parallel = geometry::BisectorLine({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}});
    EXPECT_EQ(parallel, (Segment{{-geometry::kFarBound, 5}, {geometry::kFarBound, 5}}));

    // On one line: the perpendicular through the middle of the gap.
    EXPECT_EQ(geometry::BisectorLine({{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}),
              (Segment{{15, -10}, {15, 10}}));
    // Zero-length segments divide nothing.
    EXPECT_EQ(geometry::BisectorLine({{3, 3}, {3, 3}}, {{0, 10}, {10, 10}}), Segment{});
    EXPECT_EQ(geometry::BisectorLine({{0, 0}, {10, 0}}, {{4, 4}, {4, 4}}), Segment{});
}

TEST(CollinearPerpendicular, SortsByTheLargerSignedExtent) {
    // Along y, t pointing down: dx = 0 > dy = -10, so sorted by x (all equal: list order);
    // the middle of the 2nd and 3rd points (0, 10) and (0, 30) is (0, 20).
    EXPECT_EQ(geometry::CollinearPerpendicular({{0, 0}, {0, 10}}, {{0, 30}, {0, 20}}),
              (Segment{{-10, 20}, {10, 20}}));
    // Along y upward: sorted by y, the gap between 10 and 20.
    EXPECT_EQ(geometry::CollinearPerpendicular({{0, 0}, {0, 10}}, {{0, 20}, {0, 30}}),
              (Segment{{10, 15}, {-10, 15}}));
    // Halves truncate toward zero.
    EXPECT_EQ(geometry::CollinearPerpendicular({{-3, 0}, {0, 0}}, {{-9, 0}, {-6, 0}}),
              (Segment{{-4, -3}, {-4, 3}}));
}

TEST(SegmentIntersectionPoint, RoundedOrOrigin) {
    EXPECT_EQ(geometry::SegmentIntersectionPoint({{0, 0}, {3, 1}}, {{1, -5}, {1, -4}}),
              (Point{1, 0}));
    EXPECT_EQ(geometry::SegmentIntersectionPoint({{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}),
              (Point{0, 0}));
}

class Rotated : public GeometryTest {};

TEST_F(Rotated, IntoTheFrameOfASegment) {
    const geometry::Region region =
        geometry::MakeRegion({geometry::MakeRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}})});
    // Mode 0 about (0, 0)-(0, 100): turned by -90 degrees.
    const geometry::Region along = geometry::Rotated(0, {0, 0}, {0, 100}, region);
    ASSERT_EQ(along.rings.size(), 1u);
    EXPECT_EQ(along.rings[0].points, (std::vector<Point>{{0, 0}, {0, -10}, {10, -10}, {10, 0}}));
    EXPECT_EQ(along.rings[0].box, (geometry::Box{0, -10, 10, 0}));
    EXPECT_EQ(along.box.yMin, -10);
    EXPECT_EQ(along.box.yMax, 0);
    // Mode 1 turns by a further right angle: the ring then runs along -y.
    const geometry::Region across = geometry::Rotated(1, {0, 0}, {0, 100}, region);
    EXPECT_EQ(across.box, (geometry::Box{-10, -10, 0, 0}));
    EXPECT_TRUE(geometry::Rotated(0, {0, 0}, {0, 100}, geometry::Region{}).empty());
    // A member of no length turns by the mode's right angle only.
    const geometry::Region still = geometry::Rotated(0, {4, 4}, {4, 4}, region);
    EXPECT_EQ(still.rings[0].points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

}  // namespace
}  // namespace geometry_test
