#pragma once
// Grid positions and intersection coordinates of the plan from the spacings and axis bends.
// Every part that needs lengths reads the tables this pass fills: the data-file reader, the
// plan editor, the calculation and the imports run it after the grid has changed.
#include <cstdint>
#include <functional>

namespace geometry {

// Rewrites GridPositions, GridPositionsScaled, GridPoints and GridPointsScaled from
// GridSpacingTable and the axis bends.
void BuildGridPositions();

// Whether one direction's lines with these spacings (spacing(j): hundredths of a millimetre
// after line j, j = 1 .. MaxGrid - 1) get positions the tables hold; BuildGridPositions
// raises an overflow on those that do not.
bool GridSpacingsFit(const std::function<int32_t(int)>& spacing);

}  // namespace geometry
