#pragma once
// Polygon-mode floor division and member loads: the twin of the grid-cell division for floors
// with polygon joists. Steps not built yet raise core::RunError "not implemented: <name>".

namespace calc {

// Tests the polygon floor panels of every level (raising FloorDivisionAbort for each level
// that cannot be divided) and, when none failed, builds the tributary polygons and member
// loads of every level.
void DistributeFloorLoads();
// The polygon-mode takedown of the whole building.
void AssignLineAndExtraLoads();

}  // namespace calc
