#pragma once
// Floors, roofs and ceilings beside a beam turned into distributed loads on it, for one load
// plane: plane 0 is the floor at the beam's level L, plane 1 the roof-framing plane above it
// (level L + 4; for a beam of a roof-framing level its own level). On each side of the beam it
// finds the tributary width the beam carries and the heaviest floor kind there, and from them
// the load per cm for the vertical case, the vertical case for deflection and snow. The results
// go into the floor fields of the beam block (PlaneSide, PlaneSideCase, PlaneCase), with the span
// and the first and last interior node.
//
// GatherFloorLoads reads the grid cell map (grid-mode floor division), GatherFloorLoadsPolygon
// the load areas of the polygon floor division. Both need the ends and the axis of the beam in
// the block (SetBeamAxis).
#include <cstdint>

namespace calc {

// Flag bits of the result.
namespace floor_side {
constexpr int16_t kFloor = 1;  // a floor or another floor kind was found
constexpr int16_t kRoof = 2;
}  // namespace floor_side

// flag -1 from the beam check, 0 from the load tracing (which gives a side with only parallel
// joists no width); level and entry of the design beam; plane 0 or 1; the grid indices of the
// start and end node (x1 <= x2, y1 <= y2); the beam's kind word. Returns the floor_side flags,
// 0 when the plane is skipped.
int16_t GatherFloorLoads(int16_t flag, int16_t level, int16_t entry, int16_t plane, int16_t x1,
                         int16_t y1, int16_t x2, int16_t y2, int16_t kind);
// The polygon form, with the same arguments; the entry finds the beam's load areas. Returns 0.
int16_t GatherFloorLoadsPolygon(int16_t flag, int16_t level, int16_t entry, int16_t plane,
                                int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind);

}  // namespace calc
