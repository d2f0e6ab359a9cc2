// Where the work windows of the running program open: by their frame, below the main bar when
// their slot holds no placement, and with enough of the title bar on the screen to take hold of
// when the slot's placement lies at the screen's edge; a window closed and opened again comes
// back to the same frame corner and size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_editor_qt.h"

namespace {

using ui::planedit::PlanEditor;
using ui::planedit::PlanEditorWindow;

class WorkWindowPlacementQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_work_placement"); }

    PlanEditorWindow* OpenPlan() {
        Form().RunCommand({"GraphInputItem", -1});
        PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w != nullptr) EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    static void Close(PlanEditorWindow* w) {
        w->close();
        ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    }
    static core::WindowPlacement& Slot() { return core::app().WindowPlacements[PlanEditor::kPlacementSlot]; }
};

TEST_F(WorkWindowPlacementQt, FirstBelowTheMainBarThenOnTheScreenAndBackWhereItWas) {
    core::app().RememberWindowSizes = -1;
    Slot() = core::WindowPlacement{};
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    PlanEditorWindow* w = OpenPlan();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->pos().y(), Form().frameGeometry().bottom()) << "below the main bar";
    EXPECT_EQ(w->pos().x(), Form().frameGeometry().left());

    // Moved by the user, closed and opened again: the same frame corner and size.
    w->move(w->pos() + QPoint(30, 20));
    w->resize(900, 640);
    const QPoint corner = w->pos();
    Close(w);
    w = OpenPlan();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), corner);
    EXPECT_EQ(w->size(), QSize(900, 640));
    // Maximised when closed: the place it had before it was maximised is kept.
    w->showMaximized();
    QApplication::processEvents();
    Close(w);
    w = OpenPlan();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), corner);
    EXPECT_EQ(w->size(), QSize(900, 640));
    Close(w);

    // A placement whose corner lies a few pixels inside the screen's bottom-right corner: the
    // title bar comes back far enough to take hold of.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const float tpp = core::screenHooks().ScreenTwipsPerPixelX();
    Slot().Left = static_cast<int32_t>((screen.right() - 5) * tpp);
    Slot().Top = static_cast<int32_t>((screen.bottom() - 5) * tpp);
    w = OpenPlan();
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->pos().x(), screen.right() - 40);
    EXPECT_LE(w->pos().y(), screen.bottom() - 40);
    EXPECT_TRUE(screen.contains(w->pos()));
    Close(w);
}

TEST_F(WorkWindowPlacementQt, AWindowTheProgramPlacesLiesWhollyOnTheScreen) {
    // The main bar low on the screen: below it there is no room for the plan's first size, so
    // the window goes up as far as it needs, and stays below the screen's top.
    core::app().RememberWindowSizes = 0;
    Slot() = core::WindowPlacement{};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    Form().move(screen.left() + 10, screen.top() + screen.height() / 2);
    ASSERT_TRUE(apptest::WaitFor([&] { return Form().pos().y() == screen.top() + screen.height() / 2; }));
    PlanEditorWindow* w = OpenPlan();
    ASSERT_NE(w, nullptr);
    const QRect frame = w->frameGeometry();
    ASSERT_LE(frame.height(), screen.height()) << "a first height the screen can hold";
    EXPECT_GE(frame.top(), screen.top());
    EXPECT_LE(frame.bottom(), screen.bottom());
    EXPECT_LT(frame.top(), Form().frameGeometry().bottom()) << "gone up from below the bar";
    // Sideways too, as far as the screen's width allows.
    EXPECT_EQ(frame.left(), std::max(screen.left(), std::min(Form().frameGeometry().left(),
                                                             screen.left() + screen.width() - frame.width())));
    Close(w);
}

}  // namespace
