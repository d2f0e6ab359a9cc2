#pragma once
// Quarter-grid conversions and the column node map. The grid positions themselves are
// geometry::BuildGridPositions, the level-use flags core::UpdateUsedStoreys.
#include <cstdint>

namespace calc {

// Grid line k is quarter-grid coordinate 4k. A product outside 16 bits is an overflow error.
int16_t GridToQuarter(int16_t k);
// Quarter coordinate to grid index, truncating toward zero (-5 gives -1, 7 gives 1).
int16_t QuarterToGrid(int16_t q);
// Quarter coordinate to the nearest grid index, halves to the even neighbour (6 gives 2).
int16_t QuarterToGridRound(int16_t q);

// Rebuilds ColumnNodeMap: -1 everywhere, then the entry index of every column or strut of
// the calculation's planes at its node.
void ResetPointMap();

}  // namespace calc
