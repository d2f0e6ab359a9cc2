#pragma once
// The main window of `tml`: the shell of shell/main_window_shell_qt.h above the separate work
// windows. Its menus and toolbar are built from the command tables and follow `MenuState`;
// every work window forwards its keys to `ShortCutKey`. It arms the calculation run from a
// 10 ms one-shot timer, keeps the 200 ms watch timer of the outside program, stays a bar of
// its bars' height, takes the work windows along when it is minimised and restored, and runs
// the shutdown when it closes.
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "app/detail_handoff.h"
#include "shell/file_commands.h"
#include "shell/main_window_shell_qt.h"
#include "shell/menus.h"

namespace app {

class MessageForm;

class MainForm : public MainWindowShell, public DetailHandOffWindow {
    Q_OBJECT
  public:
    // `files` carries the file commands; `table` dispatches every command. Both must outlive
    // the window. The window registers its own commands (exit, toolbar and status-bar
    // toggles, calculate, message window, about) in `table`.
    MainForm(FileCommandHost& files, CommandTable& table, QWidget* parent = nullptr);
    ~MainForm() override;

    // --- commands (the toolbar's buttons are 1..21)
    // The file commands the window runs.
    FileCommandHost& Files() const { return files_; }

    // Key map of the program: runs the mapped command; true when the key is used up (the
    // calling window drops it), false for F11 and unmapped keys.
    bool ShortCutKey(int16_t key, int16_t shift);
    void RunCommand(const ItemId& id) override;
    // A toolbar click with the shift state held at the click.
    void ClickToolbarButton(int index, int16_t shift);

    // --- calculation start and the outside-program watch
    void ArmCalculation();
    QTimer* CalculationTimer() { return &calcTimer_; }
    QTimer* WatchTimer() { return &watchTimer_; }
    // Process exit status: non-zero when a command-line run failed or could not run.
    int ExitStatus() const;

    // --- the hand-off to the outside detail program
    void MinimiseAndDisable() override;
    void RestoreAndEnable() override;
    void ApplyMenus() override { ApplyMenuState(); }
    void SetWatchActive(bool active) override;

    // --- work windows
    // Shows the message window; `fromFile`: a new window reads "MESSAGE.TMP" first.
    MessageForm* ShowMessageWindow(bool fromFile, bool giveFocus);
    // Puts the log's current text into the message window when it is open.
    void RefreshMessageWindow();
    // Other work windows taking part in minimise and restore, in their order.
    void RegisterWorkWindow(QWidget* window);

    // --- frame
    int BarHeight() const;
    void FitToBars();
    void SetStatusText(const std::string& text);

  protected:
    const ItemState& ItemStateOf(const ItemId& id) const override;
    bool MenuVisible(std::string_view menu) const override;
    bool MenuEnabled(std::string_view menu) const override;
    bool ButtonEnabled(int index) const override;
    bool ToolbarEnabled() const override;
    void ShowErrorBox(const std::string& text) const override;
    // Closes the general-items window and asks about unsaved changes.
    bool MayClose() override;
    void RunClosingSteps() override;

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ShellBars Bars();
    void ConnectCommitMenus();
    void RegisterOwnCommands();
    void CalculateCommand(int index);
    void ToggleToolbar();
    void ToggleStatusBar();
    void ShowAboutWindow();
    void RunArmedCalculation();
    void FollowStateChange();
    std::vector<QWidget*> OpenWorkWindows() const;

    FileCommandHost& files_;
    CommandTable& table_;
    QTimer calcTimer_;
    QTimer watchTimer_;
    Qt::WindowStates stateBeforeHandOff_ = Qt::WindowNoState;
    std::vector<QPointer<QWidget>> workWindows_;
    int16_t lastState_ = 0;
};

}  // namespace app
