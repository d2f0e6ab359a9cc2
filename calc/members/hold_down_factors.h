#pragma once
// Hold-down factors: per storey, column node and direction, the coefficient (β on the
// wall-quantity route, B on the allowable-stress route) with which the building holds a column
// down against uplift. The tie-down hardware check and the uplift report read them.
#include "core/checked_table.h"

namespace calc {

// (direction 0..1, line 0..GridCapacity, storey 0..4, position 0..GridCapacity). Direction 0:
// the lines of constant X (walls along Y), line = X index, position = Y index; direction 1: the
// lines of constant Y, line = Y index, position = X index.
core::Table<float, 4>& holdDownFactors();

// Rewrites the factors of the storeys LowestStorey..TopStorey. Allowable-stress route: 0.8 at
// columns on an outer corner, 0.5 at other columns, 0 where no column stands. Wall-quantity
// route: 0.5, and 0.8 at the columns of each grid line from the building's edge up to and
// including the first one a bearing wall of that line reaches. A column's own β (BetaX, BetaY,
// times 100) replaces the value in either route. Entries of other storeys keep their values.
void SetHoldDownFactors();

}  // namespace calc
