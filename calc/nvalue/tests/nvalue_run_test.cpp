/*
 * Drives the N-value calculation from hand-built grid models and from sample houses, then reads
 * back its settings, column records and message log. The small models place posts and walls first,
 * then either gather one grid line after Prepare or compute everything, because the gathering
 * reads what was placed before it. A record is addressed by direction, grid line, storey and
 * position on the line, so a column shows up twice: once on its X line and once on its Y line. The
 * sample-house tests use this to compare the two records with each other. They also separate a run
 * that is aborted from one that finishes with a counted error.
 */
#include "calc/nvalue/nvalue_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/preparation.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/members/tie_down_hardware.h"
#include "calc/nvalue/tests/nvalue_fixture.h"
#include "core/message_log.h"

namespace {

using nvaluetest::NValueFixture;

class NValueGathering : public NValueFixture {
  protected:
    // Matches a whole log line, leading blanks included. A message indented by four spaces is
    // found only if the expected text has the same four spaces.
    static bool Logged(const std::string& text) {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

TEST_F(NValueGathering, DirectionsTellWhichGridLinesCarryWalls) {
    struct Case {
        const char* what;
        std::vector<std::vector<int16_t>> walls;  // storey, x1, y1, x2, y2
        int16_t directions;
    };
    const Case cases[] = {
        {"on X grid lines only", {{1, 2, 1, 2, 4}, {2, 5, 1, 5, 3}}, 2},
        {"on Y grid lines only", {{1, 1, 2, 4, 2}}, 1},
        {"both", {{1, 2, 1, 2, 4}, {2, 1, 2, 4, 2}}, 3},
        {"a diagonal wall only", {{1, 1, 1, 3, 3}}, 0},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a model without the walls of the case before it. Otherwise the Y-only
        // case would still see the X-line walls and give 3 instead of 1.
        SetUp();
        for (const auto& w : c.walls) Wall(w[0], w[1], w[2], w[3], w[4], 1, 1);
        ComputeAll();
        EXPECT_EQ(T().NValueDirections, c.directions) << c.what;
    }
}

// A wall from X2 to X5 on line Y1 flags its two ends only; the wall's fields go to the record
// where it starts.
TEST_F(NValueGathering, AWallFlagsItsTwoEndsOnly) {
    Storeys(1);
    // Posts also stand at X3 and X4, between the wall's ends, so flagging every column along the
    // wall would show up as extra entries in the flagged list.
    for (int16_t x = 2; x <= 5; ++x) Post(1, x, 1);
    // The reference lets the remaining fields be filled in before Prepare. The two multipliers
    // differ so that swapping them would be noticed.
    auto& w = Wall(1, 2, 1, 5, 1, 2.0f, 1.5f);
    w.BracingSystem = 1;
    w.ProprietaryHighMultiplier = 20;
    w.ProprietaryLowMultiplier = 15;
    w.ProprietaryOrientation = 1;
    w.BracingCode = 0x0102;
    Prepare();
    calc::GatherFrameLine(1, 1);
    std::vector<int> flagged;
    for (int k = 1; k <= 8; ++k)
        if (R(1, 1, 1, k).NValueFlag != 0) flagged.push_back(k);
    EXPECT_EQ(flagged, (std::vector<int>{2, 5}));
    const auto& start = R(1, 1, 1, 2);
    // Wall numbers count from zero: 0 is the first wall placed and -1 means no wall. A test for
    // nonzero would therefore misread both values.
    EXPECT_EQ(start.StartingWall, 0);
    EXPECT_EQ(start.EndingWall, -1);
    EXPECT_EQ(start.WallOtherEnd, 5);
    EXPECT_FLOAT_EQ(start.WallMultiplier[0], 2.0f);
    EXPECT_FLOAT_EQ(start.WallMultiplier[1], 1.5f);
    EXPECT_FLOAT_EQ(start.WallSheathing, 2.0f);
    EXPECT_EQ(start.WallBracingSystem, 1);
    EXPECT_EQ(start.WallHighMultiplier, 20);
    EXPECT_EQ(start.WallLowMultiplier, 15);
    EXPECT_EQ(start.WallOrientation, 1);
    EXPECT_EQ(start.WallBracingCode, 0x0102);
    const auto& end = R(1, 1, 1, 5);
    EXPECT_EQ(end.EndingWall, 0);
    EXPECT_EQ(end.StartingWall, -1);
    // The column index is the post's place in its storey's list. X2 was placed first and has 0, X3
    // has 1, and X6 has no post and gives -1.
    EXPECT_EQ(R(1, 1, 1, 3).ColumnIndex, 1);
    EXPECT_EQ(R(1, 1, 1, 6).ColumnIndex, -1);
    // The same columns seen from the X grid lines carry no wall.
    calc::GatherFrameLine(0, 3);
    // On an X line the position is the Y number, so this is the post at X3, Y1 again, with the
    // same index 1 as on the Y line.
    EXPECT_EQ(R(0, 3, 1, 1).ColumnIndex, 1);
    EXPECT_EQ(R(0, 3, 1, 1).NValueFlag, 0);
}

// A wall end in storey 3 flags the columns under it storey by storey; a storey without a
// column there stops the flag.
TEST_F(NValueGathering, AFlagTravelsDownThroughColumnsAndStopsAtAMissingOne) {
    Storeys(3);
    for (int s = 1; s <= 3; ++s) Post(s, 1, 1);
    // At X3 only storeys 3 and 1 have a post. The gap in storey 2 keeps the flag from reaching
    // storey 1, although a column stands there.
    Post(3, 3, 1);
    Post(1, 3, 1);
    Wall(3, 1, 1, 3, 1, 1, 1);
    Prepare();
    calc::GatherFrameLine(1, 1);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(R(1, 1, s, 1).NValueFlag, -1) << s;
    EXPECT_EQ(R(1, 1, 3, 3).NValueFlag, -1);
    EXPECT_EQ(R(1, 1, 2, 3).NValueFlag, 0);
    EXPECT_EQ(R(1, 1, 2, 3).ColumnIndex, -1);
    EXPECT_EQ(R(1, 1, 1, 3).NValueFlag, 0);
    // The record is still filled for the column: in storey 1 the post at X1 was placed first, so
    // the one at X3 has index 1. Only the flag is absent.
    EXPECT_EQ(R(1, 1, 1, 3).ColumnIndex, 1);
}

// Setting 1 makes the column a corner and setting 2 denies it, whatever the cells say. With no
// setting the surrounding cells decide: three outside cells make X3 a corner, none leaves X4 an
// ordinary column.
TEST_F(NValueGathering, CornerFlagFollowsTheColumnSettingOrTheOutside) {
    Storeys(1);
    Post(1, 1, 1).ExternalCorner = 1;
    Post(1, 2, 1).ExternalCorner = 2;
    Post(1, 3, 1);
    Post(1, 4, 1);
    // Cells run four to a grid step, so X2, Y1 lies at (8, 4) and the offsets of 2 reach the four
    // cells diagonally around it. All four are outside, yet setting 2 keeps the flag at 0.
    for (int dx : {2, -2})
        for (int dy : {2, -2}) Cell(1, 8 + dx, 4 + dy) = core::cell_bit::kOutside;  // around X2
    Cell(1, 12 + 2, 4 + 2) = core::cell_bit::kOutside;                              // X3: 3 of 4
    Cell(1, 12 - 2, 4 + 2) = core::cell_bit::kOutside;
    Cell(1, 12 + 2, 4 - 2) = core::cell_bit::kOutside;
    Prepare();
    calc::GatherFrameLine(1, 1);
    EXPECT_EQ(R(1, 1, 1, 1).CornerFlag, -1);
    EXPECT_EQ(R(1, 1, 1, 2).CornerFlag, 0);
    EXPECT_EQ(R(1, 1, 1, 3).CornerFlag, -1);
    EXPECT_EQ(R(1, 1, 1, 4).CornerFlag, 0);
}

// Storey 1 of a building on a concrete ground storey is not calculated.
TEST_F(NValueGathering, ARecordBelowTheLowestStoreyStaysEmpty) {
    core::plan().LowestStorey = 2;
    Post(1, 1, 1);
    Post(1, 3, 1);
    Post(2, 1, 1);
    Post(2, 3, 1);
    Wall(1, 1, 1, 3, 1, 2, 2);
    Wall(2, 1, 1, 3, 1, 2, 2);
    ComputeAll();
    EXPECT_EQ(R(1, 1, 2, 1).NValueFlag, -1);
    EXPECT_GT(R(1, 1, 2, 1).Tension[0], 0);
    // Position 0 is checked along with the grid positions, since no part of the skipped storey's
    // row may be written.
    for (int k = 0; k <= 8; ++k) {
        const auto& r = R(1, 1, 1, k);
        EXPECT_EQ(r.NValueFlag, 0) << k;
        // Here 0 is the value of an untouched record, not the first column. Gathering would have
        // written -1 at the positions without a post.
        EXPECT_EQ(r.ColumnIndex, 0) << k;
        EXPECT_FLOAT_EQ(r.Tension[0], 0) << k;
        EXPECT_FLOAT_EQ(r.CarriedTension[0], 0) << k;
    }
}

// A closed pair of brackets at the front is dropped along with the blanks around the rest, so "
// (a) X2 " becomes "X2". An unclosed bracket stays. If nothing is left, the label falls back to
// the axis letter and number between dollar signs, as "()" on Y5 gives "$Y5$".
TEST_F(NValueGathering, LineLabelsFromTheTypedNames) {
    struct Case {
        int d, k;
        const char* typed;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, "(1)X1", "X1", "X1"},
        {0, 2, "  (a) X2 ", "X2", "X2"},
        {0, 3, "", "", "$X3$"},
        {1, 4, "(open", "(open", "(open"},
        {1, 5, "()", "", "$Y5$"},
        {1, 6, " Y6 ", "Y6", "Y6"},
        {1, 7, "通り七", "通り七", "通り七"},
    };
    auto& plan = core::plan();
    for (const Case& c : cases) plan.GridNamesTyped(c.d, c.k) = c.typed;
    calc::TakeNValueSettings();
    const auto& s = T().Settings;
    for (const Case& c : cases) {
        // The typed text is kept unchanged beside the shortened name, so both forms remain
        // available from one snapshot.
        EXPECT_EQ(s.NValueGridNames(c.d, c.k), c.typed);
        EXPECT_EQ(s.NValueLineNames(c.d, c.k), c.name) << c.typed;
        EXPECT_EQ(s.NValueLineLabels(c.d, c.k), c.label) << c.typed;
    }
}

TEST_F(NValueGathering, SettingsAreFrozenAtTheStart) {
    auto& d = calc::driver();
    d.StoreyHeights[1] = 2.9f;
    d.StoreyHeights[2] = 2.8f;
    core::general().ShowHardwareOnPlan = 1;
    calc::TakeNValueSettings();
    calc::CheckStoreyHeightsGiven();
    EXPECT_EQ(T().AllHeightsGiven, -1);
    // These changes come after the snapshot. The expectations below must still see 1 and 2.8, the
    // values at the time it was taken.
    core::general().ShowHardwareOnPlan = 0;
    d.StoreyHeights[2] = 0;
    EXPECT_EQ(T().Settings.ShowHardwareOnPlan, 1);
    EXPECT_FLOAT_EQ(T().Settings.StoreyHeights[2], 2.8f);
    EXPECT_EQ(T().Settings.CalcMode, calc::calc_mode::kNValueBuilding);
    // A height below 0.0001 m in a calculated storey switches to the table.
    calc::TakeNValueSettings();
    calc::CheckStoreyHeightsGiven();
    EXPECT_EQ(T().AllHeightsGiven, 0);
}

// The run refuses before its tables: above four storeys and with diagonal walls.
TEST_F(NValueGathering, RefusalsEndTheRunBeforeAnyTable) {
    struct Case {
        const char* what;
        bool fiveStoreys;
        bool diagonal;
        const char* line;
    };
    const Case cases[] = {
        {"five storeys", true, false, "    Error!    ５層以上の物件はN値計算出来ません。"},
        {"a diagonal bearing wall", false, true, "斜め壁の在る物件はN値計算出来ません。"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Without this, a start message logged in an earlier case could decide the outcome of the
        // last check.
        core::ClearCalcMessages();
        Wall(1, 1, 1, 1, 4, 1, 1);
        if (c.diagonal) Wall(2, 1, 1, 3, 3, 1, 1);
        if (c.fiveStoreys) core::plan().TopStorey = 5;
        calc::RunNValueCalculation();
        const auto& d = calc::driver();
        // A refusal sets the abort flag but leaves the error count at 0. Callers must look at both
        // values to tell how a run ended.
        EXPECT_EQ(d.RunMode, 2) << c.what;
        EXPECT_EQ(d.CalcAbort, 1) << c.what;
        EXPECT_EQ(d.NValueErrorCount, 0) << c.what;
        EXPECT_TRUE(Logged(c.line)) << c.what;
        // The empty table and the absent start message together show that the run returned before
        // allocating or announcing anything.
        EXPECT_TRUE(T().ColumnEndTable.Empty()) << c.what;
        EXPECT_FALSE(Logged("Ｎ値計算を行います。")) << c.what;
    }
}

// The shipped houses in both modes: the run completes and its records agree with each other
// and with the hardware tables.
class NValueSample : public loadstest::TwoStoreySample {};

TEST_F(NValueSample, BothModesRunAndTheRecordsAgree) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"})
        for (const int16_t mode :
             {calc::calc_mode::kNValueBuilding, calc::calc_mode::kNValueMembers}) {
            SCOPED_TRACE(std::string(file) + " mode " + std::to_string(mode));
            SetUp();
            loadstest::LoadSampleHouse(file);
            core::ClearCalcMessages();
            auto& d = calc::driver();
            d.CalcMode = mode;
            calc::PrepareCalculation();
            calc::RunNValueCalculation();
            // An aborted run may leave no records, so the test stops here instead of reading them
            // below.
            ASSERT_EQ(d.CalcAbort, 0) << mode;
            EXPECT_EQ(d.NValueErrorCount, 0) << mode;
            const auto& t = calc::nvalue();
            EXPECT_EQ(t.NValueDirections, 3) << mode;
            const auto& plan = core::plan();
            const auto& s = t.Settings;
            int flagged = 0, pulling = 0;
            for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey) {
                for (int i = 0; i < plan.ColumnCount[storey]; ++i) {
                    const auto& col = plan.ColumnTable[storey][i];
                    // The first record lies on the column's X line at position Y, the second on
                    // its Y line at position X. The line and position arguments therefore trade
                    // places.
                    const auto& a = calc::ColumnEnd(0, col.X, storey, col.Y);
                    const auto& b = calc::ColumnEnd(1, col.Y, storey, col.X);
                    // This is asserted because the comparisons below mean something only if both
                    // records belong to column i.
                    ASSERT_EQ(a.ColumnIndex, i);
                    ASSERT_EQ(b.ColumnIndex, i);
                    // Corner flag and hardware describe the column itself, so they must be equal
                    // in both directions, while N values and tensions may differ.
                    EXPECT_EQ(a.CornerFlag, b.CornerFlag);
                    EXPECT_EQ(a.HardwareCode, b.HardwareCode);
                    EXPECT_EQ(a.HardwareStatus, b.HardwareStatus);
                    EXPECT_EQ(a.HardwareName, b.HardwareName);
                    for (const auto* r : {&a, &b}) {
                        if (r->NValueFlag == 0) continue;
                        ++flagged;
                        for (std::size_t c = 0; c <= 1; ++c) {
                            // The tension is recomputed from the stored N value with the storey's
                            // own rule, which catches a record where only one of the two was
                            // updated.
                            EXPECT_FLOAT_EQ(r->Tension[c],
                                            calc::TensionFromNValue(static_cast<int16_t>(storey),
                                                                    r->NValue[c]));
                            EXPECT_GE(r->MultiplierDifference[c], 0);
                            if (r->Tension[c] > 0) ++pulling;
                        }
                    }
                    // One piece of hardware serves both directions, so the larger tension counts.
                    // The table holds it negated: a maximum of 5.0 must appear there as a value
                    // between -5.11 and -4.89.
                    const float e = std::max(a.MaxTotalTension, b.MaxTotalTension);
                    const float force =
                        calc::tieDown().HardwareForceTable(1, 1, storey, col.X, col.Y);
                    EXPECT_NEAR(force, -e, 0.11f);
                }
            }
            // Without these two counts, a house in which no column was flagged or pulled would
            // pass the loops above unchecked.
            EXPECT_GT(flagged, 0) << mode;
            EXPECT_GT(pulling, 0) << mode;
        }
}

// The same house without its bearing walls has no valid member: one error, no hardware.
TEST_F(NValueSample, WithoutBearingWallsTheRunCountsAnError) {
    auto& plan = core::plan();
    // Wall counts are stored from index 0 for storey 1, unlike the column counts, which are
    // indexed by the storey number itself.
    for (int s = 1; s <= 4; ++s) plan.BearingWallCount[s - 1] = 0;
    core::ClearCalcMessages();
    auto& d = calc::driver();
    d.CalcMode = calc::calc_mode::kNValueBuilding;
    calc::PrepareCalculation();
    calc::CreateHardwareForceTable();
    // The -5 is a marker. The table has to exist before it can be written, and the marker has to
    // be in place before the run.
    calc::tieDown().HardwareForceTable(1, 1, 1, 1, 1) = -5;
    calc::RunNValueCalculation();
    // Finding no valid member does not abort the run: the abort flag stays 0 and the error count
    // rises to 1, the reverse of a refusal.
    EXPECT_EQ(d.CalcAbort, 0);
    EXPECT_EQ(d.NValueErrorCount, 1);
    EXPECT_EQ(calc::nvalue().NValueDirections, 0);
    const auto lines = MessageLines();
    // At least the start message and the error are expected, and the check also keeps lines.back()
    // from being called on an empty list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ｎ値計算を行います。"), lines.end());
    EXPECT_EQ(lines.back(), "    Error!    有効な部材がありません。");
    // No hardware was chosen: the uplift table is as it was.
    EXPECT_FLOAT_EQ(calc::tieDown().HardwareForceTable(1, 1, 1, 1, 1), -5);
}

// An error of the framing-plan check ends the run before the N values.
TEST_F(NValueSample, APlanCheckErrorEndsTheRun) {
    // A single column with an invalid grade is enough to stop the run, even though the rest of the
    // house is unchanged.
    core::plan().ColumnTable[1][0].Grade = 99;
    core::ClearCalcMessages();
    auto& d = calc::driver();
    d.CalcMode = calc::calc_mode::kNValueMembers;
    calc::PrepareCalculation();
    calc::RunNValueCalculation();
    EXPECT_GT(d.CalcAbort, 0);
    const auto lines = MessageLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               // Only this part of the message is searched for, so the test does
                               // not depend on the text around it.
                               return l.find("の柱の材種が不正です。") != std::string::npos;
                           }),
              lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Ｎ値計算を行います。"), lines.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Ｎ値計算を中止しました。");
    EXPECT_TRUE(calc::nvalue().ColumnEndTable.Empty());
}

}  // namespace
