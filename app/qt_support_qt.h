#pragma once
// Conversions at the boundary between the program's own units and codes and Qt's: key
// codes and shift states as the key map knows them, and twips for window geometry.
#include <QKeyEvent>
#include <QRect>
#include <cstdint>

#include "app/window_frame.h"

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

}  // namespace app
