// What follows the cursor on the framing plan: the guide line of a two-point input (a
// rectangle for cell floors), the selection rectangle and the two-button zoom drag with its
// tip; every figure is drawn in exclusive-or and taken off by drawing it once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "edit/member_edit.h"
#include "platform/printer_surface.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planview/plan_window.h"

namespace {

using plan_editor_testing::PlanClickTest;
using ui::planedit::PlanEditor;
namespace mouse = ui::planedit::mouse;

class PlanRubberTest : public PlanClickTest {
  protected:
    // The figures drawn since the log was cleared: "line x0 y0 x1 y1" or "box ..." commands
    // given while the pen draws in exclusive-or, with how often each came.
    std::map<std::string, int> XorFigures() const {
        std::map<std::string, int> out;
        bool xorMode = false;
        for (const std::string& c : plan_->Commands()) {
            if (c.rfind("drawmode ", 0) == 0) xorMode = c == "drawmode 7";
            if (xorMode && (c.rfind("line ", 0) == 0 || c.rfind("box ", 0) == 0)) ++out[c];
        }
        return out;
    }
    static std::string LineBetween(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const auto n = [](int32_t v) { return platform::FormatRecorded(static_cast<float>(v)); };
        return "line " + n(At(x1, false)) + " " + n(At(y1, true)) + " " + n(At(x2, false)) + " " +
               n(At(y2, true));
    }
    void MoveTo(int16_t gx, int16_t gy) { editor_->PlanMouseMove(At(gx, false), At(gy, true)); }
    void ClearLog() { plan_->ClearCommands(); }
};

TEST_F(PlanRubberTest, TheGuideLineFollowsTheCursorAndLeavesNoTrace) {
    PlanEditor& e = Open();
    auto& w = ui::planWindow();
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    Click(1, 2);
    ClearLog();
    MoveTo(3, 2);
    EXPECT_EQ(w.RubberLineShown, -1);
    EXPECT_EQ(XorFigures(), (std::map<std::string, int>{{LineBetween(1, 2, 3, 2), 1}}));
    // Within the same grid point nothing is drawn again; at the next the old line goes.
    editor_->PlanMouseMove(At(3, false) + 20, At(2, true) - 20);
    MoveTo(4, 2);
    EXPECT_EQ(XorFigures(), (std::map<std::string, int>{{LineBetween(1, 2, 3, 2), 2},
                                                        {LineBetween(1, 2, 4, 2), 1}}));
    EXPECT_EQ((std::vector<int>{w.InputEndX, w.InputEndY}), (std::vector<int>{4, 2}));
    // The second click ends the input: the line is drawn once more, that is taken off.
    ClearLog();
    Click(4, 2);
    EXPECT_EQ(w.RubberLineShown, 0);
    EXPECT_EQ(XorFigures()[LineBetween(1, 2, 4, 2)], 1);
}

TEST_F(PlanRubberTest, CellFloorsShowTheRectangleTheyFill) {
    PlanEditor& e = Open();
    e.StageSelectClick(1);
    e.ModeSelectClick(3);
    Click(2, 2);
    ClearLog();
    MoveTo(5, 4);
    MoveTo(5, 2);
    const auto n = [](int32_t v) { return platform::FormatRecorded(static_cast<float>(v)); };
    const std::string box = "box " + n(At(2, false)) + " " + n(At(2, true)) + " " +
                            n(At(5, false)) + " " + n(At(4, true));
    const auto figures = XorFigures();
    EXPECT_EQ(figures.count(box), 1u);
    EXPECT_EQ(figures.at(box), 2);  // drawn, then taken off
    EXPECT_EQ(figures.count(LineBetween(2, 2, 5, 2)), 1u);
    // Polygon floors (roof levels) always show a line.
    e.StageSelectClick(6);
    e.ModeSelectClick(3);
    e.NetaDirSelectClick(3);
    Click(2, 2);
    ClearLog();
    MoveTo(5, 4);
    EXPECT_EQ(XorFigures(), (std::map<std::string, int>{{LineBetween(2, 2, 5, 4), 1}}));
}

TEST_F(PlanRubberTest, APolygonsSidesGoWhenItCloses) {
    PlanEditor& e = Open();
    e.StageSelectClick(6);
    e.ModeSelectClick(3);
    e.NetaDirSelectClick(3);
    ClearLog();
    Click(2, 2);
    for (auto [x, y] : std::vector<std::pair<int16_t, int16_t>>{{5, 2}, {5, 4}, {2, 2}}) {
        MoveTo(x, y);
        Click(x, y);
    }
    ASSERT_EQ(core::plan().FloorPanelCount, 1);
    const auto figures = XorFigures();
    for (const auto& [figure, count] : figures) EXPECT_EQ(count % 2, 0) << figure;
    EXPECT_EQ(figures.count(LineBetween(2, 2, 5, 2)), 1u);
    EXPECT_EQ(figures.count(LineBetween(5, 2, 5, 4)), 1u);
    EXPECT_EQ(figures.count(LineBetween(5, 4, 2, 2)), 1u);
    EXPECT_EQ(ui::planWindow().RubberLineShown, 0);
}

TEST_F(PlanRubberTest, ASelectionRectangleIsTakenOffBeforeTheSelection) {
    PlanEditor& e = Open();
    e.StageSelectClick(1);
    ClearLog();
    DragAt(At(1, false) - 100, At(1, true) + 100, At(3, false) + 100, At(3, true) - 100);
    // Every box of the drag came an even number of times.
    for (const auto& [figure, count] : XorFigures()) EXPECT_EQ(count % 2, 0) << figure;
    EXPECT_FALSE(XorFigures().empty());
    EXPECT_EQ(ui::planWindow().SelectionBoxShown, -1);
}

TEST_F(PlanRubberTest, TwoButtonDragsZoomByTheirDirectionAndLength) {
    struct Case {
        const char* what;
        int32_t dx, dy;
        std::string tip;
        bool framed;
        double factor;  // 0: to the box
    };
    const Case cases[] = {
        {"300 right and down", 300, 300, "＋ 2", false, 2.4},
        {"120 left and up", -120, -120, "－ 1", false, 1 / 1.2},
        {"800 right and down", 800, 800, "＋", true, 0},
        {"exactly left", -300, 0, "－ 2", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::app().GridDisplayPitch[1] = 500;
        PlanEditor& e = Open();
        std::string tip;
        bool framed = false, shown = false;
        e.TipChanged = [&] {
            if (!e.DragTip().Visible) return;
            shown = true;
            tip = e.DragTip().Text;
            framed = e.DragTip().Framed;
        };
        const int32_t x0 = 3000, y0 = 2500;
        ChordDragAt(x0, y0, x0 + c.dx, y0 + c.dy);
        EXPECT_TRUE(shown);
        EXPECT_EQ(tip, c.tip);
        EXPECT_EQ(framed, c.framed);
        EXPECT_FALSE(e.DragTip().Visible);
        const auto& l = e.Layout();
        const double factor =
            c.factor > 0
                ? c.factor
                : std::min(static_cast<double>(static_cast<float>(l.EditPic0.Width) / 800.0f),
                           static_cast<double>(static_cast<float>(l.EditPic0.Height) / 800.0f));
        EXPECT_EQ(core::app().GridDisplayPitch[1],
                  static_cast<int32_t>(std::nearbyint(500 * factor)));
        EXPECT_EQ(ui::planWindow().RubberBandAction, 0);
        e.Unload();
        editor_.reset();
    }
}

TEST_F(PlanRubberTest, AChordWithoutMovingPansThePointToTheMiddle) {
    core::app().GridDisplayPitch[1] = 500;
    PlanEditor& e = Open();
    auto& w = ui::planWindow();
    // A point to the right of the middle, where the plan can scroll.
    e.HScrollChange(0);
    const int32_t x = e.Layout().EditPic0.Width * 3 / 4, y = e.Layout().EditPic0.Height / 2;
    const float planX = static_cast<float>(x - w.PlanOffsetX) / static_cast<float>(w.PlanScale);
    ChordDragAt(x, y, x, y);
    EXPECT_EQ(core::app().GridDisplayPitch[1], 500);
    const float nowAt = planX * static_cast<float>(w.PlanScale) + static_cast<float>(w.PlanOffsetX);
    EXPECT_NEAR(nowAt, e.Layout().EditPic0.Width / 2.0, 1.0 * w.PlanScale / 10 + 1);
}

// Home on a new project with members placed since the last full drawing (and no
// calculation): the whole-plan view takes the members as they are now.
TEST_F(PlanRubberTest, TheWholePlanFitsThePictureLessItsMargin) {
    PlanEditor& e = Open();
    core::AddColumnOrStrut(1, 1, 1, 10.5f, 1, 0, "");
    core::AddColumnOrStrut(1, 12, 5, 10.5f, 1, 0, "");
    const double ex = core::GridPosition(0, 13) + 0.5, ey = core::GridPosition(1, 6) + 0.5;
    e.DragZoom(true);
    const double pitch = core::app().GridDisplayPitch[1];
    const double roomX = e.Layout().EditPic0.Width - 500, roomY = e.Layout().EditPic0.Height - 500;
    // Fits both ways, and fills one of them.
    EXPECT_LE(pitch * ex, roomX + ex);
    EXPECT_LE(pitch * ey, roomY + ey);
    EXPECT_TRUE(std::abs(pitch * ex - roomX) <= ex || std::abs(pitch * ey - roomY) <= ey);
    // Both columns in the picture.
    for (const auto& [i, j] :
         {std::pair<int16_t, int16_t>{1, 1}, std::pair<int16_t, int16_t>{12, 5}}) {
        EXPECT_GE(At(i, false), 0);
        EXPECT_LE(At(i, false), e.Layout().EditPic0.Width);
        EXPECT_GE(At(j, true), 0);
        EXPECT_LE(At(j, true), e.Layout().EditPic0.Height);
    }
}

}  // namespace
