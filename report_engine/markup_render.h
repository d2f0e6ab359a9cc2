#pragma once
// One report line drawn on a printer surface with its inline markup rendered: "~A".."~B"
// raised, "~C".."~D" lowered, "~U".."~V" under a root sign, "~R", "~S" and "~Z" dropped.
// Both report engines (the main program's and the sub program's) print their lines with it,
// each with its own measures.
#include <functional>
#include <string>

#include "platform/printer_surface.h"

namespace report::engine {

struct MarkupMeasures {
    float lineHeight = 0;   // the report line pitch
    float cellAdvance = 0;  // the advance of one byte (one cell)
    float margin = 0;       // x where the line begins
    float rootStart = 0;    // x a root sign starts from when the line has no "~U" before "~V"
};

// Draws `line` (trailing blanks dropped) from the margin at the surface's current y, every
// piece advancing by whole cells (one per CP932 byte; raised and lowered text one per
// character), then moves to the start of the next line. A closing "~B" or "~D" with no opener
// calls `strayCloser`; any other code prints nothing; an opener without its closing code
// prints as text.
void DrawMarkupLine(platform::PrinterSurface& p, const std::string& line,
                    const MarkupMeasures& measures, const std::function<void()>& strayCloser);

// Prints `text` at the current position and moves past it, as PrinterSurface::Print does, and
// draws the vertical arms of its box-drawing characters ("│", "┼", "┃" ...) as rules over their
// glyphs to the top and bottom of the line's cell, whose height is the line pitch `pitch`: the
// vertical rules of consecutive lines so meet, however much taller the pitch is than the
// font's box glyphs. The text and its place stay as they are.
void PrintRuledText(platform::PrinterSurface& p, const std::string& text, float pitch);

// The report font at `size` points: the Gothic face of the settings (the Mincho one when the
// printer refuses it), after two other sizes in a row so that the printer takes a fresh font.
void SetReportFontOn(platform::PrinterSurface& p, float size);

// The surface's font at another size.
void SetSurfaceFontSize(platform::PrinterSurface& p, float size);

}  // namespace report::engine
