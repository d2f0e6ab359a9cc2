#pragma once
// The general-items window as the main window reaches it: the menu item and toolbar button
// "一般事項の入力" open it, save, save-as and exit record its placement first, unloading the
// input windows closes it, and a file read opens it when the settings ask for it.
#include "shell/commands.h"

namespace uigeneral {
class GeneralItemsWindow;
}

namespace app {

class MainForm;

// Registers "TextInputItem" in `table` and installs the hooks; `form` outlives the window.
void RegisterGeneralItemsWindow(CommandTable& table, MainForm& form);
// Opens the window (a minimised one is restored), shows it and gives it the focus.
uigeneral::GeneralItemsWindow* ShowGeneralItemsWindow(MainForm& form);
// The open window, or nullptr.
uigeneral::GeneralItemsWindow* GeneralItemsWindow();

}  // namespace app
