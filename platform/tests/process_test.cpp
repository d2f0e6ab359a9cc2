#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

TEST(Process, RunsAProgramAndGivesItsExitCode) {
    platform::Process p;
    ASSERT_TRUE(p.Start("true", {})) << p.Error();
    EXPECT_EQ(p.Wait(), 0);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), 0);

    platform::Process q;
    ASSERT_TRUE(q.Start("false", {}));
    EXPECT_EQ(q.Wait(), 1);
}

// Arguments reach the program as they stand: nothing is interpreted by a shell.
TEST(Process, PassesArgumentsWithoutAShell) {
    auto marker = std::filesystem::temp_directory_path() / "tml_process_marker";
    std::filesystem::remove(marker);
    platform::Process p;
    const std::string text = "x; touch " + marker.string();
    ASSERT_TRUE(p.Start("/bin/test", {text, "=", text}));
    EXPECT_EQ(p.Wait(), 0);  // the two texts compare equal
    EXPECT_FALSE(std::filesystem::exists(marker));

    platform::Process q;
    ASSERT_TRUE(q.Start("test", {"a b", "=", "a"}));
    EXPECT_EQ(q.Wait(), 1);
}

TEST(Process, PollsKillsAndSleeps) {
    platform::Process p;
    ASSERT_TRUE(p.Start("sleep", {"10"}));
    EXPECT_GT(p.Id(), 0);
    EXPECT_TRUE(p.Running());
    EXPECT_EQ(p.ExitCode(), std::nullopt);
    EXPECT_FALSE(p.Start("true", {}));  // still running
    // The kill ended it, not its own end ten seconds on: that would have given 0.
    p.Kill();
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), 128 + 9);

    // A sleep is never shorter than asked; a loaded machine only makes it longer.
    const auto start = std::chrono::steady_clock::now();
    platform::SleepMilliseconds(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(Process, ReportsAProgramThatCannotStart) {
    platform::Process p;
    EXPECT_FALSE(p.Start("/no/such/program", {}));
    EXPECT_FALSE(p.Error().empty());
    EXPECT_FALSE(p.Start("tml-no-such-program", {}));
    EXPECT_FALSE(p.Start("", {}));
    EXPECT_EQ(p.Wait(), -1);
    EXPECT_EQ(p.ExitCode(), std::nullopt);
}

TEST(Process, StartsInTheGivenFolder) {
    auto dir = std::filesystem::temp_directory_path();
    std::ofstream(dir / "tml_process_here") << "x";
    platform::Process p;
    ASSERT_TRUE(p.Start("test", {"-f", "tml_process_here"}, dir.string()));
    EXPECT_EQ(p.Wait(), 0);
    platform::Process q;
    ASSERT_TRUE(q.Start("test", {"-f", "tml_process_here"}, "/"));
    EXPECT_EQ(q.Wait(), 1);
    std::filesystem::remove(dir / "tml_process_here");
}

}  // namespace
