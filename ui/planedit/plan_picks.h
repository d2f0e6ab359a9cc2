#pragma once
// The member under a point of the plan picture (twips of the picture, the units of
// GridScreenX/Y): one pick per member table of the level being edited. Each scans its table
// from entry 0 and gives the first member that passes, -1 when none; nothing is changed.
//
// A straight member matches when the point's quarter-grid position across it equals the
// member's line and lies strictly between its ends along it: a point on the band of an end
// line misses, one on the band of a line the member passes picks it. An oblique member matches
// when a cross segment of 120 twips each side of the point crosses it.
#include <cstdint>

namespace ui::planedit {

// Beams of the level. General, projecting and log beams (kinds 1, 4, 8) are drawn beside their
// line: their band across lies 45 twips to the right of an X line and 45 above a Y line.
int16_t PickBeamAt(int32_t x, int32_t y);
// Non-bearing walls of the storey; -1 off the storeys.
int16_t PickWallAt(int32_t x, int32_t y);
// Line loads of the level, drawn 90 twips left of an X line and 90 below a Y line.
int16_t PickLineLoadAt(int32_t x, int32_t y);
// Bearing walls of the storey; -1 off LowestStorey..TopStorey. Mode 1 picks by the brace mark
// (165 twips left of / above the wall, within 200 twips of its middle) and only walls that
// carry a brace.
int16_t PickBearingWallAt(int16_t mode, int32_t x, int32_t y);
// The grid cell (i, j) between lines i, i + 1 and j, j + 1 whose joist panel holds a floor;
// false on a grid line's band or for a cell without a floor.
bool PickJoistPanelAt(int32_t x, int32_t y, int16_t& i, int16_t& j);
// Floor-outline segments of the level; a segment on line k is picked from its band up to the
// band of line k + 1.
int16_t PickFloorSegmentAt(int32_t x, int32_t y);

}  // namespace ui::planedit
