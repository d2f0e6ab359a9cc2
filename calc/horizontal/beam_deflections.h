#pragma once
// Deflections of the design beams that carry the vertical forces of bearing walls above them,
// per grid node, and the walks along the cell map that find the beam spans under a wall.
// Lengths of the point-deflection formulas are in cm, forces in N, I in cm4, E in N/cm2.
#include <cstdint>

namespace calc {

// Re-creates BeamDeflectionTable and LoadedBeamFlags and fills them for every beam level
// LowestStorey..TopStorey - 1 from the beam node forces.
void BuildBeamDeflectionTables();
// The deflections of the design beams of one level for the lines of one family.
void AccumulateBeamDeflections(int16_t level, int16_t family);

// Young's modulus of a timber kind as the deflections take it (with the general items' factor
// on it), N/cm2.
float BeamYoungModulus(int16_t timberKind);

// Simply supported span L = a + b, load P at a from the start: the deflection at x.
float SimpleBeamPointDeflection(int16_t kind, float p, float a, float b, float x, float inertia,
                                float modulus);
// Back span L between supports, load P at c beyond the near support; x from the far support.
float OverhangPointDeflection(float p, float l, float c, float x, float inertia, float modulus);
// Free end at x = 0, load P at a from it, fixed end at L = a + b.
float CantileverPointDeflection(float p, float a, float b, float x, float inertia, float modulus);

// Length (m) of the beam run through quarter point (x, y) of the level along the beam direction;
// 0 when no beam runs through the point.
float BackSpanLength(int16_t level, int16_t direction, int16_t x, int16_t y);

// The span of beams (or sills or walls) along `direction` through quarter point (x, y): its
// ends as quarter coordinates along the direction and their distances from the point (m).
struct SupportingSpan {
    int16_t Low = 0;
    int16_t High = 0;
    float LowDistance = 0;
    float HighDistance = 0;
};
SupportingSpan FindSupportingSpan(int16_t level, int16_t direction, int16_t x, int16_t y);

}  // namespace calc
