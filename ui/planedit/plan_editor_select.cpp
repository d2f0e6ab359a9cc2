// The framing-plan window's selection by clicks and rectangles, its property dialogs and the
// way in from a calculation message.
#include <optional>
#include <string>

#include "calc/beams/beam_lookups.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "edit/member_edit.h"
#include "edit/pick.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

constexpr int16_t kColumnDialogBelowStoreysError = 1266;
constexpr int16_t kNoDialogForModeError = 1267;

// The floor-kind options of the window as the shared floor-kind routine reads them.
class PlanFloorKindOptions : public core::FloorKindOptions {
  public:
    // Holds a reference to the editor, so an object must not outlive it; FloorKindCode builds one
    // as a temporary for a single call.
    PlanFloorKindOptions(int16_t selected, const PlanEditor& editor)
        : selected_(selected), editor_(editor) {}
    // At most one index reads as set, the one equal to the number passed in, as with a group of
    // option buttons.
    bool Value(int index) const override { return index == selected_; }
    bool Enabled(int index) const override { return editor_.FloorKind(index).Enabled; }
    // Deliberately empty: the routine can read the options but cannot move the window's choice
    // through this adapter.
    void Select(int) override {}

  private:
    int16_t selected_;
    const PlanEditor& editor_;
};

}  // namespace

// Worked out afresh on each call from the chosen option and the enabled states, so it follows both
// without a stored copy to keep in step.
int16_t PlanEditor::FloorKindCode() const {
    return core::FloorKindFromOptions(PlanFloorKindOptions(floorKindSelected_, *this));
}

// Callers take the result as whether anything was cleared: SelCansel redraws only on true, and
// PropShow stops on false.
bool PlanEditor::ClearSelAll() {
    return ClearSelectionAndBox();
}

bool PlanEditor::SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    // The qualified name is needed: inside the class the plain name finds this four-argument
    // member, which hides the free function.
    return ui::planedit::SurroundArea(sx, sy, ex, ey,
                                      AreaFilters{SelectedBeamKind(), FloorKindCode()});
}

// Only the columns mode looks at the node gx, gy. The other modes pick at MouseUpX and MouseUpY of
// the plan window, so these must already hold the click. On success the floors mode fills ci and
// cj and leaves k at -1; the other modes fill k and leave ci and cj at -1.
bool PlanEditor::FindMemberAt(int16_t gx, int16_t gy, int16_t& k, int16_t& ci, int16_t& cj) const {
    const auto& w = ui::planWindow();
    k = ci = cj = -1;
    switch (w.InputMode) {
        case input_mode::kColumns:
            k = calc::FindColumnAtNode(w.CurrentLevel, gx, gy);
            break;
        case input_mode::kBearingWalls:
            k = PickBearingWallAt(0, w.MouseUpX, w.MouseUpY);
            break;
        case input_mode::kBeams:
            k = PickBeamAt(w.MouseUpX, w.MouseUpY);
            break;
        case input_mode::kFloors:
            // Returns directly, because k stays -1 here and the test at the end would report a
            // miss.
            return PickJoistPanelAt(w.MouseUpX, w.MouseUpY, ci, cj);
        case input_mode::kWalls:
            k = PickWallAt(w.MouseUpX, w.MouseUpY);
            break;
        case input_mode::kLineLoads:
            k = PickLineLoadAt(w.MouseUpX, w.MouseUpY);
            break;
        case input_mode::kFloorOutline:
            k = PickFloorSegmentAt(w.MouseUpX, w.MouseUpY);
            break;
        default:
            return false;
    }
    // Entry 0 is a valid hit; only negative numbers mean nothing was found.
    return k >= 0;
}

// Draws the one entry by passing k as both ends of the range, which spares a redraw of the whole
// plan. The selection mark must be set beforehand.
void PlanEditor::DrawPickedMember(int16_t k, int16_t ci, int16_t cj) {
    auto& w = ui::planWindow();
    if (picturesShown_) {
        switch (w.InputMode) {
            case input_mode::kColumns:
                ui::DrawHashiraAll(1, k, k, 1);
                break;
            case input_mode::kBearingWalls:
                ui::DrawTKabeAll(1, k, k, 1);
                break;
            case input_mode::kBeams:
                ui::DrawHariAll(k, k, 1);
                break;
            case input_mode::kFloors:
                ui::DrawJoistPanelCell(1, ci, cj, 1);
                break;
            case input_mode::kWalls:
                ui::DrawKabeAll(k, k, 1);
                break;
            case input_mode::kLineLoads:
                ui::DrawLineLoads(1, k, k, 1);
                break;
            case input_mode::kFloorOutline:
                ui::DrawFloorOutline(k, k, 1);
                break;
            default:
                break;
        }
    }
    // The callback is empty when no window is attached, since the window's destructor resets it.
    if (w.RefreshPicture) w.RefreshPicture();
}

void PlanEditor::ToggleMemberAt(int16_t gx, int16_t gy) {
    int16_t k, ci, cj;
    if (!FindMemberAt(gx, gy, k, ci, cj)) return;
    if (ui::planWindow().InputMode == input_mode::kFloors)
        SetCellSelection(ci, cj, mark::kToggle);
    else
        SetMemberSelection(k, mark::kToggle);
    DrawPickedMember(k, ci, cj);
}

// A click on an unselected member with no selection box makes that member the whole selection:
// with three beams selected, clicking a fourth leaves only the fourth. On a selected member, or
// while a box is shown, the selection stays and the menu opens for it. On an empty spot the menu
// opens only if there is a selection or a box.
void PlanEditor::MenuOverMemberAt(int16_t gx, int16_t gy) {
    const auto& w = ui::planWindow();
    int16_t k, ci, cj;
    if (!FindMemberAt(gx, gy, k, ci, cj)) {
        if (w.SelectionCount > 0 || w.SelectionBoxShown != 0) ShowEditorMenu();
        return;
    }
    const bool cells = w.InputMode == input_mode::kFloors;
    const bool selected = cells ? CellSelected(ci, cj) : MemberSelected(k);
    if (!selected && w.SelectionBoxShown == 0) {
        ClearSelAll();
        if (cells)
            SetCellSelection(ci, cj, mark::kSelect);
        else
            SetMemberSelection(k, mark::kSelect);
        // A full redraw, because the members just cleared must lose their marks too, not only the
        // clicked one gain its own.
        Redraw();
    }
    ShowEditorMenu();
}

void PlanEditor::PropertiesOfMemberAt(int16_t gx, int16_t gy) {
    const auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    int16_t k = -1, ci = -1, cj = -1;
    switch (w.InputMode) {
        case input_mode::kColumns:
            // Leaves before PropShow, which reports a fatal error for the level just below the
            // lowest storey.
            if (level < plan.LowestStorey) return;
            break;
        case input_mode::kBearingWalls: {
            // The run of bearing-wall marks through the clicked quarter point, and the one wall
            // with exactly its ends: a click on one of two walls continuing each other opens
            // nothing.
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            const int16_t qx = ui::ScreenXToQuarter(w.MouseUpX),
                          qy = ui::ScreenYToQuarter(w.MouseUpY);
            // Two walls from 0 to 4 and from 4 to 8 trace as one run from 0 to 8; no single wall
            // has those ends, so k is negative below.
            if (calc::TraceMemberLineExtent(level, qx, qy, x1, y1, x2, y2, true) == 0) return;
            k = calc::FindMemberByEnds(level, x1, y1, x2, y2, calc::member_code::kBearingWall);
            if (k < 0) return;
            SetMemberSelection(k, mark::kSelect);
            DrawPickedMember(k, ci, cj);
            PropShow(true);
            return;
        }
        case input_mode::kWalls:
            // PropShow has no dialog for walls and would report kNoDialogForModeError.
            return;
        default:
            break;
    }
    if (!FindMemberAt(gx, gy, k, ci, cj)) return;
    // Tested before the selection is touched, so a click on these kinds changes nothing.
    if (w.InputMode == input_mode::kBeams) {
        const int16_t kind = plan.BeamTable[level][k].Kind;
        if (kind == core::given_beam_kind::kSill || kind == core::given_beam_kind::kDummyRoof)
            return;
    }
    if (w.InputMode == input_mode::kFloors)
        SetCellSelection(ci, cj, mark::kToggle);
    else
        SetMemberSelection(k, mark::kSelect);
    DrawPickedMember(k, ci, cj);
    PropShow(true);
}

// Works on the current selection, which callers must set first. With `clear` the selection is
// dropped after the dialog; PopupHari passes false to keep its beam selected.
void PlanEditor::PropShow(bool clear) {
    const auto& w = ui::planWindow();
    const auto& plan = core::plan();
    std::optional<PropDialog> dialog;
    switch (w.InputMode) {
        case input_mode::kColumns:
            if (plan.LowestStorey == w.CurrentLevel + 1)
                core::ShowFatalError(kColumnDialogBelowStoreysError);
            else
                dialog = w.CurrentLevel > plan.TopStorey ? PropDialog::Strut : PropDialog::Column;
            break;
        case input_mode::kBearingWalls:
            dialog = PropDialog::BearingWall;
            break;
        case input_mode::kBeams:
            dialog = PropDialog::Beam;
            break;
        case input_mode::kFloors:
            dialog = PropDialog::Floor;
            break;
        case input_mode::kLineLoads:
            dialog = PropDialog::LineLoad;
            break;
        default:
            core::ShowFatalError(kNoDialogForModeError);
            break;
    }
    if (dialog) {
        if (!ShowPropertyDialog)
            core::NotImplemented("member dialogs of the framing plan without its window");
        ShowPropertyDialog(*dialog, ui::members::SelectionFromPlanWindow());
    }
    // If there was nothing to clear, the redraw and the notification are skipped as well.
    if (clear && !ClearSelAll()) return;
    Redraw();
    NotifyChanged();
}

void PlanEditor::PopupHari(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Looked up first, so that a message whose beam is not found leaves level, mode and selection
    // as they were.
    const int16_t entry = ui::members::BeamOfMessage(level, x1, y1, x2, y2);
    if (entry < 0) return;
    // Level and mode are switched before selecting, because SetMemberSelection gets only the entry
    // number and neither of them.
    StageSelectClick(level);
    ModeSelectClick(2);
    ClearSelAll();
    SetMemberSelection(entry, mark::kSelect);
    Redraw();
    NotifyChanged();
    // Comes last, so the beam is already drawn as selected when the dialog opens.
    PropShow(false);
}

void PlanEditor::SelCansel() {
    CancelPendingInput();
    if (ClearSelAll()) Redraw();
    // Runs even if no selection was cleared, so that cancelling pending input alone still reaches
    // the window.
    NotifyChanged();
}

void PlanEditor::HariSelXonly() {
    // The direction code, 0 here and 1 in HariSelYonly, is the only difference between the two.
    KeepSelectedBeamsAlong(0);
    Redraw();
    NotifyChanged();
}

void PlanEditor::HariSelYonly() {
    KeepSelectedBeamsAlong(1);
    Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
