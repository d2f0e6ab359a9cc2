#pragma once
// The program started on a copy of the two-storey sample in a folder of its own (the column
// figures there as stand-ins), for window tests that need a whole project open.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "platform/ui.h"

namespace apptest {

// Makes `dir` (a fresh folder under the temporary folder, named `name` and the process id),
// puts the sample there as "house.Jdt", lets `prepare` add files to the folder and starts the
// program on it. Null when the start did not go on.
inline std::unique_ptr<app::StartOutcome> StartOnSample(
    const std::string& name, std::filesystem::path& dir,
    const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "hashiraA.WMF") << "x";
    std::ofstream(dir / "hashiraB.WMF") << "x";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", dir / "house.Jdt");
    if (prepare) prepare(dir);
    app::StartOptions options;
    options.appFolder = dir.string() + "/";
    options.arguments = {(dir / "house.Jdt").string()};
    auto started = std::make_unique<app::StartOutcome>(app::StartMainProgram(options));
    if (!started->goOn) started.reset();
    return started;
}

// Ends a program started on the sample: its window closed, the program state reset, the
// previous box back end put back and the folder removed.
inline void EndOnSample(std::unique_ptr<app::StartOutcome>& started,
                        std::unique_ptr<platform::Ui>& previous, const std::filesystem::path& dir) {
    started.reset();
    app::ResetProgramState();
    platform::SetUi(std::move(previous));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace apptest
