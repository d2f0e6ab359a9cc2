// The sub program as its users start it, in a folder of its own with its figure templates, its
// own settings and its own single-instance place: how it ends on a request to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/tests/qt_test_app.h"
#include "platform/tests/signal_moment.h"

namespace fs = std::filesystem;

namespace {

// A hang guard only: the program starts and ends in a second or two.
constexpr int kLimitMs = 60000;

using apptest::WaitUntil;

// Files of the user's in the working folder named as the program's work files are (the report
// text, the message text, the member figures) or nearly so.
const char* const kUsersFiles[] = {"prints.tmp", "messages.tmp", "hs0.WMF", "HS12.wmf",
                                   "hs-photo.wmf"};

class SubProgramProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        apptest::QtApp();
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
        if (!fs::exists(built / "tmlsub")) GTEST_SKIP() << "tmlsub is not built beside the tests";
        if (platformtest::SignalMomentLibrary().empty())
            GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
        dir_ = fs::temp_directory_path() / ("tmlsub_process_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "tmp");
        ::chmod((dir_ / "run").c_str(), 0700);
        fs::copy_file(built / "tmlsub", dir_ / "tmlsub");
        for (const auto& entry : fs::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".WMF") == 0)
                fs::copy_file(entry.path(), dir_ / name);
        }
    }
    void TearDown() override {
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    // The program with a box open as it starts: a figure template is missing, and the box
    // that says so waits for its OK (its exec on the stack) when `signal` comes.
    void StartWithABox(QProcess& p, const platformtest::SignalMoment& signal, int ignored = 0) {
        fs::rename(dir_ / "TARUKI2.WMF", dir_ / "aside.WMF");
        QProcessEnvironment env = apptest::OwnProgramEnvironment(dir_);
        env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
        for (const auto& [name, value] : platformtest::SignalMomentVariables(signal))
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("SIGNAL_MOMENT_SENT", QString::fromStdString((dir_ / "sent").string()));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir_.string()));
        // Each signal as a session starts a program; `ignored` as nohup (SIGHUP) or a shell's
        // background job (SIGINT) starts it.
        p.setChildProcessModifier([ignored] {
            for (const int s : {SIGTERM, SIGINT, SIGHUP})
                ::signal(s, s == ignored ? SIG_IGN : SIG_DFL);
        });
        p.start(QString::fromStdString((dir_ / "tmlsub").string()), {});
        ASSERT_TRUE(p.waitForStarted(kLimitMs));
    }
    void PutBack() { fs::rename(dir_ / "aside.WMF", dir_ / "TARUKI2.WMF"); }

    fs::path Socket() const { return dir_ / "run" / ("tmlsub." + std::to_string(::getuid())); }

    fs::path dir_;
};

// SIGTERM or SIGINT with a box open ends the program at once with 128 + the signal and the
// line naming it; the closing steps have run without a question: the socket and the program's
// own work folder are gone, the settings written, and the user's files named like work files
// are there as they were.
TEST_F(SubProgramProcess, ASignalWithABoxOpenEndsTheProgramAndLeavesNothingOfItsOwn) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        for (const char* name : kUsersFiles) std::ofstream(dir_ / name) << "the user's\n";
        fs::remove(dir_ / "sent");
        QProcess p;
        ASSERT_NO_FATAL_FAILURE(StartWithABox(p, {"box:", signal}));
        const bool ended = p.waitForFinished(kLimitMs);
        PutBack();
        ASSERT_TRUE(ended) << "the program went on with the box after the signal";
        const std::string said = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(p.exitCode(), 128 + signal) << said;
        EXPECT_NE(said.find("tmlsub: the program was ended by a signal (" +
                            platformtest::SignalWord(signal) + ")\n"),
                  std::string::npos)
            << said;
        for (const char* name : kUsersFiles) {
            std::ifstream in(dir_ / name);
            std::string line;
            EXPECT_TRUE(std::getline(in, line) && line == "the user's") << name;
        }
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the own work folder stayed";
        EXPECT_FALSE(fs::exists(fs::symlink_status(Socket()))) << said;
        EXPECT_FALSE(fs::is_empty(dir_ / "config")) << "the settings were not written";
    }
}

// A signal the caller ignored when it started the program stays ignored: under nohup a
// hang-up, in a shell's background job an interrupt leaves the program with its box; a
// SIGTERM then ends it as it ends any. Had the program taken the first signal, that one would
// be the end it names and its status (the first request to end is the one kept).
TEST_F(SubProgramProcess, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(ignored);
        fs::remove(dir_ / "sent");
        QProcess p;
        ASSERT_NO_FATAL_FAILURE(StartWithABox(p, {"box:", ignored}, ignored));
        const bool sent = WaitUntil([&] { return fs::exists(dir_ / "sent"); }, kLimitMs);
        EXPECT_TRUE(sent) << "the box did not open";
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        const bool ended = p.waitForFinished(kLimitMs);
        PutBack();
        ASSERT_TRUE(ended);
        const std::string said = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << said;
        EXPECT_NE(said.find("tmlsub: the program was ended by a signal (SIGTERM)\n"),
                  std::string::npos)
            << said;
        EXPECT_FALSE(fs::exists(fs::symlink_status(Socket()))) << said;
    }
}

}  // namespace
