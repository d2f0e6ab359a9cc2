#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using platform::DataEntryKind;

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tml_data_folder_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void File(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    fs::path dir_;
};

// Which entries are data files and which are passed over: the extension in any letter case,
// other names left out; of names equal but for letter case the first readable file in byte
// order is the data file, whatever else (a folder) shares the name; the extension alone is
// no data file.
TEST_F(DataFolder, EachEntryGetsItsKindAndTwinsAreDecidedAmongRegularFilesInNameOrder) {
    File("b.jdt");
    File("a.JDT");
    File("notes.txt");
    File("x.Jdt.bak");
    File("Jdt");
    File(".jDT");
    fs::create_directories(dir_ / "Both.JDT");  // a folder before the file of its name
    File("both.Jdt");
    File("Twin.Jdt");
    File("TWIN.jdt");
    File("twin.Jdt");
    ASSERT_EQ(::mkfifo((dir_ / "p.Jdt").c_str(), 0600), 0);
    fs::create_symlink("p.Jdt", dir_ / "to fifo.Jdt");
    fs::create_symlink("b.jdt", dir_ / "to file.Jdt");

    struct Case {
        std::string name;
        DataEntryKind kind;
        std::string reason;
    };
    const std::string twinOfTwin =
        " only in letter case: its outputs would take that file's names, so it is not calculated";
    const std::vector<Case> cases = {
        {".jDT", DataEntryKind::BareExtension,
         "named by the extension alone: its outputs would have no name, so it is not calculated"},
        {"Both.JDT", DataEntryKind::Folder, "not a regular file (a folder), never opened"},
        {"TWIN.jdt", DataEntryKind::DataFile, ""},
        {"Twin.Jdt", DataEntryKind::CaseTwin, "differs from TWIN.jdt" + twinOfTwin},
        {"a.JDT", DataEntryKind::DataFile, ""},
        {"b.jdt", DataEntryKind::DataFile, ""},
        {"both.Jdt", DataEntryKind::DataFile, ""},
        {"p.Jdt", DataEntryKind::Fifo, "not a regular file (a FIFO), never opened"},
        {"to fifo.Jdt", DataEntryKind::Fifo, "not a regular file (a FIFO), never opened"},
        {"to file.Jdt", DataEntryKind::DataFile, ""},
        {"twin.Jdt", DataEntryKind::CaseTwin, "differs from TWIN.jdt" + twinOfTwin},
    };
    const platform::DataFolderListing listing = platform::ListDataFolder(dir_, ".Jdt");
    EXPECT_EQ(listing.fault, "");
    ASSERT_EQ(listing.entries.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(listing.entries[i].name, cases[i].name);
        EXPECT_EQ(listing.entries[i].kind, cases[i].kind);
        EXPECT_EQ(listing.entries[i].reason, cases[i].reason);
    }
    EXPECT_EQ(platform::DataFileNames(listing),
              (std::vector<std::string>{"TWIN.jdt", "a.JDT", "b.jdt", "both.Jdt", "to file.Jdt"}));
}

// A folder that cannot be listed says why, and lists nothing; a twin's reason names the
// first file escaped, so that it stays on its line.
TEST_F(DataFolder, AFolderNotListedSaysWhyAndATwinsReasonStaysOnItsLine) {
    const platform::DataFolderListing missing = platform::ListDataFolder(dir_ / "none", ".J2d");
    EXPECT_EQ(missing.fault, "No such file or directory");
    EXPECT_TRUE(missing.entries.empty());

    File("A\nB.J2D");
    File("a\nb.J2d");
    const platform::DataFolderListing listing = platform::ListDataFolder(dir_, ".J2d");
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[1].kind, DataEntryKind::CaseTwin);
    // The reason names the other file as it stands: its printer escapes the whole line.
    EXPECT_EQ(listing.entries[1].reason.rfind("differs from A\nB.J2D only in letter case", 0), 0u)
        << listing.entries[1].reason;
}

// A data file another user owns is never one of the runner's data files, nor the twin of one:
// another user's "House.Jdt" beside the runner's "house.Jdt" leaves the runner's calculated.
TEST_F(DataFolder, AnotherUsersFileIsPassedOverAndTwinsNoneOfTheRunners) {
    if (::geteuid() != 0) GTEST_SKIP() << "no file can be given to another user here (not root)";
    File("house.Jdt");
    File("House.Jdt");
    File("old.Jdt");
    ASSERT_EQ(::chown((dir_ / "House.Jdt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((dir_ / "old.Jdt").c_str(), 65534, 65534), 0);
    const platform::DataFolderListing listing = platform::ListDataFolder(dir_, ".Jdt");
    ASSERT_EQ(listing.entries.size(), 3u);
    const std::string foreign =
        "belongs to another user (uid 65534): only the user's own data files are calculated, so "
        "that no one else's file decides the user's outputs";
    EXPECT_EQ(listing.entries[0].name, "House.Jdt");
    EXPECT_EQ(listing.entries[0].kind, DataEntryKind::ForeignFile);
    EXPECT_EQ(listing.entries[0].reason, foreign);
    EXPECT_EQ(listing.entries[2].name, "old.Jdt");
    EXPECT_EQ(listing.entries[2].kind, DataEntryKind::ForeignFile);
    EXPECT_EQ(platform::DataFileNames(listing), (std::vector<std::string>{"house.Jdt"}));
}

}  // namespace
