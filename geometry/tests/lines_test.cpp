#include "geometry/lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/point_tests.h"
#include "geometry/tests/geometry_fixture.h"

namespace {

using geometry::Point;
using geometry::Segment;

TEST(Lines, DirectionAngles) {
    const double kAtanHalf = std::atan(0.5);
    struct Case {
        Point q;
        double angle;
    } const cases[] = {
        {{1, 0}, 0.0},
        {{1, 1}, geometry::kPi / 4},
        {{0, 1}, geometry::kHalfPi},
        {{-1, 0}, geometry::kPi},
        {{-1, -1}, 5 * geometry::kPi / 4},
        {{0, -1}, 3 * geometry::kHalfPi},
        {{1, -1}, 7 * geometry::kPi / 4},
        {{2, 1}, kAtanHalf},
        {{1, 2}, geometry::kHalfPi - kAtanHalf},
    };
    for (const auto& c : cases) EXPECT_NEAR(geometry::SegmentAngle({0, 0}, c.q), c.angle, 1e-12);
}

TEST(Lines, RotationIsCounterClockwise) {
    double x, y;
    geometry::RotatePoint({0, 0}, geometry::kHalfPi, 1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    geometry::RotatePointF(0, 0, -geometry::kHalfPi, x, y, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    geometry::RotateIntegerPoint({10, 10}, geometry::kPi, {12, 10}, x, y);
    EXPECT_NEAR(x, 8, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
}

TEST(Lines, CrossingPoints) {
    Point p{-7, -7};
    // A shared end point comes back as it stands, collinear or not.
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, p), 1);
    EXPECT_EQ(p, (Point{10, 0}));
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {10, 0}}, {{5, 5}, {0, 0}}, p), 1);
    EXPECT_EQ(p, (Point{0, 0}));
    // Collinear without a shared end point, and parallel: no point, nothing written.
    p = {-7, -7};
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, p), 0);
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {10, 0}}, {{0, 3}, {10, 3}}, p), 0);
    EXPECT_EQ(p, (Point{-7, -7}));
    // The crossing of the lines, even where the segments do not reach it.
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {2000000, 2000000}},
                                             {{0, 4000000}, {1000000, 3000000}}, p),
              1);
    EXPECT_EQ(p, (Point{2000000, 2000000}));
    EXPECT_EQ(geometry::SegmentCrossingPoint({{0, 0}, {3000000, 1000000}},
                                             {{1000000, -5000000}, {1000000, -4000000}}, p),
              1);
    EXPECT_EQ(p, (Point{1000000, 333333}));
    // Exactly at the end of the range: refused by the integer form, given by the other.
    const Segment a{{0, 0}, {1, 0}};
    const Segment b{{2147483647, 5}, {2147483647, 6}};
    EXPECT_EQ(geometry::SegmentCrossingPoint(a, b, p), 0);
    double x = 0, y = 0;
    EXPECT_EQ(geometry::IntersectByRotation(a, b, x, y), 1);
    EXPECT_EQ(x, 2147483647.0);
    // The same at the negative end of the range.
    const Segment left{{-2147483647, 5}, {-2147483647, 6}};
    EXPECT_EQ(geometry::SegmentCrossingPoint(a, left, p), 0);
    EXPECT_EQ(geometry::IntersectByRotation(a, left, x, y), 1);
    EXPECT_EQ(x, -2147483647.0);
    // One step further is beyond the range for both.
    const Segment beyond{{-2147483647, 5}, {-2147483646, 6}};
    EXPECT_EQ(geometry::IntersectByRotation(a, beyond, x, y), 0);
    EXPECT_EQ(geometry::IntersectByRotation({{0, 0}, {0, 0}}, b, x, y), 0);
}

}  // namespace

namespace geometry_test {
namespace {

using geometry::Segment;

TEST(LinesMore, ZeroVectorHasAngleZero) {
    EXPECT_EQ(geometry::SegmentAngle({5, 5}, {5, 5}), 0.0);
    EXPECT_EQ(geometry::VectorAngle(1.5, 2, 1.5, 2), 0.0);
}

TEST(LinesMore, Perpendiculars) {
    EXPECT_EQ(geometry::PerpendicularAt({1, 1}, {{0, 0}, {3, 1}}), (Segment{{1, 1}, {0, 4}}));
    EXPECT_EQ(geometry::PerpendicularBisector({0, 0}, {2, 0}),
              (Segment{{1, -21474836}, {1, 21474836}}));
    // Directed as (b - a) turned by +90 degrees: (0, -2) becomes (2, 0).
    EXPECT_EQ(geometry::PerpendicularBisector({0, 2}, {0, 0}),
              (Segment{{-21474836, 1}, {21474836, 1}}));
    // Long inputs keep the plain turned vector.
    EXPECT_EQ(geometry::PerpendicularBisector({0, 0}, {100000000, 0}),
              (Segment{{50000000, -100000000}, {50000000, 100000000}}));
    // Equal points have no bisector: the point itself, nothing divided by zero.
    EXPECT_EQ(geometry::PerpendicularBisector({7, 7}, {7, 7}), (Segment{{7, 7}, {7, 7}}));
}

class Clipping : public GeometryTest {
  protected:
    // The vertices of a clip result, empty for an empty result.
    static std::vector<Point> Clip(const geometry::Ring& ring, const Segment& line, int16_t side) {
        return geometry::ClippedByLine(ring, line, side).points;
    }
};

TEST_F(Clipping, SquareByLines) {
    const geometry::Ring square = Square(0, 0, 10);
    // Through the centre, upward: left is x < 5.
    const Segment up{{5, 2}, {5, 3}};
    EXPECT_EQ(Clip(square, up, geometry::kLeftSide),
              (std::vector<Point>{{0, 0}, {5, 0}, {5, 10}, {0, 10}}));
    EXPECT_EQ(Clip(square, up, geometry::kRightSide),
              (std::vector<Point>{{5, 0}, {10, 0}, {10, 10}, {5, 10}}));
    // A line that misses: all on one side or nothing.
    const Segment beyond{{20, 0}, {20, 1}};
    EXPECT_EQ(Clip(square, beyond, geometry::kLeftSide).size(), 4u);
    EXPECT_TRUE(Clip(square, beyond, geometry::kRightSide).empty());
    // Along an edge: it does not cut the interior.
    const Segment alongBottom{{0, 0}, {1, 0}};
    EXPECT_EQ(Clip(square, alongBottom, geometry::kLeftSide).size(), 4u);
    EXPECT_TRUE(Clip(square, alongBottom, geometry::kRightSide).empty());
    // An oblique cut through two corners keeps a triangle.
    EXPECT_EQ(Clip(square, {{0, 0}, {1, 1}}, geometry::kLeftSide),
              (std::vector<Point>{{0, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Clipping, UShapeKeepsOnlyTheRingWithTheLowestStart) {
    const geometry::Ring u =
        Ring({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    // Across both arms at y = 20; left of +x is above the line: two arm tips, one returned.
    EXPECT_EQ(Clip(u, {{-5, 20}, {35, 20}}, geometry::kLeftSide),
              (std::vector<Point>{{0, 20}, {10, 20}, {10, 30}, {0, 30}}));
    // Below the line the part is whole.
    EXPECT_EQ(Clip(u, {{-5, 20}, {35, 20}}, geometry::kRightSide).size(), 8u);
}

// An edge along the line bounds the part its inside is on; the line cuts the inside elsewhere.
TEST_F(Clipping, AnEdgeAlongTheLineBoundsThePartOfItsInside) {
    const geometry::Ring step = Ring({{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 20}, {0, 20}});
    const Segment across{{-5, 10}, {35, 10}};
    EXPECT_EQ(Clip(step, across, geometry::kLeftSide),
              (std::vector<Point>{{0, 10}, {20, 10}, {20, 20}, {0, 20}}));
    EXPECT_EQ(Clip(step, across, geometry::kRightSide),
              (std::vector<Point>{{0, 0}, {30, 0}, {30, 10}, {20, 10}, {0, 10}}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Clipping, FaultyArguments) {
    const geometry::Ring square = Square(0, 0, 10);
    // Side 0 is reported; the work goes on and finds nothing strictly on the line.
    EXPECT_TRUE(Clip(square, {{5, 2}, {5, 3}}, 0).empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10381)});
    // A line of no length, and an empty polygon, give nothing.
    EXPECT_TRUE(Clip(square, {{5, 5}, {5, 5}}, geometry::kLeftSide).empty());
    EXPECT_TRUE(Clip(geometry::Ring{}, {{5, 2}, {5, 3}}, geometry::kLeftSide).empty());
    EXPECT_TRUE(geometry::ClipToSegmentStrip({{3, 3}, {3, 3}}, square).empty());
    // One ring as both the ring clipped and the result.
    geometry::Ring inPlace = Square(0, 0, 10);
    inPlace = geometry::ClippedByLine(inPlace, {{5, 2}, {5, 3}}, geometry::kRightSide);
    EXPECT_EQ(inPlace.points, (std::vector<Point>{{5, 0}, {10, 0}, {10, 10}, {5, 10}}));
}

TEST_F(Clipping, StripOfASegment) {
    const geometry::Ring band = Ring({{0, 0}, {100, 0}, {100, 10}, {0, 10}});
    const geometry::Ring strip = geometry::ClipToSegmentStrip({{40, 5}, {60, 5}}, band);
    EXPECT_EQ(strip.points, (std::vector<Point>{{40, 0}, {60, 0}, {60, 10}, {40, 10}}));
    // The segment's direction does not matter.
    const geometry::Ring back = geometry::ClipToSegmentStrip({{60, 5}, {40, 5}}, band);
    EXPECT_EQ(back.points.size(), 4u);
    EXPECT_NEAR(geometry::Area(back), geometry::Area(strip), 1e-15);
}

TEST_F(Clipping, ChainingIntoOneRing) {
    // Lowest start first, then the earliest edge from each point.
    const std::vector<Segment> edges{
        {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}, {{10, 0}, {10, 10}}, {{0, 0}, {10, 0}}};
    EXPECT_EQ(geometry::ChainedRing(edges).points,
              (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(geometry::ChainedRing({}).empty());
    EXPECT_TRUE(Boxes().empty());
    // An edge and its way back make no ring.
    EXPECT_TRUE(geometry::ChainedRing({{{0, 0}, {5, 0}}, {{5, 0}, {0, 0}}}).empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10854)});
}

}  // namespace
}  // namespace geometry_test
