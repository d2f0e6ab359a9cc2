/*
 * Checks that the settings and message log hooks work on the shared records in core::app(). Values
 * go in through a hook and are read from the record, or the other way round, so both sides must
 * agree on one state. The fixture resets that state before and after each test, which the opening
 * checks for an empty slot rely on.
 */
#include "shell/shell_hooks.h"
#include "app/program_state.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/message_log.h"

namespace {

class ShellHookDefaults : public ::testing::Test {
  protected:
    void SetUp() override { app::ResetProgramState(); }
    void TearDown() override { app::ResetProgramState(); }
};

// The window placements go through the settings store's records: a normal window keeps its
// rectangle, a maximised one only its state, and an empty record reads as none.
TEST_F(ShellHookDefaults, PlacementsUseTheSharedRecords) {
    EXPECT_FALSE(app::settingsHooks().getPlacement(3).has_value());
    app::settingsHooks().setPlacement(
        3, app::Placement{app::WindowRect{150, 300, 6000, 4500}, app::kStateNormal});
    const core::WindowPlacement& r = core::app().WindowPlacements[3];
    EXPECT_EQ(r.Left, 150);
    EXPECT_EQ(r.Top, 300);
    EXPECT_EQ(r.Width, 6000);
    EXPECT_EQ(r.Height, 4500);
    // The 0, 0, 99, 99 passed here must be dropped: reading back gives the new state with the 150,
    // 300, 6000, 4500 stored by the call before.
    app::settingsHooks().setPlacement(
        3, app::Placement{app::WindowRect{0, 0, 99, 99}, app::kStateMaximised});
    const auto back = app::settingsHooks().getPlacement(3);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rect, (app::WindowRect{150, 300, 6000, 4500}));
    EXPECT_EQ(back->state, app::kStateMaximised);
    EXPECT_FALSE(app::settingsHooks().getPlacement(9).has_value());
    EXPECT_FALSE(app::settingsHooks().getPlacement(-1).has_value());
    app::settingsHooks().setPlacement(9, app::Placement{});  // out of range: ignored

    EXPECT_FALSE(app::settingsHooks().rememberWindowSizes());
    core::app().RememberWindowSizes = 1;
    EXPECT_TRUE(app::settingsHooks().rememberWindowSizes());
}

TEST_F(ShellHookDefaults, MessageWindowReadsTheCalculationLog) {
    app::messageLogHooks().clearCalcMessages();
    EXPECT_EQ(app::messageLogHooks().messageCount(), 0);
    EXPECT_EQ(app::messageLogHooks().messageLinkKind(1), -1);
    core::AddCalcMessage("first", 0, -1, -1, -1, -1, -1);
    // Compared with the record's own count, not with 1, so the test does not fix how many entries
    // one added message makes.
    EXPECT_EQ(app::messageLogHooks().messageCount(), core::app().MessageCount);
    EXPECT_EQ(app::messageLogHooks().messageText(), core::app().MessageText);
    EXPECT_NE(app::messageLogHooks().messageText().find("first"), std::string::npos);
    // Numbers just outside 1 to messageCount() give -1, as number 1 does while the log is empty.
    EXPECT_EQ(app::messageLogHooks().messageLinkKind(0), -1);
    EXPECT_EQ(app::messageLogHooks().messageLinkKind(app::messageLogHooks().messageCount() + 1),
              -1);
}

}  // namespace
