#pragma once
// The zooming result windows as the main window opens and closes them: "床のＱ図(&Q)" and
// toolbar button 18 show the floor Q diagram window, "応力図の確認(&A)" and button 16 the stress
// elevation window; the zoom service (and the environment dialog) reach an open window through
// its view code; unloading its work window closes it. "略伏図の入力(&F)" and button 14 show the
// framing-plan window, which also goes when the input windows are unloaded or the storeys
// change, and opens with a project that asks for it.
#include "shell/commands.h"

class QWidget;

namespace ui::members {
class MemberCheckWindow;
}
namespace ui::results {
class FloorQWindow;
class StressElevationWindow;
}  // namespace ui::results
namespace ui::planedit {
class PlanEditorWindow;
}

namespace app {

class MainForm;

// Registers the commands and chains the windows into the drawing-window and work-window hooks
// (after InstallWindowHooks).
void InstallDrawingWindows(MainForm& form, CommandTable& table);
// "算定結果を部材情報にコピー...": the result-copy dialog, modal.
void ShowCopyResultsDialog(QWidget* parent);
// Opens the floor Q diagram window, or restores and raises the open one.
ui::results::FloorQWindow* ShowFloorQWindow(MainForm& form);
// The open window, nullptr when there is none.
ui::results::FloorQWindow* FloorQWindowOpen();
ui::results::StressElevationWindow* ShowStressElevationWindow(MainForm& form);
ui::results::StressElevationWindow* StressElevationWindowOpen();
ui::planedit::PlanEditorWindow* ShowPlanEditorWindow(MainForm& form);
ui::planedit::PlanEditorWindow* PlanEditorWindowOpen();
// "計算する柱、梁の入力(&R)" and button 17: the member-check registration window.
ui::members::MemberCheckWindow* ShowMemberCheckWindow(MainForm& form);
ui::members::MemberCheckWindow* MemberCheckWindowOpen();

}  // namespace app
