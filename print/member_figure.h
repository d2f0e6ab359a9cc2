#pragma once
// Figures of the secondary members that the sub program designs: posts and studs, horizontal
// members (purlins, ridge beams, joists, beams, cantilevers, overhanging and wind beams) and
// rafters, each with its supports, loads, a dimension line and short labels.
//
// Each is drawn beside the design text just printed, in the area of print/side_figure.h that
// begins `linesBack` lines above the print position, and leaves the print position where it
// found it. Only position / span enters the geometry (0 when the span is 0); lengths reach the
// paper as labels rounded to whole numbers. Other inputs are drawn as they come.
#include <cstdint>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace print {

// Post kinds: below 48 a variant (0 plain, 1 pinned with wind, 2 tall with wind); from 48 on
// a post whose bit 0 (of kind - 48) adds wind and bit 1 a point load.
constexpr int16_t kPostPlain = 0;
constexpr int16_t kPostStud = 1;
constexpr int16_t kPostTall = 2;
constexpr int16_t kPostBase = 48;
constexpr int16_t kPostWindBit = 1;
constexpr int16_t kPostPointLoadBit = 2;

// Horizontal members.
constexpr int16_t kPurlinBothPinned = 0;
constexpr int16_t kPurlinCantilever = 1;
constexpr int16_t kPurlinCantileverLoaded = 2;
constexpr int16_t kPurlinOverhang = 3;
constexpr int16_t kPurlinOverhangLoaded = 4;
constexpr int16_t kPurlinBothPinnedLoaded = 5;

// Rafters: ordinary, at the eaves, and on an inner support.
constexpr int16_t kRafterPinned = 0;
constexpr int16_t kRafterEaves = 1;
constexpr int16_t kRafterInnerSupport = 2;

// In a printer run, after writing out the waiting report lines.
void DrawPostFigure(int16_t kind, float span, float position, int16_t showValues,
                    int16_t linesBack);
void DrawPurlinFigure(int16_t kind, float span, float position, int16_t showValues,
                      int16_t linesBack);
void DrawRafterFigure(int16_t kind, float span, float position, float slope, int16_t linesBack);

// The same on a given surface with given measures; the caller has written out its lines.
void DrawPostFigure(platform::PrinterSurface& printer, const ReportMeasures& measures, int16_t kind,
                    float span, float position, int16_t showValues, int16_t linesBack);
void DrawPurlinFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                      int16_t kind, float span, float position, int16_t showValues,
                      int16_t linesBack);
void DrawRafterFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                      int16_t kind, float span, float position, float slope, int16_t linesBack);

}  // namespace print
