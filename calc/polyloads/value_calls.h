#pragma once
// Value forms of the pooled functions the floor division still calls: the plan's polygons
// (plan_geometry/), the two-way division, the split of a polygon by a line and the eaves. Each
// takes and gives rings and regions, converts at the call and frees what the pooled function
// made, so that the callers here hold no handles. The tolerant crossing test is given as
// options and set for the pooled call alone. These go when the functions they call take
// values themselves.
#include <cstdint>
#include <vector>

#include "calc/polyloads/partition_division.h"
#include "geometry/region.h"
#include "plan_geometry/beam_network.h"

namespace calc {

// geometry::BuildOutlineRegions, its regions as values (grid indices, or network points).
std::vector<geometry::Region> OutlineRegionValues(int16_t level,
                                                  const geometry::BeamNetworkInput& input,
                                                  geometry::NetworkSegments& network);

// geometry::PolygonSetFromGrid: every vertex (i, j) at the scaled positions of X line i and
// Y line j; the boxes those of the mapped vertices. An empty region shows internal error 10483
// and gives nothing.
geometry::Region RegionFromGrid(const geometry::Region& grid);

// The outline of floor panel `panel` on the grid-line positions (FloorPanelLinePolygon) and
// through the grid intersections (PolygonJoistPolygon), collinear vertices removed; empty where
// those give no polygon.
geometry::Ring FloorPanelLineRing(int16_t panel);
geometry::Ring PolygonJoistRing(int16_t panel);

// SplitPolygonByLine on a ring: the part on `side` of the line in `first`, the rest in
// `second` (both emptied first); the line is extended beyond the ring's box.
void SplitRingByLine(const geometry::Ring& ring, geometry::Segment& line, geometry::Region& first,
                     geometry::Region& second, int16_t side,
                     const geometry::BooleanOptions& options);

// DivideTwoWayPartition on the partition as a region.
void DivideTwoWayRegion(int16_t level, const PartitionEdges& edges,
                        const geometry::Region& partition, int16_t floorKind,
                        const geometry::BooleanOptions& options);

// BuildEaveLoadAreas along `outline`, the storey's plan area with every coordinate times
// kEaveOutlineScale.
void BuildEaveLoadAreasAlong(int16_t level, int16_t storey, const geometry::Region& outline,
                             const std::vector<geometry::Segment>& segments,
                             const std::vector<int16_t>& carriers, int32_t count);

}  // namespace calc
