#pragma once
// The environment that has a program the tests start receive a signal at one moment of its
// run (the preloaded library of tools/tests/shim/signal_moment.cpp, built beside the tests).
#include <filesystem>
#include <fstream>
#include <string>

namespace platformtest {

// The name a program's line gives the signal that ended it.
inline std::string SignalWord(int signal) {
    switch (signal) {
        case 1:
            return "SIGHUP";
        case 2:
            return "SIGINT";
        case 15:
            return "SIGTERM";
        default:
            return "signal " + std::to_string(signal);
    }
}

// The line of a run that `signal` ended, as `program` prints it.
inline std::string RunEndedLine(const std::string& program, int signal) {
    return program + ": the run was ended by a signal (" + SignalWord(signal) +
           ") before it was over\n";
}

// The moment ("locked:.JDO", "removing:tml-run-", "made:tml-run-", "box:") as the library reads
// it, the signal, and whether it comes inside an allocation with the allocator then held.
struct SignalMoment {
    std::string moment;
    int signal = 15;
    bool allocatorHeld = false;
};

// The library to preload, beside the test program; empty when it is not built.
inline std::string SignalMomentLibrary() {
    const std::filesystem::path built =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libsignal_moment.so";
    return std::filesystem::exists(built) ? built.string() : std::string();
}

// The sanitizer's runtime of the tests, which must come first in a preloaded list (the
// programs share it); empty without one.
inline std::string SanitizerRuntime() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto at = line.find('/');
        if (at != std::string::npos && line.find("libasan.so", at) != std::string::npos)
            return line.substr(at);
    }
    return {};
}

// Whether an allocator hold can be forced here (the sanitizer's allocator hooks).
inline bool AllocatorHoldForced() {
    return !SanitizerRuntime().empty();
}

// The variables to add to a program's environment, as NAME=value.
inline std::vector<std::pair<std::string, std::string>> SignalMomentVariables(
    const SignalMoment& m) {
    std::string preload = SanitizerRuntime();
    if (!preload.empty()) preload += ":";
    preload += SignalMomentLibrary();
    std::vector<std::pair<std::string, std::string>> out{
        {"LD_PRELOAD", preload},
        {"SIGNAL_MOMENT", m.moment},
        {"SIGNAL_MOMENT_SIGNAL", std::to_string(m.signal)}};
    if (m.allocatorHeld) out.emplace_back("SIGNAL_MOMENT_ALLOCATOR", "1");
    return out;
}

}  // namespace platformtest
