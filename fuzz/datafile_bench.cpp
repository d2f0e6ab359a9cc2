// Times opening and saving a project file: reset, read, write to a temporary file beside it and
// put it in place with a backup. Usage: datafile_bench <file.Jdt> <rounds> <work folder> [open]
// With "open" each round only opens the file (for the reader's own time and memory).
// The work folder must exist (tools/fuzz.sh makes a fresh one); the bench writes only its copy
// of the file and the backup there and leaves removing the folder to its maker.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"

int main(int argc, char** argv) {
    const bool openOnly = argc == 5 && std::string(argv[4]) == "open";
    if (argc < 4 || argc > 5 || (argc == 5 && !openOnly) ||
        !std::filesystem::is_directory(argv[3])) {
        std::fprintf(stderr, "usage: %s <file.Jdt> <rounds> <existing work folder> [open]\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[2]);
    if (rounds < 1) {
        std::fprintf(stderr, "rounds must be at least 1\n");
        return 2;
    }
    filetest::InstallHeadless();
    datafile::modelReset() = filetest::ResetModel;
    const std::filesystem::path work = argv[3];
    core::app().WorkFolder = work.string() + "/";
    const std::string copy = (work / "bench.Jdt").string();
    std::filesystem::copy_file(argv[1], copy, std::filesystem::copy_options::overwrite_existing);

    using Clock = std::chrono::steady_clock;
    // The processor time of a round beside its time: saving waits for the disk (the file is
    // synced), and on a busy machine the time also holds the waits for a processor.
    const auto processorMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    std::vector<double> times, processor;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        const double p0 = processorMs();
        if (datafile::ResetAndReadDataFile(copy) != 0) {
            for (const std::string& text : filetest::BoxTexts())
                std::fprintf(stderr, "%s\n", text.c_str());
            std::fprintf(stderr, "open refused\n");
            return 1;
        }
        if (!openOnly) {
            std::string path = copy;
            datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false,
                                     0);
            if (datafile::projectFile().SaveSucceeded != -1) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        times.push_back(ms);
        processor.push_back(processorMs() - p0);
    }
    std::sort(processor.begin(), processor.end());
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double ms : times) total += ms;
    std::printf(
        "%s of %s: best %.2f ms, median %.2f ms, mean %.2f ms over %d rounds; processor "
        "best %.2f ms, "
        "median %.2f ms\n",
        openOnly ? "open" : "open + save", argv[1], times.front(), times[times.size() / 2],
        total / rounds, rounds, processor.front(), processor[processor.size() / 2]);
    return 0;
}
