#pragma once
// One calculation of a project: the result tables it writes. The run sequence makes a fresh
// run for every calculation (RunCalculation), so a run starts empty by construction and holds
// nothing of an earlier project or run; every step of the sequence gets it by reference
// (CalcSteps), and the report writes from it as a const run. The program keeps the last run
// while its results stand (the shell drops it on an edit, a new project and the next
// calculation); the print dialog and the result windows read that run.
//
// The tables not listed here still live in the calculation folders' own state (driver(),
// loads(), horizontal(), ...) and are emptied between projects by ResetCalcResults.
#include "calc/floors/diaphragm_grid.h"
#include "calc/floors/overturning.h"

namespace calc {

struct Run {
    // The overturning check and its short-term ground pressure (ComputeOverturning).
    OverturningState Overturning;
    // The unit shear strength of every grid cell of a storey's plane, built for one storey
    // after the other by the wall-line tables and the floor-diaphragm check.
    DiaphragmGridState DiaphragmGrid;
};

}  // namespace calc
