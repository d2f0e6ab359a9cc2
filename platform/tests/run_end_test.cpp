// The tidy's own removal of a folder: with system calls alone, the whole tree however many
// entries a folder holds, and a link inside removed, never followed.
#include "platform/run_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The children kept end with the program, each at once; one dropped (collected) is left alone.
TEST(EndChildren, EndsEveryChildKeptAndNoneDropped) {
    auto sleeper = [] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sleep", "sleep", "1000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    const pid_t kept = sleeper(), dropped = sleeper();
    ASSERT_GT(kept, 0);
    ASSERT_GT(dropped, 0);
    platform::KeepChild(kept);
    platform::KeepChild(dropped);
    platform::DropChild(dropped);
    platform::EndChildren();
    int status = 0;
    ASSERT_EQ(::waitpid(kept, &status, 0), kept);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(::waitpid(dropped, &status, WNOHANG), 0) << "a dropped child was ended";
    platform::DropChild(kept);
    ::kill(dropped, SIGKILL);
    ::waitpid(dropped, &status, 0);
}

// The lines name the signal and, for a program with a window, the changes that were lost,
// the file named escaped.
TEST(EndLines, NameTheSignalAndWhatWasNotSaved) {
    EXPECT_EQ(platform::RunEndedLine("tml", SIGHUP),
              "tml: the run was ended by a signal (SIGHUP) before it was over");
    EXPECT_EQ(platform::ProgramEndedLine("tmlsub", SIGINT, platform::NotSavedText(false, "a")),
              "tmlsub: the program was ended by a signal (SIGINT)");
    EXPECT_EQ(platform::ProgramEndedLine("tml", SIGTERM, platform::NotSavedText(true, "")),
              "tml: the program was ended by a signal (SIGTERM); the new project was not saved");
    EXPECT_EQ(platform::NotSavedText(true, "/home/a/x\\n\x1b.J2d"),
              "; the changes to /home/a/x\\\\n\\x1b.J2d since it was last saved were not saved");
}

}  // namespace
