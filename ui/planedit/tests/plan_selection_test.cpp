// Selection on the framing plan: rectangles (containment with the left button, crossing with
// the right, Shift adds, Alt removes, Ctrl filters), clicks that toggle, the property dialogs
// a Ctrl + right click opens, PropShow per input mode, the way in from a calculation message
// and the beam filters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planview/plan_window.h"

namespace {

using plan_editor_testing::PlanClickTest;
using ui::planedit::PlanEditor;
namespace mouse = ui::planedit::mouse;
using Dialog = PlanEditor::PropDialog;

class PlanSelectTest : public PlanClickTest {
  protected:
    // Opens the window with the dialogs recorded rather than shown.
    PlanEditor& OpenRecording() {
        PlanEditor& e = Open();
        e.ShowPropertyDialog = [this](Dialog d, const ui::members::PropSelection& s) {
            dialogs_.push_back({d, s});
        };
        return e;
    }
    // Screen point between grid lines: a quarter of the way from line i towards i + 1.
    static int32_t Between(int16_t i, bool y, double part = 0.5) {
        return static_cast<int32_t>(At(i, y) +
                                    part * (At(static_cast<int16_t>(i + 1), y) - At(i, y)));
    }
    static int16_t Count() { return ui::planWindow().SelectionCount; }
    static bool Selected(int k) { return ui::planedit::MemberSelected(k); }
    // A drag whose rectangle holds grid lines x0..x1 and y0..y1, its edges a quarter bay
    // outside them.
    void DragOver(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t button = mouse::kLeft,
                  int16_t shift = 0) {
        DragAt(Between(x0, false, -0.25), Between(y0, true, -0.25), Between(x1, false, 0.25),
               Between(y1, true, 0.25), button, shift);
    }
    std::vector<std::pair<Dialog, ui::members::PropSelection>> dialogs_;
};

TEST_F(PlanSelectTest, ARectangleTakesWhatItHoldsOrWithTheRightButtonWhatItCrosses) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    e.StageSelectClick(6);  // roof framing: oblique beams too
    e.ModeSelectClick(2);
    core::AddBeam(6, 1, 2, 3, 2, 2, 0, 0, 0, "");  // inside lines 1..3
    core::AddBeam(6, 1, 1, 5, 1, 2, 0, 0, 0, "");  // half inside
    core::AddBeam(6, 6, 1, 6, 4, 2, 0, 0, 0, "");  // outside
    core::AddBeam(6, 3, 3, 5, 4, 2, 0, 0, 0, "");  // oblique, crossing the right edge
    ASSERT_EQ(core::plan().BeamCount[6], 4);
    struct Case {
        int16_t button;
        std::vector<bool> selected;
    };
    for (const Case& c : {Case{mouse::kLeft, {true, false, false, false}},
                          Case{mouse::kRight, {true, true, false, true}}}) {
        SCOPED_TRACE(c.button);
        DragOver(1, 1, 3, 3, c.button);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Selected(k), c.selected[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ((std::vector<int>{w.SelectionGridX1, w.SelectionGridX2, w.SelectionGridY1,
                                    w.SelectionGridY2}),
                  (std::vector<int>{1, 3, 1, 3}));
        EXPECT_EQ(w.SelectionBoxShown, -1);
        EXPECT_EQ(w.AreaSelectionActive, -1);
        EXPECT_EQ(w.RubberBandAction, 0);
        // The kept rectangle in plan units (y up): from the left and bottom edges.
        EXPECT_LT(w.SelectionBoxX1, w.SelectionBoxX2);
        EXPECT_LT(w.SelectionBoxY1, w.SelectionBoxY2);
    }
    // A rectangle between two X lines holds no X line: no range, while the right button still
    // takes the beams it crosses.
    DragAt(Between(2, false, 0.3), Between(1, true, 0.5), Between(2, false, 0.6),
           Between(3, true, 0.5), mouse::kRight);
    EXPECT_GT(w.SelectionGridX1, w.SelectionGridX2);
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(Count(), 1);
}

TEST_F(PlanSelectTest, ShiftAddsAltRemovesAndAnEmptyDragKeepsEverything) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    core::AddBeam(2, 1, 2, 2, 2, 2, 0, 0, 0, "");
    core::AddBeam(2, 4, 2, 5, 2, 2, 0, 0, 0, "");
    DragOver(1, 1, 2, 3);
    EXPECT_EQ(Count(), 1);
    DragOver(4, 1, 5, 3, mouse::kLeft, mouse::kShift);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(w.AreaSelectionActive, 0);
    EXPECT_EQ(w.SelectionBoxShown, -1);
    const auto range = std::vector<int>{w.SelectionGridX1, w.SelectionGridX2, w.SelectionGridY1,
                                        w.SelectionGridY2};
    // No width, or no height: neither the selection nor the kept rectangle change.
    DragAt(Between(1, false, -0.25), Between(1, true, -0.25), Between(1, false, -0.25),
           Between(5, true, 0.5));
    DragAt(Between(1, false, -0.25), Between(1, true, -0.25), Between(5, false, 0.5),
           Between(1, true, -0.25));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ((std::vector<int>{w.SelectionGridX1, w.SelectionGridX2, w.SelectionGridY1,
                                w.SelectionGridY2}),
              range);
    // Alt alone removes, and the kept rectangle goes with it.
    DragOver(1, 1, 2, 3, mouse::kLeft, mouse::kAlt);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(w.SelectionBoxShown, 0);
    // Ctrl takes only beams of the panel's kind (general beams here: none of the two).
    e.HariKindSelectClick(0);
    DragOver(1, 1, 5, 3, mouse::kLeft, mouse::kCtrl);
    EXPECT_EQ(Count(), 0);
    e.HariKindSelectClick(1);
    DragOver(1, 1, 5, 3, mouse::kLeft, mouse::kCtrl);
    EXPECT_EQ(Count(), 2);
}

TEST_F(PlanSelectTest, DeleteAllInTheRectangleIsArmedOnlyByAStoredPlainRectangle) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    core::AddBeam(2, 1, 2, 3, 2, 2, 0, 0, 0, "");
    // A beam selected by a click, then a drag without height: no rectangle is stored, so the
    // command that deletes everything in the kept range must stay off.
    Click(2, 2, mouse::kLeft, mouse::kShift);
    ASSERT_EQ(Count(), 1);
    DragAt(Between(1, false, -0.25), Between(1, true, 0.5), Between(4, false, 0.5),
           Between(1, true, 0.5));
    EXPECT_EQ(w.AreaSelectionActive, 0);
    EXPECT_EQ(w.SelectionBoxShown, 0);
    // Ctrl in column mode stores nothing either, and keeps the selection.
    e.ModeSelectClick(0);
    Boxes().Clear();
    core::AddColumnOrStrut(2, 2, 3, 10.5f, 1, 0, "");
    ASSERT_EQ(core::plan().ColumnCount[2], 1)
        << (Boxes().Shown().empty() ? "" : Boxes().Shown()[0].text);
    Click(2, 3, mouse::kLeft, mouse::kShift);
    DragOver(1, 1, 3, 3, mouse::kLeft, mouse::kCtrl);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(w.AreaSelectionActive, 0);
    // A plain one arms it; a plain left click takes it off with the selection.
    DragOver(1, 1, 3, 3);
    EXPECT_EQ(w.AreaSelectionActive, -1);
    EXPECT_EQ(Count(), 1);
    Click(5, 5);
    EXPECT_EQ(w.AreaSelectionActive, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(w.SelectionBoxShown, 0);
}

TEST_F(PlanSelectTest, EachModeSelectsItsOwnMembers) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    auto& plan = core::plan();
    e.StageSelectClick(1);
    core::AddColumnOrStrut(1, 2, 3, 10.5f, 1, 0, "");
    core::AddColumnOrStrut(1, 4, 3, 10.5f, 1, 0, "");
    core::AddBearingWall(1, 1, 2, 3, 2, 1.0f, 0, 0, 0, 0, 0, "");
    ASSERT_EQ(plan.BearingWallCount[0], 1);
    core::AddWall(1, 1, 4, 3, 4, 0, "");
    e.ModeSelectClick(5);
    e.AddWTextChange(0, "1000");
    Click(1, 3);
    Click(3, 3);
    e.ModeSelectClick(6);
    Click(1, 5);
    Click(3, 5);
    struct Case {
        const char* what;
        int16_t option;
        int16_t button;
        int count;
    };
    const Case cases[] = {
        {"columns, either button", 0, mouse::kRight, 1},
        {"bearing walls", 1, mouse::kLeft, 1},
        {"walls", 4, mouse::kLeft, 1},
        {"line loads", 5, mouse::kLeft, 1},
        {"floor outline", 6, mouse::kLeft, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.ModeSelectClick(c.option);
        EXPECT_EQ(Count(), 0);
        DragOver(1, 1, 3, 5, c.button);
        EXPECT_EQ(Count(), c.count);
        EXPECT_TRUE(Selected(0));
    }
    // The flags of a table that grows while selected: the next line load is selected too.
    e.ModeSelectClick(5);
    EXPECT_EQ(w.SegmentSelection.size(), static_cast<std::size_t>(plan.LineLoadCount));
    Click(4, 3);
    Click(6, 3);
    ASSERT_EQ(plan.LineLoadCount, 2);
    Click(5, 3, mouse::kLeft, mouse::kShift);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(Count(), 1);
}

TEST_F(PlanSelectTest, FloorCellsAreTakenByTheirMarkLines) {
    PlanEditor& e = OpenRecording();
    auto& plan = core::plan();
    e.StageSelectClick(1);
    e.ModeSelectClick(3);
    Click(1, 1);
    Click(3, 2);  // cells (1,1) and (2,1)
    ASSERT_NE(plan.JoistPanelGrid(1, 1, 1).FloorCode, 0);
    ASSERT_NE(plan.JoistPanelGrid(1, 2, 1).FloorCode, 0);
    // Joists along Y (縦): the vertical mark line is tested; a rectangle over cell (1, 1) only.
    DragAt(Between(1, false, 0.1), Between(1, true, -0.1), Between(1, false, 0.9),
           Between(2, true, 0.1));
    EXPECT_TRUE(ui::planedit::CellSelected(1, 1));
    EXPECT_FALSE(ui::planedit::CellSelected(2, 1));
    EXPECT_EQ(Count(), 1);
    // A Shift click toggles a cell.
    ClickAt(Between(2, false), Between(1, true), mouse::kLeft, mouse::kShift);
    EXPECT_TRUE(ui::planedit::CellSelected(2, 1));
    EXPECT_EQ(Count(), 2);
}

TEST_F(PlanSelectTest, ClicksToggleAndAMenuClickSelectsTheMemberUnderIt) {
    PlanEditor& e = OpenRecording();
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    core::AddBeam(2, 1, 2, 3, 2, 2, 0, 0, 0, "");
    core::AddBeam(2, 1, 4, 3, 4, 2, 0, 0, 0, "");
    Click(2, 2, mouse::kLeft, mouse::kShift);
    EXPECT_TRUE(Selected(0));
    Click(2, 2, mouse::kLeft, mouse::kAlt);
    EXPECT_FALSE(Selected(0));
    EXPECT_EQ(Count(), 0);
    Click(2, 2, mouse::kLeft, mouse::kShift);
    // A right click on an unselected member selects it alone for the menu, and the menu's
    // closing drops that selection.
    bool aloneForTheMenu = false;
    e.ShowPopupMenu = [&](const ui::planedit::EditorMenu&) {
        aloneForTheMenu = !Selected(0) && Selected(1) && Count() == 1;
    };
    Click(2, 4, mouse::kRight);
    EXPECT_TRUE(aloneForTheMenu);
    EXPECT_EQ(Count(), 0);
}

TEST_F(PlanSelectTest, CtrlRightClickOpensTheDialogOfTheMemberUnderIt) {
    PlanEditor& e = OpenRecording();
    auto& plan = core::plan();
    // Beams: the dialog sees the beam alone, the selection is gone afterwards; a sill opens
    // nothing.
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    core::AddBeam(2, 1, 2, 3, 2, 2, 0, 0, 0, "");
    Click(2, 2, mouse::kRight, mouse::kCtrl);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].first, Dialog::Beam);
    EXPECT_EQ(dialogs_[0].second.Level, 2);
    EXPECT_EQ(dialogs_[0].second.SelectionCount, 1);
    EXPECT_TRUE(dialogs_[0].second.Selected(0));
    EXPECT_EQ(Count(), 0);
    e.StageSelectClick(0);
    e.ModeSelectClick(2);
    core::AddBeam(0, 1, 2, 3, 2, core::given_beam_kind::kSill, 0, 0, 0, "");
    ASSERT_EQ(plan.BeamCount[0], 1);
    Click(2, 2, mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(dialogs_.size(), 1u);
    // Columns: none below the lowest storey, columns on a storey, struts on a roof level.
    for (const auto& [level, expected] :
         std::vector<std::pair<int16_t, int>>{{0, -1}, {1, 0}, {6, 1}}) {
        SCOPED_TRACE(level);
        dialogs_.clear();
        e.StageSelectClick(level);
        e.ModeSelectClick(0);
        core::AddColumnOrStrut(level, 3, 3, 10.5f, 1, 0, "");
        Click(3, 3, mouse::kRight, mouse::kCtrl);
        if (expected < 0) {
            EXPECT_TRUE(dialogs_.empty());
            continue;
        }
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].first, expected == 0 ? Dialog::Column : Dialog::Strut);
    }
    // Bearing walls are found by the run of wall marks through the click and the wall of
    // exactly the run's ends; beside the wall nothing opens.
    dialogs_.clear();
    e.StageSelectClick(1);
    e.ModeSelectClick(1);
    core::AddBearingWall(1, 1, 2, 3, 2, 1.0f, 0, 0, 0, 0, 0, "");
    core::AddBearingWall(1, 1, 4, 3, 4, 1.0f, 0, 0, 0, 0, 0, "");
    core::RebuildOccupancyMap();
    ClickAt(Between(1, false), At(4, true), mouse::kRight, mouse::kCtrl);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].first, Dialog::BearingWall);
    EXPECT_TRUE(dialogs_[0].second.Selected(1));
    ClickAt(Between(1, false), Between(2, true), mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(dialogs_.size(), 1u);
    // A wall continued by another on the same line: the run holds both, no wall has its ends.
    core::AddBearingWall(1, 3, 4, 5, 4, 1.0f, 0, 0, 0, 0, 0, "");
    core::RebuildOccupancyMap();
    ClickAt(Between(1, false), At(4, true), mouse::kRight, mouse::kCtrl);
    ClickAt(Between(4, false), At(4, true), mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(dialogs_.size(), 1u);
    // With a selection present the Ctrl + right click does nothing.
    Click(2, 2, mouse::kLeft, mouse::kShift);
    ClickAt(Between(1, false), At(2, true), mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(dialogs_.size(), 1u);
}

TEST_F(PlanSelectTest, PropShowOpensTheDialogOfTheInputMode) {
    PlanEditor& e = OpenRecording();
    struct Case {
        int16_t level, option;
        int expected;  // dialog, or -box number
    };
    const Case cases[] = {
        {1, 0, static_cast<int>(Dialog::Column)},
        {6, 0, static_cast<int>(Dialog::Strut)},
        {0, 0, -1266},
        {1, 1, static_cast<int>(Dialog::BearingWall)},
        {2, 2, static_cast<int>(Dialog::Beam)},
        {1, 3, static_cast<int>(Dialog::Floor)},
        {1, 5, static_cast<int>(Dialog::LineLoad)},
        {1, 4, -1267},
        {1, 6, -1267},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.option));
        dialogs_.clear();
        Boxes().Clear();
        e.StageSelectClick(c.level);
        e.ModeSelectClick(c.option);
        e.PropShow(false);
        if (c.expected < 0) {
            EXPECT_TRUE(dialogs_.empty());
            ASSERT_EQ(Boxes().Shown().size(), 1u);
            EXPECT_EQ(Boxes().Shown()[0].text, "致命的エラー F" + std::to_string(-c.expected));
        } else {
            ASSERT_EQ(dialogs_.size(), 1u);
            EXPECT_EQ(static_cast<int>(dialogs_[0].first), c.expected);
        }
    }
}

TEST_F(PlanSelectTest, AMessagesBeamIsShownSelectedInBeamMode) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    core::AddBeam(2, 1, 1, 1, 3, 1, 0, 0, 0, "");
    core::AddBeam(2, 1, 3, 1, 5, 1, 0, 0, 0, "");
    e.StageSelectClick(1);
    e.ModeSelectClick(0);
    // Ends in the other order name no beam: a box, and the window stays as it was.
    Boxes().Clear();
    e.PopupHari(2, 1, 3, 1, 1);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "指定された部材は存在しまん。");
    EXPECT_EQ(w.CurrentLevel, 1);
    EXPECT_TRUE(dialogs_.empty());
    e.PopupHari(2, 1, 3, 1, 5);
    EXPECT_EQ(w.CurrentLevel, 2);
    EXPECT_EQ(w.InputMode, ui::input_mode::kBeams);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].first, Dialog::Beam);
    EXPECT_TRUE(dialogs_[0].second.Selected(1));
    EXPECT_EQ(dialogs_[0].second.SelectionCount, 1);
    // The beam stays selected after the dialog.
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(Count(), 1);
}

TEST_F(PlanSelectTest, BeamFiltersKeepOneDirectionAndCancelClearsAll) {
    PlanEditor& e = OpenRecording();
    auto& w = ui::planWindow();
    e.StageSelectClick(6);
    e.ModeSelectClick(2);
    core::AddBeam(6, 1, 3, 3, 3, 2, 0, 0, 0, "");  // along X
    core::AddBeam(6, 3, 1, 3, 2, 2, 0, 0, 0, "");  // along Y
    core::AddBeam(6, 1, 1, 2, 2, 2, 0, 0, 0, "");  // oblique
    ASSERT_EQ(core::plan().BeamCount[6], 3);
    DragOver(1, 1, 3, 3);
    ASSERT_EQ(Count(), 3);
    e.HariSelXonly();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Selected(0));
    DragOver(1, 1, 3, 3);
    e.HariSelYonly();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Selected(1));
    e.SelCansel();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(w.SelectionBoxShown, 0);
}

TEST(PlanSelectionFlags, MarkingKeepsTheCount) {
    auto& w = ui::planWindow();
    w.SegmentSelection.assign(4, 0);
    w.SelectionCount = 0;
    using namespace ui::planedit;
    SetMemberSelection(2, mark::kSelect);
    SetMemberSelection(2, mark::kSelect);  // already selected: unchanged
    EXPECT_EQ(w.SelectionCount, 1);
    SetMemberSelection(2, mark::kToggle);
    SetMemberSelection(3, mark::kDeselect);
    EXPECT_EQ(w.SelectionCount, 0);
    SetMemberSelection(9, mark::kToggle);  // beyond the flags: they grow
    EXPECT_EQ(w.SelectionCount, 1);
    EXPECT_TRUE(MemberSelected(9));
    SetMemberSelection(-1, mark::kSelect);
    EXPECT_EQ(w.SelectionCount, 1);
    ui::ResetPlanWindow();
}

}  // namespace
