#pragma once
// The stand-in for the outside detail and stress-diagram program that tests start in its
// place (testdata/tmlrun_standin.sh; see the script for the plans it follows).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

inline std::filesystem::path StandInProgramScript() {
    const char* data = std::getenv("TML_TESTDATA");
    const std::filesystem::path folder =
        data != nullptr ? std::filesystem::path(data)
                        : std::filesystem::path(__FILE__).parent_path() / "../../../testdata";
    return folder / "tmlrun_standin.sh";
}

// Removes a test's folder. A stand-in ended early may leave a copy it had begun (its helper
// programs outlive it for a moment), so the removal is tried again for a while.
inline void RemoveStandInFolder(const std::filesystem::path& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!ec) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::filesystem::remove_all(folder);
}
