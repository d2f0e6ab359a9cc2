// The JW_CAD underlay in the framing-plan window: its grey, the open dialog, loading a drawing
// into a plan of the fixed grid mode, drawing it, and the line and point snaps with their menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <filesystem>
#include <sstream>

#include "exchange/jww_underlay.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planview/plan_coords.h"
#include "edit/grid_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

using ui::planedit::gridEdit;

std::string WoodenHousePlan() {
    return std::string(TML_SOURCE_DIR) + "/testdata/jww/wooden-house-plan.jww";
}

// The number of figures of the polypolyline drawn right after a pen of `colour`, -1 none.
int FiguresDrawnIn(const platform::RecordingSurface& s, uint32_t colour) {
    const auto& c = s.Commands();
    for (std::size_t k = 0; k + 1 < c.size(); ++k) {
        std::istringstream pen(c[k]);
        std::string word;
        int width = 0;
        uint32_t penColour = 0;
        if (!(pen >> word >> width >> penColour) || word != "pen" || penColour != colour) continue;
        for (std::size_t j = k + 1; j < c.size(); ++j) {
            if (c[j].rfind("polypolyline", 0) != 0) continue;
            std::istringstream figures(c[j].substr(12));
            int n = 0;
            std::string t;
            while (figures >> t && t != "|") ++n;
            return n;
        }
    }
    return -1;
}

class PlanUnderlayTest : public gridtest::GridEditorFixture {};

TEST(UnderlayGrey, PercentToGrey) {
    EXPECT_EQ(ui::planedit::UnderlayGrey(50), 128);
    EXPECT_EQ(ui::planedit::UnderlayGrey(20), 51);
    EXPECT_EQ(ui::planedit::UnderlayGrey(100), 255);
}

TEST_F(PlanUnderlayTest, TheDialogRefusesBackupFilesAndKeepsOnlyAnExistingFile) {
    ui::planedit::JwwOpenForm f;
    std::optional<std::string> chosen = "/tmp/x/plan.BAK";
    ui::planedit::JwwFileRequest asked;
    ui::planedit::planGridHooks().chooseOpenFile = [&](const ui::planedit::JwwFileRequest& r) {
        asked = r;
        return chosen;
    };
    core::app().WorkFolder = "/work/folder/";
    f.Load();
    EXPECT_EQ(f.Height, f.OkButton.Top + 1000);
    EXPECT_EQ(f.Check1.Top, f.Check0.Top + 400);
    EXPECT_EQ(f.OkButton.Top, f.Check0.Top + 800);
    EXPECT_EQ(f.OkButton.Left, f.Width - (f.CancelButton.Left + f.CancelButton.Width))
        << "the pair centred";
    f.Text1 = "kept";
    f.Browse();
    EXPECT_EQ(asked.title, "ファイルの選択");
    EXPECT_EQ(asked.filter, "jww File(*.jww)|*.jww|All Files(*.*)|*.*|");
    EXPECT_EQ(asked.defaultExtension, "jww");
    EXPECT_EQ(asked.initialFolder, "/work/folder/");
    EXPECT_EQ(asked.flags, 4101);
    EXPECT_EQ(f.Text1, "kept");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "拡張子 .BAK は使用できません");
    chosen = std::nullopt;
    f.Browse();
    EXPECT_EQ(f.Text1, "kept") << "a cancelled file dialog changes nothing";
    chosen = WoodenHousePlan();
    f.Browse();
    EXPECT_EQ(f.Text1, WoodenHousePlan());
    f.Text1 = "  " + f.Text1 + " ";
    f.ReadBlocks = true;
    f.Ok();
    EXPECT_EQ(gridEdit().JwwFilePath, WoodenHousePlan());
    EXPECT_EQ(exchange::underlay().ReadBlocks, -1);
    EXPECT_EQ(exchange::underlay().ReadDimensions, 0);
    f.Load();
    EXPECT_EQ(gridEdit().JwwFilePath, "");
    f.Text1 = "/no/such/drawing.jww";
    f.Ok();
    EXPECT_EQ(gridEdit().JwwFilePath, "");
}

TEST_F(PlanUnderlayTest, LoadingADrawingTurnsTheFixedGridToScaleAndDrawsItGrey) {
    core::plan().GridMode = 1;
    auto& e = Open();
    ASSERT_EQ(e.Command1Caption(), "固");
    ui::planedit::planGridHooks().showJwwOpen = [](ui::planedit::JwwOpenForm& f) {
        f.Text1 = WoodenHousePlan();
        f.Ok();
    };
    plan_->ClearCommands();
    e.CommandJWClick();
    EXPECT_EQ(exchange::underlay().Lines.size(), 751u);
    EXPECT_EQ(core::plan().GridMode, 2);
    EXPECT_EQ(e.Command1Caption(), "可");
    EXPECT_EQ(gridEdit().JwShown, -1);
    EXPECT_EQ(FiguresDrawnIn(*plan_, 0x808080), 751);

    // F6 hides it and shows it again, drawing the plan each time.
    plan_->ClearCommands();
    e.KeyDown(ui::planedit::plan_keys::kF6);
    EXPECT_EQ(gridEdit().JwShown, 0);
    EXPECT_EQ(FiguresDrawnIn(*plan_, 0x808080), -1);
    plan_->ClearCommands();
    e.KeyDown(ui::planedit::plan_keys::kF6);
    EXPECT_EQ(gridEdit().JwShown, -1);
    EXPECT_EQ(FiguresDrawnIn(*plan_, 0x808080), 751);

    // Hidden, or in the bent-grid mode, it is not drawn.
    gridEdit().JwShown = 0;
    plan_->ClearCommands();
    e.Command3Click();
    EXPECT_EQ(FiguresDrawnIn(*plan_, 0x808080), -1);
    gridEdit().JwShown = -1;
    core::app().GrayScale = 20;
    plan_->ClearCommands();
    e.Command3Click();
    EXPECT_EQ(FiguresDrawnIn(*plan_, 0x333333), 751);
}

TEST_F(PlanUnderlayTest, TheLineSnapOffersAGridLineOfTheOtherDirection) {
    auto& e = Open();
    auto& u = exchange::underlay();
    u.OriginX = 1.0;
    u.OriginY = 0.0;
    exchange::AddUnderlayLine(3.5f, 0.0f, 3.5f, 5.0f);    // vertical, at plan x 2.5
    exchange::AddUnderlayLine(0.0f, 2.25f, 9.0f, 2.25f);  // horizontal, at plan y 2.25
    exchange::AddUnderlayLine(2.0f, 0.0f, 4.0f, 6.0f);    // oblique, right under the pointer
    gridEdit().JwShown = -1;
    int menus = 0;
    ui::planedit::planGridHooks().popupJwMenu = [&menus] { ++menus; };
    const auto& w = ui::planWindow();
    const auto at = [&w](float x, float y) {
        return std::pair<int32_t, int32_t>{ui::Nearest(x * w.PlanScale + w.PlanOffsetX),
                                           ui::Nearest(w.PlanOffsetY - y * w.PlanScale)};
    };
    // 60 twips right of the vertical line: within reach.
    auto [x, y] = at(2.5f + 60.0f / w.PlanScale, 4.0f);
    ui::planedit::FindJwLine(x, y);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(gridEdit().JwMenu, (ui::planedit::JwMenuState{true, false, false}));
    EXPECT_FLOAT_EQ(gridEdit().PickedJwLinePos, 2.5f);
    // Further than 70 twips: nothing.
    std::tie(x, y) = at(2.5f + 80.0f / w.PlanScale, 4.0f);
    ui::planedit::FindJwLine(x, y);
    EXPECT_EQ(menus, 1);
    // On the oblique line near the horizontal one: the horizontal one, a Y grid line.
    std::tie(x, y) = at(1.75f - 1.0f + 0.0f, 2.25f + 30.0f / w.PlanScale);
    ui::planedit::FindJwLine(x, y);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(gridEdit().JwMenu, (ui::planedit::JwMenuState{false, true, false}));
    EXPECT_FLOAT_EQ(gridEdit().PickedJwLinePos, 2.25f);
    // Only an oblique line near: never offered.
    exchange::ClearUnderlay();
    exchange::AddUnderlayLine(2.0f, 0.0f, 4.0f, 6.0f);
    std::tie(x, y) = at(2.0f - 1.0f + 1.0f / 3.0f, 1.0f);
    ui::planedit::FindJwLine(x, y);
    EXPECT_EQ(menus, 2);
    (void)e;
}

TEST_F(PlanUnderlayTest, ThePointSnapMovesTheOriginOnlyWhenAsked) {
    auto& e = Open();
    auto& u = exchange::underlay();
    u.OriginX = u.OriginY = 0.0;
    exchange::AddUnderlayLine(1.0f, 1.0f, 5.0f, 1.0f);
    exchange::AddUnderlayLine(3.0f, 0.0f, 3.0f, 4.0f);
    gridEdit().JwShown = -1;
    bool choose = false;
    int menus = 0;
    ui::planedit::planGridHooks().popupJwMenu = [&] {
        ++menus;
        EXPECT_EQ(gridEdit().JwMenu, (ui::planedit::JwMenuState{false, false, true}));
        if (choose) gridEdit().JwSetOriginPending = -1;
    };
    const auto& w = ui::planWindow();
    const auto x = ui::Nearest(3.0 * w.PlanScale + w.PlanOffsetX + 20);
    const auto y = ui::Nearest(w.PlanOffsetY - 1.0 * w.PlanScale - 20);
    ui::planedit::FindJwPoint(x, y);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(u.OriginX, 0.0) << "the menu closed without a choice";
    choose = true;
    ui::planedit::FindJwPoint(x, y);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(u.OriginX, 3.0);
    EXPECT_EQ(u.OriginY, 1.0);
    EXPECT_TRUE(u.Points.empty()) << "the snap points go after each snap";
    (void)e;
}

// The drawing read, its point snapped onto the origin: that point stands on grid lines 1 and
// 1; then a line snap adds a named X grid line where the drawing has a wall line.
TEST_F(PlanUnderlayTest, TheHouseDrawingSnappedToTheGrid) {
    auto& e = Open();
    e.LoadUnderlay(WoodenHousePlan());
    auto& u = exchange::underlay();
    ASSERT_EQ(u.Lines.size(), 751u);
    const auto& w = ui::planWindow();
    // A vertical line of the drawing and its lower end, on screen where the plan shows it.
    const exchange::UnderlayLine* vertical = nullptr;
    for (const auto& l : u.Lines)
        if (std::fabs(l.X1 - l.X2) < 0.0001f && std::fabs(l.Y1 - l.Y2) > 1.0f) {
            vertical = &l;
            break;
        }
    ASSERT_NE(vertical, nullptr);
    const float px = vertical->X1, py = std::min(vertical->Y1, vertical->Y2);
    const auto screen = [&w, &u](float x, float y) {
        return std::pair<int32_t, int32_t>{
            ui::Nearest((x - u.OriginX) * w.PlanScale + w.PlanOffsetX),
            ui::Nearest(w.PlanOffsetY - (y - u.OriginY) * w.PlanScale)};
    };
    ui::planedit::planGridHooks().popupJwMenu = [] {
        if (gridEdit().JwMenu.SetOrigin) gridEdit().JwSetOriginPending = -1;
    };
    auto [sx, sy] = screen(px, py);
    ui::planedit::FindJwPoint(sx, sy);
    // The snapped point (this end or a crossing within reach) is the origin now.
    const float ox = static_cast<float>(u.OriginX), oy = static_cast<float>(u.OriginY);
    EXPECT_NEAR(ox, px, 70.0 / w.PlanScale);
    EXPECT_NEAR(oy, py, 70.0 / w.PlanScale);
    EXPECT_EQ(ui::ModelXToScreen(ox - static_cast<float>(u.OriginX)), ScreenX(1));
    EXPECT_EQ(ui::ModelYToScreen(oy - static_cast<float>(u.OriginY)), ScreenY(1));

    // The line snap on the same vertical line, and "この位置にＸグリッドを追加".
    ui::planedit::planGridHooks().showAddGrid2Form = [](ui::planedit::AddGrid2Form& f) {
        f.Text1 = "W1";
        f.Ok();
    };
    ui::planedit::planGridHooks().popupJwMenu = [] {
        if (gridEdit().JwMenu.XGrid) core::AddGridAtPick(0, gridEdit().PickedJwLinePos);
    };
    // A vertical wall line off the 1 m grid lines, right of the origin.
    const exchange::UnderlayLine* wall = nullptr;
    for (const auto& l : u.Lines) {
        const float x = l.X1 - ox;
        if (std::fabs(l.X1 - l.X2) < 0.0001f && std::fabs(l.Y1 - l.Y2) > 1.0f && x > 0.2f &&
            std::fabs(x - std::round(x)) > 0.01f) {
            wall = &l;
            break;
        }
    }
    ASSERT_NE(wall, nullptr);
    std::tie(sx, sy) = screen(wall->X1 + 10.0f / w.PlanScale, (wall->Y1 + wall->Y2) / 2);
    ui::planedit::FindJwLine(sx, sy);
    const auto& plan = core::plan();
    int16_t named = -1;
    for (int16_t k = 1; k < plan.MaxGrid; ++k)
        if (plan.GridNamesTyped(0, k) == "W1") named = k;
    ASSERT_GE(named, 2);
    EXPECT_NEAR(plan.GridPositions(0, named) / 100000.0, gridEdit().PickedJwLinePos, 1e-5);
    EXPECT_NEAR(gridEdit().PickedJwLinePos, wall->X1 - ox, 70.0 / w.PlanScale);
}

}  // namespace
