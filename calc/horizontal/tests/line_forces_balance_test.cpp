// The torsion step and the diaphragm loads on a small framed building in grid mode, checked by
// their balances: each weight enters each family once, the scaled wind areas add up to the
// entered side areas, the wind shares add up to the storey wind shear, and every diaphragm is
// in equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/line_wind.h"
#include "calc/horizontal/tests/line_forces_fixture.h"
#include "calc/horizontal/wall_stiffness.h"
#include "core/general_items.h"

namespace {

using calc::StoreyDir4;
using horizontaltest::LineForcesFixture;

constexpr float kVelocityPressure = 1000;

class LineForcesBalance : public LineForcesFixture {
  protected:
    // Bearing wall with stiffness by length (sense 1 a little weaker), of one height.
    static void Wall(int s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool exterior) {
        auto& w = AddBearingWall(s, x1, y1, x2, y2);
        w.SideCode = exterior ? 1 : 0;
        const float length =
            x1 == x2 ? core::GridDistance(1, y1, y2) : core::GridDistance(0, x1, x2);
        w.ReducedStiffness = {1000 * length, 900 * length};
        w.RotationalStiffness = {w.ReducedStiffness[0] * 7.84f, w.ReducedStiffness[1] * 7.84f};
    }
    static void Cells(int level, int x1, int x2, int y1, int y2, int16_t code) {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) FloorCell(level, x, y, code, code);
    }
    // Two storeys (storey 2 over the left half), optionally a penthouse on storey 2.
    void Build(bool penthouse, bool penthouseDiaphragm) {
        SetStoreys(2, 1, penthouse ? 1 : 0);
        auto& g = core::general();
        g.PenthouseDiaphragmCheck = penthouseDiaphragm ? 1 : 0;
        g.FloorShearStrength = 1960;
        g.RoofShearStrength = 980;
        g.RoofShape = 1;
        g.RoofSlopes = {4, 4};
        g.EaveOverhangs = {0.6f, 0.6f};
        g.MaxHeight = 7.5f;
        g.EaveHeight = 6.0f;
        for (int16_t x : {1, 5, 9}) Wall(1, x, 1, x, 7, x != 5);
        Wall(1, 1, 1, 9, 1, true);
        Wall(1, 1, 7, 9, 7, true);
        Wall(1, 1, 4, 5, 4, false);
        AddWall(1, 5, 3, 9, 3);
        for (int16_t x : {1, 5}) Wall(2, x, 1, x, 7, true);
        Wall(2, 1, 1, 5, 1, true);
        Wall(2, 1, 7, 5, 7, true);
        Wall(2, 3, 1, 3, 3, false);
        if (penthouse) {
            for (int16_t x : {2, 4}) Wall(3, x, 2, x, 4, true);
            for (int16_t y : {2, 4}) Wall(3, 2, y, 4, y, true);
        }
        // Floors and roofs; one floor cell of storey 1 beyond X line 9 widens its diaphragm.
        Cells(1, 1, 8, 1, 6, core::floor_kind::kFloor);
        core::plan().JoistPanelGrid(1, 9, 2).FloorCode = core::floor_kind::kFloor;
        core::plan().JoistPanelGrid(1, 9, 2).ShearStrength = 5;
        SetCell(1, 4 * 9 + 1, 4 * 2 + 1, core::floor_kind::kFloor);
        Cells(2, 1, 4, 1, 6, core::floor_kind::kFloor);
        Cells(5, 5, 8, 1, 6, core::floor_kind::kRoofCeiling);
        Cells(6, 1, 4, 1, 6, core::floor_kind::kRoofCeiling);
        if (penthouse) Cells(7, 2, 3, 2, 3, core::floor_kind::kRoof);
        calc::AddTorsionSource(6, 0, 3, 0.9);
        calc::AddTorsionSource(5, 9, 2, 0.6);
        auto& plan = core::plan();
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = 2, r.X1 = 1, r.X2 = 5, r.Y1 = 4, r.Y2 = 4, r.Load = 300, r.Name = "手摺";
        AddColumn(1, 2, 2).AddLoadG = 2000;

        auto& h = calc::horizontal();
        h.CentreOfGravity[1] = {2.5f, 2.7f};
        h.CentreOfGravity[2] = {1.5f, 2.9f};
        h.CentreOfGravity[3] = {1.0f, 1.5f};
        auto& l = calc::loads();
        const float seismic[] = {20000, 12000, 3000}, wind[] = {15000, 8000, 2000};
        for (int s = 1; s <= 3; ++s)
            for (int d = 0; d <= 1; ++d) {
                l.SeismicDesignShear[StoreyDir4(s, d)] = seismic[s - 1] * (d == 0 ? 1.0f : 1.1f);
                l.StoreyWindShear[StoreyDir4(s, d)] = wind[s - 1] * (d == 0 ? 1.0f : 0.8f);
                l.WindForceCoefficients[s + 6 * d] = 1.2f;
            }
        l.VelocityPressure = kVelocityPressure;
        for (int d = 0; d <= 1; ++d) {
            l.PenthouseWindSumC[2 * d] = 1.1f;
            l.PenthouseWindSumC[1 + 2 * d] = 0.9f;
            for (int s = 1; s <= 2; ++s) {
                SetSideArea(0, s, 0, d, 10.0f + s + 3 * d);
                SetSideArea(0, s, 1, d, 9.0f + s + d);
            }
            SetSideArea(0, 3, 1, d, 4.5f + d);  // roof
            for (int e : {0, 2, 3})
                g.PenthouseSideAreas[static_cast<std::size_t>(e + 4 * d)] = 1.5f + e;
        }
        horizontaltest::BuildLineTables();
        calc::SumLineStiffness();
        calc::RunTorsionCorrection();
        calc::SizeDiaphragmTables();
        calc::ComputeDiaphragmLineLoads();
    }
};

TEST_F(LineForcesBalance, TwoStoreys) {
    Build(false, false);
    horizontaltest::ExpectLineForceBalances();
    const auto& h = calc::horizontal();
    // The main roof's scaled areas add up to the roof side area of each family.
    for (int d = 0; d <= 1; ++d) {
        double roof = 0;
        for (int g = 0; g <= core::plan().MaxGrid; ++g) roof += h.WindAreas(3, d, g, 1);
        const float target =
            core::general()
                .SideAreas[static_cast<std::size_t>(calc::SideAreaElement(0, 3, 1, 1 - d))];
        EXPECT_NEAR(roof, target, 1e-5 * target) << d;
    }
    // The floor cell beyond X line 9 moved storey 1's diaphragm out to line 10.
    EXPECT_EQ(h.LastDiaphragmLine[static_cast<std::size_t>(calc::WallLineBoundIndex(2, 1, 0))], 10);
    // Earthquake shares of a storey with its factors below 1.0 on one side still add up.
    const auto& l = calc::loads();
    for (int f = 0; f <= 1; ++f) {
        float share = 0;
        for (int k = 1; k <= 12; ++k) share += h.LineShearForces(2, f, k, 1, 0);
        EXPECT_NEAR(share, l.SeismicDesignShear[StoreyDir4(2, f)], 1e-4 * share);
    }
}

// With the penthouse checked it is a diaphragm of its own, taking its whole storey shear; without,
// the tables end at the top storey, whose share is its shear less the penthouse's and whose
// diaphragm lines take the penthouse's wall-line shears.
TEST_F(LineForcesBalance, PenthouseWithAndWithoutItsDiaphragmCheck) {
    for (bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "not checked");
        SetUp();
        Build(true, checked);
        ASSERT_EQ(core::plan().TopStorey, 3);
        EXPECT_EQ(calc::TopStoreyForForces(), checked ? 3 : 2);
        EXPECT_EQ(calc::diaphragmTables().DiaphragmLineLoads.Extent(0), checked ? 4u : 3u);
        horizontaltest::ExpectLineForceBalances();
        const auto& h = calc::horizontal();
        const auto& t = calc::diaphragmTables();
        // Storey 2's own share: the part-0 load of its first Y line less the shears brought down.
        const float total2 = t.DiaphragmLoadTotals(2, 0, 1, 0);
        EXPECT_NEAR(
            total2,
            h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(2, 1, 1, 0))],
            1e-4 * total2);
        if (checked) {
            EXPECT_NEAR(t.DiaphragmLoadTotals(3, 1, 1, 1),
                        h.StoreyLineShearTotals[static_cast<std::size_t>(
                            calc::TorsionStoreyIndex(3, 0, 1, 1))],
                        1e-2);
        }
        // The penthouse's loads are clamped onto its wall lines either way; line weights of the
        // diaphragm it gets only when it is checked.
        double clamped = 0, weighed = 0;
        for (int line = 0; line <= core::plan().MaxGrid; ++line)
            for (int part = 0; part <= 1; ++part) {
                clamped += h.ClampedLineTotals(3, 0, line, part, 1);
                weighed += h.DiaphragmLineWeights(3, 0, line, part, 1);
            }
        EXPECT_GT(clamped, 0);
        EXPECT_NEAR(weighed, checked ? clamped : 0.0, 1e-4 * clamped);
    }
}

// A family with a single diaphragm line: no span load, the total is the line's load, and the
// shear is the same on both sides of the line: its wall reaction less that load, which is 0.
TEST_F(LineForcesBalance, OneLineDiaphragm) {
    SetStoreys(1);
    auto& g = core::general();
    g.RoofShape = 0;
    g.MaxHeight = 4, g.EaveHeight = 3;
    Wall(1, 3, 1, 3, 5, true);
    Wall(1, 1, 2, 5, 2, true);
    Wall(1, 1, 4, 5, 4, true);
    Cells(5, 1, 4, 1, 4, core::floor_kind::kRoofCeiling);
    auto& l = calc::loads();
    for (int d = 0; d <= 1; ++d) {
        l.SeismicDesignShear[StoreyDir4(1, d)] = 9000;
        l.StoreyWindShear[StoreyDir4(1, d)] = 4000;
        l.WindForceCoefficients[1 + 6 * d] = 1.2f;
        SetSideArea(0, 1, 0, d, 6);
        SetSideArea(0, 1, 1, d, 5);
    }
    l.VelocityPressure = kVelocityPressure;
    calc::horizontal().CentreOfGravity[1] = {1.82f, 1.82f};
    horizontaltest::BuildLineTables();
    calc::SumLineStiffness();
    calc::RunTorsionCorrection();
    calc::SizeDiaphragmTables();
    calc::ComputeDiaphragmLineLoads();
    const auto& h = calc::horizontal();
    const auto& t = calc::diaphragmTables();
    ASSERT_EQ(h.FirstDiaphragmLine[static_cast<std::size_t>(calc::WallLineBoundIndex(2, 1, 0))], 3);
    ASSERT_EQ(h.LastDiaphragmLine[static_cast<std::size_t>(calc::WallLineBoundIndex(2, 1, 0))], 3);
    for (int c = 0; c <= 1; ++c)
        for (int b = 0; b <= 1; ++b) {
            EXPECT_EQ(t.DiaphragmLineLoads(1, 0, 3, 1, c, b), 0);
            EXPECT_EQ(t.DiaphragmLoadTotals(1, 0, c, b), t.DiaphragmLineLoads(1, 0, 3, 0, c, b));
            const double low = t.DiaphragmEndShears(1, 0, 3, c, b, 0);
            EXPECT_EQ(t.DiaphragmEndShears(1, 0, 3, c, b, 1), low);
            EXPECT_DOUBLE_EQ(low, static_cast<double>(h.LineShearForces(1, 1, 3, c, b)) -
                                      t.DiaphragmLineLoads(1, 0, 3, 0, c, b));
            EXPECT_NEAR(low, 0, 1e-3);
            EXPECT_NEAR(t.DiaphragmLoadTotals(1, 0, c, b), c == 0 ? 4000 : 9000, 1e-2);
        }
}

// The wall lines of the storey above that lie beyond the storey's diaphragm bring their shear
// onto its end line; the storey's share spreads by weight; the shear runs out to 0.
TEST_F(LineForcesBalance, ShearsFromAboveBeyondTheDiaphragm) {
    auto& h = calc::horizontal();
    const int16_t maxGrid = core::plan().MaxGrid;
    h.DiaphragmLineFlags.Dimension(2, 4, 1, maxGrid);
    calc::PrepareTorsionTables();
    const auto e1 = static_cast<std::size_t>(calc::WallLineBoundIndex(2, 1, 0));
    const auto e2 = static_cast<std::size_t>(calc::WallLineBoundIndex(2, 2, 0));
    h.FirstDiaphragmLine[e1] = 3, h.LastDiaphragmLine[e1] = 5;
    h.FirstDiaphragmLine[e2] = 1, h.LastDiaphragmLine[e2] = 5;
    for (int line : {3, 5}) h.DiaphragmLineFlags(2, 1, 0, line) = -1;
    for (int line : {1, 5}) h.DiaphragmLineFlags(2, 2, 0, line) = -1;
    h.StoreyTorsionValues(1, 0, 1) = 100;
    h.DiaphragmLineWeights(1, 0, 3, 0, 1) = 30;
    h.DiaphragmLineWeights(1, 0, 3, 1, 1) = 20;
    h.DiaphragmLineWeights(1, 0, 5, 0, 1) = 50;
    h.LineShearForces(2, 1, 1, 1, 0) = 300;
    h.LineShearForces(2, 1, 5, 1, 0) = 700;
    h.LineShearForces(1, 1, 3, 1, 0) = 1800;
    h.LineShearForces(1, 1, 5, 1, 0) = 1200;
    h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(2, 1, 1, 0))] = 1000;
    h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(1, 1, 1, 0))] = 3000;
    calc::SizeDiaphragmTables();
    calc::ComputeDiaphragmLineLoads();
    const auto& t = calc::diaphragmTables();
    EXPECT_FLOAT_EQ(t.DiaphragmLineLoads(1, 0, 3, 0, 1, 0), 300 + 2000 * 0.3f);
    EXPECT_FLOAT_EQ(t.DiaphragmLineLoads(1, 0, 3, 1, 1, 0), 2000 * 0.2f);
    EXPECT_FLOAT_EQ(t.DiaphragmLineLoads(1, 0, 5, 0, 1, 0), 2000 * 0.5f + 700);
    EXPECT_EQ(t.DiaphragmLineLoads(1, 0, 5, 1, 1, 0), 0);
    EXPECT_FLOAT_EQ(t.DiaphragmLoadTotals(1, 0, 1, 0), 3000);
    const double expected[][2] = {{900, 500}, {500, 500}, {0, 0}};
    for (int o = 3; o <= 5; ++o)
        for (int end = 0; end <= 1; ++end)
            EXPECT_NEAR(t.DiaphragmEndShears(1, 0, o, 1, 0, end), expected[o - 3][end], 1e-3)
                << o << end;
    // The line before the diaphragm holds no shear.
    EXPECT_EQ(t.DiaphragmEndShears(1, 0, 2, 1, 0, 1), 0);
}

}  // namespace
