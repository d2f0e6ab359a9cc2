#pragma once
// Small helpers the plan editor's parts share: a scope that holds back plan redraws, and a
// runner that turns a "not built yet" run error into a box instead of ending the program.
#include <utility>

#include "core/app_state.h"
#include "core/command_error.h"
#include "platform/ui.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

// Raises the redraw hold for a scope: nested redraws only erase the crosshair.
class PlanRedrawHold {
  public:
    PlanRedrawHold() { ++ui::planWindow().RedrawHoldCount; }
    ~PlanRedrawHold() { --ui::planWindow().RedrawHoldCount; }
    PlanRedrawHold(const PlanRedrawHold&) = delete;
    PlanRedrawHold& operator=(const PlanRedrawHold&) = delete;
};

// Runs a command or mouse edit of the editor; one that ends in an error (a step not built yet,
// an overflow, memory run out) tells so in a box, and the program and its project stay.
template <class F>
void RunEditorCommand(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        platform::ui().MessageBox(core::CommandErrorText(e), core::app().ProgramTitle,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Critical);
    }
}

}  // namespace ui::planedit
