/*
 * Translates Qt keys, modifiers and pixels into the key codes, shift bits and twips the rest of
 * the program works in, and builds the window parts that main windows share. Menu tables go into
 * `BuildMenuBar`, which creates one action per item; a triggered action hands its `ItemId` to the
 * caller's `run`, and the returned `BuiltMenus` finds the same actions again by that id. Toolbar
 * buttons report through a callback in the same way. What is added to a window or status bar
 * belongs to it and goes with it, so callers hold plain pointers.
 */
#include "shell/qt_support_qt.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPolygonF>
#include <QPen>
#include <QToolBar>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>

#include "core/numbers.h"
#include "platform/printable_name.h"
#include "platform/qt_backends.h"
#include "ui/common/lazy_icon_qt.h"

namespace app {

// Returns 0 for a key without a code here, such as punctuation; `MessageForm` takes 0 as "do not
// offer this key to the key map".
int16_t KeyCodeOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<int16_t>(qtKey);  // same codes as the upper-case characters
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // The function keys are consecutive in both numberings, so F1 gives 112 and F5 gives 112 +
        // 4 = 116.
        return static_cast<int16_t>(112 + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

// The bits add up, so Ctrl+Shift gives 3. Other modifiers, such as the keypad flag, are dropped;
// the key map compares the shift state exactly, and an extra bit would stop a match.
int16_t ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

// An inch has 1440 twips, so 96 dpi gives 15. A null widget or one without a screen counts as 96
// dpi, and the result is always positive, so `ToPixels` can divide by it. The horizontal
// resolution serves both directions.
double TwipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// Position and size are converted separately: at 15 twips per pixel a width of 100 becomes 1500.
// The right and bottom edges are not converted themselves.
WindowRect ToTwips(const QRect& pixels, double twipsPerPixel) {
    auto twips = [twipsPerPixel](int v) {
        return core::ToLong(static_cast<double>(v) * twipsPerPixel);
    };
    return WindowRect{twips(pixels.x()), twips(pixels.y()), twips(pixels.width()),
                      twips(pixels.height())};
}

// `twipsPerPixel` must not be zero. Use the factor that made the rectangle, or a stored window
// comes back at another size.
QRect ToPixels(const WindowRect& twips, double twipsPerPixel) {
    auto pixels = [twipsPerPixel](int32_t v) {
        return static_cast<int>(core::ToLong(static_cast<double>(v) / twipsPerPixel));
    };
    return QRect(pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height));
}

namespace {

std::optional<platform::LockKey> LockKeyOf(int key) {
    switch (key) {
        case Qt::Key_CapsLock:
            return platform::LockKey::Caps;
        case Qt::Key_Kana_Lock:
            return platform::LockKey::Kana;
        case Qt::Key_Insert:
            return platform::LockKey::Insert;
        default:
            return std::nullopt;
    }
}

// Keeps the lock-key panels of one status bar current: a panel shows its text when the lock is
// on and greyed when it is off. Key presses are watched where they reach a window of the
// program, once each (the same event then travels through the widgets).
class KeyStateWatcher : public QObject {
  public:
    KeyStateWatcher(QStatusBar* bar, std::array<QLabel*, 3> panels)
        : QObject(bar), panels_(panels) {
        // Filtering on the application object lets one watcher see the keys of every window, not
        // just the one holding the bar. The application object must therefore exist before the
        // panels are made.
        qApp->installEventFilter(this);
        Refresh();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A lock key may have been switched while another program had the keyboard, and no key
        // event arrived here for that.
        if (event->type() == QEvent::ApplicationActivate) {
            Refresh();
        } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                   watched->isWindowType()) {
            // The window test above passes only for the QWindow that gets the event first. Without
            // it, `Pressed` would be called again for each widget the same press is passed to.
            auto* key = static_cast<QKeyEvent*>(event);
            const std::optional<platform::LockKey> lock = LockKeyOf(key->key());
            if (lock) {
                // A key held down sends repeated presses; only the first one counts as a press of
                // the lock.
                if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                    tracker_.Pressed(*lock);
                Refresh();  // the indicator may change only as the key comes up
            }
        }
        // The watcher only looks on; returning true would take the key away from the widgets.
        return false;
    }

  private:
    void Refresh() {
        // The tracker gets the fresh indicators before its states are read, otherwise the panels
        // would show the previous reading.
        tracker_.Indicators(platform::ReadLockIndicators());
        const platform::LockStates& states = tracker_.States();
        // The indices follow the order in which `AddKeyStatePanels` creates the labels: CAPS,
        // KANA, INS. Change both together.
        panels_[0]->setEnabled(states.caps);
        panels_[1]->setEnabled(states.kana);
        panels_[2]->setEnabled(states.insert);
    }

    std::array<QLabel*, 3> panels_;
    platform::LockKeyTracker tracker_;
};

}  // namespace

void AddKeyStatePanels(QStatusBar* bar) {
    std::array<QLabel*, 3> panels{};
    int i = 0;
    for (const char* panel : {"CAPS", "KANA", "INS"}) {
        auto* label = new QLabel(QString::fromUtf8(panel), bar);
        label->setObjectName(QString::fromUtf8(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
        panels[i++] = label;
    }
    // No pointer is kept because the status bar is the watcher's parent and deletes it.
    new KeyStateWatcher(bar, panels);
}

void ShowAboutBox(QWidget* owner, const QString& text) {
    QDialog about(owner);
    about.setObjectName(QStringLiteral("about"));
    about.setWindowTitle(QStringLiteral("バージョン情報"));
    about.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(&about);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&about);
    icon->setPixmap(about.style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    row->addWidget(icon);
    auto* label = new QLabel(text, &about);
    label->setObjectName(QStringLiteral("Label1"));
    row->addWidget(label);
    layout->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("了解"), &about);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The dialog takes its size from the layout, so it grows with the text and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    about.exec();
}

// Qt draws what follows a tab in the shortcut column. A caption that already contains a tab is
// left alone, so it never gets a second key text; a null or empty shortcut adds nothing.
QString MenuActionText(const std::string& caption, const char* shortcut) {
    QString text = QString::fromStdString(caption);
    if (shortcut && *shortcut && !text.contains(QLatin1Char('\t'))) {
        text += QLatin1Char('\t') + QString::fromUtf8(shortcut);
    }
    return text;
}

// The index is part of the key because the elements of an item array share one name. The name is
// copied, so the key does not depend on the viewed text.
std::pair<std::string, int> ActionKey(const ItemId& id) {
    return {std::string(id.name), id.index};
}

QAction* BuiltMenus::Action(const ItemId& id) const {
    const auto it = actions.find(ActionKey(id));
    return it == actions.end() ? nullptr : it->second;
}

QMenu* BuiltMenus::Menu(std::string_view name) const {
    const auto it = menus.find(name);
    return it == menus.end() ? nullptr : it->second;
}

// With `shortcutContext` empty the shortcuts are only displayed and Qt binds no keys, which leaves
// key handling to the caller. `run` is copied into each connection, so whatever it refers to must
// live as long as the window's actions.
BuiltMenus BuildMenuBar(QMainWindow& window, const std::vector<MenuDef>& definitions,
                        std::optional<Qt::ShortcutContext> shortcutContext,
                        const std::function<void(const ItemId&)>& run) {
    BuiltMenus built;
    for (const MenuDef& def : definitions) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(def.caption));
        menu->setObjectName(QString::fromUtf8(def.name));
        built.menus[def.name] = menu;
        for (const MenuItemDef& item : def.items) {
            // A separator carries no text: some styles draw a separator's text as a heading.
            QAction* action = std::string_view(item.caption) == "-"
                                  ? menu->addSeparator()
                                  : menu->addAction(MenuActionText(item.caption, item.shortcut));
            // The length is passed because a string view need not end in a null character. Array
            // elements get their index appended, so `CalcItem` with index 2 is named "CalcItem_2";
            // a single item with index -1 keeps its bare name.
            action->setObjectName(
                QString::fromUtf8(item.id.name.data(), static_cast<int>(item.id.name.size())) +
                (item.id.index >= 0 ? QStringLiteral("_%1").arg(item.id.index) : QString()));
            if (shortcutContext && item.shortcut && *item.shortcut) {
                action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
                action->setShortcutContext(*shortcutContext);
            }
            // The copy still views the name's characters, so the text behind the definitions must
            // outlive the window.
            const ItemId id = item.id;
            QObject::connect(action, &QAction::triggered, &window, [run, id] { run(id); });
            // Separators are entered too, so they can be shown and hidden like other items. If two
            // items share an id, the later one replaces the earlier in the map.
            built.actions[ActionKey(item.id)] = action;
        }
    }
    return built;
}

QToolBar* AddFixedToolbar(QMainWindow& window) {
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Toolbar1"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->toggleViewAction()->setVisible(false);
    // The main window's own context menu lists its toolbars for hiding; switching it off leaves
    // showing and hiding to the program.
    window.setContextMenuPolicy(Qt::NoContextMenu);
    return toolbar;
}

// A separator ignores icon, tooltip and `click`, yet takes its index in the object name, so button
// numbers count separators as well. For a real button `click` must be callable.
QAction* AddToolbarButton(QToolBar& toolbar, int index, bool separator, const QIcon& icon,
                          const char* tooltip, const std::function<void()>& click) {
    QAction* action = nullptr;
    if (separator) {
        action = toolbar.addSeparator();
    } else {
        action = toolbar.addAction(icon, QString::fromUtf8(tooltip));
        action->setToolTip(QString::fromUtf8(tooltip));
        QObject::connect(action, &QAction::triggered, &toolbar, [click] { click(); });
    }
    action->setObjectName(QStringLiteral("Button%1").arg(index));
    return action;
}

QIcon PictogramIcon(const Pictogram& pictogram, const QColor& pen) {
    // Drawn when a toolbar first shows the button, not when the button is made.
    return ui::LazyIcon([pictogram, pen] {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(pen, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Strokes come before dots while the painter still has no brush, so closed shapes stay
        // outlines. A filled dot drawn first would leave its brush set and fill them.
        for (const Pictogram::Stroke& stroke : pictogram.strokes) {
            QPolygonF line;
            for (const PictogramPoint& p : stroke.points) line << QPointF(p.x, p.y);
            if (stroke.closed)
                painter.drawPolygon(line);
            else
                painter.drawPolyline(line);
        }
        for (const Pictogram::Dot& dot : pictogram.dots) {
            painter.setBrush(dot.filled ? QBrush(pen) : QBrush(Qt::NoBrush));
            painter.drawEllipse(QPointF(dot.centre.x, dot.centre.y), dot.radius, dot.radius);
        }
        // Painting must be finished before the pixmap is copied into the icon.
        painter.end();
        return QIcon(pixmap);
    });
}

// A failing step is reported on the error stream and does not stop the steps the caller runs after
// it. Only exceptions derived from `std::exception` are caught; others pass through.
void RunClosingStep(const char* program, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::cerr << program << ": " << platform::PrintableLine(e.what()) << "\n";
    }
}

QFrame* AddBarLine(QMainWindow& window) {
    auto* frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("tFrame"));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setFixedHeight(2);
    // The window takes ownership of the line and deletes any central widget it had before.
    window.setCentralWidget(frame);
    return frame;
}

}  // namespace app
