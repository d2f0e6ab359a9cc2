// The framing-plan window inside the running program on the two-storey sample: opened from its
// menu item and toolbar button, driven through its widgets (levels, modes, wheel, scroll bars,
// the drawing-mode button), saved as a PNG to be looked at, and closed by the window, by an
// unload of the input windows, without changing what a save writes.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <iostream>
#include <set>

#include "app/drawing_windows_qt.h"
#include "shell/shell_hooks.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/project_file_state.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/planview/plan_window.h"
#include "core/settings_store.h"
#include "platform/settings.h"
#include <fstream>

namespace {

using ui::planedit::PlanPanel;

class PlanEditorWindowQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_editor"); }

    ui::planedit::PlanEditorWindow* OpenFromMenu() {
        Form().RunCommand({"GraphInputItem", -1});
        ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // A move to the grid point (i, j) of the plan, then a press and a release there, as the
    // system sends them.
    static void ClickGridPoint(ui::ZoomCanvasWidget* pic, int16_t i, int16_t j,
                               Qt::MouseButton button = Qt::LeftButton) {
        const auto& w = ui::planWindow();
        const QPointF at(pic->PixelsX(w.GridScreenX[static_cast<std::size_t>(i)]),
                         pic->PixelsY(w.GridScreenY[static_cast<std::size_t>(j)]));
        const QPointF global = pic->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(pic, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pic, &release);
    }

    static void WheelOn(QWidget* target, QPoint at, int delta) {
        QWheelEvent wheel(QPointF(at), target->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
};

TEST_F(PlanEditorWindowQt, OpensFromTheMenuShowsTheLevelsAndModes) {
    ui::planedit::PlanEditorWindow* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    Form().ClickToolbarButton(14, 0);
    EXPECT_EQ(app::PlanEditorWindowOpen(), w) << "the toolbar button shows the same window";
    EXPECT_EQ(core::app().PlanWindowOpen, -1);
    EXPECT_EQ(w->windowTitle().toStdString(), "略伏図の入力");
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    EXPECT_EQ(core::app().ActiveView, core::views::kPlan);

    EXPECT_EQ(w->findChild<QGroupBox*>("Frame1")->title().toStdString(), "階");
    EXPECT_EQ(w->findChild<QGroupBox*>("Frame2")->title().toStdString(), "部材");
    EXPECT_EQ(w->StageSelect(1)->text().toStdString(), "１階(２階床)");
    EXPECT_EQ(w->StageSelect(2)->text().toStdString(), "２階(屋根)");
    EXPECT_TRUE(w->StageSelect(1)->isChecked());
    EXPECT_FALSE(w->StageSelect(3)->isEnabled());

    // Level 2 and beams: the beam panels show, the column panels hide.
    w->StageSelect(2)->click();
    EXPECT_EQ(ui::planWindow().CurrentLevel, 2);
    EXPECT_TRUE(w->Panel(PlanPanel::Zaisyu)->isVisible());
    w->ModeSelect(2)->click();
    EXPECT_EQ(ui::planWindow().InputMode, ui::input_mode::kBeams);
    for (const PlanPanel p : {PlanPanel::HariKind, PlanPanel::Zaisyu2, PlanPanel::HariSize})
        EXPECT_TRUE(w->Panel(p)->isVisible()) << static_cast<int>(p);
    for (const PlanPanel p : {PlanPanel::Zaisyu, PlanPanel::HashiraSize})
        EXPECT_FALSE(w->Panel(p)->isVisible()) << static_cast<int>(p);
    EXPECT_EQ(w->Panel(PlanPanel::HariKind)->title().toStdString(), "梁の種類");

    // The plan of level 2 is drawn: more than the background.
    const QImage& plan = w->PlanImage();
    ASSERT_GT(plan.width(), 100);
    EXPECT_LT(apptest::CountColour(plan, qRgb(0, 0, 0)), plan.width() * plan.height());

    // Too small a window keeps the plan picture's size.
    const QRect before = w->PlanPicture()->geometry();
    w->resize(150, 120);
    QApplication::processEvents();
    EXPECT_EQ(w->PlanPicture()->geometry().size(), before.size());

    w->close();
    EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    EXPECT_EQ(core::app().PlanWindowOpen, 0);
    EXPECT_NE(core::app().ActiveView, core::views::kPlan);
}

TEST_F(PlanEditorWindowQt, UnloadingTheInputWindowsClosesIt) {
    ASSERT_NE(OpenFromMenu(), nullptr);
    // What opening a project does first.
    app::inputWindowHooks().unloadInputWindows();
    EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    EXPECT_EQ(core::app().PlanWindowOpen, 0);
    // A project that asks for it opens it again; the work-window unload closes it.
    datafile::dataFileHooks().openInputWindows(false, true);
    ASSERT_NE(app::PlanEditorWindowOpen(), nullptr);
    core::workWindowHooks().UnloadWindow(core::WorkWindow::input1);
    EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// Every level and mode, the wheel, the scroll bars and the drawing modes leave the project as
// it was: the save equals one made without the window.
TEST_F(PlanEditorWindowQt, VisitingEverythingChangesNothingSaved) {
    const std::string without = Saved();
    const int16_t gridMode = core::plan().GridMode;
    ui::planedit::PlanEditorWindow* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    for (int level = 0; level <= 10; ++level) {
        QRadioButton* s = w->StageSelect(level);
        if (!s->isEnabled() || !s->isVisibleTo(w)) continue;
        s->click();
        EXPECT_EQ(ui::planWindow().CurrentLevel, level);
        for (int k = 0; k < 7; ++k)
            if (w->ModeSelect(k)->isEnabled()) w->ModeSelect(k)->click();
    }
    const int32_t pitch = core::app().GridDisplayPitch[core::plan().GridMode == 1 ? 0 : 1];
    QWidget* pic = w->PlanPicture();
    WheelOn(pic, QPoint(pic->width() / 2, pic->height() / 2), 120);
    EXPECT_NE(core::app().GridDisplayPitch[core::plan().GridMode == 1 ? 0 : 1], pitch);
    WheelOn(pic, QPoint(pic->width() / 2, pic->height() / 2), -120);
    w->HScroll()->setValue(w->HScroll()->maximum() / 2);
    w->VScroll()->setValue(w->VScroll()->maximum() / 2);
    EXPECT_EQ(w->Editor().Zoom().X().ScrollValue, w->HScroll()->value());
    EXPECT_EQ(w->Editor().Zoom().Y().ScrollValue, w->VScroll()->value());
    std::set<int16_t> modes;
    for (int i = 0; i < 3; ++i) {
        w->Command1()->click();
        modes.insert(core::plan().GridMode);
    }
    EXPECT_GE(modes.size(), 2u);
    while (core::plan().GridMode != gridMode) w->Command1()->click();
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    EXPECT_EQ(Saved(), without);
}

// Two clicks on the plan in beam mode add a general beam between the two grid points.
TEST_F(PlanEditorWindowQt, TwoClicksOnThePlanPlaceABeam) {
    ui::planedit::PlanEditorWindow* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    w->StageSelect(2)->click();
    w->ModeSelect(2)->click();
    ASSERT_EQ(w->Editor().SelectedBeamKind(), 1);
    // A bay along X on level 2 that no beam covers yet.
    const auto covered = [&plan](int16_t x, int16_t y) {
        for (int16_t k = 0; k < plan.BeamCount[2]; ++k) {
            const auto& b = plan.BeamTable[2][k];
            if (b.StartY == y && b.EndY == y && std::min(b.StartX, b.EndX) <= x &&
                std::max(b.StartX, b.EndX) >= x + 1)
                return true;
        }
        return false;
    };
    int16_t bx = 0, by = 0;
    for (int16_t y = 1; y <= plan.GridCount[1] && bx == 0; ++y)
        for (int16_t x = 1; x < plan.GridCount[0] && bx == 0; ++x)
            if (!covered(x, y)) bx = x, by = y;
    ASSERT_GT(bx, 0);
    const int16_t beams = plan.BeamCount[2];
    ClickGridPoint(w->PlanPicture(), bx, by);
    EXPECT_EQ(ui::planWindow().InputPending, 1);
    ClickGridPoint(w->PlanPicture(), static_cast<int16_t>(bx + 1), by);
    EXPECT_EQ(ui::planWindow().InputPending, 0);
    ASSERT_EQ(plan.BeamCount[2], beams + 1);
    const auto& b = plan.BeamTable[2][beams];
    EXPECT_EQ((std::vector<int>{b.StartX, b.StartY, b.EndX, b.EndY, b.Kind}),
              (std::vector<int>{bx, by, bx + 1, by, 1}));
    EXPECT_EQ(core::app().DataModified, -1);
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// The JW_CAD link import from its menu item, in the running program: Yes to its question, the
// link file in the folder the settings name; the framing-plan window opens on the file's plan,
// and a save holds the file's grid and members.
class JwwLinkIntoPlanQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_jww_plan"); }
};

TEST_F(JwwLinkIntoPlanQt, TheImportOpensThePlanWindowOnTheLinkFilesPlan) {
    {
        platform::Settings settings(core::kSettingsApplication);
        settings.Set("JWW", "JWF", dir_.string());
        ASSERT_TRUE(settings.Flush());
    }
    std::ofstream(dir_ / "tmldata.txt", std::ios::binary)
        << "JWWTML.SETXTORI(0,0,\"P1\")\r\nJWWTML.SETXTORI(910,0,\"P2\")\r\n"
           "JWWTML.SETXTORI(2730,0,\"P3\")\r\nJWWTML.SETYTORI(0,0,\"Q1\")\r\n"
           "JWWTML.SETYTORI(0,1820,\"Q2\")\r\nJWWTML.CIRCLEC(910,1820,120,1)\r\n"
           "JWWTML.LINE3(0,1820,2730,1820,1)\r\nJWWTML.LINE1(0,0,0,1820,1)\r\n";
    ASSERT_EQ(app::PlanEditorWindowOpen(), nullptr);
    platform::headless()->QueueAnswer(platform::BoxAnswer::Yes);
    Form().RunCommand({"jwwLinkItem", -1});
    ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
    ASSERT_NE(w, nullptr) << "the import ends in the framing-plan window";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(core::app().PlanWindowOpen, -1);

    // The file's grid and its column are the plan's now.
    const auto& plan = core::plan();
    EXPECT_EQ(plan.GridSpacingTable(0, 1), 91000);  // hundredths of a millimetre
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 182000);
    EXPECT_EQ(plan.GridSpacingTable(1, 1), 182000);
    int16_t columns = 0;
    for (int level = 0; level <= 8; ++level)
        columns = static_cast<int16_t>(columns + plan.ColumnCount[level]);
    EXPECT_EQ(columns, 1);

    const QImage& picture = w->PlanImage();
    ASSERT_GT(picture.width(), 100);
    EXPECT_LT(apptest::CountColour(picture, qRgb(0, 0, 0)), picture.width() * picture.height());

    // A save holds the file's grid names.
    const std::string saved = Saved();
    for (const char* name : {"P1", "P2", "P3", "Q1", "Q2"})
        EXPECT_NE(saved.find(name), std::string::npos) << name;
    w->close();
    EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

}  // namespace
