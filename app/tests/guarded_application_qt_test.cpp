// No command of a window ends the program on an exception: it is told in a box, and the
// window, the program and its project stay.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/guarded_application_qt.h"
#include "app/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/ui.h"

namespace {

// A button whose command throws what the test gives it, clicked as a user clicks: every kind
// of error ends that command in one box with the program's words, the button works again.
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
        {[] { throw core::RunError(core::errors::kOverflow, "オーバーフローしました。"); }, "オーバーフローしました。"},
        {[] { throw std::length_error("vector"); }, "vector"},
    };
    QPushButton button("x");
    button.show();
    int clicks = 0;
    const Case* current = nullptr;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        current->fail();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes->Clear();
        current = &c;
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_EQ(boxes->Shown().size(), 1u);
        EXPECT_EQ(boxes->Shown()[0].text, c.text);
        EXPECT_EQ(boxes->Shown()[0].title, "TEST");
        EXPECT_EQ(boxes->Shown()[0].icon, platform::BoxIcon::Critical);
    }
    EXPECT_EQ(clicks, 3);
    // The project's changed state is left as it was: the save question still comes.
    EXPECT_EQ(core::app().DataModified, -1);
    core::app().DataModified = 0;
    platform::SetUi(std::move(previous));
}

}  // namespace
