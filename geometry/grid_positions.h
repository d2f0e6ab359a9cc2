#pragma once
// Grid positions and intersection coordinates of the plan from the spacings and axis bends.
// Every part that needs lengths reads the tables this pass fills: the data-file reader, the
// plan editor, the calculation and the imports run it after the grid has changed.

namespace geometry {

// Rewrites GridPositions, GridPositionsScaled, GridPoints and GridPointsScaled from
// GridSpacingTable and the axis bends.
void BuildGridPositions();

}  // namespace geometry
