#pragma once
// Coordinates of the framing plan: model metres (y up), grid indices and quarter-grid
// positions (line k is 4k), twips of the plan picture (y down) and pixels, in the three grid
// modes (1 every bay the same length, 2 to scale, 3 to scale with the axis bends). Reads the
// scale and offsets of planWindow() and the grid of core::plan(); Grid2ScaleSet fills the
// window's tables of grid-line positions.
//
// Conversions to integers take the nearest integer, halves to the even neighbour.
#include <cstdint>

namespace ui {

struct PlanPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PlanPoint&) const = default;
};

// GridScreenX/Y and GridPixelX/Y for lines 1..MaxGrid from PlanScale, PlanOffsetX/Y and the
// grid; then GridScreenX(0) = 0 and GridScreenY(0) = the plan picture's height in twips.
void Grid2ScaleSet();

int32_t ModelXToScreen(float x);
int32_t ModelYToScreen(float y);
int32_t ModelXToPixel(float x);
int32_t ModelYToPixel(float y);

// The bent grid point (i, j) in twips or in pixels; (0, 0) outside grid mode 3.
PlanPoint GridPointToScreen(int16_t i, int16_t j);
PlanPoint GridPointToPixel(int16_t i, int16_t j);

// The grid line nearest a screen position, 0..MaxGrid (0 and values above GridCount are off
// the grid).
int16_t ScreenXToGridLine(int32_t x);
int16_t ScreenYToGridLine(int32_t y);

// The quarter-grid position of a screen position: 4k on line k, 4k - 1 / 4k + 1 just before or
// after it; 0 off the grid.
int16_t ScreenXToQuarter(int32_t x);
int16_t ScreenYToQuarter(int32_t y);

}  // namespace ui
