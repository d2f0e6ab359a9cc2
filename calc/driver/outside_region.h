#pragma once
// The outside of each storey in the grid cell map: the quarter points that the open air reaches
// from beyond the plan without crossing a wall or a column, the panel cover that limits where
// eaves go, and the copy of the outside marks to the roof levels.
#include <cstdint>

namespace calc {

// Mark of a cell outside the storey in the cell map.
inline constexpr int32_t kOutside = 0x2000000;

// Writes 0x2000000 into GridCellMap level s at every point reached from outside (beams and
// cantilevers are stepped over, walls - partition walls included - and columns stop the fill)
// and sets planCheck().HasIndoor[s] when some point stays unreached.
void MarkOutsideRegion(int16_t storey);
// Builds planCheck().PanelCoverMap of storey s (and of its roof level): 1 where the panels of
// the storey or its roof level cover the plan outside the walls, 0x2000000 where an uncovered
// outside point is reachable from beyond the plan.
void BuildPanelCoverMap(int16_t storey);
// Gives the roof level of storey s the outside marks of the storey where the roof level holds
// nothing.
void CopyOutsideToRoofLevel(int16_t storey);

}  // namespace calc
