#pragma once
// Dividing one floor partition among its supporting members: the partition as its edge list,
// the split of a polygon by a line, and the two entry points of the division (one-way along the
// joists, two-way to the nearest support). The results go to the load-area list
// (load_areas.h).
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/region.h"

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

// The parts of a polygon cut by a line: on the side asked for, and the rest.
struct LineSplit {
    geometry::Region first;
    geometry::Region second;
};

// Cuts `polygon` (one counter-clockwise ring) by `line` into the part on `side` (+1 left of
// the directed line, -1 right; first) and the rest (second). A polygon the line does not cut
// goes whole to the side it lies on; an empty one gives two empty parts. The line is
// overwritten with its extension beyond the polygon's box. The edges are cut with the
// tolerant crossing test when `options` asks for it.
LineSplit SplitPolygonByLine(const geometry::Ring& polygon, geometry::Segment& line, int16_t side,
                             const geometry::BooleanOptions& options = {});

// Gives every point of the partition to its nearest support (boundary edges, interior member
// segments and the members at reflex corners) and adds the areas, division code 2, to the
// load-area list, its regions cut with the tolerant crossing test when `options` asks for it.
void DivideTwoWayPartition(int16_t level, const PartitionEdges& edges,
                           const geometry::Region& partition, int16_t floorKind,
                           const geometry::BooleanOptions& options);

}  // namespace calc
