#pragma once
// The start of the sub program's window program: one instance per user (a second start hands
// its data file over and ends), the folders, the settings, the main window's placement, the
// command line, the application set-up with its checks, and the window shown.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/owned_work_folder.h"
#include "platform/single_instance.h"
#include "sub/program/sub_startup.h"

namespace platform {
class SingleInstanceServer;
}

namespace sub {

class SubMainWindow;

// The local socket of the running sub program of this user (not the main program's).
QString SubInstanceServerName();

struct SubStartOptions {
    std::vector<std::string> arguments;  // after the program name
    std::string appFolder;               // the program's folder
    std::string workFolder;              // empty: from the program's folder (GetWorkFolder)
    QString serverName = SubInstanceServerName();
    int turnWaitMs = platform::kTurnWaitMs;  // the longest wait for another start's turn
    bool shiftHeld = false;
    SubStartChecks checks = DefaultSubStartChecks();
    // Called once no running instance took the start over, before anything else; the program
    // catches the signals that ask it to end here, so that until then they end it at once.
    std::function<void()> onOwnStart;
};

struct SubStartOutcome {
    bool goOn = false;  // the window is shown and the program waits for commands
    int exitCode = 0;
    std::unique_ptr<platform::SingleInstanceServer> server;
    std::unique_ptr<SubMainWindow> window;
    // The program's own work folder (core::AppState::OwnWorkFolder), removed with it.
    app::OwnedWorkFolder ownWorkFolder;
    SubStartOutcome();
    ~SubStartOutcome();
    SubStartOutcome(SubStartOutcome&&) noexcept;
    SubStartOutcome& operator=(SubStartOutcome&&) noexcept;
};

// Runs the start in a running QApplication.
SubStartOutcome StartSubProgram(const SubStartOptions& options);

// The whole program: the application object, the start, the event loop; the exit status.
int RunSubProgram(int argc, char** argv);

}  // namespace sub
