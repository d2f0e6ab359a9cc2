#pragma once
// Wind storey forces: the design velocity pressure of the site, the height factor Kz and force
// coefficient Cf of every wind-exposed part (with the formula text of an automatic Cf), the part
// and storey forces, the cumulative storey wind shears and their ratios to the wall strengths.
// Results in calc::loads().
#include <cstdint>
#include <string>

namespace calc {

// Checks the wind inputs before a calculation: a terrain category outside 1..4 is an input
// error. Writes an error line per fault and returns their number.
int16_t CheckWindInputs();

// q = 0.6 x E x V0^2 x wind grade factor, with E, Er, Gf and the terrain values kept.
float ComputeVelocityPressure();
// Kz of the storeys, the roof and both penthouse parts.
void ComputeWindHeightFactors();

struct WindCoefficient {
    float value = 0;
    std::string text;  // the formula the report prints
};
// Cf of the roof (kind 0) or the penthouse roof (kind 1) in direction d.
WindCoefficient RoofWindCoefficient(int16_t kind, int16_t direction);

// Every wind quantity of the pass.
void ComputeWindForces(int16_t pass);

}  // namespace calc
