#pragma once
// The summary-sheet window as the main window reaches it: the menu item and toolbar button
// "概要書の入力" open it, and unloading the input windows closes it.
#include "shell/commands.h"

namespace uisummary {
class SummaryWindow;
}

namespace app {

class MainForm;

// Registers "GaiInputItem" in `table` and installs the unload hook; `form` outlives the window.
void RegisterSummaryWindow(CommandTable& table, MainForm& form);
// Opens the window (a minimised one is restored), shows it and gives it the focus.
uisummary::SummaryWindow* ShowSummaryWindow(MainForm& form);
// The open window, or nullptr.
uisummary::SummaryWindow* SummaryWindow();

}  // namespace app
