#include "print/column_figure.h"

#include <cmath>
#include <numbers>

#include "core/message_log.h"
#include "core/printer_lines.h"
#include "print/side_figure.h"

namespace print {

namespace {

// Nearest whole number, halves to the even one.
float Nearest(float v) {
    return std::nearbyint(v);
}

void Triangle(platform::PrinterSurface& p, float xa, float y, float xBase, float halfHeight) {
    p.Polyline({{xa, y}, {xBase, y - halfHeight}, {xBase, y + halfHeight}, {xa, y}});
}

void Label(platform::PrinterSurface& p, float x, float y, const char* text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

}  // namespace

void DrawColumnFigure(platform::PrinterSurface& p, int16_t kind, int16_t linesUp, float charWidth,
                      float lineHeight) {
    const float savedX = Nearest(p.CurrentX);
    const float savedY = Nearest(p.CurrentY);
    p.CurrentY = p.CurrentY - static_cast<float>(linesUp) * lineHeight;

    const float A = 24 * charWidth;    // width unit: 24 report columns
    const float H = 8 * lineHeight;    // height unit: 8 report lines
    const float X14 = 14 * charWidth;  // left reference
    const float Yc = p.CurrentY + H / 2;
    const float xa = X14 + 0.2f * A;  // column axis
    const float yt = Yc - 0.1f * H;   // top of the column
    const float yb = Yc + 0.5f * H;   // bottom

    core::YieldAndCheckAbort();
    core::SetPrinterLineWidth(p, 1);
    p.Line(xa, yt, xa, yb);

    if (kind == kColumnFigureAxialWind) {
        core::YieldAndCheckAbort();
        Triangle(p, xa, yt, X14 + 0.28f * A, 0.05f * H);
        core::YieldAndCheckAbort();
        Triangle(p, xa, yb, X14 + 0.28f * A, 0.05f * H);
    }

    // Buckling length, dimensioned to the right of the column. The label heights here and
    // below are measured with the width unit, as the figure has always been drawn.
    core::YieldAndCheckAbort();
    p.Line(X14 + 0.5f * A, yt, X14 + 0.5f * A, yb);
    p.Line(X14 + 0.3f * A, yt, X14 + 0.55f * A, yt);
    p.Line(X14 + 0.3f * A, yb, X14 + 0.55f * A, yb);
    core::YieldAndCheckAbort();
    Label(p, X14 + 0.55f * A, Yc + 0.2f * A - lineHeight, "Lk");

    // Axial force: an arrow down onto the column's top.
    core::YieldAndCheckAbort();
    p.Line(xa, Yc - 0.4f * H, xa, Yc - 0.2f * H);
    p.Polyline(
        {{X14 + 0.18f * A, Yc - 0.3f * H}, {xa, Yc - 0.2f * H}, {X14 + 0.22f * A, Yc - 0.3f * H}});
    core::YieldAndCheckAbort();
    Label(p, xa - charWidth / 2, Yc - 0.4f * A + lineHeight / 2, "N");

    if (kind == kColumnFigureAxialWind) {
        // Wind load: ten half-circles on the left of the column, from its top to its bottom.
        const float s = Nearest(0.6f * H / 10);
        const float xc = Nearest(xa);
        for (int k = 0; k <= 9; ++k) {
            core::YieldAndCheckAbort();
            const float a = Nearest(-0.1f * H + static_cast<float>(k) * s);
            const float b = Nearest(-0.1f * H + static_cast<float>(k + 1) * s);
            const float cy = Yc + a + (b - a) / 2;
            const float r = s / 2;
            // Counter-clockwise from the top of the circle to its bottom: the left half.
            p.Arc(xc - r, cy - r, xc + r, cy + r, xc, cy - r, xc, cy + r);
        }
        Label(p, X14 + 0.1f * A - 1.5f * charWidth, Yc + 0.2f * A - lineHeight, "ω");
    }

    p.CurrentX = savedX;
    p.CurrentY = savedY;
}

void DrawColumnFigure(int16_t kind, int16_t linesUp) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawColumnFigure(p, kind, linesUp, m.charWidth, m.lineHeight);
    });
}

}  // namespace print
