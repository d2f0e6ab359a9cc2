#include "edit/edit_hooks.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/message_log.h"
#include "edit/occupancy.h"
#include "geometry/polygon_set.h"
#include "platform/ui.h"

namespace core {

namespace {

EditHooks DefaultEditHooks() {
    EditHooks h;
    h.showEditorHint = [] { ShowEditorHint(); };
    h.invalidateResults = [](int16_t keepWindows) { InvalidateResults(keepWindows); };
    h.logBeamMessage = [](const std::string& line, int16_t level, int16_t x1, int16_t y1,
                          int16_t x2, int16_t y2) { AddCalcMessage(line, 1, level, x1, y1, x2, y2); };
    return h;
}

}  // namespace

EditHooks& editHooks() {
    static EditHooks hooks = DefaultEditHooks();
    return hooks;
}

void ResetEditHooks() {
    editHooks() = DefaultEditHooks();
}

void ResetEditState() {
    geometry::ResetGeometryState();
    ResetEditHooks();
}

bool PlanWindowOpen() {
    return app().PlanWindowOpen != 0;
}

bool EditorShowsLevel(int16_t level) {
    const auto& hooks = editHooks();
    return PlanWindowOpen() && hooks.editorShowsLevel && hooks.editorShowsLevel(level);
}

void InvalidateResultsHook(int16_t keepWindows) {
    const auto& hooks = editHooks();
    if (hooks.invalidateResults) hooks.invalidateResults(keepWindows);
}

void ShowEditWarning(const std::string& text) {
    platform::ui().MessageBox(text, "TARMELIN", platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

bool RefuseOutOfRange() {
    ShowFatalError(kIndexOutOfRangeError);
    return false;
}

}  // namespace core
