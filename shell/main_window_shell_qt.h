#pragma once
// The main window of either program, as far as both are one: a bar of caption, menus built
// from a menu table, a fixed toolbar of numbered buttons, the thin line under it and a status
// bar ending in the key-state panels; the menus and buttons showing the program's menu state;
// files handed over by a second start or dropped on the window; the message window; the
// state code and the placement its record keeps; and the close, which asks the program's
// question first and runs the program's closing steps once, also when a request to end skips
// the question. Each program's window derives from it and adds its commands, its own work
// windows and its closing steps.
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/handed_files_qt.h"
#include "shell/menus.h"
#include "shell/qt_support_qt.h"
#include "shell/window_frame.h"

class QFrame;
class QLabel;

namespace app {

class MessageForm;

// One button of a main window's toolbar ("Button<index>").
struct ShellButton {
    int index;  // 1.., in the order of the bar
    bool separator;
    QIcon icon;
    const char* tooltip;
};

// What the bars of a main window are built from.
struct ShellBars {
    const std::vector<MenuDef>* menus = nullptr;  // the menu table; outlives the window
    // The menu keys are bound as keys in this context when given, else only shown.
    std::optional<Qt::ShortcutContext> shortcutContext;
    std::vector<ShellButton> buttons;
    // A click on button `index` (never a separator).
    std::function<void(int index)> click;
    // A text panel before the key-state panels of the status bar.
    bool statusText = false;
};

class MainWindowShell : public QMainWindow {
    Q_OBJECT
  public:
    ~MainWindowShell() override;

    // --- menus and toolbar
    QAction* Action(const ItemId& id) const;
    QMenu* Menu(std::string_view name) const;  // also the popup menus kept off the bar
    QAction* ToolbarButton(int index) const;   // 1..the last button, else nullptr
    QToolBar* Toolbar() const { return toolbar_; }
    // Brings captions, visibility, enabled and checked states of menus, items and buttons in
    // line with the program's menu state.
    void ApplyMenuState();
    // A command from a menu, a button or a key; a run-time error ends the command with a box.
    virtual void RunCommand(const ItemId& id) = 0;

    // --- files from outside
    // A file handed over by a second start or dropped on the window: opened at once when no
    // dialog, box or long operation runs, else when the last of them is gone.
    void TakeHandedOverFile(const std::string& text);
    const HandedFiles& HandedOverFiles() const { return handedFiles_; }

    // The message window (nullptr while closed).
    MessageForm* MessageWindow() const;

    // --- frame
    void SetCaption(const std::string& caption);
    // kStateNormal, kStateMinimised or kStateMaximised.
    int16_t StateCode() const;

    // A request to end (a signal): the closing steps as on closing, without the program's
    // question, which nobody may be there to answer; once however often it is asked.
    void EndOnRequest();
    bool Unloaded() const { return unloaded_; }

  signals:
    // The closing steps have run; the program ends.
    void unloaded();

  protected:
    // `mayOpen`: the program's own condition for opening a handed file now. `open` opens one
    // the program's way; false when the file must wait. A run-time error of `open` is shown
    // in the error box and the file counts as taken; the menus follow either way.
    MainWindowShell(std::function<bool()> mayOpen, std::function<bool(const std::string&)> open,
                    QWidget* parent);

    // Builds the menu bar, the toolbar, the status bar and the line under the toolbar, in that
    // order. A chosen menu item runs RunCommand.
    void BuildBars(const ShellBars& bars);
    const BuiltMenus& Menus() const { return menus_; }
    QFrame* BarLine() const { return barLine_; }
    QLabel* StatusText() const { return statusText_; }
    // Shows or hides the toolbar with the line under it.
    void ShowToolbar(bool shown);

    // The message window `messages_` (made by the caller when it was closed) brought up:
    // a minimised one normal, shown, and with `giveFocus` in front with the focus in its text.
    MessageForm* BringUpMessageWindow(bool giveFocus);
    QPointer<MessageForm> messages_;

    // The placement record to keep at the close, from the one kept before: the frame's corner,
    // as the start places it, so that the window comes back where it was.
    Placement PlacementToKeep(const Placement& saved) const;

    // --- what the program says
    // Its menu state, as ApplyMenuState shows it.
    virtual const ItemState& ItemStateOf(const ItemId& id) const = 0;
    virtual bool MenuVisible(std::string_view menu) const = 0;
    virtual bool MenuEnabled(std::string_view menu) const = 0;
    virtual bool ButtonEnabled(int index) const = 0;
    virtual bool ToolbarEnabled() const = 0;
    // The box of an error that ended a command, an open or the close.
    virtual void ShowErrorBox(const std::string& text) const = 0;
    // The program's question before the window closes (may it close?); a run-time error
    // keeps the window open after its box.
    virtual bool MayClose() = 0;
    // The program's closing steps, run once before `unloaded`.
    virtual void RunClosingSteps() = 0;

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void Unload();

    const std::vector<MenuDef>* menuDefinitions_ = nullptr;
    BuiltMenus menus_;
    std::vector<QAction*> buttons_;  // by index; index 0 unused
    QToolBar* toolbar_ = nullptr;
    QFrame* barLine_ = nullptr;
    QLabel* statusText_ = nullptr;
    HandedFiles handedFiles_;
    bool unloaded_ = false;
};

}  // namespace app
