#pragma once
// The networks of a level's horizontal members, collected from the plan: the panels the beams
// (or sills) enclose, in grid-index coordinates. The base slab takes the top-level panels of
// the sill network; the polygon floor division takes each face of the design-beam network as
// a region (its outer ring and the rings of the islands inside it). Both also get the members
// as split at the network's nodes, with the source of every piece.
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/faces.h"
#include "geometry/region.h"

namespace geometry {

// The ends of a member as grid indices.
struct MemberEnds {
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
};

// The joist-span value of a level at a half-grid point (even: a grid line, odd: the middle of
// a grid interval), as the floor division keeps it.
using JoistSpanLookup = std::function<int16_t(int32_t halfX, int32_t halfY)>;

// What the floor-division variant collects from: the members that bound its faces (the
// level's design beams in table order; on level 0 the caller adds the sills after them) and
// its joist spans, read on the roof levels along the dummy roof beams. An empty lookup reads 0
// everywhere.
struct BeamNetworkInput {
    std::vector<MemberEnds> designBeams;
    JoistSpanLookup joistSpan;
};

// The segments of a level's network. With `slab` set: the sills of level 0 (none on other
// levels); otherwise the design beams of `input`, and on the roof levels also the dummy roof
// beams split where the joist span changes. Members are cut at every member end and column.
NetworkSegments CollectBeamSegments(int16_t level, int16_t slab, const BeamNetworkInput& input);

// Base-slab variant: the top-level panels of the sill network of `level` (0), collinear
// vertices removed. `network` receives the split sills as collected.
std::vector<Ring> BuildOutline(int16_t level, NetworkSegments& network);

// Floor-division variant: the regions of the level's design-beam network (with the dummy
// roof beams on the roof levels), its crossings noded (NodeNetworkCrossings), in network
// units. Each region is a face of the network: members running inside the outline from one
// point of it to another (an oblique one from a corner, a chevron from a column on a side,
// two obliques crossing) bound the faces on both their sides. `network` receives the split
// members, its scale and its crossings.
std::vector<Region> OutlineRegions(int16_t level, const BeamNetworkInput& input,
                                   NetworkSegments& network);

}  // namespace geometry
