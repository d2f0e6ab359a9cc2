#pragma once
// Grid positions and intersection coordinates from the spacings and axis bends, quarter-grid
// conversions, the column node map and the level-use flags.
#include <cstdint>

namespace calc {

// Grid line k is quarter-grid coordinate 4k. A product outside 16 bits is an overflow error.
int16_t GridToQuarter(int16_t k);
// Quarter coordinate to grid index, truncating toward zero (-5 gives -1, 7 gives 1).
int16_t QuarterToGrid(int16_t q);
// Quarter coordinate to the nearest grid index, halves to the even neighbour (6 gives 2).
int16_t QuarterToGridRound(int16_t q);

// Rewrites GridPositions, GridPositionsScaled, GridPoints and GridPointsScaled from
// GridSpacingTable and the axis bends.
void BuildGridPositions();

// Rebuilds ColumnNodeMap: -1 everywhere, then the entry index of every column or strut of
// the calculation's planes at its node.
void ResetPointMap();

// Rewrites LevelUsed; with clear, also empties the member tables of every level and storey
// the building does not use.
void UpdateUsedStoreys(bool clear);

}  // namespace calc
