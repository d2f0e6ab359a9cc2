// The framing-plan window in the running program, driven by real mouse events on its plan
// picture: the guide line of a two-point input follows the cursor, a two-button drag zooms, a
// calculation message's beam is shown selected, and clicks on a new project add a beam and a
// wall that a save and a reopen keep, and nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/drawing_windows_qt.h"
#include "shell/message_form_qt.h"
#include "app/tests/drawing_window_test.h"
#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "edit/member_edit.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planview/plan_window.h"

namespace {

class PlanMouseWindowQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_mouse"); }

    ui::planedit::PlanEditorWindow* OpenPlan() {
        Form().RunCommand({"GraphInputItem", -1});
        ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    static QPoint GridPixel(ui::ZoomCanvasWidget* pic, int16_t i, int16_t j) {
        const auto& w = ui::planWindow();
        return {pic->PixelsX(w.GridScreenX[static_cast<std::size_t>(i)]),
                pic->PixelsY(w.GridScreenY[static_cast<std::size_t>(j)])};
    }
    static void Send(QWidget* pic, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        apptest::SendMouse(pic, type, at, button, buttons);
    }
    static void Move(QWidget* pic, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
        Send(pic, QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    static void ClickAt(QWidget* pic, QPoint at) {
        Move(pic, at);
        Send(pic, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(pic, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // Pixels of `now` that differ from `before` along the segment a-b (ends left out).
    static int ChangedAlong(const QImage& before, const QImage& now, QPoint a, QPoint b) {
        int changed = 0;
        for (int k = 3; k <= 17; ++k) {
            const QPoint p = a + (b - a) * k / 20;
            if (before.pixel(p) != now.pixel(p)) ++changed;
        }
        return changed;
    }
};

TEST_F(PlanMouseWindowQt, TheGuideLineFollowsTheCursor) {
    ui::planedit::PlanEditorWindow* w = OpenPlan();
    ASSERT_NE(w, nullptr);
    w->StageSelect(2)->click();
    w->ModeSelect(4)->click();  // walls: any two points start a guide
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    const QPoint start = GridPixel(pic, 2, 2), east = GridPixel(pic, 4, 2),
                 north = GridPixel(pic, 2, 4);
    ClickAt(pic, start);
    ASSERT_EQ(ui::planWindow().InputPending, 1);
    const QImage before = w->PlanImage().copy();
    Move(pic, east);
    const QImage toEast = w->PlanImage().copy();
    EXPECT_EQ(ChangedAlong(before, toEast, start, east), 15);
    // To the next point: the old guide goes without a trace, the new one stands.
    Move(pic, north);
    const QImage toNorth = w->PlanImage().copy();
    EXPECT_EQ(ChangedAlong(before, toNorth, start, east), 0);
    EXPECT_EQ(ChangedAlong(before, toNorth, start, north), 15);
    EXPECT_EQ((std::vector<int>{ui::planWindow().InputEndX, ui::planWindow().InputEndY}),
              (std::vector<int>{2, 4}));
    // Esc is not the mouse's; a click off the grid ends the input and takes the guide off.
    ClickAt(pic, QPoint(2, 2));
    EXPECT_EQ(ui::planWindow().InputPending, 0);
    EXPECT_EQ(ChangedAlong(before, w->PlanImage(), start, north), 0);
    w->close();
}

TEST_F(PlanMouseWindowQt, ATwoButtonDragRightAndDownZoomsIn) {
    ui::planedit::PlanEditorWindow* w = OpenPlan();
    ASSERT_NE(w, nullptr);
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    const int slot = core::plan().GridMode == 1 ? 0 : 1;
    const int32_t pitch = core::app().GridDisplayPitch[static_cast<std::size_t>(slot)];
    const QPoint from(pic->width() / 3, pic->height() / 3);
    // 300 twips right and down.
    const QPoint to(pic->PixelsX(pic->TwipsX(from.x()) + 300),
                    pic->PixelsY(pic->TwipsY(from.y()) + 300));
    ASSERT_EQ(pic->TwipsX(to.x()) - pic->TwipsX(from.x()), 300);
    Move(pic, from);
    Send(pic, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(pic, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(w->TipPicture()->isVisible());
    EXPECT_EQ(w->Editor().DragTip().Text, "PAN");
    Move(pic, to, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(w->Editor().DragTip().Text, "＋ 2");
    Send(pic, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::LeftButton);
    EXPECT_EQ(core::app().GridDisplayPitch[static_cast<std::size_t>(slot)], pitch)
        << "the first release zooms nothing";
    Send(pic, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(core::app().GridDisplayPitch[static_cast<std::size_t>(slot)],
              static_cast<int32_t>(std::nearbyint(pitch * 2.4)));
    EXPECT_FALSE(w->TipPicture()->isVisible());
    w->close();
}

TEST_F(PlanMouseWindowQt, AMessagesBeamIsShownSelectedOnItsLevel) {
    // A beam too small for its load: the calculation names it in a message that leads to it.
    const int16_t entry = calc::FindMemberByEnds(2, 1, 1, 1, 3, calc::member_code::kBeam);
    ASSERT_GE(entry, 0);
    core::plan().BeamTable[2][entry].Width = 30;
    core::plan().BeamTable[2][entry].Depth = 30;
    Run(0);
    const std::string text = core::app().MessageText;
    // The first line that leads to a beam.
    int line = 0;
    {
        std::istringstream lines(text);
        std::string l;
        for (int n = 1; std::getline(lines, l); ++n)
            if (l.rfind(" P|", 0) == 0) {
                line = n;
                break;
            }
    }
    ASSERT_GT(line, 0) << text;
    const core::CalcMessageLink* link = core::MessageLinkOfLine(line);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ((std::vector<int>{link->Level, link->X1, link->Y1, link->X2, link->Y2}),
              (std::vector<int>{2, 1, 1, 1, 3}));
    app::MessageForm* messages = Form().ShowMessageWindow(false, true);
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(messages));
    const std::string before = Saved();
    // The beam dialog opens on the selected beam; Cancel.
    std::string shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = dialog->windowTitle().toStdString();
        dialog->close();
    });
    QPlainTextEdit* box = messages->TextBox();
    QTextCursor c(box->document()->findBlockByNumber(line - 1));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    const QPoint at = box->cursorRect(c).center();
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shown, "梁のプロパティ");

    ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
    ASSERT_NE(w, nullptr) << "the plan window opens";
    const auto& pw = ui::planWindow();
    EXPECT_EQ(pw.CurrentLevel, 2);
    EXPECT_EQ(pw.InputMode, ui::input_mode::kBeams);
    EXPECT_TRUE(w->StageSelect(2)->isChecked());
    EXPECT_TRUE(w->ModeSelect(2)->isChecked());
    EXPECT_TRUE(ui::planedit::MemberSelected(entry));
    EXPECT_EQ(pw.SelectionCount, 1);
    EXPECT_EQ(Saved(), before) << "a cancelled dialog changes nothing";
    w->close();
}

TEST_F(PlanMouseWindowQt, ClicksOnANewProjectAddABeamAndAWallThatASaveKeeps) {
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    Form().RunCommand({"NewItem", 0});
    ASSERT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    auto& plan = core::plan();
    const int16_t beamLevel = 2, wallStorey = 1;
    // The same visit of the window twice, the second time with the clicks: the view settings
    // the window leaves in the file are then the same.
    const auto visit = [&](bool clicks) {
        ui::planedit::PlanEditorWindow* w = OpenPlan();
        ASSERT_NE(w, nullptr);
        ui::ZoomCanvasWidget* pic = w->PlanPicture();
        ASSERT_TRUE(w->StageSelect(beamLevel)->isEnabled());
        w->StageSelect(beamLevel)->click();
        w->ModeSelect(2)->click();
        w->Editor().ZaisyuSelect2Click(4);
        w->Editor().Combo5Change(0, "12");
        w->Editor().Combo5Change(1, "30");
        if (clicks) {
            ClickAt(pic, GridPixel(pic, 2, 3));
            ClickAt(pic, GridPixel(pic, 5, 3));
        }
        w->StageSelect(wallStorey)->click();
        w->ModeSelect(4)->click();
        w->Editor().MajikiriCheckClick(true);
        if (clicks) {
            ClickAt(pic, GridPixel(pic, 3, 1));
            ClickAt(pic, GridPixel(pic, 3, 4));
        }
        w->close();
        ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    };
    // Saved and opened again, as the user would compare them.
    const auto saveAndReopen = [this](const char* name) {
        const std::filesystem::path file = dir_ / name;
        core::app().CurrentDataPath = file.string();
        core::app().DataModified = -1;
        Form().RunCommand({"SaveItem", -1});
        ASSERT_TRUE(std::filesystem::exists(file));
        ASSERT_EQ(datafile::ResetAndReadDataFile(file.string()), 0);
    };
    visit(false);
    saveAndReopen("without.Jdt");
    const std::string without = Saved();
    visit(true);
    ASSERT_EQ(plan.BeamCount[beamLevel], 1);
    ASSERT_EQ(plan.WallCount[wallStorey - 1], 1);
    saveAndReopen("clicked.Jdt");

    // Exactly that beam and that wall, with the panels' values.
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(plan.BeamCount[level], level == beamLevel ? 1 : 0) << level;
        EXPECT_EQ(plan.ColumnCount[level], 0) << level;
    }
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(plan.WallCount[s], s == wallStorey - 1 ? 1 : 0) << s;
        EXPECT_EQ(plan.BearingWallCount[s], 0) << s;
    }
    const auto& b = plan.BeamTable[beamLevel][0];
    EXPECT_EQ(
        (std::vector<int>{b.StartX, b.StartY, b.EndX, b.EndY, b.Kind, b.Grade, b.Width, b.Depth}),
        (std::vector<int>{2, 3, 5, 3, 1, 4, 120, 300}));
    const auto& wall = plan.WallTable[wallStorey][0];
    EXPECT_EQ((std::vector<int>{wall.X1, wall.Y1, wall.X2, wall.Y2, wall.PartitionFlag}),
              (std::vector<int>{3, 1, 3, 4, 1}));
    // Apart from them the file is the one saved without the clicks.
    core::DeleteBeamsAtSegment(beamLevel, 2, 3, 5, 3, 0, 0);
    core::DeleteWallsAtSegment(wallStorey, 3, 1, 3, 4, 0, 0);
    const std::string reopened = Saved();
    std::istringstream a(without), c(reopened);
    std::string la, lc;
    for (int n = 1; std::getline(a, la) && std::getline(c, lc); ++n)
        ASSERT_EQ(lc, la) << "line " << n;
    EXPECT_EQ(reopened.size(), without.size());
}

}  // namespace
