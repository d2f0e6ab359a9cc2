#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/tests/read_bounds.h"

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
// the store opens empty, says why, and nothing waits on a FIFO or reads /dev/zero or the file
// beyond the bound (the reading takes next to no bytes).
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
        std::optional<platformtest::FifoRelease> waited;  // lets a reader that waits go
        if (fs::is_fifo(file)) waited.emplace(file.string());
        const std::uint64_t before = platformtest::BytesReadSoFar();
        const platform::Settings s("TARMELIN_V7");
        EXPECT_LT(platformtest::BytesReadSoFar() - before, platformtest::kRefusalReadBytes);
        if (waited) {
            EXPECT_EQ(waited->ReadersLetGo(), 0) << "the FIFO was opened to be read";
        }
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

// Every key is found through a map: a file of 100,000 keys is read and looked through at a
// name compared or so for each key asked for, where a search of each key along its section
// compared thousands (and took over a minute).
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
    const uint64_t compared = platform::Settings::NamesCompared();
    const platform::Settings s("TARMELIN_V7");
    int asked = 0, found = 0;
    for (int k = 0; k < kKeys; k += 97, ++asked)
        if (s.Get("startup", "KEY" + std::to_string(k), "") == "value " + std::to_string(k))
            ++found;
    // Reading the file, taking its section apart and finding the keys: a few comparisons for
    // each key asked for (its section's name and its own), none for each key of the file.
    EXPECT_LE(platform::Settings::NamesCompared() - compared, 4u * asked);
    EXPECT_EQ(found, (kKeys + 96) / 97);
    EXPECT_EQ(s.Get("StartUp", "Key7", ""), "last one");
    EXPECT_EQ(s.Get("View", "GridMode", ""), "3");
    EXPECT_EQ(s.Entries("StartUp").size(), static_cast<size_t>(kKeys));
    EXPECT_EQ(s.Entries("StartUp").front(),
              (std::pair<std::string, std::string>{"Key0", "value 0"}));
}

// A section nobody asks for (another program's) is kept as its lines were read and written
// back so: its keys and values, a key written twice with both its values, whatever settings of
// ours changed beside it. Asked for, it reads as any other: the last value counts.
TEST_F(SettingsFile, ASectionNobodyAsksForIsWrittenBackAsRead) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "TARMELIN_V7.ini", std::ios::binary)
        << "[Other]\r\n  Width = 12 \r\nwidth=13\r\n; a note\r\nPath=C:\\a b=c\r\n"
        << "[StartUp]\r\nRecentFile1=/a.Jdt\r\n";
    {
        platform::Settings s("TARMELIN_V7");
        s.Set("StartUp", "RecentFile1", "/b.Jdt");
        EXPECT_EQ(s.Text(),
                  "[Other]\nWidth= 12 \nwidth=13\nPath=C:\\a b=c\n\n"
                  "[StartUp]\nRecentFile1=/b.Jdt\n\n");
        ASSERT_TRUE(s.Flush());
    }
    const platform::Settings again("TARMELIN_V7");
    EXPECT_EQ(again.Get("other", "WIDTH", ""), "13");
    EXPECT_EQ(again.Get("Other", "Path", ""), "C:\\a b=c");
    EXPECT_EQ(again.Entries("Other"), (std::vector<std::pair<std::string, std::string>>{
                                          {"Width", "13"}, {"Path", "C:\\a b=c"}}));
    EXPECT_EQ(again.Get("StartUp", "RecentFile1", ""), "/b.Jdt");
}

// Lines end in CR LF, LF or CR alone, as an editor may have left them, and a byte-order mark
// may stand first: each reads the same settings.
TEST_F(SettingsFile, EveryKindOfLineEndReadsTheSame) {
    std::filesystem::create_directories(dir_);
    const std::string lines[] = {"[StartUp]", "RecentFile1=/home/u/a b.Jdt", "; note", "", "[View]",
                                 "GridMode=3"};
    struct Case {
        const char* what;
        std::string start, end;
    };
    const Case cases[] = {
        // Neighbours differ in size: each file is another to the store at any clock.
        {"CR alone", "", "\r"},
        {"CR LF", "", "\r\n"},
        {"CR alone, byte-order mark", "\xEF\xBB\xBF", "\r"},
        {"LF", "", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.start;
        for (const std::string& line : lines) text += line + c.end;
        std::filesystem::remove(dir_ / "TMLSUB.ini");
        std::ofstream(dir_ / "TMLSUB.ini", std::ios::binary) << text;
        const platform::Settings s("TMLSUB");
        EXPECT_FALSE(s.PassedOver());
        EXPECT_EQ(s.Get("StartUp", "RecentFile1", ""), "/home/u/a b.Jdt");
        EXPECT_EQ(s.Get("View", "GridMode", ""), "3");
        EXPECT_EQ(s.Text(), "[StartUp]\nRecentFile1=/home/u/a b.Jdt\n\n[View]\nGridMode=3\n\n");
    }
}

// A file that cannot be read whole and clean is passed over as a damaged one: nothing of it is
// taken (a key after a section name cut short would land in the section before), and the
// caller learns so.
TEST_F(SettingsFile, AFileNotReadWholeAndCleanIsDamaged) {
    std::filesystem::create_directories(dir_);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"section without ]", "[View]\nGridMode=3\n[StartUp\nRecentFile1=/a.Jdt\n"},
        {"NUL bytes", "[View]\nGridMode=3\n" + std::string("\0\0\0", 3)},
        {"binary garbage", "[View]\nGridMode=3\n\x01\x9c\xff\x1b[2J\x7f=\x02\n"},
        {"key of no section", "GridMode=3\n[View]\nGrayScale=70\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "TMLSUB.ini");
        std::ofstream(dir_ / "TMLSUB.ini", std::ios::binary) << c.bytes;
        const platform::Settings s("TMLSUB");
        EXPECT_TRUE(s.Damaged());
        EXPECT_TRUE(s.PassedOver());
        EXPECT_EQ(s.ReadFault(), platform::FileReadFault::None);
        EXPECT_EQ(s.Get("View", "GridMode", "2"), "2");
        EXPECT_EQ(s.Text(), "");
    }
    // What the program writes is always read clean again, control characters and all.
    std::filesystem::remove(dir_ / "TMLSUB.ini");
    {
        platform::Settings s("TMLSUB");
        s.Set("StartUp", "RecentFile1",
              std::string("/a\x01"
                          "b\x7f\tc.Jdt"));
        ASSERT_TRUE(s.Flush());
    }
    const platform::Settings again("TMLSUB");
    EXPECT_FALSE(again.PassedOver());
    EXPECT_EQ(again.Get("StartUp", "RecentFile1", ""), "/a b \tc.Jdt");
}

// The stores of one application share what was read: a value set in one is seen by a store
// opened later, and Changed() tells whether the file holds what the store holds. A file that
// another program rewrote is read again.
TEST_F(SettingsFile, StoresShareWhatWasReadAndSeeAnotherProgramsWrite) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "TMLSUB.ini", std::ios::binary) << "[StartUp]\nFirstPage=1\n";
    platform::Settings first("TMLSUB");
    EXPECT_FALSE(first.Changed());
    first.Set("StartUp", "FirstPage", "1");  // the value it holds already
    EXPECT_FALSE(first.Changed());
    first.Set("StartUp", "FirstPage", "5");
    EXPECT_TRUE(first.Changed());
    const platform::Settings second("TMLSUB");
    EXPECT_EQ(second.Get("StartUp", "FirstPage", ""), "5");
    EXPECT_TRUE(second.Changed());
    ASSERT_TRUE(first.Flush());
    EXPECT_FALSE(second.Changed());

    // Another program writes the file (another size, so its stamp differs at any clock).
    std::ofstream(dir_ / "TMLSUB.ini", std::ios::binary | std::ios::trunc)
        << "[StartUp]\nFirstPage=12\n";
    const platform::Settings third("TMLSUB");
    EXPECT_EQ(third.Get("StartUp", "FirstPage", ""), "12");
    EXPECT_FALSE(third.Changed());
}

// The settings file is replaced as every file of the user's is: a link of the user's stays a
// link and the file it leads to holds the new settings, keeping its mode.
TEST_F(SettingsFile, ALinkedSettingsFileStaysALink) {
    std::filesystem::create_directories(dir_ / "kept");
    std::ofstream(dir_ / "kept" / "tmlsub.ini", std::ios::binary) << "[StartUp]\nFirstPage=1\n";
    ::chmod((dir_ / "kept" / "tmlsub.ini").c_str(), 0600);
    std::filesystem::create_symlink("kept/tmlsub.ini", dir_ / "TMLSUB.ini");
    {
        platform::Settings s("TMLSUB");
        s.Set("StartUp", "FirstPage", "7");
        ASSERT_TRUE(s.Flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "TMLSUB.ini"));
    std::ifstream in(dir_ / "kept" / "tmlsub.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("FirstPage=7"), std::string::npos) << text;
    struct stat st {};
    ::stat((dir_ / "kept" / "tmlsub.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(platform::Settings("TMLSUB").Get("StartUp", "FirstPage", ""), "7");
}

}  // namespace
