#include "platform/key_locks.h"

#include <gtest/gtest.h>

namespace {

using platform::LockIndicators;
using platform::LockKey;
using platform::LockKeyTracker;
using platform::LockStates;

TEST(LockKeys, PressesTurnTheStatesOverWhereTheDisplayCannotTell) {
    LockKeyTracker tracker;
    EXPECT_EQ(tracker.States(), LockStates{});
    tracker.Pressed(LockKey::Caps);
    tracker.Pressed(LockKey::Insert);
    EXPECT_EQ(tracker.States(), (LockStates{true, false, true}));
    tracker.Pressed(LockKey::Kana);
    tracker.Pressed(LockKey::Caps);
    EXPECT_EQ(tracker.States(), (LockStates{false, true, true}));
    // An answer with nothing in it changes nothing.
    tracker.Indicators({});
    EXPECT_EQ(tracker.States(), (LockStates{false, true, true}));
}

TEST(LockKeys, TheIndicatorsOutrankTheCountedPresses) {
    LockKeyTracker tracker;
    tracker.Indicators(LockIndicators{true, std::nullopt});
    EXPECT_EQ(tracker.States(), (LockStates{true, false, false}));
    // Caps Lock is known: a press waits for the indicator; Kana is counted.
    tracker.Pressed(LockKey::Caps);
    tracker.Pressed(LockKey::Kana);
    EXPECT_EQ(tracker.States(), (LockStates{true, true, false}));
    tracker.Indicators(LockIndicators{false, false});
    EXPECT_EQ(tracker.States(), (LockStates{false, false, false}));
    // Insert has no indicator: its presses always count.
    tracker.Pressed(LockKey::Insert);
    EXPECT_TRUE(tracker.States().insert);
}

}  // namespace
