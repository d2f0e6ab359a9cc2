#pragma once
// One place that returns the program's state to where it starts: every owner struct, in one
// explicit list, lowest layer first (core, geometry, plan editing, data file, calculation,
// shell). A test fixture resets everything; a new project resets what belongs to a project.
// Nothing registers itself here: a new owner is added to the list by hand.
namespace app {

enum class ResetScope {
    Project,     // the project's data, results and the state derived from them
    Everything,  // as at program start, hooks included (test fixtures)
};

void ResetProgramState(ResetScope scope = ResetScope::Everything);

// Makes a new project (and every reset of the model before a file is read) go through the
// project scope of ResetProgramState. Start-up installs it.
void InstallProjectReset();

}  // namespace app
