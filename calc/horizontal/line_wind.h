#pragma once
// Wind on every wall line: the faces of the walled spans (upper and lower halves), the main
// roof and the penthouse roof, scaled to the entered side areas, gathered onto the wall lines
// of group 2, turned into forces by the velocity pressure and the wind force coefficients and
// added into GridLineTotals, case 0. Family d takes the wind of direction 1 - d.
#include <cstdint>

namespace calc {

// WindAreas of the walled spans of every storey, the main roof (at StoreyCount + 1) and the
// penthouse roof (at TopStorey + 1). Needs the wall-line tables and the roof profile.
void ComputeWindAreas();
// WindPartAreas, LineWindAreas, LineWindCoefficients, LineWindForces, and GridLineTotals case 0.
void ComputeLineWindPressures();

// Element of the general items' side areas: use 0 wind / 1 wall quantity, storey (the roof at
// StoreyCount + 1), part 0 upper / 1 lower, direction.
constexpr int SideAreaElement(int use, int storey, int part, int direction) {
    return use + 2 * storey + 12 * part + 24 * direction;
}

}  // namespace calc
