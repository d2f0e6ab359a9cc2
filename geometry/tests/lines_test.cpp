#include "geometry/lines.h"

#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(geometry::IntersectByRotation({{0, 0}, {0, 0}}, b, x, y), 0);
}

}  // namespace
