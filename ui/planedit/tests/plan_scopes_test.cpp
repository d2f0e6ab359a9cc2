// The editor's command runner: a command or mouse edit that ends in an error tells it in a
// box, and the program goes on.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "core/run_error.h"
#include "platform/ui.h"
#include "ui/planedit/plan_scopes.h"

namespace {

TEST(EditorCommandRunner, EveryErrorEndsTheCommandInABox) {
    auto ui = std::make_unique<platform::HeadlessUi>();
    platform::HeadlessUi* boxes = ui.get();
    auto previous = platform::SetUi(std::move(ui));
    struct Case {
        std::function<void()> command;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "メモリ不足です。"},
        {[] { core::NotImplemented("storey copy"); }, "not implemented: storey copy"},
        {[] { throw std::out_of_range("table"); }, "table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes->Clear();
        EXPECT_NO_THROW(ui::planedit::RunEditorCommand(c.command));
        ASSERT_EQ(boxes->Shown().size(), 1u);
        EXPECT_EQ(boxes->Shown()[0].text, c.text);
        EXPECT_EQ(boxes->Shown()[0].icon, platform::BoxIcon::Critical);
    }
    bool ran = false;
    boxes->Clear();
    ui::planedit::RunEditorCommand([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes->Shown().empty());
    platform::SetUi(std::move(previous));
}

}  // namespace
