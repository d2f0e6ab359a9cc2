// The mouse on the framing plan: the button chord, the moves, presses and releases, the double
// click that turns a brace and the leave notices of the plan and its rulers. A release is
// dispatched here to the edit it asks for: placing and deleting (plan_member_input.cpp), floors
// (plan_floor_input.cpp), selecting and the member dialogs (plan_editor_select.cpp).
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

// Turns button and pointer events on the plan into edits, zoom drags and hover state. ButtonPress
// and ButtonRelease run before the plan's own handlers and copy the chord state into the shared
// window, where PlanMouseDown and PlanMouseUp read it. A press places nothing: once the buttons
// are up, PlanMouseUp ends a rubber band, zooms, or hands over to ApplyEdit, which picks the
// action from button, modifiers, selection and input mode. Moves record the position and update
// gestures and hover marks.
void PlanEditor::ButtonPress() {
    zoom_.ButtonPress();
    auto& w = ui::planWindow();
    w.ButtonStatePrev = zoom_.PreviousChordState();
    w.ButtonState = zoom_.ChordState();
}

void PlanEditor::ButtonRelease() {
    zoom_.ButtonRelease();
    auto& w = ui::planWindow();
    w.ButtonStatePrev = zoom_.PreviousChordState();
    w.ButtonState = zoom_.ChordState();
}

namespace {
// Members or cells are selected, or the selection rectangle is shown.
bool PlanSelectionPresent() {
    const auto& w = ui::planWindow();
    return w.SelectionCount > 0 || w.SelectionBoxShown != 0;
}

// Uses -1 for nothing hovered, because 0 is a valid table entry. The three leave handlers share
// it, so leaving a ruler also drops the marks of members on the plan.
void ResetPlanHoverState() {
    auto& w = ui::planWindow();
    w.HoverRulerX = w.HoverRulerY = w.HoverGridX = w.HoverGridY = -1;
    w.HoveredBearingWall = w.HoveredBeam = w.HoveredLineLoad = -1;
    w.HoveredCellX = w.HoveredCellY = w.HoveredWall = -1;
    ui::ClearHoverHighlight();
}
}  // namespace

void PlanEditor::PlanMouseMove(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    // Kept because PlanDoubleClick receives no coordinates and picks at the last position stored
    // here.
    w.LastMouseX = x;
    w.LastMouseY = y;
    w.PlanTrackingOff = 0;
    TrackEditGestures(x, y);
    ui::TrackHover(x, y, 0);
}

void PlanEditor::PlanMouseDown(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    // Each press overwrites this point, so a two-button drag starts where the second button went
    // down.
    w.MouseDownX = x;
    w.MouseDownY = y;
    ui::DrawHLC(1);
    // Both buttons down: a zoom or pan drag from here, its tip saying "PAN" for now.
    if (w.ButtonState == 2) {
        zoom_.MouseDown(0, x, y);
        TrackRubberBand(10);
        ShowZoomDragTip();
    }
}

void PlanEditor::PlanMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    // The Down flags tell that a key was held, the Only flags that no other was: Shift with Ctrl
    // sets ShiftDown and CtrlDown but leaves ShiftOnly, CtrlOnly and NoModifier at 0.
    w.ShiftDown = w.CtrlDown = w.AltDown = w.ShiftOnly = w.CtrlOnly = w.AltOnly = 0;
    w.NoModifier = shift == 0 ? -1 : 0;
    if ((shift & mouse::kShift) != 0) {
        w.ShiftDown = -1;
        if (shift == mouse::kShift) w.ShiftOnly = -1;
    }
    if ((shift & mouse::kAlt) != 0) {
        w.AltDown = -1;
        if (shift == mouse::kAlt) w.AltOnly = -1;
    }
    if ((shift & mouse::kCtrl) != 0) {
        w.CtrlDown = -1;
        if (shift == mouse::kCtrl) w.CtrlOnly = -1;
    }
    w.MouseUpButton = button;
    w.MouseUpX = x;
    w.MouseUpY = y;
    // The middle button is not part of the chord; its release changes nothing.
    if (button == mouse::kMiddle || w.ButtonState != 0) return;
    // The previous state tells what has just ended: 1 a single button, 3 a two-button drag. The
    // first release of such a drag has already returned above, because one button was still down.
    if (w.ButtonStatePrev == 1) {
        if (w.RubberBandAction == 1 || w.RubberBandAction == 2)
            TrackRubberBand(100);
        else
            ApplyEdit();
    } else if (w.ButtonStatePrev == 3) {
        if (w.RubberBandAction == 10) TrackRubberBand(100);
        DragZoom();
    }
    NotifyChanged();
}

void PlanEditor::ApplyEdit() {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    if (plan.GridMode == 3) return;
    const int16_t x1 = static_cast<int16_t>(w.InputStartX),
                  y1 = static_cast<int16_t>(w.InputStartY);
    const int16_t x2 = static_cast<int16_t>(w.InputEndX), y2 = static_cast<int16_t>(w.InputEndY);
    const bool pending = w.InputPending == 1;
    const int16_t gx = ui::ScreenXToGridLine(w.MouseUpX), gy = ui::ScreenYToGridLine(w.MouseUpY);
    // Grid lines count from 1: with GridCount[0] at 8, gx from 1 to 8 is accepted, while 0 and 9
    // are off the grid.
    const bool onGrid = gx >= 1 && gx <= plan.GridCount[0] && gy >= 1 && gy <= plan.GridCount[1];
    if (!onGrid) CancelPendingInput();
    const bool left = w.MouseUpButton == mouse::kLeft;
    if (left) {
        w.AreaSelectionActive = 0;
        // A plain left click that cleared a selection is used up by that and places nothing. With
        // a modifier held ClearSelAll is not called, so the selection stays and can be extended.
        if (w.NoModifier != 0 && ClearSelAll()) {
            RedrawAll();
            return;
        }
    }
    const bool selection = PlanSelectionPresent();
    const int16_t shift = static_cast<int16_t>((w.ShiftDown != 0 ? mouse::kShift : 0) |
                                               (w.CtrlDown != 0 ? mouse::kCtrl : 0) |
                                               (w.AltDown != 0 ? mouse::kAlt : 0));
    const EditAction action =
        EditActionFor(w.MouseUpButton, shift, core::app().MouseRightMode, selection, w.InputMode);
    // Comes before the grid test, so an underlay pick may lie outside the grid lines. In any grid
    // mode but 2 it does nothing.
    if (action == EditAction::UnderlayLine || action == EditAction::UnderlayPoint) {
        if (plan.GridMode != 2) return;
        if (action == EditAction::UnderlayLine)
            FindJwLine(w.MouseUpX, w.MouseUpY);
        else
            FindJwPoint(w.MouseUpX, w.MouseUpY);
        return;
    }
    if (!onGrid && !(action == EditAction::ContextMenu && selection)) return;

    const int16_t mode = w.InputMode;
    switch (mode) {
        case input_mode::kNone:
            if (action == EditAction::ContextMenu && w.SelectionBoxShown != 0) {
                ShowEditorMenu();
            } else if (left && onGrid) {
                platform::ui().MessageBox(
                    "「部材」を指定してください。\r\n「部材表示」をＯＮにしてください。",
                    "TARMELIN", platform::BoxButtons::Ok, platform::BoxIcon::Warning);
            }
            return;
        case input_mode::kColumns:
        case input_mode::kBearingWalls:
        case input_mode::kBeams:
        case input_mode::kFloors:
        case input_mode::kWalls:
        case input_mode::kLineLoads:
        case input_mode::kFloorOutline:
        case input_mode::kGridBend:
            break;
        // A new input mode has to join the cases above, or a release that gets this far raises the
        // fatal error.
        default:
            core::ShowFatalError(1243);
            return;
    }
    // Comes before the general pending test because a polygon needs three or four points, not two;
    // PolygonFloorClick is told whether input is pending.
    if (mode == input_mode::kFloors && w.PolygonFloorInput == 1) {
        PolygonFloorClick(action, pending, gx, gy);
        return;
    }
    // With a first point waiting, the release goes to PlaceSecondClick whatever action was chosen
    // above.
    if (pending) {
        PlaceSecondClick(x1, y1, x2, y2);
        return;
    }
    if (mode == input_mode::kGridBend) {
        if (action == EditAction::Place) PlaceFirstClick(gx, gy);
        return;
    }
    switch (action) {
        case EditAction::Place:
            PlaceFirstClick(gx, gy);
            return;
        case EditAction::Delete:
            DeleteMemberAt(gx, gy);
            return;
        case EditAction::ToggleSelection:
            ToggleMemberAt(gx, gy);
            return;
        case EditAction::ContextMenu:
            MenuOverMemberAt(gx, gy);
            return;
        case EditAction::Properties:
            if (w.SelectionCount == 0) PropertiesOfMemberAt(gx, gy);
            return;
        default:
            return;
    }
}

void PlanEditor::PlanDoubleClick() {
    auto& w = ui::planWindow();
    auto& plan = core::plan();
    if (plan.GridMode == 3 || w.InputMode != input_mode::kBearingWalls) return;
    const int16_t k = PickBearingWallAt(1, w.LastMouseX, w.LastMouseY);
    if (k < 0) return;
    const int16_t storey = w.CurrentLevel;
    core::BearingWallRecord& wall = plan.BearingWallTable[storey][k];
    // The turn is tried on a copy so that the table still holds the old brace for the first draw
    // call. The new record is stored between the two calls, and the second one draws it.
    core::BearingWallRecord turned = wall;
    if (TurnBrace(turned)) {
        ui::DrawTKabeAll(3, k, k, 2);
        wall = turned;
        ui::DrawTKabeAll(3, k, k, 1);
    }
    if (w.RefreshPicture) w.RefreshPicture();
    ui::TrackHover(w.LastMouseX, w.LastMouseY, 1);
    core::InvalidateResults(0);
    NotifyChanged();
}

void PlanEditor::PlanMouseLeave() {
    // Stays set until the next PlanMouseMove clears it.
    ui::planWindow().PlanTrackingOff = -1;
    ui::DrawHLC(1);
    ResetPlanHoverState();
    NotifyChanged();
}

void PlanEditor::XRulerMouseLeave() {
    ui::planWindow().XRulerTrackingOff = -1;
    ResetPlanHoverState();
}

void PlanEditor::YRulerMouseLeave() {
    ui::planWindow().YRulerTrackingOff = -1;
    ResetPlanHoverState();
}

}  // namespace ui::planedit
