#pragma once
// Checks of the framing plan on the grid cell map: duplicate columns, joist kinds of the top
// storey and the roof levels, walls standing outside the building, the supports and the
// continuity of columns and struts, the timber kinds of columns, the horizontal members under
// walls and line loads, line loads of value zero, and members of no length or a floor of a
// shear strength no floor has. Errors add to driver().CalcAbort;
// warnings count nothing.
#include <cstdint>

namespace calc {

// Marks the node of every column or strut of the level (0x4000) and deletes an entry that
// stands on a node an earlier entry of the level holds.
void RemoveDuplicateColumns(int16_t level);
// One error for the first panel cell or polygon panel of the level whose kind is floor (床).
void CheckJoistKinds(int16_t level);
// 0, 1 or 2: how many of the two sides of a straight member lie outside the building near the
// end where more do; nothing is sampled for a diagonal member.
int16_t CountOutsideSides(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Warns about walls and bearing walls of the storey whose both sides are outside; with record
// -1 stores the side count in the wall records (0 for partition walls), with 0 clears it.
void WarnWallsOutside(int16_t storey, int16_t record);
// Supports of the columns (levels 1-4) or struts (levels 5-8) of the level on the level below
// them, and the warnings on through columns and struts.
void CheckColumnSupports(int16_t level);
// Errors for columns of the storey whose timber kind is not one of 1-12.
void CheckColumnGrades(int16_t storey);
// True when the straight member on that line lacks a horizontal member of the level under one
// of its grid spans.
bool LacksHorizontalSupport(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Errors for bearing walls, walls and line loads without a horizontal member under them.
void CheckHorizontalSupports();
// Warns about line loads of value zero.
void WarnZeroLineLoads();
// Errors for what the file gave a member that no house has: a wall, bearing wall or beam
// whose two ends are one point, a floor cell or polygon floor whose shear strength is below 0
// (other than the -1 that takes it from the floor kind), or not a number.
void CheckMemberValues();

}  // namespace calc
