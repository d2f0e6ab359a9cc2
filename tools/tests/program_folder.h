#pragma once
// A program folder for in-process batch runs, made as the batch runner makes its own: the
// files the program needs at start and, only when asked, a link to the sub program beside the
// test programs (whose version the reports then name, as the runner's do); nothing else, so
// that what lies beside the test programs in the build does not change the outputs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/batch_folder_qt.h"
#include "shell/startup.h"
#include "shell/tests/qt_test_app.h"
#include "platform/ui.h"

namespace endtoend {

// The bytes of a file, "" when it cannot be read.
inline std::string WholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path MakeProgramFolder(const std::filesystem::path& inside,
                                               bool withSubProgram = false) {
    const std::filesystem::path runner =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path program = inside / "program";
    std::filesystem::create_directories(program);
    for (const char* name : app::RequiredFileNames())
        if (std::filesystem::exists(runner / name))
            std::filesystem::copy_file(runner / name, program / name,
                                       std::filesystem::copy_options::overwrite_existing);
    if (withSubProgram && std::filesystem::exists(runner / "tmlsub") &&
        !std::filesystem::exists(program / "tmlsub"))
        std::filesystem::create_symlink(runner / "tmlsub", program / "tmlsub");
    return program;
}

// The batch calculation of every data file in the folder, run in this process as the program
// starts it, without a window, with its runtime folder and program folder inside the folder.
inline app::FolderRun CalculateFolderInProcess(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    apptest::QtApp();
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    const std::filesystem::path built = MakeProgramFolder(folder);
    return app::CalculateFolder(folder.string(), built.string(), [] {});
}

}  // namespace endtoend
