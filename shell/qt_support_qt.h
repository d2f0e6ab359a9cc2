#pragma once
// Conversions at the boundary between the program's own units and codes and Qt's: key
// codes and shift states as the key map knows them, and twips for window geometry.
#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/menus.h"
#include "shell/toolbar_pictures.h"
#include "shell/window_frame.h"

class QAction;
class QFrame;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class QStatusBar;
class QString;

namespace app {

// The key code of a Qt key: letters and digits as their upper-case character, F1 = 112 ..
// F24, and the usual codes of the editing and arrow keys; 0 for keys without one.
int16_t KeyCodeOf(int qtKey);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt, added.
int16_t ShiftStateOf(Qt::KeyboardModifiers modifiers);

// Twips per pixel of the screen a widget is on (15 at 96 dots per inch).
double TwipsPerPixel(const QWidget* widget);
WindowRect ToTwips(const QRect& pixels, double twipsPerPixel);
QRect ToPixels(const WindowRect& twips, double twipsPerPixel);

// The three keyboard-state panels "CAPS", "KANA", "INS" at the right of a status bar (they show
// no state: the lock states are not readable through the window system here).
void AddKeyStatePanels(QStatusBar* bar);

// The about box ("バージョン情報"): the program's icon, `text` (label "Label1") and the button
// "了解" ("Command1") that closes it; modal over `owner`.
void ShowAboutBox(QWidget* owner, const QString& text);

// The menus of a main window, built from menu definitions, and their actions by item.
struct BuiltMenus {
    std::map<std::pair<std::string, int>, QAction*> actions;
    std::map<std::string, QMenu*, std::less<>> menus;
    // The action of an item, the menu of a name; nullptr when there is none.
    QAction* Action(const ItemId& id) const;
    QMenu* Menu(std::string_view name) const;
};
// A menu caption with its shortcut shown after a tab (unless the caption already holds one).
QString MenuActionText(const std::string& caption, const char* shortcut);
// The key of an item in BuiltMenus::actions.
std::pair<std::string, int> ActionKey(const ItemId& id);

// Adds the menus of `definitions` to the menu bar of `window`: each menu and each action named
// as in its definition (an array element "Name_index"), "-" a separator, a shortcut shown after
// the caption and, when `shortcutContext` is given, also bound as a key with that context. A
// chosen item calls `run` with its id.
BuiltMenus BuildMenuBar(QMainWindow& window, const std::vector<MenuDef>& definitions,
                        std::optional<Qt::ShortcutContext> shortcutContext,
                        const std::function<void(const ItemId&)>& run);

// The fixed toolbar "Toolbar1" of a main window: not movable, not floating, no hide entry.
QToolBar* AddFixedToolbar(QMainWindow& window);
// Button `index` ("Button<index>") of such a toolbar: a separator, or a button with `icon` and
// `tooltip` that calls `click`.
QAction* AddToolbarButton(QToolBar& toolbar, int index, bool separator, const QIcon& icon,
                          const char* tooltip, const std::function<void()>& click);
// A button picture: the pictogram's line work drawn in `pen` on a transparent 24 x 24 pixmap.
QIcon PictogramIcon(const Pictogram& pictogram, const QColor& pen);
// One step of a main window's closing: a failure is written to the error stream with the
// program's name before it, and the closing goes on.
void RunClosingStep(const char* program, const std::function<void()>& step);
// The thin line under the toolbar ("tFrame"), the central widget of a window that is a bar.
QFrame* AddBarLine(QMainWindow& window);

}  // namespace app
