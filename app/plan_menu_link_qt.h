#pragma once
// The framing plan's context menu "略伏図" (Inp1Menu): its commands, and the popup the plan
// window asks for with the items set as the editor says.
#include "shell/commands.h"

namespace ui::planedit {
class PlanEditorWindow;
}

namespace app {

class MainForm;

// Registers the commands of the menu's items; each acts on the open plan window.
void InstallPlanEditorMenu(MainForm& form, CommandTable& table);
// Gives a new plan window the popup: the items' captions and states go into the menu state,
// the menu opens at the pointer and the chosen command has run when it closes.
void AttachPlanEditorMenu(ui::planedit::PlanEditorWindow& window, MainForm& form);

}  // namespace app
