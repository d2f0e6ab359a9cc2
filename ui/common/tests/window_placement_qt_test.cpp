// Where a window with no placement of its own opens, among the program's windows already shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "ui/common/window_placement_qt.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "window_placement_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app =
        qApp ? static_cast<QApplication*>(qApp) : new QApplication(argc, argv);
    return *app;
}

// A strip along the top of a window's frame that another frame stands over.
bool TitleHidden(const QWidget& below, const QWidget& above, int titleBar) {
    const QRect frame = below.frameGeometry();
    return above.frameGeometry().intersects(
        QRect(frame.left(), frame.top(), frame.width(), titleBar));
}

// The main bar at the top of the screen, a tall work window opened below it, then a window whose
// pages may be made as small as the user likes but whose contents ask for more height than the
// screen has below the first window's title bar: it opens shorter, a title bar lower, and
// hides neither the work window's title bar nor the bar; a window that cannot be made shorter
// still ends wholly on the screen.
TEST(WindowPlacement, AWindowTooTallForTheRoomBelowIsMadeShorterNotMovedOverATitleBar) {
    App();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();

    QWidget bar;
    bar.setWindowTitle("bar");
    bar.resize(area.width() * 2 / 3, 80);
    bar.move(area.topLeft());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    auto* plan = new QWidget(&bar, Qt::Window);
    plan->setWindowTitle("plan");
    plan->resize(area.width() - 40, area.height() - 140);
    ui::PlaceFirstUse(*plan);
    plan->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
    EXPECT_GE(plan->frameGeometry().top(), bar.frameGeometry().bottom()) << "over the bar";

    // A title bar as a window manager draws one (this display draws none).
    constexpr int titleBar = 20;
    auto* pages = new QWidget(&bar, Qt::Window);
    pages->setWindowTitle("pages");
    auto* layout = new QVBoxLayout(pages);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* content = new QLabel("content", pages);
    content->setMinimumSize(area.width() / 2, area.height() - 110);
    layout->addWidget(content);
    pages->resize(area.width() - 80, area.height() - 90);
    ASSERT_GT(pages->minimumSizeHint().height(), area.bottom() - plan->frameGeometry().top() - 40)
        << "the contents must ask for more than the room below the work window's title bar";
    ui::PlaceFirstUse(*pages);
    pages->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pages));
    EXPECT_FALSE(TitleHidden(*plan, *pages, titleBar))
        << "pages at " << pages->frameGeometry().top() << ", plan's title at "
        << plan->frameGeometry().top();
    EXPECT_FALSE(TitleHidden(bar, *pages, titleBar));
    EXPECT_TRUE(area.contains(pages->frameGeometry()));
    EXPECT_LT(pages->height(), area.height() - 90) << "made shorter";

    // A window whose layout holds its least size cannot be shorter: it stays on the screen.
    auto* fixed = new QWidget(&bar, Qt::Window);
    fixed->setWindowTitle("fixed");
    auto* fixedLayout = new QVBoxLayout(fixed);
    auto* block = new QLabel("block", fixed);
    block->setMinimumSize(area.width() / 2, area.height() - 60);
    fixedLayout->addWidget(block);
    fixed->resize(fixed->minimumSizeHint());
    ui::PlaceFirstUse(*fixed);
    fixed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixed));
    EXPECT_TRUE(area.contains(fixed->frameGeometry()))
        << fixed->frameGeometry().x() << "," << fixed->frameGeometry().y() << " "
        << fixed->frameGeometry().width() << "x" << fixed->frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    EXPECT_GE(fixed->height(), block->minimumHeight());
}

}  // namespace
