#pragma once
// The framing-plan window's controller on a plan of 1 m bays with recording pictures, and
// clicks on it through the same calls the Qt window makes.
#include <gtest/gtest.h>

#include <memory>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "edit/edit_hooks.h"
#include "plan_geometry/grid_positions.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/tests/one_metre_plan.h"
#include "ui/planview/plan_window.h"

namespace plan_editor_testing {

using ui::planedit::PlanEditor;
namespace mouse = ui::planedit::mouse;

class PlanEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        datafile::ResetToDefaults();
        plantest::UseOneMetreBays();
        SetStoreys(2, 1, false);
        geometry::BuildGridPositions();
        core::app().GridDisplayPitch = {500, 500, 500, 500, 500};
        ui::ResetPlanViewState();
        plantest::AttachRecordingPictures(plan_, xRuler_, yRuler_);
    }
    void TearDown() override {
        if (editor_) editor_->Unload();
        editor_.reset();
        ui::ResetPlanViewState();
        core::app().PlanWindowOpen = 0;
        core::SetActiveView(-core::views::kPlan);
    }

    static void SetStoreys(int16_t storeys, int16_t structure, bool penthouse) {
        auto& plan = core::plan();
        plan.StoreyCount = storeys;
        plan.StructureKind = structure;
        plan.PenthouseOn = penthouse ? 1 : 0;
        core::SetStoreyNames(false);
    }

    // Loads the window on a client area of 15000 x 10000 twips and activates it.
    PlanEditor& Open() {
        editor_ = std::make_unique<PlanEditor>();
        editor_->Load(300, 195, 255, 255);
        editor_->Resize(15000, 10000);
        editor_->Activate();
        return *editor_;
    }

    std::unique_ptr<platform::RecordingSurface> plan_, xRuler_, yRuler_;
    std::unique_ptr<PlanEditor> editor_;
    core::HookGuard<core::DrawingWindowHooks> drawingGuard_{core::drawingWindowHooks()};
    core::HookGuard<core::PlanEditorHooks> editorGuard_{core::planEditorHooks()};
    core::HookGuard<core::EditorDisplayHooks> displayGuard_{core::editorDisplayHooks()};
};

// Clicks on grid points through the chord, the press, a move and the release, as the window
// sends them.
class PlanClickTest : public PlanEditorTest {
  protected:
    static int32_t At(int16_t i, bool y) {
        const auto& w = ui::planWindow();
        return y ? w.GridScreenY[static_cast<std::size_t>(i)]
                 : w.GridScreenX[static_cast<std::size_t>(i)];
    }
    void ClickAt(int32_t x, int32_t y, int16_t button = mouse::kLeft, int16_t shift = 0) {
        editor_->PlanMouseMove(x, y);
        editor_->ButtonPress();
        editor_->PlanMouseDown(x, y);
        editor_->ButtonRelease();
        editor_->PlanMouseUp(button, shift, x, y);
    }
    void Click(int16_t gx, int16_t gy, int16_t button = mouse::kLeft, int16_t shift = 0) {
        ClickAt(At(gx, false), At(gy, true), button, shift);
    }
    // A drag with one button from (x0, y0) to (x1, y1), through a point half-way.
    void DragAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t button = mouse::kLeft,
                int16_t shift = 0) {
        editor_->PlanMouseMove(x0, y0);
        editor_->ButtonPress();
        editor_->PlanMouseDown(x0, y0);
        editor_->PlanMouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        editor_->PlanMouseMove(x1, y1);
        editor_->ButtonRelease();
        editor_->PlanMouseUp(button, shift, x1, y1);
    }
    // Both buttons pressed at (x0, y0), moved to (x1, y1), released right then left.
    void ChordDragAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        editor_->PlanMouseMove(x0, y0);
        editor_->ButtonPress();
        editor_->PlanMouseDown(x0, y0);
        editor_->ButtonPress();
        editor_->PlanMouseDown(x0, y0);
        editor_->PlanMouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        editor_->PlanMouseMove(x1, y1);
        editor_->ButtonRelease();
        editor_->PlanMouseUp(mouse::kRight, 0, x1, y1);
        editor_->ButtonRelease();
        editor_->PlanMouseUp(mouse::kLeft, 0, x1, y1);
    }
    platform::HeadlessUi& Boxes() { return *platform::headless(); }
};

}  // namespace plan_editor_testing
