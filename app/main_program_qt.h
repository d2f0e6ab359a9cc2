#pragma once
// The start of the window program: folders, one instance per user, the command line, the
// settings, the data model and the first project, the main window, and a calculation asked
// for on the command line.
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/owned_work_folder.h"
#include "shell/startup.h"
#include "app/sub_program_version_qt.h"
#include "platform/single_instance.h"

namespace platform {
class SingleInstanceServer;
}

namespace app {

class MainForm;
class QtFileCommandHost;
class CommandTable;

// What a start leaves behind when the program goes on running.
struct StartedProgram {
    std::unique_ptr<QtFileCommandHost> files;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<platform::SingleInstanceServer> server;
    // The question of the sub program's version, while its answer may still come.
    std::unique_ptr<SubProgramVersionQuery> subVersion;
    // The program's own work folder (core::AppState::OwnWorkFolder), removed with it.
    OwnedWorkFolder ownWorkFolder;
    ~StartedProgram();
    StartedProgram();
    StartedProgram(StartedProgram&&) noexcept;
    StartedProgram& operator=(StartedProgram&&) noexcept;
};

struct StartOptions {
    std::vector<std::string> arguments;  // the arguments after the program name
    // The command line as the program read it once, at its start; read from `arguments` when
    // not given.
    std::optional<CommandLine> commandLine;
    std::string appFolder;  // the program's folder, ending in "/"
    // The working folder; when empty it follows from the program's folder (GetWorkFolder).
    std::string workFolder;
    QString instanceServerName;              // the local socket of the running instance
    int turnWaitMs = platform::kTurnWaitMs;  // the longest wait for another start's turn
    bool shiftHeld = false;                  // Shift held as the program started
    CommandTable* table = nullptr;  // the commands of the window; the program's own when null
    // The guard against a sub program that never tells its version (FindSubProgramVersion).
    int subVersionHangMs = kSubVersionHangMs;
    // Called once no running instance took the start over, before anything else; the program
    // catches the signals that ask it to end here, so that until then they end it at once.
    std::function<void()> onOwnStart;
};

// Runs the start-up in a running QApplication. Ends with `exitCode` set and no window when
// the program must end (a second start handed over, a missing file, "/R" without data).
struct StartOutcome {
    bool goOn = false;
    int exitCode = 0;
    StartedProgram program;
    std::string toldOnStderr;  // a box text already told on standard error
};
StartOutcome StartMainProgram(const StartOptions& options);

// Connects the data-file layer and the core services to the window: caption, recent files,
// program end, the save question and whether the window takes input.
void InstallWindowHooks(MainForm& form);

// The whole window program: makes the application object (offscreen when there is no
// display, and always for "/R-"), starts, runs the event loop and gives the exit status.
// The arguments are read as the shell passed them; Qt gets none of them, so that no file
// name is ever taken for one of its options.
int RunMainProgram(int argc, char** argv);

}  // namespace app
