#pragma once
// A program folder for in-process batch runs, made as the batch runner makes its own: the
// files the program needs at start and, only when asked, a link to the sub program beside the
// test programs (whose version the reports then name, as the runner's do); nothing else, so
// that what lies beside the test programs in the build does not change the outputs.
#include <filesystem>

#include "app/startup.h"

namespace endtoend {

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

}  // namespace endtoend
