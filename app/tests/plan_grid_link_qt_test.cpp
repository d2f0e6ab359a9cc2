// The framing-plan window's grid and underlay commands inside the running program on the
// two-storey sample: F11 repeats the kept bays, the ruler menu's items reach the editor, a
// pending ruler edit is stored before a toolbar command, and the underlay menu's items.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/drawing_windows_qt.h"
#include "shell/menus.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planview/plan_window.h"

namespace {

using ui::planedit::gridEdit;

class PlanGridLinkQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_grid_link"); }
    ui::planedit::PlanEditorWindow* Open() {
        Form().RunCommand({"GraphInputItem", -1});
        auto* w = app::PlanEditorWindowOpen();
        if (w != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
};

TEST_F(PlanGridLinkQt, F11RepeatsTheKeptBaysOnlyWhileTheWindowIsOpen) {
    auto& plan = core::plan();
    const int16_t columns = plan.ColumnCount[1];
    EXPECT_FALSE(Form().ShortCutKey(122, 0)) << "the key stays with the window";
    EXPECT_EQ(plan.ColumnCount[1], columns) << "no window, no repeat";
    auto* w = Open();
    ASSERT_NE(w, nullptr);
    // The last used bay: its copies land where nothing stands yet.
    const int16_t used = plan.UsedGridExtent[0];
    ASSERT_GT(used, 1);
    auto& win = ui::planWindow();
    win.SelectionBoxShown = -1;
    win.SelectionGridX1 = static_cast<int16_t>(used - 1);
    win.SelectionGridX2 = used;
    win.SelectionGridY1 = 1;
    win.SelectionGridY2 = static_cast<int16_t>(plan.MaxGrid - 1);
    int16_t onLast = 0;
    for (int16_t k = 0; k < plan.ColumnCount[1]; ++k) onLast += plan.ColumnTable[1][k].X == used;
    ASSERT_GT(onLast, 0);
    core::app().DataModified = 0;
    Form().ShortCutKey(122, 0);
    EXPECT_EQ(plan.ColumnCount[1], columns + onLast);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(PlanGridLinkQt, TheRulerMenuItemsAndThePendingEdit) {
    auto* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    gridEdit().Kind = ui::planedit::grid_item::kBay;
    gridEdit().Direction = 1;
    gridEdit().Index = 1;
    Form().RunCommand({"GridLngChangeItem", -1});
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("TextG"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(gridEdit().TextG.Visible);
    box->setText(QStringLiteral("1234"));
    w->Editor().TextGChange("1234");
    // A toolbar command stores the pending value first.
    Form().ClickToolbarButton(14, 0);
    EXPECT_FALSE(gridEdit().TextG.Visible);
    EXPECT_EQ(plan.GridSpacingTable(1, 1), 123400);

    // "軸折れの全削除": no bend, grid points straight again.
    plan.GridBendCount = 1;
    plan.GridBends[0] = {2, 1, 2, 3, 50000};
    Form().RunCommand({"GridBendItem", 1});
    EXPECT_EQ(plan.GridBendCount, 0);
    EXPECT_EQ(plan.GridPoints(2, 3).x, plan.GridPositions(0, 2));

    // "この位置を原点に設定" only raises the request the point snap acts on.
    gridEdit().JwSetOriginPending = 0;
    Form().RunCommand({"jwSetOrgItem", -1});
    EXPECT_EQ(gridEdit().JwSetOriginPending, -1);
}

}  // namespace
