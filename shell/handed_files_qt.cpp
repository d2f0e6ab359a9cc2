#include "shell/handed_files_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "core/app_state.h"
#include "core/typed_numbers.h"

namespace app {

namespace {
// How often a waiting file asks whether the program is free again.
constexpr int kRetryMs = 100;
}  // namespace

HandedFiles::HandedFiles(std::function<bool()> mayOpen,
                         std::function<bool(const std::string&)> open, QObject* parent)
    : QObject(parent), mayOpen_(std::move(mayOpen)), open_(std::move(open)) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &HandedFiles::OpenWaiting);
}

bool HandedFiles::NothingRunning() {
    return QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr && core::app().BusyCount == 0;
}

bool HandedFiles::Ready() const {
    if (!NothingRunning() || (mayOpen_ && !mayOpen_())) return false;
    // After a refusal the box has been shown: the file waits until the value is mended and
    // the user is done with the box.
    return !boxRefused_ || (!core::WrongNumberBoxOpen() && !StillTyping());
}

bool HandedFiles::StillTyping() const {
    return typedInto_ != nullptr && typedInto_->isVisible();
}

void HandedFiles::WatchTyping(bool on) {
    if (on == watchingTyping_) return;
    watchingTyping_ = on;
    if (on) {
        // The refusal put the focus into the wrong box: the user is at it.
        typedInto_ = QApplication::focusWidget();
        qApp->installEventFilter(this);
    } else {
        typedInto_ = nullptr;
        qApp->removeEventFilter(this);
    }
}

bool HandedFiles::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A key goes first to the widget with the focus, then up its parents: only the first
        // one counts.
        if (widget->window()->focusWidget() != widget) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (widget == typedInto_) typedInto_ = nullptr;  // confirmed
        } else if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            typedInto_ = widget;
        }
    } else if (event->type() == QEvent::FocusOut && widget == typedInto_) {
        // Another window made active or the box's own context menu leave the user at the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            typedInto_ = nullptr;  // left
    }
    return false;
}

void HandedFiles::Offer(const std::string& text) {
    waiting_.push_back(text);
    OpenWaiting();
}

void HandedFiles::OpenWaiting() {
    if (opening_) return;
    while (!waiting_.empty()) {
        if (!Ready()) {
            if (!retry_.isActive()) retry_.start();
            return;
        }
        const std::string next = waiting_.front();
        opening_ = true;
        bool taken = true;
        try {
            taken = open_(next);
        } catch (...) {
            opening_ = false;
            waiting_.pop_front();
            throw;
        }
        opening_ = false;
        boxRefused_ = !taken;
        WatchTyping(boxRefused_);
        if (!taken) {
            if (!retry_.isActive()) retry_.start();
            return;
        }
        if (!waiting_.empty()) waiting_.pop_front();
    }
    retry_.stop();
}

void BringForward(QWidget& mainWindow) {
    if (!mainWindow.isVisible() || QApplication::activePopupWidget() != nullptr) return;
    if (mainWindow.isMinimized()) mainWindow.showNormal();
    mainWindow.raise();
    QWidget* front = FrontWindow(mainWindow);
    front->raise();
    front->activateWindow();
}

QWidget* FrontWindow(QWidget& mainWindow) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : &mainWindow;
}

}  // namespace app
