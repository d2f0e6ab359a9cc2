// Calculates every data file of the sub program ("*.J2d", any letter case) of one folder with
// the sub program's calculate command:
//
//   sub_calculate <folder>
//   sub_calculate --version | --help   (the version of the sub program it runs, or its usage)
//
// Each data file is read as the open command reads it and calculated as the calculate command
// does: its report "<name>.J2O" is written beside it and its messages into "<name>.mes"
// (CP932, CR LF). The working folder is a folder of its own in the temporary folder ($TMPDIR,
// else /tmp): the member figures "hs<n>.WMF" and the viewer's work file "prints.tmp" go there,
// and it is removed with them at the end, so that the data folder receives the reports and
// messages alone. It starts as tmlsub starts, without a window: the figure templates beside
// this program are checked (the first missing one ends it), the sub program's settings are read
// (from $XDG_CONFIG_HOME, as tmlsub's), and nothing is written to them. Message boxes go to
// standard error, each naming the file it is about.
//
// Standard output: one line per file, its name's control characters escaped, each line out
// as soon as it is made: "<name>.J2d: calculated", "<name>.J2d: calculated with members left
// out" (a member of a kind code the program does not know, of a kind it does not design, or
// one that failed its input check, was not designed, or the general items stopped the
// foundation and ground-beam design; standard error names each) or "<name>.J2d: NOT calculated
// to its end" (also when anything went wrong inside the file's run or its message log could
// not be written, said on standard error with the file and the reason; also for an entry
// named "*.J2d" that is never read, named on standard error with its reason: no regular file (a
// folder, a FIFO, a socket, a device, a link to nothing or in a loop), a file that cannot be
// read, a file named ".J2d" alone, or a case twin, whose name differs from an earlier one's
// only in letter case and whose report and log would take that one's names: the first in name
// order is calculated), then one summary line:
//   sub_calculate: <n> data files: <c> calculated, <l> calculated with members left out,
//   <k> not calculated
// Exit status 0 when every file was calculated to its end with every member (also when the
// folder holds none), 1 otherwise, when the folder is missing or no folder, could not be listed
// to its end or when the start fails, 2 for a wrong command line (as batch_calculate).
#include <algorithm>
#include <csignal>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/message_log.h"
#include "platform/data_folder.h"
#include "platform/link_rule.h"
#include "platform/printable_name.h"
#include "platform/private_folder.h"
#include "platform/replacing_write.h"
#include "platform/run_end.h"
#include "platform/ui.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_run.h"
#include "sub/design/design_services.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/sub_settings.h"
#include "sub/program/sub_startup.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: sub_calculate <folder>   calculate every data file of the sub program (*.J2d) of\n"
    "                                the folder without a window; the report <name>.J2O and the\n"
    "                                messages <name>.mes of each go beside it\n"
    "       sub_calculate --version | --help\n"
    "One line per file and a summary line go to the standard output, the reasons to the error\n"
    "output. Exit status 0 when every file was calculated to its end with every member, 1\n"
    "otherwise or when the folder could not be used, 2 for a wrong command line.\n";

// Message boxes of a run without a window: written to standard error on one line, with the
// file being calculated, answered with the default.
class StderrUi : public platform::HeadlessUi {
  public:
    std::string file;  // the data file the run is at, escaped; empty before the first
    platform::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                   platform::BoxButtons buttons, platform::BoxIcon icon) override {
        std::cerr << "sub_calculate: " << (file.empty() ? std::string() : file + ": ")
                  << "box: " << platform::PrintableLine(title) << ": "
                  << platform::PrintableLine(text) << "\n";
        return HeadlessUi::MessageBox(text, title, buttons, icon);
    }
};

// One line of standard output for a file (its name escaped), out whole at once: a signal
// loses no verdict line already made.
void Verdict(const std::string& shown, const char* verdict) {
    std::cout << shown + ": " + verdict + "\n" << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the one argument: any other word is a folder ("./--help" names a folder so named).
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "sub_calculate of " << sub::SubVersionLine() << "\n";
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: sub_calculate <folder>\n";
        return 2;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(argv[1], ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::cerr << "sub_calculate: " << platform::PrintableName(argv[1]) << ": not a folder\n";
        return 1;
    }
    // Each folder the run works in is opened once and kept: one swapped afterwards (for a link
    // to another) changes nothing the run does.
    platform::HoldRunFolders();
    // A signal ends the run promptly with 128 + the signal, and takes away what it made: the
    // working folder, and the temporary files of the report and message log of the data file
    // it was at (each keeps what it held, or what was last written whole).
    // The folder is made and its tidy armed with the signals held, and the tidy stays armed
    // to the end, while the folder is removed too.
    std::vector<std::string> names;
    std::unique_ptr<platform::PrivateFolder> own;
    {
        const platform::SignalsHeld held;
        own = std::make_unique<platform::PrivateFolder>("sub_calculate.");
        platform::RunTidy tidy;
        if (!own->Path().empty()) tidy.folders.push_back(own->Path());
        platform::EndRunOnSignals(std::move(tidy), "sub_calculate");
    }
    const platform::PrivateFolder& work = *own;
    if (work.Path().empty()) {
        std::cerr << "sub_calculate: cannot make a working folder in the temporary folder ("
                  << platform::PrintableLine(work.Why()) << ")\n";
        return 1;
    }
    auto ownUi = std::make_unique<StderrUi>();
    StderrUi& ui = *ownUi;
    platform::SetUi(std::move(ownUi));
    sub::ResetSubState();
    core::app().WorkFolder = work.Path() + "/";
    core::app().AppFolder = fs::canonical("/proc/self/exe", ec).parent_path().string() + "/";
    sub::LoadSubSettings();
    if (!sub::InitSubApplication("")) return 1;

    // Every entry named like a data file, each with its kind: only the data files are read,
    // every other one is named with its reason and counts as not calculated.
    const platform::DataFolderListing listing = platform::ListDataFolder(folder, ".J2d");
    if (!listing.fault.empty())
        std::cerr << "sub_calculate: " << platform::PrintableName(folder.string())
                  << ": cannot be listed (" << platform::PrintableLine(listing.fault)
                  << "): its data files may not all be calculated\n";
    for (const platform::DataEntry& entry : listing.entries) names.push_back(entry.name);

    // The program's own steps and figures; no window to tell.
    const sub::SubServices services;
    int calculated = 0, leftOut = 0;
    for (const std::string& name : names) {
        const platform::DataEntry& entry =
            listing.entries[static_cast<size_t>(&name - names.data())];
        const std::string shown = platform::PrintableName(name);
        if (entry.kind != platform::DataEntryKind::DataFile) {
            std::cerr << "sub_calculate: " << shown << ": " << platform::PrintableLine(entry.reason)
                      << "\n";
            Verdict(shown, "NOT calculated to its end");
            continue;
        }
        const std::string path = (folder / name).string();
        const std::string stem = path.substr(0, path.size() - 4);
        ui.file = shown;
        sub::ResetSubData();
        sub::ClearMessages();
        // The file's run: none when the file cannot be read or its run cannot be made.
        std::shared_ptr<const sub::DesignRun> run;
        bool done = false;
        sub::RunOutcome outcome = sub::RunOutcome::NotToItsEnd;
        // Whatever happens inside one file ends that file's run, never the whole program's.
        try {
            if (sub::ReadSubDataFile(path) == 0) {
                core::app().CurrentDataPath = path;
                core::ClearFloatState();
                run = sub::CalculateCurrentData(services);
                outcome = sub::LastRunOutcome(*run);
                done = outcome != sub::RunOutcome::NotToItsEnd;
            } else {
                sub::AppendMessage("    Error!    " + name + " を読めません。");
            }
        } catch (const std::exception& e) {
            done = false;
            std::cerr << "sub_calculate: " << shown << ": " << platform::PrintableLine(e.what())
                      << "\n";
            sub::AppendMessage("    Error!    " + name + " の計算を終えられません。");
        }
        // A message log that could not be written (its box is on standard error, with the
        // reason) leaves the file's outputs incomplete: it does not count as calculated.
        const bool logWritten =
            core::WriteMessageLogFile(stem + ".mes", sub::subShell().MessageText);
        if (!logWritten) {
            std::cerr << "sub_calculate: " << shown << ": its message log "
                      << platform::PrintableName(stem) << ".mes could not be written\n";
            done = false;
        }
        const sub::SubRunState noRun;
        const sub::SubRunState& state = run ? run->state : noRun;
        for (const int16_t code : state.InternalErrors)
            std::cerr << "sub_calculate: " << shown << ": internal error F" << code << "\n";
        for (const std::string& member : state.LeftOutMembers)
            std::cerr << "sub_calculate: " << shown
                      << ": member left out: " << platform::PrintableName(member) << "\n";
        // The general items stopped the foundation and ground-beam design.
        const bool groundStopped = state.FoundationWarningCount != 0;
        if (done && groundStopped)
            std::cerr << "sub_calculate: " << shown
                      << ": foundation and ground beams not designed (general items)\n";
        if (!done) {
            Verdict(shown, "NOT calculated to its end");
        } else if (outcome == sub::RunOutcome::MembersLeftOut) {
            Verdict(shown, "calculated with members left out");
            ++leftOut;
        } else {
            Verdict(shown, "calculated");
            ++calculated;
        }
    }
    ui.file.clear();
    const size_t files = names.size();
    const size_t notCalculated = files - static_cast<size_t>(calculated + leftOut);
    std::cout << "sub_calculate: " << files << (files == 1 ? " data file: " : " data files: ")
              << calculated << " calculated, " << leftOut << " calculated with members left out, "
              << notCalculated << " not calculated" << std::endl;
    return calculated == static_cast<int>(files) && listing.fault.empty() ? 0 : 1;
}
