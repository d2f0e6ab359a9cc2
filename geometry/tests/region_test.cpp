// The polygon values: rings and regions with their boxes, their measures, the forms of the
// boolean operations giving the same rings and boxes, and what the header says of repeated
// vertices and the coordinate range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/arithmetic.h"
#include "geometry/boolean.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"
#include "geometry/tests/near_coincident_pairs.h"

namespace geometry_test {
namespace {

using namespace geometry;

using RegionTest = GeometryTest;

geometry::Ring RingFrom(const std::vector<Point>& points) {
    return MakeRing(points);
}

TEST_F(RegionTest, ARegionKeepsItsRingsInOrderWithTheBoundsOfTheirBoxes) {
    const geometry::Ring a = Square(0, 0, 5), b = Square(10, -3, 5), c = Square(-4, 2, 1);
    const Region region = MakeRegion({a, b, c});
    ASSERT_EQ(region.rings.size(), 3u);
    EXPECT_EQ(region.rings[0], a);
    EXPECT_EQ(region.rings[1], b);
    EXPECT_EQ(region.rings[2], c);
    EXPECT_EQ(region.box, (Box{-4, -3, 15, 5}));
}

TEST_F(RegionTest, AreaAndCentroidWithAHole) {
    const geometry::Ring outer = Rectangle(0, 0, 2 * m, 2 * m);
    const geometry::Ring hole = MakeRing({{m, m}, {m, 2 * m}, {2 * m, 2 * m}, {2 * m, m}});
    const Region region = MakeRegion({outer, hole});
    EXPECT_DOUBLE_EQ(Area(hole), -1.0);
    EXPECT_DOUBLE_EQ(Area(region), 3.0);
    // The L-shape left over has its centroid at 5/6 m on both axes, away from the hole.
    const Point c = Centroid(region);
    EXPECT_NEAR(c.x, 833333, 1);
    EXPECT_NEAR(c.y, 833333, 1);
    EXPECT_EQ(Centroid(Region{}), (Point{0, 0}));
    EXPECT_EQ(Area(Region{}), 0.0);
}

TEST_F(RegionTest, CentroidOfRingsWithManyVertices) {
    std::vector<Point> points;
    for (int32_t i = 0; i <= 2000; ++i) points.push_back({i * 1000, 0});
    points.push_back({2 * m, 2 * m});
    points.push_back({0, 2 * m});
    const Region region = MakeRegion({MakeRing(points)});
    EXPECT_NEAR(Area(region), 4.0, 1e-9);
    EXPECT_EQ(Centroid(region), (Point{m, m}));
}

// A 6 m x 5 m rectangle with collinear vertices on its sides, measured, scaled and simplified.
TEST_F(RegionTest, MeasuresSimplificationAndScaling) {
    const std::vector<Point> points{{0, 0},         {3 * m, 0},     {6 * m, 0}, {6 * m, 2 * m},
                                    {6 * m, 5 * m}, {1 * m, 5 * m}, {0, 5 * m}, {0, 1 * m}};
    const geometry::Ring ring = RingFrom(points);
    EXPECT_EQ(ring.points, points);
    EXPECT_EQ(ring.box, (Box{0, 0, 6 * m, 5 * m}));
    EXPECT_DOUBLE_EQ(Area(ring), 30.0);
    EXPECT_EQ(Centroid(ring), (Point{3 * m, 5 * m / 2}));

    std::vector<Point> tripled;
    for (const Point& p : points) tripled.push_back({-3 * p.x, -3 * p.y});
    // The box is multiplied as it stands.
    EXPECT_EQ(Scaled(ring, -3), (geometry::Ring{tripled, Box{0, 0, -18 * m, -15 * m}}));

    const geometry::Ring simple = Simplified(ring);
    EXPECT_EQ(simple.points, (std::vector<Point>{{0, 0}, {6 * m, 0}, {6 * m, 5 * m}, {0, 5 * m}}));
    EXPECT_EQ(simple.box, ring.box);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegionTest, ScalingAndSimplifyingEveryRing) {
    const Region framed =
        MakeRegion({Rectangle(0, 0, 2 * m, 2 * m),
                    MakeRing({{m, m}, {m, 2 * m - 1}, {2 * m - 1, 2 * m - 1}, {2 * m - 1, m}})});
    const Region scaled = Scaled(framed, 10);
    EXPECT_NEAR(Area(scaled), 100 * Area(framed), 1e-6);
    EXPECT_EQ(scaled.box.xMax, 20 * m);

    // Collinear vertices removed from every ring, P1 first.
    const Region s = MakeRegion({MakeRing({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                 MakeRing({{20, 0}, {30, 0}, {30, 5}, {30, 10}, {20, 10}})});
    std::vector<geometry::Ring> simplified;
    for (const geometry::Ring& ring : s.rings) simplified.push_back(Simplified(ring));
    ASSERT_EQ(simplified.size(), 2u);
    EXPECT_EQ(simplified[0].points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(simplified[1].points, (std::vector<Point>{{20, 0}, {30, 0}, {30, 10}, {20, 10}}));
}

// Every result of the near-coincident draws, with the exact and the tolerant crossing test,
// through the three forms of the operation (two rings, a region and a ring, two regions): the
// same rings, vertex for vertex from the same first vertex, and the same boxes.
TEST_F(RegionTest, EveryFormOfTheOperationGivesTheSameRingsAndBoxes) {
    int compared = 0;
    for (const int16_t test : {int16_t{0}, int16_t{-1}}) {
        BooleanOptions options;
        options.tolerant = test != 0;
        for (uint64_t index = 0; index < 400; ++index) {
            const near_pairs::NearPair pair = near_pairs::DrawNearPair(141, index);
            if (pair.a.size() < 3 || pair.b.size() < 3) continue;
            const geometry::Ring a = RingFrom(pair.a), b = RingFrom(pair.b);
            const Region ra = MakeRegion({a}), rb = MakeRegion({b});
            for (const int16_t mode : {kBooleanUnion, kBooleanIntersection, kBooleanDifference}) {
                const std::string where = "pair " + std::to_string(index) + " mode " +
                                          std::to_string(mode) + " test " + std::to_string(test);
                const Region value = Boolean(a, b, mode, options);
                EXPECT_EQ(Boolean(ra, b, mode, options), value) << where;
                EXPECT_EQ(Boolean(ra, rb, mode, options), value) << where;
                ++compared;
                // The result again as an operand, against a ring and against a region.
                if (value.empty()) continue;
                EXPECT_EQ(Boolean(value, b, kBooleanDifference, options),
                          Boolean(value, rb, kBooleanDifference, options))
                    << where;
                EXPECT_EQ(Boolean(value, b, kBooleanUnion, options),
                          Boolean(value, rb, kBooleanUnion, options))
                    << where;
            }
        }
    }
    EXPECT_GT(compared, 2000);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegionTest, OperandsApartOrEmptyAreCopiedWithTheirBoxes) {
    const geometry::Ring a = RingFrom({{0, 0}, {m, 0}, {m, m}, {0, m}});
    const geometry::Ring far = RingFrom({{5 * m, 0}, {6 * m, 0}, {6 * m, m}});
    EXPECT_EQ(Boolean(a, far, kBooleanDifference), (Region{{a}, a.box}));
    EXPECT_TRUE(Boolean(a, far, kBooleanIntersection).empty());
    EXPECT_TRUE(Boolean(geometry::Ring{}, far, kBooleanUnion).empty());
    const Region ra = MakeRegion({a});
    EXPECT_EQ(Boolean(Region{}, ra, kBooleanUnion), ra);
    EXPECT_EQ(Boolean(ra, Region{}, kBooleanDifference), ra);
    EXPECT_TRUE(Boolean(Region{}, ra, kBooleanDifference).empty());
    EXPECT_TRUE(Boxes().empty());
}

// What the header says a repeated vertex does.
TEST_F(RegionTest, RepeatedVertices) {
    const std::vector<Point> square{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}};
    const std::vector<Point> other{{2 * m, 2 * m}, {6 * m, 2 * m}, {6 * m, 6 * m}, {2 * m, 6 * m}};
    const geometry::Ring b = RingFrom(other);
    const Region plain = Boolean(RingFrom(square), b, kBooleanUnion);
    ASSERT_FALSE(plain.empty());

    // A vertex given twice: an edge of no length, left out.
    const std::vector<Point> doubled{{0, 0}, {4 * m, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}};
    EXPECT_EQ(Boolean(RingFrom(doubled), b, kBooleanUnion).rings, plain.rings);

    // Back at P1 before the last vertex: the ring ends there, the rest is not read.
    std::vector<Point> returning = square;
    returning.insert(returning.end(), {{0, 0}, {-5 * m, -5 * m}, {-4 * m, -5 * m}});
    const Region cut = Boolean(RingFrom(returning), b, kBooleanUnion);
    EXPECT_EQ(cut.rings, plain.rings);
    EXPECT_TRUE(Boxes().empty());

    // Every vertex the same point: it bounds nothing, internal error F10483, and the union is
    // the other operand alone.
    const std::vector<Point> point{{m, m}, {m, m}, {m, m}};
    const Region alone = Boolean(RingFrom(point), b, kBooleanUnion);
    EXPECT_DOUBLE_EQ(Area(alone), Area(b));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10483)});
}

// Operands up to kBooleanCoordinateLimit are taken; one unit beyond, the operation stops with
// an overflow.
TEST_F(RegionTest, TheCoordinateRangeOfTheOperations) {
    for (const int32_t reach : {kBooleanCoordinateLimit, kBooleanCoordinateLimit + 1}) {
        const geometry::Ring a = RingFrom({{-reach, -reach}, {0, -reach}, {0, 0}, {-reach, 0}});
        const geometry::Ring b = RingFrom({{-reach / 2, -reach / 2}, {m, -reach / 2}, {m, m}});
        bool stopped = false;
        try {
            EXPECT_FALSE(Boolean(a, b, kBooleanUnion).empty());
        } catch (const CoordinateOverflow&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, reach > kBooleanCoordinateLimit) << reach;
    }
}

// Walks are loops over values: a walk inside a walk of the same region goes on as it should.
TEST_F(RegionTest, NestedWalksOfOneRegion) {
    const Region region = MakeRegion(
        {RingFrom({{0, 0}, {m, 0}, {0, m}}), RingFrom({{2 * m, 0}, {3 * m, 0}, {2 * m, m}})});
    int pairs = 0;
    for (const geometry::Ring& outer : region.rings)
        for (const geometry::Ring& inner : region.rings)
            for (const Point& p : outer.points)
                for (const Point& q : inner.points) pairs += p == q ? 0 : 1;
    EXPECT_EQ(pairs, 6 * 6 - 6);
}

}  // namespace
}  // namespace geometry_test
