/*
 * Checks how the building's storey settings turn into names and used-level flags, and how grid
 * lines are coded, named, measured and saved. Nearly all of it goes through the one global plan: a
 * test writes input fields, calls a core function and reads the derived fields back from the same
 * object. The fixtures therefore reset the core state and allocate the tables before each test.
 * Only the grid count codes are plain conversions that need no plan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

// The reset comes first and the allocation second, so the tests can index the plan's tables at
// once and see nothing from an earlier test.
class PlanLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        core::AllocateDataModel();
    }
};

// The first three fields are the input and the rest is what SetStoreyNames must derive from it.
// Names are indexed by storey, with entry 0 for the foundation, so both lists hold top + 1
// entries.
struct StoreyCase {
    int16_t storeyCount;
    int16_t penthouse;
    int16_t structureKind;
    int16_t lowest;
    int16_t top;
    std::vector<std::string> storeyNames;  // entries 0..top
    std::vector<std::string> levelNames;   // entries 0..top
    std::vector<int> usedLevels;
};

TEST_F(PlanLevels, StoreyAndLevelNames) {
    // The used levels follow from lowest and top: lowest - 1 to top, and 4 + lowest to 4 + top.
    // With lowest 2 and top 3 that is 1, 2, 3 and 6, 7. A penthouse adds one storey to top, and
    // structure kind 1 starts at storey 1 where kinds 2 and 3 start at 2.
    const std::vector<StoreyCase> cases = {
        {1, 0, 1, 1, 1, {"Ｆ階", "１階"}, {"Ｆ階(１階床)", "１階(屋根)"}, {0, 1, 5}},
        {2,
         0,
         1,
         1,
         2,
         {"Ｆ階", "１階", "２階"},
         {"Ｆ階(１階床)", "１階(２階床)", "２階(屋根)"},
         {0, 1, 2, 5, 6}},
        {3,
         0,
         2,
         2,
         3,
         {"Ｆ階", "１階", "２階", "３階"},
         {"Ｆ階(１階床)", "１階(２階床)", "２階(３階床)", "３階(屋根)"},
         {1, 2, 3, 6, 7}},
        {3,
         -1,
         2,
         2,
         4,
         {"Ｆ階", "１階", "２階", "３階", "PH階"},
         {"Ｆ階(１階床)", "１階(２階床)", "２階(３階床)", "３階(屋根)", "ＰＨ階(ＰＨ屋根)"},
         {1, 2, 3, 4, 6, 7, 8}},
        {2,
         -1,
         3,
         2,
         3,
         {"Ｆ階", "１階", "２階", "PH階"},
         {"Ｆ階(１階床)", "１階(２階床)", "２階(屋根)", "ＰＨ階(ＰＨ屋根)"},
         {1, 2, 3, 6, 7}},
    };
    // The plan is not reset between cases, so each call must also switch off the levels that the
    // case before it had used.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "storeys " << c.storeyCount << " penthouse "
                                        << c.penthouse << " kind " << c.structureKind);
        auto& plan = core::plan();
        plan.StoreyCount = c.storeyCount;
        plan.PenthouseOn = c.penthouse;
        plan.StructureKind = c.structureKind;
        core::SetStoreyNames(false);
        EXPECT_EQ(plan.LowestStorey, c.lowest);
        EXPECT_EQ(plan.TopStorey, c.top);
        for (int s = 0; s <= c.top; ++s) {
            EXPECT_EQ(plan.StoreyNames[s], c.storeyNames[s]) << s;
            EXPECT_EQ(plan.LevelNames[s], c.levelNames[s]) << s;
        }
        for (int level = 0; level <= 8; ++level) {
            const bool used =
                std::find(c.usedLevels.begin(), c.usedLevels.end(), level) != c.usedLevels.end();
            // Flags are stored as -1 for on and 0 for off, so compare with 0 and not with 1.
            EXPECT_EQ(plan.LevelUsed[level], used ? -1 : 0) << "level " << level;
        }
    }
}

TEST_F(PlanLevels, PenthouseMarkReplacesTheFullWidthNumeralOnlyWhileOn) {
    auto& plan = core::plan();
    plan.StoreyCount = 2;
    plan.StructureKind = 1;
    plan.PenthouseOn = -1;
    core::SetStoreyNames(false);
    // With two storeys the penthouse takes mark 3, the entry right above the top storey.
    EXPECT_EQ(plan.StoreyMarks[3], "PH");
    plan.PenthouseOn = 0;
    core::SetStoreyNames(false);
    EXPECT_EQ(plan.StoreyMarks[3], "３");
    EXPECT_EQ(plan.StoreyMarks[4], "４");
    // Entries above the storeys in use keep their earlier text.
    EXPECT_EQ(plan.LevelNames[3], "ＰＨ階(ＰＨ屋根)");
}

TEST_F(PlanLevels, ClosingWindowsGoesThroughTheHookOnlyWhenAsked) {
    int closed = 0;
    // The hook holds a reference to the local counter, so it has to be cleared before the test
    // ends.
    core::planHooks().closeLevelWindows = [&] { ++closed; };
    core::plan().StoreyCount = 1;
    core::plan().StructureKind = 1;
    core::SetStoreyNames(false);
    EXPECT_EQ(closed, 0);
    core::SetStoreyNames(true);
    EXPECT_EQ(closed, 1);
    core::planHooks().closeLevelWindows = nullptr;
    // An emptied hook must be skipped, not called.
    EXPECT_NO_THROW(core::SetStoreyNames(true));
}

TEST(GridCountCode, EncodesAndDecodes) {
    // Two characters hold the tens and the units. From 100 on the tens become a letter, with A for
    // 10: 181 has 18 tens, eight past A, which gives "I1". Z stands for 35 tens, so 359 is the
    // highest count with a code.
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {181, "I1"}, {100, "A0"}, {99, "99"}, {31, "31"}, {0, "00"},
        {5, "05"},   {136, "D6"}, {91, "91"}, {359, "Z9"}};
    for (const auto& [count, code] : cases) {
        EXPECT_EQ(core::EncodeGridCount(count), code);
        EXPECT_EQ(core::DecodeGridCount(code), count) << code;
    }
}

TEST(GridCountCode, CountsWithoutACodeAndCodesNotWrittenByTheEncoder) {
    EXPECT_THROW(core::EncodeGridCount(360), core::RunError);
    EXPECT_THROW(core::EncodeGridCount(-1), core::RunError);
    EXPECT_EQ(core::DecodeGridCount(""), 0);
    // Decoding is lenient where encoding throws: a character that is no digit counts as 0 in the
    // units, and so does a blank in the tens.
    EXPECT_EQ(core::DecodeGridCount("1x"), 10);
    EXPECT_EQ(core::DecodeGridCount(" 7"), 7);
}

struct NameCase {
    int direction;
    int k;
    std::string typed;
    std::string label;
    std::string name;
    std::string left;
    std::string right;
};

TEST_F(PlanLevels, GridNamesLabelsAndPlaceholders) {
    // A closed "(...)" at the start is dropped from the label, an unclosed one stays. The name is
    // the trimmed label cut to five columns, where a full-width character takes two: "木造住宅" stops
    // at "木造", since a third character would need six. An empty label gives a placeholder such as
    // "$X12$", which stays whole in the name even when longer. The left and right forms are
    // exactly five columns wide, padded or cut at the end.
    const std::vector<NameCase> cases = {
        {0, 12, "", "", "$X12$", "$X12$", "$X12$"},
        {1, 5, "", "", "$Y5$", "$Y5$ ", " $Y5$"},
        {0, 123, "", "", "$X123$", "$X123", "$X123"},
        {0, 1, "  X1  ", "X1", "X1", "X1   ", "   X1"},
        {0, 2, "(通り)A", "A", "A", "A    ", "    A"},
        {0, 3, "(通り)", "", "$X3$", "$X3$ ", " $X3$"},
        {1, 4, "(abc", "(abc", "(abc", "(abc ", " (abc"},
        {1, 6, "(a) B", " B", "B", " B   ", "    B"},
        {1, 7, "木造住宅", "木造住宅", "木造", "木造 ", " 木造"},
        {1, 8, "ｱｲｳｴｵｶ", "ｱｲｳｴｵｶ", "ｱｲｳｴｵ", "ｱｲｳｴｵ", "ｱｲｳｴｵ"},
        {0, 9, "abcdefg", "abcdefg", "abcde", "abcde", "abcde"},
    };
    auto& plan = core::plan();
    // All rows are filled before the single call, which converts the whole table, so each pair of
    // direction and number may appear only once in the cases.
    for (const auto& c : cases) plan.GridNamesTyped(c.direction, c.k) = c.typed;
    core::GridNameText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(plan.GridLabels(c.direction, c.k), c.label);
        EXPECT_EQ(plan.GridNames(c.direction, c.k), c.name);
        EXPECT_EQ(plan.GridNamesLeft(c.direction, c.k), c.left);
        EXPECT_EQ(plan.GridNamesRight(c.direction, c.k), c.right);
    }
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "X1");  // trimmed in place
}

TEST_F(PlanLevels, LookupsInMetres) {
    auto& plan = core::plan();
    // Lengths are stored as whole numbers, 100000 to the metre, so 91000 reads back as 0.91.
    plan.GridSpacingTable(0, 1) = 91000;
    plan.GridPositions(0, 1) = 0;
    plan.GridPositions(0, 2) = 91000;
    plan.GridPositions(0, 3) = 273000;
    EXPECT_FLOAT_EQ(core::GridSpacingValue(0, 1), 0.91f);
    EXPECT_FLOAT_EQ(core::GridPosition(0, 3), 2.73f);
    // The distance is positive although the farther line is named first: 2.73 - 0.91 = 1.82.
    EXPECT_FLOAT_EQ(core::GridDistance(0, 3, 2), 1.82f);
    EXPECT_FLOAT_EQ(core::GridMidPosition(0, 1, 3), 1.365f);

    // A bent grid: intersections of X line 3 moved in x above Y line 2.
    plan.GridPoints(3, 1) = {273000, 0};
    plan.GridPoints(3, 4) = {300000, 273000};
    plan.GridPoints(3, 5) = {300000, 364000};
    plan.GridPoints(1, 1) = {0, 0};
    EXPECT_FLOAT_EQ(core::GridPointDistance(3, 4, 3, 5), 0.91f);  // same x: the y distance
    EXPECT_FLOAT_EQ(core::GridPointDistance(1, 1, 3, 1), 2.73f);  // same y: the x distance
    EXPECT_FLOAT_EQ(core::GridPointDistance(3, 1, 3, 4),
                    static_cast<float>(std::sqrt(0.27 * 0.27 + 2.73 * 2.73)));
    EXPECT_FLOAT_EQ(core::GridPointX(3, 4), 3.0f);
    EXPECT_FLOAT_EQ(core::GridPointDX(1, 3, 1), 2.73f);
    EXPECT_FLOAT_EQ(core::GridPointDY(3, 5, 1), 3.64f);
    EXPECT_FLOAT_EQ(core::GridPointMidX(4, 3, 3), 3.0f);
    EXPECT_FLOAT_EQ(core::GridPointMidY(3, 1, 5), 1.82f);
}

TEST_F(PlanLevels, BendSectionIsWrittenFromVersionSixOnAndForgottenOnReading) {
    auto& plan = core::plan();
    plan.GridBends[0] = {3, 2, 3, 4, -45500};
    plan.GridBendCount = 1;
    std::string out;
    core::WriteGridBendSection(out, "Version 8.12", false);
    // Each number is followed by a blank and preceded by a blank or its minus sign, hence two
    // blanks between positive numbers and one before -45500. The second line holds the number of
    // bends.
    EXPECT_EQ(out, ":JIKUBEND\r\n 1 \r\n 3  2  3  4 -45500 \r\n");
    std::string older;
    core::WriteGridBendSection(older, "Version 5.99", false);
    EXPECT_EQ(older, "");
    std::string templ;
    // The last argument suppresses the section even for a version that would have it.
    core::WriteGridBendSection(templ, "Version 8.12", true);
    EXPECT_EQ(templ, "");
    core::ReadGridBendSection();
    EXPECT_EQ(plan.GridBendCount, 0);
}

class UsedStoreys : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        core::AllocateDataModel();
    }
    // Sets the lowest and top storey by hand, because UpdateUsedStoreys is tested here without
    // SetStoreyNames, which would derive them. The values must match what that function gives for
    // the same building.
    static void Building(int16_t storeys, int16_t kind, int16_t penthouse) {
        auto& plan = core::plan();
        plan.StoreyCount = storeys;
        plan.StructureKind = kind;
        plan.PenthouseOn = penthouse;
        plan.LowestStorey = kind == 1 ? 1 : 2;
        plan.TopStorey = static_cast<int16_t>(penthouse ? storeys + 1 : storeys);
    }
    // Lists the flagged levels in rising order, so a test can compare them with a plain list.
    static std::vector<int> Used() {
        std::vector<int> used;
        for (int level = 0; level <= 8; ++level)
            if (core::plan().LevelUsed[level]) used.push_back(level);
        return used;
    }
};

TEST_F(UsedStoreys, LevelsInUse) {
    Building(2, 1, 0);
    core::UpdateUsedStoreys(false);
    EXPECT_EQ(Used(), (std::vector<int>{0, 1, 2, 5, 6}));
    Building(3, 2, 0);
    core::UpdateUsedStoreys(false);
    EXPECT_EQ(Used(), (std::vector<int>{1, 2, 3, 6, 7}));
}

TEST_F(UsedStoreys, ClearingEmptiesWhatALowerStoreyCountNoLongerUses) {
    auto& plan = core::plan();
    Building(2, 1, 0);  // storey 3 and its roof level 7 have just been given up
    // Levels 3 and 7 are out of use for this building; level 2 is still used and serves as the
    // control that must keep its contents.
    for (int level : {3, 7, 2}) {
        plan.ColumnCount[level] = 4;
        plan.BeamCount[level] = 5;
        plan.JoistPanelGrid(level, 181, 3).FloorCode = 1024;
        plan.JoistPanelGrid(level, 181, 3).ShearStrength = 2.5f;
    }
    plan.WallCount[2] = 3;
    plan.BearingWallCount[2] = 2;
    plan.WallCount[1] = 1;
    const int16_t panelLevels[] = {3, 2, 7, 2};
    // Each row carries its own index in a spare field, so the checks can tell which rows survived
    // and in what order.
    for (int i = 0; i < 4; ++i) {
        plan.FloorPanelTable[i].Level = panelLevels[i];
        plan.FloorPanelTable[i].VertexCount = static_cast<int16_t>(i);
        plan.FloorSegmentTable[i].Level = panelLevels[i];
        plan.FloorSegmentTable[i].X1 = static_cast<int16_t>(i);
        plan.LineLoadTable[i].Level = panelLevels[i];
        plan.LineLoadTable[i].Name = std::to_string(i);
    }
    plan.FloorPanelCount = plan.FloorSegmentCount = plan.LineLoadCount = 4;

    // Without clearing, only the flags are updated and the contents of unused levels stay.
    core::UpdateUsedStoreys(false);
    EXPECT_EQ(plan.ColumnCount[3], 4);
    EXPECT_EQ(plan.LineLoadCount, 4);

    core::UpdateUsedStoreys(true);
    for (int level : {3, 7}) {
        EXPECT_EQ(plan.ColumnCount[level], 0);
        EXPECT_EQ(plan.BeamCount[level], 0);
        EXPECT_EQ(plan.JoistPanelGrid(level, 181, 3).FloorCode, 0);
        // An emptied cell has -1 as its shear strength, not 0 like the floor code.
        EXPECT_EQ(plan.JoistPanelGrid(level, 181, 3).ShearStrength, -1.0f);
    }
    EXPECT_EQ(plan.ColumnCount[2], 4);
    EXPECT_EQ(plan.JoistPanelGrid(2, 181, 3).FloorCode, 1024);
    // Walls differ from columns: those of level 2, the top storey, go although the level is in
    // use, while those of level 1 stay.
    EXPECT_EQ(plan.WallCount[2], 0);
    EXPECT_EQ(plan.BearingWallCount[2], 0);
    EXPECT_EQ(plan.WallCount[1], 1);
    // Panels and line loads of levels 3 and 7 go; outline segments go with storey 3.
    ASSERT_EQ(plan.FloorPanelCount, 2);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexCount, 1);
    EXPECT_EQ(plan.FloorPanelTable[1].VertexCount, 3);
    ASSERT_EQ(plan.LineLoadCount, 2);
    EXPECT_EQ(plan.LineLoadTable[0].Name, "1");
    EXPECT_EQ(plan.LineLoadTable[1].Name, "3");
    // Only row 0, on level 3, is dropped; row 2, on level 7, stays, unlike in the other two
    // tables. The remaining rows move up and keep their order.
    ASSERT_EQ(plan.FloorSegmentCount, 3);
    EXPECT_EQ(plan.FloorSegmentTable[0].X1, 1);
    EXPECT_EQ(plan.FloorSegmentTable[1].X1, 2);
    EXPECT_EQ(plan.FloorSegmentTable[2].X1, 3);
}

}  // namespace
