// The framing-plan controller drives the hover panel: a move over the plan shows the member
// under the pointer, leaving the plan (or a ruler) hides it and forgets what it showed, a wheel
// zoom rebuilds it for the unmoved pointer, and an inactive window shows nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_services.h"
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
            [this] {
                return std::array<int32_t, 2>{15000, clientHeight_};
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
    int32_t clientHeight_ = 10000;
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
// rebuild.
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
    const int32_t span = NodeY(2) - NodeY(high), upper = NodeY(high) + span / 8,
                  lower = NodeY(2) - span / 8;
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

    // Where either strip would cover the pointer: the edge with more room, the top lines that fit.
    const struct {
        int32_t pointerY;
        ui::HoverPanelPlace place;
    } cases[] = {
        {3969, {3970, 6030, 0}},          // above the bottom strip
        {6030, {0, 6030, 0}},             // below the top strip
        {5000, {0, 4830, 4}},             // more room above: 16 lines over the pointer
        {4000, {10000 - 5730, 5730, 1}},  // more room below: 19 lines under it
        {-1, {3970, 6030, 0}},            // the pointer not known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerY);
        EXPECT_EQ(ui::PlaceHoverPanel(20, 300, 10000, c.pointerY), c.place);
    }
    // A window too low for a single line beside the pointer still shows one.
    EXPECT_EQ(ui::PlaceHoverPanel(20, 300, 400, 200), (ui::HoverPanelPlace{0, 330, 19}));
}

// A plan window about 420 pixels tall (the panel of a column nearly fills it): a column in the
// middle rows, where both strips would cover the pointer, still shows its panel, beside the
// pointer on the edge with more room and with its top lines (mark, grade, size) whole; moving on
// to a column nearer the other edge takes the panel there.
TEST_F(HoverWiringTest, InALowWindowTheMiddleRowsStillShowThePanel) {
    clientHeight_ = 420 * 15;
    editor_->Resize(15000, clientHeight_);
    auto& plan = core::plan();
    const int32_t top = editor_->Layout().EditPic0.Top;
    const int32_t full = 300 * 20 + 30;
    std::vector<int16_t> middle;
    for (int16_t j = 1; j <= plan.GridCount[1]; ++j) {
        const int32_t y = NodeY(j) + top;
        if (NodeY(j) >= 0 && y >= clientHeight_ - full && y < full) middle.push_back(j);
    }
    ASSERT_GE(middle.size(), 2u) << "rows where neither strip leaves the pointer free";
    for (const int16_t j : {middle.front(), middle.back()}) {
        SCOPED_TRACE(j);
        core::ColumnRecord& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
        c = core::ColumnRecord{};
        c.X = 3, c.Y = j, c.Size = 105, c.Grade = 1;
        core::RebuildOccupancyMap();
        editor_->PlanMouseMove(NodeX(3), NodeY(j));
        const auto& p = ui::hoverPanel();
        ASSERT_TRUE(p.Visible);
        const int32_t pointer = NodeY(j) + top;
        EXPECT_TRUE(pointer < p.Top || pointer >= p.Top + p.Height) << "the pointer stays free";
        ASSERT_EQ(p.Shown.Lines.size(), 20u);
        EXPECT_GT(p.FirstLine, 0u);
        EXPECT_EQ(p.Height, 300 * static_cast<int32_t>(20 - p.FirstLine) + 30);
        const bool below = clientHeight_ - 1 - pointer >= pointer;
        EXPECT_EQ(p.Top, below ? clientHeight_ - p.Height : 0);
        EXPECT_NE(p.Shown.Lines.back().find("符号"), std::string::npos) << "the top line is kept";
    }
}

}  // namespace
