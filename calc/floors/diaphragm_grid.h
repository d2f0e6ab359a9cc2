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
    // The same cells: non-zero where polygon floor panels of the plane cover a cell that has no
    // floor code of its own. Valid for PanelLevel only.
    core::Table<uint8_t, 2> PanelFloorCells;
    int16_t PanelLevel = -1;
    // The same cells: the region of equal unit shear strength each floor cell lies in, numbered
    // from 1 by the diaphragm check (0 none).
    core::Table<int16_t, 2> CellRegions;
};

// Fills the DiaphragmCellGrid of `grid` (the run's) for the plane of a storey (level = storey):
// each floor cell takes its own shear strength or, where that is -1, the default of roof-like
// and outdoor cells or that of floors; no cell is in a region yet. Also sets the shear strength
// of the level's cells without a floor to 0.
//
// The polygon floor panels of the level are then laid into the cells without a floor code: a
// cell that the level's panels cover wholly (together, where several share it) is a floor cell
// of the plane and takes the strength of a panel covering it - the panel's own, or for -1 the
// default of the panel's kind by the rule of the cells - the smallest where several panels
// share the cell. A cell that panels cover only in part is no floor of the plane: a section
// across it counts none of it, as a section across a cell without a floor code.
void InitDiaphragmGrid(DiaphragmGridState& grid, int16_t storey);

// Whether cell (i, j) of the plane of the level holds a floor: a floor code of its own or, when
// `grid` was last built for that level, polygon floor panels covering it wholly.
bool DiaphragmCellHasFloor(const DiaphragmGridState& grid, int16_t level, int i, int j);

}  // namespace calc
