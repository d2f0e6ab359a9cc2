// No command of a window ends the program on an exception: it is told in a box, and the
// window, the program and its project stay.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "shell/guarded_application_qt.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/ui.h"

namespace {

// A window whose key command throws what the test gives it, pressed as a user presses it:
// every kind of error ends that command in one box with the program's words, and the window
// takes the next key.
class FailingWindow : public QWidget {
  public:
    std::function<void()> fail;
    int presses = 0;

  protected:
    void keyPressEvent(QKeyEvent*) override {
        ++presses;
        fail();
    }
};

TEST(GuardedApplication, AFailingCommandIsToldInABoxAndTheProgramStays) {
    apptest::QtApp();
    auto ui = std::make_unique<platform::HeadlessUi>();
    platform::HeadlessUi* boxes = ui.get();
    auto previous = platform::SetUi(std::move(ui));
    core::app().DataModified = -1;
    struct Case {
        std::function<void()> fail;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "メモリ不足です。"},
        {[] { throw core::RunError(core::errors::kOverflow, "オーバーフローしました。"); },
         "オーバーフローしました。"},
        {[] { throw std::length_error("vector"); }, "vector"},
    };
    // An exception that crosses Qt's own frames skips their clean-up, and Qt keeps a weak
    // reference to the window it never drops: the window stays for the program's life, as the
    // application object does.
    static FailingWindow* const kept = new FailingWindow;
    FailingWindow& window = *kept;
    window.presses = 0;
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes->Clear();
        window.fail = c.fail;
        QTest::keyClick(&window, Qt::Key_F5);
        ASSERT_EQ(boxes->Shown().size(), 1u);
        EXPECT_EQ(boxes->Shown()[0].text, c.text);
        EXPECT_EQ(boxes->Shown()[0].title, "TEST");
        EXPECT_EQ(boxes->Shown()[0].icon, platform::BoxIcon::Critical);
    }
    EXPECT_EQ(window.presses, 3);
    window.hide();
    // The project's changed state is left as it was: the save question still comes.
    EXPECT_EQ(core::app().DataModified, -1);
    core::app().DataModified = 0;
    platform::SetUi(std::move(previous));
}

}  // namespace
