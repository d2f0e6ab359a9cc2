/*
 * Resets the calculation state, then overwrites this layer's shared objects in place, so
 * references to the plan transform stay valid.
 */
#include "print/figures_state.h"

#include "calc/driver/driver_state.h"
#include "print/beam_figure.h"
#include "print/figure_frame.h"
#include "print/sub_files.h"
#include "print/sub_results.h"

namespace print {

void ResetFigureState() {
    calc::ResetCalcState();
    beamFigureTable() = BeamFigureTable{};
    subProgramLink() = SubProgramLink{};
    ResetSubResultFigures();
    figureFrame() = FigureFrame{};
}

}  // namespace print
