// The framing-plan window's own keys. The main window's shortcut keys have seen the key
// first (the Qt window passes on only what they left); none of the keys here is used up, so
// the control with the focus gets it as well.
#include <algorithm>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/levels.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

void PlanEditor::KeyDown(int16_t key) {
    // While a grid distance or name is typed on a ruler, the keys belong to its box.
    const auto& hooks = core::planEditorHooks();
    if (hooks.GridNameEditVisible && hooks.GridNameEditVisible()) return;
    switch (key) {
    case plan_keys::kF6:
        // Shows or hides the underlay; without one only the plan is drawn again.
        Redraw();
        break;
    case plan_keys::kPageUp:
        core::ZoomActiveView(1.2f);
        break;
    case plan_keys::kPageDown:
        core::ZoomActiveView(static_cast<float>(1 / 1.2));
        break;
    case plan_keys::kHome:
        if (ui::planWindow().InputPending == 0) ShowWholePlan();
        break;
    case plan_keys::kEscape:
        SelCansel();
        break;
    case plan_keys::kBackspace:
        UndoLastDelete();
        break;
    default:
        return;
    }
    NotifyChanged();
}

void PlanEditor::ShowWholePlan() {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    w.ZoomDragQuadrantNow = 1;
    w.ZoomDragSteps = 4;
    float extentX = 0, extentY = 0;
    if (plan.GridMode == 1) {
        extentX = plan.UsedGridExtent[0];
        extentY = plan.UsedGridExtent[1];
    } else {
        extentX = static_cast<float>(core::GridPosition(0, static_cast<int16_t>(plan.UsedGridExtent[0] + 1)));
        extentY = static_cast<float>(core::GridPosition(1, static_cast<int16_t>(plan.UsedGridExtent[1] + 1)));
    }
    const float sx = core::SafeDivide(static_cast<float>(layout_.EditPic0.Width - 500), extentX + 0.5f);
    const float sy = core::SafeDivide(static_cast<float>(layout_.EditPic0.Height - 500), extentY + 0.5f);
    const float factor = core::SafeDivide(std::min(sx, sy), static_cast<float>(w.PlanScale));
    if (factor <= 0) return;
    core::ZoomActiveView(factor);
    // The anchor lies left of and below the picture: the view goes to the plan's lower left
    // corner as far as the scroll bars go.
    HScrollChange(zoom_.X().ScrollMin);
    VScrollChange(zoom_.Y().ScrollMin);
}

void PlanEditor::SelCansel() {
    CancelPendingInput();
    if (ClearSelAll()) Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
