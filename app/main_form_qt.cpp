#include "app/main_form_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "app/drawing_windows_qt.h"
#include "app/message_form_qt.h"
#include "app/qt_support_qt.h"
#include "app/shell_hooks.h"
#include "app/shell_state.h"
#include "app/window_frame.h"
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
#include "ui/common/window_placement_qt.h"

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
    : QMainWindow(parent),
      files_(files),
      table_(table),
      buttons_(22, nullptr),
      // A calculation armed by its command waits for its timer with the output names of the
      // open project fixed: no file is opened before it has run.
      handedFiles_(
          [this] {
              return !calcTimer_.isActive() && (isEnabled() || shell().DetailOpenWaiting == -1);
          },
          [this](const std::string& text) {
              bool taken = true;
              try {
                  taken = OpenDroppedFile(files_, text, isEnabled());
              } catch (const core::RunError& e) {
                  ShowError(e.text);
              }
              ApplyMenuState();
              return taken;
          }) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Main"));
    setAcceptDrops(true);
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    // Nothing lies between the bars but a thin line: the window is a bar.
    frame_ = AddBarLine(*this);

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

void MainForm::BuildMenus() {
    menus_ = BuildMenuBar(*this, MenuDefinitions(), std::nullopt,
                          [this](const ItemId& id) { RunCommand(id); });
    for (std::string_view name : kCommitMenus) {
        if (QMenu* menu = menus_.Menu(name)) {
            connect(menu, &QMenu::aboutToShow, this,
                    [] { inputWindowHooks().commitPendingGridEdit(); });
        }
    }
}

void MainForm::BuildToolbar() {
    toolbar_ = AddFixedToolbar(*this);
    for (const ToolbarButtonDef& def : ToolbarDefinitions()) {
        const int index = def.index;
        buttons_[static_cast<size_t>(index)] = AddToolbarButton(
            *toolbar_, index, def.separator,
            PictogramIcon(PictogramOf(MainToolbarPicture(index)), QColor(0, 0, 128)), def.tooltip,
            [this, index] {
                // The modifier keys held at the click decide what button 5 does.
                ClickToolbarButton(index, ShiftStateOf(QGuiApplication::keyboardModifiers()));
            });
    }
}

void MainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    statusText_ = new QLabel(bar);
    bar->addWidget(statusText_, 1);
    AddKeyStatePanels(bar);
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

QAction* MainForm::Action(const ItemId& id) const {
    return menus_.Action(id);
}

QMenu* MainForm::Menu(std::string_view name) const {
    return menus_.Menu(name);
}

QAction* MainForm::ToolbarButton(int index) const {
    if (index < 1 || index > 21) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void MainForm::ApplyMenuState() {
    const MenuState& s = shell().menus;
    for (const MenuDef& def : MenuDefinitions()) {
        QMenu* menu = Menu(def.name);
        menu->menuAction()->setVisible(s.MenuVisible(def.name));
        menu->menuAction()->setEnabled(s.MenuEnabled(def.name));
        menu->setEnabled(s.MenuEnabled(def.name));
        for (const MenuItemDef& item : def.items) {
            QAction* action = Action(item.id);
            const ItemState& state = s.Item(item.id);
            if (!action->isSeparator()) {
                action->setText(MenuActionText(state.caption, item.shortcut));
                action->setCheckable(item.checked || state.checked);
                action->setChecked(state.checked);
            }
            action->setVisible(state.visible);
            action->setEnabled(state.enabled);
        }
    }
    toolbar_->setEnabled(s.ToolbarEnabled());
    for (const ToolbarButtonDef& def : ToolbarDefinitions()) {
        if (!def.separator) ToolbarButton(def.index)->setEnabled(s.ButtonEnabled(def.index));
    }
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
    // around.
    if (core::RefuseWrongNumberBoxes()) return;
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
            // A command-line run that cannot run ends like any other run, but the exit
            // status tells the caller it failed.
            std::cerr << "tml: " << platform::PrintableLine(e.text) << "\n";
            app::FinishBatchRun(0, true);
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

MessageForm* MainForm::MessageWindow() const {
    return messageForm_.data();
}

MessageForm* MainForm::ShowMessageWindow(bool fromFile, bool giveFocus) {
    const core::BusyScope busy;
    if (!messageForm_) {
        messageForm_ = new MessageForm(
            shell().workFiles.messageFilePath,
            [this](int16_t key, int16_t shift) { return ShortCutKey(key, shift); }, this);
        messageForm_->setAttribute(Qt::WA_DeleteOnClose);
        // A closed window is gone: the next opening loads a new one from the file.
        connect(messageForm_, &MessageForm::closed, this, [this] { messageForm_ = nullptr; });
        if (fromFile) {
            messageForm_->LoadFromFile();
        } else {
            messageForm_->SetMessageText(messageLogHooks().messageText());
        }
    }
    if (messageForm_->isMinimized()) messageForm_->showNormal();
    messageForm_->show();
    if (giveFocus) {
        messageForm_->raise();
        messageForm_->activateWindow();
        messageForm_->TextBox()->setFocus();
    }
    return messageForm_.data();
}

void MainForm::RefreshMessageWindow() {
    if (messageForm_) {
        messageForm_->SetMessageText(messageLogHooks().messageText());
        messageForm_->ScrollToEnd();
    }
}

void MainForm::RegisterWorkWindow(QWidget* window) {
    workWindows_.emplace_back(window);
}

std::vector<QWidget*> MainForm::OpenWorkWindows() const {
    std::vector<QWidget*> open;
    if (messageForm_ && messageForm_->isVisible()) open.push_back(messageForm_.data());
    for (const auto& w : workWindows_) {
        if (w && (w->isVisible() || w->isMinimized())) open.push_back(w.data());
    }
    return open;
}

void MainForm::ToggleToolbar() {
    const bool shown = ToggleToolbarItem(shell().menus);
    toolbar_->setVisible(shown);
    frame_->setVisible(shown);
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
    if (toolbar_->isVisibleTo(this)) h += toolbar_->sizeHint().height();
    if (frame_->isVisibleTo(this)) h += frame_->height();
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
    statusText_->setText(QString::fromStdString(text));
}

void MainForm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

int16_t MainForm::StateCode() const {
    if (isMinimized()) return kStateMinimised;
    if (isMaximized()) return kStateMaximised;
    return kStateNormal;
}

void MainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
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
    QMainWindow::keyPressEvent(event);
}

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainForm::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty()) return;
    const std::string path = data->urls().first().toLocalFile().toStdString();
    event->acceptProposedAction();
    TakeHandedOverFile(path);
}

void MainForm::TakeHandedOverFile(const std::string& text) {
    handedFiles_.Offer(text);
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    try {
        inputWindowHooks().closeGeneralItemsWindow();
        if (AskSaveChanges(files_)) {
            event->ignore();
            return;
        }
    } catch (const core::RunError& e) {
        ShowError(e.text);
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void MainForm::EndOnRequest() {
    if (!unloaded_) Unload();
}

void MainForm::Unload() {
    unloaded_ = true;
    calcTimer_.stop();
    watchTimer_.stop();
    // Each step is on its own: a failing step must not keep the work files or the settings
    // from being dealt with.
    auto step = [](const std::function<void()>& f) { RunClosingStep("tml", f); };
    step([&] {
        inputWindowHooks().closeWorkWindows();
        if (messageForm_) messageForm_->close();
    });
    step([&] {
        const Placement saved = settingsHooks().getPlacement(0).value_or(Placement{});
        // The frame's corner, as the start places it: the window comes back where it was.
        settingsHooks().setPlacement(
            0, PlacementAtClose(saved, StateCode(),
                                ToTwips(ui::FramePlacement(*this), TwipsPerPixel(this))));
    });
    step([&] { settingsHooks().saveSettings(); });
    step([&] { RemoveOwnWorkFolder(core::app().OwnWorkFolder); });
    step([&] { inputWindowHooks().unloadInputWindows(); });
    step([&] {
        for (const auto& w : workWindows_) {
            if (w) w->close();
        }
    });
    emit unloaded();
}

}  // namespace app
