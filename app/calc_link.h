#pragma once
// Where the main program meets the calculation driver: the end of a command-line run with its
// exit status and the run's messages on the error output, the work files of a batch, and the
// batch commands of the test menu. (The run's start and end reach the menus through the main
// window's CalculationStarted/CalculationEnded hooks.)
#include "shell/commands.h"

namespace app {

// Installs the calculation driver's hooks that the shell owns.
void InstallCalculationHooks();
// The batch commands of the test menu: "calc All" with its three calculation modes and the
// CEDXM export of the working folder; each ends the program when the batch returns.
void RegisterBatchCommands(CommandTable& table);

}  // namespace app
