#pragma once
// Walls of a storey in the grid cell map, and the columns their ends need.
#include <cstdint>

namespace calc {

// Marks the walls and bearing walls of the storey as wall lines (0x1000000 along X, 0x1000001
// along Y) on their interior points, removes a wall or bearing wall whose interior meets an
// earlier mark (with a Warning line naming it), reports every wall or bearing wall without a
// column at one of its ends, and takes the partition walls out of the map again. Diagonal walls
// are neither marked nor checked.
void MarkWallsAndCheckSupports(int16_t storey);

// Calls f(x, y) for every interior quarter point of the straight segment (x1, y1)-(x2, y2)
// (grid indices, first end the smaller): the points strictly between its end nodes, its
// intermediate nodes included. A diagonal segment has none.
template <class F>
void ForSegmentInterior(int16_t x1, int16_t y1, int16_t x2, int16_t y2, F f) {
    if (x1 == x2) {
        for (int y = 4 * y1 + 1; y <= 4 * y2 - 1; ++y) f(4 * x1, y);
    } else if (y1 == y2) {
        for (int x = 4 * x1 + 1; x <= 4 * x2 - 1; ++x) f(x, 4 * y1);
    }
}

}  // namespace calc
