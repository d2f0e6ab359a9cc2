#pragma once
// Survey of the grid the members, panels and loads occupy.

namespace calc {

// Fills the per-level extents, panel flags and member planes of calc::driver() and the
// building-wide core::plan().UsedGridExtent from the member tables and floor panels.
void UpdateStoreyExtents();

// Fills core::plan().GridLineInUse: the grid lines that a member end, column, floor-code
// change, line load, floor outline or floor-panel vertex lies on, in the used levels.
void UpdateStoreyExtents2();

}  // namespace calc
