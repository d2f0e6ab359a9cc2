#pragma once
// Seismic storey forces: building height, design natural period, cumulative weights, the
// weight ratios and vertical distribution factors Ai, the shear coefficients Ci, the storey
// shears Qi and design shears eQi, and their ratios to the storeys' wall strengths. Results in
// calc::loads().
#include <cstdint>

#include "datafile/output_file.h"

namespace calc {

// Products of singles, rounded to single once.
float Product2(float a, float b);
float Product3(float a, float b, float c);

// Ai = 1 + (1 / sqrt(alpha) - alpha) x 2T / (1 + 3T).
float AiDistribution(float alpha, float period);

// First step of every pass: everything from the building height to the force per weight.
void ComputeSeismicForces();

// eQi over the storey's wall strength per kind (0, 1 the loading directions, 2 the design
// multiplier); from the second pass on the allowable-stress route divides by the allowable
// strengths for kinds 0 and 1.
void ComputeSeismicShearRatios(int16_t pass);

// The ratios of the two loading directions (kinds 0 and 1) as the calculation output file's
// zoning section lists them: per storey 1-4, X sense 0, X sense 1, Y sense 0, Y sense 1.
datafile::ZoneRatioRows ZoneSectionRatios();

}  // namespace calc
