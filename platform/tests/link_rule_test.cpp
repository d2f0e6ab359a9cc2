// A link another user puts in a folder the runner shares with that user, as that user (uid
// 65534) would: neither a write, nor a read, nor a folder's listing of data files follows it
// to a file of the runner's. A link of the runner's own, or one in a folder no one but its
// owner may write, is followed as before.
#include "platform/link_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A folder of `mode` in which the other user links `name` to the runner's secret file;
    // `after` is the folder's mode once the link is made.
    std::string OthersLink(const std::string& folder, mode_t mode, const std::string& name,
                           mode_t after) {
        fs::create_directories(dir_ / folder);
        // A folder open to its group is the other user's group's.
        if ((mode & S_IWGRP) != 0 && (mode & S_IWOTH) == 0)
            EXPECT_EQ(::chown((dir_ / folder).c_str(), 0, platformtest::kOtherUser), 0);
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

// A link the runner made, or one of another user's in a folder no one but its owner may
// write, is followed: the file it leads to is replaced and read.
TEST_F(LinkRule, ATrustedLinkIsFollowed) {
    const std::string closed = OthersLink("closed", 0777, "house.JDO", 0755);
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
