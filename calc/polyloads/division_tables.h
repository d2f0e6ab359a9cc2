#pragma once
// The edge list of the merged load areas that the polygon floor division leaves for the
// drawing lines of each level (polyLoads().LoadAreaEdges). It is dimensioned by the first
// division after start-up and grows as edges are added; later divisions only empty it.
#include <cstdint>

#include "geometry/predicates.h"

namespace calc {

// Entries the edge list starts with and grows by.
constexpr int32_t kLoadAreaEdgeStep = 500;

// Empties the edge list for a new division; the first call after start-up dimensions it with
// entries 0..kLoadAreaEdgeStep.
void ClearLoadAreaEdges();

// Stores the edge at entry LoadAreaEdgeCount and counts it; when the count then exceeds the
// capacity, the capacity grows by kLoadAreaEdgeStep, keeping the entries.
void AddLoadAreaEdge(int16_t level, const geometry::Point& start, const geometry::Point& end);

}  // namespace calc
