// F11's repeat of the kept selection rectangle's bays along X: which members are copied and
// where, the cells and spacings, the refusals before anything changes, and a repeat on the
// sample saved and opened again.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/driver/storey_extents.h"
#include "calc/driver/table_growth.h"
#include "core/choice_lists.h"
#include "datafile/datafile_state.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "ui/planedit/bay_repeat.h"
#include "edit/grid_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

// Starts each test with the plan's members cleared, so the expected counts are simply those added
// by the helpers plus the copies. AddColumn and AddBeam write straight into the tables and raise
// the count themselves, without going through the editor or updating the occupancy map.
class BayRepeatTest : public gridtest::GridEditorFixture {
  protected:
    void SetUp() override {
        GridEditorFixture::SetUp();
        ClearMembers();
    }
    // The kept rectangle over X lines x1..x2 and Y lines y1..y2.
    static void Keep(int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
        auto& w = ui::planWindow();
        // -1 marks the rectangle as present; 0, as set in the test without a rectangle, means
        // there is none.
        w.SelectionBoxShown = -1;
        w.SelectionGridX1 = x1;
        w.SelectionGridX2 = x2;
        w.SelectionGridY1 = y1;
        w.SelectionGridY2 = y2;
    }
    static void AddColumn(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        core::ColumnRecord c;
        c.X = x;
        c.Y = y;
        c.Size = 105;
        plan.ColumnTable[level][plan.ColumnCount[level]++] = c;
    }
    static void AddBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        core::BeamRecord b;
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
        b.Kind = core::beam_kind::kGeneral;
        plan.BeamTable[level][plan.BeamCount[level]++] = b;
    }
};

// The example of a rectangle over lines 2 to 4: dx = 2.
TEST_F(BayRepeatTest, MembersInsideTheRangeAreRepeatedOneWidthFurther) {
    auto& e = Open();
    auto& plan = core::plan();
    AddColumn(1, 2, 2);
    AddColumn(1, 3, 2);
    AddColumn(1, 4, 9);  // outside the Y range: repeated all the same
    AddBeam(1, 2, 2, 3, 2);
    AddBeam(1, 2, 2, 2, 3);  // along line 2: not repeated
    AddBeam(6, 3, 3, 4, 3);
    core::WallRecord wall;
    wall.X1 = 3, wall.X2 = 4, wall.Y1 = wall.Y2 = 3;
    plan.WallTable[1][0] = wall;
    plan.WallCount[0] = 1;
    // The line load list grows on demand, so entry 0 needs room before it is assigned.
    calc::GrowTableA(0);
    plan.LineLoadTable[0] = core::LineLoadRecord{1, 2, 4, 3, 3, 50, "w", ""};
    plan.LineLoadCount = 1;
    plan.JoistPanelGrid(1, 2, 2).FloorCode = 1025;
    plan.JoistPanelGrid(1, 3, 3).Note = "cell";
    plan.GridSpacingTable(0, 2) = 91000;
    plan.GridSpacingTable(0, 3) = 45500;
    plan.GridSpacingTable(1, 2) = 70000;
    int cleared = 0;
    core::editorUndoHooks().clearUndoBuffer = [&cleared] { ++cleared; };
    Keep(2, 4, 2, 4);
    // Reset just before the call so that invalidations from the setup are not counted.
    invalidations_ = 0;
    e.CopyFData();

    ASSERT_EQ(plan.ColumnCount[1], 5);
    EXPECT_EQ(plan.ColumnTable[1][3].X, 5);
    EXPECT_EQ(plan.ColumnTable[1][4].X, 6);
    EXPECT_EQ(plan.ColumnTable[1][4].Y, 9);
    ASSERT_EQ(plan.BeamCount[1], 3);
    EXPECT_EQ(plan.BeamTable[1][2].StartX, 4);
    EXPECT_EQ(plan.BeamTable[1][2].EndX, 5);
    EXPECT_EQ(plan.BeamCount[6], 2) << "every level at once";
    ASSERT_EQ(plan.WallCount[0], 2);
    EXPECT_EQ(plan.WallTable[1][1].X1, 5);
    EXPECT_EQ(plan.WallTable[1][1].X2, 6);
    ASSERT_EQ(plan.LineLoadCount, 2);
    EXPECT_EQ(plan.LineLoadTable[1].X1, 4);
    EXPECT_EQ(plan.LineLoadTable[1].X2, 6);
    EXPECT_EQ(plan.LineLoadTable[1].Name, "w");
    EXPECT_EQ(plan.JoistPanelGrid(1, 4, 2).FloorCode, 1025);
    EXPECT_EQ(plan.JoistPanelGrid(1, 5, 3).Note, "cell");
    EXPECT_EQ(plan.GridSpacingTable(0, 4), 91000);
    EXPECT_EQ(plan.GridSpacingTable(0, 5), 45500);
    EXPECT_EQ(plan.GridSpacingTable(1, 2), 70000) << "Y spacings are not touched";
    EXPECT_EQ(plan.GridPositions(0, 6), 100000 + 2 * (91000 + 45500)) << "positions rebuilt";
    // The repeat counts as an edit: map rebuilt, undo cleared, results invalid.
    EXPECT_EQ(cleared, 1);
    EXPECT_GE(invalidations_, 1);
    // The map has four steps to a grid line, so the column copied to X 6, Y 9 is looked up at 24,
    // 36.
    EXPECT_NE(plan.OccupancyMap(1, 4 * 6, 4 * 9) & 0x10, 0) << "the new column stands in the map";
}

TEST_F(BayRepeatTest, NothingWithoutARectangleOrWithASingleLine) {
    auto& e = Open();
    auto& plan = core::plan();
    AddColumn(1, 3, 3);
    ui::planWindow().SelectionBoxShown = 0;
    e.CopyFData();
    EXPECT_EQ(plan.ColumnCount[1], 1);
    const int32_t spacing = plan.GridSpacingTable(0, 3);
    // Equal X lines give a width of 0, so a repeat would put the copies on top of their originals.
    Keep(3, 3, 1, 5);
    e.CopyFData();
    EXPECT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.GridSpacingTable(0, 3), spacing);
}

TEST_F(BayRepeatTest, ARepeatPastTheLastLineIsRefusedBeforeAnythingChanges) {
    auto& e = Open();
    auto& plan = core::plan();
    const int16_t last = static_cast<int16_t>(plan.MaxGrid - 1);
    AddColumn(1, static_cast<int16_t>(last - 1), 2);
    // This spacing would be copied two lines on, to last - 1. Its value is set apart so that an
    // unwanted copy would show up in the comparison with lastSpacing.
    plan.GridSpacingTable(0, last - 3) = 77700;
    const int32_t lastSpacing = plan.GridSpacingTable(0, last - 1);
    // x2 + dx = last fits; one more does not.
    EXPECT_FALSE(ui::planedit::BayRepeatRefusal(static_cast<int16_t>(last - 4),
                                                static_cast<int16_t>(last - 2), 1, 5));
    // The width is 2, so the far edge would reach last - 1 + 2 = last + 1, one line too many.
    Keep(static_cast<int16_t>(last - 3), static_cast<int16_t>(last - 1), 1, 5);
    e.CopyFData();
    EXPECT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.GridSpacingTable(0, last - 1), lastSpacing);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "グリッドの範囲を超えるため、コピーできません。");

    // A column table that cannot take the copies.
    plan.ColumnCount[1] = 0;
    for (int32_t k = 0; k < plan.ColumnCapacity - 1; ++k)
        AddColumn(1, 3, static_cast<int16_t>(1 + k % 50));
    const auto refusal = ui::planedit::BayRepeatRefusal(2, 4, 1, 60);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "部材数が多すぎるため、コピーできません。");
}

// A repeat of one bay of the sample, saved and opened again: the members placed by the repeat
// are in the file and the occupancy map of the reopened file removes nothing.
TEST_F(BayRepeatTest, TheSampleRepeatedSavedAndReopened) {
    core::FillChoiceLists();
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tml_bay_repeat_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::app().WorkFolder = dir.string() + "/";
    ASSERT_EQ(datafile::ResetAndReadDataFile(std::string(TML_SOURCE_DIR) +
                                             "/samples/two_storey_house.Jdt"),
              0);
    auto& plan = core::plan();
    // UsedGridExtent has to be worked out from the file just read before it can tell the last used
    // line.
    calc::UpdateStoreyExtents();
    const int16_t used = plan.UsedGridExtent[0];
    auto& e = Open();
    // The last used bay, over every Y line.
    Keep(static_cast<int16_t>(used - 1), used, 1, static_cast<int16_t>(plan.MaxGrid - 1));
    int16_t total = 0;
    for (int level = 0; level <= 8; ++level)
        total = static_cast<int16_t>(total + plan.ColumnCount[level] + plan.BeamCount[level]);
    e.CopyFData();
    int16_t after = 0;
    for (int level = 0; level <= 8; ++level)
        after = static_cast<int16_t>(after + plan.ColumnCount[level] + plan.BeamCount[level]);
    // The repeat must really have added columns or beams; otherwise the equal counts at the end
    // would prove nothing.
    EXPECT_GT(after, total);
    // Counted after the repeat, so that only boxes from saving and reopening can change the
    // number.
    const auto boxes = Boxes().size();
    std::string path = (dir / "repeated.Jdt").string();
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_TRUE(datafile::projectFile().SaveSucceeded);
    // The editor is closed before the plan under it is replaced by the saved file.
    e.Unload();
    editor_.reset();
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    core::RebuildOccupancyMap();
    EXPECT_EQ(Boxes().size(), boxes) << "no member is removed when the file is opened again";
    int16_t reopened = 0;
    for (int level = 0; level <= 8; ++level)
        reopened = static_cast<int16_t>(reopened + plan.ColumnCount[level] + plan.BeamCount[level]);
    EXPECT_EQ(reopened, after);
    std::filesystem::remove_all(dir);
}

}  // namespace
