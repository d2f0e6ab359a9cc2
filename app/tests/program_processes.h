#pragma once
// The built program as its users start it, for the tests of its processes: separate
// processes, each in a private folder with its own settings and its own single-instance
// channel. The program is copied into the folder with the column figures it needs, so that its
// program folder, and with it the working folder, is that private folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/tests/qt_test_app.h"
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/tests/process_counts.h"

namespace programtest {

namespace fs = std::filesystem;

// How long a test waits for a process before calling it hung. The runs calculate whole
// projects under the sanitizers, on machines that may be busy: these limits only catch a hang.
constexpr int kRunLimitMs = 300000;
constexpr int kStartLimitMs = 60000;
// How long a program with a box open is given to end on a signal before it is called held.
constexpr int kBoxLimitMs = 20000;

using filetest::ReadAll;

using apptest::WaitUntil;

std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A run this test starts itself rather than through QProcess, which takes in a process's end
// on its own: here the end is looked at before it is taken in, while the run's counts of what
// it read and wrote are still there (platformtest::IoOf). Its error output goes to a file.
class CountedRun {
  public:
    CountedRun(const fs::path& program, const std::vector<std::string>& arguments,
               const fs::path& folder, const QProcessEnvironment& environment, fs::path said)
        : said_(std::move(said)) {
        std::vector<std::string> texts{program.string()};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> variables;
        for (const QString& v : environment.toStringList()) variables.push_back(v.toStdString());
        auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> out;
            for (std::string& text : strings) out.push_back(text.data());
            out.push_back(nullptr);
            return out;
        };
        std::vector<char*> argv = pointers(texts), envp = pointers(variables);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, said_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CountedRun() {
        if (pid_ > 0 && !taken_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove(said_, ec);
    }
    CountedRun(const CountedRun&) = delete;
    CountedRun& operator=(const CountedRun&) = delete;

    pid_t Id() const { return pid_; }
    // Still running (or stopped): its end has not come.
    bool Running() const {
        siginfo_t info{};
        return pid_ > 0 && !taken_ &&
               ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    // Takes in the end that came (platformtest::AwaitEndUntaken waits for it): the exit status
    // as waitpid gives it.
    int TakeEnd() {
        int status = -1;
        if (pid_ > 0 && !taken_ && ::waitpid(pid_, &status, 0) == pid_) taken_ = true;
        return status;
    }
    std::string Said() const { return ReadAll(said_); }

  private:
    fs::path said_;
    pid_t pid_ = 0;
    bool taken_ = false;
};

class ProgramProcesses : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }

    void SetUp() override {
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
        if (!fs::exists(built / "tml")) GTEST_SKIP() << "the program is not built beside the tests";
        dir_ = fs::temp_directory_path() / ("tml_processes_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "tmp");
        ::chmod((dir_ / "run").c_str(), 0700);
        for (const char* name : {"tml", "hashiraA.WMF", "hashiraB.WMF"}) {
            fs::copy_file(built / name, dir_ / name);
        }
        const fs::path samples = fs::path(TML_SOURCE_DIR) / "samples";
        fs::copy_file(samples / "two_storey_house.Jdt", dir_ / "house.Jdt");
        fs::copy_file(samples / "three_storey_penthouse.Jdt", dir_ / "penthouse.Jdt");
    }

    void TearDown() override {
        for (QProcess* p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = apptest::OwnProgramEnvironment(dir_);
        env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
        for (const auto& [name, value] : extraVariables_)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return env;
    }

    QProcess* Start(const QStringList& arguments, const fs::path& folder = {},
                    const QString& program = {}) {
        auto* p = new QProcess;
        started_.push_back(p);
        p->setProcessEnvironment(Environment());
        p->setWorkingDirectory(QString::fromStdString((folder.empty() ? dir_ : folder).string()));
        p->setProgram(program.isEmpty() ? QString::fromStdString((dir_ / "tml").string())
                                        : program);
        p->setArguments(arguments);
        if (asAnyUser_) {
            EXPECT_TRUE(apptest::StartWithoutPermissionOverride(*p));
        }
        if (ignoredAtStart_ != 0) {
            // As nohup (SIGHUP) or a shell's background job (SIGINT) starts a program.
            const int ignored = ignoredAtStart_;
            p->setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
        }
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // "large.Jdt": a plain house of `size` (the generator's measure) as the samples are built.
    void MakeLargeHouse(const char* size) const {
        const fs::path maker =
            fs::read_symlink("/proc/self/exe").parent_path() / "make_large_house";
        ASSERT_TRUE(fs::exists(maker)) << "the house generator is built with the tests";
        QProcess make;
        make.start(QString::fromStdString(maker.string()),
                   {size, QString::fromStdString((dir_ / "large.Jdt").string())});
        ASSERT_TRUE(make.waitForFinished(kRunLimitMs));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    }

    // The program started in the folder as Start starts it, as a run whose work is counted;
    // its error output goes beside the folder.
    std::unique_ptr<CountedRun> StartCounted(const std::vector<std::string>& arguments) const {
        return std::make_unique<CountedRun>(dir_ / "tml", arguments, dir_, Environment(),
                                            dir_.string() + ".said");
    }

    // Ends `run` with `signal` once it is stopped, and its work after the request, counted from
    // the stop to the end: what it read and what it wrote. The run's end is taken in; its exit
    // status is in `status`.
    static void EndCounted(CountedRun& run, int signal, int& status,
                           platformtest::ProcessIo& afterTheSignal) {
        const pid_t pid = run.Id();
        ASSERT_TRUE(platformtest::StopProcess(pid, std::chrono::milliseconds(kStartLimitMs)))
            << "the run was over before it was asked";
        const platformtest::ProcessIo asked = platformtest::IoOf(pid);
        ASSERT_EQ(::kill(pid, signal), 0);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        // A hang guard only: what proves the run ended at once is what it did meanwhile.
        ASSERT_TRUE(platformtest::AwaitEndUntaken(pid, std::chrono::milliseconds(kStartLimitMs)))
            << "the run went on after the signal";
        const platformtest::ProcessIo ended = platformtest::IoOf(pid);
        status = run.TakeEnd();
        ASSERT_TRUE(asked.known && ended.known) << "the system does not count a process's bytes";
        afterTheSignal.known = true;
        afterTheSignal.read = ended.read - asked.read;
        afterTheSignal.written = ended.written - asked.written;
    }

    // A new project as the program saves it.
    static void WriteNewProject(const fs::path& path) {
        filetest::ResetModel();
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    }

    fs::path Socket() const { return dir_ / "run" / ("tml." + std::to_string(::getuid())); }

    // The settings the program keeps: the recent files and the main window's placement.
    std::string Settings() const {
        std::string all;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir_ / "config", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file()) all += ReadAll(it->path());
        }
        return all;
    }

    bool FirstRecentFileIs(const fs::path& path) const {
        return Settings().find("RecentFile1=" + path.string() + "\n") != std::string::npos ||
               Settings().find("RecentFile1=" + path.string() + "\r\n") != std::string::npos;
    }

    // Ends the program the way a session does at logout and waits for its exit: the settings
    // kept, the work files deleted, and the exit status of a program a signal ended.
    static int Close(QProcess* p) {
        p->terminate();
        EXPECT_TRUE(p->waitForFinished(kStartLimitMs));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << p->readAllStandardError().toStdString();
        return p->exitCode();
    }

    fs::path dir_;
    std::vector<QProcess*> started_;
    // Added to the environment of the programs started (NAME, value).
    std::vector<std::pair<std::string, std::string>> extraVariables_;
    bool asAnyUser_ = false;  // the programs started can write only where their user may
    int ignoredAtStart_ = 0;  // a signal the programs started ignore from their start
};

}  // namespace programtest
