#include "platform/single_instance_qt.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <atomic>
#include <cctype>
#include <iostream>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/drawing_windows_qt.h"
#include "shell/handed_files_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "platform/single_instance.h"
#include "app/tests/foreign_user.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor_qt.h"

namespace {

class SingleInstanceQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    // The socket in a private folder of the test's, as the program's lies in the user's.
    void SetUp() override {
        char folder[] = "/tmp/tml_si_XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        folder_ = folder;
        name_ = QString::fromStdString(folder_ + "/instance");
    }
    void TearDown() override {
        ::chmod(folder_.c_str(), 0700);
        std::filesystem::remove_all(folder_);
    }
    void ExpectASocketThatCannotBeMadeIsTold();

    // A second start in its own thread, while this thread runs the first instance's events.
    platform::HandOverResult SendWhileServing(const std::string& path,
                                              int answerTimeoutMs = 10000) {
        std::atomic<bool> done{false};
        platform::HandOverResult result = platform::HandOverResult::NoInstance;
        std::thread sender([&] {
            result = platform::SendToRunningInstance(name_, path, 2000, answerTimeoutMs);
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        sender.join();
        return result;
    }

    std::string folder_;
    QString name_;
};

TEST_F(SingleInstanceQt, SecondStartHandsItsFileToTheRunningInstance) {
    std::vector<std::string> received;
    platform::SingleInstanceServer server(name_,
                                          [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    const std::string line = "/home/ユーザー/設計 1/\"山田\" 邸\n.Jdt";
    EXPECT_EQ(SendWhileServing(line), platform::HandOverResult::Delivered);
    EXPECT_EQ(SendWhileServing(""), platform::HandOverResult::Delivered);  // no argument at all
    EXPECT_EQ(received, (std::vector<std::string>{line, ""}));
}

TEST_F(SingleInstanceQt, WithoutARunningInstanceTheStartGoesOn) {
    EXPECT_EQ(platform::SendToRunningInstance(name_, "a.Jdt", 300, 300),
              platform::HandOverResult::NoInstance);
}

TEST_F(SingleInstanceQt, ALiveInstanceIsNeverTakenOverButALeftoverSocketIs) {
    platform::SingleInstanceServer first(name_, nullptr);
    ASSERT_EQ(first.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    platform::SingleInstanceServer second(name_, nullptr);
    EXPECT_EQ(second.Listen(), platform::SingleInstanceServer::ListenResult::AnotherAnswers);
    first.Close();

    // A socket file left by an instance that died: bound, never listening, not removed.
    const std::string path = name_.toStdString();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    std::vector<std::string> received;
    platform::SingleInstanceServer third(name_,
                                         [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(third.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    EXPECT_EQ(SendWhileServing("b.Jdt"), platform::HandOverResult::Delivered);
    EXPECT_EQ(received, std::vector<std::string>{"b.Jdt"});
}

// Two starts at the same moment: the first holds its turn from its look for an instance until it
// listens; the second waits for the turn, then finds it listening and hands its file over.
TEST_F(SingleInstanceQt, AStartWaitsForTheTurnOfOneThatHasNotListenedYet) {
    platform::InstanceLock first;
    ASSERT_EQ(platform::HandOverOrTakeTurn(first, name_, "a.Jdt"),
              platform::HandOverResult::NoInstance);
    ASSERT_TRUE(first.Held());
    std::atomic<bool> done{false};
    platform::HandOverResult second = platform::HandOverResult::NoInstance;
    std::thread start([&] {
        platform::InstanceLock turn;
        second = platform::HandOverOrTakeTurn(turn, name_, "b.Jdt");
        done = true;
    });
    apptest::WaitFor([] { return false; }, 300);
    EXPECT_FALSE(done) << "the second start went on while the first had not listened";

    std::vector<std::string> received;
    platform::SingleInstanceServer server(name_,
                                          [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    first.Release();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    start.join();
    EXPECT_EQ(second, platform::HandOverResult::Delivered);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<std::string>{"b.Jdt"});
}

// Where no lock file can be made or written (a folder or a FIFO in its place, a folder the
// user may not write), the turn is still taken: two starts take turns as ever, and a FIFO is
// never opened for reading (which would wait for a writer).
TEST_F(SingleInstanceQt, TheTurnIsTakenWhereNoLockFileCanBeMade) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& lock)> make;
    };
    const Case cases[] = {
        {"a folder in the lock's place",
         [](const fs::path&, const fs::path& lock) { fs::create_directories(lock / "inside"); }},
        {"a FIFO in the lock's place",
         [](const fs::path&, const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a read-only lock file in a read-only folder",
         [](const fs::path& folder, const fs::path& lock) {
             std::ofstream(lock).close();
             ::chmod(lock.c_str(), 0400);
             ::chmod(folder.c_str(), 0500);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(folder_) / "turn";
        fs::create_directories(folder);
        const QString name = QString::fromStdString((folder / "instance").string());
        c.make(folder, platform::InstanceLockPath(name).toStdString());

        platform::InstanceLock first;
        ASSERT_TRUE(first.Acquire(name)) << first.Why().English();
        std::atomic<bool> done{false};
        bool secondHeld = false;
        std::thread start([&] {
            platform::InstanceLock turn;
            secondHeld = turn.Acquire(name);
            done = true;
        });
        apptest::WaitFor([] { return false; }, 300);
        EXPECT_FALSE(done) << "the second start took the turn the first holds";
        first.Release();
        start.join();
        EXPECT_TRUE(secondHeld);
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }
}

// A start that went on without a turn and finds, as it comes to listen, that another start
// listened first hands its file over to that one instead of running beside it.
TEST_F(SingleInstanceQt, AStartWithoutATurnHandsOverToOneThatListenedFirst) {
    std::vector<std::string> received;
    platform::SingleInstanceServer first(name_,
                                         [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(first.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    std::atomic<bool> done{false};
    platform::ListenOutcome outcome = platform::ListenOutcome::Listening;
    bool secondListens = true;
    std::thread start([&] {
        platform::InstanceLock noTurn;
        platform::SingleInstanceServer second(name_, nullptr);
        platform::InstanceWhy why;
        outcome = platform::ListenOrHandOver(second, noTurn, "b.Jdt", why);
        secondListens = second.Listening();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    start.join();
    EXPECT_EQ(outcome, platform::ListenOutcome::Delivered);
    EXPECT_FALSE(secondListens);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<std::string>{"b.Jdt"});
}

// Another user's program at the socket's name is sent no file name and cannot end the start:
// the start goes on as its own, says why it cannot listen, and leaves that socket as it is.
TEST_F(SingleInstanceQt, AnotherUsersListenerGetsNothing) {
    if (const std::string why = apptest::NoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    apptest::ForeignListener foreign(name_.toStdString());
    ASSERT_TRUE(foreign.Listening());
    platform::InstanceLock turn;
    EXPECT_EQ(platform::HandOverOrTakeTurn(turn, name_, "/home/u/secret.Jdt"),
              platform::HandOverResult::NoInstance);
    EXPECT_EQ(platform::SendToRunningInstance(name_, "/home/u/secret.Jdt", 1000, 1000),
              platform::HandOverResult::NoInstance);
    platform::SingleInstanceServer server(name_, nullptr);
    platform::InstanceWhy why;
    EXPECT_EQ(platform::ListenOrHandOver(server, turn, "/home/u/secret.Jdt", why),
              platform::ListenOutcome::NotListening);
    EXPECT_EQ(why.kind, platform::InstanceWhy::Kind::ForeignListener);
    EXPECT_EQ(why.English(),
              name_.toStdString() + ": another user's program listens there and is sent nothing");
    apptest::WaitFor([] { return false; }, 300);
    EXPECT_EQ(foreign.Received(), "");
    EXPECT_TRUE(std::filesystem::exists(name_.toStdString()));
}

// The running instance hears only its own user: a connection of another user's (here able to
// reach the socket through a folder and a socket opened to it) is dropped unread and
// unanswered.
TEST_F(SingleInstanceQt, TheInstanceTakesNoFileFromAnotherUser) {
    if (const std::string why = apptest::NoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    std::vector<std::string> received;
    platform::SingleInstanceServer server(name_,
                                          [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    ::chmod(folder_.c_str(), 0711);
    ::chmod(name_.toStdString().c_str(), 0666);
    const std::string path = name_.toStdString();
    const std::string frame = platform::FrameHandOver("/tmp/planted.Jdt");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(apptest::kOtherUser) != 0 || ::setuid(apptest::kOtherUser) != 0) ::_exit(4);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(2);
        if (::send(s, frame.data(), frame.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(frame.size()))
            ::_exit(1);
        pollfd p{s, POLLIN, 0};
        char byte = 0;
        ::_exit(::poll(&p, 1, 3000) > 0 && ::read(s, &byte, 1) == 1 ? 0 : 1);
    }
    int status = 0;
    bool ended = false;
    ASSERT_TRUE(apptest::WaitFor([&] {
        ended = ended || ::waitpid(child, &status, WNOHANG) == child;
        return ended;
    }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: answered; 2: could not connect";
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.empty());
    // Its own user is still heard.
    EXPECT_EQ(SendWhileServing("a.Jdt"), platform::HandOverResult::Delivered);
    EXPECT_EQ(received, std::vector<std::string>{"a.Jdt"});
}

// A turn another start holds (it shows a box before it listens) is waited for within a bound:
// the wait is told as it begins, and the start goes on without the turn once the bound passes.
TEST_F(SingleInstanceQt, TheWaitForAnotherStartsTurnIsBoundedAndTold) {
    platform::InstanceLock first;
    ASSERT_TRUE(first.Acquire(name_));
    platform::InstanceLock second;
    std::vector<std::string> told;
    second.SetWait(400, [&](const std::string& lock) { told.push_back(lock); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(second.Acquire(name_));
    // It waited its bound (how much longer a loaded machine took is no fault of the wait).
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_TRUE(second.TimedOut());
    EXPECT_EQ(told, std::vector<std::string>{platform::InstanceLockPath(name_).toStdString()});
    EXPECT_EQ(second.Why().English(), platform::InstanceLockPath(name_).toStdString() +
                                          ": another start of this user's holds the turn");
    // Once it is let go, the next start takes it without a word.
    first.Release();
    told.clear();
    EXPECT_TRUE(second.Acquire(name_));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(platform::WaitingForTurnLine("tml", "/r/l", 10000),
              "tml: another start of this program by the same user has not finished starting "
              "(it may be showing a box); waiting up to 10 s for it (/r/l)");
    EXPECT_EQ(platform::TurnNotGivenLine("tml", 10000),
              "tml: the other start did not finish starting within 10 s; this start goes on "
              "without it and hands its file over to it if it is found listening later");
}

// A file of another user's at the socket's name in the user's own folder is never removed;
// nor is anything else that is not a socket of this user's.
TEST_F(SingleInstanceQt, NothingButTheUsersOwnSocketIsRemoved) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool needsOtherUser;
    };
    const Case cases[] = {
        {"the user's own file", [](const std::string& p) { std::ofstream(p) << "keep"; }, false},
        {"another user's file",
         [](const std::string& p) {
             std::ofstream(p) << "keep";
             ASSERT_EQ(::chown(p.c_str(), apptest::kOtherUser, apptest::kOtherUser), 0);
         },
         true},
        {"another user's socket that nobody answers at",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
             ASSERT_EQ(::lchown(p.c_str(), apptest::kOtherUser, apptest::kOtherUser), 0);
         },
         true},
        {"a symbolic link", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsOtherUser && !apptest::NoOtherUser().empty()) continue;
        const std::string path = name_.toStdString();
        c.make(path);
        const auto before = fs::symlink_status(path).type();
        platform::SingleInstanceServer server(name_, nullptr);
        EXPECT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Failed);
        EXPECT_EQ(server.Why().kind, platform::InstanceWhy::Kind::InTheWay);
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        server.Close();
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        fs::remove(path);
    }
}

// A socket that cannot be made (a folder in its place) is told with its path and the reason,
// in English for standard error and in Japanese for the box, whatever language Qt's own texts
// speak; the folder stays, and the turn is let go, so that the box saying so holds no other
// start up.
TEST_F(SingleInstanceQt, ASocketThatCannotBeMadeIsToldAndTheTurnLetGo) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Qt's texts in Japanese" : "Qt's own texts");
        std::unique_ptr<QTranslator> texts;
        if (japanese) {
            texts = std::make_unique<QTranslator>();
            ASSERT_TRUE(texts->load(QLocale(QLocale::Japanese, QLocale::Japan),
                                    QStringLiteral("qtbase"), QStringLiteral("_"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(texts.get());
        }
        ExpectASocketThatCannotBeMadeIsTold();
        if (texts) QCoreApplication::removeTranslator(texts.get());
    }
}

void SingleInstanceQt::ExpectASocketThatCannotBeMadeIsTold() {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(name_.toStdString()) / "inside");
    platform::InstanceLock turn;
    ASSERT_EQ(platform::HandOverOrTakeTurn(turn, name_, "a.Jdt"),
              platform::HandOverResult::NoInstance);
    ASSERT_TRUE(turn.Held());
    platform::SingleInstanceServer server(name_, nullptr);
    platform::InstanceWhy why;
    EXPECT_EQ(platform::ListenOrHandOver(server, turn, "a.Jdt", why),
              platform::ListenOutcome::NotListening);
    EXPECT_FALSE(turn.Held());
    EXPECT_FALSE(server.Listening());
    EXPECT_EQ(why.English(),
              name_.toStdString() + ": a folder lies at the socket's name and is left as it is");
    EXPECT_EQ(
        why.Japanese(),
        name_.toStdString() + ": ソケットの名前の場所にフォルダーがあります（そのまま残します）");
    EXPECT_NE(platform::NotListeningText(why.Japanese()).find(why.Japanese()), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(name_.toStdString()) / "inside"));
    fs::remove_all(name_.toStdString());
    QFile::remove(platform::InstanceLockPath(name_));
}

// A socket whose mode cannot be made the user's alone (the system refuses the mode) is not
// listened on: the start says so with the system's reason, the socket it made is gone and the
// turn let go; the next start listens.
TEST_F(SingleInstanceQt, ASocketWhoseModeCannotBeSetIsNotListenedOn) {
    namespace fs = std::filesystem;
    platform::socketModeFaultHook() = [] { return EPERM; };
    platform::InstanceLock turn;
    ASSERT_EQ(platform::HandOverOrTakeTurn(turn, name_, "a.Jdt"),
              platform::HandOverResult::NoInstance);
    platform::SingleInstanceServer server(name_, nullptr);
    platform::InstanceWhy why;
    EXPECT_EQ(platform::ListenOrHandOver(server, turn, "a.Jdt", why),
              platform::ListenOutcome::NotListening);
    platform::socketModeFaultHook() = nullptr;
    EXPECT_FALSE(turn.Held());
    EXPECT_FALSE(server.Listening());
    EXPECT_EQ(why.English(), name_.toStdString() + ": " + std::strerror(EPERM));
    EXPECT_FALSE(fs::exists(fs::symlink_status(name_.toStdString())));
    platform::SingleInstanceServer next(name_, nullptr);
    EXPECT_EQ(next.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    struct stat st {};
    ASSERT_EQ(::lstat(name_.toStdString().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The system's reasons of the box are Japanese, as its text is; standard error's are the
// system's own.
TEST(InstanceWhy, EachReasonInOneLanguage) {
    for (const int error : {EACCES, EPERM, EROFS, ENOSPC, EADDRINUSE, ENAMETOOLONG}) {
        platform::InstanceWhy why;
        why.path = "/run/user/1000/tml.1000";
        why.kind = platform::InstanceWhy::Kind::System;
        why.error = error;
        EXPECT_EQ(why.English(), why.path + ": " + std::strerror(error));
        const std::string reason = why.Japanese().substr(why.path.size() + 2);
        EXPECT_EQ(reason, platform::SystemReasonJapanese(error));
        for (const unsigned char c : reason) EXPECT_FALSE(std::isalpha(c)) << reason;
    }
    EXPECT_EQ(platform::SystemReasonJapanese(EACCES), "アクセスが拒否されました");
    EXPECT_EQ(platform::SystemReasonJapanese(9999), "システムのエラー（番号 9999）");
}

// A file handed over while a dialog runs brings the dialog forward, never the main window over it
// (without a window manager the main window would hide it).
TEST_F(SingleInstanceQt, TheWindowBroughtForwardIsTheOpenDialog) {
    QWidget main;
    main.show();
    EXPECT_EQ(app::FrontWindow(main), &main);
    QDialog dialog(&main);
    QWidget* front = nullptr;
    apptest::WhenReady when([&] { return QApplication::activeModalWidget() == &dialog; },
                            [&] {
                                app::BringForward(main);
                                front = app::FrontWindow(main);
                                dialog.reject();
                            });
    dialog.exec();
    EXPECT_EQ(front, &dialog);
    EXPECT_EQ(app::FrontWindow(main), &main);
}

TEST_F(SingleInstanceQt, AnOversizedRecordIsDroppedUnanswered) {
    std::vector<std::string> received;
    platform::SingleInstanceServer server(name_,
                                          [&](const std::string& c) { received.push_back(c); });
    ASSERT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Listening);
    EXPECT_NE(SendWhileServing(std::string(70 * 1024, 'x'), 2000),
              platform::HandOverResult::Delivered);
    EXPECT_TRUE(received.empty());
}

// The folder of the socket: $XDG_RUNTIME_DIR only when it is the user's private folder, else
// a private folder of the user's own in the cache folder, never the shared temporary folder.
TEST_F(SingleInstanceQt, TheSocketLivesOnlyInAPrivateFolderOfTheUsers) {
    namespace fs = std::filesystem;
    const fs::path base = folder_;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string fallback = (base / "cache" / ("tml-run-" + std::string(host))).string();
    struct Case {
        const char* what;
        std::function<std::string()> runtime;  // makes the folder; gives $XDG_RUNTIME_DIR
        bool used;
    };
    const bool otherUser = ::geteuid() == 0;
    auto folder = [&](const char* name, fs::perms mode, bool foreign) {
        const fs::path f = base / name;
        fs::create_directories(f);
        fs::permissions(f, mode);
        if (foreign) {
            EXPECT_EQ(::chown(f.c_str(), 65534, 65534), 0);
        }
        return f.string();
    };
    const Case cases[] = {
        {"a private runtime folder", [&] { return folder("private", fs::perms::owner_all, false); },
         true},
        {"not set", [] { return std::string(); }, false},
        {"a relative name", [] { return std::string("run"); }, false},
        {"a runtime folder others may write into",
         [&] { return folder("open", fs::perms::all, false); }, false},
        {"a runtime folder its group may write into",
         [&] { return folder("group", fs::perms::owner_all | fs::perms::group_all, false); },
         false},
        {"a symbolic link to a private folder",
         [&] {
             const std::string target = folder("target", fs::perms::owner_all, false);
             fs::create_directory_symlink(target, base / "link");
             return (base / "link").string();
         },
         false},
        {"a missing folder", [&] { return (base / "missing").string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string runtime = c.runtime();
        const std::string found =
            platform::InstanceFolder(runtime, (base / "cache").string(), "/nonexistent");
        EXPECT_EQ(found, c.used ? runtime : fallback);
        EXPECT_TRUE(platform::IsPrivateFolder(found));
    }
    if (otherUser) {
        SCOPED_TRACE("another user's runtime folder");
        const std::string foreign = folder("foreign", fs::perms::owner_all, true);
        EXPECT_EQ(platform::InstanceFolder(foreign, (base / "cache").string(), ""), fallback);
        EXPECT_TRUE(fs::is_empty(foreign));
    }
    // Without $XDG_CACHE_HOME: the home folder's ".cache"; made for the user alone.
    fs::create_directories(base / "home");
    const std::string inHome = platform::InstanceFolder("", "", (base / "home").string());
    EXPECT_EQ(inHome, (base / "home" / ".cache" / ("tml-run-" + std::string(host))).string());
    EXPECT_EQ(fs::status(inHome).permissions() & fs::perms::all, fs::perms::owner_all);
    // One of the user's own with a wider mode is narrowed; another user's is refused where it
    // is used and left as it is.
    fs::permissions(inHome, fs::perms::all);
    EXPECT_EQ(platform::InstanceFolder("", "", (base / "home").string()), inHome);
    EXPECT_EQ(fs::status(inHome).permissions() & fs::perms::all, fs::perms::owner_all);
    if (otherUser) {
        ASSERT_EQ(::chown(inHome.c_str(), 65534, 65534), 0);
        platform::InstanceWhy why;
        EXPECT_LT(platform::OpenPrivateFolder(inHome, why), 0);
        EXPECT_EQ(why.kind, platform::InstanceWhy::Kind::NotOwnFolder);
        platform::SingleInstanceServer server(QString::fromStdString(inHome + "/tml.0"), nullptr);
        EXPECT_EQ(server.Listen(), platform::SingleInstanceServer::ListenResult::Failed);
        EXPECT_EQ(server.Why().English(),
                  inHome + ": another user's folder, never used for the socket");
        EXPECT_TRUE(fs::is_empty(inHome));
    } else {
        std::cout << "[ SKIPPED  ] another user's folders: the test does not run as root\n";
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A second start as its own process (the built program) against a running window of this
// test, which asks whether to save its changed project when the file comes.

namespace {

namespace fs = std::filesystem;

class SecondStartProcess : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        program_ = fs::read_symlink("/proc/self/exe").parent_path() / "tml";
        if (!fs::exists(program_)) GTEST_SKIP() << "the program is not built beside the tests";
        dir_ = fs::temp_directory_path() / ("tml_second_start_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "config");
        ::chmod((dir_ / "run").c_str(), 0700);
        serverName_ = QString::fromStdString(
            (dir_ / "run" / platform::SingleInstanceSocketName("tml")).string());
    }
    void TearDown() override {
        for (auto& p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        started_.clear();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The window start of the program in "prog" on `house`, as the first copy of the user.
    app::StartOutcome StartFirst(const std::string& house) const {
        app::StartOptions options;
        options.appFolder = (dir_ / "prog").string() + "/";
        options.arguments = {house};
        options.instanceServerName = serverName_;
        return app::StartMainProgram(options);
    }
    // A program folder "prog" with the figures the start looks for, and the two sample projects
    // as house.Jdt and penthouse.Jdt.
    void ProgramFolderAndProjects() const {
        fs::create_directories(dir_ / "prog");
        std::ofstream(dir_ / "prog" / "hashiraA.WMF") << "x";
        std::ofstream(dir_ / "prog" / "hashiraB.WMF") << "x";
        const fs::path samples = fs::path(TML_SOURCE_DIR) / "samples";
        fs::copy_file(samples / "two_storey_house.Jdt", dir_ / "house.Jdt");
        fs::copy_file(samples / "three_storey_penthouse.Jdt", dir_ / "penthouse.Jdt");
    }
    // The program started again with `file`, finding the running instance through the socket
    // of this test's folder.
    QProcess& StartSecond(const fs::path& file) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(apptest::OwnProgramEnvironment(dir_));
        p->setWorkingDirectory(QString::fromStdString(dir_.string()));
        p->setProgram(QString::fromStdString(program_.string()));
        p->setArguments({QString::fromStdString(file.string())});
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        started_.push_back(std::move(p));
        return *started_.back();
    }

    fs::path program_, dir_;
    QString serverName_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

// The save question of the running window stays open until the second start has ended; the
// answer given then is the user's.
class QuestionUi : public platform::HeadlessUi {
  public:
    QProcess* second = nullptr;
    platform::BoxAnswer answer = platform::BoxAnswer::Cancel;
    int questions = 0;
    bool secondEndedOnItsOwn = false;
    platform::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                   platform::BoxButtons buttons, platform::BoxIcon icon) override {
        HeadlessUi::MessageBox(text, title, buttons, icon);
        if (text.find("保存しますか") == std::string::npos || second == nullptr) return answer;
        ++questions;
        secondEndedOnItsOwn =
            apptest::WaitFor([this] { return second->state() == QProcess::NotRunning; }, 15000);
        if (!secondEndedOnItsOwn) {
            second->kill();
            second->waitForFinished(5000);
        }
        // The window goes on with its events while the question is open.
        apptest::WaitFor([] { return false; }, 200);
        return answer;
    }
};

TEST_F(SecondStartProcess, EndsOnceTheFileIsTakenAndTheWindowOutlivesItsQuestion) {
    ProgramFolderAndProjects();

    app::ResetProgramState();
    auto owned = std::make_unique<QuestionUi>();
    QuestionUi& ui = *owned;
    std::unique_ptr<platform::Ui> previous = platform::SetUi(std::move(owned));
    {
        app::StartOutcome first = StartFirst((dir_ / "house.Jdt").string());
        ASSERT_TRUE(first.goOn);
        ASSERT_TRUE(first.program.server->Listening());
        const std::string house = (dir_ / "house.Jdt").string();
        ASSERT_EQ(core::app().CurrentDataPath, house);

        // A changed project; the second start ends while the question is open; キャンセル
        // keeps the project as it is.
        core::app().DataModified = -1;
        ui.answer = platform::BoxAnswer::Cancel;
        ui.second = &StartSecond(dir_ / "penthouse.Jdt");
        ASSERT_TRUE(apptest::WaitFor([&] { return ui.questions == 1; }, 60000));
        EXPECT_TRUE(ui.secondEndedOnItsOwn) << "the second start waited for the answer";
        EXPECT_EQ(ui.second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ui.second->exitCode(), 0);
        apptest::WaitFor([] { return false; }, 100);
        EXPECT_EQ(core::app().CurrentDataPath, house);
        EXPECT_NE(core::app().DataModified, 0);
        EXPECT_TRUE(first.program.form->isVisible());

        // Again, answered いいえ: the handed-over file is opened.
        ui.answer = platform::BoxAnswer::No;
        ui.second = &StartSecond(dir_ / "penthouse.Jdt");
        ASSERT_TRUE(apptest::WaitFor([&] { return ui.questions == 2; }, 60000));
        EXPECT_TRUE(ui.secondEndedOnItsOwn);
        EXPECT_TRUE(apptest::WaitFor(
            [&] { return core::app().CurrentDataPath == (dir_ / "penthouse.Jdt").string(); },
            10000));
        EXPECT_TRUE(first.program.server->Listening());
        ui.second = nullptr;
        first.program.form->close();
    }
    app::ResetProgramState();
    platform::SetUi(std::move(previous));
}

// A file handed over while a dialog of an input window runs (a member's property dialog of the
// framing plan, owned by that window) waits: the second start ends, the window and the dialog
// live on with the project as it was, and the file opens, after the save question, once the
// dialog is closed.
TEST_F(SecondStartProcess, AFileHandedOverUnderADialogWaitsForItsClose) {
    ProgramFolderAndProjects();
    const std::string house = (dir_ / "house.Jdt").string();
    const std::string penthouse = (dir_ / "penthouse.Jdt").string();

    app::ResetProgramState();
    std::unique_ptr<platform::Ui> previous =
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
    {
        app::StartOutcome first = StartFirst(house);
        ASSERT_TRUE(first.goOn);
        ASSERT_EQ(core::app().CurrentDataPath, house);
        app::MainForm& form = *first.program.form;
        QPointer<ui::planedit::PlanEditorWindow> plan = app::ShowPlanEditorWindow(form);
        ASSERT_NE(plan, nullptr);
        core::app().DataModified = -1;  // an edit made before the dialog
        platform::headless()->QueueAnswer(platform::BoxAnswer::No);

        auto* dialog = new QDialog(plan);
        QPointer<QDialog> alive(dialog);
        bool secondEnded = false;
        int secondExit = -1;
        std::string pathUnderDialog;
        bool planUnderDialog = false;
        size_t boxesUnderDialog = 99;
        apptest::WhenReady shown(
            [&] { return QApplication::activeModalWidget() == dialog; },
            [&] {
                QProcess& second = StartSecond(penthouse);
                secondEnded =
                    apptest::WaitFor([&] { return second.state() == QProcess::NotRunning; }, 60000);
                secondExit = second.exitCode();
                apptest::WaitFor([] { return false; }, 500);
                pathUnderDialog = core::app().CurrentDataPath;
                planUnderDialog = !plan.isNull() && plan->isVisible();
                boxesUnderDialog = platform::headless()->Shown().size();
                if (alive) alive->reject();
            });
        dialog->exec();
        ASSERT_TRUE(alive) << "the dialog was deleted while it ran";
        delete dialog;
        EXPECT_TRUE(secondEnded);
        EXPECT_EQ(secondExit, 0);
        EXPECT_EQ(pathUnderDialog, house);
        EXPECT_TRUE(planUnderDialog);
        EXPECT_EQ(boxesUnderDialog, 0u) << "the save question came under the dialog";
        EXPECT_TRUE(
            apptest::WaitFor([&] { return core::app().CurrentDataPath == penthouse; }, 20000));
        // The save question first, after the dialog (the open may say more of the file).
        ASSERT_FALSE(platform::headless()->Shown().empty());
        EXPECT_NE(platform::headless()->Shown()[0].text.find("保存しますか"), std::string::npos);
        EXPECT_TRUE(form.isVisible());
        form.close();
    }
    app::ResetProgramState();
    platform::SetUi(std::move(previous));
}

// A start whose socket cannot be made (here a folder in its place) says in a box that another
// copy may be running and what that means, then opens its window and its file; a later start,
// which cannot find it, says the same in its own box instead of going on without a word.
TEST_F(SecondStartProcess, AStartThatCannotListenSaysSoAndSoDoesTheNext) {
    ProgramFolderAndProjects();
    const std::string house = (dir_ / "house.Jdt").string();
    fs::create_directories(serverName_.toStdString() + "/inside");

    app::ResetProgramState();
    std::unique_ptr<platform::Ui> previous =
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
    {
        app::StartOutcome first = StartFirst(house);
        ASSERT_TRUE(first.goOn);
        EXPECT_EQ(first.program.server, nullptr);
        const auto& shown = platform::headless()->Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(
            shown[0].text.rfind("このプログラムのほかのコピーが動いているかもしれません。", 0), 0u)
            << shown[0].text;
        EXPECT_NE(shown[0].text.find("（" + serverName_.toStdString() + ": "), std::string::npos)
            << shown[0].text;
        EXPECT_EQ(core::app().CurrentDataPath, house);
        EXPECT_TRUE(first.program.form->isVisible());

        QProcess& second = StartSecond(dir_ / "penthouse.Jdt");
        std::string said;
        const std::string line =
            "tml: cannot listen for a second start (" + serverName_.toStdString() + ": ";
        EXPECT_TRUE(apptest::WaitFor(
            [&] {
                said += second.readAllStandardError().toStdString();
                return said.find(line) != std::string::npos;
            },
            60000))
            << said;
        EXPECT_EQ(second.state(), QProcess::Running) << "the later start did not wait at its box";
        EXPECT_EQ(core::app().CurrentDataPath, house);
        first.program.form->close();
    }
    app::ResetProgramState();
    platform::SetUi(std::move(previous));
}

// A running instance that never answers: the waiting second start ends at once on SIGTERM.
TEST_F(SecondStartProcess, ASignalEndsTheWaitAtOnce) {
    QLocalServer silent;
    QLocalServer::removeServer(serverName_);
    ASSERT_TRUE(silent.listen(serverName_));
    std::vector<std::unique_ptr<QLocalSocket>> kept;
    QByteArray received;
    const fs::path file = dir_ / "house.Jdt";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", file);
    QProcess& second = StartSecond(file);
    // The whole record: its byte count, then the path and three NUL bytes.
    auto whole = [&received] {
        if (received.size() < 4) return false;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= static_cast<uint32_t>(static_cast<unsigned char>(received[i])) << (8 * i);
        return static_cast<uint32_t>(received.size()) >= 4 + n;
    };
    ASSERT_TRUE(apptest::WaitFor(
        [&] {
            while (QLocalSocket* s = silent.nextPendingConnection()) kept.emplace_back(s);
            for (auto& s : kept) received += s->readAll();
            return whole();
        },
        60000))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(platform::DecodeHandOverData(received.mid(4).toStdString()), file.string());
    ASSERT_EQ(second.state(), QProcess::Running);
    second.terminate();
    // A hang guard only (the start would wait ten minutes for its answer): what shows that the
    // signal ended the wait is the start's end, SIGTERM's own, not a line about an answer that
    // never came.
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second start went on waiting after SIGTERM";
    const std::string said = second.readAllStandardError().toStdString();
    const bool byTheSignal = second.exitStatus() == QProcess::CrashExit
                                 ? second.exitCode() == SIGTERM
                                 : second.exitCode() == 128 + SIGTERM;
    EXPECT_TRUE(byTheSignal) << second.exitStatus() << " " << second.exitCode() << " " << said;
}

}  // namespace
