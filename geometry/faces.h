#pragma once
// Faces of a level's network of horizontal members: the panels the beams (or sills) enclose,
// in grid-index coordinates. The base slab takes the top-level panels of the sill network;
// the polygon floor division takes each face of the design-beam network as a region (its
// outer ring and the rings of the islands inside it). Both also get the members as split at
// the network's nodes, with the source of every piece.
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/polygon.h"

namespace geometry {

namespace geometry_errors {
constexpr int16_t kRingInNoRegion = 10856;    // a face's inner ring lies in no outer ring
constexpr int16_t kCrossingUnplaced = 10857;  // members crossing between grid points, no point
}  // namespace geometry_errors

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

// Where two members cross between grid points: the network point that stands for the
// crossing, and the two members (grid indices) whose lines meet there.
struct NetworkCrossing {
    Point at;
    Segment first;
    Segment second;
};

// Network units per grid index where two members cross between grid points: a crossing is the
// nearest network point to it, at most half a unit off, 1/2048 of a grid spacing.
constexpr int32_t kNetworkFineScale = 1024;

// Member pieces cut at the nodes of the network, with the source of every piece: the
// member's position in the collected list, or for a dummy roof beam the joist span along
// the piece.
struct NetworkSegments {
    std::vector<Segment> segments;
    std::vector<int16_t> sources;
    // Network units per grid index: 1 as collected and wherever every two members meet at grid
    // points, else kNetworkFineScale (NodeNetworkCrossings).
    int32_t scale = 1;
    // The crossings between grid points, each once.
    std::vector<NetworkCrossing> crossings;
};

// The segments of a level's network. With `slab` set: the sills of level 0 (none on other
// levels); otherwise the design beams of `input`, and on the roof levels also the dummy roof
// beams split where the joist span changes. Members are cut at every member end and column.
NetworkSegments CollectBeamSegments(int16_t level, int16_t slab, const BeamNetworkInput& input);

// Faces of a set of directed edges by leftmost turns: every closed walk that is not an edge
// and its way back becomes a ring (counter-clockwise for a face, clockwise for the boundary
// of an island seen from around it). The rings are new polygons owned by the caller.
std::vector<PolygonHead> TraceFaces(const std::vector<Segment>& edges);

// Frees and removes every ring whose first walked point lies strictly inside another ring.
void DropNestedRings(std::vector<PolygonHead>& rings);

// Regions from rings: each counter-clockwise ring starts a region; each clockwise ring joins
// the smallest region that contains it, a vertex of it strictly inside and none outside; rings
// of zero area are freed. A clockwise ring that no region contains is an internal error
// (kRingInNoRegion) and is freed: nothing is taken from a region it does not lie in. The rings
// become members of the returned sets.
std::vector<PolygonHead> GroupRingsIntoRegions(const std::vector<PolygonHead>& rings);

// Base-slab variant: the top-level panels of the sill network of `level` (0), collinear
// vertices removed. `network` receives the split sills as collected.
std::vector<PolygonHead> BuildOutline(int16_t level, NetworkSegments& network);

// Makes the network one whose segments meet only end to end: two segments meeting at a point
// that lies inside one of them are cut there. Where two cross between grid points the network
// takes kNetworkFineScale units per grid index, both are cut at the network point nearest to
// the crossing, and the crossing is listed; so every member bounds the faces on its sides,
// whatever order the members come in. Two segments on one line sharing a stretch are cut at
// each other's ends and the stretch kept once: of oblique ones with the first one's source, of
// grid-line ones with the last one's (the member the floor division's support matrix holds
// there). Takes a network of grid indices (scale 1).
void NodeNetworkCrossings(NetworkSegments& network);

// Floor-division variant: the regions of the level's design-beam network (with the dummy
// roof beams on the roof levels), its crossings noded (NodeNetworkCrossings), in network
// units. Each region is a face of the network: members running inside the outline from one
// point of it to another (an oblique one from a corner, a chevron from a column on a side,
// two obliques crossing) bound the faces on both their sides. `network` receives the split
// members, its scale and its crossings.
std::vector<PolygonHead> BuildOutlineRegions(int16_t level, const BeamNetworkInput& input,
                                             NetworkSegments& network);

}  // namespace geometry
