// The framing-plan window's own keys. The main window's shortcut keys have seen the key
// first (the Qt window passes on only what they left); none of the keys here is used up, so
// the control with the focus gets it as well.
#include <algorithm>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/levels.h"
#include "ui/planedit/grid_edit_state.h"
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
            gridEdit().JwShown = static_cast<int16_t>(~gridEdit().JwShown);
            Redraw();
            break;
        case plan_keys::kPageUp:
            core::ZoomActiveView(1.2f);
            break;
        case plan_keys::kPageDown:
            core::ZoomActiveView(static_cast<float>(1 / 1.2));
            break;
        case plan_keys::kHome:
            if (ui::planWindow().InputPending == 0) DragZoom(true);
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

}  // namespace ui::planedit
