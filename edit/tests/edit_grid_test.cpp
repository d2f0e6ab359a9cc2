/*
 * Checks that inserting or deleting a grid line keeps the whole plan consistent: member
 * coordinates, floor cells, spacings, names and the other records that refer to lines by number.
 * Most tests write records straight into the plan tables, call one core operation and compare the
 * tables afterwards. Direction 0 means the X lines and 1 the Y lines. The last test goes through
 * AddGridAtPick, which turns a position in metres into an insertion and asks for the name through
 * a hook.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "edit/grid_edit.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using edit_test::EditTest;
using edit_test::kSpacing;

class GridEdit : public EditTest {
  protected:
    // Appends to the table directly, so neither the placement checks nor the occupancy map are
    // involved. The reference lets a test set further fields, such as Deleted.
    static core::ColumnRecord& Column(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c.X = x;
        c.Y = y;
        return c;
    }
    static core::BeamRecord& Beam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b.StartX = x1;
        b.StartY = y1;
        b.EndX = x2;
        b.EndY = y2;
        b.Kind = 1;
        return b;
    }
    static std::vector<int> ColumnXs(int16_t level) {
        std::vector<int> xs;
        for (int i = 0; i < core::plan().ColumnCount[level]; ++i)
            xs.push_back(core::plan().ColumnTable[level][i].X);
        return xs;
    }
};

TEST_F(GridEdit, InsertingAYLineRenumbersMembersAndSplitsTheCell) {
    auto& plan = core::plan();
    Beam(1, 2, 2, 2, 5);
    Column(1, 4, 3);
    Column(1, 4, 4);
    plan.JoistPanelGrid(1, 2, 3).FloorCode = 1025;
    plan.JoistPanelGrid(1, 2, 4).FloorCode = 513;
    core::InsertGridLine(1, 3, 4, 40000, 60000, "Y3a");
    EXPECT_EQ(plan.BeamTable[1][0].StartY, 2);
    EXPECT_EQ(plan.BeamTable[1][0].EndY, 6);
    EXPECT_EQ(plan.BeamTable[1][0].StartX, 2);
    EXPECT_EQ(plan.ColumnTable[1][0].Y, 3);
    EXPECT_EQ(plan.ColumnTable[1][1].Y, 5);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 3).FloorCode, 1025);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 4).FloorCode, 1025);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 5).FloorCode, 513);
    EXPECT_EQ(plan.GridSpacingTable(1, 3), 40000);
    EXPECT_EQ(plan.GridSpacingTable(1, 4), 60000);
    // The old spacing of 100000 is replaced by 40000 + 60000, and the spacing that followed it
    // moves on to entry 5.
    EXPECT_EQ(plan.GridSpacingTable(1, 5), kSpacing);
    EXPECT_EQ(plan.GridNamesTyped(1, 4), "Y3a");
}

TEST_F(GridEdit, InsertingDropsWhatStandsOnTheLastLineAndShiftsTheNames) {
    auto& plan = core::plan();
    const int16_t last = static_cast<int16_t>(plan.MaxGrid - 1);
    // Appended rather than concatenated: the optimised build warns falsely of an overlap.
    auto name = [](int k) {
        std::string text = "X";
        text += std::to_string(k);
        return text;
    };
    for (int k = 1; k <= last; ++k) plan.GridNamesTyped(0, k) = name(k);
    Column(2, last, 3);
    Column(2, 5, 3);
    Beam(2, 3, 1, last, 1);
    // Inserting between 0 and 1 puts the new line in front of the first one.
    core::InsertGridLine(0, 0, 1, 0, 50000, "new");
    EXPECT_EQ(ColumnXs(2), std::vector<int>{6});
    EXPECT_EQ(plan.BeamCount[2], 0);
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "new");
    EXPECT_EQ(plan.GridNamesTyped(0, 2), "X1");
    EXPECT_EQ(plan.GridNamesTyped(0, last), name(last - 1));
    EXPECT_EQ(plan.GridSpacingTable(0, 0), 0);  // "after" 0 leaves entry 0 alone
    EXPECT_EQ(plan.GridSpacingTable(0, 1), 50000);
}

TEST_F(GridEdit, DeletingAnXLine) {
    auto& plan = core::plan();
    // Further levels, to show that the deletion is not confined to the level with the other
    // members.
    for (int16_t level : {0, 3, 8}) Column(level, 4, 2);
    Column(1, 2, 1);
    Column(1, 4, 1);
    Column(1, 5, 1);
    Column(1, 3, 1);
    // Starts on the deleted line and is removed. The next beam only passes over the line, so it
    // stays and its end moves from 7 to 6.
    Beam(1, 4, 3, 7, 3);
    Beam(1, 2, 4, 7, 4);
    plan.GridSpacingTable(0, 3) = 30000;
    plan.GridSpacingTable(0, 4) = 45000;
    plan.GridSpacingTable(0, 5) = 70000;
    plan.GridNamesTyped(0, 5) = "X5";
    plan.GridLabels(0, 5) = "L5";
    core::DeleteGridLine(0, 4);
    for (int16_t level : {0, 3, 8}) EXPECT_EQ(plan.ColumnCount[level], 0);
    EXPECT_EQ(ColumnXs(1), (std::vector<int>{2, 4, 3}));  // removed by shifting, order kept
    ASSERT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(plan.BeamTable[1][0].StartX, 2);
    EXPECT_EQ(plan.BeamTable[1][0].EndX, 6);
    // The spacings on both sides of the line are joined: 30000 + 45000 = 75000. The 70000 after
    // them moves down to entry 4.
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 75000);
    EXPECT_EQ(plan.GridSpacingTable(0, 4), 70000);
    // The shift leaves the end of the tables vacant: the spacing there is filled with the grid
    // module and the name is blank.
    EXPECT_EQ(plan.GridSpacingTable(0, plan.MaxGrid - 2), plan.GridModule);
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "X5");
    EXPECT_EQ(plan.GridLabels(0, 4), "L5");
    EXPECT_EQ(plan.GridNamesTyped(0, plan.MaxGrid - 1), "");
}

TEST_F(GridEdit, DeletingMergesTheCellsBesideTheLine) {
    auto& plan = core::plan();
    plan.JoistPanelGrid(4, 2, 1).FloorCode = 1024;
    plan.JoistPanelGrid(4, 3, 1).FloorCode = 512;
    plan.JoistPanelGrid(4, 4, 1).FloorCode = 256;
    // Cells 2 and 3 become one, which keeps the code of the lower cell, 1024; the 512 is lost.
    // Cell 4 moves down to 3.
    core::DeleteGridLine(0, 3);
    EXPECT_EQ(plan.JoistPanelGrid(4, 2, 1).FloorCode, 1024);
    EXPECT_EQ(plan.JoistPanelGrid(4, 3, 1).FloorCode, 256);
    // Deleting line 1 adds the first spacing to entry 0.
    plan.GridSpacingTable(1, 0) = 0;
    core::DeleteGridLine(1, 1);
    EXPECT_EQ(plan.GridSpacingTable(1, 0), kSpacing);
}

TEST_F(GridEdit, PanelsBendsLoadsOutlinesWallsAndRegistrations) {
    auto& plan = core::plan();
    core::FloorPanelRecord on;
    on.VertexCount = 3;
    on.VertexX = {2, 6, 6, 9, 9};  // vertex 4 is not in use
    on.VertexY = {1, 1, 4, 0, 0};
    core::FloorPanelRecord off = on;
    off.VertexX = {2, 5, 5, 6, 6};
    plan.FloorPanelTable[0] = on;
    plan.FloorPanelTable[1] = off;
    plan.FloorPanelCount = 2;
    plan.GridBends[0] = {6, 1, 6, 4, 1000};
    plan.GridBends[1] = {7, 1, 7, 4, 1000};
    plan.GridBendCount = 2;
    plan.CheckBeamList[0] = {1, 2, 6, 1, 1};
    plan.CheckBeamList[1] = {1, 2, 8, 1, 1};
    plan.CheckBeamCount = 2;
    plan.LineLoadTable[0].X1 = 6;
    plan.LineLoadTable[0].X2 = 8;
    plan.LineLoadTable[1].X1 = 7;
    plan.LineLoadTable[1].X2 = 8;
    plan.LineLoadCount = 2;
    plan.FloorSegmentTable[0].X1 = 1;
    plan.FloorSegmentTable[0].X2 = 6;
    plan.FloorSegmentCount = 1;
    for (int16_t i : {0, 1}) {
        auto& w = plan.WallTable[2][i];
        w.X1 = w.X2 = static_cast<int16_t>(6 + i);
        w.Y1 = 1;
        w.Y2 = 3;
    }
    // Wall counts are indexed one below the wall tables: table 2 goes with count 1, and bearing
    // wall table 4 with count 3.
    plan.WallCount[1] = 2;
    plan.BearingWallTable[4][0].X1 = 1;
    plan.BearingWallTable[4][0].X2 = 9;
    plan.BearingWallCount[3] = 1;
    core::DeleteGridLine(0, 6);
    ASSERT_EQ(plan.FloorPanelCount, 1);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexX[1], 5);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexX[2], 5);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexX[3], 6);  // beyond the count: untouched
    ASSERT_EQ(plan.GridBendCount, 1);
    EXPECT_EQ(plan.GridBends[0].StartX, 6);
    ASSERT_EQ(plan.CheckBeamCount, 1);
    EXPECT_EQ(plan.CheckBeamList[0].EndX, 7);
    ASSERT_EQ(plan.LineLoadCount, 1);
    EXPECT_EQ(plan.LineLoadTable[0].X1, 6);
    EXPECT_EQ(plan.FloorSegmentCount, 0);
    ASSERT_EQ(plan.WallCount[1], 1);
    EXPECT_EQ(plan.WallTable[2][0].X1, 6);
    EXPECT_EQ(plan.BearingWallTable[4][0].X2, 8);
}

// The column with Deleted set is gone after the insertion, although it does not stand on the last
// line. The other one stays on 3, below the new line.
TEST_F(GridEdit, FlaggedMembersAreTakenOutFirst) {
    Column(1, 2, 2).Deleted = -1;
    Column(1, 3, 2);
    core::InsertGridLine(0, 5, 6, kSpacing, kSpacing, "");
    EXPECT_EQ(ColumnXs(1), std::vector<int>{3});
}

TEST_F(GridEdit, ArgumentsOutsideTheGridChangeNothing) {
    auto& plan = core::plan();
    Column(1, 3, 3);
    // An insertion needs two neighbouring lines inside the grid and direction 0 or 1. Each of the
    // six calls breaks one such condition and brings up one box.
    core::InsertGridLine(0, 180, 181, 1, 1, "x");
    core::InsertGridLine(0, 3, 5, 1, 1, "x");
    core::InsertGridLine(2, 3, 4, 1, 1, "x");
    core::DeleteGridLine(0, 0);
    core::DeleteGridLine(1, 181);
    core::DeleteColumnsOnGridLine(-1, 3);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(6, "致命的エラー F9"));
    EXPECT_EQ(plan.ColumnTable[1][0].X, 3);
    EXPECT_EQ(plan.ColumnCount[1], 1);
    // The column stands at X3,Y3, so direction 1 finds it by its Y line.
    core::DeleteColumnsOnGridLine(1, 3);
    EXPECT_EQ(plan.ColumnCount[1], 0);
}

TEST_F(GridEdit, AddingALineAtAPickedPosition) {
    auto& plan = core::plan();
    std::vector<std::string> calls;
    core::gridNameHooks().askGridName = [&](int16_t direction) -> std::optional<std::string> {
        calls.push_back("ask " + std::to_string(direction));
        return std::string("Ya");
    };
    core::editorDisplayHooks().refreshGrid = [&] { calls.push_back("refresh"); };
    Column(1, 3, 4);
    core::AddGridAtPick(1, 2.25f);  // between lines 3 (2 m) and 4 (3 m)
    EXPECT_EQ(calls, (std::vector<std::string>{"ask 1", "refresh"}));
    EXPECT_EQ(plan.GridNamesTyped(1, 4), "Ya");
    EXPECT_EQ(plan.GridSpacingTable(1, 3), 25000);
    EXPECT_EQ(plan.GridSpacingTable(1, 4), 75000);
    EXPECT_EQ(plan.ColumnTable[1][0].Y, 5);
    EXPECT_TRUE(BoxTexts().empty());

    calls.clear();
    core::AddGridAtPick(0, 3.0005f);  // 0.5 mm from line 4
    core::AddGridAtPick(0, 0.0f);     // at line 1
    core::AddGridAtPick(0, -1.0f);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"すでにグリッドがあります", "その位置には追加できません",
                                        "その位置には追加できません"}));
    EXPECT_EQ(Boxes()[0].icon, platform::BoxIcon::Warning);
    // These picks are refused before the name is asked for and before any redraw.
    EXPECT_TRUE(calls.empty());

    // A cancelled name dialog changes nothing.
    core::gridNameHooks().askGridName = [](int16_t) { return std::optional<std::string>(); };
    core::AddGridAtPick(0, 1.5f);
    EXPECT_EQ(plan.GridSpacingTable(0, 2), kSpacing);
}

}  // namespace
