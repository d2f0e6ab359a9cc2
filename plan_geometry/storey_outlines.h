#pragma once
// Storey outlines: the outer contour of each storey's wall network, traced on the grid and
// kept as a region in polygon units, and the class of every column of the storey against it
// (inside, on, outside).
#include <array>
#include <cstdint>
#include <vector>

#include "geometry/outlines.h"
#include "geometry/region.h"

namespace geometry {

// A node-mark matrix sized from the plan's grid, all clear.
NodeMarks NewNodeMarks();

// Grid point (x, y) in polygon units (GridPointsScaled, axis bends applied): the placer of
// contours traced on the plan's grid.
Point ScaledGridPoint(const Point& g);

// Outline classes of ColumnRecord::OutlinePosition.
constexpr int16_t kInsideOutline = 0;
constexpr int16_t kOnOutline = 1;
constexpr int16_t kOutsideOutline = 2;

// The outline of each storey 1-4 (slot storey - 1) in polygon units, rebuilt by every
// calculation (BuildStoreyOutlines); all empty at program start and after
// ClearStoreyOutlines. The plan's geometry owns them; readers take them by const reference.
std::array<Region, 4>& StoreyOutlines();
void ClearStoreyOutlines();

// Rebuilds the outline of every storey from LowestStorey up to TopStorey and classifies their
// columns; storeys outside 1-4 have no slot and are passed over. With `oblique` set, walls
// off the grid lines take part too.
void BuildStoreyOutlines(int16_t oblique);

// The wall segments of a storey (bearing walls first, then walls, both in table order), each
// wall cut at the end nodes of the partition walls. `list` is emptied first; returns the count.
int32_t CollectWallSegments(int16_t storey, std::vector<Segment>& list, int16_t oblique);

// Writes OutlinePosition of every column of the storey against the storey's outline.
void ClassifyColumnsByOutline(int16_t storey);

}  // namespace geometry
