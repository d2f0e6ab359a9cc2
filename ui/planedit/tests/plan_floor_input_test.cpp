// Floors and grid bends entered on the framing plan: cells filled as the rectangle two clicks
// span, polygon panels of three or four clicked points, and the two points of a bend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planview/plan_window.h"

namespace {

using plan_editor_testing::PlanClickTest;
using ui::planedit::BendForm;
using ui::planedit::PlanEditor;
using ui::planedit::planGridHooks;
namespace mouse = ui::planedit::mouse;

class PlanFloorInputTest : public PlanClickTest {
  protected:
    static std::vector<int> Vertices(const core::FloorPanelRecord& p) {
        std::vector<int> v;
        for (int k = 0; k < p.VertexCount; ++k) {
            v.push_back(p.VertexX[static_cast<std::size_t>(k)]);
            v.push_back(p.VertexY[static_cast<std::size_t>(k)]);
        }
        return v;
    }
};

TEST_F(PlanFloorInputTest, CellFloorsFillTheRectangleOfTwoClicks) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    e.StageSelectClick(1);
    e.ModeSelectClick(3);
    e.Combo3Change("12.5");
    Click(2, 2);
    // On one grid line the two points span no cell: the input waits.
    Click(5, 2);
    EXPECT_EQ(w.InputPending, 1);
    Click(5, 4);
    EXPECT_EQ(w.InputPending, 0);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 4; ++j) {
            const auto& cell = plan.JoistPanelGrid(1, i, j);
            const bool inside = i >= 2 && i <= 4 && j >= 2 && j <= 3;
            EXPECT_EQ(cell.FloorCode,
                      inside ? core::floor_kind::kAuto + core::joist_direction::kVertical : 0)
                << i << "," << j;
            if (inside) {
                EXPECT_FLOAT_EQ(cell.ShearStrength, 12500.0f);
            }
        }
    EXPECT_EQ(core::app().DataModified, -1);
    // The start point clicked again ends the input: its rectangle holds no cell.
    Click(7, 2);
    Click(7, 2);
    EXPECT_EQ(w.InputPending, 0);
    EXPECT_EQ(plan.JoistPanelGrid(1, 7, 2).FloorCode, 0);
    // Corners in the other order fill the same way; a filled cell is overwritten.
    e.NetaDirSelectClick(1);  // 横
    Click(3, 3);
    Click(2, 2);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 2).FloorCode,
              core::floor_kind::kAuto + core::joist_direction::kHorizontal);
    // The right button empties the rectangle.
    Click(2, 2);
    Click(4, 4, mouse::kRight);
    EXPECT_EQ(w.InputPending, 0);
    for (int i = 2; i <= 3; ++i)
        for (int j = 2; j <= 3; ++j)
            EXPECT_EQ(plan.JoistPanelGrid(1, i, j).FloorCode, 0) << i << "," << j;
    EXPECT_NE(plan.JoistPanelGrid(1, 4, 2).FloorCode, 0);
    // Without a floor kind nothing starts.
    e.NetaKindSelectClick(-1);
    Boxes().Clear();
    Click(2, 2);
    EXPECT_EQ(w.InputPending, 0);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "「床の種類」を指定してください");
}

TEST_F(PlanFloorInputTest, PolygonFloorsCloseOnTheFirstPointOrAtTheFourth) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    e.StageSelectClick(6);
    e.ModeSelectClick(3);
    e.NetaDirSelectClick(3);  // 縦p
    ASSERT_EQ(w.PolygonFloorInput, 1);
    // Three points and the first again.
    for (auto [x, y] : std::vector<std::pair<int16_t, int16_t>>{{2, 2}, {5, 2}, {5, 4}, {2, 2}})
        Click(x, y);
    ASSERT_EQ(plan.FloorPanelCount, 1);
    const auto& p = plan.FloorPanelTable[0];
    EXPECT_EQ((std::vector<int>{p.VertexCount, p.Level, p.JoistDirection, p.FloorKind}),
              (std::vector<int>{3, 6, core::joist_direction::kVertical, core::floor_kind::kAuto}));
    EXPECT_EQ(w.InputPending, 0);
    // A fourth point closes at once.
    for (auto [x, y] : std::vector<std::pair<int16_t, int16_t>>{{2, 5}, {5, 5}, {5, 7}, {2, 7}})
        Click(x, y);
    ASSERT_EQ(plan.FloorPanelCount, 2);
    EXPECT_EQ(plan.FloorPanelTable[1].VertexCount, 4);
    EXPECT_EQ(w.InputPending, 0);
    // An outline that is no panel is refused with the rule: points on one line, two points,
    // a quadrilateral that crosses itself, one bent inwards. The first point clicked again at
    // once ends the input without a word.
    const std::vector<std::vector<std::pair<int16_t, int16_t>>> refused = {
        {{2, 9}, {3, 9}, {4, 9}, {2, 9}},
        {{2, 9}, {4, 9}, {2, 9}},
        {{7, 2}, {9, 4}, {9, 2}, {7, 4}},
        {{7, 2}, {9, 2}, {8, 3}, {8, 5}}};
    for (const auto& points : refused) {
        Boxes().Clear();
        for (auto [x, y] : points) Click(x, y);
        EXPECT_EQ(w.InputPending, 0);
        EXPECT_EQ(plan.FloorPanelCount, 2);
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].text,
                  "その位置には入力できません。\r\n床の多角形は、辺の交わらない凸の３角形か"
                  "４角形として入力してください。\r\n一直線に並ぶ３点は角になりません。");
    }
    Boxes().Clear();
    Click(2, 9);
    Click(2, 9);
    EXPECT_EQ(w.InputPending, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    // A right click while entering abandons the polygon.
    Click(7, 2);
    Click(9, 2);
    Click(9, 4, mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(w.InputPending, 0);
    EXPECT_EQ(plan.FloorPanelCount, 2);
    // The panel under a point: strictly inside its outline.
    const int32_t insideX = (At(2, false) + At(5, false) * 3) / 4,
                  insideY = (At(2, true) * 3 + At(4, true)) / 4;
    EXPECT_EQ(e.findpNeta(insideX, insideY), 0);
    EXPECT_EQ(e.findpNeta((At(2, false) + At(5, false)) / 2, At(2, true)), -1);  // on an edge
    EXPECT_EQ(e.findpNeta((At(2, false) + At(5, false)) / 2, (At(5, true) + At(7, true)) / 2), 1);
    // A right click on a panel deletes it, whatever the right-click setting; the last panel
    // takes its place. The menu stays shut though the selection rectangle is shown: it opens
    // only where no panel was found.
    int menus = 0;
    e.ShowPopupMenu = [&menus](const ui::planedit::EditorMenu&) { ++menus; };
    w.SelectionBoxShown = -1;
    ClickAt(insideX, insideY, mouse::kRight);
    ASSERT_EQ(plan.FloorPanelCount, 1);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexCount, 4);
    EXPECT_EQ(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kFloorPanel);
    EXPECT_EQ(menus, 0);
    w.SelectionBoxShown = -1;
    Click(9, 9, mouse::kRight);
    EXPECT_EQ(menus, 1);
}

TEST_F(PlanFloorInputTest, APolygonNeedsAJoistDirectionAndAFloorKind) {
    PlanEditor& e = Open();
    e.StageSelectClick(6);
    e.ModeSelectClick(3);
    e.NetaDirSelectClick(3);
    // Back on a storey the polygon directions are off.
    e.StageSelectClick(1);
    e.ModeSelectClick(3);
    e.NetaKindSelectClick(-1);
    Boxes().Clear();
    Click(2, 2);
    EXPECT_EQ(ui::planWindow().InputPending, 0);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text,
              "「根太向」　を指定してください\r\n「床の種類」を指定してください");
}

TEST_F(PlanFloorInputTest, GridBendsTakeTwoPointsOnOneLine) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    // Two points on one line: the bend's ends are kept and its offset asked; an offset of
    // -455 mm records the bend, a cancelled dialog none.
    std::string typed = "-455";
    bool ok = true;
    planGridHooks().showBendForm = [&](BendForm& f) {
        f.Text1 = typed;
        if (ok)
            f.Ok();
        else
            f.Cancel();
    };
    e.SetInputMode(true);
    Click(2, 2);
    EXPECT_EQ(w.InputPending, 1);
    Click(2, 5);
    const auto& bend = plan.GridBends[0];
    EXPECT_EQ((std::vector<int>{bend.StartX, bend.StartY, bend.EndX, bend.EndY, bend.Offset}),
              (std::vector<int>{2, 2, 2, 5, -45500}));
    EXPECT_EQ(plan.GridBendCount, 1);
    EXPECT_EQ(w.InputMode, ui::input_mode::kColumns);
    ok = false;
    e.SetInputMode(true);
    Click(3, 2);
    Click(3, 5);
    EXPECT_EQ(plan.GridBendCount, 1);
    planGridHooks().showBendForm = nullptr;
    plan.GridBendCount = 0;
    // A diagonal is refused with the rule; the mode buttons' mode is back.
    e.SetInputMode(true);
    Click(2, 2);
    Boxes().Clear();
    Click(4, 4);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text,
              "その位置には入力できません。\r\n軸折れは縦か横の通りに入力してください。");
    EXPECT_EQ(plan.GridBendCount, 0);
    Boxes().Clear();
    EXPECT_EQ(w.InputMode, ui::input_mode::kColumns);
    // Only the place action starts one; a fifth bend is refused.
    e.SetInputMode(true);
    Click(2, 2, mouse::kRight, mouse::kAlt);
    EXPECT_EQ(w.InputPending, 0);
    plan.GridBendCount = 4;
    Click(2, 2);
    EXPECT_EQ(w.InputPending, 0);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "軸折れは最大4個です。");
    plan.GridBendCount = 0;
}

}  // namespace
