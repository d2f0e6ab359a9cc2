// The window program's start as its users see it: one running instance per user, which takes
// the files of later starts; the places a start looks for it, which no other user's file or
// program can take over; and command-line runs beside a window, which leave it alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/tests/foreign_user.h"
#include "app/tests/program_processes.h"
#include "shell/tests/qt_test_app.h"

// The tests see the fixture and the helpers of the process tests by their own names.
namespace programtest {
namespace {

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
        if (c.foreignFolder) {
            ASSERT_EQ(::chown(runtime.c_str(), apptest::kOtherUser, apptest::kOtherUser), 0);
        }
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
        if (!c.used) {
            EXPECT_EQ(inside, std::vector<std::string>{SocketName("tml")});
        }
    }
}

// A start that finds another start of its user's holding the turn (that start shows a box
// before it listens; here the test holds the turn) says that it waits and how long it will
// wait at most, and takes the turn once the other start lets it go. (That the wait ends at its
// bound is tested with a short bound in single_instance_qt_test.cpp.)
TEST_F(ProgramPlaces, ASecondStartThatMustWaitSaysSoAndGoesOnWhenTheTurnIsFree) {
    const fs::path lock = dir_ / "run" / (SocketName("tml") + ".lock");
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QProcess* start = StartWith("tml", dir_ / "run", dir_ / "house.Jdt");
    std::string said;
    EXPECT_TRUE(Says(start,
                     "tml: another start of this program by the same user has not finished "
                     "starting (it may be showing a box); waiting up to 10 s for it (" +
                         lock.string() + ")",
                     said, kStartLimitMs))
        << said;
    // Still waiting: it has not taken the turn the test holds.
    EXPECT_EQ(start->state(), QProcess::Running);
    EXPECT_EQ(said.find("did not finish starting"), std::string::npos) << said;
    ::close(held);
    // The turn is free: it takes it and listens as the one instance.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "run" / SocketName("tml")); }, 30000))
        << said << start->readAllStandardError().toStdString();
    said += start->readAllStandardError().toStdString();
    EXPECT_EQ(said.find("did not finish starting"), std::string::npos) << said;
    EXPECT_EQ(start->state(), QProcess::Running);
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

}  // namespace
}  // namespace programtest
