/*
 * Draws small figures into the space beside report text that is already placed.
 * DrawBesideReportText flushes the waiting lines and passes the printer and measures to a
 * callback, where a SideFigureArea can turn fractions of its box into page coordinates. Drawing
 * moves the surface's print position, so Restore has to be called at the end; no destructor does
 * it.
 */
#include "print/side_figure.h"

#include <cmath>

#include "core/numbers.h"
#include "core/printer_lines.h"
#include "core/run_error.h"
#include "report_engine/line_engine.h"

namespace print {

namespace {
// Run-time error of a printer that cannot be used.
constexpr int kSideFigurePrinterError = 482;
}  // namespace

void DrawBesideReportText(
    const std::function<void(platform::PrinterSurface&, const ReportMeasures&)>& draw) {
    // Has to come before draw: SideFigureArea measures upwards from CurrentY, which is right only
    // once the waiting lines are out.
    report::engine::FlushReportBlock();
    report::engine::LineEngine& e = report::engine::lineEngine();
    if (e.Printer == nullptr)
        throw core::RunError(kSideFigurePrinterError, "プリンタに問題があります。");
    draw(*e.Printer, ReportMeasures{e.PrintCharWidth[0], e.PrintLineHeight});
}

SideFigureArea::SideFigureArea(platform::PrinterSurface& printer, const ReportMeasures& measures,
                               int16_t linesBack, int16_t heightLines)
    : p_(printer), c_(measures.charWidth), h_(measures.lineHeight) {
    savedX_ = static_cast<float>(core::ToLong(p_.CurrentX));
    savedY_ = static_cast<float>(core::ToLong(p_.CurrentY));
    p_.CurrentY = savedY_ - static_cast<float>(linesBack) * h_;
    w_ = 24 * c_;
    hh_ = static_cast<float>(heightLines) * h_;
    x0_ = 10 * c_ + 100;
    // For 8 lines Y0 lies 8/2 - 2 = 2 lines below the top, so y from -0.25 to 0.75 covers the
    // area.
    y0_ = p_.CurrentY + hh_ / 2 - 2 * h_;
    core::SetPrinterLineWidth(p_, 1);
}

void SideFigureArea::Line(float xa, float ya, float xb, float yb) {
    p_.Line(X(xa), Y(ya), X(xb), Y(yb));
}

void SideFigureArea::Chain(std::initializer_list<platform::PointF> points) {
    std::vector<platform::PointF> onPage;
    onPage.reserve(points.size());
    for (const platform::PointF& q : points) onPage.push_back({X(q.x), Y(q.y)});
    p_.Polyline(onPage);
}

void SideFigureArea::Pin(platform::PointF a, platform::PointF b, platform::PointF c) {
    Chain({a, b, c, a});
}

void SideFigureArea::Text(float left, float top, const std::string& text) {
    p_.CurrentX = left;
    p_.CurrentY = top;
    p_.Print(text);
}

void SideFigureArea::Arc(float cx, float cy, float rx, float ry, double a0, double a1) {
    // The page's y grows downwards: an anticlockwise angle lifts the point.
    const auto rayX = [&](double a) { return static_cast<float>(cx + rx * std::cos(a)); };
    const auto rayY = [&](double a) { return static_cast<float>(cy - ry * std::sin(a)); };
    // The ends are given as points on the ellipse: from 0 to π/2 they are (cx + rx, cy) and (cx,
    // cy - ry), the upper right quarter.
    p_.Arc(cx - rx, cy - ry, cx + rx, cy + ry, rayX(a0), rayY(a0), rayX(a1), rayY(a1));
}

void SideFigureArea::Restore() {
    p_.CurrentX = savedX_;
    p_.CurrentY = savedY_;
}

}  // namespace print
