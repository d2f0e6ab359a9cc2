#pragma once
// The framing-plan window's grid editing and underlay as the main window reaches them: the
// ruler menu "略伏図G" and the underlay menu "jw" with their items, F11's repeat of the selected
// bays, the pending ruler edit stored before a command, and the main window's file dialog for
// the underlay.
#include "shell/commands.h"

namespace app {

class MainForm;

// Registers the items and installs the hooks (after InstallDrawingWindows).
void RegisterPlanGridCommands(CommandTable& table, MainForm& form);

}  // namespace app
