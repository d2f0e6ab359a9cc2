#pragma once
// The main program's own values that live for the whole run: work files (their folders are
// core::app()'s), what the command line asked for, and the live state of the menus and toolbar.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/menus.h"
#include "shell/startup.h"

namespace calc {
struct Run;
}  // namespace calc

namespace app {

struct ShellState {
    WorkFilePaths workFiles;
    int16_t AutoCalcOption = 0;     // 0 none, 1 "/R+", -1 "/R-"
    int16_t ToolbarShiftState = 0;  // shift state of the last mouse event over the toolbar
    int16_t GridEditAction = 0;     // 9: remove unused grid lines
    int16_t DetailOpenWaiting = 0;  // -1 while the detail hand-off waits for a file
    int16_t WheelLinesPerNotch = 3;
    std::string SpoolFolder;  // whose free space the print spooling watches
    // The working folder as the caller knows it, where "AutoCal.end" goes. The same as the
    // program's working folder, but for a command-line run, whose work files lie in a folder
    // of its own.
    std::string endMarkerFolder;
    std::string SubProgramVersion;  // of "tmlsub" beside the program; empty when missing
    // Why "tmlsub" beside the program told no version; empty when it did or is not there.
    std::string SubProgramVersionMissing;
    int ExitStatus = 0;  // of the process: non-zero when a command-line run failed
    MenuState menus;
    // The last calculation, whose results the print dialog and the result windows read; dropped
    // when its results no longer stand (an edit, a new project) and before the next one runs.
    std::shared_ptr<const calc::Run> LastRun;
};

ShellState& shell();

// The folder of "AutoCal.end": the working folder the caller knows (the program's working
// folder when the start named no other).
std::string EndMarkerFolder();

// Fresh state, as at program start (tests call it too).
void ResetShellState();

// Takes what the command line asked for into the shell state.
void ApplyCommandLine(const CommandLine& commandLine);

}  // namespace app
