#pragma once
// The reset of the figures layer: the beam-figure table, the link to the sub program's result
// files, the sub-result figures and the plan figures' transform, after every layer below.

namespace print {

// The figures layer and every layer below it as at program start: calc::ResetCalcState
// first, then this layer's owners.
void ResetFigureState();

}  // namespace print
