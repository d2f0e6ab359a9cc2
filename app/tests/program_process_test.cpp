// The built program as its users start it: separate processes, each in a private folder with
// its own settings and its own single-instance channel. The program is copied into the folder
// with the column figures it needs, so that its program folder, and with it the working
// folder, is that private folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/foreign_user.h"
#include "app/tests/qt_test_app.h"
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/tests/process_counts.h"
#include "platform/tests/signal_moment.h"

namespace fs = std::filesystem;

namespace {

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

// Tells when a file is opened, from the moment it is made.
class OpenWatch {
  public:
    explicit OpenWatch(const fs::path& file) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, file.c_str(), IN_OPEN) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    // Whether the file has been opened, waiting for it at most `guardMs` (a hang guard only).
    bool Opened(int guardMs) const {
        if (fd_ < 0) return false;
        pollfd event{fd_, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&event, 1, guardMs)) < 0 && errno == EINTR) {
        }
        return ready > 0;
    }

  private:
    int fd_ = -1;
};

// What a run may read and write between a request to end and its end: the tidy, "AutoCal.end"
// and the lines saying why (some hundred bytes with the short paths here). One that went on
// would read the rest of its house (megabytes), or write its output file (kilobytes) and more.
constexpr std::uint64_t kAfterTheSignalBytes = 4096;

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
        if (asAnyUser_) EXPECT_TRUE(apptest::StartWithoutPermissionOverride(*p));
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

// Whether the process `pid` still runs (a process that ended and waits to be collected does
// not).
bool StillRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// A sub program that never answers: it writes its process id into `pidFile`, then sleeps.
void WriteSilentSubProgram(const fs::path& program, const fs::path& pidFile) {
    std::ofstream(program) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'.part\nmv '"
                           << pidFile.string() << "'.part '" << pidFile.string()
                           << "'\nexec sleep 100000\n";
    fs::permissions(program, fs::perms::owner_all);
}

pid_t PidIn(const fs::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// The window keeps its work files in a folder of its own, which goes with it; files of the
// user's in the working folder named like them stay as they were.
TEST_F(ProgramProcesses, OpensTheFileOfItsCommandLineAndClosesDeletingItsWorkFiles) {
    for (const char* name :
         {"PRINT.TMP", "PRINTT.TMP", "PRINTU.TMP", "MESSAGE.TMP", "PRINTK.TMP", "hr0.WMF"}) {
        std::ofstream(dir_ / name) << "the user's\r\n";
    }
    QProcess* program = Start({QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(WaitUntil(
        [&] { return fs::exists(Socket()) && FirstRecentFileIs(dir_ / "house.Jdt"); }, 20000))
        << program->readAllStandardError().toStdString();
    // Opening remembers the file's folder for the open dialog.
    EXPECT_EQ(ReadAll(dir_ / "LASTDIR.TDF"), dir_.string() + "/\r\n\r\n");
    EXPECT_EQ(program->state(), QProcess::Running);

    const std::set<std::string> temporary = FolderNames(dir_ / "tmp");
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_EQ(temporary.begin()->rfind("tml-work-", 0), 0u) << *temporary.begin();
    EXPECT_EQ(Close(program), 128 + SIGTERM);
    for (const char* name :
         {"PRINT.TMP", "PRINTT.TMP", "PRINTU.TMP", "MESSAGE.TMP", "PRINTK.TMP", "hr0.WMF"}) {
        EXPECT_EQ(ReadAll(dir_ / name), "the user's\r\n") << name;
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_FALSE(fs::exists(Socket()));
    // The main window was shown as a bar: normal state, and no taller than a bar (twips).
    const std::string settings = Settings();
    EXPECT_NE(settings.find("State0=0"), std::string::npos) << settings;
    const auto at = settings.find("Height0=");
    ASSERT_NE(at, std::string::npos);
    const int height = std::stoi(settings.substr(at + 8));
    EXPECT_GT(height, 0);
    EXPECT_LT(height, 3000);
    // The project file itself is untouched.
    EXPECT_EQ(ReadAll(dir_ / "house.Jdt"),
              ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt"));
}

TEST_F(ProgramProcesses, ASecondStartHandsItsFileToTheRunningInstanceAndEnds) {
    QProcess* first = Start({QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(WaitUntil(
        [&] { return fs::exists(Socket()) && FirstRecentFileIs(dir_ / "house.Jdt"); }, 20000))
        << first->readAllStandardError().toStdString();

    QProcess* second = Start({QString::fromStdString((dir_ / "penthouse.Jdt").string())});
    ASSERT_TRUE(second->waitForFinished(kStartLimitMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

    // The running instance opened the handed-over file: it heads the recent files now.
    EXPECT_TRUE(WaitUntil([&] { return FirstRecentFileIs(dir_ / "penthouse.Jdt"); }, 20000))
        << Settings();
    EXPECT_NE(Settings().find("RecentFile2=" + (dir_ / "house.Jdt").string()), std::string::npos);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(Close(first), 128 + SIGTERM);
}

// Two starts at the same moment end as one window: one start becomes the running instance, the
// other hands its file over and ends, and the window opens that file as any handed file. So
// they do with a folder where the lock of their turns goes.
TEST_F(ProgramProcesses, TwoStartsAtTheSameMomentEndAsOneWindowWithBothFiles) {
    const fs::path house = dir_ / "house.Jdt", penthouse = dir_ / "penthouse.Jdt";
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        if (round == 3) {
            fs::remove(Socket().string() + ".lock");
            fs::create_directories(Socket().string() + ".lock/inside");
        }
        fs::remove_all(dir_ / "config");
        fs::create_directories(dir_ / "config");
        QProcess* a = Start({QString::fromStdString(house.string())});
        QProcess* b = Start({QString::fromStdString(penthouse.string())});
        // (A process's end is taken in while waiting for it.)
        auto ended = [](QProcess* p) {
            return p->state() == QProcess::NotRunning || p->waitForFinished(10);
        };
        ASSERT_TRUE(WaitUntil([&] { return ended(a) || ended(b); }, 30000)) << "two programs run";
        QProcess* handed = a->state() == QProcess::NotRunning ? a : b;
        QProcess* window = handed == a ? b : a;
        const fs::path own = handed == a ? penthouse : house;
        const fs::path given = handed == a ? house : penthouse;
        EXPECT_EQ(handed->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(handed->exitCode(), 0) << handed->readAllStandardError().toStdString();
        // The window opened its own file, then the handed one, which heads the recent files.
        EXPECT_TRUE(WaitUntil([&] { return FirstRecentFileIs(given); }, 20000)) << Settings();
        EXPECT_NE(Settings().find("RecentFile2=" + own.string()), std::string::npos) << Settings();
        EXPECT_EQ(window->state(), QProcess::Running);
        EXPECT_EQ(Close(window), 128 + SIGTERM);
    }
    EXPECT_TRUE(fs::exists(Socket().string() + ".lock/inside"));
}

// A runtime folder the program cannot write: no start can be found by the next, so each says
// in its box that another copy may be running (the box waits for the user; the line on
// standard error tells it here), and none goes on without a word.
TEST_F(ProgramProcesses, WithARuntimeFolderItCannotWriteEachStartSaysAnotherMayRun) {
    QProcess probe;
    if (!apptest::StartWithoutPermissionOverride(probe))
        GTEST_SKIP() << "a program started by this test would write into a read-only folder";
    asAnyUser_ = true;
    ::chmod((dir_ / "run").c_str(), 0500);
    const std::string line = "tml: cannot listen for a second start (" + Socket().string() + ": ";
    for (const char* file : {"house.Jdt", "penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        QProcess* start = Start({QString::fromStdString((dir_ / file).string())});
        std::string said;
        EXPECT_TRUE(WaitUntil(
            [&] {
                start->waitForReadyRead(10);
                said += start->readAllStandardError().toStdString();
                return said.find(line) != std::string::npos;
            },
            kStartLimitMs))
            << said;
        EXPECT_EQ(start->state(), QProcess::Running) << said;
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "run"));
    ::chmod((dir_ / "run").c_str(), 0700);
}

// A run's output file names the sub program's version whether it answers at once or after
// seconds (a loaded machine): the same file either way.
TEST_F(ProgramProcesses, ACommandLineRunWritesTheSameOutputWithASlowSubProgram) {
    std::vector<std::string> lines;
    for (const char* script : {"echo 'tmlsub 6.10'", "sleep 5\necho 'tmlsub 6.10'"}) {
        SCOPED_TRACE(script);
        std::ofstream(dir_ / "tmlsub") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(dir_ / "tmlsub", fs::perms::owner_all);
        fs::remove(dir_ / "house.JDO");
        QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "house.Jdt").string())});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        std::istringstream in(ReadAll(dir_ / "house.JDO"));
        std::string program;
        for (std::string line; std::getline(in, line);)
            if (line.find("TARMELIN  Ver") != std::string::npos) program = line;
        EXPECT_NE(program.find("TARMELIN  Ver 8.14  , TML-sub  Ver 6.10"), std::string::npos)
            << program;
        lines.push_back(program);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// A window start ends on a signal while the sub program has not yet answered the question of
// its version: the start never waits for the answer, and the question's process ends with it.
// The sub program here never answers, so a start that waited for it would outlast the guard
// of the wait below; the end is the signal's (its status and its line).
TEST_F(ProgramProcesses, AWindowStartEndsOnASignalWhileTheSubProgramHasNotAnswered) {
    WriteSilentSubProgram(dir_ / "tmlsub", dir_ / "sub.pid");
    QProcess* window = Start({"house.Jdt"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "sub.pid"); }, kStartLimitMs));
    const pid_t sub = PidIn(dir_ / "sub.pid");
    ASSERT_GT(sub, 0);
    ::kill(static_cast<pid_t>(window->processId()), SIGTERM);
    ASSERT_TRUE(window->waitForFinished(kStartLimitMs)) << "the start waited for the sub program";
    const std::string said = window->readAllStandardError().toStdString();
    EXPECT_EQ(window->exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(window->exitCode(), 128 + SIGTERM) << said;
    EXPECT_NE(said.find("tml: the program was ended by a signal (SIGTERM)\n"), std::string::npos)
        << said;
    EXPECT_TRUE(WaitUntil([&] { return !StillRuns(sub); }, kStartLimitMs))
        << "the sub program asked for its version still runs";
    EXPECT_FALSE(fs::exists(Socket())) << said;
}

// A command-line run ended by a signal while the sub program has not answered ends that
// question's process too.
TEST_F(ProgramProcesses, ARunEndedByASignalLeavesNoSubProgramRunning) {
    WriteSilentSubProgram(dir_ / "tmlsub", dir_ / "sub.pid");
    QProcess* run = Start({"/R-", "house.Jdt"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "sub.pid"); }, kStartLimitMs));
    const pid_t sub = PidIn(dir_ / "sub.pid");
    ASSERT_GT(sub, 0);
    ::kill(static_cast<pid_t>(run->processId()), SIGTERM);
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 128 + SIGTERM) << said;
    EXPECT_NE(said.find(platformtest::RunEndedLine("tml", SIGTERM)), std::string::npos) << said;
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
    EXPECT_TRUE(WaitUntil([&] { return !StillRuns(sub); }, kStartLimitMs))
        << "the sub program asked for its version still runs";
}

// A signal as the settings file is replaced at a run's end, between the write of its
// temporary file and the rename: the temporary file goes with the run, and the settings keep
// what they held.
TEST_F(ProgramProcesses, ASignalAsTheSettingsAreReplacedLeavesNoTemporaryFile) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    // A first run writes the settings; the second is signalled as it replaces them.
    QProcess* first = Start({"/R-", "house.Jdt"});
    ASSERT_TRUE(first->waitForFinished(kRunLimitMs));
    ASSERT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
    const std::string settings = Settings();
    ASSERT_FALSE(settings.empty());
    extraVariables_ = platformtest::SignalMomentVariables({"renaming:.ini.tmp", SIGTERM});
    QProcess* run = Start({"/R-", "house.Jdt"});
    extraVariables_.clear();
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 128 + SIGTERM) << said;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "config"))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left in the settings";
    EXPECT_EQ(Settings(), settings);
}

// A signal the caller ignored when it started the program stays ignored: a run started as
// nohup starts it goes on through a hang-up, one started as a shell's background job through
// an interrupt, each sent at a moment in the middle of the run, and ends as any run does.
TEST_F(ProgramProcesses, ASignalIgnoredAtTheStartStaysIgnored) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    struct Case {
        const char* how;
        platformtest::SignalMoment signal;
    };
    const Case cases[] = {
        {"nohup, a hang-up as the output is written", {"locked:house.JDO", SIGHUP}},
        {"a background job, an interrupt as the work folder is made", {"made:tml-run-", SIGINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove(dir_ / "AutoCal.end");
        fs::remove(dir_ / "house.JDO");
        fs::remove(dir_ / "sent");
        ignoredAtStart_ = c.signal.signal;
        extraVariables_ = platformtest::SignalMomentVariables(c.signal);
        extraVariables_.emplace_back("SIGNAL_MOMENT_SENT", (dir_ / "sent").string());
        QProcess* run = Start({"/R-", "house.Jdt"});
        extraVariables_.clear();
        ignoredAtStart_ = 0;
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_TRUE(fs::exists(dir_ / "sent")) << "the moment did not come";
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(run->exitCode(), 0) << said;
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << said;
        EXPECT_TRUE(fs::exists(dir_ / "house.JDO"));
        EXPECT_EQ(said.find("ended by a signal"), std::string::npos) << said;
    }
}

// What another user could do at the place where a start looks for the running program: listen
// there, own the folder, or leave a file at the socket's name. The start sends no file name to
// anyone but its own user's program, is never ended by another's, and removes nothing of
// theirs; it finds its own place in a private folder of its user's.
class ProgramPlaces : public ProgramProcesses {
  protected:
    void SetUp() override {
        ProgramProcesses::SetUp();
        if (IsSkipped()) return;
        if (const std::string why = apptest::NoOtherUser(); !why.empty()) GTEST_SKIP() << why;
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "shared");
        fs::permissions(dir_ / "shared", fs::perms::all | fs::perms::sticky_bit);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        ownPlace_ = dir_ / "home" / ".cache" / ("tml-run-" + std::string(host));
    }
    // The window program, or the sub program, started on `file` with $XDG_RUNTIME_DIR as
    // given (unset when empty), the shared folder as the temporary one and the test's home.
    QProcess* StartWith(const std::string& program, const fs::path& runtime, const fs::path& file) {
        if (!fs::exists(dir_ / program))
            fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / program,
                          dir_ / program);
        auto* p = new QProcess;
        started_.push_back(p);
        QProcessEnvironment env = Environment();
        env.insert("HOME", QString::fromStdString((dir_ / "home").string()));
        env.remove("XDG_CACHE_HOME");
        env.insert("TMPDIR", QString::fromStdString((dir_ / "shared").string()));
        if (runtime.empty()) {
            env.remove("XDG_RUNTIME_DIR");
        } else {
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        }
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(dir_.string()));
        p->setProgram(QString::fromStdString((dir_ / program).string()));
        p->setArguments({QString::fromStdString(file.string())});
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // Waits until `p` has said `line` on standard error (what it said goes into `said`).
    static bool Says(QProcess* p, const std::string& line, std::string& said, int ms) {
        return WaitUntil(
            [&] {
                p->waitForReadyRead(10);
                said += p->readAllStandardError().toStdString();
                return said.find(line) != std::string::npos;
            },
            ms);
    }
    static std::string SocketName(const std::string& program) {
        const std::string uid = std::to_string(::getuid());
        return program + "." + uid;
    }
    fs::path ownPlace_;
};

TEST_F(ProgramPlaces, AnotherUsersListenerGetsNoFileNameAndCannotEndTheStart) {
    struct Case {
        const char* what;
        std::string program;
        bool runtimeFolder;  // the listener in the runtime folder, else in the shared one
    };
    const Case cases[] = {
        {"without a runtime folder, at the name in the shared temporary folder", "tml", false},
        {"in the user's runtime folder, at the socket's name", "tml", true},
        {"the sub program, in the user's runtime folder", "tmlsub", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = c.runtimeFolder ? dir_ / "run" : dir_ / "shared";
        const fs::path at = folder / SocketName(c.program);
        fs::remove(at);
        fs::remove_all(ownPlace_);
        apptest::ForeignListener foreign(at.string());
        ASSERT_TRUE(foreign.Listening());
        QProcess* start =
            StartWith(c.program, c.runtimeFolder ? dir_ / "run" : fs::path(), dir_ / "house.Jdt");
        std::string said;
        if (c.runtimeFolder) {
            // It says why it cannot listen there, and goes on (to its box).
            EXPECT_TRUE(Says(start,
                             c.program + ": cannot listen for a second start (" + at.string() +
                                 ": another user's program listens there and is sent nothing)",
                             said, kStartLimitMs))
                << said;
        } else {
            // It listens in its own private folder instead.
            EXPECT_TRUE(
                WaitUntil([&] { return fs::exists(ownPlace_ / SocketName(c.program)); }, 60000));
        }
        EXPECT_EQ(foreign.Received(), "") << "another user received the file name";
        EXPECT_EQ(start->state(), QProcess::Running)
            << start->exitCode() << " " << said << start->readAllStandardError().toStdString();
        start->kill();
        start->waitForFinished(5000);
        EXPECT_TRUE(fs::exists(at));
    }
}

TEST_F(ProgramPlaces, NoOtherUsersFolderIsUsedAndNoFileOfTheirsRemoved) {
    struct Case {
        const char* what;
        fs::perms mode;
        bool foreignFolder;
        bool used;  // the folder is the user's own, where the start says it cannot listen
    };
    const Case cases[] = {
        {"a runtime folder of another user's", fs::perms::owner_all, true, false},
        {"a runtime folder every user may write into", fs::perms::all, false, false},
        {"the user's own runtime folder", fs::perms::owner_all, false, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path runtime = dir_ / ("runtime" + std::to_string(round++));
        fs::create_directories(runtime);
        fs::permissions(runtime, c.mode);
        // Another user's file at the socket's name.
        const fs::path theirs = runtime / SocketName("tml");
        std::ofstream(theirs) << "not yours";
        ASSERT_EQ(::chown(theirs.c_str(), apptest::kOtherUser, apptest::kOtherUser), 0);
        if (c.foreignFolder)
            ASSERT_EQ(::chown(runtime.c_str(), apptest::kOtherUser, apptest::kOtherUser), 0);
        fs::remove_all(ownPlace_);
        QProcess* start = StartWith("tml", runtime, dir_ / "house.Jdt");
        std::string said;
        if (c.used) {
            EXPECT_TRUE(Says(start,
                             "tml: cannot listen for a second start (" + theirs.string() +
                                 ": another user's file lies at the socket's name and is left "
                                 "as it is)",
                             said, kStartLimitMs))
                << said;
        } else {
            EXPECT_TRUE(
                WaitUntil([&] { return fs::exists(ownPlace_ / SocketName("tml")); }, 60000));
            EXPECT_EQ(fs::status(ownPlace_).permissions() & fs::perms::all, fs::perms::owner_all);
        }
        start->kill();
        start->waitForFinished(5000);
        EXPECT_TRUE(fs::is_regular_file(theirs));
        EXPECT_EQ(ReadAll(theirs), "not yours");
        // Nothing of the start's own is left in a folder it does not use.
        std::vector<std::string> inside;
        for (const auto& e : fs::directory_iterator(runtime))
            inside.push_back(e.path().filename().string());
        if (!c.used) EXPECT_EQ(inside, std::vector<std::string>{SocketName("tml")});
    }
}

// A start that finds another start of its user's holding the turn (that start shows a box
// before it listens; here the test holds the turn) says that it waits, waits no longer than
// its bound, says so and goes on.
TEST_F(ProgramPlaces, ASecondStartThatMustWaitSaysSoAndWaitsWithinItsBound) {
    const fs::path lock = dir_ / "run" / (SocketName("tml") + ".lock");
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QElapsedTimer clock;
    clock.start();
    QProcess* start = StartWith("tml", dir_ / "run", dir_ / "house.Jdt");
    std::string said;
    EXPECT_TRUE(Says(start,
                     "tml: another start of this program by the same user has not finished "
                     "starting (it may be showing a box); waiting up to 10 s for it (" +
                         lock.string() + ")",
                     said, kStartLimitMs))
        << said;
    EXPECT_TRUE(Says(start,
                     "tml: the other start did not finish starting within 10 s; this start goes "
                     "on without it",
                     said, 30000))
        << said;
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 10000);
    EXPECT_LT(waited, 10000 + kStartLimitMs);
    // It goes on to its box, which says the same.
    EXPECT_EQ(start->state(), QProcess::Running);
    ::close(held);
}

// A script's run while a designer's window is open is a program of its own: it calculates its
// own file, and the window keeps its project and its work files (neither shown, overwritten
// nor deleted by the run). The run's work files lie in a folder of its own, which goes with it.
TEST_F(ProgramProcesses, ACommandLineRunBesideAWindowCalculatesItsOwnFileAndLeavesTheWindowAlone) {
    QProcess* window = Start({QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(WaitUntil(
        [&] { return fs::exists(Socket()) && FirstRecentFileIs(dir_ / "house.Jdt"); }, 20000))
        << window->readAllStandardError().toStdString();
    // Files named as the work files, beside the data.
    const char* workFiles[] = {"PRINT.TMP",   "PRINTT.TMP", "PRINTU.TMP",
                               "MESSAGE.TMP", "PRINTK.TMP", "hr0.WMF"};
    for (const char* name : workFiles) std::ofstream(dir_ / name) << "the window's\r\n";
    // The window's own work folder.
    const std::set<std::string> windowsOwn = FolderNames(dir_ / "tmp");
    ASSERT_EQ(windowsOwn.size(), 1u);

    for (const char* sw : {"/R-", "/R+"}) {
        SCOPED_TRACE(sw);
        fs::remove(dir_ / "AutoCal.end");
        fs::remove(dir_ / "penthouse.JDO");
        QProcess* run = Start({sw, "penthouse.Jdt"});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << said;
        EXPECT_NE(said.find("終了しました。"), std::string::npos) << said;
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
        EXPECT_TRUE(fs::exists(dir_ / "penthouse.JDO"));
        for (const char* name : workFiles)
            EXPECT_EQ(ReadAll(dir_ / name), "the window's\r\n") << name;
        EXPECT_EQ(FolderNames(dir_ / "tmp"), windowsOwn);
        EXPECT_EQ(window->state(), QProcess::Running);
    }
    // The window's project is still the house: its settings at its end say so.
    EXPECT_EQ(Close(window), 128 + SIGTERM);
    EXPECT_TRUE(FirstRecentFileIs(dir_ / "house.Jdt")) << Settings();
    EXPECT_FALSE(fs::exists(dir_ / "house.JDO"));
}

// Two runs at the same moment: each calculates exactly its own file, ends with 0 and leaves
// its own output, and neither leaves work files behind.
TEST_F(ProgramProcesses, TwoCommandLineRunsAtOnceCalculateEachItsOwnFile) {
    QProcess* a = Start({"/R-", "house.Jdt"});
    QProcess* b = Start({"/R-", "penthouse.Jdt"});
    for (QProcess* run : {a, b}) {
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(run->exitCode(), 0) << said;
        EXPECT_NE(said.find("終了しました。"), std::string::npos) << said;
    }
    EXPECT_TRUE(fs::exists(dir_ / "house.JDO"));
    EXPECT_TRUE(fs::exists(dir_ / "penthouse.JDO"));
    EXPECT_NE(ReadAll(dir_ / "house.JDO"), ReadAll(dir_ / "penthouse.JDO"));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
    EXPECT_FALSE(fs::exists(dir_ / "PRINT.TMP"));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_FALSE(fs::exists(Socket()));
}

// A window start while a run calculates opens its own window with its file; the run goes on
// with its own file.
TEST_F(ProgramProcesses, AWindowStartWhileARunCalculatesOpensItsOwnWindow) {
    ASSERT_NO_FATAL_FAILURE(MakeLargeHouse("30"));

    QProcess* run = Start({"/R-", "large.Jdt"});
    QThread::msleep(300);
    QProcess* window = Start({QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); }, 20000))
        << window->readAllStandardError().toStdString();
    EXPECT_EQ(window->state(), QProcess::Running);
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(dir_ / "large.JDO"));
    EXPECT_FALSE(fs::exists(dir_ / "house.JDO"));
    EXPECT_EQ(window->state(), QProcess::Running);
    EXPECT_EQ(Close(window), 128 + SIGTERM);
    EXPECT_TRUE(FirstRecentFileIs(dir_ / "house.Jdt")) << Settings();
}

// A run without a window asked to end (a session's SIGTERM, a terminal's SIGINT or SIGHUP)
// ends at once, however far it has got, with 128 + the signal, "1" in AutoCal.end and a line
// saying why, and leaves no result file. The run calculates a house of 19,000 members: the
// signal comes as it opens the house (its end is armed before), and it reads and writes next
// to nothing after it, where going on would read the house and write its report.
TEST_F(ProgramProcesses, ARunWithoutAWindowEndsAtOnceWhenAskedTo) {
    ASSERT_NO_FATAL_FAILURE(MakeLargeHouse("60"));
    // Last, an AutoCal.end that cannot be replaced (a folder in its place): it stays, and the
    // line names it.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, 0}) {
        SCOPED_TRACE(signal);
        const bool unwritable = signal == 0;
        fs::remove(dir_ / "AutoCal.end");
        if (unwritable) fs::create_directories(dir_ / "AutoCal.end" / "kept");
        const OpenWatch house(dir_ / "large.Jdt");
        const auto run = StartCounted({"/R-", "large.Jdt"});
        ASSERT_GT(run->Id(), 0);
        ASSERT_TRUE(house.Opened(kStartLimitMs)) << run->Said();
        const int sent = unwritable ? SIGTERM : signal;
        int status = -1;
        platformtest::ProcessIo afterTheSignal;
        ASSERT_NO_FATAL_FAILURE(EndCounted(*run, sent, status, afterTheSignal));
        const std::string said = run->Said();
        EXPECT_LT(afterTheSignal.read, kAfterTheSignalBytes) << "the run read on after the signal";
        EXPECT_LT(afterTheSignal.written, kAfterTheSignalBytes)
            << "the run wrote on after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sent) << said;
        EXPECT_NE(said.find(platformtest::RunEndedLine("tml", sent)), std::string::npos) << said;
        const std::string cannot =
            "tml: " + (dir_ / "AutoCal.end").string() + ": cannot be written";
        if (unwritable) {
            EXPECT_TRUE(fs::exists(dir_ / "AutoCal.end" / "kept"));
            EXPECT_NE(said.find(cannot), std::string::npos) << said;
        } else {
            EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n");
            EXPECT_EQ(said.find(cannot), std::string::npos) << said;
        }
        EXPECT_FALSE(fs::exists(dir_ / "large.JDO"));
        // No temporary file is left beside it.
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find("AutoCal.end."), std::string::npos)
                << entry.path();
    }
    fs::remove_all(dir_ / "AutoCal.end");
}

// Whether `name` is a file a run makes in its working folder: a work file, or a temporary file
// of a write (a name beginning with ".").
bool MadeByTheRun(const std::string& name) {
    for (const char* work : {"PRINT.TMP", "PRINTT.TMP", "PRINTU.TMP", "MESSAGE.TMP", "PRINTK.TMP"})
        if (name == work) return true;
    return !name.empty() && name[0] == '.';
}

// A run without a window ended while it writes its work files: what it made goes (the work
// files and the temporary file of the write it was in, the 10 MB report among them), and what
// the folder held stays as it was.
TEST_F(ProgramProcesses, ARunWithoutAWindowEndedMidwayLeavesNothingOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(MakeLargeHouse("60"));
    std::ofstream(dir_ / "notes.txt") << "the user's\n";
    std::set<std::string> before;
    for (const auto& entry : fs::directory_iterator(dir_))
        before.insert(entry.path().filename().string());
    auto madeByTheRun = [&] {
        for (const auto& entry : fs::directory_iterator(dir_))
            if (MadeByTheRun(entry.path().filename().string())) return true;
        return false;
    };
    const auto run = StartCounted({"/R-", "large.Jdt"});
    ASSERT_GT(run->Id(), 0);
    ASSERT_TRUE(WaitUntil([&] { return madeByTheRun() || !run->Running(); }, kRunLimitMs));
    int status = -1;
    platformtest::ProcessIo afterTheSignal;
    ASSERT_NO_FATAL_FAILURE(EndCounted(*run, SIGTERM, status, afterTheSignal));
    const std::string said = run->Said();
    EXPECT_LT(afterTheSignal.read, kAfterTheSignalBytes) << "the run read on after the signal";
    EXPECT_LT(afterTheSignal.written, kAfterTheSignalBytes) << "the run wrote on after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << said;
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir_))
        after.insert(entry.path().filename().string());
    // The run's end signal, and the folder of the last data file, which every start that
    // opens a file keeps.
    after.erase("AutoCal.end");
    after.erase("LASTDIR.TDF");
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadAll(dir_ / "notes.txt"), "the user's\n");
}

// A command-line run signalled at the moments a signal at random meets once in a hundred runs
// or never (forced by a preloaded library): as its work folder is made, before the house is
// open; as the temporary file of its output is locked, before the run has listed it; as its
// work folder is removed at the end; and inside an allocation as its work files are deleted,
// the allocator then held for every other thread. Each time it ends with 128 + the signal, "1" in
// AutoCal.end and its line, and leaves nothing of its own: no work folder, no temporary file.
TEST_F(ProgramProcesses, ACommandLineRunSignalledAtAnyMomentEndsSoAndLeavesNothingOfItsOwn) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    struct Case {
        const char* moment;
        platformtest::SignalMoment signal;
    };
    const Case cases[] = {
        {"its work folder made", {"made:tml-run-", SIGTERM}},
        {"its output's temporary file locked", {"locked:house.JDO", SIGHUP}},
        {"its work folder removed", {"removing:LASTDIR.TDF", SIGINT}},
        {"an allocation as its work files are deleted", {"removing:PRINT.TMP", SIGTERM, true}},
    };
    std::ofstream(dir_ / "notes.txt") << "the user's\n";
    for (const char* option : {"/R-", "/R+"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(option) + " signalled at " + c.moment);
            if (c.signal.allocatorHeld && !platformtest::AllocatorHoldForced()) {
                std::cout << "not forced here (no sanitizer allocator): " << c.moment << "\n";
                continue;
            }
            fs::remove(dir_ / "AutoCal.end");
            fs::remove(dir_ / "house.JDO");
            std::set<std::string> before;
            for (const auto& entry : fs::directory_iterator(dir_))
                before.insert(entry.path().filename().string());
            extraVariables_ = platformtest::SignalMomentVariables(c.signal);
            QProcess* run = Start({option, "house.Jdt"});
            extraVariables_.clear();
            ASSERT_TRUE(run->waitForFinished(kRunLimitMs)) << "the run went on after the signal";
            const std::string said = run->readAllStandardError().toStdString();
            EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << said;
            EXPECT_EQ(run->exitCode(), 128 + c.signal.signal) << said;
            EXPECT_NE(said.find(platformtest::RunEndedLine("tml", c.signal.signal)),
                      std::string::npos)
                << said;
            EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
            std::set<std::string> after;
            for (const auto& entry : fs::directory_iterator(dir_))
                after.insert(entry.path().filename().string());
            // The run's end signal, the output written whole before the signal, and the
            // folder of the last data file, which every start that opens a file keeps.
            for (const char* kept : {"AutoCal.end", "house.JDO", "LASTDIR.TDF"}) after.erase(kept);
            before.erase("LASTDIR.TDF");
            EXPECT_EQ(after, before) << said;
            EXPECT_EQ(fs::exists(dir_ / "house.JDO"), c.signal.moment.rfind("removing", 0) == 0);
            EXPECT_EQ(ReadAll(dir_ / "notes.txt"), "the user's\n");
            std::set<std::string> inTemporary;
            for (const auto& entry : fs::directory_iterator(dir_ / "tmp"))
                inTemporary.insert(entry.path().filename().string());
            EXPECT_EQ(inTemporary, std::set<std::string>{}) << said;
        }
    }
}

// The window program with a box open (its exec on the stack: a file that is not there, a
// column figure missing, an older data version under "/R+") ends on SIGTERM, without and with
// a display (where the machine has a display server to start), as without a box: 128 + the
// signal and its line; a command-line run also with "1" in AutoCal.end.
TEST_F(ProgramProcesses, ASignalEndsTheProgramWhateverBoxIsOpen) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    {
        filetest::ResetModel();
        std::ofstream(dir_ / "old.Jdt", std::ios::binary)
            << core::Utf8ToCp932(datafile::DataFileText(datafile::kDataKind, "Version 8.00", 0));
    }
    struct Case {
        const char* box;
        QStringList arguments;
        bool figureMissing;
    };
    const Case cases[] = {
        {"a file that is not there", {"typo.Jdt"}, false},
        {"a column figure missing", {"house.Jdt"}, true},
        {"an older data version under /R+", {"/R+", "old.Jdt"}, false},
    };
    std::vector<std::string> displays{""};
    std::unique_ptr<QProcess> server;
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (!xvfb.isEmpty()) {
        const QString display = ":" + QString::number(150 + ::getpid() % 200);
        server = std::make_unique<QProcess>();
        server->start(xvfb, {display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        const std::string socket = "/tmp/.X11-unix/X" + display.mid(1).toStdString();
        if (server->waitForStarted(10000) &&
            WaitUntil([&] { return fs::exists(socket); }, kStartLimitMs))
            displays.push_back(display.toStdString());
    }
    if (displays.size() == 1)
        std::cout << "no display server here (Xvfb): the boxes are tried without a display\n";
    for (const std::string& display : displays) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + (display.empty() ? ", no display" : ", display"));
            fs::remove(dir_ / "AutoCal.end");
            if (c.figureMissing) fs::rename(dir_ / "hashiraA.WMF", dir_ / "aside.WMF");
            extraVariables_ = platformtest::SignalMomentVariables({"box:", SIGTERM});
            if (!display.empty()) {
                extraVariables_.emplace_back("DISPLAY", display);
                extraVariables_.emplace_back("QT_QPA_PLATFORM", "xcb");
            }
            QProcess* run = Start(c.arguments);
            extraVariables_.clear();
            // A hang guard: the program starts and ends in a second or two.
            const bool ended = run->waitForFinished(kBoxLimitMs);
            if (c.figureMissing) fs::rename(dir_ / "aside.WMF", dir_ / "hashiraA.WMF");
            EXPECT_TRUE(ended) << "the program went on with the box after the signal";
            if (!ended) {
                run->kill();
                run->waitForFinished(kStartLimitMs);
                continue;
            }
            const std::string said = run->readAllStandardError().toStdString();
            EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << said;
            EXPECT_EQ(run->exitCode(), 128 + SIGTERM) << said;
            const bool commandLine = c.arguments.front() == "/R+";
            EXPECT_NE(said.find(commandLine ? platformtest::RunEndedLine("tml", SIGTERM)
                                            : "tml: the program was ended by a signal (SIGTERM)\n"),
                      std::string::npos)
                << said;
            if (commandLine) EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
        }
    }
    if (server) {
        server->terminate();
        server->waitForFinished(10000);
    }
}

TEST_F(ProgramProcesses, ASecondStartHandsOverAnyFileNameFromItsOwnFolder) {
    QProcess* first = Start({});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); }, 20000))
        << first->readAllStandardError().toStdString();
    // A relative name, resolved where the second start runs, not where the first one does.
    fs::create_directories(dir_ / "elsewhere");
    const std::string name = "-my \"house\" 1.Jdt";
    fs::copy_file(dir_ / "penthouse.Jdt", dir_ / "elsewhere" / name);
    QProcess* second = Start({QString::fromStdString(name)}, dir_ / "elsewhere");
    ASSERT_TRUE(second->waitForFinished(kStartLimitMs));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(Close(first), 128 + SIGTERM);
    EXPECT_TRUE(FirstRecentFileIs(dir_ / "elsewhere" / name)) << Settings();
}

// Each name reaches the run as the shell passed it: the run reads that file (it heads the
// recent files), starts its calculation and ends. The file is a new project, whose
// calculation stops at once at its checks.
TEST_F(ProgramProcesses, ACommandLineRunTakesAnyFileName) {
    WriteNewProject(dir_ / "new.Jdt");
    for (const std::string name :
         {"a\"b.Jdt", "my \"house\" 1.Jdt", "  blanks  and  more .Jdt", "木造 住宅（二階）.Jdt",
          "-style=fusion.Jdt", "-x.Jdt", "line\nbreak.Jdt", "'single' $HOME `x` \\.Jdt"}) {
        SCOPED_TRACE(name);
        fs::remove(dir_ / "AutoCal.end");
        fs::remove_all(dir_ / "config");
        fs::copy_file(dir_ / "new.Jdt", dir_ / name);
        QProcess* run = Start({"/R-", QString::fromStdString(name)});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << said;
        EXPECT_NE(said.find("tml: 一般事項入力のチェックを行います。"), std::string::npos) << said;
        // Nothing but the calculation's own report.
        EXPECT_EQ(said.find("tml: " + (dir_ / name).string()), std::string::npos) << said;
        if (name.find('\n') == std::string::npos) {
            // The settings keep one line per entry; a line break in a name is not kept there.
            EXPECT_TRUE(FirstRecentFileIs(dir_ / name)) << Settings();
        }
        fs::remove(dir_ / name);
    }
}

TEST_F(ProgramProcesses, ANameThatIsNotUtf8ReachesTheRun) {
    const std::string name = "\xff\x81\xfe.Jdt";
    fs::copy_file(dir_ / "house.Jdt", dir_ / name);
    // Qt passes only text as arguments; a shell passes the bytes.
    QProcess* run = Start({"-c", "exec \"$0\" /R- \"$(printf '\\377\\201\\376.Jdt')\"",
                           QString::fromStdString((dir_ / "tml").string())},
                          {}, QStringLiteral("/bin/sh"));
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n")
        << run->readAllStandardError().toStdString();
    EXPECT_TRUE(FirstRecentFileIs(dir_ / name));
}

TEST_F(ProgramProcesses, ARunThatCannotUseItsFileSaysWhyInOneLine) {
    std::ofstream(dir_ / "bad.Jdt") << "not a project\r\n";
    fs::create_directories(dir_ / "folder.Jdt");
    fs::create_symlink("loop.Jdt", dir_ / "loop.Jdt");
    for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
             {"gone.Jdt", "no such file"},
             {"loop.Jdt", "a loop of symbolic links"},
             {"folder.Jdt", "a folder, not a data file"},
             {"bad.Jdt", ""}}) {
        SCOPED_TRACE(name);
        fs::remove(dir_ / "AutoCal.end");
        QProcess* run = Start({"/R-", QString::fromStdString(name)});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
        EXPECT_NE(run->exitCode(), 0);
        ASSERT_EQ(said.find("tml: " + name + ": " + reason), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

// A FIFO or a link to /dev/zero in the settings file's place: the run neither waits on it nor
// reads it, starts with the defaults, says so once, and leaves the settings file as it was.
TEST_F(ProgramProcesses, ASettingsFileThatIsNoFileIsPassedOverAndKept) {
    WriteNewProject(dir_ / "empty.Jdt");
    const fs::path settings = dir_ / "config" / "TARMELIN_V7.ini";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "link to /dev/zero");
        fs::remove(settings);
        fs::remove(dir_ / "AutoCal.end");
        if (fifo) {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", settings);
        }
        QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "empty.Jdt").string())});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << said;
        const std::string told = "設定ファイルを読み込めません。";
        const auto at = said.find(told);
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_NE(said.find(settings.string(), at), std::string::npos) << said;
        EXPECT_EQ(said.find(told, at + 1), std::string::npos) << said;
        EXPECT_EQ(fs::symlink_status(settings).type(),
                  fifo ? fs::file_type::fifo : fs::file_type::symlink);
    }
}

TEST_F(ProgramProcesses, VersionIsTheProgramsOwn) {
    QProcess* run = Start({"--version"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_EQ(run->readAllStandardOutput().toStdString(),
              "tml 8.14 r01 (data file Version 8.12)\n");
}

// A usage text and the end, no window: nobody listens for a second start afterwards.
TEST_F(ProgramProcesses, HelpPrintsTheUsageAndEnds) {
    QProcess* run = Start({"--help"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(run->exitCode(), 0);
    const std::string usage = run->readAllStandardOutput().toStdString();
    EXPECT_EQ(usage.find("usage: tml"), 0u) << usage;
    for (const char* word : {"/R+", "/R-", "AutoCal.end", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_FALSE(fs::exists(Socket()));
}

// Without its column figures the program cannot start; a command-line run still ends with
// its marker, and says which file is missing on one line.
TEST_F(ProgramProcesses, ACommandLineRunWithAColumnFigureMissingWritesOne) {
    for (const char* figure : {"hashiraA.WMF", "hashiraB.WMF"}) {
        SCOPED_TRACE(figure);
        fs::rename(dir_ / figure, dir_ / "aside.WMF");
        fs::remove(dir_ / "AutoCal.end");
        QProcess* run = Start({"/R-", "house.Jdt"});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_NE(run->exitCode(), 0);
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
        EXPECT_NE(said.find((dir_ / figure).string()), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_FALSE(fs::exists(Socket()));
        fs::rename(dir_ / "aside.WMF", dir_ / figure);
    }
}

TEST_F(ProgramProcesses, ACommandLineRunWithoutDataWritesOneAndShowsNothing) {
    QProcess* run = Start({"/R-"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n");
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_FALSE(fs::exists(Socket()));
}

// A file of an older data version is calculated as read; the notice a window would show stands
// before the message log, so the log's closing line is the last a caller reads.
TEST_F(ProgramProcesses, ACommandLineRunOfAnOlderFileEndsWithTheClosingLine) {
    {
        std::string text = ReadAll(dir_ / "house.Jdt");
        const size_t version = text.find("Version 8.12");
        ASSERT_NE(version, std::string::npos);
        text.replace(version, 12, "Version 8.10");
        std::ofstream(dir_ / "old.Jdt", std::ios::binary) << text;
    }
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "old.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 0) << said;
    const size_t notice = said.find("は以前の書式です。");
    ASSERT_NE(notice, std::string::npos) << said;
    EXPECT_LT(notice, said.find("tml: 一般事項入力のチェックを行います。")) << said;
    const std::string closing = "tml: 終了しました。\n";
    ASSERT_GE(said.size(), closing.size());
    EXPECT_EQ(said.substr(said.size() - closing.size()), closing) << said;
}

// A data file named on the command line is a Linux name: a "\\" in it is a character of the
// name, so the file is read and its output written beside it under its own name, given with
// its folder or alone, and also when a folder beside it bears the name's first part: the
// user's files in that folder stay as they were.
TEST_F(ProgramProcesses, ACommandLineRunTakesABackslashAsACharacterOfTheName) {
    fs::copy_file(dir_ / "house.Jdt", dir_ / "a\\house.Jdt");
    const std::string usersOutput = "the user's own house.JDO";
    for (const bool folderBeside : {false, true}) {
        if (folderBeside) {
            fs::create_directories(dir_ / "a");
            std::ofstream(dir_ / "a" / "house.JDO", std::ios::binary) << usersOutput;
        }
        for (const QString& named : {QStringLiteral("a\\house.Jdt"),
                                     QString::fromStdString((dir_ / "a\\house.Jdt").string())}) {
            SCOPED_TRACE(named.toStdString() + (folderBeside ? " beside a folder a" : ""));
            fs::remove(dir_ / "a\\house.JDO");
            QProcess* run = Start({"/R-", named});
            ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
            const std::string said = run->readAllStandardError().toStdString();
            EXPECT_EQ(run->exitCode(), 0) << said;
            EXPECT_NE(said.find("終了しました。"), std::string::npos) << said;
            EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
            EXPECT_EQ(ReadAll(dir_ / "a\\house.JDO").substr(0, 10), "Z02I100SD3");
            if (folderBeside) {
                EXPECT_EQ(FolderNames(dir_ / "a"), std::set<std::string>{"house.JDO"});
                EXPECT_EQ(ReadAll(dir_ / "a" / "house.JDO"), usersOutput);
            } else {
                EXPECT_FALSE(fs::exists(dir_ / "a"));
            }
        }
    }
}

// A project that cannot be calculated (a new one: no storey has a member) stops at its checks:
// "AutoCal.end" gets the 0 of an ended run, but the exit status and the messages tell that the
// calculation did not reach its end; the work files go with the program.
TEST_F(ProgramProcesses, ACommandLineRunThatStopsSaysSoAndFails) {
    WriteNewProject(dir_ / "empty.Jdt");
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "empty.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_NE(said.find("Error!"), std::string::npos) << said;
    EXPECT_EQ(said.find("終了しました。"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir_ / "PRINT.TMP"));
}

// A run whose calculation output cannot be written (a folder of its name beside the data file)
// asks nothing and ends: the log names the file and the reason, "AutoCal.end" is not the 0 of a
// finished run and the exit status tells the failure. What stood in the output's place is
// untouched.
TEST_F(ProgramProcesses, ACommandLineRunThatCannotWriteItsOutputEndsAndFails) {
    fs::create_directories(dir_ / "house.JDO" / "inside");
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_NE(said.find("tml:     Error!    計算結果ファイルに書き込めません（Is a directory）: " +
                        (dir_ / "house.JDO").string() + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("終了しました。"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(dir_ / "house.JDO" / "inside"));
}

}  // namespace
