#pragma once
// Hold-down factors: per storey, column node and direction, the coefficient (β on the
// wall-quantity route, B on the allowable-stress route) with which the building holds a column
// down against uplift. They are the column-end factors of the wall-end force tracing,
// calc::traceTables().ColumnEndFactors (direction, line, storey, position; direction 0 the lines
// of constant X with position = Y index, direction 1 the lines of constant Y with position =
// X index), which the tracing of the pass and the tie-down hardware check read.

namespace calc {

// Rewrites the factors of the storeys LowestStorey..TopStorey. Allowable-stress route: 0.8 at
// columns on an outer corner, 0.5 at other columns, 0 where no column stands. Wall-quantity
// route: 0.5, and 0.8 at the columns of each grid line from the building's edge up to and
// including the first one a bearing wall of that line reaches. A column's own β (BetaX, BetaY,
// times 100) replaces the value in either route. Entries of other storeys keep their values.
void SetHoldDownFactors();

}  // namespace calc
