#pragma once
// Member stress checks: the steps of the calculation sequence that mark the wall lines, trace
// floor and roof loads onto beams and choose the tie-down hardware. Steps not built yet raise
// core::RunError "not implemented: <name>".

namespace calc {

// Per storey marks the quarter-grid points covered by bearing walls and sets the column-end
// factors of the wall-end force tracing.
void MarkWallLines();
// Traces the floor and roof loads onto the beams and the beam-on-beam reactions.
void TraceBeamLoads();
// Column uplift forces and the choice of tie-down hardware over the building.
void SelectTieDownHardware();

}  // namespace calc
