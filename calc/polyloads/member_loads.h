#pragma once
// The loads a member carries besides the floor: line loads and wall weights laid along the
// beams and sills under them, and the additional and correction point loads of columns,
// struts and sills - all as load lines of the members.
#include <cstdint>
#include <string>

namespace calc {

// Line loads, partition walls, then walls and bearing walls of every storey as load lines on
// the design beams and sills they lie on (oblique ones are skipped).
void AssignLineAndWallLoads();

// Lays one axis-parallel load on the members of a level, walking from its first end to its
// second and cutting it at the far end of every member found under it. Source kind 0 makes
// lines of kind 2 (upper half of a wall), 1 of kind 3 (wall standing on the member), 2 of
// kind 5 (line load). A half-grid cell with no beam or sill under the load gets no line; the
// walk goes on at the next grid point.
void SplitLoadAlongMembers(int16_t sourceKind, int16_t level, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2, float unitLoad, float loadPerMetre, float height,
                           int16_t surfaceCode, const std::string& name);

// The additional and correction loads of the columns and struts of every plane, and the
// correction loads of the sills of the base level (LowestStorey - 1), as named point-load lines.
void AddAdditionalLoadLines();

}  // namespace calc
