#pragma once
// The sub program's main window: a bar of caption, menus, toolbar and status bar, built from
// the tables of sub_window_tables.h. It runs every command, takes dropped files and files
// handed over by a second start, keeps the message window and the result viewer, and runs the
// closing steps (the save question, the placement and settings, the temporary files).
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/handed_files_qt.h"
#include "app/message_form_qt.h"
#include "app/qt_support_qt.h"
#include "sub/shell/sub_window_tables.h"

class QFrame;

namespace sub {

class SubMainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit SubMainWindow(QWidget* parent = nullptr);
    ~SubMainWindow() override;

    QAction* Action(const ItemId& id) const;
    QMenu* Menu(const std::string& name) const;
    QAction* ToolbarButton(int index) const;  // 1..13
    QToolBar* Toolbar() const { return toolbar_; }
    // Captions, visibility, enabled and checked states from subMenus().
    void ApplyMenuState();
    // A command of a menu item or a toolbar button; a run-time error ends it with a box.
    void RunCommand(const ItemId& id);
    void ClickToolbarButton(int index);

    // A dropped file or one a second start handed over: opened at once when no dialog, box or
    // long operation runs, else when the last of them is gone.
    void TakeHandedOverFile(const std::string& text);
    const app::HandedFiles& HandedOverFiles() const { return handedFiles_; }

    // The message window, made (and filled from "messages.tmp" when `fromFile`) on demand.
    app::MessageForm* ShowMessageWindow(bool fromFile, bool giveFocus);
    app::MessageForm* MessageWindow() const { return messages_.data(); }
    // The result viewer (nullptr while closed).
    QWidget* ResultViewer() const { return viewer_.data(); }
    QWidget* ShowResultViewer();

    void SetCaption(const std::string& caption);
    int16_t StateCode() const;

    // The end the program was asked for by a signal: the closing steps without the save
    // question (the settings kept, the work files deleted); nothing when they have run.
    void EndOnRequest();
    bool Unloaded() const { return unloaded_; }

  signals:
    // The closing steps have run; the program ends.
    void unloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void RegisterCommands();
    void InstallHooks();
    void Calculate();
    void ShowAbout();
    void ShowOptions();
    void Unload();

    std::map<std::string, std::function<void(int)>, std::less<>> handlers_;
    app::BuiltMenus menus_;
    std::vector<QAction*> buttons_;  // index 0 unused
    QToolBar* toolbar_ = nullptr;
    QFrame* frame_ = nullptr;
    QPointer<app::MessageForm> messages_;
    QPointer<QWidget> viewer_;
    app::HandedFiles handedFiles_;
    bool unloaded_ = false;
};

// The running main window, or nullptr (the input windows take it as their owner).
SubMainWindow* subMainWindow();

}  // namespace sub
