#pragma once
// Required wall length per floor area of the wall-quantity rules (m per m2), by storey count,
// storey, roof weight and heavy-snow area, into calc::driver().WallQuantityFactors.

namespace calc {

// Writes the entries of the current snow state for one to three storeys; the entries of the
// other snow state keep their values and four storeys have none (0).
void SetWallQuantityFactors();

}  // namespace calc
