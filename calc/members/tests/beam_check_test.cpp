#include "calc/members/beam_check.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/members/beam_loads.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"

namespace {

class BeamCheck : public beamtest::BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        auto& d = calc::driver();
        d.ZReductionFactor = 0.9f;
        d.IReductionFactor = 0.8f;
        d.AReductionFactor = 0.7f;
    }
    // Design beam 120 x depth (mm) along X on grid line 3 of level 1, from x 1 to x 5.
    static calc::DesignBeamRecord& Record(int16_t depthMm = 300, int16_t kind = 1) {
        AddDesignBeam(1, 1, 3, 5, 3, kind);
        auto& r = calc::beamDesign().DesignBeamTable[1][LastEntry(1)];
        r.TimberKind = 1;
        r.Width = 120;
        r.Depth = depthMm;
        return r;
    }
};

TEST_F(BeamCheck, SizeFactorOfSawnAndGlulamDepths) {
    struct Case {
        int16_t materialClass;
        int16_t depthMm;
        int16_t kind;
        float factor;
        int16_t factorKind;
    };
    const Case cases[] = {
        {0, 300, 1, 1.0f, 0},  {0, 360, 1, 0.97995f, 1},  // (30/36)^(1/9)
        {0, 360, 9, 1.0f, 0},                             // a log takes no factor
        {1, 240, 1, 1.0f, 2},                             // row 25 cm: 1.02 capped at 1.0
        {1, 330, 1, 0.96f, 2}, {1, 2000, 1, 0.80f, 2},   {2, 100, 1, 1.0f, 2},
        {2, 310, 1, 0.85f, 2}, {5, 400, 1, 1.0f, 0},  // an unknown class takes none
    };
    for (const Case& c : cases) {
        core::general().TimberMaterialClass[1] = c.materialClass;
        Record(c.depthMm, c.kind);
        calc::PrepareBeamSection(1, LastEntry(1), 0);
        const auto& b = calc::currentBeamBlock();
        EXPECT_NEAR(b.SizeFactor, c.factor, 1e-5) << c.materialClass << " " << c.depthMm;
        EXPECT_EQ(b.SizeFactorKind, c.factorKind) << c.materialClass << " " << c.depthMm;
    }
    // The depth argument replaces the record's depth.
    core::general().TimberMaterialClass[1] = 1;
    Record(240);
    calc::PrepareBeamSection(1, LastEntry(1), 33);
    EXPECT_EQ(calc::currentBeamBlock().Depth, 33.0f);
    EXPECT_FLOAT_EQ(calc::currentBeamBlock().SizeFactor, 0.96f);
}

TEST_F(BeamCheck, GlulamFactorBeyondItsTableIsAnInternalError) {
    EXPECT_FLOAT_EQ(calc::GlulamSizeFactor(24, 1), 1.0f);
    EXPECT_FLOAT_EQ(calc::GlulamSizeFactor(33, 1), 0.96f);
    EXPECT_FLOAT_EQ(calc::GlulamSizeFactor(30, 2), 0.89f);
    EXPECT_EQ(calc::GlulamSizeFactor(40000, 1), 0.0f);
    EXPECT_EQ(calc::GlulamSizeFactor(20, 0), 0.0f);  // sawn timber has no rows
    EXPECT_EQ(calc::GlulamSizeFactor(20, 7), 0.0f);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("致命的エラー F9999"), std::string::npos);
}

TEST_F(BeamCheck, NotchModulusFactorByNotchDepth) {
    EXPECT_FLOAT_EQ(calc::NotchModulusFactor(7.5f, 30), 0.60f);
    EXPECT_FLOAT_EQ(calc::NotchModulusFactor(9, 30), 0.45f);
    EXPECT_FLOAT_EQ(calc::NotchModulusFactor(10, 30), 0.45f);
    EXPECT_EQ(calc::NotchModulusFactor(10.5f, 30), 0.0f);
    EXPECT_FLOAT_EQ(calc::NotchModulusFactor(3, 0), 0.0f);  // no depth: 1e30 of it
}

TEST_F(BeamCheck, SectionsWithAndWithoutNotches) {
    // Without notch data the general factors reduce Z, I and A.
    Record(300);
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    auto& b = calc::currentBeamBlock();
    EXPECT_FLOAT_EQ(b.SectionZ0, 30.0f * 30 * 12 / 6);
    EXPECT_FLOAT_EQ(b.SectionZ, 0.9f * b.SectionZ0);
    EXPECT_FLOAT_EQ(b.SectionI, 0.8f * 30.0f * 30 * 30 * 12 / 12);
    EXPECT_FLOAT_EQ(b.SectionAe, 0.7f * 360);
    EXPECT_EQ(b.MidNotchKind, 3);
    EXPECT_EQ(b.EndNotchKind, 3);

    // A tension-side notch of a quarter of the depth keeps 0.60 of the net Z, unreduced.
    auto& r = Record(300);
    r.NotchesGiven = 1;
    r.MidNotchKind = 2;
    r.MidNotchDepth = 75;
    r.EndNotchKind = 3;
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_FLOAT_EQ(b.SectionZ, 22.5f * 22.5f * 12 / 6 * 0.60f);
    EXPECT_FLOAT_EQ(b.SectionA0, 22.5f * 22.5f * 12 / 30);
    EXPECT_FLOAT_EQ(b.SectionAe, b.SectionA0);
    EXPECT_FLOAT_EQ(b.SectionI, 22.5f * 22.5f * 22.5f * 12 / 12);
    EXPECT_FLOAT_EQ(b.NetArea, 12 * 22.5f);

    // A compression-side end notch larger than the gross area leaves Ae at the gross area; a
    // smaller one is the effective area.
    auto& e = Record(300);
    e.NotchesGiven = 1;
    e.MidNotchKind = 3;
    e.EndNotchKind = 1;
    e.EndNetArea = 500;
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_FLOAT_EQ(b.SectionAe, 360);
    e.EndNetArea = 200;
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_FLOAT_EQ(b.SectionAe, 200);
    e.EndNotchKind = 2;  // tension side: area squared over b D
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_FLOAT_EQ(b.SectionAe, 200.0f * 200 / 360);

    // A cantilever with notch data gets both the notched section and the general factors.
    auto& c = Record(300, 272);
    c.NotchesGiven = 1;
    c.MidNotchKind = 1;
    c.MidNotchDepth = 60;
    c.AddedPointLoad = 500;
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_FLOAT_EQ(b.SectionZ, 0.9f * 24.0f * 24 * 12 / 6);
    EXPECT_FLOAT_EQ(b.SectionAe, 0.7f * 12 * 24);
    EXPECT_EQ(b.MidNotchKind, 0);
    EXPECT_EQ(b.NotchMark, 0.0f);
    EXPECT_EQ(b.AddedPointLoad, 500.0f);

    // A log: the round section, notch fields none.
    auto& log = Record(300, 9);
    log.Width = 200;
    calc::PrepareBeamSection(1, LastEntry(1), 0);
    EXPECT_NEAR(b.SectionZ0, 3.14159265 * 8000 / 32, 1e-2);
    EXPECT_EQ(b.EndNotchKind, 0);
    EXPECT_EQ(b.AddedPointLoad, 0.0f);
}

TEST_F(BeamCheck, UniformLoadGivesTheHandRatios) {
    auto& r = Record(300);
    r.AddedUniformLoad = 2000;  // N/m
    int16_t used = -5;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_EQ(used, 0);
    const auto& b = calc::currentBeamBlock();
    const float span = 4 * 91.0f;
    const float moment = 20.0f * span * span / 8;
    EXPECT_NEAR(b.DesignMoments[0], moment, moment * 1e-5);
    const float z = 0.9f * 1800;
    EXPECT_NEAR(b.BendingRatios[0], moment / (z * b.AllowableBending[0]), 1e-5);
    EXPECT_NEAR(b.ShearRatios[14], 1.5f * 20 * span / 2 / (0.7f * 360 * b.AllowableShear[0]), 1e-5);
    EXPECT_FLOAT_EQ(b.BendingRatioMax[0], std::max(b.BendingRatios[0], b.BendingRatios[4]));
    EXPECT_FLOAT_EQ(b.BendingRatioMax[2], std::max(b.BendingRatioMax[0], b.BendingRatioMax[1]));
    EXPECT_GT(b.DeflectionRatioMax[0], 0);
    // A roof beam has no creep ratio; a floor beam has one against L/250.
    EXPECT_EQ(b.DeflectionRatiosSpan[6], 0.0f);
    r.FixedFloorSideFlags = 1;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_NEAR(b.DeflectionRatiosSpan[6], 250 / b.SpanDeflectionRatios[6], 1e-5);

    // A tension-side notch deeper than a third of the depth leaves no Z: every loaded case 1e30.
    r.NotchesGiven = 1;
    r.MidNotchKind = 2;
    r.MidNotchDepth = 110;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_EQ(b.SectionZ, 0.0f);
    EXPECT_EQ(b.BendingRatios[0], 1e30f);
    EXPECT_EQ(b.BendingRatioMax[2], 1e30f);
}

// A loaded beam is checked only against a capacity it has: a strength or section of 0 or below
// (Fb or Fs typed below 0, a width or depth below 0, a notch as deep as the beam) fails its
// checks with the ratio 1e30; the ratio's size would otherwise pass it as a beam of the
// magnitude.
TEST_F(BeamCheck, ACapacityOfZeroOrBelowFailsItsChecks) {
    struct Case {
        const char* what;
        std::function<void(calc::DesignBeamRecord&, std::array<float, 9>&)> set;
        bool bending, shear, deflection;  // whether these ratios fail
    };
    auto& strengths = core::general().TimberStrengthTable[1].Strengths;
    const auto kept = strengths;
    using Strengths = std::array<float, 9>;
    const Case cases[] = {
        {"as given", [](calc::DesignBeamRecord&, Strengths&) {}, false, false, false},
        {"Fb below 0", [](calc::DesignBeamRecord&, Strengths& f) { f[2] = -f[2]; }, true, false,
         false},
        {"Fs below 0", [](calc::DesignBeamRecord&, Strengths& f) { f[3] = -f[3]; }, false, true,
         false},
        {"E below 0", [](calc::DesignBeamRecord&, Strengths& f) { f[5] = -f[5]; }, false, false,
         true},
        {"a depth below 0", [](calc::DesignBeamRecord& r, Strengths&) { r.Depth = -300; }, true,
         true, true},
        {"a width below 0", [](calc::DesignBeamRecord& r, Strengths&) { r.Width = -120; }, true,
         true, true},
        {"a notch deeper than the beam",
         [](calc::DesignBeamRecord& r, Strengths&) {
             r.NotchesGiven = 1;
             r.MidNotchKind = 1;
             r.MidNotchDepth = 400;
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strengths = kept;
        auto& r = Record(300);
        r.AddedUniformLoad = 2000;
        c.set(r, strengths);
        int16_t used = 0;
        calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
        const auto& b = calc::currentBeamBlock();
        EXPECT_EQ(b.BendingRatioMax[2] == 1e30f, c.bending) << b.BendingRatioMax[2];
        EXPECT_EQ(b.ShearRatioMax[2] == 1e30f, c.shear) << b.ShearRatioMax[2];
        // L / δ: of no size when the beam deflects without bound.
        EXPECT_EQ(b.SpanDeflectionRatios[0] < 1e-20f, c.deflection) << b.SpanDeflectionRatios[0];
        EXPECT_GT(b.BendingRatioMax[2], 0);
        EXPECT_GT(b.ShearRatioMax[2], 0);
    }
    strengths = kept;
}

TEST_F(BeamCheck, UnloadedBeamLeavesEveryMaximumAtZero) {
    Record(300);
    int16_t used = 0;
    calc::currentBeamBlock().EndJointRatios = {3, 3};
    calc::DesignBeam(1, LastEntry(1), 1, used, 0, 0);
    EXPECT_EQ(used, 1);
    const auto& b = calc::currentBeamBlock();
    EXPECT_EQ(b.BendingRatioMax, (std::array<float, 3>{}));
    EXPECT_EQ(b.ShearRatioMax, (std::array<float, 3>{}));
    EXPECT_EQ(b.DeflectionRatioMax, (std::array<float, 3>{}));
    // The joint ratios of an earlier beam do not stay.
    EXPECT_EQ(b.EndJointRatios, (std::array<float, 2>{}));
}

// An upward load is a load: the design moment and shear keep their sign (upward is negative)
// and the maxima of the summary take their size, in both analyses, small or large.
TEST_F(BeamCheck, AnUpwardLoadIsCheckedByItsSize) {
    const struct {
        float load;       // N/m
        int16_t station;  // the analysis asked for
    } cases[] = {{-1000, 0}, {-10000, 0}, {-1000, 1}, {-10000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.load) + " N/m, analysis " + std::to_string(c.station));
        auto& r = Record(150);
        r.AddedUniformLoad = c.load;
        int16_t used = -5;
        calc::DesignBeam(1, LastEntry(1), c.station, used, 0, 0);
        ASSERT_EQ(used, c.station);
        const auto& b = calc::currentBeamBlock();
        const float span = 4 * 91.0f;
        const float w = c.load / 100;  // N/cm
        const float moment = w * span * span / 8;
        EXPECT_NEAR(b.DesignMoments[0], moment, std::fabs(moment) * 1e-5);
        EXPECT_NEAR(b.DesignShearMax[0], w * span / 2, std::fabs(w * span / 2) * 1e-5);
        EXPECT_LT(b.BendingRatios[0], 0);
        EXPECT_FLOAT_EQ(b.BendingRatioMax[0], std::fabs(b.BendingRatios[0]));
        EXPECT_FLOAT_EQ(b.ShearRatioMax[0], std::fabs(b.ShearRatios[14]));
        EXPECT_GT(b.BendingRatioMax[2], 0);
    }
}

// The larger end shear is the larger in size: under a load that lifts one end more than the
// other, the check takes that end's shear.
TEST_F(BeamCheck, TheLargerEndShearIsTheLargerInSize) {
    auto& r = Record(300);
    r.AddedUniformLoad = 0;
    calc::polyLoads().BeamEndNodeLoads(1, 2, 3, 0) = -4000;  // near the start
    int16_t used = -5;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    const auto& b = calc::currentBeamBlock();
    ASSERT_LT(b.DesignShearStart[0], b.DesignShearEnd[0]);
    EXPECT_EQ(b.DesignShearMax[0], b.DesignShearStart[0]);
    EXPECT_NEAR(b.DesignShearStart[0], -3000, 1e-2);
}

TEST_F(BeamCheck, TwoPointLoadsForceTheStationAnalysis) {
    auto& beams = calc::polyLoads().BeamEndNodeLoads;
    auto& r = Record(300);
    r.AddedUniformLoad = 1000;
    beams(1, 2, 3, 0) = 800;
    int16_t used = -1;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_EQ(used, 0) << "one point load and a uniform load";
    beams(1, 4, 3, 0) = 900;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_EQ(used, 1) << "two point loads";
    // A bearing wall on the beam forces it too.
    beams(1, 4, 3, 0) = 0;
    r.CarriesBearingWall = -1;
    calc::DesignBeam(1, LastEntry(1), 0, used, 0, 0);
    EXPECT_EQ(used, 1);
}

TEST_F(BeamCheck, NeedsStationAnalysisCountsLoadedPointItems) {
    Record(300);
    calc::ClearBeamLoadList();
    calc::ComponentValues loads{};
    loads[18] = 500;  // the deflection component alone does not count
    calc::AddBeamLoadItem(calc::beam_load_kind::kPoint, 2, 2, loads);
    loads = {};
    loads[13] = 1;
    calc::AddBeamLoadItem(calc::beam_load_kind::kPoint, 3, 3, loads);
    calc::AddBeamLoadItem(calc::beam_load_kind::kAddedUniform, 1, 5, loads);
    EXPECT_EQ(calc::NeedsStationAnalysis(1, LastEntry(1)), 0);
    calc::AddBeamLoadItem(calc::beam_load_kind::kPoint, 4, 4, loads);
    EXPECT_EQ(calc::NeedsStationAnalysis(1, LastEntry(1)), -1);
}

}  // namespace
