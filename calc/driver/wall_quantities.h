#pragma once
// The wall-quantity check: required wall lengths against earthquake (floor area x unit length)
// and wind (side area x unit length), the existing-to-required ratios, and the share of the
// storey shears each grid line's walls carry. The tables hold storeys 1..3, the range of the
// wall-quantity rules; a fourth storey gets no entry. Results in calc::loads().

namespace calc {

void ComputeWindRequiredWallLengths();
void ComputeSeismicRequiredWallLengths();
void ComputeWallQuantityRatios();
void ComputeLineShearShares();

}  // namespace calc
