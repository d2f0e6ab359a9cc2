#pragma once
// The environment-settings dialog as the main window opens it: "環境の設定(&E)..." shows it
// centred and modal.
#include "shell/commands.h"

namespace app {

class MainForm;

// Registers "EnvItem" in `table`; `form` is the dialog's parent.
void RegisterEnvSettingsDialog(CommandTable& table, MainForm& form);

}  // namespace app
