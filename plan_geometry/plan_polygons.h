#pragma once
// Polygons from the plan's records: grid positions in polygon units, polygons whose vertices
// are grid indices, the polygon floor panels, the check of a panel outline drawn in the plan
// editor, and the shortened member segment used for crossing checks.
#include <cstdint>
#include <span>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry {

// A grid position in 1/100000 m to polygon units (times 10); products from 2147483547 on are
// held at 2147483647. A product below the 32-bit range is an overflow error.
int32_t ScaleCoordinate10(int32_t value);

// Every vertex (i, j) of a ring in grid indices becomes the scaled positions of X line i and
// Y line j, the box the box of the positions. An empty source shows internal error 10483 and
// gives an empty ring.
Ring PolygonFromGrid(const Ring& source);
// The same for every ring of a region up to the first empty one, the box the bounds of theirs;
// an empty source shows 10483 and gives an empty region.
Region PolygonSetFromGrid(const Region& source);

// The closed outline of floor panel `panel` (FloorPanelTable entry) with the raw grid
// indices as coordinates; a non-zero simplify flag removes collinear vertices
// (WithoutCollinearVertices). A panel with no vertices, or with more than a record holds,
// gives an empty ring.
Ring FloorPanelIndexPolygon(int16_t panel, int16_t simplify);
// As FloorPanelIndexPolygon on the scaled grid-line positions (axis bends not applied).
Ring FloorPanelLinePolygon(int16_t panel, int16_t simplify);
// The panel's outline through the scaled grid intersections (axis bends applied), cut where
// it crosses itself; the first counter-clockwise ring is the result, empty when there is
// none (a panel listed clockwise).
Ring PolygonJoistPolygon(int16_t panel, int16_t simplify);

// Checks a panel outline of 3 or 4 grid points drawn in the plan editor. -1 when it is a
// proper polygon: the lists are then rewritten counter-clockwise starting at the lowest
// vertex. 0 for crossing or missing diagonals (4 points), too small an area, or collinear
// vertices; the lists are rewritten only once the area has passed. Any other count gives 0.
int16_t PolygonFromGridLists(std::span<int16_t> xs, std::span<int16_t> ys, int16_t count);

// Puts a panel outline of grid points read from a file in the order the plan editor gives
// one (PolygonFromGridLists): counter-clockwise by the grid positions, from the lowest corner
// (the smallest Y position, then the smallest X). A corner at the position of the one before
// it is dropped first (a side of no length is none; `count` becomes the corners left, unless
// fewer than 3 would be). -1 when done, the lists rewritten; an outline without area keeps its
// direction and starts at its lowest corner; fewer than 3 corners are left as they are. 0 when
// the outline crosses itself (two sides that are not neighbours have a point in common).
int16_t OrderPanelOutline(std::span<int16_t> xs, std::span<int16_t> ys, int16_t& count);
// Whether a panel outline of grid points encloses an area on the grid positions: false for
// fewer than 3 corners and for corners that all lie on one line (or on one point).
bool PanelOutlineHasArea(std::span<const int16_t> xs, std::span<const int16_t> ys, int16_t count);

// Makes FloorPanelTable hold entries up to `count`: the capacity grows by 20 until it
// reaches the count (at most 32767), keeping the entries.
void GrowPolygonJoists(int16_t count);

// The member from grid point (xa, ya) to (xb, yb) in polygon units, each end moved 2 units
// toward the other along every axis on which they differ, so that members meeting only at
// their ends do not cross.
Segment MemberBox(int16_t xa, int16_t ya, int16_t xb, int16_t yb);

}  // namespace geometry
