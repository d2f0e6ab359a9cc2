#pragma once
// The plan editor's click fixture drawn at 1500 twips a 1 m bay, with the status bar text
// caught, the undo record empty at the start, and clicks between the grid lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planview/plan_window.h"

namespace plandel_test {

class PlanDeleteTest : public plan_editor_testing::PlanClickTest {
  protected:
    void SetUp() override {
        PlanClickTest::SetUp();
        core::app().GridDisplayPitch = {1500, 1500, 1500, 1500, 1500};
        core::app().MouseRightMode = 0;
        ui::planedit::planUndo() = {};
        core::mainWindowHooks().SetStatusText = [this](const std::string& t) { status_ = t; };
    }

    // Loads and activates the window and shows the level.
    ui::planedit::PlanEditor& Open(int16_t level = 1) {
        PlanClickTest::Open();
        editor_->StageSelectClick(level);
        return *editor_;
    }

    // Twips of the plan picture at grid position `line` (fractions between the lines).
    static int32_t XAt(double line) { return Between(line, false); }
    static int32_t YAt(double line) { return Between(line, true); }
    static int32_t Between(double line, bool y) {
        const auto& w = ui::planWindow();
        const auto& g = y ? w.GridScreenY : w.GridScreenX;
        const auto k = static_cast<std::size_t>(std::floor(line));
        const double f = line - std::floor(line);
        return static_cast<int32_t>(std::lround(g[k] + f * (g[k + 1] - g[k])));
    }
    void AltRightClickAt(int32_t x, int32_t y) {
        ClickAt(x, y, ui::planedit::mouse::kRight, ui::planedit::mouse::kAlt);
    }

    static int16_t UndoKind() { return ui::planedit::planUndo().UndoKind; }
    std::size_t Drawn() const { return plan_->Commands().size(); }

    std::string status_ = "(untouched)";
    core::HookGuard<core::EditorUndoHooks> undoGuard_{core::editorUndoHooks()};
    core::HookGuard<core::MainWindowHooks> mainGuard_{core::mainWindowHooks()};
};

}  // namespace plandel_test
