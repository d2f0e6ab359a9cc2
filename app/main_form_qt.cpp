#include "app/main_form_qt.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <iostream>

#include "app/drawing_windows_qt.h"
#include "shell/message_form_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/window_frame.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/command_error.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/typed_numbers.h"
#include "platform/printable_name.h"
#include "platform/ui.h"
#include "print/print_form.h"
#include "print/print_form_qt.h"
#include "print/printer_setup.h"
#include "report_engine/line_engine.h"
#include "ui/common/program_identity_qt.h"

namespace app {

namespace {

// Initial size of the window in twips, before the saved placement is applied.
constexpr int32_t kInitialWidthTwips = 9105;
constexpr int32_t kInitialHeightTwips = 4320;
constexpr int kCalculationDelayMs = 10;
constexpr int kWatchIntervalMs = 200;

// Menus whose opening stores a grid edit still being typed in the plan window.
constexpr std::string_view kCommitMenus[] = {"FileMenu", "CalcMenu", "OptiOnMenu", "WindowMenu",
                                             "HelpMenu"};

void ShowError(const std::string& text) {
    platform::ui().MessageBox(text, projectDataHooks().productName(), platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
}

}  // namespace

MainForm::MainForm(FileCommandHost& files, CommandTable& table, QWidget* parent)
    : MainWindowShell(
          // A calculation armed by its command waits for its timer with the output names of
          // the open project fixed: no file is opened before it has run.
          [this] {
              return !calcTimer_.isActive() && (isEnabled() || shell().DetailOpenWaiting == -1);
          },
          [this](const std::string& text) { return OpenDroppedFile(files_, text, isEnabled()); },
          parent),
      files_(files),
      table_(table) {
    ui::ShowProgramIdentity(this, "tml");
    BuildBars(Bars());
    ConnectCommitMenus();

    calcTimer_.setSingleShot(true);
    calcTimer_.setInterval(kCalculationDelayMs);
    connect(&calcTimer_, &QTimer::timeout, this, &MainForm::RunArmedCalculation);
    watchTimer_.setInterval(kWatchIntervalMs);
    connect(&watchTimer_, &QTimer::timeout, this, [this] { WatchDetailProgram(*this); });

    RegisterOwnCommands();
    programHooks().endProgram = [this] { close(); };
    ApplyMenuState();
    const QRect initial =
        ToPixels(WindowRect{0, 0, kInitialWidthTwips, kInitialHeightTwips}, TwipsPerPixel(this));
    resize(initial.width(), initial.height());
    FitToBars();
}

MainForm::~MainForm() {
    programHooks().endProgram = [] {};
}

ShellBars MainForm::Bars() {
    ShellBars bars;
    bars.menus = &MenuDefinitions();
    // The menus show their keys; the key map runs them (ShortCutKey).
    bars.shortcutContext = std::nullopt;
    for (const ToolbarButtonDef& def : ToolbarDefinitions()) {
        bars.buttons.push_back(
            {def.index, def.separator,
             PictogramIcon(PictogramOf(MainToolbarPicture(def.index)), QColor(0, 0, 128)),
             def.tooltip});
    }
    bars.click = [this](int index) {
        // The modifier keys held at the click decide what button 5 does.
        ClickToolbarButton(index, ShiftStateOf(QGuiApplication::keyboardModifiers()));
    };
    bars.statusText = true;
    return bars;
}

void MainForm::ConnectCommitMenus() {
    for (std::string_view name : kCommitMenus) {
        if (QMenu* menu = Menu(name)) {
            connect(menu, &QMenu::aboutToShow, this,
                    [] { inputWindowHooks().commitPendingGridEdit(); });
        }
    }
}

void MainForm::RegisterOwnCommands() {
    table_.Register("ExitItem", [this](int) { close(); });
    table_.Register("TbarItem", [this](int) { ToggleToolbar(); });
    table_.Register("SbarItem", [this](int) { ToggleStatusBar(); });
    table_.Register("CalcItem", [this](int index) { CalculateCommand(index); });
    table_.Register("MessageItem", [this](int) { ShowMessageWindow(true, true); });
    table_.Register("TmlrunItem", [this](int) { RunTmlrunOpen(files_, *this); });
    // Printing: the print dialog and the printer set-up, each once the printer check passes.
    // The dialog's file choices go through this window's file dialogs.
    auto& printServices = print::printForm().Services;
    printServices.ChooseFile = [this](const print::BrowseRequest& r) {
        FileDialogRequest request;
        request.title = r.Title;
        request.filter = r.Filter;
        request.defaultExtension = r.DefaultExtension;
        request.initialFolder = r.StartFolder;
        return files_.ShowOpenDialog(request).value_or(std::string());
    };
    printServices.ChoosePdfFile = [this](const std::string& offered) {
        FileDialogRequest request;
        request.title = "PDFファイルに印刷";
        request.filter = "PDF File(*.pdf)|*.pdf|";
        request.defaultExtension = "pdf";
        request.fileName = core::FileNamePart(offered);
        request.initialFolder = offered.substr(0, offered.size() - request.fileName.size());
        return files_.ShowSaveDialog(request).value_or(std::string());
    };
    printServices.LastRun = [] { return shell().LastRun; };
    print::InstallPrinterSetupDialog(this);
    table_.Register("PrintItem", [this](int) {
        if (report::engine::CheckPrinter()) print::ShowPrintDialog(this);
    });
    table_.Register("PrintSetItem", [](int) {
        if (report::engine::CheckPrinter()) print::PrinterSetupDialog();
    });
    table_.Register("HelpItem", [this](int index) {
        if (index == 4) {
            ShowAboutWindow();
        } else {
            ShowNotAvailable({"HelpItem", index});
        }
    });
}

void MainForm::MinimiseAndDisable() {
    setEnabled(false);
    stateBeforeHandOff_ = windowState();
    showMinimized();
}

void MainForm::RestoreAndEnable() {
    setWindowState(stateBeforeHandOff_ & ~Qt::WindowMinimized);
    show();
    setEnabled(true);
    activateWindow();
    raise();
}

void MainForm::SetWatchActive(bool active) {
    if (active)
        watchTimer_.start();
    else
        watchTimer_.stop();
}

const ItemState& MainForm::ItemStateOf(const ItemId& id) const {
    return shell().menus.Item(id);
}

bool MainForm::MenuVisible(std::string_view menu) const {
    return shell().menus.MenuVisible(menu);
}

bool MainForm::MenuEnabled(std::string_view menu) const {
    return shell().menus.MenuEnabled(menu);
}

bool MainForm::ButtonEnabled(int index) const {
    return shell().menus.ButtonEnabled(index);
}

bool MainForm::ToolbarEnabled() const {
    return shell().menus.ToolbarEnabled();
}

void MainForm::ShowErrorBox(const std::string& text) const {
    ShowError(text);
}

bool MainForm::ShortCutKey(int16_t key, int16_t shift) {
    return app::ShortCutKey(key, shift, [this](const ItemId& id) { RunCommand(id); }) != 0;
}

void MainForm::RunCommand(const ItemId& id) {
    try {
        table_.Invoke(id);
    } catch (const core::RunError& e) {
        ShowError(e.text);
    } catch (const std::exception& e) {
        ShowError(core::CommandErrorText(e));
    }
    ApplyMenuState();
}

void MainForm::ClickToolbarButton(int index, int16_t shift) {
    auto& s = shell();
    s.ToolbarShiftState = shift;
    if (!s.menus.ButtonUsable(index)) return;
    inputWindowHooks().commitPendingGridEdit();
    if (const auto command = ToolbarCommand(index, s.ToolbarShiftState)) RunCommand(*command);
}

void MainForm::CalculateCommand(int index) {
    // A box of an open window that holds no number is shown to the user, never calculated
    // around; the box says the calculation did not start, so a second F5 is expected.
    if (core::RefuseWrongNumberBoxes(core::kCalculationNotStarted)) return;
    const CalcCommandPlan plan =
        PlanCalcCommand(index, shell().AutoCalcOption, projectDataHooks().currentDataPath(),
                        core::app().WorkFolder);
    if (plan.showCopyDialog) {
        ShowCopyResultsDialog(this);
        return;
    }
    if (!plan.calcMode) return;
    calculationHooks().setCalcMode(*plan.calcMode);
    if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (MessageForm* form = MessageWindow(); form && form->isMinimized()) form->showNormal();
    messageLogHooks().clearCalcMessages();
    if (MessageForm* form = MessageWindow()) form->SetMessageText(messageLogHooks().messageText());
    if (plan.showMessageWindow) ShowMessageWindow(false, true);
    calculationHooks().setResultPaths(plan.resultDataPath, plan.nValueResultPath);
    ArmCalculation();
}

void MainForm::ArmCalculation() {
    calcTimer_.start();
}

void MainForm::RunArmedCalculation() {
    const bool commandLineRun = shell().AutoCalcOption != 0;
    try {
        calculationHooks().runCalculation();
    } catch (const core::RunError& e) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        if (commandLineRun) {
            // A command-line run that cannot run ends like any other run, but its marker and
            // its exit status tell the caller it failed.
            std::cerr << "tml: " << platform::PrintableLine(e.text) << "\n";
            app::FinishBatchRun(1, true);
        } else {
            ShowError(e.text);
        }
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    RefreshMessageWindow();
    ApplyMenuState();
}

int MainForm::ExitStatus() const {
    return shell().ExitStatus;
}

MessageForm* MainForm::ShowMessageWindow(bool fromFile, bool giveFocus) {
    const core::BusyScope busy;
    if (!messages_) {
        messages_ = new MessageForm(
            shell().workFiles.messageFilePath,
            [this](int16_t key, int16_t shift) { return ShortCutKey(key, shift); }, this);
        messages_->setAttribute(Qt::WA_DeleteOnClose);
        // A closed window is gone: the next opening loads a new one from the file.
        connect(messages_, &MessageForm::closed, this, [this] { messages_ = nullptr; });
        if (fromFile) {
            messages_->LoadFromFile();
        } else {
            messages_->SetMessageText(messageLogHooks().messageText());
        }
    }
    return BringUpMessageWindow(giveFocus);
}

void MainForm::RefreshMessageWindow() {
    if (messages_) {
        messages_->SetMessageText(messageLogHooks().messageText());
        messages_->ScrollToEnd();
    }
}

void MainForm::RegisterWorkWindow(QWidget* window) {
    workWindows_.emplace_back(window);
}

std::vector<QWidget*> MainForm::OpenWorkWindows() const {
    std::vector<QWidget*> open;
    if (messages_ && messages_->isVisible()) open.push_back(messages_.data());
    for (const auto& w : workWindows_) {
        if (w && (w->isVisible() || w->isMinimized())) open.push_back(w.data());
    }
    return open;
}

void MainForm::ToggleToolbar() {
    ShowToolbar(ToggleToolbarItem(shell().menus));
    FitToBars();
}

void MainForm::ToggleStatusBar() {
    const bool shown = ToggleStatusBarItem(shell().menus);
    statusBar()->setVisible(shown);
    FitToBars();
}

void MainForm::ShowAboutWindow() {
    ShowAboutBox(this, QString::fromStdString(AboutVersionText(projectDataHooks().productName(),
                                                               projectDataHooks().maxGrid())));
}

int MainForm::BarHeight() const {
    // Caption aside, the frame holds the menu bar, the toolbar, the line under it and the
    // status bar, each at its full height. The layout's own minimum is not that: it lets the
    // toolbar shrink to a sliver, and the status bar is then drawn over the toolbar.
    int h = 0;
    if (QWidget* menu = menuWidget(); menu && menu->isVisibleTo(this)) {
        h += menu->hasHeightForWidth() ? menu->heightForWidth(width()) : menu->sizeHint().height();
    }
    if (Toolbar()->isVisibleTo(this)) h += Toolbar()->sizeHint().height();
    if (BarLine()->isVisibleTo(this)) h += BarLine()->height();
    if (QStatusBar* bar = statusBar(); bar->isVisibleTo(this)) h += bar->sizeHint().height();
    return h;
}

void MainForm::FitToBars() {
    if (layout()) layout()->activate();
    const int h = BarHeight();
    setMinimumHeight(h);
    setMaximumHeight(h);
    if (height() != h) resize(width(), h);
}

void MainForm::SetStatusText(const std::string& text) {
    StatusText()->setText(QString::fromStdString(text));
}

void MainForm::changeEvent(QEvent* event) {
    MainWindowShell::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMaximized) {
            // A maximise becomes a normal bar as wide as the screen at its position, placed by
            // its frame, so that its title bar stays on the screen.
            const QRect area = screen() ? screen()->availableGeometry() : geometry();
            const int frameWidth = std::max(0, frameGeometry().width() - width());
            setWindowState(windowState() & ~Qt::WindowMaximized);
            move(area.topLeft());
            resize(area.width() - frameWidth, BarHeight());
        }
        FollowStateChange();
    }
}

void MainForm::FollowStateChange() {
    const int16_t state = StateCode();
    switch (WorkWindowsFollow(state, lastState_)) {
        case FollowAction::MinimiseOpen:
            for (QWidget* w : OpenWorkWindows()) w->showMinimized();
            break;
        case FollowAction::RestoreMinimised:
            for (QWidget* w : OpenWorkWindows()) {
                if (w->isMinimized()) w->showNormal();
            }
            break;
        case FollowAction::None:
            break;
    }
    lastState_ = state;
}

void MainForm::keyPressEvent(QKeyEvent* event) {
    const int16_t code = KeyCodeOf(event->key());
    if (code != 0 && ShortCutKey(code, ShiftStateOf(event->modifiers()))) {
        event->accept();
        return;
    }
    MainWindowShell::keyPressEvent(event);
}

bool MainForm::MayClose() {
    inputWindowHooks().closeGeneralItemsWindow();
    return !AskSaveChanges(files_);
}

void MainForm::RunClosingSteps() {
    calcTimer_.stop();
    watchTimer_.stop();
    // Each step is on its own: a failing step must not keep the work files or the settings
    // from being dealt with.
    auto step = [](const std::function<void()>& f) { RunClosingStep("tml", f); };
    step([&] {
        inputWindowHooks().closeWorkWindows();
        if (messages_) messages_->close();
    });
    step([&] {
        const Placement saved = settingsHooks().getPlacement(0).value_or(Placement{});
        settingsHooks().setPlacement(0, PlacementToKeep(saved));
    });
    step([&] { settingsHooks().saveSettings(); });
    step([&] { RemoveOwnWorkFolder(core::app().OwnWorkFolder); });
    step([&] { inputWindowHooks().unloadInputWindows(); });
    step([&] {
        for (const auto& w : workWindows_) {
            if (w) w->close();
        }
    });
}

}  // namespace app
