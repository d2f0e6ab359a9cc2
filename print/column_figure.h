#pragma once
// The small figure of a designed column in its design model: the column, its buckling
// length "Lk", the axial force "N" and, for a column that also takes wind pressure, pin
// supports at both ends and the wind load "ω" as a row of half-circles.
#include <cstdint>

#include "platform/printer_surface.h"

namespace print {

// Kinds of the column figure.
constexpr int16_t kColumnFigureAxial = 0;      // axial force only
constexpr int16_t kColumnFigureAxialWind = 1;  // axial force and wind pressure

// Draws the figure with its anchor linesUp report lines above the current print position,
// in a box of 24 report columns by 8 report lines whose left reference is 14 columns from the
// left edge. charWidth and lineHeight are the report's character width and line height in
// the surface's units. The print position is left where it was (rounded to whole units) and
// the line width stays at 1/300 inch. Checks for a cancelled print run between strokes.
void DrawColumnFigure(platform::PrinterSurface& printer, int16_t kind, int16_t linesUp,
                      float charWidth, float lineHeight);

// In a printer run, beside the column's lines: writes out the report lines still waiting,
// then draws on the run's printer with the run's column width and line height.
void DrawColumnFigure(int16_t kind, int16_t linesUp);

}  // namespace print
