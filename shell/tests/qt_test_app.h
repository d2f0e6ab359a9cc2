#pragma once
// The one application object the window tests of this executable share. It is never
// destroyed: tearing Qt down during static destruction is not safe.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <unistd.h>

#include "shell/guarded_application_qt.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace apptest {

// Whether `done` came true, looked at every 20 ms for at most `timeoutMs` (a hang guard).
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The windows save their settings when they close: keep the user's own store out of it.
    // The temporary folder is the test program's own one in the build when run by CTest.
    static const std::string config = (std::filesystem::temp_directory_path() /
                                       ("app_tests_config_" + std::to_string(::getpid())))
                                          .string();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(config, ec);
        });
        return true;
    }();
    (void)cleanup;
    // Another suite of the same test program may have made it already. It is the programs'
    // own kind: an exception out of a window's command is told in a box.
    static QApplication* app =
        qApp ? qApp : new app::GuardedApplication(argc, argv, [] { return std::string("TEST"); });
    return *app;
}

}  // namespace apptest

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <sys/prctl.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace apptest {

// Runs the event loop until `done` holds or the time is up; the result of `done` at the end.
// (QTest's own waiting checks report to QTest, not to this test runner.) The time is a hang
// guard, long enough for a loaded machine: waiting for what comes in a moment ends when it
// comes.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) QTest::qWait(5);
    return done();
}

// The environment of the built program started as its own process by a test: no display,
// and the settings and the single-instance socket in the test's folder `dir` ("config",
// "run").
inline QProcessEnvironment OwnProgramEnvironment(const std::filesystem::path& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "run").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir / "config").string()));
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

// A read-only folder stops a program started as root only when it does without the power to
// write anywhere: `p`'s program then starts without it (its bounding set loses the permission
// overrides before it runs), as any user's would. False when this process cannot give it up
// for its children, and the folder would not be read-only for them.
inline bool StartWithoutPermissionOverride(QProcess& p) {
    if (::geteuid() != 0) return true;
    // Giving up a power for a child needs CAP_SETPCAP (bit 8 of the effective set).
    std::ifstream status("/proc/self/status");
    std::string line;
    unsigned long long effective = 0;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0) effective = std::stoull(line.substr(7), nullptr, 16);
    if ((effective & (1ULL << 8)) == 0) return false;
    p.setChildProcessModifier([] {
        ::prctl(PR_CAPBSET_DROP, 1 /* CAP_DAC_OVERRIDE */, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, 2 /* CAP_DAC_READ_SEARCH */, 0, 0, 0);
    });
    return true;
}

// A picture that is not blank: more than one colour on it (every third pixel looked at).
inline bool HasSeveralColours(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Runs `act` once `ready` holds, asked every 10 ms from the event loop, which is the dialog's
// or menu's own once it shows. (A fixed delay can run out in an event loop turned before the
// dialog shows on a slow machine, and the dialog then waits for ever.) Keep the object while
// the dialog may show: it stops asking when it goes; past `timeoutMs` the test fails.
class WhenReady {
  public:
    WhenReady(std::function<bool()> ready, std::function<void()> act, int timeoutMs = 30000) {
        auto* poll = new QTimer;
        poll_ = poll;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(poll, &QTimer::timeout,
                         [poll, clock, timeoutMs, ready = std::move(ready), act = std::move(act)] {
                             const bool now = ready();
                             if (!now && clock->elapsed() < timeoutMs) return;
                             poll->stop();
                             poll->deleteLater();
                             if (now)
                                 act();
                             else
                                 ADD_FAILURE() << "the awaited window did not show";
                         });
        poll->start(10);
    }
    ~WhenReady() { delete poll_.data(); }
    WhenReady(const WhenReady&) = delete;
    WhenReady& operator=(const WhenReady&) = delete;

  private:
    QPointer<QTimer> poll_;
};

// Puts `path` in a file dialog as a user would type it and presses its accept button.
// QFileDialog::selectFile() leaves the name box alone while the box has the keyboard focus
// (it takes the user to be typing), and whether the box has it yet depends on when the window
// was activated: the focus is taken off first. A dialog that stays open (the name was refused)
// is cancelled, so the test fails instead of waiting for ever.
inline void AcceptFile(QFileDialog& dialog, const QString& path) {
    if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit"); edit && edit->hasFocus())
        edit->clearFocus();
    if (!path.isEmpty()) dialog.selectFile(path);
    static_cast<QDialog&>(dialog)
        .accept();  // the file dialog's own accept, through the public slot
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
        dialog.reject();
    }
}

// The file dialog open now, when it is shown (and so runs its own loop).
inline QFileDialog* ShownFileDialog() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Answers the next file dialog that opens; keep the object while the dialog may open.
[[nodiscard]] inline std::unique_ptr<WhenReady> AnswerNextFileDialog(
    std::function<void(QFileDialog&)> answer) {
    return std::make_unique<WhenReady>(
        [] { return ShownFileDialog() != nullptr; },
        [answer = std::move(answer)] { answer(*ShownFileDialog()); });
}

// Answers the next file dialog that opens: types `name` and accepts, or cancels when `name`
// is empty. The dialog runs modally inside the command, so the answer comes from a timer.
class DialogAnswer {
  public:
    explicit DialogAnswer(std::string name) : name_(std::move(name)) {
        answer_ = AnswerNextFileDialog([this](QFileDialog& dialog) {
            title = dialog.windowTitle().toStdString();
            directory = dialog.directory().absolutePath().toStdString();
            if (name_.empty())
                dialog.reject();
            else
                AcceptFile(dialog, QString::fromStdString(name_));
            answered = true;
        });
    }
    bool answered = false;
    std::string title;
    std::string directory;

  private:
    std::string name_;
    std::unique_ptr<WhenReady> answer_;
};

// The folder of a test's single-instance socket, under the test program's temporary folder
// (CTest's TMPDIR) with a short name, since a local socket's path is limited to about 100
// bytes; XDG_RUNTIME_DIR names it while it lives, and it goes when the test ends, however it
// ends.
class RuntimeFolder {
  public:
    RuntimeFolder() {
        path_ = std::filesystem::temp_directory_path() / ("rt" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace apptest
