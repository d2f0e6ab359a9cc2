// The context menu's items for the input mode and the selection, and the wall conversions.
#include <string>
#include <vector>

#include "edit/member_edit.h"
#include "ui/planedit/tests/plan_delete_fixture.h"
#include "ui/members/prop_dialog_model.h"
#include "ui/planedit/plan_menu.h"

namespace {

using plandel_test::PlanDeleteTest;
using ui::planedit::ComputeEditorMenu;
using ui::planedit::EditorMenu;
using ui::planedit::FindEditorMenuItem;
using ui::planedit::PlanEditor;

// Checks which context-menu items are offered for a given input mode and selection, and how plain
// walls and bearing walls turn into each other. The menu tests put the mode, the selection marks
// and the rectangle flags into the shared plan window, then call ComputeEditorMenu again, because
// an EditorMenu is a snapshot that does not follow later changes. The conversion tests mark
// members by zero-based index, run a conversion and compare both tables. For storey 1 the wall
// counts are read at index 0, while the records are in row 1 of the tables.
class PlanMenuTest : public PlanDeleteTest {
  protected:
    // The name must be that of an item in the menu, since the result of the search is dereferenced
    // without a check.
    static bool Enabled(const EditorMenu& m, const char* name) {
        return FindEditorMenuItem(m, name)->Enabled;
    }
    static bool Visible(const EditorMenu& m, const char* name) {
        return FindEditorMenuItem(m, name)->Visible;
    }
};

TEST_F(PlanMenuTest, ItemsFollowTheModeAndTheSelection) {
    PlanEditor& e = Open(1);
    auto& w = ui::planWindow();
    auto& plan = core::plan();
    // Beams: a sill, a dummy roof beam and a general beam on the storey (kinds set by hand: the
    // menu reads only the kind).
    e.ModeSelectClick(2);
    // Beam k lands in record k - 1, so indexes 0, 1 and 2 selected further down are the sill, the
    // dummy roof beam and the general beam.
    for (int16_t k = 1; k <= 3; ++k) core::AddBeam(1, k, 1, k, 2, 1, 0, 120, 240, "");
    plan.BeamTable[1][0].Kind = 32;
    plan.BeamTable[1][1].Kind = 16;
    EditorMenu m = ComputeEditorMenu();
    EXPECT_EQ(FindEditorMenuItem(m, "DelItem")->Caption, "削除（梁）\tAlt+右クリック");
    for (const char* name : {"DelItem", "PropItem", "xOnlyItem", "SelCanselItem", "DelAllItem"})
        EXPECT_FALSE(Enabled(m, name)) << name << " with nothing selected";
    EXPECT_TRUE(Visible(m, "xOnlyItem") && Visible(m, "yOnlyItem") && Visible(m, "sep5"));
    EXPECT_FALSE(Visible(m, "Kabe2TkabeItem") || Visible(m, "Tkabe2KabeItem"));
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    ui::planedit::SetMemberSelection(1, ui::planedit::mark::kSelect);
    // The menu has to be computed again here: m still holds the state from before the two marks
    // were set.
    m = ComputeEditorMenu();
    EXPECT_TRUE(Enabled(m, "DelItem"));
    EXPECT_FALSE(Enabled(m, "PropItem")) << "only a sill and a dummy roof beam";
    // One general beam is enough. The sill and the dummy roof beam stay selected beside it and do
    // not block the properties item.
    ui::planedit::SetMemberSelection(2, ui::planedit::mark::kSelect);
    EXPECT_TRUE(Enabled(ComputeEditorMenu(), "PropItem")) << "with a general beam";

    // Walls: only a partition selected shows the conversion disabled.
    e.ModeSelectClick(4);
    // The argument before the note is the partition flag: wall 0 is a partition (1), wall 1 is not
    // (0).
    core::AddWall(1, 5, 1, 5, 2, 1, "");
    core::AddWall(1, 6, 1, 6, 2, 0, "");
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    m = ComputeEditorMenu();
    EXPECT_EQ(FindEditorMenuItem(m, "DelItem")->Caption, "削除（壁）\tAlt+右クリック");
    EXPECT_TRUE(Visible(m, "Kabe2TkabeItem"));
    EXPECT_FALSE(Enabled(m, "Kabe2TkabeItem"));
    EXPECT_FALSE(Enabled(m, "PropItem")) << "walls have no dialog";
    EXPECT_FALSE(Visible(m, "xOnlyItem"));
    // The partition is still selected. One wall that can be converted enables the item, and the
    // conversion itself passes over partitions.
    ui::planedit::SetMemberSelection(1, ui::planedit::mark::kSelect);
    EXPECT_TRUE(Enabled(ComputeEditorMenu(), "Kabe2TkabeItem"));

    // Bearing walls: the conversion back, the separator.
    e.ModeSelectClick(1);
    m = ComputeEditorMenu();
    EXPECT_TRUE(Visible(m, "Tkabe2KabeItem") && Visible(m, "sep5"));
    EXPECT_FALSE(Visible(m, "Kabe2TkabeItem"));

    // Columns below the lowest storey have no dialog; the floor outline never.
    e.StageSelectClick(0);
    e.ModeSelectClick(0);
    core::AddColumnOrStrut(0, 2, 2, 10.5f, 1, 0, "");
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    m = ComputeEditorMenu();
    EXPECT_TRUE(Enabled(m, "DelItem"));
    EXPECT_FALSE(Enabled(m, "PropItem"));
    EXPECT_FALSE(Visible(m, "sep5"));
    e.StageSelectClick(1);
    e.ModeSelectClick(6);
    // The count is raised by hand so that index 0 is a segment that can be marked. The assertion
    // on the selection count shows that the properties item is disabled because of the mode, not
    // because nothing is selected.
    plan.FloorSegmentCount = 1;
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    ASSERT_EQ(w.SelectionCount, 1);
    EXPECT_FALSE(Enabled(ComputeEditorMenu(), "PropItem"));
    // With no input mode there is no member name to show, so the caption keeps just the tab and
    // the shortcut.
    w.InputMode = ui::input_mode::kNone;
    EXPECT_EQ(FindEditorMenuItem(ComputeEditorMenu(), "DelItem")->Caption, "\tAlt+右クリック");
}

TEST_F(PlanMenuTest, DeleteAllOnlyAfterAPlainRectangle) {
    Open(1);
    auto& w = ui::planWindow();
    // No member is marked in this test. The cancel item depends on SelectionBoxShown and the
    // delete-all item on AreaSelectionActive; both flags use -1 for true.
    w.SelectionGridX1 = 2, w.SelectionGridX2 = 4, w.SelectionGridY1 = 2, w.SelectionGridY2 = 4;
    w.SelectionBoxShown = -1;
    // A Shift or Alt rectangle keeps the box but does not arm the area.
    w.AreaSelectionActive = 0;
    EditorMenu m = ComputeEditorMenu();
    EXPECT_FALSE(Enabled(m, "DelAllItem"));
    EXPECT_TRUE(Enabled(m, "SelCanselItem")) << "the box alone offers the cancel";
    w.AreaSelectionActive = -1;
    EXPECT_TRUE(Enabled(ComputeEditorMenu(), "DelAllItem"));
}

TEST_F(PlanMenuTest, TheMenuDropsAClickSelectionButKeepsARectangle) {
    PlanEditor& e = Open(1);
    auto& w = ui::planWindow();
    core::AddColumnOrStrut(1, 2, 2, 10.5f, 1, 0, "");
    int shown = 0;
    EditorMenu seen;
    // The callback copies the menu because the click selection is already gone when ShowEditorMenu
    // returns. The copy shows what was offered while the menu was up.
    e.ShowPopupMenu = [&](const EditorMenu& m) {
        ++shown;
        seen = m;
    };
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    e.ShowEditorMenu();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FindEditorMenuItem(seen, "DelItem")->Caption, "削除（柱）\tAlt+右クリック");
    EXPECT_TRUE(Enabled(seen, "DelItem"));
    EXPECT_FALSE(ui::planedit::MemberSelected(0))
        << "a selection of the click lasts for the menu only";
    // The mark has to be set again, as the first showing of the menu dropped it. This time a
    // rectangle is shown as well, and both must outlast the menu.
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    w.SelectionBoxShown = -1;
    e.ShowEditorMenu();
    EXPECT_TRUE(ui::planedit::MemberSelected(0)) << "with a rectangle the selection stays";
    EXPECT_EQ(w.SelectionBoxShown, -1);
}

TEST_F(PlanMenuTest, LoadingTheWindowForgetsACopiedPropertyRecord) {
    // A record kind is planted before the window is opened, so finding kNone afterwards proves
    // that opening cleared it.
    ui::members::propClipboard().Kind = ui::members::clipboard_kind::kBeam;
    Open(1);
    EXPECT_EQ(ui::members::propClipboard().Kind, ui::members::clipboard_kind::kNone);
}

class WallConvertTest : public PlanDeleteTest {
  protected:
    // Six walls on X lines 1..6 (notes w1..w6) and four bearing walls on Y lines 4..7.
    PlanEditor& Storey() {
        PlanEditor& e = Open(1);
        // Wall k is stored at index k - 1, so the note tells which wall a record came from after
        // others have moved: index 3 is w4 and index 5 is w6.
        for (int16_t k = 1; k <= 6; ++k) core::AddWall(1, k, 1, k, 2, 0, "w" + std::to_string(k));
        // The multiplier 2.5 and the bracing code 0x101 are not zero, so the later checks for zero
        // can tell a reset field from a kept one.
        for (int16_t k = 4; k <= 7; ++k)
            core::AddBearingWall(1, 1, k, 2, k, 2.5f, 0x101, 0, 0, 0, -1, "b");
        return e;
    }
};

TEST_F(WallConvertTest, WallsThreeAndFiveBecomeBearingWallsFourAndFiveInReverse) {
    PlanEditor& e = Storey();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    // A value other than zero, so that the check of BracingSystem below shows that new bearing
    // walls take the plan's system.
    plan.BearingWallSystem = 1;
    e.ModeSelectClick(4);
    core::AddColumnOrStrut(1, 9, 9, 10.5f, 1, 0, "");
    e.ModeSelectClick(0);
    // Alt with the right button deletes the column, which leaves an undo record. Without it, the
    // later check that the conversion clears the record would prove nothing.
    AltRightClickAt(XAt(9), YAt(9));
    ASSERT_EQ(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kColumn);
    w.InputMode = ui::input_mode::kWalls;  // as the mode button would, without forgetting
    ui::planedit::SetMemberSelection(3, ui::planedit::mark::kSelect);
    ui::planedit::SetMemberSelection(5, ui::planedit::mark::kSelect);
    e.Kabe2Tkabe();
    ASSERT_EQ(plan.BearingWallCount[0], 6);
    ASSERT_EQ(plan.WallCount[0], 4);
    const auto& a = plan.BearingWallTable[1][4];
    const auto& b = plan.BearingWallTable[1][5];
    // The higher index goes first: w6 takes row 4 and w4 takes row 5. Removing a wall moves the
    // later ones down, so this order keeps the index still to be converted valid.
    EXPECT_EQ(a.Note, "w6");
    EXPECT_EQ(b.Note, "w4");
    EXPECT_EQ((std::vector<int>{a.X1, a.Y1, a.X2, a.Y2}), (std::vector<int>{6, 1, 6, 2}));
    EXPECT_EQ(a.SheathingMultiplier, 0);
    EXPECT_EQ(a.BracingCode, 0);
    EXPECT_EQ(a.BracingSystem, 1);
    EXPECT_EQ(a.StiffnessFactor, 0);
    EXPECT_EQ(a.WallHeight, 0);
    EXPECT_EQ(a.ShinkabeFlag, 0);
    std::vector<std::string> walls;
    for (int16_t i = 0; i < 4; ++i) walls.push_back(plan.WallTable[1][i].Note);
    EXPECT_EQ(walls, (std::vector<std::string>{"w1", "w2", "w3", "w5"}));
    // Index 3 now holds w5, which moved down. A mark left there would select a wall the user did
    // not choose.
    EXPECT_FALSE(ui::planedit::MemberSelected(3) || ui::planedit::MemberSelected(5));
    EXPECT_EQ(ui::planedit::planUndo().UndoKind, 0) << "a conversion forgets the undo record";
    EXPECT_NE(core::app().DataModified, 0);
}

TEST_F(WallConvertTest, PartitionWallsStayWallsAndTheWayBackDropsTheBrace) {
    PlanEditor& e = Storey();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    plan.WallTable[1][0].PartitionFlag = 1;
    w.InputMode = ui::input_mode::kWalls;
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    ui::planedit::SetMemberSelection(1, ui::planedit::mark::kSelect);
    e.Kabe2Tkabe();
    // Just w2 moves, so the walls go from 6 to 5 and the bearing walls from 4 to 5.
    EXPECT_EQ(plan.WallCount[0], 5);
    EXPECT_EQ(plan.WallTable[1][0].Note, "w1");
    EXPECT_EQ(plan.BearingWallCount[0], 5);
    EXPECT_EQ(plan.BearingWallTable[1][4].Note, "w2");
    EXPECT_FALSE(ui::planedit::MemberSelected(0)) << "the partition is deselected";
    // A braced bearing wall with sheathing becomes a plain wall, and back a bare bearing wall.
    w.InputMode = ui::input_mode::kBearingWalls;
    // Bearing wall 0 runs from (1, 4) to (2, 4). It is appended after the five remaining walls, at
    // index 5, and keeps its note.
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    e.Tkabe2Kabe();
    ASSERT_EQ(plan.WallCount[0], 6);
    const auto& made = plan.WallTable[1][5];
    EXPECT_EQ((std::vector<int>{made.X1, made.Y1, made.X2, made.Y2, made.PartitionFlag}),
              (std::vector<int>{1, 4, 2, 4, 0}));
    EXPECT_EQ(made.Note, "b");
    w.InputMode = ui::input_mode::kWalls;
    ui::planedit::SetMemberSelection(5, ui::planedit::mark::kSelect);
    e.Kabe2Tkabe();
    // The wall returns as the last record. Y1 of 4 identifies it, and its old brace and multiplier
    // do not come back with it.
    const auto& back = plan.BearingWallTable[1][plan.BearingWallCount[0] - 1];
    EXPECT_EQ(back.Y1, 4);
    EXPECT_EQ(back.BracingCode, 0);
    EXPECT_EQ(back.SheathingMultiplier, 0);
}

TEST_F(WallConvertTest, AConversionThatWouldFillTheTableIsRefused) {
    PlanEditor& e = Storey();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    // The limit is 4 + 2 = 6 and the count must stay below it. Two walls would reach 6 and are
    // refused; one gives 5 and is accepted.
    plan.CapacityLimits[1] = plan.BearingWallCount[0] + 2;
    w.InputMode = ui::input_mode::kWalls;
    ui::planedit::SetMemberSelection(0, ui::planedit::mark::kSelect);
    ui::planedit::SetMemberSelection(1, ui::planedit::mark::kSelect);
    Boxes().Clear();
    e.Kabe2Tkabe();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "耐力壁の数が多すぎます。");
    EXPECT_EQ(Boxes().Shown()[0].icon, platform::BoxIcon::Warning);
    // The refusal covers the whole selection: neither wall is moved, even though one alone would
    // have fitted.
    EXPECT_EQ(plan.WallCount[0], 6);
    EXPECT_EQ(plan.BearingWallCount[0], 4);
    EXPECT_TRUE(ui::planedit::MemberSelected(0)) << "the selection stays";
    // One wall fits below the limit.
    ui::planedit::SetMemberSelection(1, ui::planedit::mark::kDeselect);
    e.Kabe2Tkabe();
    EXPECT_EQ(plan.BearingWallCount[0], 5);
}

}  // namespace
