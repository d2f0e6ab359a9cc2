#pragma once
// The joints where a compression brace of a storey below the top ends at a through column (or
// through strut) and a horizontal member ends there: each with the tension TN1 of the floor
// diaphragm's perimeter member (walls on the outline only) and TN2 = the compression brace's
// wall multiplier x 1960 N/m x the wall's length. Records live in calc::horizontal().
#include <cstdint>

namespace calc {

// Wall multiplier base P0 of TN2, N/m.
constexpr float kBraceJointBaseStrength = 1960.0f;
// The list grows by this many records.
constexpr int16_t kBraceEndJointStep = 50;

// Capacity at least 50, the list re-created empty with entries 0..capacity.
void InitBraceEndJoints();
// Rebuilds the list from the bearing walls of storeys LowestStorey..TopStorey - 1; reads
// JointForces of the diaphragm check that has just run.
void CollectBraceEndJoints();
// Appends one record; TN1 from JointForces when the wall lies on the outline (sideCode not 0).
void AddBraceEndJoint(int16_t storey, int16_t direction, int16_t line, int16_t endIndex,
                      int16_t side, float multiplier, float length, int16_t sideCode);

}  // namespace calc
