#pragma once
// The edge lists of one region of polygon floor panels, in the form the partition division
// takes (partition_division.h): the region's ring edges as polygon-unit segments, as grid-index
// segments and with the member that carries each edge, outer-boundary edges first, hole edges
// after them.
#include <cstdint>
#include <vector>

#include "calc/polyloads/partition_division.h"
#include "geometry/region.h"

namespace calc {

// The points of a level's member network (geometry::NetworkSegments): grid indices times
// Scale, and the crossings of members between grid points, each with its network point, its
// point in polygon units and its point on the grid axes (bends left out).
struct NetworkLattice {
    struct Crossing {
        geometry::Point at, polygon, axes;
    };
    int32_t Scale = 1;
    std::vector<Crossing> Crossings;
};

// Where the network point p lies: in polygon units, on the grid axes, and as a grid index
// ((-1, -1) for a crossing between grid points).
geometry::Point LatticePolygonPoint(const NetworkLattice& lattice, const geometry::Point& p);
geometry::Point LatticeAxisPoint(const NetworkLattice& lattice, const geometry::Point& p);
geometry::Point LatticeGridIndex(const NetworkLattice& lattice, const geometry::Point& p);

// Fills `edges` (entries from 1) from `region`, whose vertices are grid indices (outer rings
// counter-clockwise, holes clockwise, read up to the first empty ring; rings of zero area give
// nothing). Edges
// whose two ends convert to the same point are dropped. OuterCount counts the outer-boundary
// edges, Count all of them. Carriers come from SegmentCarrier with the level's member segments
// (grid indices) and their references.
void RegionEdges(int16_t level, const geometry::Region& region,
                 const std::vector<geometry::Segment>& memberSegments,
                 const std::vector<int16_t>& memberRefs, PartitionEdges& edges);
// The same for a region and member segments in the points of `lattice`: an edge ending at a
// crossing has the grid index (-1, -1) there.
void RegionEdges(int16_t level, const geometry::Region& region,
                 const std::vector<geometry::Segment>& memberSegments,
                 const std::vector<int16_t>& memberRefs, const NetworkLattice& lattice,
                 PartitionEdges& edges);

// Puts the regions of a level (in grid indices) in the order in which the
// numbering of grid cells meets the partitions they stand for: by the first cell of each in a
// scan with X lines outer and Y lines inner, that is by the lowest corner on the region's
// leftmost grid line. So the load areas of panels come in the order of their grid-cell
// twin's. Regions with the same corner keep their order.
void OrderRegionsAsPartitions(std::vector<geometry::Region>& regions);

// The member that carries the edge start-end (network points, grid indices times `scale`): for
// an edge along a grid line between grid points the support matrix at the middle of its first
// grid interval (from its smaller-index end); for any other edge (oblique, or ending at a
// crossing between grid points) the reference of the first member segment with the same two
// ends, either way round, and -1 (no member) when none has them.
int16_t SegmentCarrier(int16_t level, const geometry::Point& start, const geometry::Point& end,
                       const std::vector<geometry::Segment>& memberSegments,
                       const std::vector<int16_t>& memberRefs, int32_t scale = 1);

}  // namespace calc
