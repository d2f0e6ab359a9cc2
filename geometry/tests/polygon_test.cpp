/*
 * Checks single rings held as plain values, a list of points together with a box. Rings are built
 * from points or as rectangles, and then measured, simplified or scaled, with the result compared
 * as a whole or by its box fields. A million coordinate units make a metre, while areas come out
 * in square metres and carry the sign of the ring's direction. The last tests cover conversion
 * between units and metres and what happens when a value leaves the 32-bit coordinate range.
 */
#include "geometry/polygon.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/command_error.h"
#include "geometry/arithmetic.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

using PolygonTest = GeometryTest;

TEST_F(PolygonTest, RectangleVerticesBoxAreaAndCentroid) {
    const geometry::Ring r = Rectangle(0, 0, 2000000, 3000000);
    const std::vector<Point> expected{{0, 0}, {2000000, 0}, {2000000, 3000000}, {0, 3000000}};
    EXPECT_EQ(r.points, expected);
    EXPECT_EQ(r.box.xMin, 0);
    EXPECT_EQ(r.box.yMax, 3000000);
    EXPECT_DOUBLE_EQ(Area(r), 6.0);
    EXPECT_EQ(Centroid(r), (Point{1000000, 1500000}));
}

TEST_F(PolygonTest, ARingKeepsItsVerticesInOrderWithTheirBox) {
    const geometry::Ring p = MakeRing({{5, 1}, {9, 4}, {-2, 7}});
    EXPECT_EQ(p.points, (std::vector<Point>{{5, 1}, {9, 4}, {-2, 7}}));
    // The box lists the lower x and y first, then the upper ones: -2 and 7 come from the third
    // point, 1 from the first and 9 from the second.
    EXPECT_EQ(p.box, (Box{-2, 1, 9, 7}));
}

TEST_F(PolygonTest, OrientationGivesTheSignOfTheArea) {
    const int32_t m = kMetre;
    const geometry::Ring ccw = Ring({{0, 0}, {2 * m, 0}, {2 * m, 2 * m}, {0, 2 * m}});
    const geometry::Ring cw = Ring({{0, 0}, {0, 2 * m}, {2 * m, 2 * m}, {2 * m, 0}});
    EXPECT_DOUBLE_EQ(Area(ccw), 4.0);
    EXPECT_DOUBLE_EQ(Area(cw), -4.0);
    EXPECT_EQ(Centroid(ccw), (Point{m, m}));
    // Turning the ring round changes the sign of the area and of the moments alike, so their
    // quotient, the centroid, stays the same.
    EXPECT_EQ(Centroid(cw), (Point{m, m}));
    // A triangle's centroid is the mean of its corners.
    const geometry::Ring tri = Ring({{0, 0}, {3 * m, 0}, {0, 3 * m}});
    EXPECT_DOUBLE_EQ(Area(tri), 4.5);
    EXPECT_EQ(Centroid(tri), (Point{m, m}));
    EXPECT_EQ(Area(geometry::Ring{}), 0.0);
}

TEST_F(PolygonTest, AreaOfRingsWithManyVertices) {
    // 2 m x 1 m rectangle whose lower side carries 999 extra vertices.
    std::vector<Point> points;
    for (int32_t i = 0; i <= 1000; ++i) points.push_back({i * 2000, 0});
    points.push_back({2 * kMetre, kMetre});
    points.push_back({0, kMetre});
    const geometry::Ring p = Ring(points);
    EXPECT_NEAR(Area(p), 2.0, 1e-9);
    // The mean of the 1003 vertices would lie only about 2 mm above the lower side. The expected
    // half metre shows that the centroid is weighted by area and not by vertices.
    EXPECT_EQ(Centroid(p), (Point{kMetre, kMetre / 2}));
}

TEST_F(PolygonTest, AreaNearTheEndsOfTheCoordinateRange) {
    // Starting at INT32_MIN + 1 makes the square symmetric about the origin, with a side of 2 *
    // 2147483647 = 4294967294 units, which itself no longer fits in 32 bits.
    const geometry::Ring p = Rectangle(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX);
    const double side = 4294967294.0 / 1e6;
    // The area is about 18.4 million square metres, so the tolerance is relative, one part in a
    // million.
    EXPECT_NEAR(Area(p), side * side, side * side * 1e-6);
    // The coordinate sums of the centroid pass 2^31 and must not wrap.
    const Point c = Centroid(p);
    // The exact centre is (0, 0); up to 1000 units, a millimetre, is allowed for rounding.
    EXPECT_LE(std::abs(c.x), 1000);
    EXPECT_LE(std::abs(c.y), 1000);
}

TEST_F(PolygonTest, SimplifyingKeepsCornersAndTheFirstVertex) {
    const geometry::Ring p = SimplifiedWithItsBox(
        Ring({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}));
    EXPECT_EQ(p.points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));

    // A vertex in the middle of a side stays when it is P1.
    const geometry::Ring q =
        SimplifiedWithItsBox(Ring({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    // (5, 0) lies straight between (0, 0) and (10, 0), yet the result has to begin with the vertex
    // the input began with.
    EXPECT_EQ(q.points, (std::vector<Point>{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    // Oblique sides: collinear points go, turns stay; repeated points go.
    const geometry::Ring r =
        SimplifiedWithItsBox(Ring({{0, 0}, {2, 1}, {4, 2}, {4, 2}, {2, 5}, {0, 8}, {-1, 3}}));
    // (2, 1) lies between (0, 0) and (4, 2), and (2, 5) between (4, 2) and (0, 8). With the second
    // (4, 2) gone too, seven vertices become four and the area does not change.
    EXPECT_EQ(r.points, (std::vector<Point>{{0, 0}, {4, 2}, {0, 8}, {-1, 3}}));
    EXPECT_DOUBLE_EQ(Area(r), Area(Ring({{0, 0}, {4, 2}, {0, 8}, {-1, 3}})));
}

TEST_F(PolygonTest, ScalingMultipliesTheVerticesAndTheBox) {
    // A negative factor leaves the box out of order: xMin 1 and xMax 7 become -3 and -21, so xMin
    // ends up the larger. Code that takes such a box must not rely on xMin <= xMax.
    const geometry::Ring scaled = Scaled(Ring({{1, 2}, {7, 2}, {4, 9}}), -3);
    EXPECT_EQ(scaled.points, (std::vector<Point>{{-3, -6}, {-21, -6}, {-12, -27}}));
    EXPECT_EQ(scaled.box.xMin, -3);  // the box fields are multiplied as they stand
    EXPECT_EQ(scaled.box.xMax, -21);
}

TEST_F(PolygonTest, ScalingPastTheRangeIsAnOverflow) {
    // 300000000 * 10 is 3000000000, above the largest coordinate 2147483647.
    const geometry::Ring src = Square(0, 0, 300000000);
    try {
        (void)Scaled(src, 10);
        FAIL() << "no overflow";
    } catch (const CoordinateOverflow& e) {
        // The library's own error, which its callers word as every overflow.
        EXPECT_EQ(core::CommandErrorText(e), "オーバーフローしました。");
    }
}

TEST_F(PolygonTest, MetreConversions) {
    EXPECT_EQ(FromMicroUnits(2500000), 2.5f);
    EXPECT_EQ(FromMicroUnits(-1), -0.000001f);
    // 2.5 and -0.75 have exact binary forms, so the results can be compared without a tolerance.
    EXPECT_EQ(ToMicroUnits(2.5f), 2500000);
    EXPECT_EQ(ToMicroUnits(-0.75f), -750000);
    // 3000 m would be 3000000000 units, which does not fit in a 32-bit coordinate.
    EXPECT_THROW(ToMicroUnits(3000.0f), core::RunError);
}

}  // namespace
}  // namespace geometry_test
