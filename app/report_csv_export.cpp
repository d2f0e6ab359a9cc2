/*
 * Asks for a target path, turns down backup names and passes the path with the list bits to the
 * report writer. Cancel, refusal and a reported write error all return normally, so the caller
 * cannot tell them from success.
 */
#include "app/report_csv_export.h"

#include <exception>
#include <string>

#include "shell/file_commands.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "report/report_csv.h"

namespace app {

void ExportReportCsv(FileCommandHost& host, int16_t flags) {
    FileDialogRequest request;
    request.title = "ファイルの保存";
    request.filter = "CSV File(*.csv)|*.csv|";
    request.defaultExtension = "csv";
    request.initialFolder = host.WorkFolder();
    request.fileName = "test1.csv";
    request.flags = 7;  // overwrite prompt; no read-only box
    request.filterIndex = 1;
    const auto chosen = host.ShowSaveDialog(request);
    if (!chosen || chosen->empty()) return;
    // Tested before the writer runs, so a refused name leaves an existing file of that name
    // untouched.
    if (HasBackupExtension(*chosen)) {
        platform::ui().MessageBox(kBackupExtensionMessage, host.ProductName(),
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return;
    }
    try {
        report::WriteReportCsv(*chosen, flags);
    } catch (const std::exception& e) {
        platform::ui().MessageBox(
            std::string("CSVファイルを保存できませんでした。\n") + *chosen + "\n" + e.what(),
            host.ProductName(), platform::BoxButtons::Ok, platform::BoxIcon::Critical);
    }
}

}  // namespace app
