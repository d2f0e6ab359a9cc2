#pragma once
// Wall weights at the grid nodes: the outer and inner walls of every storey measured, their
// storey totals kept for the storey weights, and each node's wall weight handed to the column
// standing there as a load-path record.
#include <cstdint>

namespace calc {

// Books one wall of the storey: half its length at each end node (a partition wall at none) and
// its whole length in the storey total. A diagonal wall is not booked.
void AddWallLength(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sideCode,
                   int16_t partitionFlag);

// Rewrites OuterWallLengths and InnerWallLengths and appends the wall-weight load-path records
// (source 6 outer, 7 inner) of every storey. A node with wall weight but no column under it
// gets a warning in the message log and no record.
void SpreadWallWeights();

}  // namespace calc
