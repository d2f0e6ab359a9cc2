#include <gtest/gtest.h>

#include <cmath>

#include "calc/horizontal/beam_deflections.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/horizontal/wall_stiffness.h"
#include "core/levels.h"

namespace {

using horizontaltest::HorizontalFixture;

// ---- Point-deflection formulas against their closed forms (cm, N, cm4, N/cm2) ----

constexpr float kP = 4000, kE = 900000, kI = 12000;

TEST(PointDeflection, SimpleSpanAtMidSpan) {
    const float l = 364;
    const double expected = kP * std::pow(l, 3) / (48.0 * kE * kI);
    EXPECT_NEAR(calc::SimpleBeamPointDeflection(1, kP, l / 2, l / 2, l / 2, kI, kE), expected,
                expected * 1e-6);
    // Symmetric: a load at mid-span bends x and L - x alike.
    EXPECT_FLOAT_EQ(calc::SimpleBeamPointDeflection(1, kP, l / 2, l / 2, 91, kI, kE),
                    calc::SimpleBeamPointDeflection(1, kP, l / 2, l / 2, l - 91, kI, kE));
    // Off-centre load, both sides of it.
    const float a = 91, b = 273;
    for (float x : {45.5f, 182.0f, 300.0f}) {
        const double xs = x <= a ? x : l - x;
        const double bs = x <= a ? b : a;
        const double closed = kP * bs * xs * (l * l - bs * bs - xs * xs) / (6.0 * kE * kI * l);
        EXPECT_NEAR(calc::SimpleBeamPointDeflection(1, kP, a, b, x, kI, kE), closed, closed * 1e-5)
            << x;
    }
}

TEST(PointDeflection, CantileverTip) {
    const float l = 91;
    const double expected = kP * std::pow(l, 3) / (3.0 * kE * kI);
    // Load at the free end (a = 0, b = L), deflection at the free end.
    EXPECT_NEAR(calc::CantileverPointDeflection(kP, 0, l, 0, kI, kE), expected, expected * 1e-6);
}

TEST(PointDeflection, OverhangTip) {
    const float l = 273, c = 91;
    const double expected = kP * c * c * (l + c) / (3.0 * kE * kI);
    EXPECT_NEAR(calc::OverhangPointDeflection(kP, l, c, l + c, kI, kE), expected, expected * 1e-6);
    // Without a back span or an overhang there is nothing to bend.
    EXPECT_EQ(calc::OverhangPointDeflection(kP, 0.00005f, c, l + c, kI, kE), 0.0f);
    EXPECT_EQ(calc::OverhangPointDeflection(kP, l, 0.00005f, l + c, kI, kE), 0.0f);
}

TEST(PointDeflection, WrongUseGivesZeroAndAnInternalError) {
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    EXPECT_EQ(calc::SimpleBeamPointDeflection(272, kP, 91, 91, 91, kI, kE), 0.0f);
    EXPECT_EQ(calc::CantileverPointDeflection(kP, 91, 0, 0, kI, kE), 0.0f);
}

// ---- Strength and stiffness of single walls ----

class WallStiffness : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        core::general().TimberStrengthTable[1].Strengths[5] = 900000;  // N/cm2
    }
    static core::BearingWallRecord& Wall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                         float multiplier = 2, int16_t factor = 0) {
        auto& w = AddBearingWall(storey, x1, y1, x2, y2);
        w.DirectionalMultiplier = {multiplier, multiplier};
        w.Length = core::GridPointDistance(x1, y1, x2, y2);
        w.EffectiveHeight = 2.7f;
        w.StiffnessFactor = factor;
        return w;
    }
};

TEST_F(WallStiffness, LowestStoreyWallsTakeTheirFullStrength) {
    struct Case {
        int16_t factor;
        int16_t kh;
        int16_t used;
    };
    for (const Case c : {Case{0, 150, 150}, Case{0, 120, 120}, Case{120, 150, 120}}) {
        core::general().KhWallStiffnessFactor = c.kh;
        core::plan().BearingWallCount[0] = 0;
        auto& w = Wall(1, 2, 1, 2, 3, 2.5f, c.factor);
        calc::ComputeWallStiffness(0);
        const float pa0 = static_cast<float>(2.5f * 1960.0 * w.Length);
        EXPECT_EQ(w.EffectiveStiffnessFactor, c.used);
        EXPECT_EQ(w.BaseShearCapacity[0], pa0);
        EXPECT_EQ(w.ShearCapacity[1], pa0);
        EXPECT_FLOAT_EQ(w.Stiffness[0], c.used * pa0 / 2.7f);
        EXPECT_EQ(w.ReducedStiffness[0], w.Stiffness[0]);
        EXPECT_FLOAT_EQ(w.RotationalStiffness[1], w.Stiffness[1] * 2.7f);
        EXPECT_EQ(w.BeamReductionFactor[0], 1.0f);
        EXPECT_EQ(w.OnBeamFlag, 0);
    }
}

TEST_F(WallStiffness, LinesAndStoreysSumTheirWallsAndSkipDiagonalOnes) {
    // Walls on X grid line 2 (direction 1), two of them; one on line 3; one diagonal.
    auto& a = Wall(1, 2, 1, 2, 3);
    auto& b = Wall(1, 2, 4, 2, 5);
    auto& c = Wall(1, 3, 1, 3, 2);
    Wall(1, 4, 1, 5, 2);
    calc::loads().LineWallStrengths(1, 1, 2, 2) = 1234;
    calc::loads().LineWallStrengths(1, 1, core::plan().MaxGrid, 2) = 99;
    calc::loads().StoreyWallStrengths(1, 1, 2) = 4321;
    calc::ComputeWallStiffness(0);
    const auto& d = calc::driver();
    const auto& h = calc::horizontal();
    EXPECT_FLOAT_EQ(d.LineAllowableStrengths(1, 1, 2, 0), a.ShearCapacity[0] + b.ShearCapacity[0]);
    EXPECT_FLOAT_EQ(d.LineAllowableStrengths(1, 1, 3, 1), c.ShearCapacity[1]);
    EXPECT_FLOAT_EQ(d.StoreyAllowableStrengths(1, 1, 0),
                    a.ShearCapacity[0] + b.ShearCapacity[0] + c.ShearCapacity[0]);
    EXPECT_EQ(d.StoreyAllowableStrengths(1, 0, 0), 0.0f);
    EXPECT_EQ(d.LineAllowableStrengths(1, 1, 2, 2), 1234.0f);
    EXPECT_EQ(d.LineAllowableStrengths(1, 1, core::plan().MaxGrid, 2), 0.0f);
    EXPECT_EQ(d.StoreyAllowableStrengths(1, 1, 2), 4321.0f);
    EXPECT_FLOAT_EQ(h.LineStiffness(1, 1, 2, 0), a.ReducedStiffness[0] + b.ReducedStiffness[0]);
    EXPECT_FLOAT_EQ(h.StoreyStiffness(1, 1, 1),
                    a.ReducedStiffness[1] + b.ReducedStiffness[1] + c.ReducedStiffness[1]);
    EXPECT_NEAR(h.LineRotStiffness(1, 1, 3, 0), c.RotationalStiffness[0], 1e-3);
    EXPECT_NEAR(h.StoreyRotStiffness(1, 0, 0), 0.0, 0.0);
}

TEST_F(WallStiffness, NothingHappensOffTheAllowableStressRoute) {
    core::general().Routes.AllowableStressRoute = 0;
    auto& w = Wall(1, 2, 1, 2, 3);
    calc::ComputeWallStiffness(0);
    EXPECT_EQ(w.ShearCapacity[0], 0.0f);
    EXPECT_EQ(calc::driver().StoreyAllowableStrengths(1, 1, 0), 0.0f);
}

// ---- The on-beam test ----

TEST_F(WallStiffness, EndSpanReachDecidesWhetherAWallStandsOnBeams) {
    struct Case {
        int32_t spacing;  // grid units between Y lines 1-2 and 2-3
        bool onBeams;
    };
    for (const Case c : {Case{1000, false}, Case{1010, true}}) {
        auto& plan = core::plan();
        plan.GridSpacingTable(1, 1) = c.spacing;
        plan.GridSpacingTable(1, 2) = c.spacing;
        geometry::BuildGridPositions();
        plan.GridCellMap.Fill(0);
        // Level 1: a beam along Y on X line 2 from a column at Y1 to one at Y3; the wall of
        // storey 2 stands on it from Y2 to a column at Y3.
        MarkBeamOnMap(1, 2, 1, 2, 3);
        SetCell(1, 8, 8, 5);
        core::BearingWallRecord wall;
        wall.X1 = wall.X2 = 2;
        wall.Y1 = 2;
        wall.Y2 = 3;
        const calc::OnBeamAnswer on = calc::TestWallOnBeams(1, wall);
        EXPECT_EQ(on.OnBeams, c.onBeams) << c.spacing;
        EXPECT_EQ(on.Low, 4);
        EXPECT_EQ(on.High, 12);
    }
}

TEST_F(WallStiffness, WallOnColumnsIsNotOnBeamsUnlessACantileverStartsAtIt) {
    auto& plan = core::plan();
    SetCell(1, 8, 4, core::cell_bit::kColumn);
    SetCell(1, 8, 12, core::cell_bit::kColumn);
    core::BearingWallRecord wall;
    wall.X1 = wall.X2 = 2;
    wall.Y1 = 1;
    wall.Y2 = 3;
    EXPECT_FALSE(calc::TestWallOnBeams(1, wall).OnBeams);
    SetCell(1, 8, 5, core::cell_bit::kCantileverYFreeEnd);
    EXPECT_TRUE(calc::TestWallOnBeams(1, wall).OnBeams);
    (void)plan;
}

// ---- Hand-checked wall on a simply supported beam ----

TEST_F(WallStiffness, StoreyTwoWallOnASimpleBeam) {
    auto& g = core::general();
    g.CheckInertiaFactor = 1.1f;  // the factor on Young's modulus
    calc::driver().IReductionFactor = 0.8f;
    // Level 1: a beam along Y on X line 2 from Y1 to Y5 (4 bays of 0.91 m) between columns.
    MarkBeamOnMap(1, 2, 1, 2, 5);
    DesignBeam(1, 2, 1, 2, 5);
    // Wall of storey 2 on the beam from Y2 to Y4; its end forces on the beam nodes.
    auto& w = Wall(2, 2, 2, 2, 4);
    const float f = 5000;
    auto& forces = calc::horizontal().BeamNodeForceTable;
    forces(0, 2, 1, 2, 0) = -f;
    forces(0, 2, 1, 4, 0) = f;
    forces(0, 2, 1, 2, 1) = f;
    forces(0, 2, 1, 4, 1) = -f;

    calc::ComputeWallStiffness(0);

    const double e = 1.1 * 900000.0;
    const double inertia = std::pow(240.0, 3) * 105 / 12 * 0.8 / 10000;
    const double l = 4 * 91.0;
    // Deflection (cm) at x from the start under a load p at a from the start.
    auto deflection = [&](double p, double a, double x) {
        const double b = l - a;
        if (x <= a) return p * b * x * (l * l - b * b - x * x) / (6 * e * inertia * l);
        const double xr = l - x;
        return p * a * xr * (l * l - a * a - xr * xr) / (6 * e * inertia * l);
    };
    auto at = [&](double x, int sense) {
        const double s = sense == 0 ? 1 : -1;
        return deflection(-f * s, 91, x) + deflection(f * s, 273, x);
    };
    const auto& design = calc::beamDesign().DesignBeamTable[1][0];
    EXPECT_NEAR(design.BeamInertia, inertia, inertia * 1e-6);
    EXPECT_EQ(design.CarriesBearingWall, -1);
    EXPECT_EQ(calc::horizontal().LoadedBeamFlags(0, 1, 0, 0), 1);
    EXPECT_EQ(w.OnBeamFlag, -1);
    for (int u = 0; u <= 1; ++u) {
        const double d1 = at(91, u), d2 = at(273, u);
        const auto us = static_cast<std::size_t>(u);
        EXPECT_NEAR(w.OnBeamValuesA[us][0], d1, std::fabs(d1) * 1e-6) << u;
        EXPECT_NEAR(w.OnBeamValuesA[us][1], d2, std::fabs(d2) * 1e-6) << u;
        EXPECT_EQ(w.OnBeamValuesB[us][0], 0.0f);
        EXPECT_EQ(w.OnBeamValuesB[us][1], 0.0f);
        const double tilt = (d2 - d1) / (w.Length * 100) * 2.7;
        const double settlement = std::max(0.0, u == 0 ? tilt : -tilt);
        ASSERT_GT(settlement, 0.001);
        const double delta0 = 2.7 / 150;
        const double c = delta0 / (delta0 + settlement);
        EXPECT_NEAR(w.BeamReductionFactor[us], c, c * 1e-6) << u;
        EXPECT_NEAR(w.ShearCapacity[us], w.BaseShearCapacity[us] * c,
                    w.BaseShearCapacity[us] * 1e-5);
        EXPECT_NEAR(w.ReducedStiffness[us], w.Stiffness[us] * c, w.Stiffness[us] * 1e-5);
        EXPECT_NEAR(calc::driver().LineAllowableStrengths(2, 1, 2, u), w.ShearCapacity[us], 1e-2);
    }
    EXPECT_EQ(calc::horizontal().StoreyBeamReductionFlags[2 - 1 + 4 * 1], -1);
    EXPECT_EQ(calc::horizontal().StoreyBeamReductionFlags[2 - 1 + 4 * 0], 0);
}

TEST_F(WallStiffness, WallOffTheBeamsAfterAReducedOneKeepsItsFullStrength) {
    // The first wall stands on a beam and is reduced; the second stands on columns. Its
    // strength must not take the factor of the first.
    MarkBeamOnMap(1, 2, 1, 2, 5);
    DesignBeam(1, 2, 1, 2, 5);
    SetCell(1, 16, 4, core::cell_bit::kColumn);
    SetCell(1, 16, 12, core::cell_bit::kColumn);
    auto& reduced = Wall(2, 2, 2, 2, 4);
    auto& plain = Wall(2, 4, 1, 4, 3);
    auto& forces = calc::horizontal().BeamNodeForceTable;
    forces(0, 2, 1, 4, 0) = 8000;
    forces(0, 2, 1, 2, 1) = 8000;
    calc::ComputeWallStiffness(0);
    ASSERT_EQ(reduced.OnBeamFlag, -1);
    ASSERT_LT(reduced.BeamReductionFactor[0], 1.0f);
    EXPECT_EQ(plain.OnBeamFlag, 0);
    EXPECT_EQ(plain.BeamReductionFactor[0], 1.0f);
    EXPECT_EQ(plain.ShearCapacity[0], plain.BaseShearCapacity[0]);
    EXPECT_EQ(plain.ShearCapacity[1], plain.BaseShearCapacity[1]);
}

// ---- Spans along the cell map ----

TEST_F(WallStiffness, SpanWalksStopAtTheEdgeOfTheCellMap) {
    auto& plan = core::plan();
    const int edge = 4 * plan.GridCapacity;
    // A beam along X through the whole map on Y line 2.
    for (int x = 0; x <= plan.QuarterGridCapacity; ++x) SetCell(1, x, 8, 4);
    const calc::SupportingSpan span = calc::FindSupportingSpan(1, 0, 8, 8);
    EXPECT_EQ(span.Low, 0);
    EXPECT_EQ(span.High, edge);
    EXPECT_GT(calc::BackSpanLength(1, 0, 9, 8), 0.0f);
}

}  // namespace
