#pragma once
// Joist panels of a level in the grid cell map, the eaves beyond roof panels, and the check that
// every joist span rests on a supporting line at both ends.
#include <cstdint>

namespace calc {

// Writes each panel's word (its floor code with a definite kind for Auto panels) on the four
// inner points of its cell, warns about roof panels under an indoor region of the storey above,
// marks the eaves of roof panels, and reports joist spans supported on one side only or not at
// all.
void CheckJoistSupports(int16_t level);

// Marks the eave points around the roof panel cell whose lower-left inner point is (x0, y0),
// where the panel's edge is a supporting line and the points beyond it are open.
void MarkEaves(int16_t level, int16_t x0, int16_t y0, bool eavesX, bool eavesY, int32_t kindBits);

}  // namespace calc
