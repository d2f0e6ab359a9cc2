// The number boxes of both programs' windows, as a user meets them: a line break pasted, a text
// typed past the box's limit and letters are kept as given and refused, each refusal naming the
// box's field (its rule's, its buddy label's or the caption before it) and what it takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/one_line_box_qt.h"

namespace {

QApplication& NumberBoxApp() {
    static int argc = 1;
    static char name[] = "number_box_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = qApp ? static_cast<QApplication*>(qApp) : new QApplication(argc, argv);
        // As both programs do at start: every one-line box drops its line breaks.
        uicommon::KeepEveryBoxOnOneLine(*a);
        return a;
    }();
    return *app;
}

std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
    return texts;
}

TEST(NumberBoxGuard, BreaksLongTextsAndLettersAreKeptAndRefusedWithTheirField) {
    NumberBoxApp();
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    QWidget window;
    auto* rows = new QVBoxLayout(&window);
    // Three boxes of ten characters: one with a buddy label, one with only a caption before
    // it, one with a rule of its own; and a one-line text box for the title.
    auto* buddyRow = new QHBoxLayout;
    auto* weightLabel = new QLabel(QStringLiteral("建物重量(&W)"));
    auto* weight = new QLineEdit;
    weightLabel->setBuddy(weight);
    buddyRow->addWidget(weightLabel);
    buddyRow->addWidget(weight);
    auto* captionRow = new QHBoxLayout;
    auto* load = new QLineEdit;
    captionRow->addWidget(new QLabel(QStringLiteral("長期集中荷重 (N)")));
    captionRow->addWidget(load);
    auto* snow = new QLineEdit;
    auto* title = new QLineEdit;
    rows->addLayout(buddyRow);
    rows->addLayout(captionRow);
    rows->addWidget(snow);
    rows->addWidget(title);
    for (QLineEdit* box : {weight, load, snow}) box->setMaxLength(10);
    uicommon::NumberBoxGuard guard(&window, "TML");
    guard.Watch(weight);
    guard.Watch(load);
    guard.Watch(snow, {}, [] { return core::BoxRule{"積雪荷重", 0, {}, false, false, 0}; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct {
        QLineEdit* box;
        std::string message;
    } boxes[] = {{weight, "入力値が不正です。\n建物重量(W)：数値、10 文字まで"},
                 {load, "入力値が不正です。\n長期集中荷重 (N)：数値、10 文字まで"},
                 {snow, "入力値が不正です。\n積雪荷重：0 以上の数、10 文字まで"}};
    const struct {
        QString text;
        bool paste;
    } inputs[] = {{QStringLiteral("12\n5"), true},
                  {QStringLiteral("3000\r\n500"), true},
                  {QStringLiteral("12345678901234"), false},
                  {QStringLiteral("12345678901234"), true},
                  {QStringLiteral("6OO"), false}};
    for (const auto& b : boxes) {
        for (const auto& in : inputs) {
            SCOPED_TRACE(b.message + " <- " + in.text.toStdString());
            b.box->setFocus();
            b.box->selectAll();
            if (in.paste) {
                QGuiApplication::clipboard()->setText(in.text);
                QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(b.box, in.text);
            }
            EXPECT_EQ(b.box->text(), in.text) << "kept as given, never cut or joined";
            EXPECT_TRUE(guard.IsWrong(b.box));
            platform::headless()->Clear();
            EXPECT_TRUE(guard.RefuseWrong());
            EXPECT_EQ(ShownTexts(), std::vector<std::string>{b.message});
            EXPECT_EQ(QApplication::focusWidget(), b.box);
            b.box->setText(QStringLiteral("1234567890"));
            EXPECT_FALSE(guard.IsWrong(b.box)) << "ten characters are the box's";
        }
    }
    // A value the window sets (read from a file) longer than the box is shown whole and not
    // held to the limit: saving such a file is not refused for what nobody typed.
    load->setText(QStringLiteral("123456.78901"));
    EXPECT_FALSE(guard.IsWrong(load));
    load->setFocus();
    load->end(false);
    QTest::keyClick(load, Qt::Key_Backspace);
    EXPECT_TRUE(guard.IsWrong(load)) << "edited, it is the user's: eleven characters refused";
    // A one-line text keeps taking its breaks out.
    QGuiApplication::clipboard()->setText(QStringLiteral("一階\n二階"));
    title->setFocus();
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("一階二階"));
}

}  // namespace
