#pragma once
// The sub program's main window: the shell of shell/main_window_shell_qt.h built from the tables
// of sub_window_tables.h. It runs every command, opens the files handed to the shell, keeps the
// message window and the result viewer, and runs the closing steps (the save question, the
// placement and settings, the temporary files).
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/main_window_shell_qt.h"
#include "shell/message_form_qt.h"
#include "sub/design/design_services.h"
#include "sub/program/sub_window_tables.h"

namespace sub {

struct DesignRun;

class SubMainWindow : public app::MainWindowShell {
    Q_OBJECT
  public:
    explicit SubMainWindow(QWidget* parent = nullptr);
    ~SubMainWindow() override;

    // The toolbar's buttons are 1..13. A command of a menu item or a toolbar button; a
    // run-time error ends it with a box.
    void RunCommand(const ItemId& id) override;
    void ClickToolbarButton(int index);

    // The message window, made (and filled from "messages.tmp" when `fromFile`) on demand.
    app::MessageForm* ShowMessageWindow(bool fromFile, bool giveFocus);
    // The result viewer (nullptr while closed).
    QWidget* ResultViewer() const { return viewer_.data(); }
    QWidget* ShowResultViewer();

  protected:
    const ItemState& ItemStateOf(const ItemId& id) const override;
    bool MenuVisible(std::string_view menu) const override;
    // Its menus and toolbar are never disabled as a whole.
    bool MenuEnabled(std::string_view) const override { return true; }
    bool ButtonEnabled(int index) const override;
    bool ToolbarEnabled() const override { return true; }
    void ShowErrorBox(const std::string& text) const override;
    // Records the input windows' placements and asks the save question.
    bool MayClose() override;
    void RunClosingSteps() override;

    void keyPressEvent(QKeyEvent* event) override;

  private:
    app::ShellBars Bars();
    void RegisterCommands();
    void InstallHooks();
    void Calculate();
    void ShowAbout();
    void ShowOptions();

    std::map<std::string, std::function<void(int)>, std::less<>> handlers_;
    QPointer<QWidget> viewer_;
    // What every run of this window is given: the program's steps and figures, this window's
    // hooks. Built once; it outlives the runs below.
    SubServices services_;
    // The last calculation's run: what the result viewer and the print dialog show. A new
    // calculation replaces it.
    std::shared_ptr<DesignRun> lastRun_;
};

// The running main window, or nullptr (the input windows take it as their owner).
SubMainWindow* subMainWindow();

}  // namespace sub
