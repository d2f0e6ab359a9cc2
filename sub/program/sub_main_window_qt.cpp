/*
 * Connects the main window's menus, toolbar and keys to the commands of the program. RunCommand
 * looks a command up by name in handlers_, runs it, shows an exception as an error box and then
 * refreshes the menu state. InstallHooks fills shared tables of callbacks, through which code that
 * knows no widgets opens dialogs, closes windows and updates the messages. Calculate keeps its run
 * in lastRun_, which the print dialog and the result viewer read. On closing, MayClose settles
 * unsaved data, and RunClosingSteps stores the window state and removes the work folder.
 */
#include "sub/program/sub_main_window_qt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

#include "shell/file_dialogs_qt.h"
#include "shell/message_form_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/window_frame.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "print/print_form_qt.h"
#include "print/printer_setup.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_services.h"
#include "sub/design/run_state.h"
#include "sub/design/sub_out_text_qt.h"
#include "sub/design/sub_print_form.h"
#include "sub/design/sub_print_form_qt.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_general_items_qt.h"
#include "sub/program/sub_import.h"
#include "sub/program/sub_import_qt.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/sub_member_input_qt.h"
#include "sub/program/sub_options_qt.h"
#include "sub/program/sub_placement_qt.h"
#include "sub/program/sub_settings.h"
#include "sub/program/sub_startup.h"
#include "ui/common/program_identity_qt.h"

namespace sub {

namespace {

// Set at the end of construction and cleared by the destructor; null while there is no main
// window.
SubMainWindow* gSubMainWindow = nullptr;

// Descriptions and patterns alternate, separated by bars: new data files, old ones, then
// everything.
constexpr const char* kSubDataFilter =
    "Data File(*.J2d)|*.J2d|旧 Data File(*.SUB)|*.SUB|All Files(*.*)|*.*|";

// The picture of toolbar image 1..9.
QIcon SubButtonIcon(int image) {
    return app::PictogramIcon(app::PictogramOf(app::SubToolbarPicture(image)), QColor(0, 64, 0));
}

void SubErrorBox(const std::string& text) {
    platform::ui().MessageBox(text, kProgramTitle, platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
}

// A file dialog of the main window; empty for Cancel.
std::string SubFileDialog(QWidget* parent, bool save, const std::string& title,
                          const std::string& folder, const std::string& fileName) {
    app::FileDialogRequest request;
    request.title = title;
    request.filter = kSubDataFilter;
    request.defaultExtension = "J2d";
    request.initialFolder = folder;
    request.fileName = fileName;
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    app::ConfigureFileDialog(dialog, request, save);
    // Cancel and an accepted dialog without a file both give an empty string, which the callers
    // take as Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace

SubMainWindow* subMainWindow() {
    return gSubMainWindow;
}

SubMainWindow::SubMainWindow(QWidget* parent)
    : app::MainWindowShell(
          [this] { return isEnabled(); },
          [](const std::string& text) { return OpenDroppedSubFile(app::DroppedFilePath(text)); },
          parent) {
    ui::ShowProgramIdentity(this, "tmlsub");
    BuildBars(Bars());
    RegisterCommands();
    InstallHooks();
    gSubMainWindow = this;
    // Last, because it needs the bars built above.
    ApplyMenuState();
}

SubMainWindow::~SubMainWindow() {
    // The test keeps the pointer of another window that has registered itself since.
    if (gSubMainWindow == this) gSubMainWindow = nullptr;
    // Callbacks in these tables capture this window, so the tables are emptied before it is gone
    // and a later caller finds an unset function.
    subWindowHooks() = SubWindowHooks{};
    subMainDialogs() = SubMainDialogs{};
    print::printerSetupServices() = print::PrinterSetupServices{};
}

app::ShellBars SubMainWindow::Bars() {
    app::ShellBars bars;
    bars.menus = &SubMenuDefinitions();
    // The keys work from every window of the program, as the main window's keys.
    bars.shortcutContext = Qt::ApplicationShortcut;
    for (const SubToolbarButton& def : SubToolbarDefinitions())
        bars.buttons.push_back({def.index, def.separator, SubButtonIcon(def.image), def.tooltip});
    bars.click = [this](int index) { ClickToolbarButton(index); };
    return bars;
}

void SubMainWindow::RegisterCommands() {
    // The key is the item's name and the argument its index within an item array; items that stand
    // alone ignore the index.
    auto& h = handlers_;
    h["NewItem"] = [](int) { NewCommand(); };
    h["LoadItem"] = [](int) { OpenCommand(); };
    h["SaveItem"] = [](int) { SaveCommand(); };
    h["SaveAsItem"] = [](int) {
        // The input windows store their input as they close, so the file written under the new
        // name contains it.
        if (auto& close = subInputWindowHooks().closeInputWindows) close();
        SaveCurrentDataAs();
    };
    h["PrintSetItem"] = [](int) {
        // Both print commands ask SubCheckPrinter first and do nothing when it returns false.
        if (SubCheckPrinter()) print::PrinterSetupDialog();
    };
    h["PrintItem"] = [this](int) {
        if (SubCheckPrinter()) ShowSubPrintDialog(this, lastRun_);
    };
    h["InportItem"] = [](int) { subInputWindowHooks().showImport(); };
    h["FileArrItem"] = [](int index) { RecentFileCommand(index); };
    h["ExitItem"] = [this](int) { close(); };
    h["CalcItem"] = [this](int) { Calculate(); };
    h["TbarItem"] = [this](int) {
        // Index -1 names an item that is not part of an array. The reference changes the shared
        // menu state itself, so the tick and the bar's visibility stay in step.
        ItemState& item = subMenus().Item({"TbarItem", -1});
        item.checked = !item.checked;
        ShowToolbar(item.checked);
    };
    h["SbarItem"] = [this](int) {
        ItemState& item = subMenus().Item({"SbarItem", -1});
        item.checked = !item.checked;
        statusBar()->setVisible(item.checked);
    };
    h["EnvItem"] = [this](int) { ShowOptions(); };
    h["TextInputItem"] = [](int) {
        const core::BusyScope busy;
        subInputWindowHooks().showGeneralItems();
    };
    h["Inp_BzItem"] = [](int) {
        const core::BusyScope busy;
        subInputWindowHooks().showMembers();
    };
    // While no message window is recorded as open, the text is loaded from the temporary file;
    // otherwise the text in memory is used.
    h["MessageItem"] = [this](int) { ShowMessageWindow(core::app().MessageWindowOpen == 0, true); };
    h["AnsTextItem"] = [this](int) { ShowResultViewer(); };
    h["HelpItem"] = [this](int index) {
        // Only item 4 has a window of its own; the other help items report that they are not
        // implemented.
        if (index == 4) {
            ShowAbout();
        } else {
            core::NotImplemented("the help file");
        }
    };
    h["CallItem"] = [this](int) {
        // The program ends with the batch: its exit status tells whether anything named like
        // a data file was left uncalculated, as the folder runners' does.
        subShell().ExitStatus = BatchCalculateJ2d(services_) ? 0 : 1;
        close();
    };
    h["jdtupitem"] = [](int) {
        const core::BusyScope busy;
        ResaveDataFiles(core::app().WorkFolder);
    };
    h["makemetaitem"] = [](int) { MakeSlabTemplates(); };
}

void SubMainWindow::InstallHooks() {
    auto& w = subWindowHooks();
    w.dataPathChanged = [this] {
        OnSubDataPathChanged(subMenus());
        // The message window and the viewer show output of the data loaded before, so they close
        // when the path changes.
        if (messages_) messages_->close();
        if (viewer_) viewer_->close();
        ApplyMenuState();
    };
    w.updateCaption = [this] {
        SetCaption(UpdateSubCaption());
        ApplyMenuState();
    };
    w.openInputWindows = [](bool general, bool members) {
        // A window that cannot open says so; the file stays open all the same.
        try {
            // One try covers both windows: when the first one fails, the second is not opened
            // either.
            if (general) subInputWindowHooks().showGeneralItems();
            if (members) subInputWindowHooks().showMembers();
        } catch (const core::RunError& e) {
            SubErrorBox(e.text);
        }
    };
    w.messagesChanged = [this] {
        // While PrintMode is not zero, messages neither open nor refresh the window.
        if (core::app().PrintMode != 0) return;
        // The text comes from memory, and the focus stays where the user is working.
        ShowMessageWindow(false, false);
        if (messages_) {
            messages_->SetMessageText(subShell().MessageText);
            messages_->ScrollToEnd();
            // Draws at once instead of waiting for the event loop, so a new message is seen even
            // while a long command is running.
            messages_->repaint();
        }
    };
    auto& r = services_.hooks;
    r.enableMessageCommand = [this] {
        EnableSubMessageCommand(subMenus());
        ApplyMenuState();
    };
    r.setResultCommandEnabled = [this](bool enable) {
        SetSubResultCommand(subMenus(), enable);
        // Results taken away are not shown either: the viewer would show an earlier report.
        if (!enable && viewer_) viewer_->close();
        ApplyMenuState();
    };
    r.scrollMessagesToEnd = [this] {
        // The window may be closed at any time, so the hooks test the pointer before each use.
        if (messages_) messages_->ScrollToEnd();
    };
    r.closeMessageWindow = [this] {
        if (messages_) messages_->close();
    };
    auto& d = subMainDialogs();
    d.saveAsPath = [this](const std::string& proposed) {
        return SubFileDialog(this, true, "ファイルの保存", DataDialogStartFolder(), proposed);
    };
    d.openPath = [this](const std::string& folder) {
        return SubFileDialog(this, false, "ファイルを開く", folder, std::string());
    };
    d.recordInputWindows = [] { RecordSubInputWindows(); };
    // The input windows and the import dialog, owned by this window.
    auto& in = subInputWindowHooks();
    in.showGeneralItems = [this] { OpenGeneralItemsWindow(this); };
    in.showMembers = [this] { OpenMemberInputWindow(this); };
    in.showImport = [this] {
        // The result is not needed here: the menu state is refreshed whether or not a file was
        // imported.
        RunImportDialog(this);
        ApplyMenuState();
    };
    in.closeInputWindows = [] { CloseSubInputWindows(); };
    // The import closes an open input window (which stores its input first) before it reads;
    // closing both is the same, since it asks only for those that are open.
    auto& imp = subImportHooks();
    imp.unloadGeneralItems = [] { CloseSubInputWindows(); };
    imp.unloadMembers = [] { CloseSubInputWindows(); };
    print::InstallPrinterSetupDialog(this);
}

const ItemState& SubMainWindow::ItemStateOf(const ItemId& id) const {
    return subMenus().Item(id);
}

bool SubMainWindow::MenuVisible(std::string_view menu) const {
    return subMenus().MenuVisible(menu);
}

bool SubMainWindow::ButtonEnabled(int index) const {
    return subMenus().ButtonEnabled(index);
}

void SubMainWindow::ShowErrorBox(const std::string& text) const {
    SubErrorBox(text);
}

void SubMainWindow::RunCommand(const ItemId& id) {
    // Both handlers below pop every override cursor before showing their box, so that the user
    // does not answer it under a busy cursor.
    try {
        const auto it = handlers_.find(id.name);
        // NotImplemented must leave by an exception, since the next line would otherwise use the
        // end iterator.
        if (it == handlers_.end()) core::NotImplemented(std::string(id.name));
        it->second(id.index);
    } catch (const core::RunError& e) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        SubErrorBox(e.text);
    } catch (const std::exception& e) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        SubErrorBox(e.what());
    }
    // The command may have closed the window, as the exit item does; then there is no menu state
    // left to refresh.
    if (!Unloaded()) ApplyMenuState();
}

void SubMainWindow::ClickToolbarButton(int index) {
    if (!subMenus().ButtonEnabled(index)) return;
    // Paints the toolbar before the command starts, which may keep the event loop busy for a
    // while.
    Toolbar()->repaint();
    const ItemId command = SubToolbarCommand(index);
    // A button without a command gives an empty name and does nothing.
    if (!command.name.empty()) RunCommand(command);
}

void SubMainWindow::Calculate() {
    // A box of an open window that holds no number is shown to the user, never calculated
    // around; the box says the calculation did not start, so a second F5 is expected.
    if (core::RefuseWrongNumberBoxes(core::kCalculationNotStarted)) return;
    const core::BusyScope busy;
    // Opened before the run so that messages can appear while it goes on; false takes the text
    // from memory rather than from the file.
    app::MessageForm* form = ShowMessageWindow(false, true);
    if (form && form->isMinimized()) form->showNormal();
    // The calculate command empties the messages, sets the report path and runs.
    lastRun_ = CalculateCurrentData(services_);
    // Tested again because a hook can close the window during the run. The full text is set once
    // more, so the window ends with the final messages.
    if (messages_) {
        messages_->SetMessageText(subShell().MessageText);
        messages_->ScrollToEnd();
    }
}

app::MessageForm* SubMainWindow::ShowMessageWindow(bool fromFile, bool giveFocus) {
    // A window that is already open keeps its text, and fromFile has no effect on it; it is only
    // brought up.
    if (!messages_) {
        messages_ = new app::MessageForm(
            subShell().MessageTempFile, [](int16_t, int16_t) { return false; }, this);
        messages_->setAttribute(Qt::WA_DeleteOnClose);
        // The sub program places its work windows itself: the saved place as it was.
        PlaceSubWorkWindow(*messages_, 3, 14000, 9000);
        if (fromFile) {
            messages_->LoadFromFile();
            // The loaded text is copied into the shared state, because later refreshes set the
            // window's text from there and would otherwise lose it.
            subShell().MessageText = messages_->MessageText();
        } else {
            messages_->SetMessageText(subShell().MessageText);
        }
    }
    return BringUpMessageWindow(giveFocus);
}

QWidget* SubMainWindow::ShowResultViewer() {
    const core::BusyScope busy;
    // The viewer is given a function instead of the run itself. Each call returns the run held at
    // that moment, so a viewer that stays open does not keep a pointer to a run that has been
    // replaced.
    if (!viewer_) viewer_ = MakeSubOutTextWindow(this, [this] { return lastRun_.get(); });
    // A plain show would leave a minimized window minimized.
    if (viewer_->isMinimized()) viewer_->showNormal();
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
    return viewer_.data();
}

void SubMainWindow::ShowAbout() {
    app::ShowAboutBox(this, QString::fromUtf8(kProgramTitle) + QStringLiteral("   Ver 6.10 r03"));
}

void SubMainWindow::ShowOptions() {
    SubOptionsDialog dialog(this);
    dialog.exec();
}

void SubMainWindow::keyPressEvent(QKeyEvent* event) {
    // The menu keys, also when the window system gave no shortcut the key first.
    const QKeySequence pressed(event->keyCombination());
    for (const auto& [key, action] : Menus().actions) {
        // Items without a shortcut are passed over. The first enabled match takes the key; when
        // the matching item is disabled, the key goes on to the base class.
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled()) {
            action->trigger();
            event->accept();
            return;
        }
    }
    MainWindowShell::keyPressEvent(event);
}

bool SubMainWindow::MayClose() {
    // Placements are recorded while the input windows are still open, and they stay recorded even
    // if the user then cancels the closing.
    if (auto& record = subMainDialogs().recordInputWindows) record();
    CheckToSave();
    // Only -1 keeps the window open: Cancel, a save that did not happen, or a number box with a
    // wrong value.
    return subShell().SaveCancelled != -1;
}

void SubMainWindow::RunClosingSteps() {
    // Each step is run by its own RunClosingStep call. Their order matters: windows close, the
    // placement is stored, the settings are written, and the work folder goes last.
    auto step = [](const std::function<void()>& f) { app::RunClosingStep("tmlsub", f); };
    // The work windows first: the message window keeps its text in "messages.tmp" as it
    // closes, and that file goes below with the program's own work folder.
    step([&] {
        if (auto& close = subInputWindowHooks().closeInputWindows) close();
        if (messages_) messages_->close();
        if (viewer_) viewer_->close();
    });
    step([&] {
        // Entry 0 is the main window's own placement. Its old values are passed to
        // PlacementToKeep, and what comes back replaces them.
        auto& saved = core::app().WindowPlacements[0];
        const app::Placement before{{saved.Left, saved.Top, saved.Width, saved.Height},
                                    saved.State};
        const app::Placement now = PlacementToKeep(before);
        saved.Left = now.rect.left;
        saved.Top = now.rect.top;
        saved.Width = now.rect.width;
        saved.Height = now.rect.height;
        saved.State = now.state;
    });
    // Must follow the step above, or the file would get the main window's placement from before
    // this session's changes.
    step([] { SaveSubSettings(); });
    step([] { app::RemoveOwnWorkFolder(core::app().OwnWorkFolder); });
}

}  // namespace sub
