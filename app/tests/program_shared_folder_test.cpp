// A command-line run in folders another user shares with the runner, tried as that user (uid
// 65534) would: a link of that user's beside the data replaces no file of the runner's, a
// temporary folder others may write is not used, and a signal at the first moment the run
// takes one still leaves its marker.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/tests/program_processes.h"
#include "platform/tests/other_user.h"
#include "platform/tests/signal_moment.h"

namespace fs = std::filesystem;

namespace {

using programtest::ProgramProcesses;

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

// The run's stderr, exit code and marker.
struct Ended {
    std::string said;
    int exitCode = -1;
};

Ended WaitFor(QProcess* run) {
    Ended e;
    EXPECT_TRUE(run->waitForFinished(programtest::kRunLimitMs));
    e.said = run->readAllStandardError().toStdString();
    e.exitCode = run->exitStatus() == QProcess::NormalExit ? run->exitCode() : -1;
    return e;
}

// In a data folder open to everyone, the other user links the run's output name to a file the
// runner keeps in a private folder: the run refuses to write through the link, says why, and
// ends with 1 and " 1 " in its marker; the runner's file keeps its bytes and its mode.
TEST_F(ProgramProcesses, AnotherUsersLinkBesideTheDataReplacesNoFileOfTheRunners) {
    if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
    fs::create_directories(dir_ / "private");
    ::chmod((dir_ / "private").c_str(), 0700);
    const fs::path secret = dir_ / "private" / "keys";
    std::ofstream(secret) << "the runner's own";
    ::chmod(secret.c_str(), 0700);
    for (const mode_t mode : {0777, 01777}) {
        SCOPED_TRACE(mode);
        const fs::path shared = dir_ / "shared";
        fs::remove_all(shared);
        fs::create_directories(shared);
        ::chmod(shared.c_str(), mode);
        fs::copy_file(dir_ / "house.Jdt", shared / "house.Jdt");
        const fs::path link = shared / "house.JDO";
        ASSERT_TRUE(platformtest::AsOtherUser(
            [&] { return ::symlink(secret.c_str(), link.c_str()) == 0; }));
        fs::remove(dir_ / "AutoCal.end");
        const Ended e =
            WaitFor(Start({"/R-", QString::fromStdString((shared / "house.Jdt").string())}));
        EXPECT_EQ(e.exitCode, 1) << e.said;
        EXPECT_EQ(programtest::ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << e.said;
        EXPECT_NE(e.said.find("a symbolic link of another user's (uid 65534) in a folder others "
                              "may write, which is not followed"),
                  std::string::npos)
            << e.said;
        EXPECT_EQ(programtest::ReadAll(secret), "the runner's own");
        struct stat st {};
        ::stat(secret.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(NamesIn(shared), (std::set<std::string>{"house.Jdt", "house.JDO"}));
    }
}

// A temporary folder that is missing, or that another user may write without the sticky bit
// (and so take the run's work folder out of, or swap it for a link), is not used: the run says
// so in one line, works in the user's own run-time folder, leaves nothing there and ends as a
// run does.
TEST_F(ProgramProcesses, AnUnusableTemporaryFolderIsToldAndTheRunWorksInTheUsersOwn) {
    fs::create_directories(dir_ / "open");
    ::chmod((dir_ / "open").c_str(), 0777);
    const std::pair<const char*, const char*> cases[] = {
        {"missing", "does not exist"},
        {"open", "may be written by others (mode 0777) and has no sticky bit"}};
    for (const auto& [temporary, why] : cases) {
        SCOPED_TRACE(temporary);
        extraVariables_ = {{"TMPDIR", (dir_ / temporary).string()}};
        fs::remove(dir_ / "AutoCal.end");
        const Ended e = WaitFor(Start({"/R-", "house.Jdt"}));
        extraVariables_.clear();
        EXPECT_EQ(e.exitCode, 0) << e.said;
        EXPECT_EQ(programtest::ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << e.said;
        EXPECT_NE(e.said.find("tml: the temporary folder " + (dir_ / temporary).string() +
                              " is not used: it " + why + "; the temporary files go to " +
                              (dir_ / "run").string() + "\n"),
                  std::string::npos)
            << e.said;
        EXPECT_TRUE(NamesIn(dir_ / "open").empty());
        for (const std::string& name : NamesIn(dir_ / "run"))
            EXPECT_EQ(name.rfind("tml-run-", 0), std::string::npos) << name << " was left";
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// A signal at the very first moment the run takes one (its handler just installed, held there
// by the preloaded library): the run ends with 128 + the signal and its line, and its marker
// says 1.
TEST_F(ProgramProcesses, ASignalAtTheFirstMomentStillLeavesTheMarker) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(dir_ / "AutoCal.end");
        extraVariables_ = platformtest::SignalMomentVariables({"handler:", signal});
        const Ended e = WaitFor(Start({"/R-", "house.Jdt"}));
        extraVariables_.clear();
        EXPECT_EQ(e.exitCode, 128 + signal) << e.said;
        EXPECT_NE(e.said.find(platformtest::RunEndedLine("tml", signal)), std::string::npos)
            << e.said;
        EXPECT_EQ(programtest::ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << e.said;
        EXPECT_TRUE(NamesIn(dir_ / "tmp").empty());
    }
}

}  // namespace
