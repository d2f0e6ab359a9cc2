/*
 * Exercises adding and deleting of columns, beams, walls and bearing walls, and checks that the
 * member tables, the occupancy map, the boxes and the editor hooks agree afterwards. An add first
 * tests the place, may cut the member into pieces, then stores them and marks the map; a delete
 * has to undo those marks, or the place stays blocked. Placement refusals are shown only while the
 * plan window is open, whereas full column or beam tables and internal errors are reported with it
 * closed too. Small wrappers supply the arguments a test does not care about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using edit_test::EditTest;
namespace given = core::given_beam_kind;

class AddMembers : public EditTest {};
class DeleteMembers : public EditTest {};

const std::string kCannotPlace = "その位置には入力できません。";

// Returns the number of pieces stored: 1 for a beam kept whole, 3 for one cut at two places, 0
// when it is refused.
int16_t AddBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind,
                int16_t grade = 3, int16_t width = 105, int16_t depth = 240) {
    return core::AddBeam(level, x1, y1, x2, y2, kind, grade, width, depth, "ref");
}
// Returns 0 when the column is stored and -1 when it is not, unlike the beam and wall wrappers,
// which count pieces.
int16_t AddColumn(int16_t level, int16_t x, int16_t y, int16_t through = -1) {
    return core::AddColumnOrStrut(level, x, y, 10.5f, 2, through, "col");
}
// Returns the number of pieces stored. That is 0 both for a refusal and for a segment already
// covered by walls.
int16_t AddWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                int16_t partition = 0) {
    return core::AddWall(storey, x1, y1, x2, y2, partition, "note");
}
// Gives no result, so tests look at the table or the boxes. The multipliers, bracing code and flag
// are all nonzero so that a dropped value shows.
void AddBearingWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    core::AddBearingWall(storey, x1, y1, x2, y2, 2.5f, 0x0202, 30, 20, 1, -1, "bw");
}

TEST_F(AddMembers, CantileverDrawnBackwardsIsStoredFreeAtItsStart) {
    // The second point drawn is the free end, here X2. Ends are stored in ascending order, so the
    // free end becomes the start, and the kind has to record that.
    EXPECT_EQ(AddBeam(1, 5, 3, 2, 3, given::kCantilever), 1);
    const core::BeamRecord& b = core::plan().BeamTable[1][0];
    EXPECT_EQ(b.Kind, core::beam_kind::kCantileverFreeStart);
    EXPECT_EQ(b.StartX, 2);
    EXPECT_EQ(b.EndX, 5);
    // The free end carries -2 and the supported end -1.
    EXPECT_EQ(b.StartHardware, -2);
    EXPECT_EQ(b.EndHardware, -1);
    EXPECT_EQ(b.WindForceCoefficient, 1.0f);
    EXPECT_EQ(Word(1, 8, 12), core::occ::kTip);
    // One map step outside the tip, at X2 less a quarter. The beam marks this place as well, so
    // deleting it has to clear beyond its own ends.
    EXPECT_EQ(Word(1, 7, 12), 0x40000020);
    // Drawn in ascending order, so the free end stays at the end of the record.
    EXPECT_EQ(AddBeam(1, 2, 5, 4, 5, given::kProjecting), 1);
    EXPECT_EQ(core::plan().BeamTable[1][1].Kind, core::beam_kind::kProjectingFreeEnd);
    EXPECT_EQ(core::plan().BeamTable[1][1].EndHardware, -2);
}

TEST_F(AddMembers, BeamCrossedByTwoBeamsIsStoredInPieces) {
    AddBeam(1, 3, 1, 3, 5, given::kGeneral);
    AddBeam(1, 5, 1, 5, 5, given::kGeneral);
    // Runs along Y3 over both beams, at X3 and X5, and so becomes three pieces, stored after the
    // two crossing beams.
    EXPECT_EQ(AddBeam(1, 1, 3, 7, 3, given::kGeneral), 3);
    auto& plan = core::plan();
    ASSERT_EQ(plan.BeamCount[1], 5);
    const int16_t expected[3][2] = {{1, 3}, {3, 5}, {5, 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan.BeamTable[1][2 + i].StartX, expected[i][0]);
        EXPECT_EQ(plan.BeamTable[1][2 + i].EndX, expected[i][1]);
    }
    // A cantilever may not be cut: it is refused.
    EXPECT_EQ(AddBeam(1, 1, 6, 7, 6, given::kGeneral), 1);
    // Runs from Y7 to Y5 along X4 and would have to be cut by the beam on Y6.
    EXPECT_EQ(AddBeam(1, 4, 7, 4, 5, given::kCantilever), 0);
}

TEST_F(AddMembers, WallIsAddedOnlyWhereNoWallStands) {
    EXPECT_EQ(AddWall(1, 2, 4, 3, 4), 1);
    // The wall from X2 to X3 already stands, so only the gaps on either side are filled: X1 - X2
    // and X3 - X5.
    EXPECT_EQ(AddWall(1, 1, 4, 5, 4), 2);
    auto& plan = core::plan();
    ASSERT_EQ(plan.WallCount[0], 3);
    EXPECT_EQ(plan.WallTable[1][1].X1, 1);
    EXPECT_EQ(plan.WallTable[1][1].X2, 2);
    EXPECT_EQ(plan.WallTable[1][2].X1, 3);
    EXPECT_EQ(plan.WallTable[1][2].X2, 5);
    EXPECT_EQ(plan.WallTable[1][2].Note, "note");
    // Drawn backwards it is still stored smaller end first.
    EXPECT_EQ(AddWall(1, 5, 6, 1, 6), 1);
    EXPECT_EQ(plan.WallTable[1][3].X1, 1);
    // Fully covered: no pieces, no message.
    EXPECT_EQ(AddWall(1, 2, 4, 3, 4), 0);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AddMembers, SillsDummyRoofBeamsAndLogsDropTheirSizes) {
    AddBeam(0, 1, 1, 3, 1, given::kSill);
    AddBeam(5, 1, 1, 3, 1, given::kDummyRoof);
    // A log keeps its grade and width and loses only the depth; the other two kinds lose all three
    // sizes.
    AddBeam(1, 1, 1, 3, 1, given::kLog);
    auto& plan = core::plan();
    for (int level : {0, 5}) {
        const auto& b = plan.BeamTable[level][0];
        EXPECT_EQ(b.Grade, 0);
        EXPECT_EQ(b.Width, 0);
        EXPECT_EQ(b.Depth, 0);
    }
    EXPECT_EQ(plan.BeamTable[1][0].Grade, 3);
    EXPECT_EQ(plan.BeamTable[1][0].Width, 105);
    EXPECT_EQ(plan.BeamTable[1][0].Depth, 0);
    EXPECT_EQ(Word(0, 4, 4), core::occ::kSillEndX1);
}

TEST_F(AddMembers, DiagonalBeamsOnlyAsRoofSecondaryBeams) {
    // Ordered by X, with each Y staying with its X: (5,1) - (2,4) is stored as (2,4) - (5,1).
    EXPECT_EQ(AddBeam(6, 5, 1, 2, 4, given::kSecondary), 1);
    const auto& b = core::plan().BeamTable[6][0];
    EXPECT_EQ(b.StartX, 2);
    EXPECT_EQ(b.StartY, 4);
    EXPECT_EQ(b.EndX, 5);
    EXPECT_EQ(b.StartHardware, -2);
    EXPECT_EQ(b.EndHardware, -2);
    // A general beam is refused on the level that took the secondary one, and the next call shows
    // a secondary beam refused on level 1.
    EXPECT_EQ(AddBeam(6, 1, 1, 2, 4, given::kGeneral), 0);
    EXPECT_EQ(AddBeam(1, 1, 1, 2, 4, given::kSecondary), 0);
    // Cut at a strut standing on it.
    AddColumn(7, 3, 3);
    // The strut at X3,Y3 lies in the middle of the diagonal, which is stored as two pieces.
    EXPECT_EQ(AddBeam(7, 1, 1, 5, 5, given::kSecondary), 2);
    EXPECT_EQ(core::plan().BeamCount[7], 2);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AddMembers, DiagonalBearingWallKeepsOnlyItsSheathing) {
    // Stored from the smaller X, as (1,4) - (4,1). The sheathing multiplier survives; bracing,
    // proprietary values and the shinkabe flag are cleared on a diagonal.
    AddBearingWall(1, 4, 1, 1, 4);
    const auto& w = core::plan().BearingWallTable[1][0];
    EXPECT_EQ(w.X1, 1);
    EXPECT_EQ(w.Y1, 4);
    EXPECT_EQ(w.SheathingMultiplier, 2.5f);
    EXPECT_EQ(w.BracingCode, 0);
    EXPECT_EQ(w.ProprietaryHighMultiplier, 0);
    EXPECT_EQ(w.ShinkabeFlag, 0);
    // The same arguments along an axis are kept in full.
    AddBearingWall(1, 1, 6, 4, 6);
    const auto& axis = core::plan().BearingWallTable[1][1];
    EXPECT_EQ(axis.BracingCode, 0x0202);
    EXPECT_EQ(axis.ProprietaryLowMultiplier, 20);
    EXPECT_EQ(axis.ShinkabeFlag, -1);
    EXPECT_EQ(Word(1, 8, 24), core::occ::kWallX);
}

TEST_F(AddMembers, FullColumnTableRefusesUntilRoomIsMade) {
    auto& plan = core::plan();
    // The limit holds for each level by itself: levels 1, 0 and 5 each take two columns and refuse
    // the third.
    plan.ColumnCapacity = 2;
    EXPECT_EQ(AddColumn(1, 1, 1), 0);
    EXPECT_EQ(AddColumn(1, 2, 1), 0);
    EXPECT_EQ(AddColumn(1, 3, 1), -1);
    EXPECT_EQ(AddColumn(0, 3, 1), 0);
    EXPECT_EQ(AddColumn(0, 4, 1), 0);
    EXPECT_EQ(AddColumn(0, 5, 1), -1);
    EXPECT_EQ(AddColumn(5, 1, 1), 0);
    EXPECT_EQ(AddColumn(5, 2, 1), 0);
    EXPECT_EQ(AddColumn(5, 3, 1), -1);
    // The wording follows the level: 柱 for level 1, 束 for levels 0 and 5.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"柱の数が多すぎます。", "束の数が多すぎます。",
                                                    "束の数が多すぎます。"}));
    EXPECT_EQ(Boxes()[0].icon, platform::BoxIcon::Warning);
    // The refused column at X3,Y1 must leave no mark in the map, or the retry below would find the
    // node taken.
    EXPECT_EQ(Word(1, 12, 4), 0);
    core::DeleteColumn(1, 0, 0, -1);
    EXPECT_EQ(AddColumn(1, 3, 1), 0);
}

TEST_F(AddMembers, ColumnRecordDefaultsAndThroughFlag) {
    EXPECT_EQ(AddColumn(1, 2, 2, -1), 0);
    EXPECT_EQ(AddColumn(2, 2, 2, -1), 0);
    // A node off the grid is turned down without a box, while a level out of range is an internal
    // error.
    EXPECT_EQ(AddColumn(1, 0, 2), -1);
    EXPECT_EQ(AddColumn(1, 181, 2), -1);
    EXPECT_EQ(AddColumn(1, 2, 2), -1);  // already there
    auto& plan = core::plan();
    const auto& c = plan.ColumnTable[1][0];
    // The caller asked for -1. On the lowest storey the flag is stored as 0, on the storey above
    // it is kept.
    EXPECT_EQ(c.Through, 0);  // lowest storey
    EXPECT_EQ(plan.ColumnTable[2][0].Through, -1);
    // The size was passed as 10.5 and is stored multiplied by ten.
    EXPECT_EQ(c.Size, 105);
    EXPECT_EQ(c.TenonWidth, -10);
    EXPECT_EQ(c.HeadHardware, -1);
    EXPECT_EQ(c.BaseHardware, -1);
    EXPECT_EQ(c.ExchangeRef, "col");
    EXPECT_EQ(Word(1, 8, 8), core::occ::kColumn);
    EXPECT_TRUE(BoxTexts().empty());  // no message without the plan window
}

// Grid lines named "X1", "Y1", ... as a designer names them.
void NameGridLines() {
    auto& plan = core::plan();
    for (int k = 1; k < plan.MaxGrid; ++k) {
        plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
        plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
    }
    core::GridNameText();
}

TEST_F(AddMembers, CrossingADiagonalMemberIsRefusedNamingIt) {
    EditorLog log;
    OpenEditor(log, 1);
    NameGridLines();
    // The obstacle for the whole test: a diagonal through X2,Y2 and X3,Y3.
    AddBearingWall(1, 1, 1, 4, 4);
    const std::string crossed = kCannotPlace + "\r\n１階 (X1,Y1) - (X4,Y4) の耐力壁と交差します。";
    // Runs along Y3 and meets the diagonal at X3,Y3, inside both members.
    EXPECT_EQ(AddWall(1, 1, 3, 5, 3), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{crossed});
    ClearBoxes();
    // Passing one of its interior grid points counts as crossing.
    EXPECT_EQ(AddWall(1, 2, 1, 2, 6), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{crossed});
    ClearBoxes();
    // Meeting at its end, and two axis walls meeting at a grid point, pass.
    EXPECT_EQ(AddWall(1, 4, 4, 4, 6), 1);
    EXPECT_EQ(AddWall(1, 4, 6, 6, 6), 1);
    // Here -1 means that nothing is crossed. The segment starts at X4,Y6, where two walls already
    // end.
    EXPECT_EQ(core::CheckMemberCrossing(1, 4, 6, 4, 8), -1);
    EXPECT_TRUE(BoxTexts().empty());
}

// Refusals at a member's ends and at a column on a diagonal bearing wall name what is there;
// a member that places nothing while the editor is closed (an import) shows nothing.
TEST_F(AddMembers, RefusalsAtTheEndsNameWhatStandsThere) {
    EditorLog log;
    OpenEditor(log, 1);
    NameGridLines();
    // A beam that goes on past the free end of a projecting beam drawn onto its end.
    EXPECT_EQ(AddBeam(1, 4, 2, 6, 2, given::kGeneral), 1);
    // Its free end would lie on X4,Y2, where the beam just added begins, and a free end may not be
    // continued by another beam.
    EXPECT_EQ(AddBeam(1, 2, 2, 4, 2, given::kProjecting), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              kCannotPlace + "\r\nはね出し梁の先端 X4,Y2 の先に１階 Y2通り X4 - "
                                             "X6 の梁があります。"});
    ClearBoxes();
    // A sill ending at a strut of the foundation level.
    EXPECT_EQ(AddColumn(0, 5, 5), 0);
    EXPECT_EQ(AddBeam(0, 3, 5, 5, 5, given::kSill), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              kCannotPlace + "\r\n土台の端 X5,Y5 にＦ階 X5,Y5 の束があります。"});
    ClearBoxes();
    // A diagonal bearing wall over a column.
    EXPECT_EQ(AddColumn(1, 8, 8), 0);
    // Passes over the column at X8,Y8. A bearing wall is not cut there as a roof beam is at a
    // strut; the message asks the user to divide it.
    AddBearingWall(1, 7, 7, 9, 9);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              kCannotPlace + "\r\n１階 X8,Y8 の柱と X8,Y8 で交わります。\r\n"
                                             "耐力壁は交わる部材の所で分けて入力してください。"});
    ClearBoxes();
    // A diagonal beam of the floor level: the reason names the levels that take one.
    EXPECT_EQ(AddBeam(2, 1, 1, 3, 3, given::kSecondary), 0);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{kCannotPlace +
                                       "\r\n２階には斜めの梁を入力できません。\r\n"
                                       "斜めに入力できるのは小屋組み（１階小屋、２階小屋）の小梁"
                                       "だけです。"});
    ClearBoxes();
    // With the window closed the same kinds of refusal still return 0, but show no box.
    core::app().PlanWindowOpen = 0;
    EXPECT_EQ(AddBeam(2, 1, 1, 3, 3, given::kGeneral), 0);
    EXPECT_EQ(AddWall(1, 7, 1, 9, 3, 1), 0);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AddMembers, EditorIsToldWhatToClearDrawAndInvalidate) {
    EditorLog log;
    OpenEditor(log, 1);
    // The expected order is: undo cleared, beam drawn, results invalidated, walls redrawn after
    // it.
    AddBeam(1, 1, 2, 3, 2, given::kGeneral);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"clear undo", "draw 0", "invalidate", "walls 1"}));
    log.calls.clear();
    // Nothing is drawn for a hidden level, yet the undo buffer and the results are stale all the
    // same.
    AddBeam(2, 1, 2, 3, 2, given::kGeneral);  // a level the editor does not show
    EXPECT_EQ(log.calls, (std::vector<std::string>{"clear undo", "invalidate"}));
}

// A member cut into pieces is added whole or not at all, whatever room is left in its table.
TEST_F(AddMembers, CutMemberIsNeverAddedInPart) {
    auto& plan = core::plan();
    AddColumn(1, 3, 2);
    AddColumn(1, 5, 2);
    plan.CapacityLimits[0] = 2;
    plan.WallCapacity = 2;
    // Takes one of the two places in the beam table. It passes the column at X3,Y2 and is still
    // stored as one piece.
    EXPECT_EQ(AddBeam(1, 3, 1, 3, 3, given::kGeneral), 1);
    EXPECT_EQ(AddBeam(1, 1, 2, 7, 2, given::kSecondary), 0);  // three pieces, room for one
    EXPECT_EQ(plan.BeamCount[1], 1);
    // The columns at X3 and X5 cut this wall into X1 - X3, X3 - X5 and X5 - X7. Running out of
    // wall entries shows no box here, unlike the beam.
    EXPECT_EQ(AddWall(1, 1, 2, 7, 2), 0);  // three pieces, room for two
    EXPECT_EQ(plan.WallCount[0], 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"梁の数が多すぎます。"});
    // Scans Y2 between X1 and X7. The columns and the beam across it may be marked; any other bit
    // would be left over from one of the refused members.
    for (int q = 5; q <= 27; ++q)
        EXPECT_EQ(Word(1, q, 8) & ~(core::occ::kColumn | core::occ::kBeamY), 0) << q;
    EXPECT_EQ(AddWall(1, 1, 2, 5, 2), 2);  // two pieces fit
}

TEST_F(AddMembers, UnknownKindAndOutOfRangeArgumentsChangeNothing) {
    auto& plan = core::plan();
    // An unknown kind has its own error code; the five calls after it have a level or a node out
    // of range and give F9.
    EXPECT_EQ(AddBeam(1, 1, 2, 3, 2, 64), 0);
    EXPECT_EQ(AddBeam(9, 1, 2, 3, 2, given::kGeneral), 0);
    EXPECT_EQ(AddBeam(1, 0, 2, 3, 2, given::kGeneral), 0);
    EXPECT_EQ(AddColumn(-1, 2, 2), -1);
    EXPECT_EQ(AddWall(1, 1, 2, 300, 2), 0);
    AddBearingWall(1, 1, 2, 1, -4);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"致命的エラー F1201", "致命的エラー F9", "致命的エラー F9",
                                        "致命的エラー F9", "致命的エラー F9", "致命的エラー F9"}));
    EXPECT_EQ(plan.BeamCount[1], 0);
    EXPECT_EQ(plan.WallCount[0], 0);
    EXPECT_EQ(plan.BearingWallCount[0], 0);
    // Walls outside the building's storeys, and diagonal partition walls, are not added.
    ClearBoxes();
    // Storey 0 has no walls. This and the diagonal partition are ordinary refusals without an
    // internal error, and the same diagonal passes once it is no partition.
    EXPECT_EQ(AddWall(0, 1, 2, 3, 2), 0);
    EXPECT_EQ(AddWall(1, 1, 2, 3, 4, 1), 0);
    EXPECT_EQ(AddWall(1, 1, 2, 3, 4, 0), 1);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AddMembers, LineMembersWithoutLengthAreNotAdded) {
    EXPECT_EQ(AddBeam(0, 3, 3, 3, 3, given::kSill), 0);
    EXPECT_EQ(AddBeam(1, 3, 3, 3, 3, given::kGeneral), 0);
    EXPECT_EQ(AddWall(1, 3, 3, 3, 3), 0);
    AddBearingWall(1, 3, 3, 3, 3);
    auto& plan = core::plan();
    EXPECT_EQ(plan.BeamCount[0] + plan.BeamCount[1] + plan.WallCount[0] + plan.BearingWallCount[0],
              0);
    // The map must stay unmarked too, not just the counts.
    EXPECT_EQ(Word(0, 12, 12), 0);
}

TEST_F(DeleteMembers, AxisSegmentsCompareAsBoxes) {
    AddBeam(1, 2, 3, 5, 3, given::kGeneral);
    // X2 - X4 covers only part of the beam and does not match. The next call names its full length
    // from the other end and does.
    core::DeleteBeamsAtSegment(1, 2, 3, 4, 3, 0, -1);
    EXPECT_EQ(core::plan().BeamCount[1], 1);
    core::DeleteBeamsAtSegment(1, 5, 3, 2, 3, 0, -1);
    EXPECT_EQ(core::plan().BeamCount[1], 0);
    for (int q = 8; q <= 20; ++q) EXPECT_EQ(Word(1, q, 12), 0);
}

TEST_F(DeleteMembers, ColumnGapTakesTheLastColumn) {
    for (int16_t x = 1; x <= 5; ++x) AddColumn(1, x, 1);
    // The last column, at X5, is moved into the vacant entry 2, so column numbers held from before
    // a deletion may point to another column.
    core::DeleteColumn(1, 2, 0, -1);
    auto& plan = core::plan();
    ASSERT_EQ(plan.ColumnCount[1], 4);
    EXPECT_EQ(plan.ColumnTable[1][2].X, 5);
    EXPECT_EQ(Word(1, 12, 4), 0);
    // Entry 3 is now the last one, so nothing is moved and the column at X5 stays in entry 2.
    core::DeleteColumn(1, 3, 0, -1);
    EXPECT_EQ(plan.ColumnCount[1], 3);
    EXPECT_EQ(plan.ColumnTable[1][2].X, 5);
    // An entry number at or beyond the count, or below zero, is ignored silently; a level out of
    // range is reported.
    core::DeleteColumn(1, 3, 0, -1);  // no such entry
    core::DeleteColumn(1, -1, 0, -1);
    EXPECT_EQ(plan.ColumnCount[1], 3);
    core::DeleteColumn(9, 0, 0, -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F9"});
}

TEST_F(DeleteMembers, LineMembersKeepTheirOrder) {
    AddBeam(1, 1, 1, 2, 1, given::kGeneral);
    AddBeam(1, 1, 2, 2, 2, given::kGeneral);
    AddBeam(1, 1, 3, 2, 3, given::kGeneral);
    // Unlike columns, the entries behind the removed beam shift down by one, so Y1 stays ahead of
    // Y3.
    core::DeleteBeamsAtSegment(1, 1, 2, 2, 2, 0, -1);
    auto& plan = core::plan();
    ASSERT_EQ(plan.BeamCount[1], 2);
    EXPECT_EQ(plan.BeamTable[1][0].StartY, 1);
    EXPECT_EQ(plan.BeamTable[1][1].StartY, 3);
}

TEST_F(DeleteMembers, SavedForUndoWhileTheEditorIsOpen) {
    EditorLog log;
    OpenEditor(log, 1);
    AddColumn(1, 1, 1);
    AddBeam(1, 1, 2, 2, 2, given::kGeneral);
    AddWall(1, 1, 3, 2, 3);
    AddBearingWall(1, 1, 4, 2, 4);
    log.calls.clear();
    // The last two arguments are flags. The first saves the record for undo when it is -1 and
    // clears the undo buffer when it is 0; the second asks for the results to be invalidated.
    core::DeleteColumn(1, 0, -1, -1);
    core::DeleteBeamsAtSegment(1, 1, 2, 2, 2, -1, -1);
    core::DeleteWallsAtSegment(1, 1, 3, 2, 3, -1, -1);
    // The last flag is 0, which is why the expected log ends without "invalidate".
    core::DeleteBearingWallsAtSegment(1, 1, 4, 2, 4, -1, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "save column", "hint", "erase 0", "invalidate", "save beam", "hint",
                             "erase 0", "invalidate", "walls 1", "save wall", "hint", "erase 0",
                             "invalidate", "save bearing wall", "hint", "erase 0"}));
    log.calls.clear();
    AddWall(1, 1, 3, 2, 3);
    log.calls.clear();
    // With both flags 0 the undo buffer is cleared and the results are left alone. The ends are
    // given in reverse and still match.
    core::DeleteWallsAtSegment(1, 2, 3, 1, 3, 0, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"clear undo", "hint", "erase 0"}));
}

TEST_F(DeleteMembers, NormalisationTakesOutFlaggedMembersQuietly) {
    EditorLog log;
    AddColumn(1, 1, 1);
    AddColumn(1, 2, 1);
    AddWall(1, 1, 3, 2, 3);
    AddWall(1, 1, 4, 2, 4);
    AddBeam(1, 1, 5, 3, 5, given::kGeneral);
    auto& plan = core::plan();
    plan.ColumnTable[1][0].Deleted = -1;
    plan.WallTable[1][1].Deleted = -1;
    plan.BeamTable[1][0].Deleted = -1;
    // Opened only now, so the log holds nothing from the adds above.
    OpenEditor(log, 1);
    core::NormaliseDiagonalWalls();
    EXPECT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.ColumnTable[1][0].X, 2);
    EXPECT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.BeamCount[1], 0);
    EXPECT_EQ(Word(1, 4, 4), 0);
    // Halfway from X1 to X2 on Y4, where the flagged wall stood. The wall on Y3 keeps its mark.
    EXPECT_EQ(Word(1, 6, 16), 0);
    EXPECT_EQ(Word(1, 6, 12), core::occ::kWallX);
    // Neither undo nor invalidation may be triggered here; only hints and erasing are allowed.
    for (const auto& call : log.calls)
        EXPECT_TRUE(call == "hint" || call.rfind("erase", 0) == 0) << call;
}

TEST_F(DeleteMembers, CantileverFreeAtItsStartIsClearedWithItsTip) {
    AddBeam(1, 5, 3, 2, 3, given::kCantilever);
    core::DeleteBeamsAtSegment(1, 2, 3, 5, 3, 0, -1);
    // The beam covers steps 8 to 20; the scan goes four further on each side because a free end
    // also marks the map outside the beam.
    for (int q = 4; q <= 24; ++q) EXPECT_EQ(Word(1, q, 12), 0) << q;
}

TEST_F(DeleteMembers, DiagonalMembersMatchInEitherOrderAndLeaveTheMap) {
    AddColumn(1, 5, 5);
    AddWall(1, 1, 1, 3, 3);
    AddWall(1, 5, 1, 7, 3);
    AddBeam(6, 1, 1, 3, 3, given::kSecondary);
    auto& plan = core::plan();
    core::DeleteWallsAtSegment(1, 3, 3, 1, 1, 0, -1);
    core::DeleteBeamsAtSegment(6, 3, 3, 1, 1, 0, -1);
    EXPECT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.WallTable[1][0].X1, 5);
    EXPECT_EQ(plan.BeamCount[6], 0);
    // The column lies on the extension of the deleted wall from (1,1) to (3,3), so its node must
    // come through untouched.
    EXPECT_EQ(Word(1, 20, 20), core::occ::kColumn);
}

TEST_F(AddMembers, DiagonalRoofBeamMayNotCrossAnotherBeam) {
    EXPECT_EQ(AddBeam(6, 1, 3, 5, 3, given::kGeneral), 1);
    // The kind and level are fine, but its middle point X3,Y3 lies on the beam along Y3.
    EXPECT_EQ(AddBeam(6, 2, 1, 4, 5, given::kSecondary), 0);
    EXPECT_EQ(AddBeam(6, 1, 3, 3, 5, given::kSecondary), 1);  // meets it at its end only
    EXPECT_EQ(AddBeam(6, 2, 5, 2, 2, given::kGeneral), 0);    // crosses the diagonal one
    EXPECT_EQ(core::plan().BeamCount[6], 2);
}

TEST_F(DeleteMembers, BeamOfAnUnknownKindIsDeletedWithAnInternalError) {
    auto& plan = core::plan();
    auto& b = plan.BeamTable[1][0];
    b.StartX = 1;
    b.StartY = 1;
    b.EndX = 3;
    b.EndY = 1;
    // Written into the table by hand, since AddBeam would reject an unknown kind.
    b.Kind = 7;
    plan.BeamCount[1] = 1;
    core::DeleteBeamsAtSegment(1, 1, 1, 3, 1, 0, -1);
    // The entry is removed in spite of the error.
    EXPECT_EQ(plan.BeamCount[1], 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F1210"});
}

TEST_F(DeleteMembers, ConvertingAWallIntoABearingWall) {
    AddWall(1, 1, 2, 4, 2);
    // Both kinds use the same segment, so the wall leaves the map before the bearing wall is
    // added.
    core::DeleteWallsAtSegment(1, 1, 2, 4, 2, 0, -1);
    AddBearingWall(1, 1, 2, 4, 2);
    auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[0], 0);
    EXPECT_EQ(plan.BearingWallCount[0], 1);
    core::DeleteBearingWallsAtSegment(1, 1, 2, 3, 2, 0, -1);  // no match: nothing changes
    EXPECT_EQ(plan.BearingWallCount[0], 1);
    core::DeleteBearingWallsAtSegment(1, 4, 2, 1, 2, 0, -1);
    // Succeeds only if the deletion above, named from the other end, also freed the segment in the
    // map.
    EXPECT_EQ(AddWall(1, 1, 2, 4, 2), 1);
}

// The caller may name the segment by the fields of the entry itself; the removal moves the
// next entry into that place, and that entry must not be taken for the segment too.
TEST_F(DeleteMembers, ASegmentNamedByTheEntrysOwnFieldsDeletesOnlyThatEntry) {
    ASSERT_EQ(AddWall(1, 3, 1, 3, 2), 1);
    ASSERT_EQ(AddWall(1, 5, 1, 5, 2), 1);
    // A reference into the table: once entry 0 is removed, it reads the wall at X5 that moved up.
    // Comparing against it after that would delete the second wall as well.
    const auto& w = core::plan().WallTable[1][0];
    core::DeleteWallsAtSegment(1, w.X1, w.Y1, w.X2, w.Y2, 0, -1);
    ASSERT_EQ(core::plan().WallCount[0], 1);
    EXPECT_EQ(core::plan().WallTable[1][0].X1, 5);
    ASSERT_EQ(AddBeam(6, 1, 1, 2, 3, given::kSecondary), 1);
    ASSERT_EQ(AddBeam(6, 4, 1, 5, 3, given::kSecondary), 1);
    // The same case for diagonal beams: after the removal the reference reads (4,1) - (5,3).
    const auto& b = core::plan().BeamTable[6][0];
    core::DeleteBeamsAtSegment(6, b.StartX, b.StartY, b.EndX, b.EndY, 0, -1);
    ASSERT_EQ(core::plan().BeamCount[6], 1);
    EXPECT_EQ(core::plan().BeamTable[6][0].StartX, 4);
}

}  // namespace
