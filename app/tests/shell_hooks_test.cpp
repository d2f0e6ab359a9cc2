#include "app/shell_hooks.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/message_log.h"

namespace {

class ShellHookDefaults : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetAppState();
        app::ResetShellHooks();
    }
    void TearDown() override {
        core::ResetAppState();
        app::ResetShellHooks();
    }
};

// The window placements go through the settings store's records: a normal window keeps its
// rectangle, a maximised one only its state, and an empty record reads as none.
TEST_F(ShellHookDefaults, PlacementsUseTheSharedRecords) {
    auto& hooks = app::shellHooks();
    EXPECT_FALSE(hooks.getPlacement(3).has_value());
    hooks.setPlacement(3, app::Placement{app::WindowRect{150, 300, 6000, 4500}, app::kStateNormal});
    const core::WindowPlacement& r = core::app().WindowPlacements[3];
    EXPECT_EQ(r.Left, 150);
    EXPECT_EQ(r.Top, 300);
    EXPECT_EQ(r.Width, 6000);
    EXPECT_EQ(r.Height, 4500);
    hooks.setPlacement(3, app::Placement{app::WindowRect{0, 0, 99, 99}, app::kStateMaximised});
    const auto back = hooks.getPlacement(3);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rect, (app::WindowRect{150, 300, 6000, 4500}));
    EXPECT_EQ(back->state, app::kStateMaximised);
    EXPECT_FALSE(hooks.getPlacement(9).has_value());
    EXPECT_FALSE(hooks.getPlacement(-1).has_value());
    hooks.setPlacement(9, app::Placement{});  // out of range: ignored

    EXPECT_FALSE(hooks.rememberWindowSizes());
    core::app().RememberWindowSizes = 1;
    EXPECT_TRUE(hooks.rememberWindowSizes());
}

TEST_F(ShellHookDefaults, MessageWindowReadsTheCalculationLog) {
    auto& hooks = app::shellHooks();
    hooks.clearCalcMessages();
    EXPECT_EQ(hooks.messageCount(), 0);
    EXPECT_EQ(hooks.messageLinkKind(1), -1);
    core::AddCalcMessage("first", 0, -1, -1, -1, -1, -1);
    EXPECT_EQ(hooks.messageCount(), core::app().MessageCount);
    EXPECT_EQ(hooks.messageText(), core::app().MessageText);
    EXPECT_NE(hooks.messageText().find("first"), std::string::npos);
    EXPECT_EQ(hooks.messageLinkKind(0), -1);
    EXPECT_EQ(hooks.messageLinkKind(hooks.messageCount() + 1), -1);
}

}  // namespace
