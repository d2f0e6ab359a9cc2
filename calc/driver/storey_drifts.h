#pragma once
// Data of the stiffness-ratio check and the drift tables: storey heights for the drift, the
// storey shear ratios per case, the storey drift and inverse drift angle per storey, direction
// and case, and the same per grid line from the line shears and stiffnesses of the torsion
// step. Results in calc::loads().

namespace calc {

void PrepareStoreyDrifts();

}  // namespace calc
