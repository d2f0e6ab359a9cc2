/*
 * Keeps the one ShellState of the run, created on the first call of shell(), and fills or resets
 * it in place, so references to it stay valid.
 */
#include "shell/shell_state.h"

#include "core/app_state.h"

namespace app {

ShellState& shell() {
    static ShellState state;
    return state;
}

std::string EndMarkerFolder() {
    const std::string& own = shell().endMarkerFolder;
    // An empty endMarkerFolder means the start named no folder of its own.
    return own.empty() ? core::app().WorkFolder : own;
}

void ResetShellState() {
    shell() = ShellState{};
}

void ApplyCommandLine(const CommandLine& commandLine) {
    auto& s = shell();
    s.AutoCalcOption = commandLine.autoCalcOption;
    core::app().AltaOptionFlags = commandLine.altaOptionFlags;
}

}  // namespace app
