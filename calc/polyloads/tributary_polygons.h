#pragma once
// Tributary polygons of the members that support a partition with one-way joists: a member
// parallel to the joists carries a strip along itself (half the joist spacing wide at most,
// narrower where another member or a free member end comes closer), and the rest is shared
// between consecutive members across the joists at the line half-way between them.
#include <cstdint>

#include "calc/polyloads/partition_division.h"
#include "geometry/region.h"

namespace calc {

// Cuts the partition (`region`, read only) into tributary polygons of its supporting members
// for joists along X (joistDirection 0) or Y (1); any other direction divides it two-way
// (DivideTwoWayPartition). The boolean operations and the splits take `options` (the floor
// division of polygon panels asks for the tolerant crossing test).
void BuildTributaryPolygons(int16_t level, const PartitionEdges& edges, int16_t joistDirection,
                            const geometry::Region& region, int16_t floorKind,
                            const geometry::BooleanOptions& options);

// Division code of the strip along a member parallel to the joists; the pieces between
// members across the joists carry the joist direction (0 or 1) as their code.
constexpr int16_t kStripDivisionCode = 10;

// The y at which the infinite line through `edge` meets the vertical line at x; 0 for a
// vertical edge (and for a crossing beyond the 32-bit range).
int32_t EdgeYAtX(const geometry::Segment& edge, int32_t x);
// The x at which the infinite line through `edge` meets the horizontal line at y; 0 for a
// horizontal edge (and for a crossing beyond the 32-bit range).
int32_t EdgeXAtY(const geometry::Segment& edge, int32_t y);

}  // namespace calc
