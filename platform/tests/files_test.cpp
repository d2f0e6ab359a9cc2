#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FilesBoundary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tml_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Work" / "Sub");
        std::ofstream(dir_ / "Work" / "Plan.Jdt") << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(NativePath, ConvertsWindowsSeparatorsAndDrives) {
    struct Case {
        std::string windows, native;
    };
    const Case cases[] = {
        {"C:\\data\\a.Jdt", "/data/a.Jdt"},
        {"c:", ""},
        {"data\\a.Jdt", "data/a.Jdt"},
        {"/home/u/Documents\\TARMELIN\\", "/home/u/Documents/TARMELIN/"},
        {"", ""},
        {"1:\\x", "1:/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::NativePath(c.windows), c.native) << c.windows;
}

TEST_F(FilesBoundary, LooksNamesUpWithoutRegardToCase) {
    EXPECT_EQ(platform::FindNameInFolder(dir_ / "Work", "PLAN.jdt"), "Plan.Jdt");
    EXPECT_EQ(platform::FindNameInFolder(dir_ / "Work", "Plan.Jdt"), "Plan.Jdt");
    EXPECT_EQ(platform::FindNameInFolder(dir_ / "Work", "other"), std::nullopt);
    EXPECT_EQ(platform::FindNameInFolder(dir_ / "Missing", "x"), std::nullopt);

    std::string base = dir_.string();
    EXPECT_EQ(platform::ResolvePath(base + "/WORK/plan.JDT"), dir_ / "Work" / "Plan.Jdt");
    EXPECT_EQ(platform::ResolvePath(base + "/work/SUB/"), dir_ / "Work" / "Sub" / "");
    // A file to be created keeps its own name in the folder found on disk.
    EXPECT_EQ(platform::ResolvePath(base + "/work/New.Jdt"), dir_ / "Work" / "New.Jdt");
    EXPECT_EQ(platform::ResolvePath(base + "/none/New.Jdt"), dir_ / "none" / "New.Jdt");
    // A Windows path written below a folder of the program's, made native where it is joined.
    EXPECT_EQ(platform::ResolvePath(platform::JoinWindowsPath(base, "WORK\\sub\\")),
              dir_ / "Work" / "Sub" / "");
    EXPECT_EQ(platform::ResolvePath(platform::JoinWindowsPath(base + "/", "work\\New.Jdt")),
              dir_ / "Work" / "New.Jdt");
}

// A "\\" in a path holding "/" is a character of a Linux name, whatever the folder holds: a
// folder named as the part before the "\\" does not make it a Windows path. A path from a
// drive, or one without "/", is a Windows path.
TEST_F(FilesBoundary, ABackslashIsACharacterOfALinuxName) {
    std::ofstream(dir_ / "Work" / "a\\b.Jdt") << "x";
    const std::string work = (dir_ / "Work").string();
    struct Case {
        std::string path;
        fs::path resolved;
    };
    const Case cases[] = {
        // Names of the folder listing, the one there and ones to be made beside it.
        {work + "/a\\b.Jdt", dir_ / "Work" / "a\\b.Jdt"},
        {work + "/A\\B.jdt", dir_ / "Work" / "a\\b.Jdt"},
        {work + "/x\\y.JDO", dir_ / "Work" / "x\\y.JDO"},
        {work + "/x\\y\\", dir_ / "Work" / "x\\y\\"},
        // Beside a folder named as the first part ("Sub"), to be made or found.
        {work + "/sub\\plan.jdt", dir_ / "Work" / "sub\\plan.jdt"},
        {work + "/Sub\\plan.JDO", dir_ / "Work" / "Sub\\plan.JDO"},
        {work + "/\\plan.jdt", dir_ / "Work" / "\\plan.jdt"},
        {work + "/..\\Work\\PLAN.JDT", dir_ / "Work" / "..\\Work\\PLAN.JDT"},
        // Windows paths through and through.
        {"C:\\no such root\\a\\b.Jdt", fs::path("/no such root/a/b.Jdt")},
        {"C:" + work + "/sub\\plan.jdt", dir_ / "Work" / "Sub" / "plan.jdt"},
        {"\\no such root\\x", fs::path("/no such root/x")},
        {"a\\b.Jdt", fs::path("a/b.Jdt")},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.path), c.resolved) << c.path;
}

// A relative path from a file written on Windows joined to a folder: native below a native
// folder, kept Windows below a Windows one; a path from a drive or the root stays as it is.
TEST(JoinWindowsPath, MakesTheRelativePartNativeBelowANativeFolder) {
    struct Case {
        std::string folder, relative, joined;
    };
    const Case cases[] = {
        {"/home/u/data", "sub\\a.J2O", "/home/u/data/sub/a.J2O"},
        {"/home/u/data/", "..\\b\\a.J2O", "/home/u/data/../b/a.J2O"},
        {"/home/u/data/", "a.J2O", "/home/u/data/a.J2O"},
        {"C:\\data", "sub\\a.J2O", "C:\\data\\sub\\a.J2O"},
        {"C:\\data\\", "a.J2O", "C:\\data\\a.J2O"},
        {"/home/u/data/", "C:\\x\\a.J2O", "C:\\x\\a.J2O"},
        {"/home/u/data/", "\\x\\a.J2O", "\\x\\a.J2O"},
        {"/home/u/data/", "/srv/a.J2O", "/srv/a.J2O"},
        {"", "sub\\a.J2O", "sub\\a.J2O"},
        {"/home/u/data/", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::JoinWindowsPath(c.folder, c.relative), c.joined)
            << c.folder << " + " << c.relative;
}

TEST_F(FilesBoundary, DocumentsAndTempFolders) {
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string savedDocs =
        std::getenv("XDG_DOCUMENTS_DIR") ? std::getenv("XDG_DOCUMENTS_DIR") : "";
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("HOME", dir_.c_str(), 1);
    EXPECT_EQ(platform::DocumentsFolder(), dir_.string());
    fs::create_directories(dir_ / "Documents");
    EXPECT_EQ(platform::DocumentsFolder(), (dir_ / "Documents").string());
    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    EXPECT_EQ(platform::DocumentsFolder(), "/srv/docs");
    unsetenv("XDG_DOCUMENTS_DIR");
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
    if (!savedDocs.empty()) setenv("XDG_DOCUMENTS_DIR", savedDocs.c_str(), 1);

    EXPECT_FALSE(platform::TempFolder().empty());
    EXPECT_TRUE(platform::FreeSpace(platform::TempFolder()).has_value());
    EXPECT_FALSE(platform::FreeSpace((dir_ / "none").string()).has_value());
}

}  // namespace

namespace {

TEST_F(FilesBoundary, AFileIsReleasedUnlessAnotherHolderLocksIt) {
    const fs::path file = dir_ / "Work" / "_print_.txt";
    EXPECT_TRUE(platform::FileReleased(file.string()));  // created empty when missing
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    const int writer = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_FALSE(platform::FileReleased(file.string()));
    ::flock(writer, LOCK_UN);
    ::close(writer);
    EXPECT_TRUE(platform::FileReleased(file.string()));
    EXPECT_FALSE(platform::FileReleased((dir_ / "Missing" / "x.txt").string()));
}

}  // namespace

namespace {

// A file chosen by the user is read only when it is a regular file: a folder, a FIFO (which a
// plain open would wait on for ever) or a missing file is refused at once with its fault, and
// a file beyond the reader's bound is refused before it is read.
TEST_F(FilesBoundary, OnlyRegularFilesAreReadWhole) {
    const fs::path fifo = dir_ / "Work" / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(dir_ / "Work" / "ten.txt", std::ios::binary) << "0123456789";
    struct Case {
        fs::path path;
        uint64_t bound;
        platform::FileReadFault fault;
        std::string bytes;
    };
    const Case cases[] = {
        {dir_ / "Work" / "ten.txt", UINT64_MAX, platform::FileReadFault::None, "0123456789"},
        {dir_ / "Work" / "ten.txt", 10, platform::FileReadFault::None, "0123456789"},
        {dir_ / "Work" / "ten.txt", 9, platform::FileReadFault::TooLarge, ""},
        {dir_ / "Work" / "Sub", UINT64_MAX, platform::FileReadFault::NotRegular, ""},
        {fifo, UINT64_MAX, platform::FileReadFault::NotRegular, ""},
        {dir_ / "Work" / "missing.txt", UINT64_MAX, platform::FileReadFault::Missing, ""},
        {dir_ / "Work" / "ten.txt" / "x", UINT64_MAX, platform::FileReadFault::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const platform::WholeFile read = platform::ReadRegularFile(c.path.string(), c.bound);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(platform::IsRegularFile(c.path.string()), c.path.filename() == "ten.txt");
    }
}

}  // namespace
