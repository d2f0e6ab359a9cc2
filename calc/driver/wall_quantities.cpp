#include "calc/driver/wall_quantities.h"

#include "core/run_error.h"

namespace calc {

void ComputeWindRequiredWallLengths() { core::NotImplemented("ComputeWindRequiredWallLengths"); }
void ComputeSeismicRequiredWallLengths() { core::NotImplemented("ComputeSeismicRequiredWallLengths"); }
void ComputeWallQuantityRatios() { core::NotImplemented("ComputeWallQuantityRatios"); }
void ComputeLineShearShares() { core::NotImplemented("ComputeLineShearShares"); }

}  // namespace calc
