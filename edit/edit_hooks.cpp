/*
 * Holds the replaceable callbacks through which the editing operations reach the editor display,
 * its undo, the calculation results, the message log and the grid-name question. Each set is a
 * function-local static, built on first use and handed out by reference, so assigning one member
 * changes it for all callers. Members without a default stay empty and have to be tested before a
 * call, because calling an empty std::function throws.
 */
#include "edit/edit_hooks.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/message_log.h"
#include "edit/occupancy.h"
#include "geometry/region.h"
#include "plan_geometry/storey_outlines.h"
#include "platform/ui.h"

namespace core {

namespace {

ResultInvalidationHooks DefaultResultInvalidationHooks() {
    return {.invalidateResults = [](int16_t keepWindows) { InvalidateResults(keepWindows); }};
}

EditMessageLogHooks DefaultEditMessageLogHooks() {
    return {.logBeamMessage = [](const std::string& line, int16_t level, int16_t x1, int16_t y1,
                                 int16_t x2,
                                 int16_t y2) { AddCalcMessage(line, 1, level, x1, y1, x2, y2); }};
}

EditorDisplayHooks DefaultEditorDisplayHooks() {
    EditorDisplayHooks h;
    h.showEditorHint = [] { ShowEditorHint(); };
    return h;
}

}  // namespace

EditorDisplayHooks& editorDisplayHooks() {
    static EditorDisplayHooks hooks = DefaultEditorDisplayHooks();
    return hooks;
}

EditorUndoHooks& editorUndoHooks() {
    static EditorUndoHooks hooks;
    return hooks;
}

ResultInvalidationHooks& resultInvalidationHooks() {
    static ResultInvalidationHooks hooks = DefaultResultInvalidationHooks();
    return hooks;
}

EditMessageLogHooks& editMessageLogHooks() {
    static EditMessageLogHooks hooks = DefaultEditMessageLogHooks();
    return hooks;
}

GridNameHooks& gridNameHooks() {
    static GridNameHooks hooks;
    return hooks;
}

// Whole structs are assigned, so references obtained earlier stay valid, but callbacks set since
// then are lost.
void ResetEditHooks() {
    editorDisplayHooks() = DefaultEditorDisplayHooks();
    editorUndoHooks() = EditorUndoHooks{};
    resultInvalidationHooks() = DefaultResultInvalidationHooks();
    editMessageLogHooks() = DefaultEditMessageLogHooks();
    gridNameHooks() = GridNameHooks{};
}

void ResetEditState() {
    geometry::ResetGeometryState();
    geometry::ClearStoreyOutlines();
    ResetEditHooks();
}

bool PlanWindowOpen() {
    return app().PlanWindowOpen != 0;
}

bool EditorShowsLevel(int16_t level) {
    const auto& hooks = editorDisplayHooks();
    // With the window closed the hook is not asked at all; an unset hook counts as not showing the
    // level.
    return PlanWindowOpen() && hooks.editorShowsLevel && hooks.editorShowsLevel(level);
}

void InvalidateResultsHook(int16_t keepWindows) {
    const auto& hooks = resultInvalidationHooks();
    if (hooks.invalidateResults) hooks.invalidateResults(keepWindows);
}

void ShowEditWarning(const std::string& text) {
    platform::ui().MessageBox(text, "TARMELIN", platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

// The result is the same on each call, so a checking function can return this call directly.
bool RefuseOutOfRange() {
    ShowFatalError(kIndexOutOfRangeError);
    return false;
}

}  // namespace core
