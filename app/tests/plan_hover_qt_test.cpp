// The hover panel of the framing-plan window in the running program on the two-storey sample:
// real mouse moves over the plan picture show a column's panel along the window's bottom edge
// and its ruler names in green; leaving the plan hides both. Saved as a PNG to be looked at.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <iostream>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "calc/beams/beam_lookups.h"
#include "core/plan.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_window.h"

namespace {

class PlanHoverQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_hover"); }

    // Pixels of an image that read as the rulers' green.
    static int GreenPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.green() > 160 && c.red() < 90 && c.blue() < 90) ++n;
            }
        return n;
    }
    // A plain move to the grid point (i, j), as the system sends it.
    static void MoveTo(ui::ZoomCanvasWidget* pic, int16_t i, int16_t j) {
        const auto& w = ui::planWindow();
        const QPointF at(pic->PixelsX(w.GridScreenX[static_cast<std::size_t>(i)]),
                         pic->PixelsY(w.GridScreenY[static_cast<std::size_t>(j)]));
        QMouseEvent move(QEvent::MouseMove, at, pic->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
    }
};

TEST_F(PlanHoverQt, HoveringAColumnShowsItsPanelAndLeavingHidesIt) {
    Form().RunCommand({"GraphInputItem", -1});
    ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    w->resize(1100, 760);
    QApplication::processEvents();
    auto& pw = ui::planWindow();
    ASSERT_EQ(pw.InputMode, ui::input_mode::kColumns);
    ASSERT_NE(pw.EditorActive, 0);

    // A column of the level shown, found where the window looks for it: the one farthest up, so
    // that its Y name shows above the panel in the picture.
    const auto& plan = core::plan();
    const int16_t level = pw.CurrentLevel;
    int16_t gx = -1, gy = -1;
    for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[level][k];
        if (calc::FindColumnAtNode(level, c.X, c.Y) == k && c.Y > gy) gx = c.X, gy = c.Y;
    }
    ASSERT_GE(gx, 1) << "the sample has a column on level " << level;

    QWidget* info = w->findChild<QWidget*>(QStringLiteral("InfoPicture"));
    auto* xRuler = w->findChild<ui::ZoomCanvasWidget*>(QStringLiteral("xPic0"));
    auto* yRuler = w->findChild<ui::ZoomCanvasWidget*>(QStringLiteral("Ypic0"));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(xRuler, nullptr);
    EXPECT_FALSE(info->isVisible()) << "no panel before the pointer reaches a member";
    EXPECT_EQ(GreenPixels(xRuler->grab().toImage()), 0);

    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    MoveTo(pic, gx, gy);
    QApplication::processEvents();
    const auto& hover = ui::hoverPanel();
    ASSERT_TRUE(hover.Visible);
    EXPECT_EQ(hover.Shown.Lines.size(), 20u);
    EXPECT_TRUE(info->isVisible());
    // Twenty lines high plus 30 twips, on the window's bottom edge, across its width.
    const double tpp = pic->PixelsX(1500) > 0 ? 1500.0 / pic->PixelsX(1500) : 15.0;
    EXPECT_NEAR(info->height(), (pw.InfoLineHeight * 20 + 30) / tpp, 1.5);
    EXPECT_NEAR(info->y() + info->height(), w->height(), 1);
    EXPECT_EQ(info->x(), 0);
    EXPECT_NEAR(info->width(), w->width(), 1);
    EXPECT_GT(GreenPixels(xRuler->grab().toImage()), 5) << "the column's X line name in green";
    EXPECT_GT(GreenPixels(yRuler->grab().toImage()), 5) << "the column's Y line name in green";
    // The panel is drawn: more than its background.
    const QImage panel = info->grab().toImage();
    EXPECT_LT(apptest::CountColour(panel, qRgb(255, 255, 255)),
              panel.width() * panel.height() * 99 / 100);

    // Leaving the plan hides the panel and prints the names in their own colours again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pic, &leave);
    QApplication::processEvents();
    EXPECT_FALSE(hover.Visible);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(GreenPixels(xRuler->grab().toImage()), 0);
    EXPECT_EQ(GreenPixels(yRuler->grab().toImage()), 0);

    // Back on the column: shown again, as the hover fields were reset on leaving.
    MoveTo(pic, gx, gy);
    QApplication::processEvents();
    EXPECT_TRUE(info->isVisible());
    w->close();
}

}  // namespace
