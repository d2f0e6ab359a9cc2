#pragma once
// Member stress checks: the steps of the calculation sequence that mark the wall lines, trace
// floor and roof loads onto beams and choose the tie-down hardware.

namespace calc {

// Per storey marks the quarter-grid points covered by bearing walls and sets the hold-down
// factors of the column nodes (SetHoldDownFactors, hold_down_factors.h).
void MarkWallLines();
// Clears and refills the node loads that beams receive (load_tracing.h): the end reactions of
// beams resting on beams, columns and struts standing on beams, line loads and wall weights,
// each followed through the beams that carry it.
void TraceBeamLoads();
// Column uplift forces and the choice of tie-down hardware over the building.
void SelectTieDownHardware();

}  // namespace calc
