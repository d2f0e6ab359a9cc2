// The two-storey sample with one corner of its upper storey cut off by a diagonal bearing wall,
// run through the calculation sequence with stand-in floors: the wall is replaced by a dummy
// column at the corner, the takedown runs once per storey from the top down to the base level
// and once more, the upper storey's dummy column is corrected once, and in polygon mode its load
// ends on the two real supports along its walls and from there reaches the foundation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/dummy_column.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

constexpr float kDiagonalSampleDead = 600;   // N/m2
constexpr float kDiagonalSampleLive = 1300;  // N/m2
const char* const kDiagonalSampleStop = "the diagonal-wall run stops after the takedowns";

// What one run of the sequence did.
struct DiagonalSampleRun {
    int takedowns = 0;
    std::vector<int16_t> corrections;
    std::vector<double> foundationLoads;  // polygon mode: G reaching the foundation, per takedown
    std::vector<float> dummyLoads;  // polygon mode: G of the dummy column's total, per takedown
};

class DiagonalSample : public loadstest::SampleSequence {
  protected:
    void SetUp() override {
        SampleSequence::SetUp();
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
        CutUpperCorner();
    }

    // The upper storey loses its column at (1, 9) and the bearing walls (1, 7)-(1, 9) and
    // (1, 9)-(3, 9), and gets a diagonal bearing wall from (1, 7) to (3, 9) instead.
    static void CutUpperCorner() {
        auto& plan = core::plan();
        auto removeWhere = [](auto& table, int16_t& count, auto match) {
            for (int16_t k = static_cast<int16_t>(count - 1); k >= 0; --k)
                if (match(table[k])) core::RemoveShifting(table, count, k);
        };
        removeWhere(plan.ColumnTable[2], plan.ColumnCount[2],
                    [](const core::ColumnRecord& c) { return c.X == 1 && c.Y == 9; });
        removeWhere(plan.BearingWallTable[2], plan.BearingWallCount[1],
                    [](const core::BearingWallRecord& w) {
                        return (w.X1 == 1 && w.X2 == 1 && w.Y1 == 7 && w.Y2 == 9) ||
                               (w.Y1 == 9 && w.Y2 == 9 && w.X1 == 1 && w.X2 == 3);
                    });
        auto& w = plan.BearingWallTable[2][plan.BearingWallCount[1]++];
        w = core::BearingWallRecord{};
        w.X1 = 1, w.Y1 = 7, w.X2 = 3, w.Y2 = 9;
        w.SheathingMultiplier = 2.5f;
    }

    static int16_t DummyEntry() {
        const auto& plan = core::plan();
        for (int16_t k = 0; k < plan.ColumnCount[2]; ++k)
            if (plan.ColumnTable[2][k].Deleted != 0) return k;
        return -1;
    }

    // G of the total lines of the lowest level's columns and struts and of the base sills.
    static double FoundationLoad() {
        const auto& plan = core::plan();
        const auto& lines = calc::polyLoads().MemberLoadLines;
        const int16_t lowest = calc::driver().LowestPlaneStorey;
        double sum = 0;
        for (int16_t k = 0; k < plan.ColumnCount[lowest]; ++k) {
            const int32_t total = calc::FirstTotalLine(plan.ColumnTable[lowest][k].MemberLoadHead);
            if (total >= 0) sum += lines[total].LoadG;
        }
        const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
        for (int16_t k = 0; k < plan.BeamCount[base]; ++k) {
            if (plan.BeamTable[base][k].Kind != core::beam_kind::kSill) continue;
            const int32_t total = calc::FirstTotalLine(plan.BeamTable[base][k].MemberLoadHead);
            if (total >= 0) sum += lines[total].LoadG;
        }
        return sum;
    }

    DiagonalSampleRun Run(bool polygonMode) {
        DiagonalSampleRun run;
        auto& st = calc::calcSteps();
        st.PrepareCalculation = [polygonMode](calc::Run&) {
            calc::PrepareCalculation();
            core::general().Routes.PolygonFloorDivision = polygonMode ? -1 : 0;
        };
        st.DivideFloorLoads = [](calc::Run&) {
            loadstest::RegisterGridStandInFloors(kDiagonalSampleDead, kDiagonalSampleLive);
        };
        st.DistributeFloorLoads = [](calc::Run&) {
            loadstest::RegisterPolygonStandInFloors(kDiagonalSampleDead, kDiagonalSampleLive);
        };
        st.BuildStoreyLoadItems = [](calc::Run&) { calc::SpreadWallWeights(); };
        st.TakeDownStoreyLoads = [&run](calc::Run&, int16_t mode) {
            calc::TakeDownStoreyLoads(mode);
            ++run.takedowns;
        };
        st.AssignLineAndExtraLoads = [&run](calc::Run&) {
            calc::AssignLineAndExtraLoads();
            ++run.takedowns;
            run.foundationLoads.push_back(FoundationLoad());
            run.dummyLoads.push_back(calc::GetColumnTotalLoads(2, DummyEntry())[0]);
        };
        st.DummyColumnCorrection = [&run](calc::Run&, int16_t storey) {
            calc::DummyColumnCorrection(storey);
            run.corrections.push_back(storey);
        };
        st.ComputeCentreOfGravity = [](calc::Run&) {
            throw core::RunError(0, kDiagonalSampleStop);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        const auto lines = MessageLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "斜め壁を変形します。"), lines.end());
        EXPECT_EQ(lines.back(), std::string("    Error!    ") + kDiagonalSampleStop);
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            EXPECT_EQ(lines[k].rfind("    Error!", 0), std::string::npos) << lines[k];
        return run;
    }
};

TEST_F(DiagonalSample, TheUpperCornerGetsADummyColumnAndTheTakedownRunsPerStoreyAndOnceMore) {
    const DiagonalSampleRun run = Run(false);
    const auto& d = calc::driver();
    ASSERT_EQ(d.DiagonalWallsPresent, -1);
    ASSERT_EQ(d.LowestPlaneStorey, 0);
    // From the top storey (2) down to the base level (0), and once more.
    EXPECT_EQ(run.takedowns, 4);
    EXPECT_EQ(run.corrections, std::vector<int16_t>{2});
    const int16_t dummy = DummyEntry();
    ASSERT_GE(dummy, 0);
    const auto& column = core::plan().ColumnTable[2][dummy];
    EXPECT_EQ(column.X, 1);
    EXPECT_EQ(column.Y, 9);
    // Grid mode has no load lines: nothing is moved, but the dummy column is marked.
    EXPECT_EQ(column.CorrectionNote, calc::kDummyColumnNote);
    EXPECT_FLOAT_EQ(column.CorrectionLoadG, 0);
}

TEST_F(DiagonalSample, InPolygonModeTheDummyColumnsLoadMovesToItsSupports) {
    const DiagonalSampleRun run = Run(true);
    EXPECT_EQ(run.takedowns, 4);
    EXPECT_EQ(run.corrections, std::vector<int16_t>{2});
    ASSERT_EQ(run.dummyLoads.size(), 4u);
    const float before = run.dummyLoads.front();
    EXPECT_GT(before, 1000);
    for (std::size_t k = 1; k < run.dummyLoads.size(); ++k)
        EXPECT_NEAR(run.dummyLoads[k], 0, 0.01) << k;
    // A dummy column hands nothing down: the first takedown misses its load, every takedown
    // after the correction carries it down through the real supports.
    const double first = run.foundationLoads.front();
    for (std::size_t k = 1; k < run.foundationLoads.size(); ++k)
        EXPECT_NEAR(run.foundationLoads[k], first + before, 1e-5 * first) << k;

    // The supports along the two walls: the columns at (3, 9) and (1, 7), 1.82 m away each.
    const auto& plan = core::plan();
    float shares = 0;
    for (int16_t k = 0; k < plan.ColumnCount[2]; ++k) {
        const auto& c = plan.ColumnTable[2][k];
        if (c.Deleted != 0) {
            EXPECT_FLOAT_EQ(c.CorrectionLoadG, -before);
            continue;
        }
        if ((c.X == 3 && c.Y == 9) || (c.X == 1 && c.Y == 7)) {
            EXPECT_FLOAT_EQ(c.CorrectionLoadG, before / 2) << c.X << "," << c.Y;
            EXPECT_EQ(c.CorrectionNote, calc::kDummyColumnNote);
        }
        shares += c.CorrectionLoadG;
    }
    EXPECT_FLOAT_EQ(shares, before);
}

}  // namespace
