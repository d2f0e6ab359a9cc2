#pragma once
// The partitions of a level with polygon floor panels: the regions its supporting members
// enclose, each checked to be covered by panels of one floor kind and one joist direction,
// given its floor kind (an Auto kind settled from the storey above), recorded in the level's
// floor area or handed back as roof edges, and cut into tributary polygons.
#include <cstdint>
#include <vector>

#include "calc/polyloads/division_region_edges.h"
#include "geometry/region.h"

namespace calc {

// The regions the level's supporting members enclose (in grid-line indices, an outer ring with
// its holes each): its design beams, on level 0 with its sills. With them the
// member segments of the level in grid indices and the SupportRef of each.
std::vector<geometry::Region> LevelOutlineRegions(int16_t level,
                                                  std::vector<geometry::Segment>& segments,
                                                  std::vector<int16_t>& refs);
// The same in the points of `lattice`, which it fills: where two members cross between grid
// points the regions and segments are in its finer points, and both members bound the regions
// on their sides.
std::vector<geometry::Region> LevelOutlineRegions(int16_t level,
                                                  std::vector<geometry::Segment>& segments,
                                                  std::vector<int16_t>& refs,
                                                  NetworkLattice& lattice);

// Where the lines of `keep` and `other` meet, worked exactly, so that the crossing of two
// members is one point whichever stretches of them, in whichever direction, it is worked from:
// a partition's outline cut there and the pieces of a member ending there meet end to end, in
// every partition that holds them. Where the points of keep's line lie a unit or two apart (a
// member between grid points mostly has such a line) the crossing is the nearest of them, so
// that keep stays straight through it and only the other member bends by a unit; otherwise
// it is the crossing rounded to the nearest unit (halves up). False where the lines are parallel
// or meet outside the range of a coordinate.
bool MemberCrossingPoint(const geometry::Segment& keep, const geometry::Segment& other,
                         geometry::Point& p);

// Divides every partition of the level met by its polygon floor panels. The outer-boundary
// edges (grid indices) of roof partitions are appended to roofEdges / roofEdgeRefs, entries
// roofEdgeCount + 1 on (entry 0 unused), raising roofEdgeCount. A partition whose panels
// differ in floor kind or joist direction, that its panels do not cover, or whose Auto kind
// lies partly under and partly outside the storey above is reported, as is a panel the
// regions do not hold whole and a region whose division met an internal error of the polygon
// library; the number reported is added to FloorDivisionAbort and returned.
int16_t DividePanelPartitions(int16_t level, std::vector<geometry::Segment>& roofEdges,
                              std::vector<int16_t>& roofEdgeRefs, int16_t& roofEdgeCount);

}  // namespace calc
