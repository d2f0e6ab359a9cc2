// The framing-plan controller drives the hover panel: a move over the plan shows the member
// under the pointer, leaving the plan (or a ruler) hides it and forgets what it showed, a wheel
// zoom rebuilds it for the unmoved pointer, and an inactive window shows nothing.
#include <gtest/gtest.h>

#include <memory>

#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_window.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using ui::planedit::PlanEditor;

// The plan-view fixture's new project and pictures, with the editor loaded on them.
class HoverWiringTest : public planview_test::PlanViewTest {
  protected:
    void SetUp() override {
        PlanViewTest::SetUp();
        auto& plan = core::plan();
        core::app().GridDisplayPitch = {500, 500, 500, 500, 500};
        ui::AttachHoverPanel(
            nullptr, [this](int32_t, int32_t) { ++built_; },
            [] {
                return std::array<int32_t, 2>{15000, 10000};
            },
            nullptr);
        editor_ = std::make_unique<PlanEditor>();
        editor_->Load(300, 195, 255, 255);
        editor_->Resize(15000, 10000);
        editor_->Activate();
        // A column of the lowest storey at (2, 2).
        core::ColumnRecord& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
        c = core::ColumnRecord{};
        c.X = 2, c.Y = 2, c.Size = 105, c.Grade = 1;
        core::RebuildOccupancyMap();
    }
    void TearDown() override {
        editor_->Unload();
        editor_.reset();
        ui::DetachHoverPanel();
        core::app().PlanWindowOpen = 0;
        core::SetActiveView(-core::views::kPlan);
        PlanViewTest::TearDown();
    }
    static int32_t NodeX(int i) {
        return ui::planWindow().GridScreenX[static_cast<std::size_t>(i)];
    }
    static int32_t NodeY(int j) {
        return ui::planWindow().GridScreenY[static_cast<std::size_t>(j)];
    }

    std::unique_ptr<PlanEditor> editor_;
    int built_ = 0;
    core::HookGuard<core::DrawingWindowHooks> drawingGuard_{core::drawingWindowHooks()};
    core::HookGuard<core::PlanEditorHooks> editorGuard_{core::planEditorHooks()};
    core::HookGuard<core::EditorDisplayHooks> displayGuard_{core::editorDisplayHooks()};
};

TEST_F(HoverWiringTest, MovesShowTheColumnAndLeavingHidesIt) {
    ASSERT_EQ(ui::planWindow().InputMode, ui::input_mode::kColumns);
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(), 20u);
    EXPECT_EQ(ui::hoverPanel().Height, 300 * 20 + 30);
    EXPECT_EQ(ui::hoverPanel().Top, 10000 - (300 * 20 + 30));
    EXPECT_EQ(built_, 1);

    editor_->PlanMouseLeave();
    EXPECT_FALSE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::planWindow().HoverGridX, -1);
    // The node was forgotten: the same node shows the panel again.
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    EXPECT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(built_, 2);
    editor_->XRulerMouseLeave();
    EXPECT_FALSE(ui::hoverPanel().Visible);
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    editor_->YRulerMouseLeave();
    EXPECT_FALSE(ui::hoverPanel().Visible);
}

TEST_F(HoverWiringTest, WheelZoomRebuildsThePanelForTheUnmovedPointer) {
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    ASSERT_EQ(built_, 1);
    const auto& l = editor_->Layout();
    editor_->Wheel(-120, true, NodeX(2) + l.EditPic0.Left, NodeY(2) + l.EditPic0.Top);
    // The zoom keeps the point under the pointer: the same column, built again.
    EXPECT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(built_, 2);
}

TEST_F(HoverWiringTest, AnInactiveWindowShowsNoPanel) {
    editor_->Deactivate();
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    EXPECT_FALSE(ui::hoverPanel().Visible);
    EXPECT_EQ(built_, 0);
}

}  // namespace
