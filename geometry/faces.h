#pragma once
// Faces of a network of segments in grid-index coordinates (or the finer points of a network
// whose members cross between grid points): the network noded so that its segments meet end
// to end, the faces traced by leftmost turns, and the faces grouped into regions, each an
// outer ring with the rings of the islands inside it. The networks of the plan's members are
// collected in plan_geometry/beam_network.h.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry {

namespace geometry_errors {
constexpr int16_t kRingInNoRegion = 10856;    // a face's inner ring lies in no outer ring
constexpr int16_t kCrossingUnplaced = 10857;  // members crossing between grid points, no point
}  // namespace geometry_errors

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

// Faces of a set of directed edges by leftmost turns: every closed walk that is not an edge
// and its way back becomes a ring (counter-clockwise for a face, clockwise for the boundary
// of an island seen from around it), each with the box of its vertices.
std::vector<Ring> TraceFaceRings(const std::vector<Segment>& edges);

// Removes every ring whose first walked point (its last vertex, Pn) lies strictly inside
// another ring.
void DropNestedRings(std::vector<Ring>& rings);

// Regions from rings: each counter-clockwise ring starts a region; each clockwise ring joins
// the smallest region that contains it, a vertex of it strictly inside and none outside; rings
// of zero area are left out. A clockwise ring that no region contains is an internal error
// (kRingInNoRegion) and is left out: nothing is taken from a region it does not lie in. Each
// region holds its outer ring first, then its holes in the order given, its box the bounds of
// theirs.
std::vector<Region> GroupRingsIntoRegions(std::vector<Ring> rings);

// Makes the network one whose segments meet only end to end: two segments meeting at a point
// that lies inside one of them are cut there. Where two cross between grid points the network
// takes kNetworkFineScale units per grid index, both are cut at the network point nearest to
// the crossing, and the crossing is listed; so every member bounds the faces on its sides,
// whatever order the members come in. Two segments on one line sharing a stretch are cut at
// each other's ends and the stretch kept once: of oblique ones with the first one's source, of
// grid-line ones with the last one's (the member the floor division's support matrix holds
// there). Takes a network of grid indices (scale 1).
void NodeNetworkCrossings(NetworkSegments& network);

// The faces of a noded network (NodeNetworkCrossings) as rings: segments with a free end
// left out, the outer contours walked one way and every other segment both ways
// (TraceFaceRings).
std::vector<Ring> NetworkFaceRings(const NetworkSegments& network);

}  // namespace geometry
