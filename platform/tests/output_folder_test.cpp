#include "platform/output_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/private_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadOutput(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> EntryNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class OutputFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tml_outfolder_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "mine");
        std::ofstream(dir_ / "mine" / "a.out") << "the user's";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Data() const { return (dir_ / "data").string(); }
    fs::path dir_;
};

// Made when missing, with no write for others whatever the umask; then used.
TEST_F(OutputFolderTest, AMissingFolderIsMadeClosedToOthers) {
    const mode_t saved = ::umask(0);
    platform::OutputFolder out(Data(), "outdata");
    ::umask(saved);
    ASSERT_TRUE(out.IsOpen()) << out.Why();
    EXPECT_EQ(out.Path(), Data() + "/outdata/");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "data" / "outdata").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// A link (to a folder of the user's own), a folder others may write: each refused with why.
TEST_F(OutputFolderTest, ALinkOrAFolderOpenToOthersIsRefused) {
    struct Case {
        const char* what;
        fs::perms perms;  // of a folder "outdata"; none: a link to "mine"
        std::string why;
    };
    const Case cases[] = {
        {"a link", fs::perms::none, "is a symbolic link"},
        {"group-writable", fs::perms::owner_all | fs::perms::group_all, "may be written by others"},
        {"writable by all", fs::perms::all, "may be written by others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data" / "outdata");
        if (c.perms == fs::perms::none) {
            fs::create_directory_symlink(dir_ / "mine", dir_ / "data" / "outdata");
        } else {
            fs::create_directory(dir_ / "data" / "outdata");
            fs::permissions(dir_ / "data" / "outdata", c.perms);
        }
        platform::OutputFolder out(Data(), "outdata");
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(out.Why().rfind(c.why, 0), 0u) << out.Why();
        std::string error;
        EXPECT_FALSE(out.WriteEntry("a.out", "new", error));
        out.RemoveEntry("a.out");
        EXPECT_EQ(ReadOutput(dir_ / "mine" / "a.out"), "the user's");
    }
}

TEST_F(OutputFolderTest, AFolderOfAnotherUsersIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user here";
    fs::create_directory(dir_ / "data" / "outdata");
    ASSERT_EQ(::chown((dir_ / "data" / "outdata").c_str(), 65534, 65534), 0);
    platform::OutputFolder out(Data(), "outdata");
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.Why().rfind("belongs to another user (uid 65534)", 0), 0u) << out.Why();
}

// Entries are removed and written in the folder as it was opened, whatever takes the name's
// place afterwards: a link put there leads nothing anywhere. A link inside is replaced or
// removed itself, never followed; a folder stays.
TEST_F(OutputFolderTest, EntriesGoThroughTheFolderAsItWasOpened) {
    platform::OutputFolder out(Data(), "outdata");
    ASSERT_TRUE(out.IsOpen()) << out.Why();
    const fs::path opened = dir_ / "data" / "outdata";
    std::ofstream(opened / "old.out") << "old";
    fs::create_symlink(dir_ / "mine" / "a.out", opened / "link.out");
    fs::create_symlink(dir_ / "mine" / "a.out", opened / "b.JDO");
    fs::create_directories(opened / "c.JDO" / "inside");
    out.RemoveEntry("old.out");
    out.RemoveEntry("link.out");
    out.RemoveEntry("c.JDO");
    std::string error;
    EXPECT_TRUE(out.WriteEntry("b.JDO", "new", error)) << error;
    EXPECT_FALSE(out.WriteEntry("c.JDO", "new", error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_EQ(EntryNames(opened), (std::set<std::string>{"b.JDO", "c.JDO"}));
    EXPECT_FALSE(fs::is_symlink(opened / "b.JDO"));
    EXPECT_EQ(ReadOutput(opened / "b.JDO"), "new");
    EXPECT_TRUE(fs::exists(opened / "c.JDO" / "inside"));

    // Another takes the name away and puts a link to the user's folder in its place.
    fs::rename(opened, dir_ / "data" / "moved");
    fs::create_directory_symlink(dir_ / "mine", opened);
    out.RemoveEntry("a.out");
    EXPECT_TRUE(out.WriteEntry("a.out", "new", error)) << error;
    EXPECT_EQ(ReadOutput(dir_ / "mine" / "a.out"), "the user's");
    EXPECT_EQ(EntryNames(dir_ / "mine"), std::set<std::string>{"a.out"});
    EXPECT_EQ(ReadOutput(dir_ / "data" / "moved" / "a.out"), "new");
}

TEST_F(OutputFolderTest, AFileIsCopiedInWhole) {
    platform::OutputFolder out(Data(), "outdata");
    ASSERT_TRUE(out.IsOpen()) << out.Why();
    std::string bytes(200000, 'x');
    bytes += "end";
    std::ofstream(dir_ / "source", std::ios::binary) << bytes;
    std::string error;
    EXPECT_TRUE(out.CopyIn((dir_ / "source").string(), "a\\b.out", error)) << error;
    EXPECT_EQ(ReadOutput(dir_ / "data" / "outdata" / "a\\b.out"), bytes);
    EXPECT_FALSE(out.CopyIn((dir_ / "missing").string(), "c.out", error));
    EXPECT_EQ(EntryNames(dir_ / "data" / "outdata"), std::set<std::string>{"a\\b.out"});
}

// A pipe is no file the kernel copies from: its bytes are read and written instead, all of
// them. A source that cannot be read (a folder) leaves the entry as it was and no temporary
// file behind.
TEST_F(OutputFolderTest, ACopyTheKernelCannotMakeIsReadAndAFailedOneChangesNothing) {
    platform::OutputFolder out(Data(), "outdata");
    ASSERT_TRUE(out.IsOpen()) << out.Why();
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string bytes;
    for (int i = 0; i < 150000; ++i) bytes += static_cast<char>('a' + i % 23);
    // A copy that gave up early leaves the writer writing into a pipe no one reads: that fails
    // the test rather than ending it on the signal.
    void (*const saved)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    std::string error;
    EXPECT_TRUE(out.CopyIn(pipe.string(), "a.out", error)) << error;
    writer.join();
    std::signal(SIGPIPE, saved);
    EXPECT_EQ(ReadOutput(dir_ / "data" / "outdata" / "a.out"), bytes);

    EXPECT_FALSE(out.CopyIn((dir_ / "mine").string(), "a.out", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadOutput(dir_ / "data" / "outdata" / "a.out"), bytes);
    EXPECT_EQ(EntryNames(dir_ / "data" / "outdata"), std::set<std::string>{"a.out"});
}

// A private folder is the user's alone whatever the umask, each one new, and goes with its
// object unless released; where it cannot be made the reason names the folder.
TEST_F(OutputFolderTest, APrivateFolderIsNewClosedAndGoesWithItsObject) {
    const mode_t saved = ::umask(0);
    std::string kept;
    {
        platform::PrivateFolder a("run-", dir_.string());
        platform::PrivateFolder b("run-", dir_.string());
        ::umask(saved);
        ASSERT_FALSE(a.Path().empty()) << a.Why();
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_EQ(fs::path(a.Path()).parent_path(), dir_);
        EXPECT_EQ(fs::path(a.Path()).filename().string().rfind("run-", 0), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(a.Path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::ofstream(a.Path() + "/work") << "x";
        fs::create_directory_symlink(dir_ / "mine", a.Path() + "/link");
        kept = b.Release();
    }
    EXPECT_EQ(EntryNames(dir_), (std::set<std::string>{"data", "mine", fs::path(kept).filename()}));
    EXPECT_EQ(ReadOutput(dir_ / "mine" / "a.out"), "the user's");
    std::string why;
    EXPECT_EQ(platform::MakePrivateFolder("run-", why, (dir_ / "none").string()), "");
    EXPECT_EQ(why, (dir_ / "none").string() + ": No such file or directory");
    const platform::PrivateFolder none("run-", (dir_ / "none").string());
    EXPECT_EQ(none.Path(), "");
    EXPECT_EQ(none.Why(), (dir_ / "none").string() + ": No such file or directory");
}

// A private folder's entries go through the folder as it was made: a link inside it is removed
// itself, and a link put in the place of the folder (another folder moved there) changes
// nothing, so the files it leads to stay.
TEST_F(OutputFolderTest, APrivateFolderRemovesItsEntriesThroughTheFolderAsMade) {
    const fs::path moved = dir_ / "moved";
    {
        platform::PrivateFolder stage("batch-", dir_.string());
        ASSERT_FALSE(stage.Path().empty()) << stage.Why();
        fs::create_symlink(dir_ / "mine" / "a.out", stage.Path() + "/link.out");
        stage.RemoveEntry("link.out");
        EXPECT_FALSE(fs::is_symlink(stage.Path() + "/link.out"));
        EXPECT_EQ(ReadOutput(dir_ / "mine" / "a.out"), "the user's");

        std::ofstream(stage.Path() + "/file.out") << "staged";
        std::ofstream(dir_ / "mine" / "file.out") << "the user's too";
        fs::rename(stage.Path(), moved);
        fs::create_directory_symlink(dir_ / "mine", stage.Path());
        stage.RemoveEntry("file.out");
        EXPECT_FALSE(fs::exists(moved / "file.out"));
        EXPECT_EQ(ReadOutput(dir_ / "mine" / "file.out"), "the user's too");
        stage.RemoveEntry("missing.out");  // nothing to remove, nothing said
    }
    // The link in its place went with the object, never followed.
    EXPECT_EQ(EntryNames(dir_ / "mine"), (std::set<std::string>{"a.out", "file.out"}));
}

}  // namespace
