/*
 * Shows the program's message boxes, busy pointer and event pump through Qt widgets. A box request
 * is translated into Qt's icon and buttons, blocks in a modal loop, and has its result translated
 * back into the program's own answer. The box and the pointer calls share one flag, so that a box
 * opened during work can lift the wait cursor and put it back afterwards. Boxes and cursors need a
 * living QApplication.
 */
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/qt_backends.h"

namespace platform {

// CustomizeWindowHint switches off the default title bar hints, so the bar gets just what is
// listed: a title and a close button, with no minimize or maximize button.
Qt::WindowFlags DialogWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

namespace {

// Pixels a title bar takes beside its text: the window's icon, its buttons and their margins.
constexpr int kTitleBarRoom = 120;

class QtUi : public Ui {
  public:
    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override {
        QMessageBox box;
        box.setText(QString::fromStdString(text));
        box.setWindowTitle(QString::fromStdString(title));
        switch (icon) {
            case BoxIcon::None:
                box.setIcon(QMessageBox::NoIcon);
                break;
            case BoxIcon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case BoxIcon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case BoxIcon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case BoxIcon::Question:
                box.setIcon(QMessageBox::Question);
                break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
            case BoxButtons::Ok:
                set = QMessageBox::Ok;
                break;
            case BoxButtons::OkCancel:
                set = QMessageBox::Ok | QMessageBox::Cancel;
                break;
            case BoxButtons::YesNo:
                set = QMessageBox::Yes | QMessageBox::No;
                break;
            case BoxButtons::YesNoCancel:
                set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
                break;
            case BoxButtons::RetryCancel:
                set = QMessageBox::Retry | QMessageBox::Cancel;
                break;
            case BoxButtons::AbortRetryIgnore:
                set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
                break;
        }
        box.setStandardButtons(set);
        // A box as wide as its title needs: a short message would leave the window manager only
        // room for "T…" of the program's name beside its buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            // The title is measured in the box's own font made bold, as an estimate of the title
            // bar's text.
            QFont bold = box.font();
            bold.setBold(true);
            const int titleWidth =
                QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
            // The spacer has no height and fills a new last row across all columns, so it only
            // forces a minimum width: a 200 pixel title gives 320. The grid takes ownership of it.
            grid->addItem(
                new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
        }
        // The pointer is the arrow while the user answers, whatever work is going on.
        bool wasBusy = busy_;
        // SetBusyPointer changes busy_, hence the copy in wasBusy. The cursor must be restored
        // before exec(), which returns only once the box is closed.
        if (wasBusy) SetBusyPointer(false);
        int answer = box.exec();
        if (wasBusy) SetBusyPointer(true);
        switch (answer) {
            case QMessageBox::Cancel:
                return BoxAnswer::Cancel;
            case QMessageBox::Yes:
                return BoxAnswer::Yes;
            case QMessageBox::No:
                return BoxAnswer::No;
            case QMessageBox::Retry:
                return BoxAnswer::Retry;
            case QMessageBox::Abort:
                return BoxAnswer::Abort;
            case QMessageBox::Ignore:
                return BoxAnswer::Ignore;
            default:
                break;
        }
        // Closing the box with Escape or its title bar: Cancel where there is one.
        if (answer != QMessageBox::Ok && buttons != BoxButtons::Ok) {
            // Reached when the result is none of the buttons handled above. These two sets have no
            // Cancel to report; the remaining ones do.
            if (buttons == BoxButtons::YesNo) return BoxAnswer::No;
            if (buttons == BoxButtons::AbortRetryIgnore) return BoxAnswer::Abort;
            return BoxAnswer::Cancel;
        }
        // A box with Ok alone answers Ok however it was closed.
        return BoxAnswer::Ok;
    }

    // Calls are not counted: after true, true, a single false brings the arrow back.
    void SetBusyPointer(bool busy) override {
        if (busy == busy_) return;  // one override cursor at most, however deep the nesting
        busy_ = busy;
        if (busy)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    }

    // Event handlers run inside this call, so the caller's state may have changed when it returns.
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void Beep() override { QApplication::beep(); }

    ~QtUi() override {
        // The override cursor belongs to the application and would outlast this object. Without an
        // application object there is nothing left to restore.
        if (busy_ && QCoreApplication::instance()) QApplication::restoreOverrideCursor();
    }

  private:
    // True while this object has its one override cursor set.
    bool busy_ = false;
};

}  // namespace

std::unique_ptr<Ui> MakeQtUi() {
    return std::make_unique<QtUi>();
}

}  // namespace platform
