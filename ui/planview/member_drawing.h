#pragma once
// Columns and struts, walls, bearing walls, floors and line loads on the framing plan. Each
// routine draws (cmd 1) or erases (cmd 2: the same figures in the background colour, texts in
// black) an inclusive range of entries of the current level's table; where it takes Dmode,
// bit 0 draws the symbols and bit 1 the labels.
#include <cstdint>
#include <vector>

#include "geometry/region.h"

namespace ui {

// Columns (levels 1-4) and struts (the other levels) as circles, with one label each as the
// column label checks ask.
void DrawHashiraAll(int16_t Dmode, int startP, int endP, int16_t cmd);

// Walls of the current storey: ordinary walls as lines, partition walls as filled bars. Levels
// that are not storeys have none.
void DrawKabeAll(int startP, int endP, int16_t cmd);

// Bearing walls of the current storey: outline, brace mark and exposed-post cross (Dmode bit
// 0), multiplier text (bit 1).
void DrawTKabeAll(int16_t Dmode, int startP, int endP, int16_t cmd);

// One joist-panel cell (x, y) of the current level: mode 1 draws, 2 erases; flags bit 0 the
// joist mark, bit 1 the label.
void DrawJoistPanelCell(int16_t mode, int16_t x, int16_t y, int16_t flags);
// Every cell of the current level: flags 1 the marks in two batches; other flags every cell
// with a floor through DrawJoistPanelCell.
void DrawJoistPanelsAll(int16_t flags);

// Polygon floor panels startP..endP on the current level: Dmode bit 0 outline and hatch,
// bit 1 labels; Ad 1 draws, 2 erases.
void DrawPnetaAll(int16_t Dmode, int startP, int endP, int16_t Ad);

// Line loads first..last on the current level: flags bit 0 the lines, bit 1 the texts;
// colourMode 1 draws, 2 erases.
void DrawLineLoads(int16_t flags, int first, int last, int16_t colourMode);

// The outline of polygon floor panel `panel` in twips of the plan (grid-line positions of its
// vertices, in record order), collinear vertices removed when `simplify`; empty for a panel
// without vertices.
geometry::Ring FloorPanelOutline(int16_t panel, bool simplify);

// Moves every edge of the closed polygon (pixels, y down) by `distance` to its left, seen
// with y up (inwards for a counter-clockwise polygon), and puts the moved corners in place:
// corner i is where moved edges i and i + 1 meet, so the list comes out turned by one place.
// Where two neighbouring edges are parallel the shared corner moves by the distance along
// their common normal.
void OffsetPolygon(std::vector<int32_t>& xs, std::vector<int32_t>& ys, double distance);

}  // namespace ui
