#include "core/printer_lines.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>
#include <vector>

#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"

namespace core {

namespace {

// Dash and gap lengths in millimetres, alternately drawn and skipped.
// More pattern periods than this on one line means a scale far too coarse for the
// pattern (no printer resolves it): the line is drawn solid instead of in millions of dots.
constexpr double kMaxPeriodsPerLine = 100000;

std::span<const double> Pattern(bool styled, int16_t kind) {
    static constexpr double dashed[] = {3, 1};
    static constexpr double dotted[] = {1, 1};
    static constexpr double dashDot[] = {3, 1, 1, 1};
    if (kind == 2) return dashDot;
    return styled ? dotted : dashed;
}

void Draw(platform::PrinterSurface& p, double x0, double y0, double x1, double y1) {
    p.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
           static_cast<float>(y1));
}

}  // namespace

void SetPrinterLineWidth(platform::PrinterSurface& printer, int16_t width) {
    double t = std::min(printer.TwipsPerPixelX(), printer.TwipsPerPixelY());
    double pixels = width * (1440.0 / 300.0) / t;
    platform::Pen pen = printer.CurrentPen();
    pen.width = std::max<int16_t>(ToShort(std::clamp(pixels, -32768.0, 32767.0)), 1);
    printer.SetPen(pen);
}

void PrintPatternedLine(platform::PrinterSurface& printer, float x0, float y0, float x1, float y1,
                        int16_t kind) {
    if (kind != 1 && kind != 2) {
        printer.Line(x0, y0, x1, y1);
        return;
    }
    // Millimetres in the current scale; magnitudes, so a scale with y upwards still lays
    // the pattern along the line.
    double sx = printer.MillimetreX(), sy = printer.MillimetreY();
    double dx = std::fabs(x0 - x1), dy = std::fabs(y0 - y1);
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return;
    bool xMajor = dx > dy;
    double xs = x0, ys = y0, xe = x1, ye = y1;
    if (xMajor ? x1 < x0 : y1 < y0) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    double ux = (xe - xs) / length * sx, uy = (ye - ys) / length * sy;
    const auto& pattern = Pattern(false, kind);
    auto past = [&](double x, double y) { return xMajor ? x > xe : y > ye; };
    auto main = [&](double x, double y) { return xMajor ? x : y; };

    double periodLength = 0;
    for (double p : pattern) periodLength += p;
    double mainStep = periodLength * std::fabs(xMajor ? ux : uy);
    if (!(mainStep > 0) || (xMajor ? dx : dy) / mainStep > kMaxPeriodsPerLine) {
        printer.Line(x0, y0, x1, y1);
        return;
    }

    double cx = xs, cy = ys;
    for (;;) {
        double before = main(cx, cy);
        for (size_t i = 0; i + 1 < pattern.size(); i += 2) {
            double ex = cx + pattern[i] * ux, ey = cy + pattern[i] * uy;
            if (past(ex, ey))
                Draw(printer, cx, cy, xe, ye);
            else
                Draw(printer, cx, cy, ex, ey);
            cx = ex + pattern[i + 1] * ux;
            cy = ey + pattern[i + 1] * uy;
            if (past(cx, cy)) return;
        }
        // A scale so coarse (or coordinates so large) that the pattern no longer moves
        // along the line: finish it solid rather than loop for ever.
        if (!(main(cx, cy) > before)) {
            Draw(printer, cx, cy, xe, ye);
            return;
        }
    }
}

void PrintStyledLine(platform::PrinterSurface& printer, float x0, float y0, float x1, float y1,
                     int16_t kind) {
    if (kind != 1 && kind != 2) {
        printer.Line(x0, y0, x1, y1);
        return;
    }
    double dx = std::fabs(x0 - x1), dy = std::fabs(y0 - y1);
    if (dx == 0 && dy == 0) return;
    // A line at 45 degrees, and a little beyond, counts as x-major.
    bool xMajor = dx * 1.05 > dy;
    double xs = x0, ys = y0, xe = x1, ye = y1;
    if (xMajor ? x1 < x0 : y1 < y0) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    double s = xMajor ? xs : ys, e = xMajor ? xe : ye;
    double a = xMajor ? printer.MillimetreX() : printer.MillimetreY();
    const auto& pattern = Pattern(true, kind);
    double period = 0;
    for (double p : pattern) period += p * a;
    if (!(period > 0) || !std::isfinite(period) || (e - s) / period > kMaxPeriodsPerLine) {
        printer.Line(x0, y0, x1, y1);
        return;
    }
    // The pattern starts on a multiple of the period near the start, so all lines along
    // the same axis share one grid and continue each other. The integer division uses
    // whole printer units; a coarse scale whose period rounds to 0 uses the exact grid.
    double roundedPeriod = std::nearbyint(period);
    double c = roundedPeriod != 0 ? period * std::trunc(std::nearbyint(s) / roundedPeriod)
                                  : period * std::floor(s / period);
    // Step back on the same grid when the division landed beyond the start (negative
    // coordinates, or a period that is not a whole number of units): the start of the
    // line would otherwise stay undrawn.
    while (c > s) c -= period;

    auto other = [&](double m) {
        return xMajor ? ys + (ye - ys) * (m - xs) / (xe - xs)
                      : xs + (xe - xs) * (m - ys) / (ye - ys);
    };
    auto piece = [&](double m0, double m1) {
        if (xMajor)
            Draw(printer, m0, other(m0), m1, other(m1));
        else
            Draw(printer, other(m0), m0, other(m1), m1);
    };
    for (;;) {
        double before = c;
        for (size_t i = 0; i + 1 < pattern.size(); i += 2) {
            double dash = pattern[i] * a;
            double from = std::max(c, s), to = std::min(c + dash, e);
            if (to > from) piece(from, to);
            c += dash + pattern[i + 1] * a;
            if (c > e) return;
        }
        if (!(c > before)) {  // the pattern no longer advances: finish solid
            piece(std::max(c, s), e);
            return;
        }
    }
}

void DrawSizeGrip(GripBox& box, int16_t mode) {
    box.Clear();
    double w = 0, h = 0;
    if (mode == 1) {
        double tx = screenHooks().ScreenTwipsPerPixelX(), ty = screenHooks().ScreenTwipsPerPixelY();
        w = std::nearbyint(box.Width() / tx);
        h = std::nearbyint(box.Height() / ty);
        box.Resize(static_cast<float>(w * tx), static_cast<float>(h * ty));
    } else if (mode == 3) {
        w = box.Width();
        h = box.Height();
    } else {
        ShowFatalError(212);
        return;
    }
    int32_t W = ToLong(w), H = ToLong(h);
    for (int32_t g = 0; g <= 8; g += 4) {
        const std::pair<int32_t, uint32_t> strokes[] = {
            {g + 2, kButtonShadowColor}, {g + 3, kButtonShadowColor}, {g + 4, kHighlight3DColor}};
        for (auto [k, color] : strokes) box.DrawLine(W - 1, H - k, W - k - 1, H, color);
    }
}

float ScrollBarSize(int16_t vertical, int16_t mode) {
    float pixels = static_cast<float>(screenHooks().ScrollBarPixels(vertical != 0));
    if (mode == 3) return pixels;
    return pixels * (vertical != 0 ? screenHooks().ScreenTwipsPerPixelX()
                                   : screenHooks().ScreenTwipsPerPixelY());
}

std::string PlaceableHeader() {
    // Key, handle, bounding box (0, 0)-(3000, 3000), 1000 units per inch, reserved.
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 3000, 3000, 1000, 0, 0};
    uint16_t checksum = 0;
    std::string header;
    for (uint16_t w : words) {
        checksum ^= w;
        header += static_cast<char>(w & 0xFF);
        header += static_cast<char>(w >> 8);
    }
    header += static_cast<char>(checksum & 0xFF);
    header += static_cast<char>(checksum >> 8);
    return header;
}

void MakePlaceableMetafile(const std::string& input, const std::string& output) {
    {
        // The recording is read whole through the bounded reader: only a regular file.
        const platform::WholeFile in =
            platform::ReadRegularFile(input, platform::kMaxWorkFileBytes);
        if (in.fault != platform::FileReadFault::None)
            throw RunError(in.fault == platform::FileReadFault::Missing ? errors::kFileNotFound
                                                                        : errors::kPathFileAccess,
                           FileRefusalText(in.fault, input));
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        if (!out) throw RunError(errors::kPathFileAccess, "ファイルを書き込めません。 " + output);
        out << PlaceableHeader() << in.bytes;
        out.flush();
        if (!out) throw RunError(errors::kPathFileAccess, "ファイルを書き込めません。 " + output);
    }
    DeleteFileChecked(input);
}

void PrintRotatedText(platform::PrinterSurface& printer, int32_t x, int32_t y,
                      const std::string& text) {
    const platform::Font saved = printer.CurrentFont();
    const float tppX = printer.TwipsPerPixelX();
    const float tppY = printer.TwipsPerPixelY();
    // The cell of "a" in whole device pixels; the turned font is made to that cell height.
    const float cellTwips = printer.TextHeight("a");
    const int32_t cellPixels = ToLong(cellTwips / tppY);
    platform::Font turned;
    turned.name = saved.name;
    turned.size = saved.size;
    if (cellTwips > 0) turned.size = saved.size * static_cast<float>(cellPixels) * tppY / cellTwips;
    turned.escapement = 900;
    printer.SetFont(turned);
    printer.TextOut(static_cast<float>(x) * tppX, static_cast<float>(y) * tppY, text);
    printer.SetFont(saved);
}

}  // namespace core
