#pragma once
// Drawing lines of the polygon floor division: the edges of every member's merged load areas on
// one level (polyLoads().LoadAreaEdges) become a clean set of lines - collinear edges that
// overlap, touch or lie within 100 units of each other merged, an edge two areas share drawn
// once - stored per level in polyLoads().LoadAreaPolygons. The distribution diagram and the plan
// figure draw them.
//
// Invariant of a level's lines (entries 0..count - 1): an axis-parallel line runs in increasing
// x or y; an oblique line starts at its end with the smaller x.
#include <cstdint>

namespace calc {

// Entries the line table starts with and grows by (shared by all levels).
constexpr int16_t kLoadAreaLineStep = 500;

// Empties every level's lines for a new division; the first call after start-up dimensions the
// table with entries 0..kLoadAreaLineStep per level. Later calls keep the grown capacity.
void ClearLoadAreaLines();

// Stores the line at entry LoadAreaPolygonCount[level] and counts it; when the count then exceeds
// the capacity, the capacity of every level grows by kLoadAreaLineStep, keeping the lines.
void AddLoadAreaLine(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Appends the drawing lines of the level's load-area edges: horizontal runs, then vertical
// runs, then oblique lines.
void BuildLoadAreaLines(int16_t level);

}  // namespace calc
