#pragma once
// What the small figures beside the report text share: the report's measures they lay
// themselves out in, the run-level frame that writes out the waiting report lines first, and
// the figure area of the foundation and secondary-member figures.
//
// The foundation and secondary-member figures read nothing but the printer surface and these
// measures, so that the sub program draws them with the same code.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/printer_surface.h"

namespace print {

// One half-width report column and one report line, in the surface's units.
struct ReportMeasures {
    float charWidth = 0;
    float lineHeight = 0;
};

// In a printer run: writes out the report lines still waiting, so that the print position
// lies under the last printed line, then hands the run's printer and measures to `draw`.
// A run without a printer is the printer error.
void DrawBesideReportText(
    const std::function<void(platform::PrinterSurface&, const ReportMeasures&)>& draw);

// The area of a foundation or secondary-member figure: 24 columns wide, 12 lines high (the
// beam figure: 8), its left edge 10 columns and 100 units right of the printer's origin, its
// top `linesBack` lines above the print position. A figure point (x, y), fractions of the
// area, lies at (X0 + x·W, Y0 + y·H), where the reference line Y0 lies half the height less
// 2 lines below the top (4 lines for 12).
//
// Making the area remembers the print position (rounded to whole units), moves the vertical
// position to the top and sets the line width to 1/300 inch; Restore() puts the position back.
class SideFigureArea {
  public:
    SideFigureArea(platform::PrinterSurface& printer, const ReportMeasures& measures,
                   int16_t linesBack, int16_t heightLines = 12);

    platform::PrinterSurface& Printer() { return p_; }
    float C() const { return c_; }   // one column
    float Hl() const { return h_; }  // one line
    float X0() const { return x0_; }
    float Y0() const { return y0_; }
    float W() const { return w_; }
    float H() const { return hh_; }
    float X(float x) const { return x0_ + x * w_; }
    float Y(float y) const { return y0_ + y * hh_; }

    // Lines between figure points; a chain joins each point to the next.
    void Line(float xa, float ya, float xb, float yb);
    void Chain(std::initializer_list<platform::PointF> points);
    // A closed triangle through three figure points, the first the supported one.
    void Pin(platform::PointF a, platform::PointF b, platform::PointF c);
    // Text with its top-left corner at printer coordinates.
    void Text(float left, float top, const std::string& text);
    // An arc of the ellipse about the printer point (cx, cy) with half-axes rx, ry, running
    // anticlockwise on the page from angle a0 to a1 (radians, from the direction of x).
    void Arc(float cx, float cy, float rx, float ry, double a0, double a1);

    void Restore();

  private:
    platform::PrinterSurface& p_;
    float c_, h_;
    float savedX_, savedY_;
    float x0_, y0_, w_, hh_;
};

}  // namespace print
