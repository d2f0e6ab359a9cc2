#pragma once
// Preparation of a calculation: the tables every calculation step reads, derived from the
// general items. The results live in calc::driver().

namespace calc {

// The required wall length per floor area of the storeys of one- to three-storey buildings,
// for the current heavy-snow state (the entries of the other state keep their values).
void SetWallQuantityFactors();
// Index of WallQuantityFactors for N storeys, storey s, heavy roof and heavy snow (0 or 1).
int WallQuantityFactorIndex(int storeys, int storey, int heavyRoof, int heavySnow);

}  // namespace calc
