/*
 * Pins down how the core path helpers split, validate and look up file names, and how the file
 * operations report their results. The text tests compare strings and leave the disk alone. The
 * disk tests share a fixture that gives each test a fresh scratch folder, and some read back the
 * message boxes from the headless UI. Several of them pass one target in two spellings, native and
 * Windows style with a drive and backslashes, and expect the same file or folder to be found.
 */
#include "core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

TEST(PathTexts, SplitWindowsPaths) {
    struct Case {
        std::string path, folder, name, stripped, extension;
    };
    // These four functions look for the dot in the whole text, so "C:\a.b\c" strips to "C:\a" and
    // leaves ".b\c" as its extension. Without a separator the folder part is the whole text, as
    // for "a.Jdt", while "C:abc" gives the drive root. Full-width separators and dots split a path
    // too.
    const Case cases[] = {
        {"C:\\data\\a.Jdt", "C:\\data\\", "a.Jdt", "C:\\data\\a", ".Jdt"},
        {"a.Jdt", "a.Jdt", "a.Jdt", "a", ".Jdt"},
        {"C:\\", "C:\\", "", "C:\\", ""},
        {"C:abc", "C:\\", "C:abc", "C:abc", ""},
        {"C:\\a.b\\c", "C:\\a.b\\", "c", "C:\\a", ".b\\c"},
        {"C:\\data\\a", "C:\\data\\", "a", "C:\\data\\a", ""},
        {"木造＼計画．Jdt", "木造＼", "木造＼計画．Jdt", "木造＼計画", "．Jdt"},
        // A native path: its "\\" are characters of the name.
        {"/home/u/a\\b.Jdt", "/home/u/", "a\\b.Jdt", "/home/u/a\\b", ".Jdt"},
        {"/home/u/\\c.Jdt", "/home/u/", "\\c.Jdt", "/home/u/\\c", ".Jdt"},
        {"C:/data\\a.Jdt", "C:/data\\", "a.Jdt", "C:/data\\a", ".Jdt"},
        {"/home/u/a.jdt", "/home/u/", "a.jdt", "/home/u/a", ".jdt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::FolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(core::FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(core::StripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(core::FileExtension(c.path), c.extension) << c.path;
    }
}

// Names built from a data file's name (backups, versioned copies) look for the dot in the file
// name only, so that a dotted folder keeps its name.
TEST(PathTexts, FileNameExtensionIgnoresDottedFolders) {
    struct Case {
        std::string path, stripped, extension;
    };
    // The first path gets another answer than in the test above, because its only dot belongs to
    // the folder. Of several dots in a name the last one counts, so "house.tar.Jdt" loses only
    // ".Jdt".
    const Case cases[] = {
        {"C:\\a.b\\c", "C:\\a.b\\c", ""},
        {"/home/u/v1.2/house.Jdt", "/home/u/v1.2/house", ".Jdt"},
        {"house.tar.Jdt", "house.tar", ".Jdt"},
        {"木造＼計画．Jdt", "木造＼計画", "．Jdt"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::StripFileExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(core::FileNameExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathTexts, TrimAtNul) {
    // The explicit length 7 keeps the NUL and "def" in the string; built from the bare literal it
    // would end at "abc".
    EXPECT_EQ(core::TrimAtNul(std::string("abc\0def", 7)), "abc");
    // A text without a NUL gives an empty result, not the text itself.
    EXPECT_EQ(core::TrimAtNul("abc"), "");
}

// A file name base is judged by its characters; nothing is created, so no name can harm the
// program's own work files and none can leave the folder.
TEST(ValidFileNamePrefix, JudgesByCharacters) {
    struct Case {
        std::string text, prefix;
    };
    // The result is the longest start of the text that can serve as a name, not a yes or no. A
    // reserved device name is shortened by a character, so "CON" becomes "CO", and trailing dots
    // and blanks are dropped. Dots inside a name stay, as in "a..b", and 300 characters are cut to
    // 251.
    const Case cases[] = {
        {"Plan:A", "Plan"},   {"ab?", "ab"},
        {"PRINT", "PRINT"},   {"MESSAGE", "MESSAGE"},
        {"../etc", ""},       {"..", ""},
        {"a/b", "a"},         {"x\\y", "x"},
        {"a*b", "a"},         {"木造住宅A", "木造住宅A"},
        {"a..b", "a..b"},     {"name. ", "name"},
        {"CON", "CO"},        {"com1", "com"},
        {"a<b>", "a"},        {"", ""},
        {"tab\there", "tab"}, {"a|b", "a"},
        {"\"q\"", ""},        {std::string(300, 'x'), std::string(251, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ValidFileNamePrefix(c.text), c.prefix) << c.text;
}

// Every test starts with an empty "Data" folder inside dir_. Tests that count message boxes also
// rely on none being left from an earlier test.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("tml_paths_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would
        // upset the checks for missing ones.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line runs. A missing parent folder is not created and raises no error here.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    // A file that cannot be opened reads as "", the same as an empty one.
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<platform::ShownBox>& Shown() { return platform::headless()->Shown(); }
    fs::path dir_;
};

TEST_F(FilesTest, FolderExists) {
    EXPECT_FALSE(core::FolderExists(""));
    EXPECT_TRUE(core::FolderExists(dir_.string()));
    EXPECT_TRUE(core::FolderExists(dir_.string() + "/Data/"));
    EXPECT_TRUE(core::FolderExists(dir_.string() + "/DATA"));            // letter case is ignored
    EXPECT_TRUE(core::FolderExists("C:" + dir_.string() + "\\DATA\\"));  // a Windows path
    EXPECT_FALSE(core::FolderExists(dir_.string() + "/Missing"));
    Write(dir_ / "file.txt", "x");
    EXPECT_FALSE(core::FolderExists(dir_.string() + "/file.txt"));
}

TEST_F(FilesTest, FreeDiskSpace) {
    // A path of this server form gets a fixed huge figure instead of a measured one.
    EXPECT_EQ(core::FreeDiskSpace("\\\\server"), 3e38f);
    EXPECT_GT(core::FreeDiskSpace("C"), 0.0f);
    EXPECT_GT(core::FreeDiskSpace(dir_.string()), 0.0f);
    EXPECT_GT(core::FreeDiskSpace("/"), 0.0f);
    EXPECT_EQ(core::FreeDiskSpace(""), 0.0f);
    // A folder that does not exist counts as no space, like the empty path.
    EXPECT_EQ(core::FreeDiskSpace((dir_ / "no" / "such").string()), 0.0f);
}

TEST_F(FilesTest, LongPathNameGivesTheNameOnDisk) {
    Write(dir_ / "Data" / "Plan.Jdt", "x");
    // Folder and file name are both matched without regard to case, and the result carries the
    // spelling on disk. The drive in the next call is left out of the result, and a file that is
    // not found gives "".
    EXPECT_EQ(core::LongPathName(dir_.string() + "/data/PLAN.JDT"),
              (dir_ / "Data" / "Plan.Jdt").string());
    EXPECT_EQ(core::LongPathName("C:" + dir_.string() + "\\data\\PLAN.JDT"),
              (dir_ / "Data" / "Plan.Jdt").string());
    EXPECT_EQ(core::LongPathName(dir_.string() + "/data/other.jdt"), "");
    EXPECT_EQ(core::LongPathName(""), "");
}

TEST_F(FilesTest, DeleteFileChecked) {
    fs::path file = dir_ / "Data" / "Old.bak";
    Write(file, "x");
    EXPECT_EQ(core::DeleteFileChecked(dir_.string() + "/data/old.BAK"), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(core::DeleteFileChecked(file.string()), 0);  // missing: no failure, no box
    EXPECT_TRUE(Shown().empty());

    std::string folder = (dir_ / "Data").string();
    // "Data" is empty by now, so a plain filesystem remove would succeed in deleting it. The
    // folder must be refused, kept and reported in one box.
    EXPECT_EQ(core::DeleteFileChecked(folder), -1);
    EXPECT_TRUE(fs::exists(dir_ / "Data"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "\"" + folder + "\" の削除に失敗しました。\r\n");
    EXPECT_EQ(Shown()[0].icon, platform::BoxIcon::Critical);
}

TEST_F(FilesTest, ShowCannotWrite) {
    core::ShowCannotWrite("C:\\x\\a.Jdt");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "書き込み出来ません。\r\n(C:\\x\\a.Jdt)");
    EXPECT_EQ(Shown()[0].icon, platform::BoxIcon::Warning);
    EXPECT_EQ(Shown()[0].buttons, platform::BoxButtons::Ok);
}

TEST_F(FilesTest, ShellFileOperationCopies) {
    Write(dir_ / "a.Jdt", "one");
    Write(dir_ / "b.Jdt", "two");
    Write(dir_ / "c.txt", "three");
    fs::create_directories(dir_ / "Backup");
    std::string base = dir_.string() + "/";
    // An existing folder as target receives the file under its name on disk, "a.Jdt", not under
    // the spelling "A.jdt" of the request.
    EXPECT_EQ(core::ShellFileOperation(0, base + "A.jdt", base + "backup", 0), 0);
    EXPECT_EQ(Read(dir_ / "Backup" / "a.Jdt"), "one");
    Write(dir_ / "a.Jdt", "changed");
    // A backup folder written on Windows.
    EXPECT_EQ(core::ShellFileOperation(0, base + "a.Jdt", "C:" + dir_.string() + "\\BACKUP\\", 0),
              0);
    EXPECT_EQ(Read(dir_ / "Backup" / "a.Jdt"), "changed");  // replaced
    // The pattern ignores case as well, so "*.jdt" takes both .Jdt files and leaves c.txt behind.
    EXPECT_EQ(core::ShellFileOperation(0, base + "*.jdt", base + "Data", 0), 0);
    EXPECT_TRUE(fs::exists(dir_ / "Data" / "a.Jdt"));
    EXPECT_TRUE(fs::exists(dir_ / "Data" / "b.Jdt"));
    EXPECT_FALSE(fs::exists(dir_ / "Data" / "c.txt"));
    // No folder "copy.Jdt" exists, so the target is taken as the new file's name.
    EXPECT_EQ(core::ShellFileOperation(0, base + "b.Jdt", base + "copy.Jdt", 0), 0);
    EXPECT_EQ(Read(dir_ / "copy.Jdt"), "two");
    // A missing source gives 2 and a missing target folder gives 3, the numbers Windows uses for
    // file not found and path not found.
    EXPECT_EQ(core::ShellFileOperation(0, base + "none.Jdt", base + "Data", 0), 2);
    EXPECT_EQ(core::ShellFileOperation(0, base + "a.Jdt", base + "Nowhere/x.Jdt", 0), 3);
}

TEST(SpecialFolders, DocumentsFolder) {
    const char* saved = std::getenv("XDG_DOCUMENTS_DIR");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether the variable was set.
    std::string previous = saved ? saved : "";
    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    // A failed EXPECT lets the test go on, so the variable is restored either way; an ASSERT would
    // return before that.
    EXPECT_EQ(core::SpecialFolderPath(core::kDocumentsFolderId), "/srv/docs");
    if (saved)
        setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(core::SpecialFolderPath(9999), "");
}

}  // namespace
