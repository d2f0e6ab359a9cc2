// The tidy's own removal of a folder: with system calls alone, the whole tree however many
// entries a folder holds, and a link inside removed, never followed.
#include "platform/run_end.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(RemoveFolderTree, RemovesTheWholeTreeAndNothingALinkLeadsTo) {
    const fs::path root = fs::temp_directory_path() / ("tml_tree_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path tree = root / "tree", outside = root / "outside";
    fs::create_directories(tree / "a" / "b" / "c");
    fs::create_directories(outside / "kept");
    std::ofstream(outside / "kept" / "file.Jdt") << "the user's\n";
    std::ofstream(tree / "a" / "b" / "c" / "deep.tmp") << "x";
    // More entries than one read of a folder takes in.
    for (int i = 0; i < 400; ++i)
        std::ofstream(tree / "a" / ("figure_with_a_long_name_" + std::to_string(i) + ".WMF")) << i;
    fs::create_directory_symlink(outside / "kept", tree / "a" / "link_to_folder");
    fs::create_symlink(outside / "kept" / "file.Jdt", tree / "link_to_file");
    ASSERT_EQ(::mkfifo((tree / "a" / "pipe").c_str(), 0600), 0);

    EXPECT_TRUE(platform::RemoveFolderTree(tree.c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    std::ifstream kept(outside / "kept" / "file.Jdt");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the user's");
    EXPECT_TRUE(platform::RemoveFolderTree((root / "not_there").c_str()));
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
