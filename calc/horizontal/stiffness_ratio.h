#pragma once
// Stiffness ratio Rs of every storey: its inverse drift angle over the mean of the storeys'
// inverse drift angles, lower limit 0.6. The calculation computes the ratios right after the
// storey drifts (so the summary sheet never reads stale ones); the secondary-design report
// section prints them with their check.
//
// Index conventions: direction 0 X, 1 Y; kind 0 loading in the positive sense, 1 in the
// negative sense, 2 a third strength basis of the shear ratio (computed, never printed).
#include <cstdint>
#include <string>

#include "core/checked_table.h"

namespace calc {

struct StiffnessRatioState {
    StiffnessRatioState();
    // Rs per (storey 0..4, direction, kind); only the storeys of the mean are written, the
    // others keep what they held.
    core::Table<float, 3> StiffnessRatios;
    // Mean inverse drift angle per (direction, kind).
    core::Table<float, 2> MeanInverseDriftAngles;
};

StiffnessRatioState& stiffnessRatios();
void ResetStiffnessRatios();

// First storey of the mean: a concrete ground storey takes no part in it, a steel one does.
int16_t StiffnessRatioFirstStorey();

// Nothing unless a direction is designed by route 2. For a concrete or steel ground storey,
// storey 1's inverse drift angles (second drift variant) become its height over the entered
// displacement; then the means over the storeys of the mean and the ratios Rs.
void ComputeStiffnessRatios();

// The stiffness-ratio table of the secondary-design section, headed by `section` (the
// subsection number with its trailing point). Prints only what ComputeStiffnessRatios left;
// nothing unless a direction is designed by route 2. A ratio below 0.6 is marked NG and,
// while the report goes to the work files, counted and logged as a warning.
void PrintStiffnessRatio(const std::string& section);

}  // namespace calc
