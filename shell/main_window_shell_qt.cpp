/*
 * Carries the common half of a main window: it puts the derived window's menu state on Qt actions,
 * and turns chosen items, toolbar clicks, dropped files and the close into calls of the functions
 * that window supplies. BuildBars has to run first, because ApplyMenuState and ShowToolbar use the
 * menu table, toolbar_ and barLine_ without a test. A file passes through handedFiles_ and comes
 * back to the callback made in the constructor, which refreshes the menus. Both ways of closing
 * meet in Unload, with unloaded_ as the shared mark that it has been entered.
 */
#include "shell/main_window_shell_qt.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "shell/message_form_qt.h"
#include "core/run_error.h"
#include "ui/common/window_placement_qt.h"

namespace app {

MainWindowShell::MainWindowShell(std::function<bool()> mayOpen,
                                 std::function<bool(const std::string&)> open, QWidget* parent)
    : QMainWindow(parent),
      handedFiles_(std::move(mayOpen), [this, open = std::move(open)](const std::string& text) {
          // Stays true when open throws a RunError: the user has seen the box, and false would
          // leave the file waiting to fail the same way again.
          bool taken = true;
          try {
              taken = open(text);
          } catch (const core::RunError& e) {
              ShowErrorBox(e.text);
          }
          // Reached after a RunError as well, since an open that broke off may already have
          // changed the menu state.
          ApplyMenuState();
          return taken;
      }) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Main"));
    setAcceptDrops(true);
}

MainWindowShell::~MainWindowShell() = default;

void MainWindowShell::BuildBars(const ShellBars& bars) {
    // Keeps the pointer alone; ApplyMenuState reads the table through it later.
    menuDefinitions_ = bars.menus;
    menus_ = BuildMenuBar(*this, *bars.menus, bars.shortcutContext,
                          [this](const ItemId& id) { RunCommand(id); });

    toolbar_ = AddFixedToolbar(*this);
    int last = 0;
    for (const ShellButton& button : bars.buttons) last = std::max(last, button.index);
    // Sized by the highest number, not by the count, so gaps stay nullptr: buttons 1, 2 and 5 give
    // six slots with 0, 3 and 4 empty.
    buttons_.assign(static_cast<size_t>(last) + 1, nullptr);
    for (const ShellButton& button : bars.buttons) {
        const int index = button.index;
        // The callback holds its own copy of click and of the number, because bars and the loop
        // variable may be gone when the user clicks.
        buttons_[static_cast<size_t>(index)] =
            AddToolbarButton(*toolbar_, index, button.separator, button.icon, button.tooltip,
                             [click = bars.click, index] { click(index); });
    }

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    if (bars.statusText) {
        statusText_ = new QLabel(bar);
        bar->addWidget(statusText_, 1);
    }
    AddKeyStatePanels(bar);

    // Nothing lies between the bars but a thin line: the window is a bar.
    barLine_ = AddBarLine(*this);
}

QAction* MainWindowShell::Action(const ItemId& id) const {
    return menus_.Action(id);
}

QMenu* MainWindowShell::Menu(std::string_view name) const {
    return menus_.Menu(name);
}

QAction* MainWindowShell::ToolbarButton(int index) const {
    if (index < 1 || static_cast<size_t>(index) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void MainWindowShell::ApplyMenuState() {
    for (const MenuDef& def : *menuDefinitions_) {
        QMenu* menu = Menu(def.name);
        menu->menuAction()->setVisible(MenuVisible(def.name));
        menu->menuAction()->setEnabled(MenuEnabled(def.name));
        menu->setEnabled(MenuEnabled(def.name));
        for (const MenuItemDef& item : def.items) {
            QAction* action = Action(item.id);
            const ItemState& state = ItemStateOf(item.id);
            if (!action->isSeparator()) {
                action->setText(MenuActionText(state.caption, item.shortcut));
                // Made checkable before it is ticked, as Qt ignores setChecked on an action that
                // is not checkable. An item ticked in the table stays checkable after its tick is
                // cleared.
                action->setCheckable(item.checked || state.checked);
                action->setChecked(state.checked);
            }
            action->setVisible(state.visible);
            action->setEnabled(state.enabled);
        }
    }
    toolbar_->setEnabled(ToolbarEnabled());
    for (size_t index = 1; index < buttons_.size(); ++index) {
        QAction* button = buttons_[index];
        if (button != nullptr && !button->isSeparator())
            button->setEnabled(ButtonEnabled(static_cast<int>(index)));
    }
}

void MainWindowShell::ShowToolbar(bool shown) {
    toolbar_->setVisible(shown);
    barLine_->setVisible(shown);
}

void MainWindowShell::TakeHandedOverFile(const std::string& text) {
    handedFiles_.Offer(text);
}

MessageForm* MainWindowShell::MessageWindow() const {
    return messages_.data();
}

MessageForm* MainWindowShell::BringUpMessageWindow(bool giveFocus) {
    if (messages_->isMinimized()) messages_->showNormal();
    messages_->show();
    if (giveFocus) {
        messages_->raise();
        messages_->activateWindow();
        messages_->TextBox()->setFocus();
    }
    return messages_.data();
}

void MainWindowShell::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

int16_t MainWindowShell::StateCode() const {
    // Tested first because Qt can report a window as minimised and maximised at once, when it was
    // minimised from full size.
    if (isMinimized()) return kStateMinimised;
    if (isMaximized()) return kStateMaximised;
    return kStateNormal;
}

Placement MainWindowShell::PlacementToKeep(const Placement& saved) const {
    return app::PlacementAtClose(saved, StateCode(),
                                 ToTwips(ui::FramePlacement(*this), TwipsPerPixel(this)));
}

void MainWindowShell::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // The first entry decides, here and in dropEvent: of several files dropped together one is
    // opened.
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindowShell::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty()) return;
    const std::string path = data->urls().first().toLocalFile().toStdString();
    event->acceptProposedAction();
    TakeHandedOverFile(path);
}

void MainWindowShell::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    bool mayClose = false;
    try {
        mayClose = MayClose();
    } catch (const core::RunError& e) {
        ShowErrorBox(e.text);
        event->ignore();
        return;
    }
    if (!mayClose) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void MainWindowShell::EndOnRequest() {
    if (!unloaded_) Unload();
}

void MainWindowShell::Unload() {
    // Set before the steps run, so that a close or a request to end arriving during them does not
    // start them again.
    unloaded_ = true;
    RunClosingSteps();
    emit unloaded();
}

}  // namespace app
