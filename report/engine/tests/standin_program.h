#pragma once
// The stand-in for the outside detail and stress-diagram program that tests start in its
// place (testdata/tmlrun_standin.sh; see the script for the plans it follows).
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path StandInProgramScript() {
    const char* data = std::getenv("TML_TESTDATA");
    const std::filesystem::path folder =
        data != nullptr ? std::filesystem::path(data)
                        : std::filesystem::path(__FILE__).parent_path() / "../../../testdata";
    return folder / "tmlrun_standin.sh";
}
