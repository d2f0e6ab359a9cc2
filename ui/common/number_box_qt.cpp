#include "ui/common/number_box_qt.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <utility>

#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "ui/common/one_line_box_qt.h"

namespace uicommon {

namespace {

// The line edit that takes the keys of a box.
QLineEdit* EditOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return nullptr;
}

const char* const kWrongStyle = "color: #c00000; background-color: #ffe0e0;";

// QLineEdit's own "no limit".
constexpr int kNoLengthLimit = 32767;

// Whether a label is shown whenever the box is (a page of tabs behind the current one holds
// both): visible up to the nearest widget that holds both.
bool ShownWithBox(const QWidget* label, const QWidget* box) {
    for (const QWidget* a = box->parentWidget(); a != nullptr; a = a->parentWidget())
        if (a->isAncestorOf(label)) return label->isVisibleTo(a);
    return false;
}

// The caption of a box: the label whose buddy it is, else its accessible name, else the label
// shown nearest before it on its line (the windows place a caption left of its box), else the
// title of the frame that holds it.
std::string FieldOfBox(const QWidget* box) {
    const QWidget* window = box->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == box) return label->text().remove(QLatin1Char('&')).toStdString();
    if (!box->accessibleName().isEmpty()) return box->accessibleName().toStdString();
    const QRect at(box->mapTo(window, QPoint(0, 0)), box->size());
    const QLabel* nearest = nullptr;
    int gap = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!ShownWithBox(label, box) || label->text().trimmed().isEmpty()) continue;
        const QRect r(label->mapTo(window, QPoint(0, 0)), label->size());
        const int middle = r.center().y();
        if (middle < at.top() || middle > at.bottom() || r.right() > at.left() + 2) continue;
        if (nearest == nullptr || at.left() - r.right() < gap) {
            nearest = label;
            gap = at.left() - r.right();
        }
    }
    if (nearest) return nearest->text().remove(QLatin1Char('&')).toStdString();
    // A box alone in its frame (a toolbar panel) is the frame's field.
    for (const QWidget* a = box->parentWidget(); a != nullptr; a = a->parentWidget())
        if (const auto* frame = qobject_cast<const QGroupBox*>(a);
            frame && !frame->title().isEmpty())
            return frame->title().remove(QLatin1Char('&')).toStdString();
    return {};
}

// Brings the pages holding the box forward, tab by tab from the outside in.
void ShowPagesOf(QWidget* box) {
    std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
    for (QWidget *child = box, *parent = box->parentWidget(); parent != nullptr;
         child = parent, parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tab = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs.emplace_back(tab, child);
        }
    }
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
        const int index = it->first->indexOf(it->second);
        if (index >= 0) it->first->setCurrentIndex(index);
    }
}

}  // namespace

std::string BoxText(const QWidget* box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText().toStdString();
    return {};
}

void ShowWrongNumber(QWidget* box, bool wrong) {
    QWidget* edit = EditOf(box);
    if (edit == nullptr) edit = box;
    // The look the window gave the box (a mixed value's grey) comes back when it is mended.
    static const char* const kOwnStyle = "numberBoxOwnStyle";
    const QString wrongStyle = QString::fromLatin1(kWrongStyle);
    if (wrong && edit->styleSheet() != wrongStyle) {
        edit->setProperty(kOwnStyle, edit->styleSheet());
        edit->setStyleSheet(wrongStyle);
    } else if (!wrong && edit->property(kOwnStyle).isValid()) {
        const QString own = edit->property(kOwnStyle).toString();
        edit->setProperty(kOwnStyle, QVariant());
        if (edit->styleSheet() == wrongStyle) edit->setStyleSheet(own);
    }
}

NumberBoxGuard::NumberBoxGuard(QWidget* window, std::string title)
    : QObject(window), window_(window), title_(std::move(title)) {
    // A dialog's boxes are checked while it is open: one closed by Esc or its cancel button
    // stored nothing, and a box no longer on screen holds no saving or calculating back. A
    // dialog kept for its next opening checks again when it shows.
    if (qobject_cast<QDialog*>(window) != nullptr) {
        window->installEventFilter(this);
        if (window->isVisible()) StartChecking();
    } else {
        StartChecking();
    }
}

NumberBoxGuard::~NumberBoxGuard() {
    StopChecking();
}

void NumberBoxGuard::StartChecking() {
    if (checkId_ != 0) return;
    checkId_ = core::AddNumberBoxCheck([this] { return RefuseWrong(); },
                                       [this] {
                                           for (const Box& b : boxes_)
                                               if (b.widget && b.widget->isEnabled() && b.Wrong())
                                                   return true;
                                           return false;
                                       });
}

void NumberBoxGuard::StopChecking() {
    if (checkId_ == 0) return;
    core::RemoveNumberBoxCheck(checkId_);
    checkId_ = 0;
}

bool NumberBoxGuard::Box::Wrong() const {
    if (!widget) return false;
    const std::string text = BoxText(widget);
    if (maxChars > 0 && typed && *typed == text &&
        core::TooLongForBox(core::BoxRule{{}, {}, {}, false, false, maxChars}, text))
        return true;
    return wrong();
}

core::BoxRule NumberBoxGuard::Box::Rule() const {
    core::BoxRule r = rule ? rule() : core::BoxRule{};
    if (r.field.empty() && widget) r.field = FieldOfBox(widget);
    if (r.maxChars == 0) r.maxChars = maxChars;
    return r;
}

void NumberBoxGuard::Watch(QWidget* box, std::function<bool()> wrong,
                           std::function<core::BoxRule()> rule, LineBreaks breaks) {
    if (box == nullptr) return;
    if (!wrong) {
        QPointer<QWidget> watched(box);
        wrong = [watched] { return watched && !core::TypedNumber(BoxText(watched)); };
    }
    int maxChars = 0;
    if (QLineEdit* edit = EditOf(box)) {
        // A line break stays in a number box to be refused (ui/common/one_line_box_qt.h).
        if (breaks == LineBreaks::Refused) {
            edit->setProperty(kNumberBoxProperty, true);
            if (qobject_cast<const OneLineValidator*>(edit->validator()))
                edit->setValidator(nullptr);
        }
        // The box's limit is refused with its number named instead of cutting the text.
        if (edit->maxLength() < kNoLengthLimit) {
            maxChars = edit->maxLength();
            edit->setMaxLength(kNoLengthLimit);
        }
    }
    boxes_.push_back(Box{box, std::move(wrong), std::move(rule), maxChars, false, std::nullopt});
    box->installEventFilter(this);
    if (QLineEdit* edit = EditOf(box)) {
        if (edit != box) edit->installEventFilter(this);
        // The look follows every change of the text at once, after the window's own store
        // (connected first, on either signal).
        const auto changed = [this, box] {
            if (Box* b = Find(box)) b->refused = false;
            ShowLook(box);
        };
        connect(edit, &QLineEdit::textChanged, this, changed);
        // What the user typed or pasted last: held to the length limit while the box shows it;
        // a text the window sets (a value read from a file) is not.
        connect(edit, &QLineEdit::textEdited, this, [this, box, changed](const QString& text) {
            if (Box* b = Find(box)) b->typed = text.toStdString();
            changed();
        });
    }
}

void NumberBoxGuard::Refresh() {
    for (const Box& b : boxes_)
        if (b.widget) ShowWrongNumber(b.widget, LooksWrong(b));
}

bool NumberBoxGuard::LooksWrong(const Box& b) const {
    if (!b.widget || !b.Wrong()) return false;
    if (b.refused) return true;
    QWidget* edit = EditOf(b.widget);
    const bool typing = (edit ? edit : b.widget.data())->hasFocus();
    return !(typing && core::IsBeingTyped(BoxText(b.widget)));
}

void NumberBoxGuard::ShowLook(QWidget* box) {
    const Box* b = Find(box);
    if (b != nullptr) ShowWrongNumber(b->widget, LooksWrong(*b));
}

bool NumberBoxGuard::IsWrong(const QWidget* box) const {
    const Box* b = Find(box);
    return b != nullptr && b->widget && b->Wrong();
}

const NumberBoxGuard::Box* NumberBoxGuard::Find(const QObject* object) const {
    for (const Box& b : boxes_) {
        if (!b.widget) continue;
        if (b.widget == object || EditOf(b.widget) == object) return &b;
    }
    return nullptr;
}

NumberBoxGuard::Box* NumberBoxGuard::Find(const QObject* object) {
    return const_cast<Box*>(std::as_const(*this).Find(object));
}

void NumberBoxGuard::RefuseBox(QWidget* box) {
    refusing_ = true;
    core::BoxRule rule;
    if (Box* b = Find(box)) {
        b->refused = true;
        ShowWrongNumber(b->widget, true);
        rule = b->Rule();
    }
    core::ShowInvalidValue(title_, rule);
    if (box) {
        ShowPagesOf(box);
        if (window_) {
            window_->raise();
            window_->activateWindow();
        }
        QWidget* edit = EditOf(box);
        (edit ? edit : box)->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    }
    refusing_ = false;
}

void NumberBoxGuard::LeavesFreely(QWidget* control) {
    if (control != nullptr) freeLeaving_.emplace_back(control);
}

bool NumberBoxGuard::RefuseWrong() {
    // A refusal already showing its box (events run on while it waits) says it once.
    if (refusing_ || core::InvalidValueShowing()) return true;
    for (const Box& b : boxes_) {
        if (!b.widget || !b.widget->isEnabled() || !b.Wrong()) continue;
        RefuseBox(b.widget);
        return true;
    }
    return false;
}

bool NumberBoxGuard::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window_.data() && Find(watched) == nullptr) {
        // A minimised window is hidden without closing.
        if (e->type() == QEvent::Show) StartChecking();
        if (e->type() == QEvent::Hide && !window_->isVisible()) StopChecking();
        return QObject::eventFilter(watched, e);
    }
    if (e->type() == QEvent::FocusOut && !refusing_) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Leaving the box for another control of the program; a window that merely loses
        // activation, or a popup of the box itself, is no leaving.
        const bool leaving =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const Box* b = Find(watched);
        if (leaving && b != nullptr && b->Wrong()) {
            // After the event that moved the focus: a button pressed to leave the box runs
            // first, and when it refused the box already (a dialog's OK), the box has the
            // focus again and is not refused twice.
            QPointer<QWidget> box = b->widget;
            QTimer::singleShot(0, this, [this, box] {
                // A refusal showing its box already (the button that was pressed refused the
                // box, and this comes up while its box waits) is the one box of this leaving.
                if (!box || refusing_ || core::InvalidValueShowing()) return;
                // A dialog closed meanwhile (its cancel button) stored nothing to refuse.
                if (checkId_ == 0) return;
                QWidget* edit = EditOf(box);
                if ((edit ? edit : box.data())->hasFocus() || !IsWrong(box)) return;
                const QWidget* now = QApplication::focusWidget();
                for (const QPointer<QWidget>& free : freeLeaving_)
                    if (free && free == now) return;
                RefuseBox(box);
            });
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace uicommon
