#pragma once
// Required wall quantities and the share of each grid line in the storey shear.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Required wall lengths against wind.
void ComputeWindRequiredWallLengths();
// Required wall lengths against earthquakes from the wall-quantity factors.
void ComputeSeismicRequiredWallLengths();
// Ratios of existing to required wall quantity.
void ComputeWallQuantityRatios();
// Share of each grid line in the storey shear.
void ComputeLineShearShares();

}  // namespace calc
