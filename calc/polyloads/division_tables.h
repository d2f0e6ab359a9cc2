#pragma once
// The edge list of the merged load areas that the polygon floor division leaves for the
// drawing lines of each level (polyLoads().LoadAreaEdges). It is dimensioned by the first
// division after start-up and grows as edges are added; later divisions only empty it.
#include <cstdint>

#include "geometry/predicates.h"
#include "geometry/region.h"

namespace calc {

// Entries the edge list starts with and grows by.
constexpr int32_t kLoadAreaEdgeStep = 500;

// Empties the edge list for a new division; the first call after start-up dimensions it with
// entries 0..kLoadAreaEdgeStep.
void ClearLoadAreaEdges();

// Stores the edge at entry LoadAreaEdgeCount and counts it; when the count then exceeds the
// capacity, the capacity grows by kLoadAreaEdgeStep, keeping the entries.
void AddLoadAreaEdge(int16_t level, const geometry::Point& start, const geometry::Point& end);

// Lists the edges of every member's load areas: all areas of one carrying member on one level
// (every floor kind, division code, pass and side) united into one region, whose rings' edges
// are added once each, in the order of the members' first records.
void ListMemberAreaEdges();

// Whether a partition of this floor-kind code counts as floor: the floor kind and the user
// floor kinds.
bool IsFloorKind(int16_t kind);
// Whether a partition of this floor-kind code is a roof (with or without ceiling), whose
// outline spans get eaves.
bool IsRoofKind(int16_t kind);

// Unites a floor partition's outline into the level's floor area (a copy when the area is still
// empty). An empty outline leaves the area as it is.
void AddToLevelFloorArea(int16_t level, const geometry::Region& outline);

}  // namespace calc
