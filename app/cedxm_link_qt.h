#pragma once
// The CEDXM menu items of the main window: "CEDXM ファイルの書き込み" opens the export dialog,
// "CEDXM ファイルの読み込み" asks to save a changed project, opens the import dialog, the reference
// file when one was chosen, the message window, and imports. Their file dialogs are the main
// window's.
#include "shell/commands.h"

namespace exchange {
class CedxmReadDialog;
class CedxmWriteDialog;
struct CedxmReadChoice;
}  // namespace exchange

namespace app {

class MainForm;

// Registers "CedxmWriteItem" and "CedxmReadItem" in `table`; `form` outlives the dialogs.
void RegisterCedxmCommands(CommandTable& table, MainForm& form);
// Shows the export dialog modally; its result code.
int ShowCedxmWriteDialog(MainForm& form);
// The export dialog while it is open (for the window tests), else nullptr.
exchange::CedxmWriteDialog* OpenCedxmWriteDialog();
// Shows the import dialog modally; true with the user's choice when closed by OK.
bool ShowCedxmReadDialog(MainForm& form, exchange::CedxmReadChoice& choice);
exchange::CedxmReadDialog* OpenCedxmReadDialog();
// The whole menu command.
void CedxmReadCommand(MainForm& form);

}  // namespace app
