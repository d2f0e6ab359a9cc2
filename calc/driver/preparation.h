#pragma once
// Preparation of a calculation: the run state reset and the tables every calculation step
// reads, derived from the general items and the plan (storey levels and heights, load-case
// texts and factors, wall-quantity factors, timber kinds and floor kinds in use, beam level
// names). Everything is recomputed at every call; the results live in calc::driver().
#include <cstdint>
#include <string>

#include "core/checked_table.h"

namespace calc {

// Resets the run state and derives every table of the preparation, in the order the
// calculation steps rely on.
void PrepareCalculation();

// Levels above ground of every storey from the storey heights, the eaves and the maximum
// height: StoreyLevels, StoreyTopLevels, StoreyLevelsLessFloor, StoreyMidHeights and the
// penthouse heights.
void ComputeStoreyLevels();

// The required wall length per floor area of the storeys of one- to three-storey buildings,
// for the current heavy-snow state (the entries of the other state keep their values).
void SetWallQuantityFactors();
// Index of WallQuantityFactors for N storeys, storey s, heavy roof and heavy snow (0 or 1).
int WallQuantityFactorIndex(int storeys, int storey, int heavyRoof, int heavySnow);

// Timber kinds in use (-1) and not (0) for kinds 1..12. Mode 0 (a calculation) counts the
// kinds the beam design may choose from and the live beams; mode 1 (a report) counts the
// beam-design spans in effect instead.
void MarkUsedTimberKinds(int16_t mode, core::Indexed<int16_t, 1, 12>& flags);

// Names of the horizontal members per level.
void SetBeamLevelNames();

// Full-width form of 0..10 ("０".."９", "１０"), as the grade names of the choice lists.
std::string FullWidthNumber(int n);

}  // namespace calc
