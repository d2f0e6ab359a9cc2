#pragma once
// The whole plan repainted from the tables in a fixed layer order, and the crosshair cursor
// drawn with exclusive-or on top of it; with the small steps of the repaint: floor outline,
// horizontal corner braces, the through columns of the level above and the kept selection box.
#include <cstdint>

namespace ui {

// Repaints the plan picture and both rulers for the current level. With RedrawHoldCount set it
// only erases the crosshair.
void redraw();

// 0 draws the crosshair at (or moves it to) LastMouseX/Y; any other value erases it. Nothing
// while CrosshairMode is 0.
void DrawHLC(int16_t eraseFlag);

// Floor-outline segments first..last of the current level: mode 1 draws, any other erases.
void DrawFloorOutline(int first, int last, int16_t mode);

// The horizontal corner braces of the current level (blue, 230 twips along each axis).
void DrawHorizontalBraces();

// Yellow crosses on the through columns of `level` (redraw passes the level above).
void MarkThroughColumns(int16_t level);

// The kept selection rectangle, dashed, while SelectionBoxShown.
void DrawSelectionBox();

}  // namespace ui
