// Where the work windows of the running program open: by their frame, below the main bar when
// their slot holds no placement (one after another each a title bar lower, shorter rather than
// over the bar), and with enough of the title bar on the screen to take hold of
// when the slot's placement lies at the screen's edge; a window closed and opened again comes
// back to the same frame corner and size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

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
        if (w != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    static void Close(PlanEditorWindow* w) {
        w->close();
        ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
    }
    static core::WindowPlacement& Slot() {
        return core::app().WindowPlacements[PlanEditor::kPlacementSlot];
    }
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

// First use: the general items, the plan, the summary sheet and the message window opened one
// after another. None covers the main bar (the tallest is made shorter instead), each one's
// title bar stays in sight of the windows opened after it, and each ends above the screen's
// bottom (the offscreen screen is narrower than some of them).
TEST_F(WorkWindowPlacementQt, OnFirstUseWindowsOpenBelowTheBarEachTitleBarInSight) {
    core::app().RememberWindowSizes = 0;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    Form().move(screen.topLeft());
    ASSERT_TRUE(apptest::WaitFor([&] { return Form().pos() == screen.topLeft(); }));
    const QRect bar = Form().frameGeometry();
    std::vector<std::pair<const char*, QWidget*>> opened;
    for (const char* command : {"TextInputItem", "GraphInputItem", "GaiInputItem", "MessageItem"}) {
        SCOPED_TRACE(command);
        Form().RunCommand({command, -1});
        QWidget* w = nullptr;
        ASSERT_TRUE(apptest::WaitFor([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                const Qt::WindowType type = top->windowType();
                if (top == &Form() || !top->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
                    continue;
                if (std::none_of(opened.begin(), opened.end(),
                                 [&](const auto& o) { return o.second == top; }))
                    w = top;
            }
            return w != nullptr;
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QRect frame = w->frameGeometry();
        EXPECT_GT(frame.top(), bar.bottom()) << "below the main bar";
        EXPECT_LE(frame.bottom(), screen.bottom()) << "on the screen";
        // The title bar of every window opened before it stays in sight: its corner is not
        // under this window's frame.
        for (const auto& [name, before] : opened)
            EXPECT_FALSE(frame.contains(before->frameGeometry().topLeft() + QPoint(1, 1)))
                << "over " << name;
        opened.emplace_back(command, w);
    }
    for (const auto& o : opened) o.second->close();
}

TEST_F(WorkWindowPlacementQt, BelowALowMainBarTheWindowIsShorterOrGoesUpOnlyWhereItMust) {
    // The main bar half way down the screen: the plan's first size does not fit below it, so
    // the window is made shorter and stays below the bar, above the screen's bottom.
    core::app().RememberWindowSizes = 0;
    Slot() = core::WindowPlacement{};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    const auto moveBar = [&](int top) {
        Form().move(screen.left() + 10, top);
        ASSERT_TRUE(apptest::WaitFor([&] { return Form().pos().y() == top; }));
    };
    moveBar(screen.top() + screen.height() / 2 - Form().frameGeometry().height());
    PlanEditorWindow* w = OpenPlan();
    ASSERT_NE(w, nullptr);
    QRect frame = w->frameGeometry();
    EXPECT_GT(frame.top(), Form().frameGeometry().bottom()) << "below the bar";
    EXPECT_LE(frame.bottom(), screen.bottom()) << "on the screen";
    EXPECT_EQ(frame.left(),
              std::max(screen.left(), std::min(Form().frameGeometry().left(),
                                               screen.left() + screen.width() - frame.width())));
    Close(w);

    // The bar so low that less than a third of the screen lies below it (a tall main window):
    // the window goes up as far as it needs, and stays below the screen's top.
    moveBar(screen.top() + screen.height() - Form().frameGeometry().height() - 20);
    w = OpenPlan();
    ASSERT_NE(w, nullptr);
    frame = w->frameGeometry();
    ASSERT_LE(frame.height(), screen.height()) << "a first height the screen can hold";
    EXPECT_GE(frame.top(), screen.top());
    EXPECT_LE(frame.bottom(), screen.bottom());
    EXPECT_LT(frame.top(), Form().frameGeometry().bottom()) << "gone up from below the bar";
    Close(w);
}

}  // namespace
