#pragma once
// Working values of the bearing walls: length, effective height, brace multipliers with the
// reduction of slender brace panels, directional and design wall multipliers; warnings for
// walls whose multiplier is zero or above five.
#include <cstdint>

namespace calc {

// Multiplier of an N brace of kind 1..5 for loading direction 0 (column 0) and 1 (column 1),
// and the nominal multiplier of the kind (column 2). A Z brace takes columns 0 and 1 swapped.
float BraceTable(int16_t kind, int column);

// Reduction factor of a brace panel: on the allowable-stress route, 3.5 x length / height when
// the panel is more than 3.5 times as high as long, else 1; off that route always 1.
float BraceHeightReduction(float height, float length);

// Fills the working fields of every bearing wall of the calculated storeys, the flags of
// directional multipliers and tall-storey reductions, and appends the warnings.
void CheckWallMultipliers();

}  // namespace calc
