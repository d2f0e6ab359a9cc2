#pragma once
// Which beams of a level are carried: the beam-support step of the framing-plan check.
#include <cstdint>

namespace calc {

// Removes beams that cannot stand as drawn (a free end that lands on something, beams that
// overlap), each with a Warning line; marks sills on the base level and dummy roof beams on the
// roof levels into the cell map and the column node map; assembles the level's design beams;
// lets support spread from the columns along them; and reports every beam left unsupported.
void CheckBeamSupports(int16_t level);

}  // namespace calc
