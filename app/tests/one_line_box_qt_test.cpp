// One-line boxes of the running program show what will be stored: a line break pasted into one
// (CR, LF or CR LF) is taken out at once, and the text the box shows is the text the saved file
// holds when it is opened again.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app/general_items_link_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "ui/general/general_window_qt.h"

namespace {

class OneLineBoxQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_one_line_box"); }
};

// The project name on the first page of the general items: pasted with Ctrl+V after a text
// with a line break was copied, saved, and the project opened again as the user opens it.
TEST_F(OneLineBoxQt, ALineBreakPastedIsTakenOutAsShownAndTheFileHoldsWhatWasShown) {
    struct Case {
        const char* what;
        const char* pasted;
    };
    const Case cases[] = {{"CR", "cr-before\rcr-after"},
                          {"LF", "cr-before\ncr-after"},
                          {"CR LF", "cr-before\r\ncr-after"},
                          {"breaks at both ends", "\r\ncr-before\r\r\ncr-after\n"}};
    const auto nameBox = [this]() -> QLineEdit* {
        Form().RunCommand({"TextInputItem", -1});
        uigeneral::GeneralItemsWindow* window = app::GeneralItemsWindow();
        if (window == nullptr || !QTest::qWaitForWindowExposed(window)) return nullptr;
        window->Tabs()->setCurrentIndex(0);
        return qobject_cast<QLineEdit*>(window->Control("Text10(0)"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = core::app().CurrentDataPath;
        Form().Files().OpenDataFile(path, false);
        ASSERT_EQ(core::app().DataModified, 0);
        QLineEdit* name = nameBox();
        ASSERT_NE(name, nullptr);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), QStringLiteral("cr-beforecr-after")) << "shown as it is stored";
        EXPECT_EQ(name->displayText(), name->text());
        EXPECT_EQ(core::general().ProjectTexts[0], "cr-beforecr-after");
        Form().RunCommand({"SaveItem", -1});
        ASSERT_EQ(core::app().DataModified, 0) << "saved";
        name->window()->close();
        QTest::qWait(20);

        Form().Files().OpenDataFile(path, false);
        EXPECT_EQ(core::general().ProjectTexts[0], "cr-beforecr-after");
        name = nameBox();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("cr-beforecr-after")) << "the file holds it";
        name->selectAll();
        QTest::keyClicks(name, "other");
        Form().RunCommand({"SaveItem", -1});
    }
}

// Any one-line box of the program has the rule once it is shown, a text set into it too, and a
// box with a validator of its own keeps that one.
TEST_F(OneLineBoxQt, EveryOneLineBoxOfTheProgramKeepsToOneLine) {
    QLineEdit box;
    box.setText(QStringLiteral("a\r\nb"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.text(), QStringLiteral("ab")) << "a text set before it was shown";
    box.setText(QStringLiteral("c\nd\re"));
    EXPECT_EQ(box.text(), QStringLiteral("cde"));
    box.setCursorPosition(1);
    box.insert(QStringLiteral("\r\nx"));
    EXPECT_EQ(box.text(), QStringLiteral("cxde"));
    EXPECT_EQ(box.cursorPosition(), 2) << "the caret after what was inserted";
    QLineEdit own;
    QIntValidator digits(0, 99, &own);
    own.setValidator(&digits);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    EXPECT_EQ(own.validator(), &digits);
}

}  // namespace
