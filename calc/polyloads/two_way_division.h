#pragma once
// The two-way division of a floor partition (DivideTwoWayPartition in partition_division.h):
// every point goes to its nearest support - a boundary edge, a member inside the partition,
// or the member standing at a reflex corner of the boundary. The steps are open for tests.
#include <cstdint>
#include <vector>

#include "calc/polyloads/partition_division.h"
#include "geometry/region.h"

namespace calc {

// Division code of the areas of a two-way division.
constexpr int16_t kTwoWayDivisionCode = 2;
// How far the working box reaches beyond the partition's box (polygon units).
constexpr int32_t kTwoWayBoxMargin = 10000;

// A corner of the boundary whose inside angle exceeds 180 degrees.
struct ReflexCorner {
    int16_t I = 0;  // grid indices of its node
    int16_t J = 0;
    geometry::Point Point;  // polygon units
    int32_t Incoming = 0;   // edge index ending at the corner
    int32_t Outgoing = 0;   // edge index starting at it
    int16_t Support = -1;   // SupportRef of the member standing there, -1 none
};

// Direction code of a grid edge: one bit per 45 degrees counter-clockwise from -x (1 = -x,
// 2 = -x -y, 4 = -y, ... 128 = -x +y); 0 for an edge of no length.
int32_t SegmentDirectionBit(const geometry::Segment& gridEdge);

// An axis-parallel rectangle without inside members, shared along the 45-degree lines from
// its corners: each edge takes its side's triangle or trapezoid, or the strip of it along the
// edge (cut with the crossing test `options` asks for). False (nothing added) when the partition
// is not such a rectangle.
bool DivideRectangularPartition(int16_t level, int16_t floorKind, const PartitionEdges& edges,
                                const geometry::BooleanOptions& options);

// The reflex corners of the boundary, found from the directions of the edges at each node.
std::vector<ReflexCorner> FindReflexCorners(int16_t level, const PartitionEdges& edges);

// The SupportRefs of the sills leaving node (i, j) of the sill level; none on other levels or
// where no sill ends at the node. A marked cell whose support matrix holds no sill reference
// adds nothing.
std::vector<int16_t> SillsAtNode(int16_t level, int16_t i, int16_t j);

// Shares a corner's region among the sills meeting at its node by the lines between them,
// cut within the working box with the crossing test `options` asks for.
void DivideAmongMembers(int16_t level, const geometry::Ring& box, const std::vector<int16_t>& sills,
                        const geometry::Ring& region, int16_t floorKind,
                        const geometry::BooleanOptions& options);

}  // namespace calc
