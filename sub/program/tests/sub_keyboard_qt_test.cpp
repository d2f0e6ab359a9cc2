// The sub program started in this process and used from the keyboard: the member kinds reached
// and chosen with the keys, the kinds that hold members marked, Alt with a letter typing nothing,
// the member window opening with its fields in sight, a line break
// pasted and a text too long typed into a number box refused with the box's field named, F5
// refused with a word that the calculation did not start, and the result viewer's list of
// headings walked by the keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/message_form_qt.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "sub/design/run_state.h"
#include "sub/design/sub_out_text_qt.h"
#include "sub/design/sub_print_form.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_general_items_qt.h"
#include "sub/program/sub_main_window_qt.h"
#include "sub/program/sub_member_input.h"
#include "sub/program/sub_member_input_qt.h"
#include "sub/program/sub_program_qt.h"
#include "sub/program/tests/sub_started_qt.h"

namespace fs = std::filesystem;

namespace {

class SubKeyboard : public subtest::SubStartedTest {
  protected:
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

// From a new data set: the window opens on the kinds, the arrows walk them (one stop of the Tab
// order), Enter chooses 梁, Enter on "新規" makes a beam whose title takes the keys; a
// べた基礎３ made the same way is said not to be designed.
TEST_F(SubKeyboard, TheMemberKindsAreReachedAndChosenWithTheKeys) {
    sub::SubMainWindow& w = Start();
    sub::MemberInputWindow* members = sub::OpenMemberInputWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(members));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), members->KindButton(1));
    // たる木一般 … 間柱, then 柱 and 梁 after the separator: eight steps.
    for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), members->KindButton(10));
    EXPECT_TRUE(members->KindButton(10)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(members->KindButton(1)->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(members->Form().Kind(), 10);
    ASSERT_EQ(QApplication::focusWidget(), members->List());
    QTest::keyClick(members->List(), Qt::Key_Return);
    ASSERT_EQ(sub::subData().MemberCount[0], 1);
    EXPECT_EQ(sub::subData().Members[0].Kind, 10);
    ASSERT_EQ(QApplication::focusWidget(), members->Control("Text1"));
    QTest::keyClicks(QApplication::focusWidget(), "B1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sub::subData().Members[0].Name, "B1");
    EXPECT_TRUE(Boxes().empty());

    // Back to the kinds with Shift+Tab from the title, on to べた基礎３ (kind 18).
    members->Control("Text1")->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget() != members->KindButton(10); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), members->KindButton(10));
    for (int i = 0; i < 7; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), members->KindButton(18));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(members->List(), Qt::Key_Return);
    ASSERT_EQ(sub::subData().MemberCount[0], 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{sub::UndesignedKindText("べた基礎３")});
}

// A file opened again: the member window marks the kinds that hold members in their pictures
// and has the keys on the first of them; Space shows its first member. Alt+W there (the window
// has no menu) types nothing into the title being edited.
TEST_F(SubKeyboard, TheMemberWindowMarksTheKindsThatHoldMembers) {
    sub::SubMainWindow& w = Start({sample_.string()});
    sub::MemberInputWindow* members = sub::OpenMemberInputWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(members));
    Settle();
    // The picture's upper right corner, filled blue for a kind that holds members.
    const auto Marked = [&](int kind) {
        const QImage picture = members->KindAction(kind)->icon().pixmap(QSize(22, 24)).toImage();
        return picture.pixelColor(20, 2) == QColor(0, 96, 192);
    };
    std::set<int> held;
    for (int32_t m = 0; m < sub::subData().MemberCount[0]; ++m)
        held.insert(sub::subData().Members[m].Kind);
    ASSERT_FALSE(held.empty());
    int first = 0;
    for (int kind = 1; kind < 26; ++kind) {
        QAction* action = members->KindAction(kind);
        if (action == nullptr) continue;
        SCOPED_TRACE(kind);
        const bool holds = held.count(kind) > 0;
        if (holds && first == 0) first = kind;
        EXPECT_EQ(Marked(kind), holds);
    }
    ASSERT_GT(first, 0);
    EXPECT_EQ(QApplication::focusWidget(), members->KindButton(first));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(members->Form().Kind(), first);
    ASSERT_TRUE(members->Form().EditorVisible());
    auto* title = qobject_cast<QLineEdit*>(members->Control("Text1"));
    ASSERT_EQ(QApplication::focusWidget(), title);
    const QString before = title->text();
    const std::string stored = sub::subData().Members[members->Form().MemberOfRow(1)].Name;
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClick(title, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(title->text(), before);
    EXPECT_EQ(sub::subData().Members[members->Form().MemberOfRow(1)].Name, stored);
    // A member added shows its kind marked at once.
    int empty = 0;
    for (int kind = 1; kind < 26 && empty == 0; ++kind)
        if (members->KindAction(kind) && held.count(kind) == 0) empty = kind;
    ASSERT_GT(empty, 0);
    EXPECT_FALSE(Marked(empty));
    members->KindAction(empty)->trigger();
    QTest::keyClick(members->List(), Qt::Key_Return);
    EXPECT_TRUE(Marked(empty));
}

// The member window opens at its whole default height (7200 twips) on the screen, its value
// fields in sight, even where the room below the main window is less.
TEST_F(SubKeyboard, TheMemberWindowOpensTallEnoughForItsFields) {
    sub::SubMainWindow& w = Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window over the upper half of the screen: below it more than a third of the
    // screen is left, less than the member window's height.
    w.setGeometry(area.left(), area.top() + 30, 800, area.height() / 2 - 30);
    Settle();
    sub::MemberInputWindow* members = sub::OpenMemberInputWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(members));
    const double tpp = 1440.0 / members->logicalDpiY();
    EXPECT_GE(members->height(), static_cast<int>(7200 / tpp) - 1);
    EXPECT_LE(members->frameGeometry().bottom(), area.bottom());
    EXPECT_GE(members->frameGeometry().top(), area.top());
}

// A line break pasted into 建物総重量 and fourteen digits typed into it: the box keeps what it
// was given, shows it as wrong, stores nothing, and leaving it names the field and what it
// takes; F5 meanwhile says the calculation did not start; the value mended, F5 calculates.
TEST_F(SubKeyboard, APastedBreakOrATooLongNumberIsRefusedAndF5SaysItDidNotStart) {
    sub::SubMainWindow& w = Start({sample_.string()});
    const float before = sub::subData().BuildingWeight;
    auto* items = sub::OpenGeneralItemsWindow(&w);
    items->show();
    items->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items));
    auto* box = qobject_cast<QLineEdit*>(items->Control("Text13(0)"));
    ASSERT_NE(box, nullptr);
    const std::string named =
        "入力値が不正です。\n建物総重量(kN)：0.1 から 90000 までの数（0 は未入力）、10 文字まで";
    const struct {
        QString text;
        bool paste;
    } inputs[] = {{QStringLiteral("12\n5"), true},
                  {QStringLiteral("3000\r\n500"), true},
                  {QStringLiteral("12345678901234"), false}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.text.toStdString());
        box->setFocus();
        box->selectAll();
        if (in.paste) {
            QGuiApplication::clipboard()->setText(in.text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, in.text);
        }
        EXPECT_EQ(box->text(), in.text) << "the box keeps what it was given";
        // Pasted, nothing is stored; typed, what the box took on the way ("12345"), never the
        // text cut at the limit.
        if (in.paste) {
            EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, before);
        }
        EXPECT_NE(sub::subData().BuildingWeight, 1234567890.0f);
        EXPECT_NE(sub::subData().BuildingWeight, 125.0f);
        EXPECT_NE(sub::subData().BuildingWeight, 3000500.0f);
        platform::headless()->Clear();
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_TRUE(apptest::WaitFor([] { return !Boxes().empty(); }));
        EXPECT_EQ(Boxes(), std::vector<std::string>{named});
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    platform::headless()->Clear();
    QTest::keyClick(&w, Qt::Key_F5);
    Settle();
    EXPECT_EQ(Boxes(), std::vector<std::string>{named + "\n\n" + core::kCalculationNotStarted});
    EXPECT_FALSE(std::filesystem::exists(work_ / "two_storey_house.J2O"));
    box->selectAll();
    QTest::keyClicks(box, "125");
    EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 125);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("終了しました。"));
    }));
}

// The viewer's list of headings holds every numbered part of the report it jumps to: 3.4.2 and
// the ground side's 3.6.1 and 3.6.2 among them. Opened with Alt+Down, it is walked by the arrows
// and chosen with Enter: the report goes to the heading chosen, and is not scrolled by the arrows
// behind the list.
TEST_F(SubKeyboard, TheViewerListsEveryNumberedPartOfTheReportAndIsWalkedByTheArrows) {
    sub::SubMainWindow& w = Start({sample_.string()});
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("終了しました。"));
    }));
    w.ToolbarButton(13)->trigger();
    auto* viewer = dynamic_cast<sub::SubOutTextWindow*>(w.ResultViewer());
    ASSERT_NE(viewer, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < viewer->HeadingList()->count(); ++i)
        listed.push_back(viewer->HeadingList()->itemText(i).trimmed().toStdString());
    for (const char* part : {"3.4.", "3.4.1.", "3.4.2.", "3.6.", "3.6.1.", "3.6.2.", "3.6.3."}) {
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const std::string& l) { return l.rfind(part, 0) == 0; }))
            << part << " in " << ::testing::PrintToString(listed);
    }

    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    QComboBox* list = viewer->HeadingList();
    list->setFocus(Qt::OtherFocusReason);
    const int before = list->currentIndex();
    const int32_t top = viewer->View().TopLine();
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(apptest::WaitFor([&] { return list->view()->isVisible(); }));
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Down);
    EXPECT_EQ(viewer->View().TopLine(), top) << "the report stays while the list is walked";
    QTest::keyClick(list->view(), Qt::Key_Return);
    ASSERT_TRUE(apptest::WaitFor([&] { return !list->view()->isVisible(); }));
    EXPECT_EQ(list->currentIndex(), before + 2);
    EXPECT_EQ(viewer->View().HeadingSelection(), before + 2);
    EXPECT_NE(viewer->View().TopLine(), top) << "the report went to the heading chosen";
}

}  // namespace
