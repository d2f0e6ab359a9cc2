#pragma once
// The unit shear strength of every grid cell of one storey's floor or roof plane, as the
// floor-diaphragm check and the wall-line tables read it.
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct DiaphragmGridState {
    // (X cell 0..MaxGrid, Y cell 0..MaxGrid): allowable unit shear of the cell's floor, -1
    // where the cell has no floor. Rebuilt for one storey at a time.
    core::Table<float, 2> DiaphragmCellGrid;
};

DiaphragmGridState& diaphragmGrid();
// Empty grid.
void ResetDiaphragmGrid();

// Fills DiaphragmCellGrid for the plane of a storey (level = storey): each floor cell takes its
// own shear strength or, where that is -1, the default of roof-like and outdoor cells or that
// of floors. Also sets the shear strength of the level's cells without a floor to 0 and the
// region index of every cell of the level to 0.
void InitDiaphragmGrid(int16_t storey);

}  // namespace calc
