#include "app/batch_folder_qt.h"

#include <filesystem>

#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "report/report_run.h"

namespace fs = std::filesystem;

namespace app {

int CalculateFolder(const std::string& folder, const std::string& figuresFrom,
                    const std::function<void()>& beforeBatch) {
    for (const char* name : RequiredFileNames()) {
        std::error_code ec;
        const fs::path target = fs::path(folder) / name, source = fs::path(figuresFrom) / name;
        if (!fs::exists(target, ec) && fs::exists(source, ec)) fs::copy_file(source, target, ec);
    }
    // The services the window installs point at it; they go back to what they were once the
    // program has ended, so that nothing calls into the window after it is gone.
    const core::MainWindowHooks mainWindow = core::mainWindowHooks();
    const core::WorkWindowHooks workWindows = core::workWindowHooks();
    const auto resultCommands = report::resultCommandHooks().EnableResultCommands;
    int status = 0;
    {
        StartOptions options;
        options.appFolder = WithTrailingSlash(folder);
        StartOutcome started = StartMainProgram(options);
        if (started.goOn) {
            if (beforeBatch) beforeBatch();
            // The test menu's "calc All": calculates the folder and closes the window.
            started.program.form->RunCommand({"callItem", 0});
        } else {
            status = started.exitCode != 0 ? started.exitCode : 1;
        }
    }
    core::mainWindowHooks() = mainWindow;
    core::workWindowHooks() = workWindows;
    report::resultCommandHooks().EnableResultCommands = resultCommands;
    return status;
}

}  // namespace app
