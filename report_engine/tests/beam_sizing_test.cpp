/*
 * Checks the beam depth formulas for bending and shear, the glulam section factor, the quadratic
 * solver, the top-ratio list and the grid-position messages. The sizing tests work backwards: they
 * choose a depth, compute the moment or shear that needs exactly that depth, and expect the sizing
 * to return it. They share a fixture that resets the engine and supplies a beam 10 cm wide with
 * equal stresses in each load case, so a test sets only the values it is about.
 */
#include "report_engine/beam_sizing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/app_state.h"
#include "core/plan.h"
#include "core/text.h"
#include "platform/ui.h"
#include "report_engine/check_messages.h"
#include "report_engine/run_services.h"

namespace {

namespace eng = report::engine;

// Starts each test from a reset engine and a beam with no loads set here. SetUp leaves the other
// input fields alone, so a test that calls it again must first assign an empty input.
class BeamSizing : public ::testing::Test {
  protected:
    void SetUp() override {
        report::engine::ResetEngineState();
        platform::SetUi(nullptr);
        beam.BeamWidth = 10;
        beam.BeamCaseBendingStress.fill(1000);
        beam.BeamCaseShearStress.fill(100);
    }
    // A moment of case 0 that gives depth h by the plain formula h = √(6M / (b·fb)).
    static float MomentFor(float h) { return h * h * 10 * 1000 / 6; }
    eng::BeamSizingInput beam;
};

TEST_F(BeamSizing, BendingDepthUpTo30KeepsThePlainFormulaAboveItTheClosedForm) {
    beam.BeamCaseMoments[0] = MomentFor(24);
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 24.0f, 1e-3);
    beam.BeamCaseMoments[0] = MomentFor(36);
    // The closed form solves h²·(30/h)^(1/9) = 36², where the strength falls as the depth passes
    // 30 cm. It gives about 36.39 cm, slightly more than the plain 36.
    const float closed =
        static_cast<float>(std::pow(36.0 * 36.0 / std::pow(30.0, 1.0 / 9.0), 9.0 / 17.0));
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), closed, 1e-3);
    EXPECT_GT(closed, 36.0f);
    EXPECT_FLOAT_EQ(eng::ShearShapeFactor(), 1.5f);
}

TEST_F(BeamSizing, ATensionSideNotchNeedsAtLeastThreeTimesItsDepthPlusItself) {
    beam.NotchSpecified = 1;
    beam.MidNotchType = 2;
    beam.MidNotchDepth = 5;
    // A moment of 10 alone would need less than 0.1 cm, so the expected 15 comes from the notch:
    // three times its depth of 5.
    beam.BeamCaseMoments[0] = 10;
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 15.0f, 1e-4);
    // A compression-side notch adds its depth to the plain depth.
    beam.MidNotchType = 1;
    beam.BeamCaseMoments[0] = MomentFor(20);
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 25.0f, 1e-3);
}

TEST_F(BeamSizing, CaseFourCountsInHeavySnowAreasAndCaseSevenOnTheAllowableStressRoute) {
    beam.BeamCaseMoments[4] = MomentFor(20);
    // Case 4 holds the only moment, so a depth of 0 shows that it was left out.
    EXPECT_EQ(eng::DepthForStrength(beam, 1), 0);
    beam.HeavySnowArea = -1;
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 20.0f, 1e-3);
    // Case 4 is emptied so that the next depth can only come from case 7.
    beam.BeamCaseMoments[4] = 0;
    beam.BeamCaseMoments[7] = MomentFor(22);
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 22.0f, 1e-3);
    // The moment of case 7 stays in place for the rest of the test; route 0 alone takes it out of
    // the sizing.
    beam.AllowableStressRoute = 0;
    EXPECT_EQ(eng::DepthForStrength(beam, 1), 0);
    // Cases 3 and 6 never decide the depth.
    beam.BeamCaseMoments[3] = beam.BeamCaseMoments[6] = MomentFor(28);
    EXPECT_EQ(eng::DepthForStrength(beam, 1), 0);
}

TEST_F(BeamSizing, RatioLimitsRaiseTheDesignValues) {
    beam.BeamCaseMoments[0] = MomentFor(20);
    beam.BeamRatioLimits[0] = 0.25f;
    // The moment divided by 0.25 doubles the plain depth to 40, above 30: the closed form.
    const float closed = static_cast<float>(std::pow(1600 / std::pow(30.0, 1.0 / 9.0), 9.0 / 17.0));
    // 20² / 0.25 = 1600, which the closed form turns into about 40.7 cm.
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), closed, 1e-3);
    beam.BeamRatioLimits[0] = 1.0f;  // 1 and more leave the moment as it is
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 20.0f, 1e-3);
}

// An upward load gives a negative moment; every way of sizing the depth takes its size (the
// solve above 30 cm once raised the negative moment to a fractional power and needed no depth).
TEST_F(BeamSizing, ANegativeMomentNeedsTheDepthOfItsSize) {
    // The moments are given as positive values; the loop sizes each one with both signs.
    struct Case {
        const char* name;
        float moment;
        int16_t notchType, round;
    };
    const Case cases[] = {
        {"plain, up to 30 cm", MomentFor(24), 0, 0},
        {"plain, above 30 cm", MomentFor(36), 0, 0},
        {"compression-side notch, up to 30 cm", MomentFor(20), 1, 0},
        {"compression-side notch, above 30 cm", MomentFor(40), 1, 0},
        {"tension-side notch, up to 30 cm", MomentFor(10), 2, 0},
        {"tension-side notch, above 30 cm", MomentFor(30), 2, 0},
        {"log", MomentFor(20), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each case keeps the notch or round section of one row out of the next,
        // and SetUp then restores the width and stresses.
        beam = {};
        SetUp();
        beam.NotchSpecified = c.notchType != 0 ? 1 : 0;
        beam.MidNotchType = c.notchType;
        beam.MidNotchDepth = 3;
        beam.RoundSection = c.round;
        beam.BeamCaseMoments[0] = c.moment;
        const float down = eng::DepthForStrength(beam, 1);
        beam.BeamCaseMoments[0] = -c.moment;
        const float up = eng::DepthForStrength(beam, 1);
        // Without this bound two depths of 0 would also count as equal and the comparison below
        // would prove nothing.
        EXPECT_GT(down, 10.0f);
        EXPECT_FLOAT_EQ(up, down);
    }
    // The worked case: 3e6 N·cm on a section 10 cm wide at 1000 N/cm² needs 42.43 cm by the plain
    // formula, above 30 cm: (6 M / (30^(1/9) b fb))^(9/17) = 43.30 cm, either sign.
    for (const float m : {3e6f, -3e6f}) {
        beam = {};
        SetUp();
        beam.BeamCaseMoments[0] = m;
        EXPECT_NEAR(eng::DepthForStrength(beam, 1), 43.30f, 0.005f) << m;
    }
}

TEST_F(BeamSizing, ShearDepthWithAndWithoutANotchAndAtTheEnds) {
    beam.BeamCaseShears[0] = 2000;  // 1.5·2000 / (10·100) = 3
    EXPECT_NEAR(eng::DepthForShear(beam), 3.0f, 1e-5);
    // A shear of an upward load needs the depth of its size (it once needed none).
    beam.BeamCaseShears[0] = -2000;
    EXPECT_NEAR(eng::DepthForShear(beam), 3.0f, 1e-5);
    beam.BeamCaseShears[0] = 2000;
    beam.NotchSpecified = 1;
    beam.MidNotchType = 2;
    beam.MidNotchDepth = 4;
    const float depth = eng::DepthForShear(beam);
    // The depth is checked by putting it back into the stress formula. With x as the depth left
    // beside the notch, 1.5·2000·(x + 4) / (10·x²) = 100 becomes x² - 3x - 12 = 0, so x is about
    // 5.27 and the whole depth about 9.27 cm.
    const float x = depth - 4;
    EXPECT_NEAR(1.5f * 2000 * (x + 4) / (10 * x * x), 100.0f, 1e-2);
    beam.MidNotchType = 3;
    beam.EndNotchType = 1;
    beam.EndNetArea = 120;
    // The expected 12 is the end net area of 120 over the width of 10, not the 3 that the shear
    // alone gives.
    EXPECT_NEAR(eng::DepthForShear(beam), 12.0f, 1e-5);
}

TEST_F(BeamSizing, LogsUseTheDiameterFormulas) {
    beam.RoundSection = 1;
    // The section modulus of a circle is πd³/32, so this moment at 1000 N/cm² needs d³ = 1000.
    beam.BeamCaseMoments[0] = static_cast<float>(1000 * 3.14159265358979 * 1000 / 32);
    EXPECT_NEAR(eng::DepthForStrength(beam, 1), 10.0f, 1e-3);
    // The factor is shared state that the strength sizing leaves at 4/3 for a round section.
    EXPECT_FLOAT_EQ(eng::ShearShapeFactor(), 4.0f / 3.0f);
    // From the peak stress 16Q / (3πd²) = 100 with d² = 36.
    beam.BeamCaseShears[0] = static_cast<float>(100 * 3.14159265358979 * 36 * 3 / 16);
    EXPECT_NEAR(eng::DepthForShear(beam), 6.0f, 1e-3);
}

TEST_F(BeamSizing, GlulamFactorIsThatOfTheFirstTabulatedDepthThatPasses) {
    // Records the depths in the order they are asked for. It keeps growing over the later calls,
    // so it is compared right after the first one.
    std::vector<float> tried;
    auto failsUpTo = [&tried](float limit) {
        return [&tried, limit](float depth) {
            tried.push_back(depth);
            std::array<float, 8> ratios{};
            ratios.fill(depth <= limit ? 1.2f : 0.9f);
            ratios[6] = 5;  // case 6 is never looked at
            return ratios;
        };
    };
    EXPECT_FLOAT_EQ(eng::SectionListFactor(2, 1, failsUpTo(30)), 0.85f);
    // Depths up to 30 fail with a ratio of 1.2, and the search stops at the first that passes, the
    // open-ended last entry 32767.
    EXPECT_EQ(tried, (std::vector<float>{10, 15, 20, 25, 30, 32767}));
    EXPECT_FLOAT_EQ(eng::SectionListFactor(1, 1, failsUpTo(0)), 1.0f);  // 1.13 limited to 1
    EXPECT_FLOAT_EQ(eng::SectionListFactor(1, 1, failsUpTo(50)), 0.93f);
    // Even the last entry fails here, and a factor of 0 reports that no depth passes.
    EXPECT_EQ(eng::SectionListFactor(2, 1, failsUpTo(1e9f)), 0);
    // With a first argument of 0 the result is 0 although the callback would pass each depth.
    EXPECT_EQ(eng::SectionListFactor(0, 1, failsUpTo(0)), 0);
    // Case 7 counts only on the allowable-stress route.
    auto case7Fails = [](float) {
        std::array<float, 8> ratios{};
        ratios[7] = 2;
        return ratios;
    };
    // The second argument is the route: 1 lets the ratio of 2 in case 7 fail each depth, while 0
    // ignores it and the first depth passes.
    EXPECT_EQ(eng::SectionListFactor(2, 1, case7Fails), 0);
    EXPECT_FLOAT_EQ(eng::SectionListFactor(2, 0, case7Fails), 1.0f);
    // A factor of 0 makes the bending depth huge: no depth fits.
    beam.BeamCaseMoments[0] = 1000;
    EXPECT_GT(eng::DepthForStrength(beam, 0), 1e10f);
}

TEST_F(BeamSizing, QuadraticRootFailuresGoToTheMessageLogInAFileRun) {
    // The roots are 1 and 2, and the larger is returned. The three calls below fail in turn for a
    // zero leading coefficient, a negative discriminant and two negative roots (-1 and -4).
    EXPECT_DOUBLE_EQ(eng::PositiveQuadraticRoot(1, -3, 2), 2.0);
    EXPECT_EQ(eng::PositiveQuadraticRoot(0, 1, 1), 0);
    EXPECT_EQ(eng::PositiveQuadraticRoot(1, 0, 1), 0);
    EXPECT_EQ(eng::PositiveQuadraticRoot(1, 5, 4), 0);
    // One line per failure in the order of the calls; the successful first call adds none.
    EXPECT_EQ(core::app().MessageText,
              "  |致命的エラー F520\r\n  |致命的エラー F521\r\n  |致命的エラー F522\r\n");
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST(TopRatios, KeepTheTenLargestInDescendingOrder) {
    eng::TopRatioList list;
    eng::InitTopRatios(list);
    eng::AddTopRatio(list, 1, 0.5f);
    eng::AddTopRatio(list, 2, 0.9f);
    eng::AddTopRatio(list, 3, 0.7f);
    eng::AddTopRatio(list, 4, 0.7f);  // an equal ratio goes after the one it equals
    ASSERT_EQ(list.Count, 4);
    std::vector<int16_t> members;
    for (int i = 0; i < list.Count; ++i) members.push_back(list.Entries[i].Member);
    EXPECT_EQ(members, (std::vector<int16_t>{2, 3, 4, 1}));

    eng::InitTopRatios(list);
    // Members 1 to 10 get the ratios 2 to 11, so the list runs from member 10 down to member 1.
    for (int16_t m = 1; m <= 10; ++m) eng::AddTopRatio(list, m, 1.0f + m);
    const auto full = list.Entries;
    eng::AddTopRatio(list, 99, 0.1f);
    EXPECT_EQ(list.Entries, full);
    EXPECT_EQ(list.Count, 10);
    // 5.5 belongs after 11, 10, 9, 8, 7 and 6, which is index 6; the entries behind it move down
    // by one.
    eng::AddTopRatio(list, 50, 5.5f);
    EXPECT_EQ(list.Count, 10);
    EXPECT_EQ(list.Entries[6], (eng::TopRatioEntry{5.5f, 50}));
    EXPECT_EQ(list.Entries[9].Member, 2);  // member 1 (ratio 2) left the valid range
    // The array has a slot beyond the ten counted entries, and the ratio pushed out stays there.
    // Readers must stop at Count.
    EXPECT_EQ(list.Entries[10].Member, 1);
}

TEST(CheckMessages, PrefixesNameTheLevelAndTheGridPosition) {
    auto& plan = core::plan();
    plan.GridNamesRight.Dimension(1, 10);
    // First index 0 holds the X names and 1 the Y names, each right-aligned to 5 bytes.
    for (int d = 0; d <= 1; ++d)
        for (int k = 0; k <= 10; ++k)
            plan.GridNamesRight(d, k) =
                core::RightAlignBytes((d == 0 ? "X" : "Y") + std::to_string(k), 5);
    plan.GridNamesRight(1, 3) = core::RightAlignBytes("通り芯ＡＢ", 5);  // cut to 5 bytes whole
    // A beam of direction 0 takes its line from the Y names and both ends from the X names.
    eng::BeamPlace alongX;
    alongX.Direction = 0;
    alongX.Line = 2;
    alongX.LineStart = 1;
    alongX.LineEnd = 4;
    EXPECT_EQ(eng::FormatCheckMessage(1, alongX, "2階梁"),
              "    Error!    2階梁    Y2通り    X1 -    X4");
    EXPECT_EQ(eng::FormatWindBeamMessage(0, alongX, "2階梁"),
              "    Warning!  2階梁    Y2通り    X1 -    X4");
    // A level other than the two above adds no heading, and the place text "R" is not padded.
    EXPECT_EQ(eng::FormatCheckMessage(7, alongX, "R"), "R    Y2通り    X1 -    X4");
    alongX.Line = 3;
    // The name is 10 bytes in CP932, and 5 bytes hold two whole characters and a leading blank.
    // Byte 22 of the UTF-8 text is where the name field starts: 14 bytes of heading, 7 of storey
    // name and one separator.
    EXPECT_EQ(eng::FormatCheckMessage(1, alongX, "2階梁").substr(22, 7), " 通り");
    eng::BeamPlace oblique;
    // An oblique beam has no common grid line, so each end is named by its own X and Y pair.
    oblique.Direction = 2;
    oblique.StartX = 1;
    oblique.StartY = 2;
    oblique.EndX = 5;
    oblique.EndY = 6;
    EXPECT_EQ(eng::FormatCheckMessage(1, oblique, "小屋梁"),
              "    Error!    小屋梁    X1 ,    Y2 -    X5 ,    Y6");
}

}  // namespace
