#pragma once
// Walks along the grid cell map of the framing-plan check.
#include <cstdint>

namespace calc {

// From the quarter-grid point (qx, qy) of the level, walks one grid (4 quarter units) at a time
// towards - and + along direction 0 (X) or 1 (Y) while a beam, sill or wall along that
// direction runs on through the reached point; the first points where none does are the two
// ends (quarter coordinates along the direction). The lengths are the distances in m from the
// point's grid node to the nodes of the ends. Another direction gives the internal error 470
// (a line in the message log) and leaves the outputs unchanged; a walk that reaches the edge of
// the map gives 470 and stops there, so that end lies outside the map.
void FindBeamSpanEnds(int16_t level, int16_t direction, int16_t qx, int16_t qy, int16_t& minusEnd,
                      int16_t& plusEnd, float& minusLength, float& plusLength);

// Follows the load-passing (cantilever) mark at (qx, qy) of the level to the node that receives
// the load: the first point beyond the run of equal marks, rounded to grid indices (x, y).
// Returns 1 for a run along X, 0 for one along Y. A point without a mark, or a run that reaches
// the edge of the map, gives the internal error 410 (a line in the message log) and returns
// kNoMarkTarget with the outputs unchanged: the caller drops the load it was passing.
constexpr int16_t kNoMarkTarget = -1;
int16_t FollowLoadPassingMark(int16_t level, int16_t qx, int16_t qy, int16_t& x, int16_t& y);

}  // namespace calc
