#pragma once
// Files handed over by a second start or dropped on a main window, for both programs. A file is
// opened only when nothing runs under which the project could change: no modal window (a
// dialog, a file dialog, the save question, a message box), no popup menu, no long operation
// (open, calculation, print), and the program's main window takes input. Until then it waits,
// and it is opened the usual way (input windows closed, the save question asked) as soon as
// the last of them is gone. A number box of an open window that holds a wrong value refuses
// the open once, with its box; the file then waits, without another word, until no box holds
// a wrong value and the user has finished with the box being typed into: left it or confirmed
// it with Enter. A box that holds a valid number while the user is still typing ("4" of "45")
// never lets the file in.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

class QWidget;
class QEvent;

namespace app {

class HandedFiles : public QObject {
    Q_OBJECT
  public:
    // `mayOpen`: the program's own condition (its main window takes input). `open` opens one
    // file the usual way; false when a number box refused it (the box said so) and the file
    // must wait.
    HandedFiles(std::function<bool()> mayOpen, std::function<bool(const std::string&)> open,
                QObject* parent = nullptr);

    // Opens the file now when nothing runs, else keeps it until then. Files handed over while
    // others wait are opened in turn.
    void Offer(const std::string& text);
    bool Waiting() const { return !waiting_.empty(); }

    // No modal window, popup menu or long operation of the program is running.
    static bool NothingRunning();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Ready() const;
    void OpenWaiting();
    // Follows the keys and the focus while a refused file waits.
    void WatchTyping(bool on);
    bool StillTyping() const;

    std::function<bool()> mayOpen_;
    std::function<bool(const std::string&)> open_;
    std::deque<std::string> waiting_;
    bool boxRefused_ = false;  // the last try was refused by a number box
    bool opening_ = false;
    // The box the user is typing into since the refusal, until it is left or confirmed.
    QPointer<QWidget> typedInto_;
    bool watchingTyping_ = false;
    QTimer retry_;
};

// Brings the program forward for a file handed over to it: a minimised main window comes back,
// and the window put in front is the one that takes input, the open modal window (a dialog, a
// box) when there is one, else the main window. Without a window manager to keep a dialog over
// its main window, raising the main window alone would hide the dialog. An open popup menu is
// left as it is.
void BringForward(QWidget& mainWindow);
// The window BringForward puts in front.
QWidget* FrontWindow(QWidget& mainWindow);

}  // namespace app
