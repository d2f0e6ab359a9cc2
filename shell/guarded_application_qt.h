#pragma once
// The application object of both programs. An exception that leaves the handling of an event
// (a command of any window: a menu item, a button, a click, a key, a timer) ends that command
// only: it is told in a box, and the program and its project stay. Every one-line box of the
// application keeps its text on one line (ui/common/one_line_box_qt.h).
#include <QApplication>
#include <QCoreApplication>
#include <functional>
#include <string>

namespace app {

class GuardedApplication : public QApplication {
  public:
    // `title` gives the boxes' caption when one is shown.
    GuardedApplication(int& argc, char** argv, std::function<std::string()> title);
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    std::function<std::string()> title_;
};

// What the guard does with an exception that ended a command: restores the pointer and tells
// the error in a box (core::CommandErrorText).
void ShowCommandFailure(const std::exception& e, const std::string& title);

// Qt's own texts (the buttons of message boxes and dialogs) in Japanese, like the program's.
// False when Qt's translations are not installed; the texts then stay in English.
bool InstallQtTranslations(QCoreApplication& application);
// Every window of the program in the screen's one face family (platform::ScreenFontFamily),
// at the size the system gives.
void UseScreenFontFamily();

}  // namespace app
