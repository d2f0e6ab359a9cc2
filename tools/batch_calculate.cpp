// Calculates every project data file ("*.Jdt") of one folder with the batch calculation of the
// main window's test menu ("calc All"), which the window keeps hidden:
//
//   batch_calculate <folder>
//
// The program starts as it does for its users, with that folder as its program folder and so
// as its working folder, without a project and without a window on screen; the batch runs
// and the program ends as the menu command ends it. The outputs of each data file land in
// <folder>/outdata/: <name>.out (the calculation report), <name>.mes (the message log) and
// <name>.JDO (the calculation output file).
//
// The run stays private to the folder: the settings the program keeps go to
// <folder>/settings and Qt's run-time files to <folder>/runtime, no second start can hand it
// a file, and the column figures the program needs are copied in from beside this runner
// when the folder lacks them. Message boxes are told on the error output. Exit status 0 when the batch ran, 1 when the program could not
// start in the folder (or the folder is missing).
#include <QApplication>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/batch_folder_qt.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: batch_calculate <folder>\n";
        return 2;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(argv[1], ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::cerr << "batch_calculate: " << argv[1] << ": not a folder\n";
        return 1;
    }
    fs::create_directories(folder / "settings", ec);
    fs::create_directories(folder / "runtime", ec);
    fs::permissions(folder / "runtime", fs::perms::owner_all, ec);
    ::setenv("XDG_CONFIG_HOME", (folder / "settings").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers with "." whatever the locale, as the program
    QApplication::setQuitOnLastWindowClosed(false);
    platform::SetUi(std::make_unique<platform::HeadlessUi>());

    const fs::path runner = fs::read_symlink("/proc/self/exe", ec).parent_path();
    auto peakKb = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<long>(usage.ru_maxrss);
    };
    // Processor time of the process in ms: on a busy machine it tells the batch's own work
    // apart from the time it waited for a processor.
    auto cpuMs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::chrono::steady_clock::time_point start;
    long startKb = 0;
    double startCpu = 0;
    const int status = app::CalculateFolder(folder.string(), runner.string(), [&] {
        startKb = peakKb();
        startCpu = cpuMs();
        start = std::chrono::steady_clock::now();
    });
    if (status == 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::cout << "batch_calculate: batch " << ms << " ms, processor " << cpuMs() - startCpu << " ms, peak memory "
                  << peakKb() << " KB (" << startKb << " KB when the batch began)\n";
    }
    if (const platform::HeadlessUi* headless = platform::headless()) {
        for (const auto& box : headless->Shown()) std::cerr << "batch_calculate: " << box.text << "\n";
    }
    return status;
}
