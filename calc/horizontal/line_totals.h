#pragma once
// The line weights and wind forces of GridLineTotals in the forms the floor-diaphragm check
// reads: the storey total per family and case, and the load of every diaphragm line of
// group 2 (part 0 its own side-0 load, part 1 the bay up to the next diaphragm line).
namespace calc {

// StoreyTorsionValues: GridLineTotals over every line and both sides.
void SumStoreyLineTotals();
// ClampedLineTotals (the lines beyond the outermost wall lines added onto them) and
// DiaphragmLineWeights for the storeys LowestStorey..TopStoreyForForces.
void ComputeDiaphragmLineWeights();

}  // namespace calc
