// The polygon values beside the pooled polygons: converters both ways, the operations giving
// the same rings and boxes through either interface, and what the header says of repeated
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

TEST_F(RegionTest, ConvertersKeepVerticesBoxesAndEmptiness) {
    // A set whose box is stale (never bounded) and whose second ring is clockwise.
    PolygonHead outer = Square(0, 0, 10 * m);
    PolygonHead hole = Ring({{2 * m, 2 * m}, {2 * m, 4 * m}, {4 * m, 4 * m}, {4 * m, 2 * m}});
    PolygonHead set = NewPolygonSet(outer);
    AppendToSet(set, hole);
    const Region region = RegionOf(set);
    ASSERT_EQ(region.rings.size(), 2u);
    EXPECT_EQ(region.rings[0].points, RingVertices(outer));
    EXPECT_EQ(region.rings[1].points, RingVertices(hole));
    EXPECT_EQ(region.rings[1].box, (Box{2 * m, 2 * m, 4 * m, 4 * m}));
    EXPECT_EQ(region.box, Box{});  // as the set had it
    EXPECT_DOUBLE_EQ(Area(region), PolygonSetArea(set));
    EXPECT_EQ(Centroid(region), PolygonSetCentroid(set));

    PolygonHead back = PolygonSetOf(region);
    EXPECT_EQ(RegionOf(back), region);
    const std::vector<PolygonHead> members = MembersOf(back);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(Walk(members[0]), Walk(outer));  // the same ring form, node for node
    EXPECT_EQ(Walk(members[1]), Walk(hole));
    FreePolygonSet(back);
    FreePolygonSet(set);

    EXPECT_TRUE(RingOf(PolygonHead{}).empty());
    EXPECT_TRUE(RegionOf(PolygonHead{}).empty());
    EXPECT_EQ(PolygonOf(geometry::Ring{}).First, -1);
    EXPECT_EQ(PolygonSetOf(Region{}).First, -1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegionTest, MeasuresSimplificationAndScalingAgreeWithThePooledOnes) {
    const std::vector<Point> points{{0, 0},         {3 * m, 0},     {6 * m, 0}, {6 * m, 2 * m},
                                    {6 * m, 5 * m}, {1 * m, 5 * m}, {0, 5 * m}, {0, 1 * m}};
    const geometry::Ring ring = RingFrom(points);
    PolygonHead pooled = NewClosedPolygon(points);
    EXPECT_EQ(RingOf(pooled), ring);
    EXPECT_DOUBLE_EQ(Area(ring), PolygonArea(pooled));
    EXPECT_EQ(Centroid(ring), PolygonCentroid(pooled));

    PolygonHead scaled;
    ScalePolygon(scaled, pooled, -3);
    EXPECT_EQ(Scaled(ring, -3), RingOf(scaled));

    RemoveCollinearVertices(pooled);
    const geometry::Ring simple = Simplified(ring);
    EXPECT_EQ(simple, RingOf(pooled));
    EXPECT_EQ(simple.points.front(), (Point{0, 0}));  // P1 stays first
    EXPECT_EQ(simple.points.size(), 4u);
    FreePolygon(scaled);
    FreePolygon(pooled);
    EXPECT_TRUE(Boxes().empty());
}

// Every result of the near-coincident draws, through both interfaces, with the exact and the
// tolerant crossing test: the same rings, vertex for vertex from the same first vertex, and
// the same boxes.
TEST_F(RegionTest, BothInterfacesGiveTheSameRingsAndBoxes) {
    int compared = 0;
    for (const int16_t test : {int16_t{0}, int16_t{-1}}) {
        BooleanOptions options;
        options.tolerant = test != 0;
        for (uint64_t index = 0; index < 400; ++index) {
            const near_pairs::NearPair pair = near_pairs::DrawNearPair(141, index);
            if (pair.a.size() < 3 || pair.b.size() < 3) continue;
            const IntersectionTestScope scope(test);
            const geometry::Ring a = RingFrom(pair.a), b = RingFrom(pair.b);
            PolygonHead pa = NewClosedPolygon(pair.a), pb = NewClosedPolygon(pair.b);
            for (const int16_t mode : {kBooleanUnion, kBooleanIntersection, kBooleanDifference}) {
                const std::string where = "pair " + std::to_string(index) + " mode " +
                                          std::to_string(mode) + " test " + std::to_string(test);
                PolygonHead pooled;
                PolygonPairBoolean(pa, pb, pooled, mode);
                const Region value = Boolean(a, b, mode, options);
                EXPECT_EQ(RegionOf(pooled), value) << where;
                ++compared;
                // The result again as a set operand, against a ring and against a set.
                if (pooled.First == -1) continue;
                PolygonHead withRing, withSet, setOfB = NewPolygonSet(pb);
                UpdateSetBounds(setOfB);
                PolygonBoolean(pooled, pb, withRing, kBooleanDifference);
                PolygonSetBoolean(pooled, setOfB, withSet, kBooleanUnion);
                EXPECT_EQ(RegionOf(withRing), Boolean(value, b, kBooleanDifference, options))
                    << where;
                EXPECT_EQ(RegionOf(withSet),
                          Boolean(value, MakeRegion({b}), kBooleanUnion, options))
                    << where;
                for (PolygonHead* r : {&withRing, &withSet, &pooled})
                    if (r->First != -1) FreePolygonSet(*r);
                // The set node only: pb is freed below.
                pools().PolygonSetPool[setOfB.First].Polygon = PolygonHead{};
                pools().PolygonSetPool[setOfB.First].Next = pools().SetFree;
                pools().SetFree = setOfB.First;
            }
            FreePolygon(pa);
            FreePolygon(pb);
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

// What the header says a repeated vertex does, through both interfaces.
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
    PolygonHead pr = NewClosedPolygon(returning), pb = NewClosedPolygon(other), pooled;
    PolygonPairBoolean(pr, pb, pooled, kBooleanUnion);
    EXPECT_EQ(RegionOf(pooled).rings, plain.rings);
    FreePolygonSet(pooled);
    EXPECT_TRUE(Boxes().empty());

    // Every vertex the same point: it bounds nothing, internal error F10483, and the union is
    // the other operand alone.
    const std::vector<Point> point{{m, m}, {m, m}, {m, m}};
    const Region alone = Boolean(RingFrom(point), b, kBooleanUnion);
    EXPECT_DOUBLE_EQ(Area(alone), Area(b));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10483)});
    PolygonHead pp = NewClosedPolygon(point);
    PolygonPairBoolean(pp, pb, pooled, kBooleanUnion);
    EXPECT_EQ(RegionOf(pooled), alone);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10483), Fatal(10483)}));
    FreePolygonSet(pooled);
    FreePolygon(pp);
    FreePolygon(pr);
    FreePolygon(pb);
}

// Operands up to kBooleanCoordinateLimit are taken; one unit beyond, the operation stops with
// an overflow through either interface.
TEST_F(RegionTest, TheCoordinateRangeOfTheOperations) {
    for (const int32_t reach : {kBooleanCoordinateLimit, kBooleanCoordinateLimit + 1}) {
        const geometry::Ring a = RingFrom({{-reach, -reach}, {0, -reach}, {0, 0}, {-reach, 0}});
        const geometry::Ring b = RingFrom({{-reach / 2, -reach / 2}, {m, -reach / 2}, {m, m}});
        PolygonHead pa = PolygonOf(a), pb = PolygonOf(b);
        bool valueStopped = false, pooledStopped = false;
        try {
            EXPECT_FALSE(Boolean(a, b, kBooleanUnion).empty());
        } catch (const CoordinateOverflow&) {
            valueStopped = true;
        }
        PolygonHead pooled;
        try {
            PolygonPairBoolean(pa, pb, pooled, kBooleanUnion);
            EXPECT_NE(pooled.First, -1);
            FreePolygonSet(pooled);
        } catch (const CoordinateOverflow&) {
            pooledStopped = true;
        }
        EXPECT_EQ(valueStopped, reach > kBooleanCoordinateLimit) << reach;
        EXPECT_EQ(pooledStopped, valueStopped) << reach;
        FreePolygon(pa);
        FreePolygon(pb);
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
