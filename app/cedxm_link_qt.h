#pragma once
// The CEDXM menu items of the main window: "CEDXM ファイルの書き込み" opens the export dialog, its
// save dialog being the main window's file dialog.
#include "app/commands.h"

namespace exchange {
class CedxmWriteDialog;
}

namespace app {

class MainForm;

// Registers "CedxmWriteItem" in `table`; `form` outlives the dialogs.
void RegisterCedxmCommands(CommandTable& table, MainForm& form);
// Shows the export dialog modally; its result code.
int ShowCedxmWriteDialog(MainForm& form);
// The export dialog while it is open (for the window tests), else nullptr.
exchange::CedxmWriteDialog* OpenCedxmWriteDialog();

}  // namespace app
