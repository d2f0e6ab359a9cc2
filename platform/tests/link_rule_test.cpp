// A link another user puts in a folder the runner shares with that user, as that user (uid
// 65534) would: neither a write, nor a read, nor a folder's listing of data files follows it
// to a file of the runner's. A link of the runner's own, or one in a folder no one but its
// owner may write, is followed as before.
#include "platform/link_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/replacing_write.h"
#include "platform/tests/other_user.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LinkRule : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
        dir_ = fs::temp_directory_path() /
               ("tml_links_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "private");
        ::chmod(dir_.c_str(), 0755);
        ::chmod((dir_ / "private").c_str(), 0700);
        std::ofstream(dir_ / "private" / "secret") << "the runner's own";
        ::chmod((dir_ / "private" / "secret").c_str(), 0600);
    }
    void TearDown() override {
        platform::replaceFaultHook() = nullptr;
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A folder of `mode` in which the other user links `name` to the runner's secret file;
    // `after` is the folder's mode once the link is made.
    std::string OthersLink(const std::string& folder, mode_t mode, const std::string& name,
                           mode_t after) {
        fs::create_directories(dir_ / folder);
        // A folder open to its group is the other user's group's.
        if ((mode & S_IWGRP) != 0 && (mode & S_IWOTH) == 0) {
            EXPECT_EQ(::chown((dir_ / folder).c_str(), 0, platformtest::kOtherUser), 0);
        }
        ::chmod((dir_ / folder).c_str(), mode);
        const fs::path link = dir_ / folder / name;
        const fs::path target = dir_ / "private" / "secret";
        EXPECT_TRUE(platformtest::AsOtherUser(
            [&] { return ::symlink(target.c_str(), link.c_str()) == 0; }));
        ::chmod((dir_ / folder).c_str(), after);
        return link.string();
    }
    std::string Secret() const { return FileBytes(dir_ / "private" / "secret"); }
    fs::path dir_;
};

// Another user's link in a folder others may write (open to all, or open to all with the
// sticky bit) is refused with its reason: the runner's file keeps its bytes, and the link
// stays a link.
TEST_F(LinkRule, AnotherUsersLinkInASharedFolderIsNeitherWrittenNorRead) {
    struct Case {
        const char* folder;
        mode_t mode;
    };
    for (const Case& c : {Case{"sticky", 01777}, Case{"open", 0777}, Case{"group", 0775}}) {
        SCOPED_TRACE(c.folder);
        const std::string link = OthersLink(c.folder, c.mode, "two_storey_house.JDO", c.mode);
        const std::string reason =
            "a symbolic link of another user's (uid 65534) in a folder others may write, which "
            "is not followed";
        EXPECT_EQ(platform::ReplaceRefusal(link), reason);
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(link, "the calculation output", error));
        EXPECT_EQ(error, reason);
        EXPECT_FALSE(
            platform::CopyFileReplacing((dir_ / "private" / "secret").string(), link, error));
        EXPECT_EQ(error, reason);
        EXPECT_EQ(Secret(), "the runner's own");
        EXPECT_TRUE(fs::is_symlink(link));
        const platform::WholeFile read = platform::ReadRegularFile(link, 1 << 20);
        EXPECT_EQ(read.fault, platform::FileReadFault::UntrustedLink);
        EXPECT_EQ(read.bytes, "");
        // A link of the runner's own leading to the other user's one is refused at that one.
        const fs::path own = dir_ / "private" / (std::string(c.folder) + ".JDO");
        fs::create_symlink(link, own);
        EXPECT_EQ(platform::ReplaceRefusal(own.string()), reason);
        EXPECT_EQ(platform::ReadRegularFile(own.string(), 1 << 20).fault,
                  platform::FileReadFault::UntrustedLink);
    }
}

// Another user's link in a folder of that user's own, closed to everyone else's writes, is
// refused as well: the folder's owner put it there, and that owner is not the runner.
TEST_F(LinkRule, AnotherUsersLinkInThatUsersOwnFolderIsRefused) {
    const std::string link = OthersLink("theirs", 0777, "evil.JDO", 0755);
    ASSERT_EQ(
        ::chown((dir_ / "theirs").c_str(), platformtest::kOtherUser, platformtest::kOtherUser), 0);
    const std::string reason =
        "a symbolic link of another user's (uid 65534) in a folder of another user's (uid "
        "65534), which is not followed";
    EXPECT_EQ(platform::ReplaceRefusal(link), reason);
    std::string error;
    EXPECT_FALSE(platform::WriteFileReplacing(link, "the calculation output", error));
    EXPECT_EQ(error, reason);
    EXPECT_EQ(Secret(), "the runner's own");
    EXPECT_EQ(platform::ReadRegularFile(link, 1 << 20).fault,
              platform::FileReadFault::UntrustedLink);
    // A copy does not take up the file it leads to (a backup made from it would publish it).
    const fs::path copy = dir_ / "copy";
    EXPECT_FALSE(platform::CopyFileReplacing(link, copy.string(), error));
    EXPECT_EQ(error, reason);
    EXPECT_FALSE(fs::exists(copy));
    // Nor is a folder reached through such a link.
    const fs::path folderLink = dir_ / "theirs" / "project";
    ASSERT_TRUE(platformtest::AsOtherUser(
        [&] { return ::symlink((dir_ / "private").c_str(), folderLink.c_str()) == 0; }));
    EXPECT_EQ(platform::ReplaceRefusal((folderLink / "house.JDO").string()), reason);
    EXPECT_FALSE(platform::WriteFileReplacing((folderLink / "house.JDO").string(), "x", error));
    EXPECT_FALSE(fs::exists(dir_ / "private" / "house.JDO"));
    EXPECT_EQ(platform::ReadRegularFile((folderLink / "secret").string(), 1 << 20).fault,
              platform::FileReadFault::UntrustedLink);
    const platform::DataFolderListing listing = platform::ListDataFolder(folderLink, ".Jdt");
    EXPECT_FALSE(listing.fault.empty());
}

// A link the runner made, or one of another user's in a folder of the runner's that no one
// else may write, is followed: the file it leads to is replaced and read.
TEST_F(LinkRule, ATrustedLinkIsFollowed) {
    const std::string closed = OthersLink("closed", 0777, "house.JDO", 0755);
    ASSERT_EQ(::chown((dir_ / "closed").c_str(), ::geteuid(), ::getegid()), 0);
    std::string error;
    ASSERT_TRUE(platform::WriteFileReplacing(closed, "through the closed folder", error)) << error;
    EXPECT_EQ(Secret(), "through the closed folder");
    EXPECT_TRUE(fs::is_symlink(closed));
    fs::create_directories(dir_ / "open");
    ::chmod((dir_ / "open").c_str(), 0777);
    const fs::path own = dir_ / "open" / "own.JDO";
    fs::create_symlink(dir_ / "private" / "secret", own);
    ASSERT_TRUE(platform::WriteFileReplacing(own.string(), "through the runner's link", error))
        << error;
    EXPECT_EQ(Secret(), "through the runner's link");
    EXPECT_EQ(platform::ReadRegularFile(own.string(), 1 << 20).bytes, "through the runner's link");
    EXPECT_EQ(platform::FollowLinks(own.string()).file, (dir_ / "private" / "secret").string());
}

// A new output's mode comes from the umask or from the runner's own earlier file, never from a
// file another user put in its place, and never with set-user-ID, set-group-ID or sticky bits.
TEST_F(LinkRule, AnOutputsModeIsNeverTakenFromAnotherUsersFile) {
    fs::create_directories(dir_ / "group");
    ASSERT_EQ(::chown((dir_ / "group").c_str(), 0, platformtest::kOtherUser), 0);
    ::chmod((dir_ / "group").c_str(), 02770);
    const mode_t mask = ::umask(077);
    struct Case {
        const char* name;
        bool others;  // the file at the name is the other user's
        mode_t mode;  // the file's mode before the write
        mode_t after;
    };
    for (const Case& c : {Case{"theirs.JDO", true, 06777, 0600}, Case{"own.JDO", false, 0640, 0640},
                          Case{"own suid.JDO", false, 06755, 0755}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "group" / c.name;
        if (c.others) {
            ASSERT_TRUE(platformtest::AsOtherUser([&] {
                std::ofstream(file) << "the other user's";
                return ::chmod(file.c_str(), c.mode) == 0;
            }));
        } else {
            std::ofstream(file) << "the runner's earlier output";
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        std::string error;
        ASSERT_TRUE(platform::WriteFileReplacing(file.string(), "the new output", error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
    ::umask(mask);
}

// The project's folder swapped for another user's link to a private folder while an output is
// written (between the temporary file's making and its rename, and before a failed write's
// discard): nothing is written, created or left in the private folder; the temporary file goes
// from the folder it was made in. A run that holds its folders writes into the folder it
// opened, whatever the path leads to now.
TEST_F(LinkRule, AFolderSwappedForALinkWhileAFileIsWrittenChangesNothingElsewhere) {
    fs::create_directories(dir_ / "shared");
    ASSERT_EQ(::chown((dir_ / "shared").c_str(), 0, platformtest::kOtherUser), 0);
    ::chmod((dir_ / "shared").c_str(), 0770);
    const fs::path project = dir_ / "shared" / "project";
    const auto swap = [&] {
        return platformtest::AsOtherUser([&] {
            return ::rename(project.c_str(), (dir_ / "shared" / "moved").c_str()) == 0 &&
                   ::symlink((dir_ / "private").c_str(), project.c_str()) == 0;
        });
    };
    const auto restore = [&] {
        fs::remove(project);
        fs::rename(dir_ / "shared" / "moved", project);
    };
    const auto privateNames = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "private"))
            names.insert(e.path().filename().string());
        return names;
    };
    using Step = platform::ReplaceStep;
    for (const Step at : {Step::Rename, Step::Flush}) {
        SCOPED_TRACE(static_cast<int>(at));
        fs::create_directories(project);
        std::ofstream(project / "secret") << "the project's output";
        platform::replaceFaultHook() = [&](Step step, const std::string&) {
            if (step != at) return 0;
            EXPECT_TRUE(swap());
            return at == Step::Flush ? ENOSPC : 0;
        };
        std::string error;
        // The rename goes on in the folder the temporary file was made in; a failed write's
        // discard takes the file from there.
        EXPECT_EQ(platform::WriteFileReplacing((project / "secret").string(), "new", error),
                  at == Step::Rename)
            << error;
        platform::replaceFaultHook() = nullptr;
        EXPECT_EQ(Secret(), "the runner's own");
        EXPECT_EQ(privateNames(), std::set<std::string>{"secret"});
        restore();
        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(project))
            left.insert(e.path().filename().string());
        EXPECT_EQ(left, std::set<std::string>{"secret"});
        EXPECT_EQ(FileBytes(project / "secret"),
                  at == Step::Rename ? "new" : "the project's output");
        // Swapped before the write: the other user's link is not followed.
        ASSERT_TRUE(swap());
        EXPECT_FALSE(platform::WriteFileReplacing((project / "secret").string(), "new", error));
        EXPECT_EQ(error,
                  "a symbolic link of another user's (uid 65534) in a folder others may write, "
                  "which is not followed");
        EXPECT_EQ(Secret(), "the runner's own");
        EXPECT_EQ(privateNames(), std::set<std::string>{"secret"});
        restore();
        fs::remove_all(project);
    }
    // Held for the run: the write goes on in the folder first opened.
    fs::create_directories(project);
    const pid_t child = ::fork();
    if (child == 0) {
        platform::HoldRunFolders();
        std::string error;
        bool ok = platform::WriteFileReplacing((project / "a.JDO").string(), "first", error);
        platform::replaceFaultHook() = [&](Step step, const std::string&) {
            if (step == Step::Create) swap();
            return 0;
        };
        ok = ok && platform::WriteFileReplacing((project / "b.JDO").string(), "second", error);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(privateNames(), std::set<std::string>{"secret"});
    EXPECT_EQ(FileBytes(dir_ / "shared" / "moved" / "b.JDO"), "second");
    restore();
}

// A folder's listing of data files names another user's link in a folder others may write
// with its reason, and never opens it; the runner's own link is a data file.
TEST_F(LinkRule, AListingPassesOverAnotherUsersLink) {
    OthersLink("open", 0777, "evil.Jdt", 0777);
    fs::create_symlink(dir_ / "private" / "secret", dir_ / "open" / "own.Jdt");
    const platform::DataFolderListing listing = platform::ListDataFolder(dir_ / "open", ".Jdt");
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, "evil.Jdt");
    EXPECT_EQ(listing.entries[0].kind, platform::DataEntryKind::UntrustedLink);
    EXPECT_EQ(listing.entries[0].reason,
              "a symbolic link of another user's (uid 65534) in a folder others may write, which "
              "is not followed: never opened");
    EXPECT_EQ(listing.entries[1].name, "own.Jdt");
    EXPECT_EQ(listing.entries[1].kind, platform::DataEntryKind::DataFile);
}

}  // namespace
