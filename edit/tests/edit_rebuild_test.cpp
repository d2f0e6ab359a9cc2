/*
 * Checks the rebuild that makes the occupancy map anew from the plan's tables and removes members
 * that collide with ones already marked. The tests write records straight into the tables, where
 * conflicts can exist because no add call has checked them, then run the rebuild and read the
 * tables, map words and messages. Table order counts: the earlier of two colliding members of a
 * kind stays. Removals are reported in boxes, in a list handed to the caller or, during a
 * calculation, in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/occupancy.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using edit_test::EditTest;

class Rebuild : public EditTest {
  protected:
    static void Column(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        // The count is also the next free slot, so the post-increment fills the slot and claims it
        // in one step. The map is not touched.
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c.X = x;
        c.Y = y;
    }
    // Returns the stored record so that a test can set more fields before the rebuild. The
    // reference names a table slot, and a rebuild that removes a beam may move another one into
    // it.
    static core::BeamRecord& Beam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                  int16_t kind) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b.StartX = x1;
        b.StartY = y1;
        b.EndX = x2;
        b.EndY = y2;
        b.Kind = kind;
        return b;
    }
    static void Wall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        // Table index storey and count index storey - 1 must stay paired, or the rebuild would go
        // by the count of another storey.
        auto& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
    }
    static void BearingWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
    }
    // Builds the full text of the box for a removed member. The word goes with the code: 265 for a
    // wall, 266 for a bearing wall and 261 for a beam.
    static std::string Removed(int code, const char* word, int level, int x0, int y0, int x1,
                               int y1) {
        return "致命的エラー F" + std::to_string(code) + "\r\n" + word +
               "入力できません。削除しました。\r\n\r\n階：" + std::to_string(level) + "\r\nx0：" +
               std::to_string(x0) + "\r\ny0：" + std::to_string(y0) + "\r\nx1：" +
               std::to_string(x1) + "\r\ny1：" + std::to_string(y1) + "\r\n";
    }
};

TEST_F(Rebuild, LaterColumnAtTheSamePointIsRemovedSilently) {
    Column(1, 3, 3);
    Column(1, 4, 4);
    Column(1, 3, 3);
    Column(1, 5, 5);
    core::RebuildOccupancyMap();
    auto& plan = core::plan();
    ASSERT_EQ(plan.ColumnCount[1], 3);
    // The columns after the removed one move up a place, so (5, 5) goes from index 3 to 2. Beams
    // differ: there the last one fills the gap.
    EXPECT_EQ(plan.ColumnTable[1][1].X, 4);
    EXPECT_EQ(plan.ColumnTable[1][2].X, 5);  // the order of the others stays
    EXPECT_EQ(Word(1, 12, 12), core::occ::kColumn);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Rebuild, WallPassingAColumnIsRemovedWithItsMessage) {
    Column(1, 2, 1);
    Wall(1, 1, 1, 3, 1);
    core::RebuildOccupancyMap();
    EXPECT_EQ(core::plan().WallCount[0], 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Removed(265, "壁が", 1, 1, 1, 3, 1)});
    EXPECT_EQ(Boxes()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(Word(1, 6, 4), 0);
}

TEST_F(Rebuild, LaterOfTwoCrossingWallsGoesAndBearingWallsComeAfterWalls) {
    Wall(2, 1, 3, 5, 3);
    Wall(2, 3, 1, 3, 5);
    BearingWall(2, 4, 1, 4, 5);  // checked after every wall
    Wall(2, 2, 2, 2, 6);
    core::RebuildOccupancyMap();
    auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[1], 1);
    EXPECT_EQ(plan.BearingWallCount[1], 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Removed(265, "壁が", 2, 3, 1, 3, 5),
                                                    Removed(265, "壁が", 2, 2, 2, 2, 6),
                                                    Removed(266, "耐力壁が", 2, 4, 1, 4, 5)}));
}

TEST_F(Rebuild, GeneralBeamOverColumnAndWallStaysSecondaryAcrossItGoes) {
    Column(1, 3, 2);
    Wall(1, 1, 2, 5, 2);  // removed: it passes the column
    // Stays because it ends at the column instead of passing it, and because the longer wall
    // removed before it left no bits to overlap.
    Wall(1, 1, 2, 3, 2);
    Beam(1, 1, 2, 5, 2, core::beam_kind::kGeneral);
    // Blocked by the general beam it crosses at (4, 2).
    Beam(1, 4, 1, 4, 3, core::beam_kind::kSecondary);
    Beam(1, 3, 2, 3, 4, core::beam_kind::kGeneral);  // starts on the first beam
    core::RebuildOccupancyMap();
    auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[0], 1);
    ASSERT_EQ(plan.BeamCount[1], 2);
    EXPECT_EQ(plan.BeamTable[1][1].StartY, 2);  // the last beam took the removed one's place
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Removed(265, "壁が", 1, 1, 2, 5, 2),
                                                    Removed(261, "梁が", 1, 4, 1, 4, 3)}));
    // At the column only the beam running over it adds a bit; the beam that starts there begins at
    // index 9. Its bit there shows that a beam moved into a removed one's place is still marked.
    EXPECT_EQ(Word(1, 12, 8), core::occ::kColumn | core::occ::kBeamX);
    EXPECT_EQ(Word(1, 12, 9), core::occ::kBeamY);
    EXPECT_EQ(Word(1, 10, 8), core::occ::kBeamX | core::occ::kWallX);
}

// The rebuild for a caller that reports removed members itself: the same members go, none in
// a box, each handed back with its code, level and ends as stored.
TEST_F(Rebuild, RemovedMembersHandedBackInsteadOfShown) {
    Column(1, 3, 2);
    Wall(1, 1, 2, 5, 2);  // passes the column
    Wall(2, 1, 3, 5, 3);
    BearingWall(2, 2, 3, 4, 3);  // within the wall
    Beam(1, 1, 2, 5, 2, core::beam_kind::kGeneral);
    Beam(1, 2, 2, 4, 2, core::beam_kind::kGeneral);  // overlaps the first
    std::vector<core::RemovedMember> removed;
    core::RebuildOccupancyMap(removed);
    EXPECT_TRUE(BoxTexts().empty());
    auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[0], 0);
    EXPECT_EQ(plan.WallCount[1], 1);
    EXPECT_EQ(plan.BearingWallCount[1], 0);
    EXPECT_EQ(plan.BeamCount[1], 1);
    // Writes a member as code, level and ends, so that one string comparison covers every field
    // and the order of removal.
    auto text = [](const core::RemovedMember& r) {
        return std::to_string(r.code) + " " + std::to_string(r.level) + " " + std::to_string(r.x0) +
               "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," + std::to_string(r.y1);
    };
    std::vector<std::string> got;
    for (const auto& r : removed) got.push_back(text(r));
    // From the top storey down; in each, walls, bearing walls, then beams.
    EXPECT_EQ(got, (std::vector<std::string>{"266 2 2,3-4,3", "265 1 1,2-5,2", "261 1 2,2-4,2"}));
}

TEST_F(Rebuild, RemovedBeamTakesTheLastBeamIntoItsPlace) {
    Beam(1, 1, 2, 5, 2, core::beam_kind::kGeneral);
    Beam(1, 2, 2, 4, 2, core::beam_kind::kGeneral);  // overlaps the first
    Beam(1, 1, 7, 2, 7, core::beam_kind::kGeneral);
    Beam(1, 1, 8, 2, 8, core::beam_kind::kGeneral);
    core::RebuildOccupancyMap();
    auto& plan = core::plan();
    ASSERT_EQ(plan.BeamCount[1], 3);
    EXPECT_EQ(plan.BeamTable[1][1].StartY, 8);
    EXPECT_EQ(plan.BeamTable[1][2].StartY, 7);
}

TEST_F(Rebuild, ReversedBeamIsPutInOrderAndKeptWithOneLogLine) {
    std::vector<std::string> log;
    // Joins the log line with the level and ends passed beside it, so one comparison covers both
    // the text and the numbers.
    core::editMessageLogHooks().logBeamMessage = [&](const std::string& line, int16_t level,
                                                     int16_t x1, int16_t y1, int16_t x2,
                                                     int16_t y2) {
        log.push_back(line + " / " + std::to_string(level) + ":" + std::to_string(x1) + "," +
                      std::to_string(y1) + "-" + std::to_string(x2) + "," + std::to_string(y2));
    };
    auto& reversed = Beam(1, 5, 3, 2, 3, core::beam_kind::kCantileverFreeEnd);
    reversed.StartHardware = 3;
    reversed.EndHardware = -2;
    Beam(1, 7, 1, 7, 4, core::beam_kind::kGeneral);
    Beam(5, 2, 6, 2, 2, core::beam_kind::kProjectingFreeStart);
    auto& plan = core::plan();
    // Names the reversed beam by the same ends, so it has to be turned with the beam to go on
    // matching it; its hanger hardware moves from start to end.
    plan.CheckBeamList[0] = {1, 5, 2, 3, 3};  // level, StartX, EndX, StartY, EndY
    plan.CheckBeamList[0].StartHangerHardware = 4;
    plan.CheckBeamCount = 1;
    core::RebuildOccupancyMap();

    const core::BeamRecord& b = plan.BeamTable[1][0];
    EXPECT_EQ(plan.BeamCount[1], 2);
    EXPECT_EQ(b.StartX, 2);
    EXPECT_EQ(b.EndX, 5);
    EXPECT_EQ(b.Kind, core::beam_kind::kCantileverFreeStart);
    EXPECT_EQ(b.StartHardware, -2);
    EXPECT_EQ(b.EndHardware, 3);
    EXPECT_EQ(plan.BeamTable[5][0].StartY, 2);
    EXPECT_EQ(plan.BeamTable[5][0].Kind, core::beam_kind::kProjectingFreeEnd);
    EXPECT_EQ(plan.CheckBeamList[0].StartX, 2);
    EXPECT_EQ(plan.CheckBeamList[0].EndHangerHardware, 4);
    // The tip stays where it was: now at the start.
    EXPECT_EQ(Word(1, 8, 12), core::occ::kTip);
    EXPECT_EQ(Word(1, 7, 12), 0x40000020);
    EXPECT_EQ(Word(5, 8, 24), core::occ::kTip);
    // One line for each of the two reversed beams; the beam from (7, 1) to (7, 4) was already in
    // order and logs nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "梁の始端と終端を入れ替えました。 階：1 x0：2 y0：3 x1：5 y1：3 / 1:2,3-5,3");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Rebuild, CantileverFreeAtItsStart) {
    Beam(1, 2, 5, 4, 5, core::beam_kind::kCantileverFreeStart);
    core::RebuildOccupancyMap();
    EXPECT_EQ(Word(1, 8, 20), core::occ::kTip);
    EXPECT_EQ(Word(1, 7, 20), 0x40000020);
    EXPECT_EQ(Word(1, 9, 20), core::occ::kCantileverX);
    EXPECT_EQ(Word(1, 16, 20), 0);
}

TEST_F(Rebuild, OnlyTheLevelsOfTheBuildingAreMarked) {
    auto& plan = core::plan();
    plan.StructureKind = 2;  // concrete ground storey
    core::SetStoreyNames(false);
    // The levels expected below depend on this value, so the test stops here if it is wrong.
    ASSERT_EQ(plan.LowestStorey, 2);
    for (int16_t level = 0; level <= 8; ++level) Column(level, 2, 2);
    Wall(1, 1, 4, 3, 4);
    Wall(2, 1, 4, 3, 4);
    core::RebuildOccupancyMap();
    std::vector<int> marked;
    for (int level = 0; level <= 8; ++level)
        if (Word(level, 8, 8) != 0) marked.push_back(level);
    // Of the columns on all nine levels only three are marked. Level 1 has its column in the map
    // although the wall of storey 1 is left out.
    EXPECT_EQ(marked, (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(Word(1, 8, 16), 0);
    EXPECT_EQ(Word(2, 8, 16), core::occ::kWallX);
}

TEST_F(Rebuild, UnknownBeamKindIsReportedAndKeptOutOfTheMap) {
    Beam(1, 1, 2, 3, 2, 7);
    core::RebuildOccupancyMap();
    // Unlike a colliding beam, one of unknown kind stays in the table, so code that reads the
    // table still meets it.
    EXPECT_EQ(core::plan().BeamCount[1], 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F260"});
    EXPECT_EQ(Word(1, 6, 8), 0);
}

TEST_F(Rebuild, MemberOffTheGridIsRemovedWithItsMessage) {
    Beam(1, 0, 2, 3, 2, core::beam_kind::kGeneral);
    Column(1, 0, 0);
    core::RebuildOccupancyMap();
    EXPECT_EQ(core::plan().BeamCount[1], 0);
    EXPECT_EQ(core::plan().ColumnCount[1], 0);
    // One box for two removals: the column at (0, 0) goes without a message, as a duplicate column
    // does.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Removed(261, "梁が", 1, 0, 2, 3, 2)});
}

TEST_F(Rebuild, MessageWithoutPositionForAMemberOffTheFirstLine) {
    // With all four ends 0 the box holds just the code line. A single 0, as in the beam from (0,
    // 2) to (3, 2), still prints the position in full.
    core::ShowMemberRemoved(300, 1, 0, 0, 0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F300\r\n"});
}

}  // namespace

#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/message_log.h"

namespace {

// A calculation's rebuild shows no box: each member it removes (a wall laid over another, a
// column on the point of another) is an error line of the log naming it, and the run is told.
TEST_F(Rebuild, InACalculationEveryRemovedMemberIsNamedInTheLog) {
    // Empties the log first, so that the lines found below come from this rebuild.
    core::ClearCalcMessages();
    Wall(1, 1, 1, 3, 1);
    Wall(1, 1, 1, 3, 1);
    Column(1, 3, 3);
    Column(1, 3, 3);
    {
        // While this object lives, removals go to the log and the fault record instead of boxes,
        // so the rebuild must run inside the block. The results can still be read after it ends.
        const core::CalculationFaultScope run;
        core::RebuildOccupancyMap();
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(core::plan().WallCount[0], 1);
    EXPECT_EQ(core::plan().ColumnCount[1], 1);
    const std::string& log = core::app().MessageText;
    EXPECT_NE(log.find("    Error!    致命的エラー F265 壁が入力できません。削除しました。 階：1 "
                       "x0：1 y0：1 x1：3 y1：1"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("    Error!    柱が入力できません。削除しました。 階：1 x：3 y：3"),
              std::string::npos)
        << log;
    // The column comes before the wall although the walls were entered first. A duplicate column,
    // silent in an ordinary rebuild, is named here too.
    EXPECT_EQ(
        core::calculationFaults().removedMembers,
        (std::vector<std::string>{"柱（階：1 x：3 y：3）", "壁（階：1 x0：1 y0：1 x1：3 y1：1）"}));
    // Removed members are recorded apart from internal errors and must not count as such.
    EXPECT_TRUE(core::calculationFaults().internalErrors.empty());
}

}  // namespace
