#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tml_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(SettingsFile, MissingFileGivesDefaults) {
    platform::Settings s("TARMELIN_V7");
    EXPECT_EQ(s.File(), dir_ / "TARMELIN_V7.ini");
    EXPECT_EQ(s.Get("View", "GridMode", "2"), "2");
    EXPECT_FALSE(s.Contains("View", "GridMode"));
}

TEST_F(SettingsFile, RoundTripsThroughTheFileAndIgnoresCase) {
    {
        platform::Settings s("TARMELIN_V7");
        s.Set("StartUp", "RecentFile1", "C:\\data\\a b=c.Jdt");
        s.Set("View", "GridMode", "3");
        s.Set("view", "gridmode", "1");  // same key
        ASSERT_TRUE(s.Flush());
    }
    platform::Settings again("TARMELIN_V7");
    EXPECT_EQ(again.Get("STARTUP", "recentfile1", ""), "C:\\data\\a b=c.Jdt");
    EXPECT_EQ(again.Get("View", "GridMode", "2"), "1");
    // Another application has its own file.
    platform::Settings sub("TMLSUB");
    EXPECT_EQ(sub.Get("View", "GridMode", "x"), "x");
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, LineBreaksInAValueCannotBreakTheFile) {
    {
        platform::Settings s("TMLSUB");
        s.Set("S", "K", "one\r\n[Evil]\nX=1");
        ASSERT_TRUE(s.Flush());
    }
    platform::Settings again("TMLSUB");
    EXPECT_EQ(again.Get("S", "K", ""), "one  [Evil] X=1");
    EXPECT_FALSE(again.Contains("Evil", "X"));
}

TEST_F(SettingsFile, ReadsHandWrittenFileWithCrLfAndComments) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "TMLSUB.ini") << "; comment\r\n[View]\r\n GridMode = 3\r\nnoise\r\n";
    platform::Settings s("TMLSUB");
    EXPECT_EQ(s.Get("View", "GridMode", ""), " 3");
}

TEST(Settings, RefusesApplicationNamesThatAreNotPlainFileNames) {
    EXPECT_THROW(platform::Settings("../x"), std::invalid_argument);
    EXPECT_THROW(platform::Settings(""), std::invalid_argument);
}

TEST_F(SettingsFile, UnwritableFolderReportsFalse) {
    std::filesystem::create_directories(dir_.parent_path());
    std::ofstream(dir_) << "a file where the folder should be";
    platform::Settings s("TMLSUB");
    s.Set("A", "B", "C");
    EXPECT_FALSE(s.Flush());
    std::filesystem::remove(dir_);
}

}  // namespace
