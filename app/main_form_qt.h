#pragma once
// The main window: a bar of caption, menus, toolbar and status bar above the separate work
// windows. Its menus and toolbar are built from the command tables and follow `MenuState`;
// every work window forwards its keys to `ShortCutKey`. It arms the calculation run from a
// 10 ms one-shot timer, keeps the 200 ms watch timer of the outside program, takes the work
// windows along when it is minimised and restored, and runs the shutdown when it closes.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/detail_handoff.h"
#include "app/file_commands.h"
#include "app/handed_files_qt.h"
#include "app/menus.h"
#include "app/qt_support_qt.h"

class QLabel;
class QFrame;

namespace app {

class MessageForm;

class MainForm : public QMainWindow, public DetailHandOffWindow {
    Q_OBJECT
  public:
    // `files` carries the file commands; `table` dispatches every command. Both must outlive
    // the window. The window registers its own commands (exit, toolbar and status-bar
    // toggles, calculate, message window, about) in `table`.
    MainForm(FileCommandHost& files, CommandTable& table, QWidget* parent = nullptr);
    ~MainForm() override;

    // --- menus and toolbar
    QAction* Action(const ItemId& id) const;
    QMenu* Menu(std::string_view name) const;  // also the popup menus kept off the bar
    QAction* ToolbarButton(int index) const;   // 1..21
    QToolBar* Toolbar() const { return toolbar_; }
    // The file commands the window runs.
    FileCommandHost& Files() const { return files_; }
    // Brings captions, visibility, enabled and checked states of menus, items and buttons
    // in line with shell().menus.
    void ApplyMenuState();

    // Key map of the program: runs the mapped command; true when the key is used up (the
    // calling window drops it), false for F11 and unmapped keys.
    bool ShortCutKey(int16_t key, int16_t shift);
    // A command from a menu, a button or a key; a run-time error ends the command with a box.
    void RunCommand(const ItemId& id);
    // A toolbar click with the shift state held at the click.
    void ClickToolbarButton(int index, int16_t shift);

    // --- calculation start and the outside-program watch
    void ArmCalculation();
    QTimer* CalculationTimer() { return &calcTimer_; }
    QTimer* WatchTimer() { return &watchTimer_; }
    // Process exit status: non-zero when a command-line run failed or could not run.
    int ExitStatus() const;
    // A request to end (a signal): the shutdown as on closing, without the question about
    // unsaved changes, which nobody may be there to answer; once however often it is asked.
    void EndOnRequest();
    bool Unloaded() const { return unloaded_; }

    // --- the hand-off to the outside detail program
    void MinimiseAndDisable() override;
    void RestoreAndEnable() override;
    void ApplyMenus() override { ApplyMenuState(); }
    void SetWatchActive(bool active) override;

    // --- files from outside
    // A file handed over by a second start or dropped on the window: opened at once when no
    // dialog, box or long operation runs, else when the last of them is gone.
    void TakeHandedOverFile(const std::string& text);
    const HandedFiles& HandedOverFiles() const { return handedFiles_; }

    // --- work windows
    // Shows the message window; `fromFile`: a new window reads "MESSAGE.TMP" first.
    MessageForm* ShowMessageWindow(bool fromFile, bool giveFocus);
    MessageForm* MessageWindow() const;
    // Puts the log's current text into the message window when it is open.
    void RefreshMessageWindow();
    // Other work windows taking part in minimise and restore, in their order.
    void RegisterWorkWindow(QWidget* window);

    // --- frame
    int BarHeight() const;
    void FitToBars();
    void SetStatusText(const std::string& text);
    void SetCaption(const std::string& caption);
    int16_t StateCode() const;

  signals:
    // The shutdown has run; the program ends.
    void unloaded();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void RegisterOwnCommands();
    void CalculateCommand(int index);
    void ToggleToolbar();
    void ToggleStatusBar();
    void ShowAboutWindow();
    void RunArmedCalculation();
    void FollowStateChange();
    std::vector<QWidget*> OpenWorkWindows() const;
    void Unload();

    FileCommandHost& files_;
    CommandTable& table_;
    BuiltMenus menus_;
    std::vector<QAction*> buttons_;  // index 0 unused
    QToolBar* toolbar_ = nullptr;
    QFrame* frame_ = nullptr;  // the thin line under the toolbar
    QLabel* statusText_ = nullptr;
    QTimer calcTimer_;
    QTimer watchTimer_;
    HandedFiles handedFiles_;
    Qt::WindowStates stateBeforeHandOff_ = Qt::WindowNoState;
    QPointer<MessageForm> messageForm_;
    std::vector<QPointer<QWidget>> workWindows_;
    int16_t lastState_ = 0;
    bool unloaded_ = false;
};

}  // namespace app
