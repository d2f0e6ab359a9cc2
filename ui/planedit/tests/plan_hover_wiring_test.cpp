// The framing-plan controller drives the hover panel: a move over the plan shows the member
// under the pointer, leaving the plan (or a ruler) hides it and forgets what it showed, a wheel
// zoom rebuilds it for the unmoved pointer, and an inactive window shows nothing.
#include <gtest/gtest.h>

#include <memory>

#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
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
            nullptr, [this] { return editor_->Layout().EditPic0.Top; });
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
    // The column stands low in the picture, where the strip along the bottom edge would cover
    // the pointer: the strip stands along the top edge.
    const int32_t pointer = NodeY(2) + editor_->Layout().EditPic0.Top;
    ASSERT_GE(pointer, 10000 - (300 * 20 + 30));
    EXPECT_EQ(ui::hoverPanel().Top, 0);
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

// The panel never stands under the pointer: a column high up in the picture gets the strip along
// the bottom edge, one low down the strip along the top edge, and moving along one beam from
// its top end to its bottom end takes the strip from the bottom edge to the top edge without a
// rebuild. Where both would cover the pointer the panel is withheld.
TEST_F(HoverWiringTest, ThePanelNeverStandsUnderThePointer) {
    auto& plan = core::plan();
    const int32_t top = editor_->Layout().EditPic0.Top;
    const int32_t height = 300 * 20 + 30;
    int16_t high = -1;
    for (int16_t j = 1; j <= plan.GridCount[1] && high < 0; ++j)
        if (NodeY(j) + top < 10000 - height) high = j;
    ASSERT_GE(high, 3);
    ASSERT_GT(NodeY(high), 0) << "in the picture";
    core::ColumnRecord& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
    c = core::ColumnRecord{};
    c.X = 3, c.Y = high, c.Size = 105, c.Grade = 1;
    core::RebuildOccupancyMap();
    editor_->PlanMouseMove(NodeX(3), NodeY(high));
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Top, 10000 - height);
    editor_->PlanMouseMove(NodeX(2), NodeY(2));
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Top, 0);

    // A beam from the high node down to node 2 on X line 4: the same beam all along.
    editor_->ModeSelectClick(2);
    core::AddBeam(1, 4, 2, 4, high, 1, 2, 120, 240, "");
    const int32_t span = NodeY(2) - NodeY(high), upper = NodeY(high) + span / 8, lower = NodeY(2) - span / 8;
    editor_->PlanMouseMove(NodeX(4), upper);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    const int built = built_;
    EXPECT_EQ(ui::hoverPanel().Top + ui::hoverPanel().Height, 10000);
    EXPECT_LT(upper + top, ui::hoverPanel().Top);
    editor_->PlanMouseMove(NodeX(4), lower);
    EXPECT_EQ(built_, built) << "the same beam";
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Top, 0);
    EXPECT_GE(lower + top, ui::hoverPanel().Height);

    // Where either strip would cover the pointer, none is shown.
    EXPECT_EQ(ui::HoverPanelTop(6000, 10000, 5000), std::nullopt);
    EXPECT_EQ(ui::HoverPanelTop(6000, 10000, 3999), 4000);
    EXPECT_EQ(ui::HoverPanelTop(6000, 10000, 6000), 0);
}

}  // namespace
