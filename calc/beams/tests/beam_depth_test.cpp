// Depth sizing of design beams on the small grid of the beam fixture: the depth for deflection
// under the individual loads against the closed forms, and the step up through the timber
// kinds of the upgrade list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calc/beams/beam_depth.h"
#include "calc/beams/beam_design_run.h"
#include "calc/beams/design_records.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_loads.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "core/general_items.h"
#include "core/levels.h"

namespace {

class BeamDepthSizing : public beamtest::BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        auto& g = core::general();
        g.DeflectionRatios.fill(300);
        g.DeflectionLimits.fill(2.0f);
        for (int m = 0; m < 3; ++m) {
            g.DeflectionRatios[static_cast<size_t>(m + 3)] = 150;  // short-term group
            g.DeflectionLimits[static_cast<size_t>(m + 3)] = 4.0f;
        }
        g.BeamWidths = {105, 105};
        g.MinBeamDepths = {105, 105};
        g.MaxBeamDepth = 600;
        g.BeamDepthStep = 30;
        g.BeamTimberKinds = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        g.TimberStrengthTable[2] = g.TimberStrengthTable[1];
        calc::RebuildBeamUpgradeList();
    }
    // A design beam with its own span record, sized automatically; returns its entry.
    static int16_t SizedBeam(int16_t level, int16_t x1, int16_t x2, int16_t y, float uniform = 0) {
        AddDesignBeam(level, x1, y, x2, y, 1);
        auto& d = calc::beamDesign();
        const int16_t n = LastEntry(level);
        auto& spans = d.BeamSpanTable[level];
        if (spans.UpperBound() < n) spans.Redimension(n);
        spans[n] = calc::BeamSpanRecord{};
        d.BeamSpanCount[level] = static_cast<int16_t>(n + 1);
        auto& r = d.DesignBeamTable[level][n];
        r.SpanIndex = n;
        r.AutoSize = -1;
        r.TimberKind = 1;
        r.Width = 105;
        r.AddedUniformLoad = uniform;
        r.EndHardwareTable = {-999, -999};
        return n;
    }
};

// The deflections of the items are summed per case; the depth is the one whose I = b D^3 / 12
// keeps the sum within the tightest allowed deflection of the cases.
TEST_F(BeamDepthSizing, ItemDeflectionDepthMatchesTheClosedForms) {
    auto& b = LoadBeam(1, 1, 3, 5, 3);
    b.Width = 10.5f;
    b.AddedUniformLoad = 20;  // N/cm
    calc::PrepareBeamLoads(1, LastEntry(1));
    calc::AnalyseBeam(1, LastEntry(1), 1);
    ASSERT_GT(b.BeamLoadCount, 0);
    const double span = b.Span;
    ASSERT_NEAR(span, 4 * 91.0, 1e-3);
    const float withUniform = calc::DepthForItemDeflection();

    double allowed = 1e30;
    for (int k : {0, 3, 4, 5})
        allowed =
            std::min({allowed, span / b.DeflectionRatioLimits[k], double{b.DeflectionLimits[k]}});
    const double e = b.EffectiveYoungsModulus;
    ASSERT_GT(e, 0);
    const double uniform = 5 * 20 * std::pow(span, 4) / 384;
    EXPECT_NEAR(withUniform, std::cbrt(12 * uniform / (e * 10.5 * allowed)), 1e-3);

    // A point load of 1000 N at the middle node adds P L^3 / 48.
    calc::ComponentValues point{};
    point[0] = 1000;
    calc::AddBeamLoadItem(calc::beam_load_kind::kPoint, 3, 3, point);
    const double both = uniform + 1000 * std::pow(span, 3) / 48;
    EXPECT_NEAR(calc::DepthForItemDeflection(), std::cbrt(12 * both / (e * 10.5 * allowed)), 1e-3);

    // A log: I = pi D^4 / 64.
    b.IsLog = 1;
    EXPECT_NEAR(calc::DepthForItemDeflection(),
                std::pow(64 * both / (3.14159265358979 * e * allowed), 0.25), 1e-3);
}

// The snow of the snow case counts at the factor the snow step set (1; half of it here shows
// that the factor is read): half the deflection load, a depth smaller by the cube root of 2.
TEST_F(BeamDepthSizing, SnowCaseDeflectionTakesTheSnowStepsFactor) {
    auto& b = LoadBeam(1, 1, 3, 5, 3);
    b.Width = 10.5f;
    calc::PrepareBeamLoads(1, LastEntry(1));
    calc::AnalyseBeam(1, LastEntry(1), 1);
    calc::ClearBeamLoadList();
    calc::ComponentValues snow{};
    snow[1] = 1000;
    calc::AddBeamLoadItem(calc::beam_load_kind::kPoint, 3, 3, snow);
    calc::loads().SnowFactorFull = 1;
    const float whole = calc::DepthForItemDeflection();
    ASSERT_GT(whole, 0.0f);
    calc::loads().SnowFactorFull = 0.5f;
    EXPECT_NEAR(calc::DepthForItemDeflection(), whole / std::cbrt(2.0f), 1e-3);
}

// A depth ratio limit below 1 asks for a stiffer beam: the long-term sums are divided by it.
TEST_F(BeamDepthSizing, RatioLimitsTightenTheDeflectionDepth) {
    auto& g = core::general();
    g.DeflectionRatios.fill(300);
    g.DeflectionLimits.fill(10.0f);
    auto& b = LoadBeam(1, 1, 3, 5, 3);
    b.Width = 10.5f;
    b.AddedUniformLoad = 20;
    calc::PrepareBeamLoads(1, LastEntry(1));
    calc::AnalyseBeam(1, LastEntry(1), 1);
    const float free = calc::DepthForItemDeflection();
    g.BeamRatioLimits[2] = 0.5f;
    g.BeamRatioLimits[5] = 0.5f;
    EXPECT_NEAR(calc::DepthForItemDeflection(), free * std::cbrt(2.0f), 1e-3);
}

TEST_F(BeamDepthSizing, KindThatCannotGiveTheDepthStepsUpUnlessEntered) {
    auto& g = core::general();
    g.TimberStrengthTable[1].DepthLimits = {0, 90};
    const int16_t free = SizedBeam(1, 1, 3, 3);
    const int16_t entered = SizedBeam(1, 1, 3, 5);
    calc::beamDesign().DesignBeamTable[1][entered].InputTimberKind = 1;
    calc::SizeBeamDepths();
    const auto& a = calc::beamDesign().DesignBeamTable[1][free];
    const auto& c = calc::beamDesign().DesignBeamTable[1][entered];
    EXPECT_EQ(a.TimberKind, 2);
    EXPECT_EQ(a.Depth, 105);
    EXPECT_EQ(c.TimberKind, 1);
    EXPECT_EQ(c.Depth, 90);
}

TEST_F(BeamDepthSizing, DepthNeverShrinksWithinAPassAndLogsKeepTheirDiameter) {
    const int16_t beam = SizedBeam(1, 1, 3, 3);
    const int16_t log = SizedBeam(1, 1, 3, 5);
    auto& d = calc::beamDesign();
    d.DesignBeamTable[1][beam].Depth = 240;
    auto& l = d.DesignBeamTable[1][log];
    l.Kind = 8;
    l.AutoSize = 0;
    l.InputWidth = 180;
    calc::SizeBeamDepths();
    EXPECT_EQ(d.DesignBeamTable[1][beam].Depth, 240);
    EXPECT_EQ(l.Width, 180);
    EXPECT_EQ(l.Depth, 180);
}

// A loaded sawn beam gets a depth of the series, and a heavier load a deeper one.
TEST_F(BeamDepthSizing, HeavierLoadsGiveDeeperSeriesDepths) {
    const int16_t light = SizedBeam(1, 1, 5, 3, 1000);  // N/m
    const int16_t heavy = SizedBeam(1, 1, 5, 5, 8000);
    calc::SizeBeamDepths();
    const auto& d = calc::beamDesign();
    const int16_t a = d.DesignBeamTable[1][light].Depth;
    const int16_t c = d.DesignBeamTable[1][heavy].Depth;
    EXPECT_GE(a, 105);
    EXPECT_GT(c, a);
    EXPECT_LE(c, 600);
    EXPECT_EQ((600 - c) % 30, 0);
}

}  // namespace
