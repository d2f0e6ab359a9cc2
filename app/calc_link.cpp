#include "app/calc_link.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "calc/driver/batch_runs.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "exchange/cedxm_export.h"
#include "platform/printable_name.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"

namespace app {

namespace {

// The run's message log, line by line without the link column, for whoever started the
// program from the command line.
void PrintMessages(std::ostream& out) {
    const std::string& text = core::app().MessageText;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const size_t from = std::min(start + 3, end);
        out << "tml: " << platform::PrintableName(text.substr(from, end - from)) << "\n";
        start = end + 2;
    }
}

// Ends the program after a batch. The batch leaves the report and message paths on the last
// file's outputs; the program's end deletes the work files at those paths, so they go back to
// the work files first and the last file keeps its report and message log.
void EndAfterBatch(const WorkFilePaths& workFiles) {
    auto& files = shell().workFiles;
    files.reportFilePath = workFiles.reportFilePath;
    files.messageFilePath = workFiles.messageFilePath;
    report::engine::lineEngine().ReportFilePath = workFiles.reportFilePath;
    programHooks().endProgram();
}

}  // namespace

void InstallCalculationHooks() {
    auto& commandLine = calc::commandLineRunHooks();
    commandLine.commandLineRun = [] { return shell().AutoCalcOption != 0; };
    commandLine.finishBatchRun = [](int16_t code, bool stopped) {
        // The boxes of a run without a window (the notice that the file is of an older data
        // version) are told before the log, whose closing line a caller reads last.
        if (platform::HeadlessUi* headless = platform::headless()) {
            for (const auto& box : headless->Shown())
                std::cerr << "tml: " << platform::PrintableLine(box.text) << "\n";
            headless->ForgetShown();
        }
        PrintMessages(std::cerr);
        FinishBatchRun(code, stopped);
    };
    calc::batchWorkFileHooks().useWorkFilePaths = [](const std::string& reportPath,
                                                     const std::string& messagePath) {
        auto& files = shell().workFiles;
        files.reportFilePath = reportPath;
        // The report run writes where the line engine points.
        report::engine::lineEngine().ReportFilePath = reportPath;
        if (!messagePath.empty()) files.messageFilePath = messagePath;
    };
    calc::cedxmExportHooks().exportCedxm = exchange::ExportCedxmLogged;
}

void RegisterBatchCommands(CommandTable& table) {
    table.Register("callItem", [](int index) {
        static const int16_t modes[3] = {calc::calc_mode::kAll, calc::calc_mode::kNValueBuilding,
                                         calc::calc_mode::kNValueMembers};
        if (index < 0 || index > 2) return;
        const WorkFilePaths workFiles = shell().workFiles;
        calc::driver().CalcMode = modes[index];
        calc::BatchCalculate();
        EndAfterBatch(workFiles);
    });
    table.Register("jdt2cdxitem", [](int) {
        const WorkFilePaths workFiles = shell().workFiles;
        calc::BatchExportCedxm();
        EndAfterBatch(workFiles);
    });
}

}  // namespace app
