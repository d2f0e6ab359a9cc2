// Calculates every project data file ("*.Jdt") of one folder with the batch calculation of the
// main window's test menu ("calc All"), which the window keeps hidden:
//
//   batch_calculate <folder>
//   batch_calculate --version | --help   (the version of the program it runs, or its usage)
//
// The program starts as it does for its users, with that folder as its working folder,
// without a project and without a window on screen; the batch runs and the program ends as the
// menu command ends it. The outputs of each data file land in <folder>/outdata/: <name>.out
// (the calculation report), <name>.mes (the message log) and <name>.JDO (the calculation
// output file). A file the reader refuses gets only <name>.mes, holding the refusal.
//
// Nothing else is left in the folder: the program's own folder is a private temporary one
// holding copies of the column figures from beside this runner (and a link to the sub program
// there, whose version the reports name, as the program's do), with the settings the program
// keeps and Qt's run-time files; no second start can hand the run a file. It goes at the end.
//
// Standard output: the batch's time and peak memory, then one summary line
//   batch_calculate: <n> data files: <c> calculated, <s> stopped, <r> refused,
//   <l> calculated with members left out
// (<c> the files calculated to their end with the whole house; <l> those calculated to their
// end without some of it: a member removed or an internal error met, named on their message
// log's last line.)
// Standard error: one line per file that was refused, stopped or left members out, naming it (its
// control characters escaped), and the message boxes the program showed. An entry named "*.Jdt"
// that the batch does not take up is named as refused with its reason and never read: no regular
// file (a folder, a FIFO, a socket, a device, a link to nothing or in a loop), a file that
// cannot be read, a file named ".Jdt" alone, or a case twin (a name that differs from an
// earlier one's only in letter case, whose outputs would take that one's names: the first in
// name order is calculated, each later one refused). An output that cannot be written (a
// folder in the place of <name>.JDO, a folder that cannot be written) asks nothing: the file's
// calculation fails with an Error line naming the output and the reason, counted as stopped,
// and the batch goes on with the next file. Exit status 0 when every file was calculated to its
// end with the whole house (also when the folder holds none), 1 when a file was refused, its
// calculation stopped or left members out
// or left an output unwritten, the folder is missing or no folder, could not be listed to its
// end or its outdata/ was refused (a symbolic link, a folder of another user's or one others may
// write: nothing is calculated then), or the program could not start; 2 for a wrong command line
// (as sub_calculate).
#include <QApplication>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_folder_qt.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "shell/window_frame.h"
#include "calc/driver/batch_runs.h"
#include "platform/link_rule.h"
#include "platform/printable_name.h"
#include "platform/private_folder.h"
#include "platform/run_end.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "batch_calculate";

const char* const kUsage =
    "usage: batch_calculate <folder>   calculate every project data file (*.Jdt) of the folder\n"
    "                                  without a window; the report, message log and output\n"
    "                                  file of each go into <folder>/outdata/\n"
    "       batch_calculate --version | --help\n"
    "One line per file refused or stopped goes to the error output, a summary line to the\n"
    "standard output. Exit status 0 when every file was calculated to its end, 1 when one was\n"
    "refused or stopped or the folder could not be used, 2 for a wrong command line.\n";

long PeakKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<long>(usage.ru_maxrss);
}

// Processor time of the process in ms: on a busy machine it tells the batch's own work apart
// from the time it waited for a processor.
double CpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The private folder of the run, made with the signals held and its tidy armed at once: a
// signal ends the batch promptly with 128 + the signal, and takes away what it made: the
// private folder (the program's work files and figures with it) and the temporary files of the
// outputs it was writing (each output keeps what it held, or what was last written whole). The
// tidy stays armed to the end, while the folder is removed too.
std::unique_ptr<platform::PrivateFolder> MakeOwnFolder() {
    std::unique_ptr<platform::PrivateFolder> ownFolder;
    const platform::SignalsHeld held;
    ownFolder = std::make_unique<platform::PrivateFolder>(std::string(kTool) + ".");
    platform::RunTidy tidy;
    if (!ownFolder->Path().empty()) tidy.folders.push_back(ownFolder->Path());
    platform::EndRunOnSignals(std::move(tidy), kTool);
    return ownFolder;
}

// The program's folder inside the private one, with the files it needs from beside this
// runner, and the environment that keeps the program's settings, run-time files and temporary
// files inside the private folder. Gives the program's folder.
fs::path PrepareProgramFolder(const fs::path& ownPath) {
    std::error_code ec;
    const fs::path program = ownPath / "program";
    fs::create_directories(program, ec);
    fs::create_directories(ownPath / "settings", ec);
    fs::create_directories(ownPath / "runtime", ec);
    fs::permissions(ownPath / "runtime", fs::perms::owner_all, ec);
    // The program's own work folder (its work files and figures) is made in the temporary
    // folder: inside the private folder, which goes with everything in it.
    fs::create_directories(ownPath / "temporary", ec);
    const fs::path runner = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (const char* name : app::RequiredFileNames()) {
        std::error_code copyError;
        if (fs::exists(runner / name, copyError))
            fs::copy_file(runner / name, program / name, copyError);
    }
    // The sub program beside the runner, as beside the program: the reports name its version.
    {
        std::error_code linkError;
        if (fs::exists(runner / "tmlsub", linkError))
            fs::create_symlink(runner / "tmlsub", program / "tmlsub", linkError);
    }
    ::setenv("XDG_CONFIG_HOME", (ownPath / "settings").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (ownPath / "runtime").c_str(), 1);
    ::setenv("TMPDIR", (ownPath / "temporary").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return program;
}

// What the process had used when the batch began.
struct BatchStart {
    std::chrono::steady_clock::time_point time;
    long peakKb = 0;
    double cpuMs = 0;
};

// The batch's time and memory as one line of standard output.
void TellBatchCost(const BatchStart& start) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start.time)
            .count();
    // Each line of standard output goes out whole as it is made: a signal loses none.
    std::cout << "batch_calculate: batch " << ms << " ms, processor " << CpuMs() - start.cpuMs
              << " ms, peak memory " << PeakKb() << " KB (" << start.peakKb
              << " KB when the batch began)" << std::endl;
}

struct Counts {
    int calculated = 0, stopped = 0, refused = 0, leftOut = 0;
};

// One data file the batch took up: its lines on standard error and its count. A message log
// that this batch could not write (its box is among the lines told) leaves the file's outputs
// incomplete: it does not count as calculated.
void TellFile(const app::BatchFile& file, Counts& counts) {
    if (file.outcome == app::BatchOutcome::Refused) {
        ++counts.refused;
        std::cerr << app::FileMessageLine(kTool, file.path, "refused: " + file.refusal) << "\n";
        return;
    }
    for (const std::string& text : file.said)
        std::cerr << app::FileMessageLine(kTool, file.path, text) << "\n";
    const std::string log = "outdata/" + fs::path(file.path).stem().string() + ".mes";
    const bool logWritten = file.logWritten;
    const bool toItsEnd = file.outcome == app::BatchOutcome::Calculated ||
                          file.outcome == app::BatchOutcome::MembersLeftOut;
    if (file.outcome == app::BatchOutcome::Calculated && logWritten) {
        ++counts.calculated;
    } else if (file.outcome == app::BatchOutcome::MembersLeftOut && logWritten) {
        ++counts.leftOut;
        std::cerr << app::FileMessageLine(kTool, file.path,
                                          "calculated with members left out; the last line of "
                                          "its message log " +
                                              log + " names them")
                  << "\n";
    } else if (toItsEnd) {
        ++counts.stopped;
        std::cerr << app::FileMessageLine(
                         kTool, file.path,
                         "calculated, but its message log " + log + " could not be written")
                  << "\n";
    } else if (logWritten) {
        ++counts.stopped;
        std::cerr << app::FileMessageLine(
                         kTool, file.path,
                         "the calculation stopped; its message log " + log + " tells why")
                  << "\n";
    } else {
        ++counts.stopped;
        std::cerr << app::FileMessageLine(kTool, file.path,
                                          "the calculation stopped, and its message log " + log +
                                              " could not be written: the lines above are "
                                              "all that is told of it")
                  << "\n";
    }
}

// The lines of a batch that ran over the folder's data files, and its summary line; the exit
// status.
int TellFiles(const fs::path& folder, const app::FolderRun& run) {
    Counts counts;
    if (!run.listingFault.empty()) {
        std::cerr << app::FileMessageLine(kTool, folder.string(),
                                          "cannot be listed (" + run.listingFault +
                                              "): its data files may not all be calculated")
                  << "\n";
    }
    // Entries named like data files that the batch passed over: each named with its reason,
    // and counted as refused.
    for (const platform::DataEntry& entry : run.passedOver) {
        ++counts.refused;
        std::cerr << app::FileMessageLine(kTool, (folder / entry.name).string(),
                                          "refused: " + entry.reason)
                  << "\n";
    }
    for (const app::BatchFile& file : run.files) TellFile(file, counts);
    const size_t files = run.files.size() + run.passedOver.size();
    std::cout << "batch_calculate: " << files << (files == 1 ? " data file: " : " data files: ")
              << counts.calculated << " calculated, " << counts.stopped << " stopped, "
              << counts.refused << " refused, " << counts.leftOut
              << " calculated with members left out" << std::endl;
    return counts.stopped + counts.refused + counts.leftOut == 0 && run.listingFault.empty() ? 0
                                                                                             : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the one argument: any other word is a folder ("./--help" names a folder so named).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << kTool << " of " << app::VersionLine() << "\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: batch_calculate <folder>\n";
        return 2;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(argv[1], ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::cerr << app::FileMessageLine(kTool, argv[1], "not a folder") << "\n";
        return 1;
    }
    // Each folder the run works in is opened once and kept: one swapped afterwards (for a link
    // to another) changes nothing the run does.
    platform::HoldRunFolders();
    const std::unique_ptr<platform::PrivateFolder> ownFolder = MakeOwnFolder();
    const platform::PrivateFolder& own = *ownFolder;
    if (own.Path().empty()) {
        std::cerr << "batch_calculate: cannot make a private folder in the temporary folder ("
                  << platform::PrintableLine(own.Why()) << ")\n";
        return 1;
    }
    const fs::path program = PrepareProgramFolder(own.Path());

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers with "." whatever the locale, as the program
    QApplication::setQuitOnLastWindowClosed(false);
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    platform::SetUnattended(true);

    BatchStart start;
    const app::FolderRun run = app::CalculateFolder(folder.string(), program.string(), [&] {
        start.peakKb = PeakKb();
        start.cpuMs = CpuMs();
        start.time = std::chrono::steady_clock::now();
    });
    for (const std::string& text : run.said)
        std::cerr << kTool << ": " << platform::PrintableLine(text) << "\n";
    if (run.startStatus != 0) {
        std::cerr << app::FileMessageLine(kTool, folder.string(), "the program could not start")
                  << "\n";
        return 1;
    }
    TellBatchCost(start);

    if (!run.outputFault.empty()) {
        std::cerr << app::FileMessageLine(
                         kTool, run.outputFolder,
                         "refused: " + run.outputFault + "; no data file was calculated")
                  << "\n";
        return 1;
    }
    return TellFiles(folder, run);
}
