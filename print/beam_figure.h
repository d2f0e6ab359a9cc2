#pragma once
// The small elevation of a designed beam beside its report text: the beam as a bar with its
// supports, distributed loads as rows of half-circles, point loads as arrows "P1", "P2", ...
// and dimension lines with the lengths in centimetres. One drawing, two renderings: a figure
// file "hr<n>.WMF" in the work folder (core::WorkFilesFolder) for a report written to the work
// files, and the same figure straight on the printer in a printed report.
#include <cstdint>
#include <vector>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace print {

// The beam figures of a report written to the work files: the report line of each figure's
// top edge, by figure number, and how many figures have been written (the next number). The
// report run sizes and clears them when it starts.
struct BeamFigureTable {
    std::vector<int32_t> BeamFigureLines;
    int16_t BeamFigureCount = 0;
};
BeamFigureTable& beamFigureTable();

// Arguments shared by both renderings:
// - loadCount: how many entries of the current beam's load list belong to the beam;
// - kind: the beam's kind code (bit 256: cantilever; 272 fixed at the start, 288 at the end);
// - direction: 0 along X, 1 along Y, 2 oblique; line: the grid line in the other direction
//   the beam lies on; start, end: grid line indexes of its ends along its direction;
// - span in cm;
// - pointLoads: a flag per grid line index along the beam; -1 marks a point load there, any
//   other non-zero value a break of the dimension line (indexes past the vector read 0);
// - outline: 0 the full figure, non-zero the outline only (no loads, point loads, upper
//   dimension line nor partial lengths).

// Takes the next figure number n, notes reportLine (the report line the figure's top edge
// lies on) for it and writes "hr<n>.WMF" in the work folder: a placeable metafile whose
// picture spans x -20..220 and y -120..120 in figure units (the beam from 0 to 200 on y 0),
// with no pen nor font of its own. A figure that cannot be written leaves no file of its
// number and a Warning line in the message log naming it; the report goes on.
void WriteBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span, const std::vector<int16_t>& pointLoads,
                     int32_t reportLine, int16_t outline);

// In a printer run: writes out the waiting report lines, then draws the figure on the run's
// printer, anchored linesUp report lines above the print position (negative: below), and
// leaves the print position where it found it. A stopped print run ends the figure with the
// print-cancelled error.
void PrintBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span, const std::vector<int16_t>& pointLoads,
                     int16_t linesUp, int16_t outline);

// The same on a given surface with given measures; the caller has written out its lines. The
// figure takes 24 columns by 8 lines; its axis lies 2 lines below the anchor.
void DrawBeamFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                    int16_t loadCount, int16_t kind, int16_t direction, int16_t line, int16_t start,
                    int16_t end, float span, const std::vector<int16_t>& pointLoads,
                    int16_t linesUp, int16_t outline);

}  // namespace print
