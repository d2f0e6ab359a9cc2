#pragma once
// The roof's outline in a section along each grid direction: the positions where it starts,
// breaks and ends, and its height above the eaves at each (mm). The results live in
// calc::horizontal().
#include <array>
#include <cstdint>
#include <vector>

namespace calc {

// Covered spans per direction 0..1 and span -1..MaxGrid + 2.
struct WallSpanTable {
    std::array<std::vector<char>, 2> Covered;
    explicit WallSpanTable(int maxGrid);
    bool At(int direction, int span) const;
    void Set(int direction, int span);
};

// Builds RoofProfilePositions, RoofProfileHeights and RoofProfileCount for both directions.
void BuildRoofProfile();
// Inserts a position into the ascending points of the direction; an equal point or a position
// beyond every point leaves them as they are.
void InsertProfilePoint(int16_t direction, int32_t position);
// Marks in the table the spans that the walls and bearing walls of the storey cover.
void MarkWallSpans(int16_t storey, WallSpanTable& table);

}  // namespace calc
