#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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

// What stands in the settings file's place but is no settings file is passed over at once:
// the store opens empty, says why, and nothing waits on a FIFO or reads /dev/zero.
TEST_F(SettingsFile, ASpecialFileInItsPlaceIsPassedOverAtOnce) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_);
    const fs::path file = dir_ / "TARMELIN_V7.ini";
    struct Case {
        const char* what;
        std::function<void()> make;
        platform::FileReadFault fault;
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         platform::FileReadFault::NotRegular},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
         platform::FileReadFault::NotRegular},
        {"folder", [&] { fs::create_directory(file); }, platform::FileReadFault::NotRegular},
        {"beyond the bound",
         [&] {
             std::ofstream(file) << "[View]\nGridMode=3\n";
             fs::resize_file(file, platform::Settings::kMaxSettingsFileBytes + 1);  // sparse
         },
         platform::FileReadFault::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make();
        const auto start = std::chrono::steady_clock::now();
        const platform::Settings s("TARMELIN_V7");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(s.PassedOver());
        EXPECT_EQ(s.ReadFault(), c.fault);
        EXPECT_EQ(s.Get("View", "GridMode", "2"), "2");
        EXPECT_EQ(s.Text(), "");
    }
    fs::remove_all(file);
    const platform::Settings none("TARMELIN_V7");
    EXPECT_FALSE(none.PassedOver());
    EXPECT_EQ(none.ReadFault(), platform::FileReadFault::Missing);
}

// Every key is found through a map: a file of 100,000 keys is read and looked through in a
// fraction of the time a search of each key along its section took (over a minute).
TEST_F(SettingsFile, AHundredThousandKeysCostLittle) {
    std::filesystem::create_directories(dir_);
    constexpr int kKeys = 100000;
    {
        std::ofstream out(dir_ / "TARMELIN_V7.ini", std::ios::binary);
        out << "[StartUp]\r\n";
        for (int k = 0; k < kKeys; ++k) out << "Key" << k << "=value " << k << "\r\n";
        out << "key7=last one\r\n";  // the same key again, in other letters: the last value counts
        out << "[View]\r\nGridMode=3\r\n";
    }
    const auto start = std::chrono::steady_clock::now();
    const platform::Settings s("TARMELIN_V7");
    int found = 0;
    for (int k = 0; k < kKeys; k += 97)
        if (s.Get("startup", "KEY" + std::to_string(k), "") == "value " + std::to_string(k))
            ++found;
    const auto spent = std::chrono::steady_clock::now() - start;
    // Generous for a sanitizer build on a busy machine; the quadratic search took minutes.
    EXPECT_LT(spent, std::chrono::seconds(5));
    EXPECT_EQ(found, (kKeys + 96) / 97);
    EXPECT_EQ(s.Get("StartUp", "Key7", ""), "last one");
    EXPECT_EQ(s.Get("View", "GridMode", ""), "3");
    EXPECT_EQ(s.Entries("StartUp").size(), static_cast<size_t>(kKeys));
    EXPECT_EQ(s.Entries("StartUp").front(),
              (std::pair<std::string, std::string>{"Key0", "value 0"}));
}

}  // namespace
