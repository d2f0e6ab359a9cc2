// A session that takes members out of every member table in each way the editor and the plan
// check remove them, then saves the project and opens it again: what is left, and in what order
// each table closes its gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "edit/grid_edit.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "edit/tests/edit_fixture.h"

// The test files of this folder are compiled together: the names stay in a namespace of their own.
namespace removal_session {

using edit_test::EditTest;
using Ends = std::vector<std::pair<int16_t, int16_t>>;  // (x, y) of a column, a line's first end

// The (x, y) of each live entry of a table, by the fields of its first end.
template <class List, class Record>
Ends EndsOf(const List& list, int16_t count, int16_t Record::*x, int16_t Record::*y) {
    Ends ends;
    for (int16_t i = 0; i < count; ++i) ends.emplace_back(list[i].*x, list[i].*y);
    return ends;
}
Ends ColumnsOf(int16_t level) {
    const auto& plan = core::plan();
    return EndsOf(plan.ColumnTable[level], plan.ColumnCount[level], &core::ColumnRecord::X,
                  &core::ColumnRecord::Y);
}
Ends BeamsOf(int16_t level) {
    const auto& plan = core::plan();
    return EndsOf(plan.BeamTable[level], plan.BeamCount[level], &core::BeamRecord::StartX,
                  &core::BeamRecord::StartY);
}
Ends WallsOf(int16_t storey) {
    const auto& plan = core::plan();
    return EndsOf(plan.WallTable[storey], plan.WallCount[storey - 1], &core::WallRecord::X1,
                  &core::WallRecord::Y1);
}
Ends BearingWallsOf(int16_t storey) {
    const auto& plan = core::plan();
    return EndsOf(plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1],
                  &core::BearingWallRecord::X1, &core::BearingWallRecord::Y1);
}
Ends Sorted(Ends ends) {
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The editor's building on a project that starts as a new one does, so that it saves and opens
// again whole.
class MemberRemovalSession : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        datafile::ResetToDefaults();
        TwoStoreyBuilding();
    }
};

TEST_F(MemberRemovalSession, EveryTableLosesWhatWasRemovedAndTheFileKeepsTheRest) {
    const auto dir = std::filesystem::temp_directory_path() / "tml_removal_session";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Columns at x 1-6 on line 1, beams, walls and bearing walls from x 1 to 2 on lines 2-6,
    // 7-11 and 12-16 of storey 1.
    for (int16_t x = 1; x <= 6; ++x) core::AddColumnOrStrut(1, x, 1, 10.5f, 2, -1, "col");
    for (int16_t y = 2; y <= 6; ++y)
        core::AddBeam(1, 1, y, 2, y, core::given_beam_kind::kGeneral, 3, 105, 240, "ref");
    for (int16_t y = 7; y <= 11; ++y) core::AddWall(1, 1, y, 2, y, 0, "note");
    for (int16_t y = 12; y <= 16; ++y)
        core::AddBearingWall(1, 1, y, 2, y, 2.5f, 0x0202, 30, 20, 1, -1, "bw");

    // Deleted alone: the column gap takes the level's last column; the line members keep
    // their order.
    core::DeleteColumn(1, 1, 0, -1);
    EXPECT_EQ(ColumnsOf(1), (Ends{{1, 1}, {6, 1}, {3, 1}, {4, 1}, {5, 1}}));
    core::DeleteBeamsAtSegment(1, 1, 3, 2, 3, 0, -1);
    EXPECT_EQ(BeamsOf(1), (Ends{{1, 2}, {1, 4}, {1, 5}, {1, 6}}));
    core::DeleteWallsAtSegment(1, 1, 8, 2, 8, 0, -1);
    EXPECT_EQ(WallsOf(1), (Ends{{1, 7}, {1, 9}, {1, 10}, {1, 11}}));
    core::DeleteBearingWallsAtSegment(1, 1, 13, 2, 13, 0, -1);
    EXPECT_EQ(BearingWallsOf(1), (Ends{{1, 12}, {1, 14}, {1, 15}, {1, 16}}));

    // Cleared by a rectangle or a grid line: the order is kept.
    int16_t x1 = 3, y1 = 1, x2 = 4, y2 = 1;
    core::DeleteMembersInRect(1, x1, y1, x2, y2);
    EXPECT_EQ(ColumnsOf(1), (Ends{{1, 1}, {6, 1}, {5, 1}}));
    core::DeleteWallsOnGridLine(1, 10);
    EXPECT_EQ(WallsOf(1), (Ends{{1, 7}, {1, 9}, {1, 11}}));
    core::DeleteBeamsOnGridLine(1, 4);
    EXPECT_EQ(BeamsOf(1), (Ends{{1, 2}, {1, 5}, {1, 6}}));
    core::DeleteBearingWallsOnGridLine(1, 15);
    EXPECT_EQ(BearingWallsOf(1), (Ends{{1, 12}, {1, 14}, {1, 16}}));

    // Dropped by the plan check: a beam that cannot stand gives its place to the level's last.
    auto& plan = core::plan();
    plan.BeamTable[1][0].EndX = static_cast<int16_t>(plan.GridCapacity + 1);
    core::RebuildOccupancyMap();
    EXPECT_EQ(BeamsOf(1), (Ends{{1, 6}, {1, 5}}));

    const Ends columns = ColumnsOf(1), beams = BeamsOf(1), walls = WallsOf(1),
               bearingWalls = BearingWallsOf(1);
    std::string path = (dir / "removed.Jdt").string();
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_TRUE(datafile::projectFile().SaveSucceeded);
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    // The save puts columns, beams and bearing walls in order of place; walls stay as they are.
    EXPECT_EQ(Sorted(ColumnsOf(1)), Sorted(columns));
    EXPECT_EQ(Sorted(BeamsOf(1)), Sorted(beams));
    EXPECT_EQ(WallsOf(1), walls);
    EXPECT_EQ(Sorted(BearingWallsOf(1)), Sorted(bearingWalls));
    std::filesystem::remove_all(dir);
}

}  // namespace removal_session
