#pragma once
// Report tables of the floor-diaphragm check that show, per storey, line family and wall line,
// where the horizontal loads come from: the earthquake weight items of each line and span, and
// the wind areas, coefficients and forces. Both only print through the report line engine; they
// read the weight items, the wind tables and the storey totals of the torsion correction.

namespace calc {

// Earthquake weight tables of every storey, top storey first.
void PrintLineWeightTable();

// Wind-pressure tables of every storey, top storey first.
void PrintLineWindTable();

}  // namespace calc
