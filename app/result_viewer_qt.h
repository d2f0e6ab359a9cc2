#pragma once
// The result viewer as the main window opens and closes it: "計算結果の確認(&T)" and toolbar
// button 19 show the one viewer window; unloading the work window OutText closes it.
#include "shell/commands.h"

namespace ui::results {
class OutTextWindow;
}

namespace app {

class MainForm;

// Registers the command and chains the unloading of the viewer into the work-window hooks
// (after InstallWindowHooks).
void InstallResultViewer(MainForm& form, CommandTable& table);
// Opens the viewer, or restores and raises the open one.
ui::results::OutTextWindow* ShowResultViewer(MainForm& form);
// The open viewer, nullptr when there is none.
ui::results::OutTextWindow* ResultViewer();

}  // namespace app
