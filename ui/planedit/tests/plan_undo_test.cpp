// Deleting with the mouse keeps the member for Backspace; the list deletions, the menu
// deletions, the joist cells and the kept grid range.
#include <functional>
#include <string>
#include <vector>

#include "calc/driver/table_growth.h"
#include "edit/member_edit.h"
#include "ui/planedit/tests/plan_delete_fixture.h"

namespace {

using plandel_test::PlanDeleteTest;
using ui::planedit::PlanEditor;
namespace undo_kind = ui::planedit::undo_kind;

// The status text expected while a deleted member waits for Backspace. Once the record is used up
// or emptied by a menu deletion, the tests expect core::kAltDeleteHint in its place.
constexpr const char* kHint = core::kUndoDeleteHint;

class PlanUndoTest : public PlanDeleteTest {};

// One member kind: how it is put on storey 1, the mode option, where the Alt + right click
// falls, and the table's count and an entry's ends as a text.
struct UndoCase {
    const char* name;
    // The argument for ModeSelectClick; the click deletes a member of the mode chosen with it.
    int16_t modeOption;
    // The undo_kind value that UndoKind() must report after the deletion.
    int16_t kind;
    // Puts exactly two members in the table: entry 0 is the one under the click, entry 1 stands
    // apart and must survive.
    std::function<void()> add;
    double clickX, clickY;
    // For walls and bearing walls, storey 1 is counted at index 0 although its entries lie at
    // table index 1; columns and beams use 1 for both.
    std::function<int()> count;
    // Besides the ends, the text carries other fields for most kinds, so a member that came back
    // with the right place but lost data would not compare equal.
    std::function<std::string(int)> entry;
};

// Ends(3, 1, 3, 3) gives "3,1-3,3". A column has a single point and passes zeros for the second
// one, as in "3,2-0,0".
std::string Ends(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "-" + std::to_string(c) + "," +
           std::to_string(d);
}

// Each round deletes entry 0 with the mouse and brings it back with Backspace. The table goes from
// (deleted, kept) to (kept) and then to (kept, deleted), so a restored member does not regain its
// old index.
TEST_F(PlanUndoTest, EachKindComesBackLastAndDrawnAndASecondBackspaceDoesNothing) {
    auto& plan = core::plan();
    const std::vector<UndoCase> cases = {
        {"column", 0, undo_kind::kColumn,
         [] {
             core::AddColumnOrStrut(1, 3, 2, 10.5f, 1, 0, "");
             core::AddColumnOrStrut(1, 5, 2, 10.5f, 1, 0, "");
         },
         3, 2, [&plan] { return plan.ColumnCount[1]; },
         [&plan](int i) { return Ends(plan.ColumnTable[1][i].X, plan.ColumnTable[1][i].Y, 0, 0); }},
        {"bearing wall", 1, undo_kind::kBearingWall,
         [] {
             core::AddBearingWall(1, 3, 1, 3, 3, 2.5f, 0x100, 0, 0, 0, 0, "a");
             core::AddBearingWall(1, 5, 1, 5, 3, 1.0f, 0, 0, 0, 0, 0, "b");
         },
         3, 1.5, [&plan] { return plan.BearingWallCount[0]; },
         [&plan](int i) {
             const auto& r = plan.BearingWallTable[1][i];
             return Ends(r.X1, r.Y1, r.X2, r.Y2) + r.Note + std::to_string(r.BracingCode);
         }},
        {"beam", 2, undo_kind::kBeam,
         [] {
             core::AddBeam(1, 3, 1, 3, 3, 1, 2, 120, 240, "");
             core::AddBeam(1, 5, 1, 5, 3, 1, 2, 105, 210, "");
         },
         3.1, 1.5, [&plan] { return plan.BeamCount[1]; },
         [&plan](int i) {
             const auto& r = plan.BeamTable[1][i];
             return Ends(r.StartX, r.StartY, r.EndX, r.EndY) + "/" + std::to_string(r.Width);
         }},
        {"wall", 4, undo_kind::kWall,
         [] {
             core::AddWall(1, 3, 1, 3, 3, 0, "n");
             core::AddWall(1, 5, 1, 5, 3, 1, "");
         },
         3.05, 1.5, [&plan] { return plan.WallCount[0]; },
         [&plan](int i) {
             const auto& r = plan.WallTable[1][i];
             return Ends(r.X1, r.Y1, r.X2, r.Y2) + r.Note;
         }},
        {"line load", 5, undo_kind::kLineLoad,
         [&plan] {
             calc::GrowTableA(0);
             plan.LineLoadTable[0] = core::LineLoadRecord{1, 3, 3, 1, 3, 1500.5f, "L", "note"};
             plan.LineLoadTable[1] = core::LineLoadRecord{1, 5, 5, 1, 3, 200.0f, "M", ""};
             plan.LineLoadCount = 2;
         },
         2.95, 2.5, [&plan] { return plan.LineLoadCount; },
         [&plan](int i) {
             const auto& r = plan.LineLoadTable[i];
             return Ends(r.X1, r.Y1, r.X2, r.Y2) + r.Name + r.Note + std::to_string(r.Load);
         }},
        {"floor outline", 6, undo_kind::kFloorSegment,
         [&plan] {
             calc::GrowTableB(0);
             plan.FloorSegmentTable[0] = core::FloorSegmentRecord{1, 3, 3, 1, 4};
             plan.FloorSegmentTable[1] = core::FloorSegmentRecord{1, 6, 6, 1, 4};
             plan.FloorSegmentCount = 2;
         },
         3 + 1.0 / 3, 2.5, [&plan] { return plan.FloorSegmentCount; },
         [&plan](int i) {
             const auto& r = plan.FloorSegmentTable[i];
             return Ends(r.X1, r.Y1, r.X2, r.Y2);
         }},
    };
    // Declared outside the loop because the hook set in each round keeps a reference to it.
    bool resultsOn = true;
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up and torn down by hand for each kind, so that no round starts with
        // the members or the undo record of the one before.
        SetUp();
        core::mainWindowHooks().SetResultCommandsEnabled = [&resultsOn](bool on) {
            resultsOn = on;
        };
        PlanEditor& e = Open(1);
        // The mode has to be chosen before the deletion, as the mode button forgets the record.
        e.ModeSelectClick(c.modeOption);
        c.add();
        ASSERT_EQ(c.count(), 2);
        // Both texts are taken before the click, since the surviving entry then moves from index 1
        // to index 0.
        const std::string deleted = c.entry(0), kept = c.entry(1);
        AltRightClickAt(XAt(c.clickX), YAt(c.clickY));
        ASSERT_EQ(c.count(), 1);
        EXPECT_EQ(c.entry(0), kept);
        EXPECT_EQ(UndoKind(), c.kind);
        EXPECT_EQ(status_, kHint);
        // A save between the deletion and the Backspace (the window keeps the record) and
        // results shown again: the member back is a change all the same.
        core::app().DataModified = 0;
        resultsOn = true;
        // Counted just before the key, so that the growth checked below comes from the Backspace
        // and not from the deletion.
        const std::size_t before = Drawn();
        e.KeyDown(ui::planedit::plan_keys::kBackspace);
        ASSERT_EQ(c.count(), 2);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_FALSE(resultsOn);
        EXPECT_EQ(c.entry(1), deleted) << "appended last";
        EXPECT_EQ(c.entry(0), kept);
        EXPECT_GT(Drawn(), before) << "drawn";
        EXPECT_EQ(UndoKind(), undo_kind::kNone);
        EXPECT_EQ(status_, core::kAltDeleteHint);
        // The first Backspace emptied the record. If it had stayed, this one would append a
        // duplicate and the count would be 3.
        e.KeyDown(ui::planedit::plan_keys::kBackspace);
        EXPECT_EQ(c.count(), 2) << "a second Backspace";
        TearDown();
    }
}

// Panels close a gap differently from the beams tested further down: the last entry is moved into
// it, so the order changes. The kinds go from 10, 11, 12 to 12, 11 and, after Backspace, to 12,
// 11, 10.
TEST_F(PlanUndoTest, APolygonPanelTakesTheLastPlaceAndComesBackLast) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    plan.FloorPanelTable.Redimension(5);
    for (int16_t k = 0; k < 3; ++k) {
        core::FloorPanelRecord p;
        p.VertexCount = 3;
        p.Level = 1;
        // The kinds 10, 11 and 12 serve as labels that tell the three panels apart, as their
        // outlines are identical.
        p.FloorKind = static_cast<int16_t>(10 + k);
        // A triangle uses the first three places; VertexCount is 3, so the two zeros at the end
        // are no corners.
        p.VertexX = {1, 2, 1, 0, 0};
        p.VertexY = {1, 1, 2, 0, 0};
        plan.FloorPanelTable[k] = p;
    }
    plan.FloorPanelCount = 3;
    // With -1 as the second argument the panel is kept for Backspace, as the check of UndoKind()
    // shows.
    e.DelpNeta(0, -1);
    ASSERT_EQ(plan.FloorPanelCount, 2);
    EXPECT_EQ(plan.FloorPanelTable[0].FloorKind, 12) << "the last panel moved into the gap";
    EXPECT_EQ(plan.FloorPanelTable[1].FloorKind, 11);
    EXPECT_EQ(UndoKind(), undo_kind::kFloorPanel);
    e.KeyDown(ui::planedit::plan_keys::kBackspace);
    ASSERT_EQ(plan.FloorPanelCount, 3);
    EXPECT_EQ(plan.FloorPanelTable[2].FloorKind, 10);
}

// All steps run in one editor and the columns they add pile up, so the checks compare counts
// within a round instead of using fixed numbers.
TEST_F(PlanUndoTest, TheRecordIsForgottenByLevelModeAdditionAndUnsavedDeletions) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    struct Step {
        const char* name;
        std::function<void()> forget;
    };
    const std::vector<Step> steps = {
        {"level switch and back",
         [&e] {
             // Coming back to storey 1 matters: the deleted column's own storey is shown again,
             // and the record must still be gone.
             e.StageSelectClick(2);
             e.StageSelectClick(1);
         }},
        {"mode button", [&e] { e.ModeSelectClick(0); }},
        {"a column added", [] { core::AddColumnOrStrut(1, 7, 7, 10.5f, 1, 0, ""); }},
        {"a line load deleted without saving", [&e] { e.DeleteLineLoad(0, 0); }},
        {"deactivation",
         [&e] {
             e.Deactivate();
             e.Activate();
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Back to the column mode, so that the click below finds the column whatever the previous
        // step did.
        e.ModeSelectClick(0);
        core::AddColumnOrStrut(1, 3, 2, 10.5f, 1, 0, "");
        calc::GrowTableA(0);
        // Gives the step that deletes a line load an entry 0 to work on; the count is set back to
        // 1 in every round.
        plan.LineLoadTable[0] = core::LineLoadRecord{2, 1, 1, 1, 2, 100.0f, "", ""};
        plan.LineLoadCount = 1;
        const int16_t columns = plan.ColumnCount[1];
        AltRightClickAt(XAt(3), YAt(2));
        ASSERT_EQ(UndoKind(), undo_kind::kColumn);
        s.forget();
        EXPECT_EQ(UndoKind(), undo_kind::kNone);
        // Taken after the step and not before it, because one step adds a column. In that round
        // the count goes 1, 0 by the click, 1 by the step, and must stay 1 after Backspace.
        const int16_t now = plan.ColumnCount[1];
        e.KeyDown(ui::planedit::plan_keys::kBackspace);
        EXPECT_EQ(plan.ColumnCount[1], now) << "nothing restored";
        EXPECT_LE(now, columns);
    }
}

TEST_F(PlanUndoTest, MenuDeletionEmptiesTheRecordButClearingCellsKeepsIt) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    core::AddColumnOrStrut(1, 3, 2, 10.5f, 1, 0, "");
    core::AddColumnOrStrut(1, 5, 5, 10.5f, 1, 0, "");
    AltRightClickAt(XAt(3), YAt(2));
    ASSERT_EQ(UndoKind(), undo_kind::kColumn);
    // Floors (the mode set as the selection would find it; the mode button forgets the record).
    plan.JoistPanelGrid(1, 2, 2).FloorCode = 5;
    // A second floor cell outside the selection, to show that the deletion is confined to the
    // marked cell.
    plan.JoistPanelGrid(1, 4, 4).FloorCode = 5;
    w.InputMode = ui::input_mode::kFloors;
    ui::planedit::SetCellSelection(2, 2, ui::planedit::mark::kSelect);
    e.PropDel();
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 2).FloorCode, 0);
    // A cleared cell gets the strength -1, not 0, together with the floor code 0.
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 2).ShearStrength, -1);
    EXPECT_EQ(plan.JoistPanelGrid(1, 4, 4).FloorCode, 5);
    EXPECT_EQ(UndoKind(), undo_kind::kColumn) << "cells keep the record";
    EXPECT_FALSE(ui::planedit::CellSelected(2, 2));
    // Columns: a selected column deleted through the menu empties it.
    w.InputMode = ui::input_mode::kColumns;
    // The click removed the column at 3,2, so the one at 5,5 is now entry 0, the index selected
    // next.
    ASSERT_EQ(plan.ColumnCount[1], 1);
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    e.PropDel();
    EXPECT_EQ(plan.ColumnCount[1], 0);
    EXPECT_EQ(UndoKind(), undo_kind::kNone);
    EXPECT_EQ(status_, core::kAltDeleteHint);
    // Neither column may return: the menu deletion dropped the one kept from the mouse and did not
    // keep its own.
    e.KeyDown(ui::planedit::plan_keys::kBackspace);
    EXPECT_EQ(plan.ColumnCount[1], 0);
}

TEST_F(PlanUndoTest, KeysWaitWhileARulerBoxIsOpen) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    core::AddColumnOrStrut(1, 3, 2, 10.5f, 1, 0, "");
    AltRightClickAt(XAt(3), YAt(2));
    ASSERT_EQ(UndoKind(), undo_kind::kColumn);
    const int32_t pitch = core::app().GridDisplayPitch[1];
    // Stands in for an open ruler box; the editor asks this hook before acting on a key.
    core::planEditorHooks().GridNameEditVisible = [] { return true; };
    for (const int16_t key : {ui::planedit::plan_keys::kBackspace, ui::planedit::plan_keys::kPageUp,
                              ui::planedit::plan_keys::kHome})
        e.KeyDown(key);
    EXPECT_EQ(plan.ColumnCount[1], 0);
    EXPECT_EQ(core::app().GridDisplayPitch[1], pitch);
    core::planEditorHooks().GridNameEditVisible = [] { return false; };
    e.KeyDown(ui::planedit::plan_keys::kPageUp);
    EXPECT_EQ(core::app().GridDisplayPitch[1], 1800);
    e.KeyDown(ui::planedit::plan_keys::kPageDown);
    EXPECT_EQ(core::app().GridDisplayPitch[1], 1500);
    // The column comes back now, which shows that the Backspace pressed while the box was open
    // left the record untouched instead of using it up.
    e.KeyDown(ui::planedit::plan_keys::kBackspace);
    EXPECT_EQ(plan.ColumnCount[1], 1);
}

TEST_F(PlanUndoTest, MenuDeletionOfEntriesTwoAndSevenOfTenBeamsKeepsTheOthersInOrder) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    e.ModeSelectClick(2);
    for (int16_t k = 1; k <= 10; ++k)
        core::AddBeam(1, k, 1, k, 2, 1, 0, static_cast<int16_t>(100 + k), 240, "");
    ASSERT_EQ(plan.BeamCount[1], 10);
    ui::planedit::SetMemberSelection(2, ui::planedit::mark::kSelect);
    ui::planedit::SetMemberSelection(7, ui::planedit::mark::kSelect);
    e.PropDel();
    ASSERT_EQ(plan.BeamCount[1], 8);
    std::vector<int> lines;
    for (int16_t i = 0; i < 8; ++i) lines.push_back(plan.BeamTable[1][i].StartX);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 6, 7, 9, 10}));
    EXPECT_FALSE(ui::planedit::MemberSelected(2));
}

TEST_F(PlanUndoTest, JoistCellsOfAGridRectangleInEitherCornerOrder) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    struct Case {
        int16_t x0, y0, x1, y1;
        std::vector<std::pair<int, int>> cleared;
    };
    const std::vector<Case> cases = {
        {2, 3, 4, 5, {{2, 3}, {3, 3}, {2, 4}, {3, 4}}},
        {4, 5, 2, 3, {{2, 3}, {3, 3}, {2, 4}, {3, 4}}},
        {4, 3, 2, 5, {{2, 3}, {3, 3}, {2, 4}, {3, 4}}},
        {3, 3, 3, 6, {}},  // no width
    };
    for (const Case& c : cases) {
        // Every cell is refilled for each case, so a cell cleared by the previous one cannot be
        // counted again.
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                plan.JoistPanelGrid(1, i, j).FloorCode = 4;
                plan.JoistPanelGrid(1, i, j).ShearStrength = 2.5f;
            }
        e.DelNetaDir(1, c.x0, c.y0, c.x1, c.y1);
        int n = 0;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                if (plan.JoistPanelGrid(1, i, j).FloorCode == 0) {
                    ++n;
                    EXPECT_EQ(plan.JoistPanelGrid(1, i, j).ShearStrength, -1);
                }
        // The total catches cells cleared outside the rectangle, and the loop after it confirms
        // that the right ones were cleared.
        EXPECT_EQ(n, static_cast<int>(c.cleared.size()));
        for (auto [i, j] : c.cleared)
            EXPECT_EQ(plan.JoistPanelGrid(1, i, j).FloorCode, 0) << i << "," << j;
    }
}

TEST_F(PlanUndoTest, DeleteAllTakesEveryKindOfTheRangeAndAnInvertedRangeNothing) {
    PlanEditor& e = Open(1);
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    auto fill = [&plan] {
        core::AddColumnOrStrut(1, 3, 3, 10.5f, 1, 0, "");
        core::AddBeam(1, 3, 3, 3, 4, 1, 0, 120, 240, "");
        core::AddWall(1, 3, 3, 3, 4, 0, "");
        core::AddBearingWall(1, 4, 3, 4, 4, 1.0f, 0, 0, 0, 0, 0, "");
        calc::GrowTableA(plan.LineLoadCount);
        // The load goes in at the current count, which is raised in the same statement; the table
        // was grown for that index just before.
        plan.LineLoadTable[plan.LineLoadCount++] =
            core::LineLoadRecord{1, 3, 4, 3, 3, 10.0f, "", ""};
    };
    auto counts = [&plan] {
        return std::vector<int>{plan.ColumnCount[1], plan.BeamCount[1], plan.WallCount[0],
                                plan.BearingWallCount[0], plan.LineLoadCount};
    };
    fill();
    // This extra column is deleted at once to fill the undo record, so the counts are back to one
    // of each kind.
    core::AddColumnOrStrut(1, 3, 2, 10.5f, 1, 0, "");
    AltRightClickAt(XAt(3), YAt(2));
    ASSERT_EQ(UndoKind(), undo_kind::kColumn);
    ASSERT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
    // A rectangle between lines 3 and 4 holds no line of either direction: first after last.
    w.SelectionGridX1 = 4, w.SelectionGridX2 = 3, w.SelectionGridY1 = 4, w.SelectionGridY2 = 3;
    w.AreaSelectionActive = -1;
    EXPECT_FALSE(
        ui::planedit::FindEditorMenuItem(ui::planedit::ComputeEditorMenu(), "DelAllItem")->Enabled);
    e.PropDelAll();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1})) << "an inverted range holds nothing";
    // Inverted in one direction only is empty as well.
    w.SelectionGridX1 = 3, w.SelectionGridX2 = 4, w.SelectionGridY1 = 4, w.SelectionGridY2 = 3;
    e.PropDelAll();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
    // Lines 3..4 both ways: everything, whatever the input mode; the record stays.
    w.SelectionGridX1 = 3, w.SelectionGridX2 = 4, w.SelectionGridY1 = 3, w.SelectionGridY2 = 4;
    // Set again because a deletion of the range can leave it at 0, as the last check shows, and
    // the menu item is to be tested with an active area.
    w.AreaSelectionActive = -1;
    EXPECT_TRUE(
        ui::planedit::FindEditorMenuItem(ui::planedit::ComputeEditorMenu(), "DelAllItem")->Enabled);
    e.PropDelAll();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    // The range held a column too, yet the record from the mouse stays, unlike after PropDel on a
    // selected column.
    EXPECT_EQ(UndoKind(), undo_kind::kColumn);
    EXPECT_EQ(w.AreaSelectionActive, 0);
}

}  // namespace
