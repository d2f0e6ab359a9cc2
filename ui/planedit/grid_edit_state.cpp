/*
 * Holds the one editing state and the one hook set in function-local statics; resetting the state
 * keeps installed hooks.
 */
#include "ui/planedit/grid_edit_state.h"

namespace ui::planedit {

GridEditState& gridEdit() {
    static GridEditState state;
    return state;
}

void ResetGridEditState() {
    gridEdit() = GridEditState{};
}

PlanGridHooks& planGridHooks() {
    static PlanGridHooks hooks;
    return hooks;
}

}  // namespace ui::planedit
