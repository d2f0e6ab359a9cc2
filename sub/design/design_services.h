#pragma once
// What the shell gives every run of the sub program, built once by the shell (the main window,
// the folder runner) and passed with each run: the family steps and section writers, the
// hooks of the main window, and the printer figures of the members and of the ground side.
// Each defaults to the program's own; tests pass their stand-ins per run.
#include "sub/design/design_steps.h"
#include "sub/design/ground_design.h"
#include "sub/design/member_design.h"
#include "sub/design/run_state.h"

namespace sub {

struct SubServices {
    SubDesignSteps steps = ProgramDesignSteps();
    SubRunHooks hooks;
    SubPrinterFigures printerFigures = ProgramPrinterFigures();
    SubGroundFigures groundFigures = ProgramGroundFigures();
};

}  // namespace sub
