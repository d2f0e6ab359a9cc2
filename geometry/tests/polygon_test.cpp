#include "geometry/polygon.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/command_error.h"
#include "geometry/arithmetic.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

using PoolTest = GeometryTest;
using PolygonTest = GeometryTest;

TEST_F(PoolTest, HandsOutNodesInOrderAndGrowsByAThousand) {
    for (int32_t i = 1; i <= 1000; ++i) ASSERT_EQ(AllocVertex(), i);
    EXPECT_EQ(pools().VertexPool.size(), 1001u);
    EXPECT_EQ(AllocVertex(), 1001);
    EXPECT_EQ(pools().VertexPool.size(), 2001u);
    EXPECT_EQ(AllocVertex(), 1002);
    // A grown pool keeps its size over a reset and hands out from node 1 again.
    ResetVertexPool();
    EXPECT_EQ(pools().VertexPool.size(), 2001u);
    EXPECT_EQ(AllocVertex(), 1);
}

TEST_F(PoolTest, FreedNodesAreHandedOutAgainFirstNodeFirst) {
    PolygonHead a = Ring({{0, 0}, {10, 0}, {10, 10}});
    const int32_t first = a.First;
    const std::vector<int32_t> nodes = [&] {
        std::vector<int32_t> v;
        for (int32_t n = a.First; n != -1; n = pools().VertexPool[n].Next) v.push_back(n);
        return v;
    }();
    FreePolygon(a);
    EXPECT_EQ(a.First, -1);
    for (int32_t node : nodes) EXPECT_EQ(AllocVertex(), node);
    EXPECT_EQ(nodes.front(), first);
}

TEST_F(PoolTest, BuildingPastTheFirstThousandNodesKeepsEveryPolygon) {
    std::vector<PolygonHead> squares;
    for (int i = 0; i < 300; ++i) squares.push_back(Square(i * 10, 0, 5));  // 2100 nodes
    for (int i = 0; i < 300; ++i) {
        const auto ring = RingVertices(squares[i]);
        ASSERT_EQ(ring.size(), 4u);
        EXPECT_EQ(ring[0], (Point{i * 10, 0}));
        EXPECT_EQ(ring[2], (Point{i * 10 + 5, 5}));
    }
}

TEST_F(PolygonTest, RectangleRingFormAreaAndCentroid) {
    const PolygonHead r = NewRectangle(0, 0, 2000000, 3000000);
    const std::vector<Point> expected{{0, 3000000}, {0, 0}, {2000000, 0}, {2000000, 3000000},
                                      {0, 3000000}, {0, 0}, {2000000, 0}};
    EXPECT_EQ(Walk(r), expected);
    EXPECT_EQ(r.XMin, 0);
    EXPECT_EQ(r.YMax, 3000000);
    EXPECT_DOUBLE_EQ(PolygonArea(r), 6.0);
    EXPECT_EQ(PolygonCentroid(r), (Point{1000000, 1500000}));
}

TEST_F(PolygonTest, ClosingBuildsTheRingFormAndTheBox) {
    PolygonHead p = NewPolygon(5, 1);
    AppendVertex(p, 9, 4);
    AppendVertex(p, -2, 7);
    EXPECT_EQ(p.XMin, 0);  // the box stays zero while the polygon is open
    EXPECT_EQ(p.XMax, 0);
    ClosePolygon(p);
    EXPECT_EQ(Walk(p), (std::vector<Point>{{-2, 7}, {5, 1}, {9, 4}, {-2, 7}, {5, 1}, {9, 4}}));
    EXPECT_EQ(p.XMin, -2);
    EXPECT_EQ(p.YMin, 1);
    EXPECT_EQ(p.XMax, 9);
    EXPECT_EQ(p.YMax, 7);
    PrependVertex(p, 1, 1);
    EXPECT_EQ(Walk(p).front(), (Point{1, 1}));
}

TEST_F(PolygonTest, OrientationGivesTheSignOfTheArea) {
    const int32_t m = kMetre;
    const PolygonHead ccw = Ring({{0, 0}, {2 * m, 0}, {2 * m, 2 * m}, {0, 2 * m}});
    const PolygonHead cw = Ring({{0, 0}, {0, 2 * m}, {2 * m, 2 * m}, {2 * m, 0}});
    EXPECT_DOUBLE_EQ(PolygonArea(ccw), 4.0);
    EXPECT_DOUBLE_EQ(PolygonArea(cw), -4.0);
    EXPECT_EQ(PolygonCentroid(ccw), (Point{m, m}));
    EXPECT_EQ(PolygonCentroid(cw), (Point{m, m}));
    // A triangle's centroid is the mean of its corners.
    const PolygonHead tri = Ring({{0, 0}, {3 * m, 0}, {0, 3 * m}});
    EXPECT_DOUBLE_EQ(PolygonArea(tri), 4.5);
    EXPECT_EQ(PolygonCentroid(tri), (Point{m, m}));
    EXPECT_EQ(PolygonArea(PolygonHead{}), 0.0);
}

TEST_F(PolygonTest, AreaOfRingsWithManyVertices) {
    // 2 m x 1 m rectangle whose lower side carries 999 extra vertices.
    std::vector<Point> points;
    for (int32_t i = 0; i <= 1000; ++i) points.push_back({i * 2000, 0});
    points.push_back({2 * kMetre, kMetre});
    points.push_back({0, kMetre});
    const PolygonHead p = Ring(points);
    EXPECT_NEAR(PolygonArea(p), 2.0, 1e-9);
    EXPECT_EQ(PolygonCentroid(p), (Point{kMetre, kMetre / 2}));
}

TEST_F(PolygonTest, AreaNearTheEndsOfTheCoordinateRange) {
    const PolygonHead p = NewRectangle(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX);
    const double side = 4294967294.0 / 1e6;
    EXPECT_NEAR(PolygonArea(p), side * side, side * side * 1e-6);
    // The coordinate sums of the centroid pass 2^31 and must not wrap.
    const Point c = PolygonCentroid(p);
    EXPECT_LE(std::abs(c.x), 1000);
    EXPECT_LE(std::abs(c.y), 1000);
}

TEST_F(PolygonTest, RemoveCollinearVerticesKeepsCornersAndTheFirstNode) {
    PolygonHead p = Ring({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}});
    const int32_t first = p.First;
    RemoveCollinearVertices(p);
    EXPECT_EQ(RingVertices(p), (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(p.First, first);

    // A vertex in the middle of a side stays when it is P1.
    PolygonHead q = Ring({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    RemoveCollinearVertices(q);
    EXPECT_EQ(RingVertices(q), (std::vector<Point>{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    // Oblique sides: collinear points go, turns stay; repeated points go.
    PolygonHead r = Ring({{0, 0}, {2, 1}, {4, 2}, {4, 2}, {2, 5}, {0, 8}, {-1, 3}});
    RemoveCollinearVertices(r);
    EXPECT_EQ(RingVertices(r), (std::vector<Point>{{0, 0}, {4, 2}, {0, 8}, {-1, 3}}));
    EXPECT_DOUBLE_EQ(PolygonArea(r), PolygonArea(Ring({{0, 0}, {4, 2}, {0, 8}, {-1, 3}})));
}

TEST_F(PolygonTest, EmptyAndShortPolygons) {
    PolygonHead empty;
    EXPECT_TRUE(NodePoints(empty).empty());
    PolygonHead one = NewPolygon(1, 2);
    EXPECT_TRUE(NodePoints(one).empty());  // fewer than two nodes: nothing to walk

    // Freeing an empty polygon reports and goes on.
    FreePolygon(empty);
    // Copying or scaling a polygon without a second node reports and leaves the target.
    PolygonHead target = Square(0, 0, 5);
    const PolygonHead before = target;
    CopyPolygon(target, one);
    ScalePolygon(target, one, 10);
    EXPECT_EQ(target.First, before.First);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10935), Fatal(10483), Fatal(10483)}));
}

TEST_F(PolygonTest, CopyAndScaleKeepTheRingAndTheBox) {
    const PolygonHead src = Ring({{1, 2}, {7, 2}, {4, 9}});
    PolygonHead copy, scaled;
    CopyPolygon(copy, src);
    ScalePolygon(scaled, src, -3);
    EXPECT_NE(copy.First, src.First);
    EXPECT_EQ(Walk(copy), Walk(src));
    EXPECT_EQ(copy.YMax, 9);
    EXPECT_EQ(RingVertices(scaled), (std::vector<Point>{{-3, -6}, {-21, -6}, {-12, -27}}));
    EXPECT_EQ(scaled.XMin, -3);  // the box fields are multiplied as they stand
    EXPECT_EQ(scaled.XMax, -21);
}

TEST_F(PolygonTest, ScalingPastTheRangeIsAnOverflowAndTakesNoNodes) {
    const PolygonHead src = Square(0, 0, 300000000);
    const int32_t freeHead = pools().VertexFree;
    PolygonHead target;
    try {
        ScalePolygon(target, src, 10);
        FAIL() << "no overflow";
    } catch (const CoordinateOverflow& e) {
        // The library's own error, which its callers word as every overflow.
        EXPECT_EQ(core::CommandErrorText(e), "オーバーフローしました。");
    }
    EXPECT_EQ(target.First, -1);
    EXPECT_EQ(pools().VertexFree, freeHead);
}

TEST_F(PolygonTest, MetreConversions) {
    EXPECT_EQ(FromMicroUnits(2500000), 2.5f);
    EXPECT_EQ(FromMicroUnits(-1), -0.000001f);
    EXPECT_EQ(ToMicroUnits(2.5f), 2500000);
    EXPECT_EQ(ToMicroUnits(-0.75f), -750000);
    EXPECT_THROW(ToMicroUnits(3000.0f), core::RunError);
}

}  // namespace
}  // namespace geometry_test
