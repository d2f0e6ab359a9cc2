#include "app/batch_folder_qt.h"

#include <filesystem>

#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/startup.h"

namespace fs = std::filesystem;

namespace app {

int CalculateFolder(const std::string& folder, const std::string& figuresFrom,
                    const std::function<void()>& beforeBatch) {
    for (const char* name : RequiredFileNames()) {
        std::error_code ec;
        const fs::path target = fs::path(folder) / name, source = fs::path(figuresFrom) / name;
        if (!fs::exists(target, ec) && fs::exists(source, ec)) fs::copy_file(source, target, ec);
    }
    StartOptions options;
    options.appFolder = WithTrailingSlash(folder);
    StartOutcome started = StartMainProgram(options);
    if (!started.goOn) return started.exitCode != 0 ? started.exitCode : 1;
    if (beforeBatch) beforeBatch();
    // The test menu's "calc All": calculates the folder and closes the window.
    started.program.form->RunCommand({"callItem", 0});
    return 0;
}

}  // namespace app
