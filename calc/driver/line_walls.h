#pragma once
// Bearing walls per storey, direction and grid line, grouped by wall multiplier, with the wall
// quantities (sum of multiplier x length) and strengths (x 1960 N) per line and per storey.
// Results in calc::loads().
#include <cstdint>

namespace calc {

// Base strength of one metre of wall of multiplier 1, N.
constexpr float kWallStrengthPerMetre = 1960.0f;

// Enters a wall length under a multiplier in one list of a line: added to the entry whose
// multiplier differs by less than 0.0001, else appended. A multiplier below 0.0001 in magnitude
// is not entered.
void AddPointLoad(int16_t storey, int16_t direction, int16_t line, int16_t list, float multiplier,
                  float length);

// Sorts the lists of every line with walls by ascending multiplier.
void SortLineWallLists();

// Rebuilds PointLoadTable from the bearing walls and sums the quantities and strengths.
void GatherLineWalls();

}  // namespace calc
