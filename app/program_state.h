#pragma once
// One place that returns the program's state to where it starts: every owner struct, in one
// explicit chain, lowest layer first. Each layer's reset calls the one of the layer below and
// then resets its own owners (core::ResetCoreState, geometry::ResetGeometryState,
// core::ResetEditState, datafile::ResetDataFileState, report::engine::ResetEngineState,
// calc::ResetCalcState, print::ResetFigureState, report::ResetReportState); this one tops the
// chain with the shell's. A test fixture of a lower folder calls its own layer's reset, which
// it may include; a new project resets what belongs to a project. Nothing registers itself:
// a new owner is added to its layer's reset by hand.
namespace app {

enum class ResetScope {
    Project,     // the project's data, results and the state derived from them
    Everything,  // as at program start, hooks included (test fixtures)
};

void ResetProgramState(ResetScope scope = ResetScope::Everything);

// Makes a new project, and the open of a file read whole, go through the project scope of
// ResetProgramState: the model is reset before the file's body is read (datafile::modelReset),
// the rest only once it was read whole (datafile::projectDrop), so a refused file costs the
// open project nothing. Start-up installs it.
void InstallProjectReset();

}  // namespace app
