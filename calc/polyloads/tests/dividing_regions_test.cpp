// The regions that give each point of a floor to its nearest support.
#include "calc/polyloads/dividing_regions.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/point_tests.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Segment;
using geometry_test::m;

class DividingRegionsTest : public geometry_test::GeometryTest {
  protected:
    // A counter-clockwise square of side `size` with its lower left corner at (x, y).
    static geometry::Ring SquareRing(int32_t x, int32_t y, int32_t size) {
        return geometry::Rectangle(x, y, x + size, y + size);
    }
    static Region RegionHolding(geometry::Ring ring) {
        return geometry::MakeRegion({std::move(ring)});
    }
    static geometry::Ring Square4() { return SquareRing(0, 0, 4 * m); }
    static double AreaOf(const std::vector<geometry::Ring>& polygons) {
        double sum = 0;
        for (const geometry::Ring& p : polygons) sum += geometry::Area(p);
        return sum;
    }
};

TEST_F(DividingRegionsTest, BisectorRegionsBetweenTwoSupports) {
    const Segment bottom{{0, 0}, {4 * m, 0}}, bottomBack{{4 * m, 0}, {0, 0}};
    const Segment right{{4 * m, 0}, {4 * m, 4 * m}};
    const Segment topBack{{4 * m, 4 * m}, {0, 4 * m}}, topAlong{{0, 4 * m}, {4 * m, 4 * m}};
    struct Case {
        const char* what;
        Segment q, r;
        bool bothDirections;
        int count;
        double area;  // of the parts, m2
        double yMin;  // lowest point of the parts
    } const cases[] = {
        // Along the 45-degree line through the corner: the triangle nearer the right side.
        {"corner", bottom, right, false, 1, 8.0, 0},
        // The same part lies right of the bottom side run backwards: dropped.
        {"corner, part right of q", bottomBack, right, false, 0, 0, 0},
        {"parallel, same way", bottom, topAlong, false, 0, 0, 0},
        {"parallel, same way, both directions", bottom, topAlong, true, 1, 8.0, 2 * m},
        {"parallel, opposite ways", bottom, topBack, false, 1, 8.0, 2 * m},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const geometry::Ring square = Square4();
        const std::vector<geometry::Ring> parts =
            calc::BisectorRegion(square, c.q, c.r, false, false, c.bothDirections, {});
        ASSERT_EQ(static_cast<int>(parts.size()), c.count);
        EXPECT_NEAR(AreaOf(parts), c.area, 1e-6);
        if (c.count > 0) {
            EXPECT_EQ(parts[0].box.yMin, c.yMin);
        }
        EXPECT_EQ(square, Square4());  // the input is left as it was
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DividingRegionsTest, TheParabolaLiesHalfwayBetweenPointAndLineAndIsSampledByLength) {
    const geometry::Ring box = SquareRing(-20 * m, -20 * m, 40 * m);
    const Region area = RegionHolding(SquareRing(-20 * m, -20 * m, 40 * m));
    // Point 1 m above the middle of a 3 m segment: at x = 0 the curve passes y = 0.5 m.
    const geometry::Ring region =
        calc::ParabolicRegion(area, box, {0, 1 * m}, {-3 * m / 2, 0}, {3 * m / 2, 0}, 1);
    ASSERT_FALSE(region.empty());
    EXPECT_GT(geometry::Area(region), 0);  // counter-clockwise
    EXPECT_EQ(geometry::PointIn({0, 4 * m / 10}, region), 1);
    EXPECT_EQ(geometry::PointIn({0, 6 * m / 10}, region), -1);
    EXPECT_EQ(geometry::PointIn({0, -3 * m}, region), 1);  // the far side of the line
    EXPECT_EQ(geometry::PointIn({2 * m, 0}, region), -1);  // beyond the segment's end
    EXPECT_EQ(region.box, geometry::BoxOf(region.points));

    // The steps: 0.5 m gives the least 20, 3 m gives 60, 20 m the most 180 (points: steps + 1
    // on the curve and two on the far side).
    struct Case {
        int32_t length;
        size_t points;
    } const cases[] = {{m / 2, 23}, {3 * m, 63}, {20 * m, 183}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const geometry::Ring r =
            calc::ParabolicRegion(area, box, {0, 1 * m}, {-c.length / 2, 0}, {c.length / 2, 0}, 0);
        EXPECT_EQ(r.points.size(), c.points);
    }

    // A point 2 units from the line, and in mode 1 a curve wholly outside the area: nothing.
    EXPECT_TRUE(calc::ParabolicRegion(area, box, {0, 2}, {-m, 0}, {m, 0}, 0).empty());
    const Region far = RegionHolding(SquareRing(100 * m, 100 * m, m));
    EXPECT_TRUE(calc::ParabolicRegion(far, box, {0, 1 * m}, {-m, 0}, {m, 0}, 1).empty());
}

TEST_F(DividingRegionsTest, HalfPlanesBesideCorners) {
    const geometry::Ring square = Square4();
    // Beyond the end (2,0) of (0,0)-(2,0): x >= 2; beyond the start (2,0) of (2,0)-(4,0): x <= 2.
    const geometry::Ring pastEnd =
        calc::BeyondPerpendicular(square, {2 * m, 0}, {{0, 0}, {2 * m, 0}}, {});
    EXPECT_NEAR(geometry::Area(pastEnd), 8.0, 1e-9);
    EXPECT_EQ(pastEnd.box.xMin, 2 * m);
    const geometry::Ring pastStart =
        calc::BeyondPerpendicular(square, {2 * m, 0}, {{2 * m, 0}, {4 * m, 0}}, {});
    EXPECT_EQ(pastStart.box.xMax, 2 * m);

    const geometry::Ring nearer = calc::NearerHalfPlane(square, {1 * m, 3 * m}, {3 * m, 1 * m}, {});
    EXPECT_NEAR(geometry::Area(nearer), 8.0, 1e-9);
    EXPECT_EQ(geometry::PointIn({1 * m, 3 * m}, nearer), 1);
    EXPECT_TRUE(calc::NearerHalfPlane(square, {m, m}, {m, m}, {}).empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DividingRegionsTest, TheRegionOfOneSideOfASquareIsItsTriangle) {
    const Region area = RegionHolding(Square4());
    const geometry::Ring box = SquareRing(-m / 100, -m / 100, 4 * m + m / 50);
    const std::vector<Segment> sides{{{0, 0}, {4 * m, 0}},
                                     {{4 * m, 0}, {4 * m, 4 * m}},
                                     {{4 * m, 4 * m}, {0, 4 * m}},
                                     {{0, 4 * m}, {0, 0}}};
    const Region region = calc::SingleSegmentRegion(area, box, sides, {});
    EXPECT_NEAR(geometry::Area(region), 4.0, 1e-6);
    EXPECT_EQ(region.box.yMax, 2 * m);

    // A point support 1 m above the middle of the bottom side takes what lies nearer to it.
    const Region withPoint = calc::SingleSegmentRegion(area, box, sides, {{2 * m, 1 * m}});
    EXPECT_LT(geometry::Area(withPoint), 3.0);
    EXPECT_GT(geometry::Area(withPoint), 1.0);
    EXPECT_EQ(geometry::PointIn({2 * m, 4 * m / 10}, withPoint), 1);
    EXPECT_EQ(geometry::PointIn({2 * m, 6 * m / 10}, withPoint), -1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DividingRegionsTest, SnappingMovesTheVerticesWithinReachOntoThePoint) {
    const Point p{1000, 1000};
    struct Case {
        const char* what;
        std::vector<Point> in;
        std::vector<Point> out;  // empty: nothing left
    } const cases[] = {
        {"a vertex at the reach in each coordinate moves",
         {{0, 0}, {998, 1002}, {0, 2000}},
         {{0, 0}, p, {0, 2000}}},
        {"a vertex a unit beyond the reach stays",
         {{0, 0}, {997, 1000}, {0, 2000}},
         {{0, 0}, {997, 1000}, {0, 2000}}},
        {"two vertices moved onto the point become one",
         {{0, 0}, {999, 999}, {1001, 1001}, {0, 2000}},
         {{0, 0}, p, {0, 2000}}},
        {"the last vertex moved onto the first is dropped",
         {p, {3000, 0}, {3000, 3000}, {1001, 1002}},
         {p, {3000, 0}, {3000, 3000}}},
        {"a ring left with two vertices is nothing", {{0, 0}, {999, 1000}, {1000, 1001}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        geometry::Ring ring = geometry::MakeRing(c.in);
        calc::SnapToPoint(ring, p, 2);
        EXPECT_EQ(ring.points, c.out);
        if (!c.out.empty()) {
            EXPECT_EQ(ring.box, geometry::BoxOf(c.out));
        }
    }
    // Nothing within reach: the ring is left as it was, its box too.
    geometry::Ring far = geometry::MakeRing({{0, 0}, {10, 0}, {0, 10}});
    far.box = {-5, -5, 20, 20};
    const geometry::Ring before = far;
    calc::SnapToPoint(far, p, 2);
    EXPECT_EQ(far, before);
}

TEST_F(DividingRegionsTest, CollinearSegmentsJoinHeadToTailOnly) {
    struct Case {
        const char* what;
        std::vector<Segment> in;  // entry 0 unused
        std::vector<Segment> out;
        bool rounded = false;  // joints a unit or two off the line join too
    } const cases[] = {
        {"a run and a corner",
         {{}, {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {2, 1}}},
         {{}, {{0, 0}, {2, 0}}, {{2, 0}, {2, 1}}}},
        {"head to head",
         {{}, {{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}},
         {{}, {{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}}},
        {"joined at the start, then again",
         {{}, {{2, 0}, {3, 0}}, {{0, 5}, {0, 6}}, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}},
         {{}, {{0, 0}, {3, 0}}, {{0, 5}, {0, 6}}}},
        {"a member cut at a rounded crossing, its joint a unit off its line, exact runs only",
         {{}, {{0, 0}, {3000, 1001}}, {{3000, 1001}, {6000, 2000}}},
         {{}, {{0, 0}, {3000, 1001}}, {{3000, 1001}, {6000, 2000}}}},
        {"a member cut at a rounded crossing, its joint a unit off its line",
         {{}, {{0, 0}, {3000, 1001}}, {{3000, 1001}, {6000, 2000}}},
         {{}, {{0, 0}, {6000, 2000}}},
         true},
        {"a joint three units off the line is a bend",
         {{}, {{0, 0}, {3000, 1003}}, {{3000, 1003}, {6000, 2000}}},
         {{}, {{0, 0}, {3000, 1003}}, {{3000, 1003}, {6000, 2000}}},
         true},
        {"a segment folding back along the line is no run",
         {{}, {{0, 0}, {6000, 2000}}, {{6000, 2000}, {3000, 1001}}},
         {{}, {{0, 0}, {6000, 2000}}, {{6000, 2000}, {3000, 1001}}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Segment> list = c.in;
        int32_t count = static_cast<int32_t>(list.size()) - 1;
        calc::MergeCollinearSegments(list, count, c.rounded);
        ASSERT_EQ(count, static_cast<int32_t>(c.out.size()) - 1);
        for (int32_t k = 1; k <= count; ++k) EXPECT_EQ(list[k], c.out[k]) << k;
    }

    // Two groups merge apart: the boundary's run and the interior run stay two segments.
    std::vector<Segment> list{
        {}, {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}, {{3, 0}, {4, 0}}};
    int32_t nb = 2, n = 4;
    calc::MergeCollinearGroups(list, nb, n, false);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list[1], (Segment{{0, 0}, {2, 0}}));
    EXPECT_EQ(list[2], (Segment{{2, 0}, {4, 0}}));
}

}  // namespace
