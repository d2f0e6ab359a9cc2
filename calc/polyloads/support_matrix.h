#pragma once
// What the polygon floor division prepares before it cuts a level into load areas: the
// support matrix (the supporting member at every half-grid point of every level), the floor
// region of every level, the footprint of every storey, and the sorted insertion of crossing
// positions used by the load accumulation.
//
// Support matrix cells: index 2g stands for grid line g, 2g + 1 for the point midway to line
// g + 1; i runs along X, j along Y. A cell holds a SupportRef (load_areas.h) or -1.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace calc {

// Dimensions the matrix for the levels LowestLevelInUse..TopStorey + 4 and half-grid indices
// 0..2 * MaxGrid + 2, every cell -1.
void AllocateSupportMatrix();
// The cell of a level; a level outside the allocated ones is an out-of-range subscript.
int16_t& SupportAt(int16_t level, int32_t i, int32_t j);
// Fills the matrix of every allocated level: design beams over their inner cells (a
// cantilever also over its supported end), sills over their whole length, dummy roof beams
// with the member of the same cell four levels down plus 20000 (-1 where that cell holds no
// design beam or column), columns at their node.
void BuildSupportMatrix();

// Floor region of every level (joist-panel cells united with the polygon joists; a polygon
// joist overlapping joist-panel cells is an Error line and raises FloorDivisionAbort) and the
// footprint of every storey from LowestStorey up.
void BuildFloorRegions();
// The joist-panel cells of a level as one region (empty when it has none).
geometry::Region JoistPanelRegion(int16_t level);
// The polygon joists of a level united, checked against the level's joist-panel region.
geometry::Region PolygonJoistRegion(int16_t level, const geometry::Region& panels);
// Footprint of storey s: its floor region's outer rings with its outline, the roof level's
// region above (not for a penthouse top storey) and the outline of the storey above.
void BuildStoreyFootprint(int16_t storey);
// The positive-area rings of the source (up to its first empty one), in order, with the bounds
// of their boxes.
geometry::Region OuterRings(const geometry::Region& set);

// Inserts v into the ascending list at indices 0..n unless an entry lies within 100 units of
// it; a value below every entry is not inserted (index 0 is the lower bound). n is raised by
// one on an insertion; the list grows when it is full.
void InsertSortedDistinct(std::vector<int32_t>& list, int32_t& n, int32_t v);

}  // namespace calc
