/*
 * Checks the design of a single timber column: axial buckling, bearing at its foot and wind
 * bending, with expected ratios worked out by hand beside each assertion. The tests set loads,
 * strengths and options in shared global state, call DesignColumn for a storey and column index,
 * then read both the returned block and the result fields written to the column's record. Because
 * the block is a snapshot, DesignColumn has to run again after an input changes. The last test
 * takes its loads from a sample house run through the real load takedown instead of from the
 * one-column fixture.
 */
#include "calc/members/column_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "calc/members/tests/column_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

// Holds the block of the latest DesignColumn call, so the tests overwrite block_ after each change
// of input and read it through Block().
class ColumnDesign : public columntest::OneColumnFixture {
  protected:
    const calc::CurrentColumnBlock& Block() const { return block_; }
    calc::CurrentColumnBlock block_;
    static bool Logged(const std::string& text) {
        const auto lines = LogLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // ω of a 105 mm column 2.9 m long.
    static double Omega() {
        // Metres over centimetres, so the 100 brings the length to cm: 290 / (10.5 / 3.46) = 95.6,
        // giving ω = 1 / (1.3 - 0.956) = 2.90. The formula below holds only for a slenderness
        // between 30 and 100, so this helper does not suit other sizes or lengths.
        const double lambda = 2.9 / (10.5f / 3.46f) * 100;
        return 1 / (1.3 - 0.01 * lambda);
    }
};

TEST(ColumnBuckling, FactorAtTheBoundsOfTheThreeRanges) {
    struct Case {
        float lambda;
        double omega;
    };
    // The ranges meet without a jump: at 30 the middle formula gives 1 / (1.3 - 0.3) = 1, and at
    // 100 both it and the upper one give 1 / 0.3. At 200 the upper one gives 1 / (0.3 / 2²) = 4 /
    // 0.3.
    const Case cases[] = {{0, 1}, {30, 1}, {50, 1 / 0.8}, {100, 1 / 0.3}, {200, 4 / 0.3}};
    for (const Case& c : cases)
        EXPECT_NEAR(calc::ColumnBucklingFactor(c.lambda), c.omega, 1e-5 * c.omega) << c.lambda;
}

TEST_F(ColumnDesign, AxialAndBearingRatiosByHand) {
    // The two table entries differ on purpose, so the assertions can tell which one reaches the
    // node load (3000) and which one the seismic axial force (2000).
    calc::traceTables().ColumnHorizontalMaxForces(0, 1, 2, 2) = 3000;
    calc::traceTables().ColumnHorizontalMaxForces(1, 1, 2, 2) = 2000;
    block_ = calc::DesignColumn(1, k_);
    const auto& b = Block();
    EXPECT_FLOAT_EQ(b.EffectiveLength, 2.9f);
    EXPECT_NEAR(b.BucklingFactor, Omega(), 1e-4);
    EXPECT_FLOAT_EQ(b.NodeLoads[4], 3000);
    // The force at index 2 is the one behind the short-term ratio at index 1; the two arrays are
    // not indexed alike.
    EXPECT_FLOAT_EQ(b.AxialForces[2], 15000);  // only the short-term case takes it
    EXPECT_FLOAT_EQ(b.SeismicAxialForce, 2000);
    const double area = 10.5 * 10.5;
    // Lengths are in cm and strengths in N/cm². Long term: 110.25 × 733.3 × 1.1 / 2.90 is about
    // 30630 N, so the ratio is about 0.33.
    EXPECT_NEAR(b.AxialRatios[0], 10000 / (area * 2200 / 3 * 1.1 / Omega()), 1e-5);
    EXPECT_NEAR(b.AxialRatios[1], 15000 / (area * 2200 / 3 * 2.0 / Omega()), 1e-5);
    // The 27 cm² is the tenon, 3 cm by 9 cm, which carries no bearing; 110.25 - 27 = 83.25 cm²
    // remains.
    EXPECT_FLOAT_EQ(b.NetArea, area - 27);
    EXPECT_NEAR(b.BearingRatios[0], 10000 / ((area - 27) * 200 * 1.1), 1e-5);
    EXPECT_NEAR(b.BearingRatios[2], 9000 / ((area - 27) * 200 * 1.1), 1e-5);
    // On the route the short-term bearing force is the bearing frame force plus the node load.
    EXPECT_NEAR(b.BearingRatios[1], 12000 / ((area - 27) * 200 * 2.0), 1e-5);
    EXPECT_FLOAT_EQ(Col().AxialForceShort, 15000);
    EXPECT_FLOAT_EQ(Col().AxialRatioMidLong, b.AxialRatios[0]);
    EXPECT_FLOAT_EQ(Col().EndRatioShort, b.BearingRatios[1]);
    // Off the route the buckling length is the storey height less the height difference.
    core::general().Routes.AllowableStressRoute = 0;
    block_ = calc::DesignColumn(1, k_);
    EXPECT_FLOAT_EQ(Block().EffectiveLength, 2.9f - 0.3f);
}

TEST_F(ColumnDesign, BearingCases) {
    // In ratioOrFcv a negative entry asks only for a positive value, and in recordMidLong -1 skips
    // the comparison. The -999 of the through column is a real expected value, the mark left in
    // the record when no bearing ratio applies.
    struct Case {
        const char* what;
        int16_t through, bearingKind, shortTermCheck, strict, sill;
        float area;
        std::array<float, 4> ratioOrFcv;  // bearing ratios, or Fcv when fcv is set
        bool fcv;
        float recordMidLong;
        const char* logged;
    };
    // The ratio reported when there is no capacity to divide by; it is large enough to fail the
    // check.
    const float big = 1e30f;
    const Case cases[] = {
        {"through column", 1, 0, 1, 1, 5, 0, {0, 0, 0, 0}, false, -999.0f, nullptr},
        {"built-up column without area",
         0,
         1,
         1,
         1,
         5,
         0,
         {big, big, big, big},
         false,
         big,
         nullptr},
        {"short-term bearing not checked", 0, 0, 0, 1, 5, 0, {-1, 0, -1, 0}, false, -1, nullptr},
        {"small sinking at the lowest storey",
         0,
         0,
         1,
         0,
         5,
         0,
         {300, 400, 300, 400},
         true,
         -1,
         nullptr},
        {"sill kind 0",
         0,
         0,
         1,
         1,
         0,
         0,
         {big, big, big, big},
         false,
         big,
         "の柱の土台（横架材）の材種が不正です。"},
        {"sill kind 13",
         0,
         0,
         1,
         1,
         13,
         0,
         {big, big, big, big},
         false,
         big,
         "の柱の土台（横架材）の材種が不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases expect the same message, so without clearing the log the second would pass on
        // the message of the first.
        core::ClearCalcMessages();
        // The record and the global options carry over between iterations, so each case sets all
        // the inputs that vary, including those it leaves at their usual value.
        auto& col = Col();
        col.Through = c.through;
        col.BearingKind = c.bearingKind;
        col.BearingArea = c.area;
        core::general().ShortTermEmbedmentCheck = c.shortTermCheck;
        core::general().StrictLowestStoreyEmbedment = c.strict;
        calc::driver().StoreySillGrades[1] = c.sill;
        block_ = calc::DesignColumn(1, k_);
        for (std::size_t n = 0; n < 4; ++n) {
            // With small sinking allowed, the strengths 300 and 400 are 1.5 and 2.0 times the base
            // 200, where the strict long-term value would be 200 × 1.1 = 220.
            const float v = c.fcv ? Block().Fcv[n] : Block().BearingRatios[n];
            if (c.ratioOrFcv[n] >= 0) {
                EXPECT_FLOAT_EQ(v, c.ratioOrFcv[n]) << n;
            } else {
                EXPECT_GT(v, 0) << n;
            }
        }
        if (c.recordMidLong != -1) {
            EXPECT_FLOAT_EQ(Col().EndRatioMidLong, c.recordMidLong);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged));
        }
        // Sill kinds just outside the accepted range give a base strength of 0, which is what
        // drives the bearing ratios to 1e30.
        if (c.sill == 0 || c.sill == 13) {
            EXPECT_EQ(Block().BaseFcv, 0);
        }
    }
}

// A column is checked only against a capacity it has: a strength, size or bearing area of 0 or
// below (a strength typed below 0, a tenon larger than the column, a bearing area below 0, a
// size below 0) fails its checks with the ratio 1e30, never with a negative ratio or one of the
// magnitude, which would pass.
TEST_F(ColumnDesign, ACapacityOfZeroOrBelowFailsItsChecks) {
    struct Case {
        const char* what;
        std::function<void(core::ColumnRecord&)> set;
        bool axial, bearing;  // whether the axial and the bearing ratios fail
    };
    // A reference into the global strength table, so the lambdas below change what DesignColumn
    // reads. Index 0 is the compressive strength Fc and index 4 the bearing strength Fcv; each
    // affects only its own check.
    auto& strengths = core::general().TimberStrengthTable[5].Strengths;
    // The 120 mm tenon takes 144 cm² from a 110.25 cm² section, leaving a negative net area. The
    // size of -105 needs its own test because its square is again 110.25 and would look like a
    // sound section.
    const Case cases[] = {
        {"as given", [](core::ColumnRecord&) {}, false, false},
        {"Fc below 0", [&](core::ColumnRecord&) { strengths[0] = -2200; }, true, false},
        {"Fcv below 0", [&](core::ColumnRecord&) { strengths[4] = -600; }, false, true},
        {"a tenon larger than the column",
         [](core::ColumnRecord& c) { c.TenonWidth = c.TenonDepth = 120; }, false, true},
        {"a bearing area below 0",
         [](core::ColumnRecord& c) {
             // Kind 1 takes the bearing area from the record instead of deriving it from the
             // section and tenon.
             c.BearingKind = 1;
             c.BearingArea = -50;
         },
         false, true},
        {"a size below 0", [](core::ColumnRecord& c) { c.Size = -105; }, true, true},
    };
    // A copy, not a reference, so it keeps the original strengths while the cases overwrite the
    // table.
    const auto kept = strengths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case before the next is applied, so each one differs from the
        // baseline by its own change alone.
        strengths = kept;
        auto& col = Col();
        col.Size = 105, col.TenonWidth = 30, col.TenonDepth = 90;
        col.BearingKind = 0, col.BearingArea = 0;
        c.set(col);
        block_ = calc::DesignColumn(1, k_);
        for (std::size_t n = 0; n < 4; ++n) {
            if (c.axial)
                EXPECT_EQ(Block().AxialRatios[n], 1e30f) << n;
            else
                EXPECT_GT(Block().AxialRatios[n], 0) << n;
            if (c.bearing)
                EXPECT_EQ(Block().BearingRatios[n], 1e30f) << n;
            else
                EXPECT_GT(Block().BearingRatios[n], 0) << n;
        }
        EXPECT_EQ(Col().AxialRatioShort, c.axial ? 1e30f : Block().AxialRatios[1]);
    }
    // The table is global, so it is put back once the loop is done.
    strengths = kept;
}

TEST_F(ColumnDesign, SmallSinkingOnlyAtTheLowestStorey) {
    core::general().StrictLowestStoreyEmbedment = 0;
    // The second-storey column gets the same size and grade as the fixture's column, which leaves
    // the storey as the difference that decides between 200 × 1.1 = 220 and 1.5 × 200 = 300.
    const int16_t upper = Column(2, 2, 2);
    auto& c = core::plan().ColumnTable[2][upper];
    c.Size = 105, c.Grade = 5;
    block_ = calc::DesignColumn(2, upper);
    EXPECT_FLOAT_EQ(Block().Fcv[0], 200 * 1.1f);
    block_ = calc::DesignColumn(1, k_);
    EXPECT_FLOAT_EQ(Block().Fcv[0], 1.5f * 200);
}

TEST_F(ColumnDesign, WindBendingNeedsAnOuterWallRecord) {
    block_ = calc::DesignColumn(1, k_);
    // With no wind moment the combined ratio falls back to the short-term axial ratio, 12000 /
    // 55690, or about 0.22.
    const double axial = 12000 / (10.5 * 10.5 * 2200 / 3 * 2.0 / Omega());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Block().WindMoments[i], 0);
        EXPECT_NEAR(Block().CombinedRatios[i], axial, 1e-5);
    }
    // Marks that no bending check was made, as opposed to a ratio of 0.
    EXPECT_FLOAT_EQ(Col().MaxBendingRatio, -999.0f);

    // The record must exist before DesignColumn runs again, since the wind widths are taken from
    // it. The third width comes out as 1.8, not the sum 2.7.
    calc::AddLoadPathRecord(1, k_, 0, calc::kOuterWallSource, 1.8f, 0.9f, {}, {}, "");
    block_ = calc::DesignColumn(1, k_);
    const auto& b = Block();
    EXPECT_FLOAT_EQ(b.WindWidths[0], 1.8f);
    EXPECT_FLOAT_EQ(b.WindWidths[1], 0.9f);
    EXPECT_FLOAT_EQ(b.WindWidths[2], 1.8f);
    const double z = 10.5 * 10.5 * 10.5 / 6;
    // Midspan moment of a simply supported member, wL²/8, with 1000 N/m² over a width of 1.8 m:
    // 1892 N·m. The factor 100 below turns it into N·cm to match z in cm³, adding about 0.53 to
    // the axial 0.22.
    const double m0 = 2.9 * 2.9 * 1000 * 1.8 / 8;  // N·m
    EXPECT_NEAR(b.CombinedRatios[0], axial + m0 * 100 / (z * 2800 / 3 * 2.0), 1e-4);
    EXPECT_FLOAT_EQ(Col().MaxBendingRatio, b.CombinedRatios[0]);
}

TEST_F(ColumnDesign, GlulamSizeFactor) {
    core::general().TimberMaterialClass[5] = 1;
    block_ = calc::DesignColumn(1, k_);
    EXPECT_EQ(Block().SizeFactorState, 2);
    EXPECT_FLOAT_EQ(Block().SizeFactor, 1.0f);  // 15 cm row: 1.08, capped
    Col().Size = 500;
    block_ = calc::DesignColumn(1, k_);
    EXPECT_FLOAT_EQ(Block().SizeFactor, 0.93f);
    // The size stays at 500 here, so the return to 1.0 shows that the reduction depends on the
    // material class and not on size alone.
    core::general().TimberMaterialClass[5] = 7;
    block_ = calc::DesignColumn(1, k_);
    EXPECT_EQ(Block().SizeFactorState, 0);
    EXPECT_FLOAT_EQ(Block().SizeFactor, 1.0f);
}

// The shipped two-storey sample taken down with stand-in floors: three columns of the lowest
// storey checked by hand from their node loads.
class ColumnDesignSample : public loadstest::SampleSequence {};

TEST_F(ColumnDesignSample, LongTermRatioOfThreeColumnsByHand) {
    loadstest::LoadSampleHouse("two_storey_house.Jdt");
    const char* const stop = "the column check stops after the takedown";
    columntest::UseStandInFloorSteps();
    auto& st = calc::calcSteps();
    // Replaces the takedown step with one that does the real work and then throws to end the run
    // there. The node loads are then in place, and the test calls DesignColumn itself;
    // RunCalculation has to return normally after the throw for the rest to execute.
    st.TakeDownStoreyLoads = [&](calc::Run&, int16_t mode) {
        calc::TakeDownStoreyLoads(mode);
        throw core::RunError(0, stop);
    };
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();

    const auto& plan = core::plan();
    const auto& g = core::general();
    const auto& d = calc::driver();
    const int16_t s = plan.LowestStorey;
    ASSERT_GE(plan.ColumnCount[s], 3);
    int checked = 0;
    for (int16_t k = 0; k < plan.ColumnCount[s] && checked < 3; ++k) {
        // A reference, so the result fields read further down are those DesignColumn has just
        // written.
        const core::ColumnRecord& c = plan.ColumnTable[s][k];
        const double n0 = calc::takedown().NodeLoadTable(0, s, c.X, c.Y);
        // Deleted columns and those without a positive long-term load are passed over and do not
        // count towards the three.
        if (c.Deleted != 0 || n0 <= 0) continue;
        SCOPED_TRACE(testing::Message() << "column " << k);
        (void)calc::DesignColumn(s, k);  // writes the record's result fields
        const double dcm = c.Size / 10.0;
        // The record's length is in mm. Below 0.1 mm it counts as not given, and the storey height
        // is used, reduced by the height difference when the route is off.
        double lk = c.BucklingLength / 1000.0;
        if (lk < 0.0001)
            lk = d.StoreyHeights[s] -
                 (g.Routes.AllowableStressRoute != 0 ? 0 : g.StoreyHeightDifference);
        const double lambda = lk / (dcm / 3.46) * 100;
        // Written out again instead of calling ColumnBucklingFactor, so that an error there cannot
        // cancel out in the comparison.
        const double omega = lambda <= 30    ? 1
                             : lambda <= 100 ? 1 / (1.3 - 0.01 * lambda)
                                             : 1 / (0.3 / std::pow(lambda / 100, 2));
        const double fc3 =
            g.TimberStrengthTable[static_cast<std::size_t>(c.Grade)].Strengths[0] / 3.0;
        const double r0 =
            n0 / (dcm * dcm * fc3 * d.CaseStressFactors[0] * d.CaseStressFactors[1] / omega);
        EXPECT_NEAR(c.AxialRatioMidLong, r0, 1e-4 * r0);
        // The long-term force has to be the node load alone, with nothing added.
        EXPECT_FLOAT_EQ(c.AxialForceMidLong, static_cast<float>(n0));
        ++checked;
    }
    // Guards against a loop that passes because too few columns qualified for comparison.
    EXPECT_EQ(checked, 3);
}

}  // namespace
