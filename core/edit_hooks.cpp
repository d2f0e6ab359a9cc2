/*
 * Passes questions and notices to callbacks held in one shared EditHooks, where an unset callback
 * means false or no action.
 */
#include "core/edit_hooks.h"

namespace core {

EditHooks& editHooks() {
    static EditHooks hooks;
    return hooks;
}

void ResetEditHooks() {
    editHooks() = EditHooks{};
}

bool PlanWindowOpen() {
    const auto& hooks = editHooks();
    return hooks.planWindowOpen && hooks.planWindowOpen();
}

// The level is asked about only when the plan window is open.
bool EditorShowsLevel(int16_t level) {
    const auto& hooks = editHooks();
    return PlanWindowOpen() && hooks.editorShowsLevel && hooks.editorShowsLevel(level);
}

void InvalidateResultsHook(int16_t keepWindows) {
    const auto& hooks = editHooks();
    if (hooks.invalidateResults) hooks.invalidateResults(keepWindows);
}

}  // namespace core
