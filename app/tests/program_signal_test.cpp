// The built program ended by a signal: a window start, a command-line run at any moment of
// its work, a program with a box open, and a signal ignored at the start. Each ends at once
// with 128 + the signal, says so, and leaves nothing of its own; the sub program asked for its
// version ends with it.
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tests/program_processes.h"
#include "shell/tests/qt_test_app.h"
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/tests/process_counts.h"
#include "platform/tests/signal_moment.h"

// The tests see the fixture and the helpers of the process tests by their own names.
namespace programtest {
namespace {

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
    extraVariables_ = platformtest::SignalMomentVariables({"renaming:.ini.tml~", SIGTERM});
    QProcess* run = Start({"/R-", "house.Jdt"});
    extraVariables_.clear();
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 128 + SIGTERM) << said;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "config"))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_EQ(name.find(".tml~"), std::string::npos) << name << " was left in the settings";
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

// "/R-" decides alone that a run shows nothing: a data file missing as the program starts
// and there a moment later (made as the program takes its signals, between its first steps)
// never gives a run with boxes. The run ends with 1 and its reason, and waits on nothing.
TEST_F(ProgramProcesses, ARunWithoutAWindowStaysOneWhenItsFileComesLater) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    fs::remove(dir_ / "later.Jdt");
    extraVariables_ = platformtest::SignalMomentVariables({"handler:", SIGCONT});
    // The moment makes the file (empty: no data file the reader takes, so a run with boxes
    // would wait on its box for ever).
    extraVariables_.emplace_back("SIGNAL_MOMENT_SENT", (dir_ / "later.Jdt").string());
    QProcess* run = Start({"/R-", "later.Jdt"});
    extraVariables_.clear();
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs)) << "the run waits on a box";
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(dir_ / "later.Jdt")) << "the moment did not come";
    EXPECT_EQ(run->exitCode(), 1) << said;
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
    EXPECT_EQ(said.rfind("tml: later.Jdt: ", 0), 0u) << said;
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
            if (commandLine) {
                EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
            }
        }
    }
    if (server) {
        server->terminate();
        server->waitForFinished(10000);
    }
}

}  // namespace
}  // namespace programtest
