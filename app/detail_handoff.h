#pragma once
// "詳細で開く..." (F4, toolbar button 5): a project opened through the outside detail program
// "TMLRUN.EXE" in the program folder. The main window asks whether to save, starts the program
// with "-z" and the working folder, minimises and disables itself and waits until the program
// answers in "TMLRUN.NAM" (working folder), ends, or a second start hands over a path. Then
// the window comes back; the answer opens a data file ("1" and its path) or reads the current
// file's ":TMLRUN" section again ("0"). While the program keeps running, a 200 ms watch keeps
// the command disabled until it ends.
//
// The program is started with an argument list, never through a shell.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/file_commands.h"
#include "platform/process.h"

namespace app {

inline constexpr const char* kDetailProgramName = "TMLRUN.EXE";
inline constexpr const char* kDetailAnswerFile = "TMLRUN.NAM";

// What the hand-off needs of the main window.
class DetailHandOffWindow {
  public:
    virtual ~DetailHandOffWindow() = default;
    // Disables the window, remembers its state and minimises it.
    virtual void MinimiseAndDisable() = 0;
    // Restores the remembered state, enables the window, gives it the focus, brings it up.
    virtual void RestoreAndEnable() = 0;
    // Menus and toolbar follow shell().menus.
    virtual void ApplyMenus() = 0;
    // The 200 ms watch of the running program.
    virtual void SetWatchActive(bool active) = 0;
};

struct DetailHandOff {
    platform::Process DetailProcess;  // the running detail program; none when not started
};
DetailHandOff& detailHandOff();
// Forgets a running program (it is left running) and stops nothing else.
void ResetDetailHandOff();

// The answer file's two lines: 1 open the path, 0 re-read ":TMLRUN", anything else nothing.
struct DetailAnswer {
    int16_t action = -1;  // 1, 0, or -1 for no action
    std::string path;     // for action 1: trimmed, "X:\\..." with one "\" after the colon
};
DetailAnswer ParseDetailAnswer(const std::string& line1, const std::string& line2);

// The command. Returns when the window is back.
void RunTmlrunOpen(FileCommandHost& host, DetailHandOffWindow& window);
// One tick of the watch: when the program has ended, the command is enabled again and the
// watch stops.
void WatchDetailProgram(DetailHandOffWindow& window);

}  // namespace app
