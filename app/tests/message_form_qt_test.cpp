/*
 * Drives a shown message window with synthetic mouse and key events and checks what comes out
 * through hooks, a key callback and a file on disk. The fixture replaces the message log hooks
 * with lambdas that read and fill its own members, so a test can change the log's size halfway and
 * see which lines were opened. Text is set directly in most tests; the closing test writes it by
 * closing one window and loads it into others. The last test stands apart from the fixture and
 * follows the window size through the shared program state.
 */
#include "shell/message_form_qt.h"
#include "app/program_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"

namespace fs = std::filesystem;

namespace {

// Every line ends in CR LF, the last one too, and the tests expect these exact bytes back from
// MessageText().
const std::string kLog = std::string("  |    Error!    壁の配置が不正です。\r\n") +
                         " P|    Warning!  梁 X1-Y2 の支持がありません。\r\n" +
                         "  |計算を中止しました。\r\n";

class MessageFormQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        // Reads the member at each call, so a test can shorten the log after the window is shown.
        app::messageLogHooks().messageCount = [this] { return messageCount; };
        app::messageLogHooks().messageLinkKind = [](int32_t line) {
            return int16_t(line == 2 ? 1 : -1);
        };
        app::messageLogHooks().openMessageMember = [this](int32_t line) { opened.push_back(line); };
        // The process id keeps test runs going on at the same time from sharing a file.
        file_ = (fs::temp_directory_path() / ("tml_msgform_" + std::to_string(::getpid()) + ".TMP"))
                    .string();
        fs::remove(file_);
        // Each key is recorded before it is accepted or refused, so refused keys can be checked as
        // well.
        form_ = std::make_unique<app::MessageForm>(file_, [this](int16_t key, int16_t shift) {
            keys.emplace_back(key, shift);
            return key == 116 && shift == 0;  // F5 is the key map's
        });
        form_->SetMessageText(kLog);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        // The form goes first, so nothing it does while being destroyed can bring the file or the
        // old state back.
        form_.reset();
        fs::remove(file_);
        app::ResetProgramState();
    }

    // Turns a line number from 1 into a block number from 0 and steps five characters in, so the
    // point lies on text. The result is in viewport coordinates, which is where the mouse events
    // are sent.
    QPoint LinePoint(int line) const {
        QPlainTextEdit* text = form_->TextBox();
        QTextCursor c(text->document()->findBlockByNumber(line - 1));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
        return text->cursorRect(c).center();
    }
    // What a real double-click delivers: press, release, double-click, release.
    void DoubleClickLine(int line) {
        QWidget* viewport = form_->TextBox()->viewport();
        const QPoint at = LinePoint(line);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    int32_t messageCount = 3;
    std::vector<int32_t> opened;
    std::vector<std::pair<int16_t, int16_t>> keys;
    std::string file_;
    std::unique_ptr<app::MessageForm> form_;
};

TEST_F(MessageFormQt, ShowsTheLogOneMessagePerLine) {
    // The final CR LF must not add a fourth, empty block.
    EXPECT_EQ(form_->TextBox()->document()->blockCount(), 3);
    EXPECT_TRUE(form_->TextBox()->isReadOnly());
    EXPECT_EQ(form_->MessageText(), kLog);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("メッセージ"));
}

TEST_F(MessageFormQt, DoubleClickOnABeamMessageOpensItsMemberOnly) {
    DoubleClickLine(1);  // "  |" line: no member
    EXPECT_TRUE(opened.empty());
    DoubleClickLine(2);
    EXPECT_EQ(opened, std::vector<int32_t>{2});
    EXPECT_FALSE(form_->TextBox()->textCursor().hasSelection());  // the word selection is gone
    messageCount = 1;  // line 2 is no longer a message of the log
    DoubleClickLine(2);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MessageFormQt, ASingleClickNeverNavigates) {
    QTest::mouseClick(form_->TextBox()->viewport(), Qt::LeftButton, {}, LinePoint(2));
    // A second press at the same spot, with no double-click event, must not count as a
    // double-click either.
    QTest::mousePress(form_->TextBox()->viewport(), Qt::LeftButton, {}, LinePoint(2));
    QTest::mouseRelease(form_->TextBox()->viewport(), Qt::LeftButton, {}, LinePoint(2));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MessageFormQt, KeysGoToTheKeyMapAndCtrlASelectsAll) {
    QTest::keyClick(form_->TextBox(), Qt::Key_F5);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), (std::pair<int16_t, int16_t>{116, 0}));
    QTest::keyClick(form_->TextBox(), Qt::Key_A, Qt::ControlModifier);
    // The callback refuses this key, and the box still selects everything.
    EXPECT_EQ(keys.back(), (std::pair<int16_t, int16_t>{65, 2}));
    // Only the lengths are compared, because Qt puts a paragraph separator in selectedText() where
    // toPlainText() has a newline.
    EXPECT_EQ(form_->TextBox()->textCursor().selectedText().size(),
              form_->TextBox()->toPlainText().size());
    EXPECT_EQ(form_->MessageText(), kLog);  // nothing typed
}

TEST_F(MessageFormQt, ClosingKeepsTheTextInTheFileAndReopeningShowsTheSameLines) {
    form_->close();
    std::ifstream in(file_, std::ios::binary);
    ASSERT_TRUE(in.good());
    app::MessageForm again(file_, nullptr);
    again.LoadFromFile();
    EXPECT_EQ(again.MessageText(), kLog);
    // Repeated closing and opening does not grow the text.
    again.close();
    app::MessageForm third(file_, nullptr);
    third.LoadFromFile();
    EXPECT_EQ(third.MessageText(), kLog);
    third.close();
    fs::remove(file_);
    app::MessageForm empty(file_, nullptr);
    empty.LoadFromFile();  // a missing file leaves the window empty
    EXPECT_EQ(empty.MessageText(), "");
}

}  // namespace

namespace {

// The window takes and gives its place through the shared placement records (record 3).
TEST(MessageFormPlacement, RestoresAndSavesThroughTheSharedRecords) {
    apptest::QtApp();
    app::ResetProgramState();
    auto& a = core::app();
    a.RememberWindowSizes = 1;
    a.WindowPlacements[3] = core::WindowPlacement{300, 600, 6000, 4500, 0};
    const std::string file =
        (fs::temp_directory_path() / ("tml_msgplace_" + std::to_string(::getpid()) + ".TMP"))
            .string();
    {
        app::MessageForm form(file, [](int16_t, int16_t) { return false; });
        const double tpp = app::TwipsPerPixel(&form);
        const app::WindowRect twips = app::ToTwips(form.geometry(), tpp);
        // Sizes are whole pixels, so one pixel of difference is allowed. At 15 twips per pixel the
        // record gives 400 by 300 pixels, and ten more pixels of width make 6150 twips.
        EXPECT_NEAR(twips.width, 6000, tpp);
        EXPECT_NEAR(twips.height, 4500, tpp);
        form.resize(form.width() + 10, form.height());
        form.close();
        EXPECT_NEAR(a.WindowPlacements[3].Width, 6000 + 10 * tpp, tpp);
        EXPECT_EQ(a.WindowPlacements[3].State, 0);
    }
    fs::remove(file);
    app::ResetProgramState();
}

}  // namespace
