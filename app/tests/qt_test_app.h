#pragma once
// The one application object the window tests of this executable share. It is never
// destroyed: tearing Qt down during static destruction is not safe.
#include <QApplication>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace apptest {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The windows save their settings when they close: keep the user's own store out of it.
    // The temporary folder is the test program's own one in the build when run by CTest.
    static const std::string config =
        (std::filesystem::temp_directory_path() / ("app_tests_config_" + std::to_string(::getpid())))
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
    // Another suite of the same test program may have made it already.
    static QApplication* app = qApp ? qApp : new QApplication(argc, argv);
    return *app;
}

}  // namespace apptest

#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

namespace apptest {

// Runs the event loop until `done` holds or the time is up; the result of `done` at the end.
// (QTest's own waiting checks report to QTest, not to this test runner.)
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) QTest::qWait(5);
    return done();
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

// Answers the next file dialog that opens: types `name` and accepts, or cancels when `name`
// is empty. The dialog runs modally inside the command, so the answer comes from a timer.
class DialogAnswer {
  public:
    explicit DialogAnswer(std::string name) : name_(std::move(name)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer_.stop();
            title = dialog->windowTitle().toStdString();
            directory = dialog->directory().absolutePath().toStdString();
            if (name_.empty()) {
                dialog->reject();
            } else {
                dialog->selectFile(QString::fromStdString(name_));
                static_cast<QDialog*>(dialog)->accept();
            }
            answered = true;
        });
        timer_.start();
    }
    bool answered = false;
    std::string title;
    std::string directory;

  private:
    std::string name_;
    QTimer timer_;
};

}  // namespace apptest
