/*
 * Checks what is derived from the general items and the plan ahead of a calculation: cleared
 * counters, storey levels, beam level names, wall-quantity and stress factors, the scale class and
 * the kinds in use. Tests change inputs of a default project, call PrepareCalculation and read the
 * driver state; the level tests call ComputeStoreyLevels after it. A test that changes an input
 * later has to prepare again. The driver state is one shared object, so a reference taken once
 * shows the values of the latest run.
 */
#include "calc/driver/preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "report_engine/line_engine.h"

namespace {

class Preparation : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetAppState();
        core::AllocateDataModel();
        // Defaults are loaded before Storeys is called, so the two storeys set there are the ones
        // that count.
        datafile::ResetToDefaults();
        calc::driver() = calc::DriverState{};
        Storeys(2, false);
    }
    static void Storeys(int16_t count, bool penthouse) {
        auto& plan = core::plan();
        plan.StoreyCount = count;
        plan.PenthouseOn = penthouse ? 1 : 0;
        plan.StructureKind = 1;
    }
    static float Factor(int n, int s, int heavyRoof, int heavySnow) {
        // n is the number of storeys in the building and s the storey asked for; the two flags
        // choose between light and heavy roof and between normal and heavy snow.
        return calc::driver().WallQuantityFactors[static_cast<size_t>(
            calc::WallQuantityFactorIndex(n, s, heavyRoof, heavySnow))];
    }
};

TEST_F(Preparation, EveryRunStartsFromClearedCounters) {
    auto& d = calc::driver();
    // SetUp has just made a fresh driver state, so the fields need nonzero values first; otherwise
    // the test would pass without any clearing.
    d.InputErrorCount = d.CheckErrorCount = d.CalcAbort = d.FloorDivisionAbort = 3;
    d.MemberDesignDone = d.SecondaryDesignDone = -1;
    // The failed checks of the last report: a calculation that fails nothing ends "ＯＫ！".
    report::engine::lineEngine().NgCount = 4;
    // The error lines of the last calculation, still in the log: they close no later one.
    core::AddMessageLine("    Error!    地耐力が不足しています。");
    calc::PrepareCalculation();
    EXPECT_EQ(d.InputErrorCount + d.CheckErrorCount + d.CalcAbort + d.FloorDivisionAbort, 0);
    EXPECT_EQ(report::engine::lineEngine().NgCount, 0);
    EXPECT_EQ(core::app().ErrorLineCount, 0);
    EXPECT_EQ(d.MemberDesignDone, 0);
    EXPECT_EQ(d.SecondaryDesignDone, 0);
    EXPECT_EQ(core::plan().TopStorey, 2);
}

// A second calculation in one session: the beam-end hardware the first one needed is not
// taken for the second one's.
TEST_F(Preparation, SecondCalculationStartsWithoutTheFirstOnesBeamHardware) {
    calc::beamDesign().JointHardwareInUse = -1;
    calc::PrepareCalculation();
    EXPECT_EQ(calc::beamDesign().JointHardwareInUse, 0);
}

// A first floor below ground counts in the levels but is folded into the first storey for the
// mid-heights.
TEST_F(Preparation, StoreyLevelsFoldAFirstFloorBelowGround) {
    auto& g = core::general();
    // Entry 0 is the height of the first floor and the storey heights follow: -0.3 + 3.0 = 2.7,
    // then 2.7 + 3.0 = 5.7.
    g.StoreyHeights = {-0.3f, 3.0f, 3.0f, 0.0f};
    g.EaveHeight = 5.7f;
    g.MaxHeight = 7.7f;
    calc::PrepareCalculation();
    calc::ComputeStoreyLevels();
    const auto& d = calc::driver();
    EXPECT_FLOAT_EQ(d.StoreyLevels[1], -0.3f);
    EXPECT_FLOAT_EQ(d.StoreyLevels[2], 2.7f);
    EXPECT_FLOAT_EQ(d.StoreyLevels[3], 5.7f);  // the roof
    EXPECT_FLOAT_EQ(d.StoreyTopLevels[3], 7.7f);
    // Measured from 0 instead of from the floor at -0.3: 2.7 / 2 = 1.35, where the unfolded middle
    // would be 1.2.
    EXPECT_FLOAT_EQ(d.StoreyMidHeights[1], 1.35f);
    // Halfway between the levels 2.7 and 5.7.
    EXPECT_FLOAT_EQ(d.StoreyMidHeights[2], 4.2f);
}

TEST_F(Preparation, APenthouseTakesItsHeightInTheStoreyTables) {
    Storeys(3, true);
    auto& g = core::general();
    g.StoreyHeights = {0.5f, 2.9f, 2.8f, 2.8f};
    g.EaveHeight = 9.0f;
    g.PenthouseHeight = 2.5f;
    g.PenthouseMaxHeight = 11.9f;
    calc::PrepareCalculation();
    calc::ComputeStoreyLevels();
    const auto& d = calc::driver();
    // The penthouse counts as one more storey on top of the three.
    EXPECT_EQ(core::plan().TopStorey, 4);
    EXPECT_FLOAT_EQ(d.StoreyHeights[4], 2.5f);
    EXPECT_FLOAT_EQ(d.BeamTopHeights[4], 2.5f);
    // 0.5 + 2.9 + 2.8 + 2.8 = 9.0 at the eaves, and the penthouse adds its 2.5.
    EXPECT_FLOAT_EQ(d.StoreyLevels[5], 11.5f);
    // The penthouse runs from 9.0 to 11.5, with its middle at 10.25. The next value is the middle
    // between 11.5 and its highest point: (11.5 + 11.9) / 2 = 11.7.
    EXPECT_FLOAT_EQ(d.PenthouseMidHeights[0], 10.25f);
    EXPECT_FLOAT_EQ(d.PenthouseMidHeights[1], 11.7f);
    EXPECT_EQ(d.BeamLevelNames[3], "小屋梁");
    EXPECT_EQ(d.BeamLevelNames[4], "PH小屋梁");
    EXPECT_EQ(d.BeamLevelNames[7], "屋根梁");
    EXPECT_EQ(d.BeamLevelNames[8], "PH屋根梁");
    EXPECT_EQ(core::general().StoreyHeights[3], 2.8f);  // the input is left as entered
}

TEST_F(Preparation, BeamLevelNamesOfATwoStoreyBuilding) {
    calc::PrepareCalculation();
    const auto& d = calc::driver();
    // Levels 0 to 3 are named after the floor they carry, so level 1 is ２階梁, but level 2 closes
    // the top storey here and becomes 小屋梁. Levels 5 to 7 are the roofs of storeys 1 to 3. Levels 4
    // and 8 have no name without a penthouse.
    const std::vector<std::string> names = {"１階梁",     "２階梁", "小屋梁",     "４階梁", "",
                                            "１階屋根梁", "屋根梁", "３階屋根梁", ""};
    const std::vector<std::string> floorNames = {"１階床梁",   "２階床梁",   "小屋梁",
                                                 "４階床梁",   "",           "１階屋根梁",
                                                 "２階屋根梁", "３階屋根梁", ""};
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(d.BeamLevelNames[level], names[static_cast<size_t>(level)]) << level;
        EXPECT_EQ(d.BeamLevelFloorNames[level], floorNames[static_cast<size_t>(level)]) << level;
    }
}

TEST_F(Preparation, WallQuantityFactorsFollowRoofAndSnow) {
    auto& g = core::general();
    calc::PrepareCalculation();
    EXPECT_FLOAT_EQ(Factor(2, 1, 1, 0), 0.33f);
    EXPECT_FLOAT_EQ(Factor(3, 3, 0, 0), 0.18f);
    EXPECT_EQ(Factor(4, 1, 0, 0), 0.0f);  // four storeys have none
    struct Case {
        int16_t depth;
        float oneStorey, threeStoreysTop;
    };
    // From depth 100 to 150 the one-storey factor rises by 0.07. At that rate 250 would give 0.46,
    // but 0.39 is expected, so the rise is capped. The three-storey value likewise stops at 0.55
    // instead of 0.65.
    for (const Case& c :
         {Case{100, 0.25f, 0.35f}, Case{150, 0.32f, 0.45f}, Case{250, 0.39f, 0.55f}}) {
        SCOPED_TRACE(c.depth);
        g.HeavySnowArea = -1;
        g.SnowDepth = c.depth;
        calc::PrepareCalculation();
        EXPECT_NEAR(Factor(1, 1, 0, 1), c.oneStorey, 1e-6);
        // In heavy snow the roof weight makes no difference to the one-storey factor.
        EXPECT_NEAR(Factor(1, 1, 1, 1), c.oneStorey, 1e-6);
        EXPECT_NEAR(Factor(3, 3, 0, 1), c.threeStoreysTop, 1e-6);
        EXPECT_FLOAT_EQ(Factor(2, 1, 1, 0), 0.33f);  // the other state keeps its values
    }
}

TEST_F(Preparation, LoadCaseTextsAndFactorsFollowTheSnowArea) {
    auto& d = calc::driver();
    calc::PrepareCalculation();
    EXPECT_EQ(d.LoadCaseSuffixes[0], " (長期)");
    EXPECT_EQ(d.LoadCaseSuffixes[2], "");
    EXPECT_EQ(d.LoadCaseLabels[4], "");
    EXPECT_FLOAT_EQ(d.CaseStressFactors[0], 1.0f);
    EXPECT_FLOAT_EQ(d.BeamCaseStressFactors[0], 1.1f);
    core::general().HeavySnowArea = -1;
    calc::PrepareCalculation();
    EXPECT_EQ(d.LoadCaseSuffixes[2], " (長期)");
    EXPECT_EQ(d.LoadCaseLabels[4], "  長期    ");
    EXPECT_FLOAT_EQ(d.CaseStressFactors[0], 1.3f);
    // The beam factor is 1.1 times the case factor: 1.1 * 1.0 before and 1.1 * 1.3 = 1.43 now.
    EXPECT_FLOAT_EQ(d.BeamCaseStressFactors[0], 1.43f);
}

TEST_F(Preparation, BuildingScaleClassByAreaStoreysAndNotice) {
    auto& g = core::general();
    struct Case {
        float area;
        int16_t storeys, notice, expected;
    };
    // An area of exactly 500 still gives class 2 and 500.1 gives class 1; three storeys give class
    // 1 even at 100. The last case stays within both limits, so its 0 comes from the notice flag.
    for (const Case& c : {Case{500.0f, 2, 0, 2}, Case{500.1f, 2, 0, 1}, Case{100.0f, 3, 0, 1},
                          Case{100.0f, 2, -1, 0}}) {
        SCOPED_TRACE(c.area);
        Storeys(c.storeys, false);
        g.SummaryAreas[0] = c.area;
        g.Notice1791Bracing = c.notice;
        calc::PrepareCalculation();
        EXPECT_EQ(calc::driver().BuildingScaleClass, c.expected);
    }
}

TEST_F(Preparation, TimberKindsInUse) {
    auto& plan = core::plan();
    auto& g = core::general();
    g.BeamTimberKinds = {5, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // the list ends at the first 0
    core::ColumnRecord& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
    c.Grade = 8;
    // A sill grade counts only once the column's OutputResult is set: 7 is absent from the first
    // result and appears in the second.
    c.SillGrade = 7;
    core::BeamRecord& b = plan.BeamTable[0][plan.BeamCount[0]++];
    b.Grade = 9;
    calc::PrepareCalculation();
    auto used = [] {
        std::vector<int> kinds;
        for (int k = 1; k <= 12; ++k)
            if (calc::driver().UsedTimberKinds[k] != 0) kinds.push_back(k);
        return kinds;
    };
    // Kind 1 is the sill grade of every storey in a new project.
    EXPECT_EQ(used(), (std::vector<int>{1, 5, 8, 9}));
    plan.ColumnTable[1][0].OutputResult = -1;
    calc::PrepareCalculation();
    EXPECT_EQ(used(), (std::vector<int>{1, 5, 7, 8, 9}));
}

TEST_F(Preparation, FloorKindsAndUsesInUse) {
    auto& plan = core::plan();
    auto& g = core::general();
    // A special kind on a roof level marks its own number, 4, as in use, while the ordinary floor
    // below marks none.
    plan.JoistPanelGrid(6, 2, 3).FloorCode = core::floor_kind::Special(4);
    plan.JoistPanelGrid(1, 2, 3).FloorCode = core::floor_kind::kFloor;
    plan.ColumnTable[1][plan.ColumnCount[1]++].X = 5;  // the grid extent reaches the cells
    plan.ColumnTable[1][0].Y = 5;
    // User-defined uses are coded from 21 upward: 23 marks use 3, and the 21 below marks use 1.
    g.StoreyUses[2] = 23;
    g.OtherFloorUses[5] = 21;
    calc::PrepareCalculation();
    const auto& d = calc::driver();
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(d.UsedOtherLoadKinds[k], k == 4 ? -1 : 0) << k;
    for (int u = 1; u <= 4; ++u) EXPECT_EQ(d.UsedUserUses[u], u == 1 || u == 3 ? -1 : 0) << u;
}

}  // namespace
