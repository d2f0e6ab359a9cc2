/*
 * Draws the side figures of rafters, beams and posts as lines, arcs and short texts, and stores
 * them as numbered metafiles. The Ops functions issue drawing calls on a surface and touch no run
 * state, so one drawing can serve different surfaces. Each Metafile function wraps one of them in
 * a lambda and hands it to WriteFigure, which takes the next number from the run, records,
 * converts and returns the name. Spans are drawn at a fixed size, 200 units for beams and 120 for
 * posts, so positions along them are fractions of the real length; y grows downwards.
 */
#include "sub/design/member_figures.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/printer_lines.h"
#include "platform/files.h"
#include "print/metafile.h"
#include "sub/design/design_run.h"
#include "sub/design/run_state.h"

namespace sub {

namespace {

constexpr uint16_t kTaTop = 0, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;

// Move-to / line-to on a surface that draws lines between two points.
class Pen {
  public:
    // Keeps a reference, so the surface must outlive the pen. The surface takes both ends of a
    // line at once; the pen remembers the last point so that a polyline can be written as a chain
    // of LineTo calls.
    explicit Pen(platform::PrinterSurface& s) : s_(s) {}
    void MoveTo(float x, float y) {
        x_ = x;
        y_ = y;
    }
    void LineTo(float x, float y) {
        s_.Line(x_, y_, x, y);
        x_ = x;
        y_ = y;
    }

  private:
    platform::PrinterSurface& s_;
    float x_ = 0, y_ = 0;
};

std::string FigF0(float v) {
    return core::FormatFixedDecimals(v, 0);
}

// Records one figure into "$hs<n>.WMF", then makes "hs<n>.WMF" of it.
std::string WriteFigure(DesignRun& run,
                        const std::function<void(platform::PrinterSurface&)>& draw) {
    SubRunState& r = run.state;
    const int16_t n = r.MetafileCount;
    // The count moves on before anything can fail, so a figure that could not be written uses up
    // its number and the next one gets another name.
    r.MetafileCount = core::ToShort(static_cast<int32_t>(n) + 1);
    const std::string folder = core::WorkFilesFolder();
    const std::string name = "hs" + core::FormatInteger(n);
    const std::string recording = folder + "$" + name + ".WMF";
    const std::string placeable = folder + name + ".WMF";
    try {
        print::WmfWriter writer;
        // The drawings use x from 0 to 200, so this window leaves 20 units on either side for
        // arrowheads and texts.
        writer.SetScale(-20, -120, 220, 120);
        draw(writer);
        writer.Save(recording);
        core::MakePlaceableMetafile(recording, placeable);
    } catch (const std::exception& e) {
        // Either file may be missing, depending on the step that failed. With an error code,
        // removing a missing or locked file does not throw, and the warning below still goes out.
        std::error_code ignored;
        std::filesystem::remove(platform::ResolvePath(recording), ignored);
        std::filesystem::remove(platform::ResolvePath(placeable), ignored);
        AppendMessage("    Warning!  部材の図のファイル " + name + ".WMF を作成できません。" +
                      e.what());
        return "";
    }
    return name;
}

}  // namespace

void DrawRafterFigureOps(platform::PrinterSurface& s, int16_t variant, float slope) {
    Pen pen(s);
    // Steeper slopes than 15/10 are drawn as 15/10.
    const float g = slope > 15 ? 15.0f : slope;
    float x0, x1, yt;
    // Up to 7/10 the rafter keeps the full width and its top rises: slope 4 gives yt = -0.2, a
    // rise of 0.4. Above that the top stays at -0.49 and the width shrinks instead: slope 10 gives
    // x0 = 0.155 and x1 = 0.845, so width and rise are both 0.69 and the figure stays within its
    // window.
    if (g > 7) {
        x0 = 0.5f - 3.45f / g;
        x1 = 0.5f + 3.45f / g;
        yt = -0.49f;
    } else {
        x0 = 0;
        x1 = 1;
        yt = 0.2f - g / 10;
    }
    pen.MoveTo(200 * x0, 40);
    // Variant 0 has a support at the lower end; in variant 1 that end hangs free. The upper
    // support belongs to both.
    if (variant == 0) {
        pen.LineTo(200 * (x0 - 0.04f), 60);
        pen.LineTo(200 * (x0 + 0.04f), 60);
        pen.LineTo(200 * x0, 40);
    }
    pen.LineTo(200 * x1, 200 * yt);
    pen.LineTo(200 * (x1 - 0.04f), 200 * (yt + 0.1f));
    pen.LineTo(200 * (x1 + 0.04f), 200 * (yt + 0.1f));
    pen.LineTo(200 * x1, 200 * yt);
    s.SetTextAlign(kTaBottom + kTaCenter);
    pen.MoveTo(200 * x0, 64);
    pen.LineTo(200 * x0, 100);
    pen.MoveTo(200 * x1, 64);
    pen.LineTo(200 * x1, 100);
    pen.MoveTo(200 * x0, 90);
    pen.LineTo(200 * x1, 90);
    s.TextOut(100, 90, variant == 1 ? "l" : "L");
    // c is the cosine of the slope and d the drawn length along it. The number of load arcs falls
    // from 14 until each is at least 14 units wide: slope 10 gives d = 195.2, and 195.2 / 14 =
    // 13.9 is too narrow, so 13 arcs are drawn.
    const float c = 10 / std::sqrt(g * g + 100);
    const float d = 200 * (x1 - x0) / c;
    int k = 14;
    while (k > 1 && d / static_cast<float>(k) < 14) --k;
    const float r = d / static_cast<float>(k) / 2;
    // Half steps along the rafter, so the arc centres lie at the odd multiples 1, 3, 5 and so on.
    const float dx = 200 * (x1 - x0) / static_cast<float>(k) / 2;
    const float dy = 200 * (0.2f - yt) / static_cast<float>(k) / 2;
    for (int i = 0; i < k; ++i) {
        const float cx = 200 * x0 + static_cast<float>(2 * i + 1) * dx;
        const float cy = 40 - static_cast<float>(2 * i + 1) * dy;
        // Both end points lie on the rafter's line through the centre, outside the circle when
        // there is a slope; they give the directions at which the arc starts and ends.
        s.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy - r * g / 10, cx - r, cy + r * g / 10);
    }
    s.TextOut(90, 200 * ((0.2f + yt) / 2 - 0.1f), "ω");
}

void DrawBeamFigureOps(platform::PrinterSurface& s, int16_t code, float length, float a) {
    Pen pen(s);
    // t is the place of the inner point as a fraction of the length, used by codes 3 to 5, which
    // need a length other than 0. With a = 100 and length = 400 it is 0.25, drawn at x = 50. The
    // load arrow stands there for code 5, and at the free left end for codes 2 and 4.
    const float t = code >= 3 && code <= 5 ? a / length : 0.0f;
    const float xp = code == 5 ? t : 0.0f;
    pen.MoveTo(0, 0);
    if (code == 0 || code == 5) {
        pen.LineTo(-8, 20);
        pen.LineTo(8, 20);
        pen.LineTo(0, 0);
    }
    pen.LineTo(200, 0);
    pen.LineTo(192, 20);
    pen.LineTo(208, 20);
    pen.LineTo(200, 0);
    if (code == 3 || code == 4) {
        pen.MoveTo(200 * t, 0);
        pen.LineTo(200 * (t - 0.04f), 20);
        pen.LineTo(200 * (t + 0.04f), 20);
        pen.LineTo(200 * t, 0);
    }
    s.SetTextAlign(kTaBottom + kTaCenter);
    pen.MoveTo(0, 30);
    pen.LineTo(0, 100);
    pen.MoveTo(200, 30);
    pen.LineTo(200, 100);
    pen.MoveTo(0, 90);
    pen.LineTo(200, 90);
    if (code >= 3 && code <= 5) {
        pen.MoveTo(200 * t, 30);
        pen.LineTo(200 * t, 100);
        // Each text is centred on its own part: the left part runs from 0 to 200t, the right one
        // from 200t to 200.
        s.TextOut(100 * t, 90, FigF0(a));
        s.TextOut(100 * (t + 1), 90, FigF0(length - a));
    } else {
        s.TextOut(100, 90, FigF0(length));
    }
    if (code == 2 || code == 4 || code == 5) {
        s.SetTextAlign(kTaBottom + kTaCenter);
        pen.MoveTo(200 * xp, -80);
        pen.LineTo(200 * xp, -20);
        pen.MoveTo(200 * (xp - 0.02f), -40);
        pen.LineTo(200 * xp, -20);
        pen.LineTo(200 * (xp + 0.02f), -40);
        s.TextOut(200 * xp, -80, "P");
    }
    const float h = 200.0f / 14;
    for (int i = 0; i < 14; ++i) {
        const float fi = static_cast<float>(i);
        s.Arc(fi * h, -h / 2, (fi + 1) * h, h / 2, (fi + 1) * h, 0, fi * h, 0);
    }
    // Halfway between the load arrow and the right end, so the two labels keep apart.
    s.TextOut(100 * (xp + 1), -20, "ω");
}

void DrawPostFigureOps(platform::PrinterSurface& s, int16_t code, float length, float a) {
    Pen pen(s);
    // The code is 48 plus two bits: 1 draws the line load, 2 the point load.
    const int w = code - 48;
    // The post runs from y = -20 to y = 100, and a is measured from its lower end: a = 90 of 270
    // gives 200 × (0.5 - 0.2) = 60, a third of the way up.
    const float yp = 200 * (0.5f - 0.6f * a / length);
    pen.MoveTo(100, -20);
    pen.LineTo(100, 100);
    pen.MoveTo(100, -20);
    pen.LineTo(116, -30);
    pen.LineTo(116, -10);
    pen.LineTo(100, -20);
    pen.MoveTo(100, 100);
    pen.LineTo(116, 90);
    pen.LineTo(116, 110);
    pen.LineTo(100, 100);
    pen.MoveTo(160, -20);
    pen.LineTo(160, 100);
    pen.MoveTo(120, -20);
    pen.LineTo(174, -20);
    pen.MoveTo(120, 100);
    pen.LineTo(174, 100);
    if ((w & 2) != 0) {
        pen.MoveTo(80, yp);
        pen.LineTo(2, yp);
        pen.MoveTo(80, yp);
        pen.LineTo(70, yp - 10);
        pen.MoveTo(80, yp);
        pen.LineTo(70, yp + 10);
    }
    pen.MoveTo(54, -20);
    pen.LineTo(54, 100);
    pen.MoveTo(80, -20);
    pen.LineTo(2, -20);
    pen.MoveTo(80, 100);
    pen.LineTo(2, 100);
    s.SetTextAlign(kTaBottom + kTaRight);
    s.TextOut(200, 60, "Lk");
    s.SetTextAlign(kTaBottom + kTaCenter);
    pen.MoveTo(100, -80);
    pen.LineTo(100, -40);
    pen.MoveTo(96, -60);
    pen.LineTo(100, -40);
    pen.LineTo(104, -60);
    s.TextOut(100, -80, "N");
    if ((w & 1) != 0) {
        // Ten arcs of 12 units cover the 120 units of the post.
        for (int i = 0; i < 10; ++i) {
            const float y0 = -20 + 12 * static_cast<float>(i);
            s.Arc(94, y0, 106, y0 + 12, 100, y0, 100, y0 + 12);
        }
        s.SetTextAlign(kTaBaseline + kTaRight);
        s.TextOut(140, 60, "ω");
    }
    if ((w & 2) != 0) {
        s.SetTextAlign(kTaTop + kTaRight);
        s.TextOut(50, -20, FigF0(length - a));
        s.SetTextAlign(kTaBottom + kTaRight);
        s.TextOut(50, 100, FigF0(a));
        s.SetTextAlign(kTaBaseline + kTaRight);
        s.TextOut(0, yp + 10, "P");
    } else {
        s.SetTextAlign(kTaBaseline + kTaRight);
        s.TextOut(50, 40, FigF0(length));
    }
}

std::string DrawRafterFigureMetafile(DesignRun& run, int16_t variant, float slope) {
    return WriteFigure(
        run, [&](platform::PrinterSurface& s) { DrawRafterFigureOps(s, variant, slope); });
}

std::string DrawBeamFigureMetafile(DesignRun& run, int16_t code, float length, float a) {
    return WriteFigure(run,
                       [&](platform::PrinterSurface& s) { DrawBeamFigureOps(s, code, length, a); });
}

std::string DrawPostFigureMetafile(DesignRun& run, int16_t code, float length, float a) {
    return WriteFigure(run,
                       [&](platform::PrinterSurface& s) { DrawPostFigureOps(s, code, length, a); });
}

}  // namespace sub
