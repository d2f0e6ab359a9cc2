#pragma once
// The framing-plan window's controller loaded on a plan of 1 m bays, two storeys, with
// recording pictures, the status bar text caught and clicks at grid points or between them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "edit/edit_hooks.h"
#include "geometry/grid_positions.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/plan_window.h"

namespace plandel_test {

class PlanDeleteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        datafile::ResetToDefaults();
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int k = 1; k < plan.MaxGrid; ++k) plan.GridSpacingTable(d, k) = 100000;
        plan.GridMode = 2;
        plan.StoreyCount = 2;
        plan.StructureKind = 1;
        plan.PenthouseOn = 0;
        core::SetStoreyNames(false);
        geometry::BuildGridPositions();
        core::app().GridDisplayPitch = {1500, 1500, 1500, 1500, 1500};
        core::app().MouseRightMode = 0;
        ui::ResetPlanViewState();
        ui::planedit::planUndo() = {};
        core::mainWindowHooks().SetStatusText = [this](const std::string& t) { status_ = t; };
        plan_ = std::make_unique<platform::RecordingSurface>(9000, 6000, 15, 15);
        xRuler_ = std::make_unique<platform::RecordingSurface>(9000, 500, 15, 15);
        yRuler_ = std::make_unique<platform::RecordingSurface>(600, 6000, 15, 15);
        ui::AttachPlanPictures(plan_.get(), xRuler_.get(), yRuler_.get());
    }
    void TearDown() override {
        if (editor_) editor_->Unload();
        editor_.reset();
        ui::ResetPlanViewState();
        core::app().PlanWindowOpen = 0;
        core::SetActiveView(-core::views::kPlan);
    }

    // Loads the window on a client area of 15000 x 10000 twips, activates it and shows the level.
    ui::planedit::PlanEditor& Open(int16_t level = 1) {
        editor_ = std::make_unique<ui::planedit::PlanEditor>();
        editor_->Load(300, 195, 255, 255);
        editor_->Resize(15000, 10000);
        editor_->Activate();
        editor_->StageSelectClick(level);
        return *editor_;
    }

    // Twips of the plan picture at grid position `line` (fractions between the lines).
    static int32_t XAt(double line) { return At(line, false); }
    static int32_t YAt(double line) { return At(line, true); }
    static int32_t At(double line, bool y) {
        const auto& w = ui::planWindow();
        const auto& g = y ? w.GridScreenY : w.GridScreenX;
        const auto k = static_cast<std::size_t>(std::floor(line));
        const double f = line - std::floor(line);
        return static_cast<int32_t>(std::lround(g[k] + f * (g[k + 1] - g[k])));
    }

    void ClickAt(int32_t x, int32_t y, int16_t button = ui::planedit::mouse::kLeft, int16_t shift = 0) {
        editor_->PlanMouseMove(x, y);
        editor_->ButtonPress();
        editor_->PlanMouseDown(x, y);
        editor_->ButtonRelease();
        editor_->PlanMouseUp(button, shift, x, y);
    }
    void AltRightClickAt(int32_t x, int32_t y) { ClickAt(x, y, ui::planedit::mouse::kRight, ui::planedit::mouse::kAlt); }

    static int16_t UndoKind() { return ui::planedit::planUndo().UndoKind; }
    std::size_t Drawn() const { return plan_->Commands().size(); }
    platform::HeadlessUi& Boxes() { return *platform::headless(); }

    std::string status_ = "(untouched)";
    std::unique_ptr<platform::RecordingSurface> plan_, xRuler_, yRuler_;
    std::unique_ptr<ui::planedit::PlanEditor> editor_;
    core::HookGuard<core::DrawingWindowHooks> drawingGuard_{core::drawingWindowHooks()};
    core::HookGuard<core::PlanEditorHooks> editorGuard_{core::planEditorHooks()};
    core::HookGuard<core::EditorDisplayHooks> displayGuard_{core::editorDisplayHooks()};
    core::HookGuard<core::EditorUndoHooks> undoGuard_{core::editorUndoHooks()};
    core::HookGuard<core::MainWindowHooks> mainGuard_{core::mainWindowHooks()};
};

}  // namespace plandel_test
