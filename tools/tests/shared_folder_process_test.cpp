// The folder runners in a data folder another user shares with the runner, tried as that user
// (uid 65534) would, and two batches on one folder at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "platform/tests/other_user.h"
#include "platform/tests/signal_moment.h"
#include "tools/tests/tool_process.h"

namespace fs = std::filesystem;

namespace {

using toolprocess::FolderNames;

constexpr const char* kNotFollowed =
    "a symbolic link of another user's (uid 65534) in a folder others may write, which is not "
    "followed";

class SharedFolderProcess : public toolprocess::ToolProcess {
  protected:
    void SetUp() override {
        PrepareTool("batch_calculate", "tml_shared_folder");
        if (IsSkipped()) return;
        if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
        fs::create_directories(dir_ / "private");
        ::chmod((dir_ / "private").c_str(), 0700);
        ::chmod((dir_ / "in").c_str(), 0777);
    }
    // Runs `tool` (beside the tests) over "in" with `extra` in its environment.
    void Start(QProcess& p, const std::string& tool,
               const std::vector<std::pair<std::string, std::string>>& extra = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
        for (const auto& [name, value] : extra)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir_.string()));
        p.start(QString::fromStdString((runner_.parent_path() / tool).string()), {"in"});
    }
    int Run(const std::string& tool, std::string& out, std::string& err) const {
        QProcess p;
        Start(p, tool);
        EXPECT_TRUE(p.waitForFinished(600000));
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The other user links `name` in "in" to `target`.
    void OthersLink(const fs::path& target, const std::string& name) const {
        const fs::path link = dir_ / "in" / name;
        ASSERT_TRUE(platformtest::AsOtherUser(
            [&] { return ::symlink(target.c_str(), link.c_str()) == 0; }));
    }
};

// The other user links "evil.Jdt" to the runner's project in a private folder: the batch
// refuses it with its reason and writes no output of it for that user to read.
TEST_F(SharedFolderProcess, ABatchNeverCalculatesAProjectBehindAnotherUsersLink) {
    const fs::path project = dir_ / "private" / "house.Jdt";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", project);
    ::chmod(project.c_str(), 0600);
    OthersLink(project, "evil.Jdt");
    std::string out, err;
    EXPECT_EQ(Run("batch_calculate", out, err), 1) << out << err;
    EXPECT_NE(err.find("batch_calculate: " + (dir_ / "in" / "evil.Jdt").string() +
                       ": refused: " + kNotFollowed + ": never opened\n"),
              std::string::npos)
        << err;
    for (const std::string& name : FolderNames(dir_ / "in" / "outdata"))
        EXPECT_NE(name.rfind("evil", 0), 0u) << name << " was written";
}

// The other user links a data file's report and message log to the runner's files: the run
// refuses to write through them, says so, and the runner's files keep their bytes.
TEST_F(SharedFolderProcess, SubCalculateWritesNoReportThroughAnotherUsersLink) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d",
                  dir_ / "in" / "a.J2d");
    for (const char* name : {"report", "log"}) {
        std::ofstream(dir_ / "private" / name) << "the runner's " << name;
        ::chmod((dir_ / "private" / name).c_str(), 0600);
    }
    OthersLink(dir_ / "private" / "report", "a.J2O");
    OthersLink(dir_ / "private" / "log", "a.mes");
    std::string out, err;
    EXPECT_EQ(Run("sub_calculate", out, err), 1) << out << err;
    EXPECT_NE(out.find("a.J2d: NOT calculated to its end\n"), std::string::npos) << out << err;
    EXPECT_NE(err.find(kNotFollowed), std::string::npos) << err;
    for (const char* name : {"report", "log"})
        EXPECT_EQ(filetest::ReadAll(dir_ / "private" / name), std::string("the runner's ") + name);
    EXPECT_TRUE(fs::is_symlink(dir_ / "in" / "a.J2O"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "in" / "a.mes"));
}

// Whether the process `pid` is stopped.
bool Stopped(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

bool WaitStopped(QProcess& p) {
    if (!p.waitForStarted(10000)) return false;
    for (int i = 0; i < 6000 && p.state() == QProcess::Running; ++i) {
        if (Stopped(p.processId())) return true;
        ::usleep(10000);
    }
    return false;
}

// Two batches on one folder: the first holds once its file's outputs are in place, the second
// while it calculates the same file. Neither removes what the other placed, and each ends
// with 0, the outputs whole.
TEST_F(SharedFolderProcess, TwoBatchesOnOneFolderKeepEachOthersOutputs) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  dir_ / "in" / "a.Jdt");
    QProcess first, second;
    Start(first, "batch_calculate",
          platformtest::SignalMomentVariables({"removing:file.mes", SIGSTOP}));
    ASSERT_TRUE(WaitStopped(first)) << first.readAllStandardError().toStdString();
    Start(second, "batch_calculate",
          platformtest::SignalMomentVariables({"locked:file.mes", SIGSTOP}));
    ASSERT_TRUE(WaitStopped(second)) << second.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(600000));
    ::kill(static_cast<pid_t>(second.processId()), SIGCONT);
    ASSERT_TRUE(second.waitForFinished(600000));
    for (QProcess* p : {&first, &second})
        EXPECT_EQ(p->exitCode(), 0)
            << p->readAllStandardOutput().toStdString() << p->readAllStandardError().toStdString();
    const fs::path outdata = dir_ / "in" / "outdata";
    EXPECT_EQ(FolderNames(outdata), (std::set<std::string>{"a.JDO", "a.mes", "a.out"}));
    EXPECT_EQ(filetest::ReadAll(outdata / "a.JDO").substr(0, 10), "Z02I100SD3");
    EXPECT_NE(core::Cp932ToUtf8(filetest::ReadAll(outdata / "a.mes")).find("終了しました。"),
              std::string::npos);
}

}  // namespace
