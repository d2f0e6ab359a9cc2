// The stress elevation window inside the running program: the two-storey sample is calculated
// ("全て計算"), "応力図の確認" opens the window, which is driven by its options, a drag with both
// buttons and the wheel; an N-value run with the window open shows its records at the next
// redraw, and an input change closes it.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "calc/driver/driver_state.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/results/stress_elevation_qt.h"
#include "ui/results/tests/recorded_canvas.h"

namespace fs = std::filesystem;

namespace {

using apptest::CountColour;
using apptest::SendMouse;

class StressElevationQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_elevation"); }
};

// For both directions and each used grid line, the red boxes the view draws are compared with
// boxes worked out from the plan's wall table, so a missing, extra or misplaced wall fails.
TEST_F(StressElevationQt, EveryBearingWallOfALineIsOneRedRectangleOfItsStorey) {
    Run(0);
    ASSERT_EQ(calc::driver().RunMode, 1);
    platform::RecordingSurface canvas(17660, 8545, 15, 15), tip(735, 300, 15, 15);
    ui::results::StressElevationView v(canvas, tip);
    v.Load(20000, 9000, 255, 4240);
    const auto& plan = core::plan();
    int walls = 0;
    for (int16_t d = 0; d <= 1; ++d) {
        v.SelectDirection(d);
        for (int16_t line = 1; line <= plan.UsedGridExtent[static_cast<std::size_t>(d)]; ++line) {
            // Without clearing, the boxes of the lines drawn before would be counted for this one
            // too.
            canvas.ClearCommands();
            v.SelectGridLine(line);
            std::vector<std::array<float, 4>> red;
            for (const auto& b : resultstest::CanvasDrawing(canvas, true).boxes)
                if (b.colour == ui::results::StressElevationView::kBearingWall)
                    red.push_back({b.x0, b.y0, b.x1, b.y1});
            std::vector<std::array<float, 4>> expected;
            for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s)
                for (int16_t i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
                    const auto& w = plan.BearingWallTable[s][i];
                    // A wall stands on the line when both its ends share the line's number: the X
                    // numbers for direction 0, the Y numbers for direction 1. The other coordinate
                    // pair then gives its extent along the elevation.
                    const bool on =
                        d == 0 ? w.X1 == line && w.X2 == line : w.Y1 == line && w.Y2 == line;
                    if (!on) continue;
                    const int16_t a = d == 0 ? w.Y1 : w.X1, b = d == 0 ? w.Y2 : w.X2;
                    // A storey reaches from its own plane down to the one below, so a wall of
                    // storey 1 is drawn between planes 1 and 0.
                    expected.push_back(
                        {static_cast<float>(v.PositionToX(a)), static_cast<float>(v.PlaneToY(s)),
                         static_cast<float>(v.PositionToX(b)),
                         static_cast<float>(v.PlaneToY(static_cast<int16_t>(s - 1)))});
                }
            // Sorting takes the drawing order out of the comparison, while a wall drawn twice
            // still fails because duplicates stay in the vectors. Exact float equality can hold
            // since the expected corners come from the view's own conversions.
            std::sort(red.begin(), red.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(red, expected) << "direction " << d << " line " << line;
            walls += static_cast<int>(expected.size());
        }
    }
    // Without walls every comparison above would pass with two empty lists.
    EXPECT_GT(walls, 8);
    v.Unload();
}

TEST_F(StressElevationQt, OpensAfterACalculationZoomsShowsNValuesAndClosesOnAnInputChange) {
    Run(0);
    // Taken before the window opens, as the reference for the later check of what the window
    // leaves in a save.
    const std::string withoutWindow = Saved();
    const int32_t pitchBefore = core::app().GridDisplayPitch[2];

    Form().RunCommand({"AnsNsItem", -1});
    ui::results::StressElevationWindow* w = app::StressElevationWindowOpen();
    ASSERT_NE(w, nullptr);
    // The toolbar button must find the window already open and keep it, hence the same pointer
    // afterwards.
    Form().ClickToolbarButton(16, 0);
    EXPECT_EQ(app::StressElevationWindowOpen(), w);
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    EXPECT_EQ(core::app().ActiveView, core::views::kStressDiagram);
    // The flag is -1 while the window is open and 0 once it has closed.
    EXPECT_EQ(core::app().NValueWindowOpen, -1);
    EXPECT_EQ(w->windowTitle().toStdString(), "応力図");
    ui::results::StressElevationView& v = w->View();

    // Y, the first line (bold: wind frame forces act on it), the seismic kind, the negative sense.
    w->DirectionButton(1)->click();
    EXPECT_EQ(v.Direction(), 1);
    QPushButton* line = w->GridButtonWidget(1);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    EXPECT_TRUE(line->font().bold());
    line->click();
    EXPECT_EQ(v.GridLine(), 1);
    w->KindButton(1)->click();
    EXPECT_EQ(v.Kind(), 1);
    w->SenseButton(1)->click();
    EXPECT_EQ(v.Sense(), 1);
    EXPECT_EQ(w->SenseButton(1)->text().toStdString(), "←");

    // A drag of 20 pixels (300 twips) right and down with both buttons: 2.4.
    const int32_t pitch = v.Zoom().Pitch();
    {
        ui::ZoomCanvasWidget* c = w->Canvas();
        const QPoint p0(c->width() / 3, c->height() / 2), p1 = p0 + QPoint(10, 10),
                                                          p2 = p0 + QPoint(20, 20);
        // The last argument is the set of buttons held after the event, so the second press
        // reports both. Only with both down is the tip expected, and it must be gone after both
        // releases.
        SendMouse(c, QEvent::MouseButtonPress, p0, Qt::RightButton, Qt::RightButton);
        SendMouse(c, QEvent::MouseButtonPress, p0, Qt::LeftButton,
                  Qt::LeftButton | Qt::RightButton);
        EXPECT_TRUE(w->TipWidget()->isVisible());
        SendMouse(c, QEvent::MouseMove, p1, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        SendMouse(c, QEvent::MouseMove, p2, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(v.Zoom().Tip().Text, "＋ 2");
        SendMouse(c, QEvent::MouseButtonRelease, p2, Qt::LeftButton, Qt::RightButton);
        SendMouse(c, QEvent::MouseButtonRelease, p2, Qt::RightButton, Qt::NoButton);
        EXPECT_FALSE(w->TipWidget()->isVisible());
    }
    EXPECT_EQ(v.Zoom().Pitch(), std::lround(pitch * 2.4f));
    // The wheel towards the user: 1 / 1.2.
    {
        ui::ZoomCanvasWidget* c = w->Canvas();
        const QPoint at(c->width() / 2, c->height() / 2);
        QWheelEvent wheel(QPointF(at), c->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &wheel);
    }
    const int32_t zoomed = v.Zoom().Pitch();
    // The drag's result is rounded to a whole pitch before the wheel divides it: a pitch of 101
    // gives 242.4, so 242, and then 201.67, so 202.
    EXPECT_EQ(zoomed, std::lround(std::lround(pitch * 2.4f) / 1.2));
    EXPECT_EQ(core::app().GridDisplayPitch[2], zoomed);
    // Runs the event loop for a moment so that pending repaints are done before the picture is
    // taken.
    QTest::qWait(50);
    const QImage shot = w->Snapshot();
    const QImage& image = w->CanvasImage();
    EXPECT_GT(CountColour(image, qRgb(255, 0, 0)), 50) << "bearing walls";
    EXPECT_GT(CountColour(image, qRgb(0, 255, 0)), 20) << "columns";
    EXPECT_GT(CountColour(image, qRgb(0, 0, 255)), 20) << "beams";
    EXPECT_GT(CountColour(shot, qRgb(0, 0, 0)), shot.width() * shot.height() / 4);

    // The save differs from one without the window only in the elevation's pitch.
    const std::string zoomedSave = Saved();
    EXPECT_NE(zoomedSave, withoutWindow);
    // With the old pitch put back the save must match byte for byte, which proves that nothing
    // else was changed. The zoomed value is then restored so that the shared state agrees with the
    // open window again.
    core::app().GridDisplayPitch[2] = pitchBefore;
    EXPECT_EQ(Saved(), withoutWindow);
    core::app().GridDisplayPitch[2] = zoomed;

    // An N-value run with the window open: the next redraw shows the records of the run.
    const QImage before = w->CanvasImage().copy();
    Run(4);
    // The argument of Run() is not the RunMode: Run(0) gave mode 1 and Run(4) gives mode 2.
    ASSERT_EQ(calc::driver().RunMode, 2);
    ASSERT_FALSE(app::StressElevationWindowOpen() == nullptr) << "a calculation keeps the window";
    v.Redraw();
    EXPECT_NE(w->CanvasImage(), before);
    {
        // A second view on recording surfaces, set to the same direction and line as the window,
        // lets the texts and lines be counted, which the window's pixels do not allow.
        platform::RecordingSurface canvas(17660, 8545, 15, 15), tip(735, 300, 15, 15);
        ui::results::StressElevationView recorded(canvas, tip);
        recorded.Load(20000, 9000, 255, 4240);
        recorded.SelectDirection(1);
        recorded.SelectGridLine(1);
        const resultstest::CanvasDrawing d(canvas, true);
        // Beyond the names and plane labels of the skeleton, rows of values of the column ends.
        const std::size_t skeleton = static_cast<std::size_t>(core::plan().UsedGridExtent[0]) + 4;
        EXPECT_GT(d.texts.size(), skeleton + 8);
        // Rearranged, the counts for columns, bearing walls and beams must add up to the number of
        // recorded lines.
        EXPECT_EQ(
            d.Count(ui::results::StressElevationView::kColumn) +
                d.Count(ui::results::StressElevationView::kBearingWall),
            static_cast<int>(d.lines.size()) - d.Count(ui::results::StressElevationView::kBeam));
        recorded.Unload();
        // These two values describe the real window, which is still open. They are set again after
        // the recorded view's Unload() so that the checks at the end see the closing itself reset
        // them.
        core::SetActiveView(core::views::kStressDiagram);
        core::app().NValueWindowOpen = -1;
    }

    // An input change closes the window.
    QPointer<ui::results::StressElevationWindow> watched(w);
    core::InvalidateResults(0);
    ASSERT_TRUE(apptest::WaitFor([&] { return watched.isNull(); }));
    EXPECT_EQ(core::app().NValueWindowOpen, 0);
    EXPECT_NE(core::app().ActiveView, core::views::kStressDiagram);
}

}  // namespace
