#include "app/program_state.h"

#include "shell/commands.h"
#include "app/detail_handoff.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "report/report_run.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "datafile/new_project.h"
#include "datafile/output_file.h"
#include "datafile/read_file.h"
#include "exchange/exchange_state.h"
#include "exchange/jww_underlay.h"
#include "platform/printer_device.h"
#include "print/print_form.h"
#include "print/printer_setup.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planview/plan_window.h"

namespace app {

namespace {

// What the project before leaves behind besides its model: its prepared general items, the
// results of its calculation and the derived tables; the drawing laid under the framing plan
// and its messages (the new project starts with an empty log).
void DropProjectLeftovers() {
    core::generalPrep() = core::GeneralPrep{};
    datafile::ClearOutputResults();
    calc::ResetCalcResults();
    exchange::ClearUnderlay();
    core::ClearCalcMessages();
    ForgetEarlierMessageLog();
}

}  // namespace

void ResetProgramState(ResetScope scope) {
    if (scope == ResetScope::Project) {
        DropProjectLeftovers();
        datafile::ResetToDefaults();
        return;
    }
    // Every layer below, each reset calling the one below it first: report -> figures ->
    // calculation -> report engine -> data file -> plan editing -> geometry -> core.
    report::ResetReportState();
    // The print dialog, the document surface it keeps, the remembered printer and the
    // program's printer (the scripted catalogue again).
    print::ResetPrintForm();
    print::ResetPrinterSetup();
    platform::SetPrinterDevice(nullptr);
    // The windows: the framing plan's form state, its grid editing and underlay display.
    ui::ResetPlanViewState();
    ui::planedit::ResetGridEditState();
    ui::planedit::planGridHooks() = {};
    // The data exchange's options and settings.
    exchange::ResetExchangeState();
    // The shell.
    ResetSharedShell();
    ResetDetailHandOff();
}

void InstallProjectReset() {
    // The model is reset before a file is read; the rest of the project goes once the file
    // was read whole, so that a refused file leaves the open project its results and its log.
    datafile::modelReset() = [] { datafile::ResetToDefaults(); };
    datafile::projectDrop() = DropProjectLeftovers;
}

}  // namespace app
