#pragma once
// Torsion correction of the allowable-stress route: line stiffness and centres of rigidity per
// storey, result family A (whose walls resist the load, loading direction A xor 1), summed
// family X, case (0 wind, 1 earthquake) and sense; the eccentric distances, torsional
// stiffness, elastic radii and eccentricity ratios; and the correction factor of every line.
#include <cstdint>

namespace calc {

// Every combination: case outermost, storeys from the top, then A, sense, and the parallel
// family before the crossing one (which reads the centre the parallel call has just stored).
void ComputeAllLineStiffness();
// One combination; the number of passes it ran (1 for X = A, up to 5 for the crossing walls,
// whose senses follow the side of the reference position each wall line lies on).
int16_t ComputeTorsionLineStiffness(int16_t storey, int16_t a, int16_t x, int16_t loadCase,
                                    int16_t sense);
// e, J, re and Re of every storey, MaxEccentricityRatio from the earthquake case, then the
// torsion-correction modes.
void ComputeTorsionEccentricity();
// TorsionCorrectionFactor of every line 0..extent of the result family.
void ComputeTorsionFactors();

}  // namespace calc
