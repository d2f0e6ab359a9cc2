// The floor Q diagram window inside the running program: the two-storey sample is calculated
// ("全て計算"), then "床のＱ図" opens the window, which is driven by its options, the wheel, Page
// Up and a drag with both mouse buttons, and closed by an input change.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/results/floor_q_qt.h"

namespace fs = std::filesystem;

namespace {

using apptest::CountColour;
using apptest::SendMouse;

class FloorQWindowQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_floor_q"); }
};

TEST_F(FloorQWindowQt, OpensAfterACalculationZoomsAndClosesOnAnInputChange) {
    Run(0);
    const std::string withoutWindow = Saved();

    Form().RunCommand({"AnsQmItem", -1});
    ui::results::FloorQWindow* w = app::FloorQWindowOpen();
    ASSERT_NE(w, nullptr);
    Form().ClickToolbarButton(18, 0);
    EXPECT_EQ(app::FloorQWindowOpen(), w) << "the toolbar button shows the same window";
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    EXPECT_EQ(core::app().ActiveView, core::views::kFloorShear);
    EXPECT_EQ(core::app().FloorShearWindowOpen, -1);
    EXPECT_EQ(w->windowTitle().toStdString(), "床Ｑ図");
    ui::results::FloorQView& v = w->View();

    // Y, the first level, Ｍ and Ｍf ticked.
    w->DirectionButton(1)->click();
    EXPECT_EQ(v.Direction(), 1);
    ASSERT_TRUE(w->StageButton(1)->isEnabled());
    w->StageButton(1)->click();
    EXPECT_EQ(w->StageButton(1)->text().toStdString(), "２階床");
    EXPECT_EQ(w->StageButton(2)->text().toStdString(), "屋根");
    EXPECT_FALSE(w->StageButton(4)->isEnabled());
    w->CurveCheck(1)->click();
    w->CurveCheck(2)->click();
    EXPECT_TRUE(v.Check(1) && v.Check(2));
    EXPECT_EQ(w->CurveCheck(2)->text().toStdString(), "Ｍf");

    // The wheel over a canvas, away from the user: 1.2 about the cursor.
    const int32_t fitted = v.Zoom().Pitch();
    {
        ui::ZoomCanvasWidget* c = w->Canvas(0);
        const QPoint at(c->width() / 3, c->height() / 2);
        QWheelEvent wheel(QPointF(at), c->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &wheel);
    }
    const int32_t wheeled = v.Zoom().Pitch();
    EXPECT_NE(wheeled, fitted);
    EXPECT_EQ(core::app().GridDisplayPitch[4], wheeled);
    // Page Up: 1.2 more, position 0 kept.
    const int32_t origin = v.Zoom().X().Origin;
    Key(w, Qt::Key_PageUp);
    const int32_t paged = v.Zoom().Pitch();
    EXPECT_GT(paged, wheeled);
    EXPECT_EQ(v.Zoom().X().Origin, origin);

    // Both buttons down on the second canvas, a drag of 20 pixels (300 twips) right and down,
    // both up: "＋ 2" zooms by 2.4.
    {
        ui::ZoomCanvasWidget* c = w->Canvas(1);
        const QPoint p0(c->width() / 2, c->height() / 2), p1 = p0 + QPoint(10, 10),
                                                          p2 = p0 + QPoint(20, 20);
        const int blueBefore = CountColour(w->CanvasImage(1), qRgb(0, 0, 255));
        SendMouse(c, QEvent::MouseButtonPress, p0, Qt::LeftButton, Qt::LeftButton);
        SendMouse(c, QEvent::MouseButtonPress, p0, Qt::RightButton,
                  Qt::LeftButton | Qt::RightButton);
        EXPECT_TRUE(v.Zoom().Dragging());
        EXPECT_TRUE(w->TipWidget()->isVisible());
        SendMouse(c, QEvent::MouseMove, p1, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        SendMouse(c, QEvent::MouseMove, p2, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(v.Zoom().Tip().Text, "＋ 2");
        // The rubber band and the tip as they show during the drag.
        QTest::qWait(20);
        EXPECT_GT(CountColour(w->CanvasImage(1), qRgb(0, 0, 255)) - blueBefore, 20) << "the band";
        SendMouse(c, QEvent::MouseButtonRelease, p2, Qt::RightButton, Qt::LeftButton);
        SendMouse(c, QEvent::MouseButtonRelease, p2, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(v.Zoom().Dragging());
        EXPECT_FALSE(w->TipWidget()->isVisible());
    }
    EXPECT_EQ(v.Zoom().Pitch(), std::lround(paged * 2.4f));
    EXPECT_TRUE(w->ScrollBar()->isEnabled());

    // Home fits the axis again, then the picture.
    Key(w, Qt::Key_Home);
    QTest::qWait(50);
    const QImage shot = w->Snapshot();
    int red = 0, cyan = 0, blue = 0, white = 0, green = 0;
    for (int i = 0; i < 4; ++i) {
        const QImage& canvas = w->CanvasImage(i);
        red += CountColour(canvas, qRgb(255, 0, 0));
        cyan += CountColour(canvas, qRgb(0, 255, 255));
        blue += CountColour(canvas, qRgb(0, 0, 255));
        white += CountColour(canvas, qRgb(255, 255, 255));
        green += CountColour(canvas, qRgb(0, 255, 0));
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(cyan, 20);
    EXPECT_GT(blue, 20);
    EXPECT_GT(white, 100);
    EXPECT_GT(green, 100);
    EXPECT_GT(CountColour(shot, qRgb(0, 0, 0)), shot.width() * shot.height() / 4)
        << "the black canvases";

    // An input change closes the window.
    QPointer<ui::results::FloorQWindow> watched(w);
    core::InvalidateResults(0);
    ASSERT_TRUE(apptest::WaitFor([&] { return watched.isNull(); }));
    EXPECT_EQ(core::app().FloorShearWindowOpen, 0);
    EXPECT_NE(core::app().ActiveView, core::views::kFloorShear);
    EXPECT_EQ(app::FloorQWindowOpen(), nullptr);
    // Its pitch slot is not saved with the project.
    EXPECT_EQ(Saved(), withoutWindow);
}

}  // namespace
