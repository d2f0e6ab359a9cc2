#pragma once
// What the links of the input windows share: the main window's key map as a window of the input
// layer takes it, and bringing a work window up.
#include <functional>

class QKeyEvent;
class QWidget;

namespace app {

class MainForm;

// Every key goes to `form`'s shortcut keys; true when it used the key.
std::function<bool(QKeyEvent*)> KeyMapOf(MainForm& form);
// A new window joins the work windows that follow the main window (minimised and restored with
// it) and is deleted when it closes; then the window is restored when minimised, shown, raised
// and given the focus.
void BringUpWorkWindow(MainForm& form, QWidget* window, bool isNew);

}  // namespace app
