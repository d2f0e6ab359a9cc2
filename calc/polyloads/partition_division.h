#pragma once
// Dividing one floor partition among its supporting members: the partition as its edge list,
// the split of a polygon by a line, and the two entry points of the division (one-way along the
// joists, two-way to the nearest support). The results go to the load-area list
// (load_areas.h).
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"

namespace calc {

// A partition of one level as the edges that bound it and the members lying inside it. The
// lists are indexed from 1 like the division's own tables (entry 0 is unused): entries
// 1..OuterCount are the outer boundary, counter-clockwise with the partition to their left,
// then come the edges of holes, then member segments lying inside the partition, up to Count.
struct PartitionEdges {
    std::vector<geometry::Segment> Edges;      // polygon units
    std::vector<geometry::Segment> GridEdges;  // the same edges as X and Y grid-line indices
    std::vector<int16_t> MemberRefs;           // SupportRef of each edge; negative = no member
    int32_t OuterCount = 0;
    int32_t Count = 0;
};

// Cuts `polygon` (one counter-clockwise ring; consumed: it passes to an output or is freed)
// by `line` into the part on `side` (+1 left of the directed line, -1 right) in `first` and
// the rest in `second`. Both outputs are set empty on entry and belong to the caller. The
// line is overwritten with its extension beyond the polygon's box.
void SplitPolygonByLine(geometry::PolygonHead polygon, geometry::Segment& line,
                        geometry::PolygonHead& first, geometry::PolygonHead& second, int16_t side);

// Gives every point of the partition to its nearest support (boundary edges, interior member
// segments and the members at reflex corners) and adds the areas, division code 2, to the
// load-area list. `partition` is a polygon set, read only.
void DivideTwoWayPartition(int16_t level, const PartitionEdges& edges,
                           const geometry::PolygonHead& partition, int16_t floorKind);

// Cuts the partition into tributary polygons of its supporting members for joists along X
// (joistDirection 0) or Y (1); any other direction goes to DivideTwoWayPartition. `region` is
// the partition as a polygon set, read only.
void BuildTributaryPolygons(int16_t level, const PartitionEdges& edges, int16_t joistDirection,
                            const geometry::PolygonHead& region, int16_t floorKind);

}  // namespace calc
