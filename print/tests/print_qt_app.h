#pragma once
// The application object Qt needs to draw text into a PDF; made once for the whole test
// program, and only when no other test has made one already. Never destroyed: tearing Qt
// down during static destruction is not safe.
#include <QApplication>
#include <cstdlib>

namespace printtest {

inline void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "print_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace printtest
