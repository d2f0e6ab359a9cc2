#pragma once
// The small elevation of a designed beam beside its report text: the beam as a bar with its
// supports, distributed loads as rows of half-circles, point loads as arrows "P1", "P2", ...
// and dimension lines with the lengths in centimetres. One drawing, two renderings: a figure
// file "hr<n>.WMF" in the working folder for a report written to the work files, and the
// same figure straight on the printer in a printed report.
#include <cstdint>
#include <vector>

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
// lies on) for it and writes "hr<n>.WMF" in the working folder. A file that cannot be
// written is a RunError; no temporary file is left behind.
void WriteBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span,
                     const std::vector<int16_t>& pointLoads, int32_t reportLine,
                     int16_t outline);

// In a printer run: writes out the waiting report lines, then draws the figure on the run's
// printer, anchored linesUp report lines above the print position (negative: below), and
// leaves the print position where it found it.
void PrintBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span,
                     const std::vector<int16_t>& pointLoads, int16_t linesUp, int16_t outline);

}  // namespace print
