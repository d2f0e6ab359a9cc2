/*
 * Brings the shared plan, window, underlay and hook state to a known start before each test and
 * resets it afterwards. SetUp builds the grid but opens no editor; a test calls Open or creates a
 * window of its own, and ScreenX and ScreenY are meant to be read after that. Results come back
 * through Boxes and the invalidation count. The hook guards are members, so they are constructed
 * before SetUp installs its callback and destroyed after TearDown.
 */
#pragma once
// The framing-plan window loaded on a plan of 1 m bays with recording pictures, for the grid,
// storey-copy, bay-repeat and underlay tests: boxes go to a headless back end, the result
// invalidation is counted, and the grid dialogs and menus are whatever a test installs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "edit/edit_hooks.h"
#include "exchange/exchange_state.h"
#include "plan_geometry/grid_positions.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/tests/one_metre_plan.h"
#include "ui/planview/plan_window.h"

namespace gridtest {

class GridEditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto headless = std::make_unique<platform::HeadlessUi>();
        // The raw pointer is taken before ownership moves to the platform layer, and must not be
        // used once TearDown has replaced the back end.
        ui_ = headless.get();
        platform::SetUi(std::move(headless));
        exchange::ResetExchangeState();
        datafile::ResetToDefaults();
        ui::planedit::ResetGridEditState();
        // The one-metre bays have to follow the defaults, which would overwrite them, and come
        // before the positions and names are built.
        plantest::UseOneMetreBays();
        auto& plan = core::plan();
        plan.StoreyCount = 2;
        plan.StructureKind = 1;
        plan.PenthouseOn = 0;
        core::SetStoreyNames(false);
        geometry::BuildGridPositions();
        core::GridNameText();
        core::app().GridDisplayPitch = {500, 500, 500, 500, 500};
        ui::ResetPlanViewState();
        plantest::AttachRecordingPictures(plan_, xRuler_, yRuler_);
        // Only switching the result commands off counts as an invalidation. The callback captures
        // this fixture, so it must not be called after the test object is gone.
        core::mainWindowHooks().SetResultCommandsEnabled = [this](bool on) {
            if (!on) ++invalidations_;
        };
    }
    void TearDown() override {
        // Null when a test never called Open, as with tests that create their own window.
        if (editor_) editor_->Unload();
        editor_.reset();
        ui::ResetPlanViewState();
        ui::planedit::ResetGridEditState();
        core::app().PlanWindowOpen = 0;
        core::SetActiveView(-core::views::kPlan);
        exchange::ResetExchangeState();
        platform::SetUi(nullptr);
    }

    // No members on any level (the grid and the storeys stay).
    static void ClearMembers() {
        // Only the counts are zeroed; the table rows keep their old contents and are simply no
        // longer counted.
        auto& plan = core::plan();
        for (int level = 0; level <= 8; ++level)
            plan.ColumnCount[level] = plan.BeamCount[level] = 0;
        for (int s = 0; s < 4; ++s) plan.WallCount[s] = plan.BearingWallCount[s] = 0;
        plan.LineLoadCount = plan.FloorSegmentCount = 0;
    }

    // Call it once per test: a second call would replace the editor without Unload. The reference
    // is valid until TearDown.
    ui::planedit::PlanEditor& Open() {
        editor_ = std::make_unique<ui::planedit::PlanEditor>();
        editor_->Load(300, 195, 255, 255);
        editor_->Resize(15000, 10000);
        editor_->Activate();
        return *editor_;
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : ui_->Shown()) texts.push_back(b.text);
        return texts;
    }

    static int32_t ScreenX(int k) {
        return ui::planWindow().GridScreenX[static_cast<std::size_t>(k)];
    }
    static int32_t ScreenY(int k) {
        return ui::planWindow().GridScreenY[static_cast<std::size_t>(k)];
    }

    platform::HeadlessUi* ui_ = nullptr;
    int invalidations_ = 0;
    std::unique_ptr<platform::RecordingSurface> plan_, xRuler_, yRuler_;
    std::unique_ptr<ui::planedit::PlanEditor> editor_;
    core::HookGuard<core::DrawingWindowHooks> drawingGuard_{core::drawingWindowHooks()};
    core::HookGuard<core::PlanEditorHooks> editorGuard_{core::planEditorHooks()};
    core::HookGuard<core::EditorDisplayHooks> displayGuard_{core::editorDisplayHooks()};
    core::HookGuard<core::EditorUndoHooks> undoGuard_{core::editorUndoHooks()};
    core::HookGuard<core::GridNameHooks> nameGuard_{core::gridNameHooks()};
    core::HookGuard<core::MainWindowHooks> mainGuard_{core::mainWindowHooks()};
    core::HookGuard<ui::planedit::PlanGridHooks> gridHooksGuard_{ui::planedit::planGridHooks()};
};

}  // namespace gridtest
