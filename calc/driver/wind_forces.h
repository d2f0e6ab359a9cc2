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

// The design velocity pressure of a site and the terms the reports print. Both programs'
// wind steps compute it here: this step of the main program and the sub program's
// (sub/design/wind_pressure.cpp).
struct SiteWindPressure {
    bool terrainKnown = false;        // the terrain category is one of 1..4
    float Zb = 0, ZG = 0, Alpha = 0;  // the terrain row; 0 for an unknown category
    float MeanHeight = 0;             // H = (eave height + maximum height) / 2
    float GustFactor = 0;   // Gf: its H <= 10 m value, its H >= 40 m value, linear between
    float HeightUsed = 0;   // max(H, Zb)
    float Er = 0;           // 1.7 (max(H, Zb) / ZG)^alpha; 0 for an unknown category
    float E = 0;            // Er^2 Gf
    float GradeFactor = 0;  // WindGradeFactor(grade)
    float q = 0;            // 0.6 E V0^2 x GradeFactor (N/m2)
};
// The factor of a wind-resistance grade: 1.0 for grade 1, 1.2 for grade 2. A grade the law
// does not have (a file may hold one) counts as grade 1, as the general-items windows show it,
// so it never takes the wind load away.
float WindGradeFactor(int16_t grade);
SiteWindPressure ComputeSiteWindPressure(int16_t terrain, float eaveHeight, float maxHeight,
                                         float baseWindSpeed, int16_t grade);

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
