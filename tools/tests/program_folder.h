#pragma once
// A program folder for in-process batch runs, made as the batch runner makes its own: the
// files the program needs at start and nothing else, so that what lies beside the test
// programs in the build (the sub program among them) does not change the outputs.
#include <filesystem>

#include "app/startup.h"

namespace endtoend {

inline std::filesystem::path MakeProgramFolder(const std::filesystem::path& inside) {
    const std::filesystem::path runner = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path program = inside / "program";
    std::filesystem::create_directories(program);
    for (const char* name : app::RequiredFileNames())
        if (std::filesystem::exists(runner / name))
            std::filesystem::copy_file(runner / name, program / name,
                                       std::filesystem::copy_options::overwrite_existing);
    return program;
}

}  // namespace endtoend
