// Random operands checked against the area identities of the boolean operations:
//   area(A u B) + area(A n B) = area(A) + area(B)
//   area(A - B) = area(A) - area(A n B)
// Crossing points are rounded to whole micrometres, so the identities hold to within the
// area those roundings move.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "geometry/boolean.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"
#include "geometry/tests/near_coincident_pairs.h"

namespace geometry_test {
namespace {

using namespace geometry;

// A small fixed generator, so the cases are the same on every platform.
class Lcg {
  public:
    explicit Lcg(uint64_t seed) : state_(seed) {}
    // A value in [lo, hi].
    int32_t Next(int32_t lo, int32_t hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t r = state_ >> 33;
        return lo + static_cast<int32_t>(r % static_cast<uint64_t>(hi - lo + 1));
    }

  private:
    uint64_t state_;
};

// A counter-clockwise star-shaped ring around a centre: corners at increasing angles,
// on a grid of `step` units so that shared corners and collinear sides turn up too.
near_pairs::Ring RandomRing(Lcg& rng, int32_t step) {
    const int count = rng.Next(3, 8);
    const int32_t cx = rng.Next(-4, 4) * step, cy = rng.Next(-4, 4) * step;
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        // Angles in distinct sectors keep the ring simple and counter-clockwise.
        const double sector = 2 * kPi / count;
        const double angle = sector * (k + 0.15 + 0.7 * rng.Next(0, 1000) / 1000.0);
        const double radius = rng.Next(2, 8) * step;
        const Point p{
            cx + static_cast<int32_t>(std::lround(radius * std::cos(angle) / step)) * step,
            cy + static_cast<int32_t>(std::lround(radius * std::sin(angle) / step)) * step};
        if (points.empty() || (p != points.back() && p != points.front())) points.push_back(p);
    }
    if (points.size() < 3) points = {{cx, cy}, {cx + 4 * step, cy}, {cx, cy + 4 * step}};
    return points;
}

// Perimeter in metres.
double Perimeter(const near_pairs::Ring& v) {
    double length = 0;
    for (size_t k = 0; k < v.size(); ++k) length += PointDistance(v[k], v[(k + 1) % v.size()]);
    return length / kMetre;
}

// The signed area in square metres of a ring, as the program sums it.
double RingArea(const near_pairs::Ring& v) {
    return geometry::Area(geometry::MakeRing(v));
}

void CheckRandomPolygons(const near_pairs::ValueOperations& ops) {
    using Ops = near_pairs::ValueOperations;
    Lcg rng(20261216);
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        // Grids from a quarter metre down to odd micrometre steps, so that crossings fall
        // on and off whole units.
        const int32_t steps[] = {250000, 100000, 12347, 999};
        const int32_t step = steps[round % 4];
        const near_pairs::Ring a = RandomRing(rng, step);
        const near_pairs::Ring b = RandomRing(rng, step);
        const double areaA = RingArea(a), areaB = RingArea(b);
        if (areaA <= 0 || areaB <= 0)
            continue;  // a degenerate ring: not an operand the operations expect
        const auto u = ops.Pair(a, b, kBooleanUnion);
        const auto i = ops.Pair(a, b, kBooleanIntersection);
        const auto d = ops.Pair(a, b, kBooleanDifference);
        // Each rounded crossing point moves the boundary by under a micrometre, which
        // changes an area by less than that times the perimeter; the single-precision
        // metres of the area sums add a relative error far below 1e-6.
        const double tolerance = 1e-6 * (Perimeter(a) + Perimeter(b)) + 1e-6 * (areaA + areaB);
        EXPECT_NEAR(Ops::Area(u) + Ops::Area(i), areaA + areaB, tolerance) << "round " << round;
        EXPECT_NEAR(Ops::Area(d), areaA - Ops::Area(i), tolerance) << "round " << round;
        EXPECT_GE(Ops::Area(i), -tolerance) << "round " << round;
        EXPECT_LE(Ops::Area(i), std::min(areaA, areaB) + tolerance) << "round " << round;
        ++checked;

        // The difference as a set operand (pieces, holes) against a third ring.
        const near_pairs::Ring c = RandomRing(rng, step);
        const double areaC = RingArea(c);
        if (!Ops::Empty(d) && areaC > 0) {
            const auto su = ops.WithRing(d, c, kBooleanUnion);
            const auto si = ops.WithRing(d, c, kBooleanIntersection);
            const auto sd = ops.WithRing(d, c, kBooleanDifference);
            const double tol = tolerance + 1e-6 * Perimeter(c) + 1e-6 * areaC;
            EXPECT_NEAR(Ops::Area(su) + Ops::Area(si), Ops::Area(d) + areaC, tol)
                << "round " << round << " (set)";
            EXPECT_NEAR(Ops::Area(sd), Ops::Area(d) - Ops::Area(si), tol)
                << "round " << round << " (set)";
        }
    }
    EXPECT_GT(checked, 200);
}

using BooleanPropertyTest = GeometryTest;

TEST_F(BooleanPropertyTest, AreaIdentitiesHoldForRandomPolygons) {
    const near_pairs::ValueOperations ops(0);
    CheckRandomPolygons(ops);
    EXPECT_TRUE(Boxes().empty());
}

// Operands a unit or two apart, sharing corners at tiny angles, with corners on or a unit off
// the other's sides, and cut again (near_coincident_pairs.h says which checks hold), with the
// exact crossing test and with the tolerant one. The tool tools/boolean_pairs runs millions
// of them.
TEST_F(BooleanPropertyTest, NearlyCoincidentOperandsKeepTheAreaIdentities) {
    struct Run {
        int16_t test;
        uint64_t seed, pairs;
    };
    for (const Run run : {Run{0, 139, 3000}, Run{-1, 140, 1000}}) {
        SCOPED_TRACE(run.test == 0 ? "exact" : "tolerant");
        int faults = 0;
        for (uint64_t index = 0; index < run.pairs; ++index) {
            const near_pairs::PairOutcome outcome =
                near_pairs::CheckNearPair(run.seed, index, run.test);
            if (!outcome.fault.empty() && ++faults <= 5)
                ADD_FAILURE() << "pair " << index << ": " << outcome.fault;
        }
        EXPECT_EQ(faults, 0);
    }
    EXPECT_TRUE(Boxes().empty());
}

// The triangle of a reported failure against itself with every corner moved by a unit or
// two: each of the three operations ends without an internal error and the areas add up.
TEST_F(BooleanPropertyTest, ATriangleAndItsCopyMovedByAUnitOrTwo) {
    const near_pairs::Ring a{{713434, 1255055}, {-2346289, 336434}, {-313041, -1324671}};
    const std::vector<std::array<int, 6>> moves{
        {1, 1, 1, 1, 1, 1},    {2, 2, 2, 2, 2, 2},     {1, -1, -1, 1, 1, -1}, {-2, 1, 2, -1, 1, 2},
        {2, 0, 0, 2, -2, 0},   {-1, -2, 1, 2, -2, -1}, {0, 1, 1, 0, 2, 2},    {-2, -2, 1, 1, -1, 2},
        {1, 2, -2, -1, 0, -1}, {2, -1, -1, -2, 1, 1}};
    for (const auto& d : moves) {
        near_pairs::Ring b = a;
        for (int k = 0; k < 3; ++k) {
            b[k].x += d[2 * k];
            b[k].y += d[2 * k + 1];
        }
        for (int16_t test : {0, -1}) {
            const near_pairs::PairOutcome outcome = near_pairs::CheckRings(a, b, test);
            EXPECT_TRUE(outcome.checked);
            EXPECT_EQ(outcome.fault, "") << "test " << test;
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace geometry_test
