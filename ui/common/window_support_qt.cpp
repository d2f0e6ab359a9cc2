/*
 * Turns sizes into twips and text into the data's line breaks and back, works out how large
 * windows and cells must be, and settles caret, tab order and key questions for the windows that
 * share it. Placement itself is left to the functions of namespace ui, which take a default size
 * in twips: a size found in pixels goes through FirstUseSize, then TwipsPerPixelOf, then
 * RestorePlacement. The free functions keep nothing between calls. KeySeenOnce does: it remembers
 * the last key it called new and the widget that key came to.
 */
#include "ui/common/window_support_qt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/common/window_placement_qt.h"
#include "core/settings_store.h"
#include "platform/qt_backends.h"

namespace uigeneral {

QFont FixedPitchFontOf(const QWidget& widget) {
    QFont font = widget.font();
    font.setFamilies({QString::fromStdString(platform::FixedPitchScreenFamily())});
    font.setFixedPitch(true);
    // The hint lets Qt choose another typewriter face where the named family is not installed.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

double TwipsPerPixelOf(const QWidget* widget) {
    const QScreen* screen =
        widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // An inch has 1440 twips: at 96 dpi a pixel is 15 twips, at 144 dpi it is 10. Without a
    // screen, or with a dpi of 0, 96 stands in, so the division always has a positive divisor.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

std::string ToDataText(const QString& text) {
    QString t = text;
    // Pairs are folded to a bare LF first; otherwise the LF of an existing CR LF would get a
    // second CR. "a CR LF b LF c" comes out with CR LF in both places.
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

QSize FirstUseSize(QSize designed, QSize wanted, QSize freeArea) {
    // Room for the title bar and borders a window manager puts around the client area.
    constexpr int kFrameWidth = 12, kFrameHeight = 36;
    const int width = std::min(wanted.width(), freeArea.width() - kFrameWidth);
    const int height = std::min(wanted.height(), freeArea.height() - kFrameHeight);
    // The designed size is applied last, so it wins even over a smaller screen. Designed 600 x
    // 400, wanted 900 x 1000, free area 1024 x 768: the width stays 900 (limit 1012), the height
    // is cut to 732.
    return {std::max(designed.width(), width), std::max(designed.height(), height)};
}

QSize FirstUseSize(const QWidget& window, QSize designed, QSize wanted) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return FirstUseSize(designed, wanted,
                        screen ? screen->availableGeometry().size() : QSize(1024, 768));
}

void RestorePlacementSized(QWidget& window, int16_t slot, QSize designed, QSize wanted) {
    const double tpp = TwipsPerPixelOf(&window);
    const QSize size = FirstUseSize(window, designed, wanted);
    RestorePlacement(window, slot, static_cast<int32_t>(std::lround(size.width() * tpp)),
                     static_cast<int32_t>(std::lround(size.height() * tpp)));
}

QSize TabWindowSizeHint(const QWidget& window, const QTabWidget& tabs) {
    QSize page;
    for (int i = 0; i < tabs.count(); ++i) {
        const QWidget* w = tabs.widget(i);
        QSize wanted = w->sizeHint().expandedTo(w->minimumSizeHint());
        // QScrollArea caps its own size hint, so the widget inside is asked instead and the area's
        // frame added for both sides.
        if (const auto* scroll = qobject_cast<const QScrollArea*>(w); scroll && scroll->widget()) {
            const int frame = 2 * scroll->frameWidth();
            wanted = scroll->widget()->sizeHint().expandedTo(scroll->widget()->minimumSizeHint()) +
                     QSize(frame, frame);
        }
        // Width and height grow separately: the result may join the width of one page to the
        // height of another.
        page = page.expandedTo(wanted);
    }
    const QSize bar = tabs.tabBar()->sizeHint();
    // The strip's frame around the page.
    const int frame =
        2 * tabs.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &tabs) + 4;
    QSize strip(std::max(bar.width() + 8, page.width() + frame),
                bar.height() + page.height() + frame);
    if (const QLayout* layout = window.layout()) {
        const QMargins m = layout->contentsMargins();
        strip += QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    return strip;
}

int TextCellWidth(const QWidget& cell, const QStringList& texts) {
    const QFontMetrics metrics = cell.fontMetrics();
    int text = 0;
    for (const QString& t : texts) text = std::max(text, metrics.horizontalAdvance(t));
    // A little room past the last character, so that the caret after it keeps the text still.
    constexpr int kSlack = 6;
    if (const auto* edit = qobject_cast<const QLineEdit*>(&cell)) {
        // A box's own hint is 17 "x" wide plus its frame and margins.
        const int chrome =
            edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        return chrome + text + kSlack;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&cell)) {
        // The style adds the frame and arrow itself, and its answer may depend on whether the list
        // is editable and framed, so the option must carry both.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QSize contents(text, metrics.height());
        // The edit field of an editable list keeps a margin of its own on either side.
        const int field = combo->isEditable() ? 4 : 0;
        return combo->style()
                   ->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo)
                   .width() +
               field + kSlack;
    }
    return text + kSlack;
}

void SavePlacement(const QWidget& window, int16_t slot) {
    ui::SaveWorkWindowPlacement(window, slot);
}

bool KeepWithinLength(QPlainTextEdit* edit, int maxLength) {
    QString text = edit->toPlainText();
    // A limit of 0 or less means no limit. Lengths count QString's UTF-16 units.
    if (maxLength <= 0 || text.size() <= maxLength) return false;
    QTextCursor cursor = edit->textCursor();
    // Taken before setPlainText, which puts the caret at the start and clears the undo history.
    // With a limit of 10, a caret at 14 lands at 10, and one at 4 stays there.
    const int at = std::min(cursor.position(), maxLength);
    text.truncate(maxLength);
    edit->setPlainText(text);
    cursor = edit->textCursor();
    cursor.setPosition(at);
    edit->setTextCursor(cursor);
    return true;
}

void SetTabOrderOf(const std::vector<std::string>& names,
                   const std::function<QWidget*(const std::string&)>& find) {
    QWidget* previous = nullptr;
    for (const std::string& name : names) {
        QWidget* w = find(name);
        // A name passed over leaves `previous` as it was, so its neighbours are joined directly:
        // edit, group box, list gives edit then list.
        if (w == nullptr || w->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QGroupBox*>(w) != nullptr)
            continue;
        if (name.rfind("Picture1", 0) == 0) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool IsCtrlA(const QKeyEvent* key) {
    // The mask leaves Meta and the keypad flag out of the comparison, so they do not change the
    // answer.
    return key->key() == Qt::Key_A && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                           Qt::AltModifier)) == Qt::ControlModifier;
}

bool KeySeenOnce::IsNew(QObject* watched, const QKeyEvent* key) {
    auto* target = qobject_cast<QWidget*>(watched);
    // The stored event pointer is compared, never followed, as that event may be gone. A key
    // counts as travelling when everything about it matches and it now stands at an ancestor of
    // the remembered widget. If that widget has been deleted, the QPointer is null and the key is
    // new.
    const bool travelling = key == last_ && key->timestamp() == time_ && key->key() == code_ &&
                            static_cast<int>(key->modifiers()) == modifiers_ && target && target_ &&
                            target != target_ && target->isAncestorOf(target_);
    // `target_` stays at the first widget: for an edit in a panel in a window, the edit gets true,
    // and panel and window are both still compared with the edit and get false.
    if (travelling) return false;
    last_ = key;
    time_ = key->timestamp();
    code_ = key->key();
    modifiers_ = static_cast<int>(key->modifiers());
    target_ = target;
    return true;
}

}  // namespace uigeneral
