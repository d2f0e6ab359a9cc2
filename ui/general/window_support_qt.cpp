/*
 * Small, mostly independent helpers for windows and their controls: converting units and line
 * breaks, handing a window's placement and slot on to the ui functions, and managing carets, tab
 * order and keys. Only KeySeenOnce keeps state between calls, so one object has to see a key's
 * whole way up the parents.
 */
#include "ui/general/window_support_qt.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/common/window_placement_qt.h"

namespace uigeneral {

// A twip is 1/1440 inch: 96 dpi gives 15 twips per pixel, 120 dpi gives 12. Without a screen or a
// positive dpi, 96 is assumed.
double TwipsPerPixelOf(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

std::string ToDataText(const QString& text) {
    QString t = text;
    // Existing CR LF pairs are reduced first; otherwise the next replacement would make them CR CR
    // LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

QString FromDataText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

void RestorePlacement(QWidget& window, int16_t slot, int32_t defaultWidth, int32_t defaultHeight) {
    ui::RestoreWorkWindowPlacement(window, slot, defaultWidth, defaultHeight);
}

void SavePlacement(const QWidget& window, int16_t slot) {
    ui::SaveWorkWindowPlacement(window, slot);
}

bool KeepWithinLength(QPlainTextEdit* edit, int maxLength) {
    QString text = edit->toPlainText();
    if (maxLength <= 0 || text.size() <= maxLength) return false;
    QTextCursor cursor = edit->textCursor();
    // Taken before setPlainText, which resets the caret, and held to the new end: caret 12 with
    // limit 10 comes back at 10.
    const int at = std::min(cursor.position(), maxLength);
    text.truncate(maxLength);
    edit->setPlainText(text);
    cursor = edit->textCursor();
    cursor.setPosition(at);
    edit->setTextCursor(cursor);
    return true;
}

void SetTabOrderOf(const std::vector<std::string>& names, const std::function<QWidget*(const std::string&)>& find) {
    QWidget* previous = nullptr;
    for (const std::string& name : names) {
        QWidget* w = find(name);
        if (w == nullptr || w->focusPolicy() == Qt::NoFocus || qobject_cast<QGroupBox*>(w) != nullptr) continue;
        if (name.rfind("Picture1", 0) == 0) continue;
        // Links to the last accepted widget, so a skipped name does not break the chain.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool IsCtrlA(const QKeyEvent* key) {
    return key->key() == Qt::Key_A &&
           (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

bool KeySeenOnce::IsNew(QObject* watched, const QKeyEvent* key) {
    auto* target = qobject_cast<QWidget*>(watched);
    // While a key travels, target_ stays the control that got it first, so each parent is compared
    // with that one. The stored event address is only compared, never dereferenced.
    const bool travelling = key == last_ && key->timestamp() == time_ && key->key() == code_ &&
                            static_cast<int>(key->modifiers()) == modifiers_ && target && target_ &&
                            target != target_ && target->isAncestorOf(target_);
    if (travelling) return false;
    last_ = key;
    time_ = key->timestamp();
    code_ = key->key();
    modifiers_ = static_cast<int>(key->modifiers());
    target_ = target;
    return true;
}

}  // namespace uigeneral
