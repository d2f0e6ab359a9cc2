/*
 * Draws a post, a purlin or a rafter with its supports, dimension lines and loads beside the
 * report text. Positions are fractions of the side area: x runs from 0 at the left to 1 at the
 * right, and y grows downward from a zero line at Y0, so negative values lie above it. The full
 * versions build a SideFigureArea from the printer, measures and linesBack, draw through it and
 * finish with Restore, which an early return would skip. The short versions at the end obtain the
 * printer and measures through DrawBesideReportText and forward to them.
 */
#include "print/member_figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/message_log.h"
#include "core/numbers.h"
#include "core/text.h"

namespace print {

namespace {

constexpr double kMemberPi = std::numbers::pi;
// An arc of the rafter's load shorter than this (printer units) is too small to draw.
constexpr float kShortestRafterArc = 14;

// Position / span, the only way the two lengths enter the geometry; 0 when either vanishes.
float MemberPositionRatio(float position, float span) {
    return core::SafeDivideZero(position, span);
}

// A length as the figures label it: rounded to a whole number.
std::string MemberLengthLabel(float value) {
    return core::FormatFixedDecimals(value, 0);
}

// Callers multiply this count by the column width c instead of measuring the text, so placement is
// exact only for characters one column wide.
float MemberLabelChars(const std::string& text) {
    return static_cast<float>(core::CharCount(text));
}

// A support under a horizontal member or a rafter at (x, y): its base 0.1 below.
void MemberPinBelow(SideFigureArea& f, float x, float y) {
    f.Pin({x, y}, {x - 0.04f, y + 0.1f}, {x + 0.04f, y + 0.1f});
}

// A post's support at (x, y): its base 0.08 to the right.
void PostFigurePin(SideFigureArea& f, float x, float y) {
    f.Pin({x, y}, {x + 0.08f, y - 0.05f}, {x + 0.08f, y + 0.05f});
}

}  // namespace

void DrawPostFigure(platform::PrinterSurface& printer, const ReportMeasures& measures, int16_t kind,
                    float span, float position, int16_t showValues, int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float c = f.C(), h = f.Hl();

    int16_t v = kind;
    bool wind = kind != kPostPlain;
    bool pointLoad = false;
    // From kPostBase up, the kind is a base plus independent flag bits, so wind and point load may
    // occur together or not at all. These kinds share layout 3, and the wind bit replaces the
    // default set above.
    if (kind >= kPostBase) {
        v = 3;
        const int k = kind - kPostBase;
        wind = (k & kPostWindBit) != 0;
        pointLoad = (k & kPostPointLoadBit) != 0;
    }
    // Layout 3 moves the post to the middle, leaving the left side for the point load and the
    // measured lengths.
    const float xP = v == 3 ? 0.5f : 0.2f;            // post axis
    const float xD = v == 3 ? 0.8f : 0.5f;            // length dimension
    const float yL = v == 3 ? 0.3f : 0.2f;            // label line
    const float yT = v == kPostTall ? -0.4f : -0.1f;  // post top
    const int m = v == kPostTall ? 14 : 10;           // wind arcs
    // The position is measured up from the foot at 0.5. With position 1, span 4 and the top at
    // -0.1, the load sits at 0.5 - 0.25 * 0.6 = 0.35; a zero span puts it at the foot.
    const float yP = v == 3 ? 0.5f - MemberPositionRatio(position, span) * (0.5f - yT) : 0.5f;

    core::YieldAndCheckAbort();
    f.Line(xP, yT, xP, 0.5f);
    if (v != 0) {
        PostFigurePin(f, xP, yT);
        PostFigurePin(f, xP, 0.5f);
    }

    core::YieldAndCheckAbort();
    f.Line(xD, yT, xD, 0.5f);
    f.Line(xP + 0.1f, yT, xD + 0.07f, yT);
    f.Line(xP + 0.1f, 0.5f, xD + 0.07f, 0.5f);
    // The shaft crosses the left dimension line at 0.27 and so also divides it into the two
    // lengths printed below. The tip stops 0.1 short of the axis, on the side where the wind arcs
    // lie.
    if (v == 3 && pointLoad) {
        f.Line(xP - 0.1f, yP, 0.01f, yP);
        f.Line(xP - 0.1f, yP, xP - 0.15f, yP - 0.05f);
        f.Line(xP - 0.1f, yP, xP - 0.15f, yP + 0.05f);
    }
    if (v == 3) {
        f.Line(0.27f, yT, 0.27f, 0.5f);
        f.Line(xP - 0.1f, yT, 0.01f, yT);
        f.Line(xP - 0.1f, 0.5f, 0.01f, 0.5f);
    }
    f.Text(f.X(xD) + c / 2, f.Y0() + yL * f.H() - h, "Lk");

    core::YieldAndCheckAbort();
    // The tall post already reaches -0.4, the height where the axial arrow would begin, so it goes
    // without one.
    if (v != kPostTall) {
        f.Line(xP, -0.4f, xP, -0.2f);
        f.Chain({{xP - 0.02f, -0.3f}, {xP, -0.2f}, {xP + 0.02f, -0.3f}});
        f.Text(f.X(xP) - c / 2, f.Y0() - 0.4f * f.H() - h, "N");
    }

    if (wind) {
        // Wind load: m half circles on the left of the post, from its top down.
        const float s =
            static_cast<float>(core::ToLong((0.5f - yT) * f.H() / static_cast<float>(m)));
        const float xa = static_cast<float>(core::ToLong(f.X(xP)));
        for (int i = 0; i < m; ++i) {
            core::YieldAndCheckAbort();
            const float a =
                static_cast<float>(core::ToLong(yT * f.H() + static_cast<float>(i) * s));
            const float b =
                static_cast<float>(core::ToLong(yT * f.H() + static_cast<float>(i + 1) * s));
            // Radius and spacing both come from the whole-unit pitch s, which makes neighbouring
            // arcs touch. With H 1000, the top at -0.1 and ten arcs, s is 60 and the radius 30;
            // otherwise rounding can leave the row slightly off the foot.
            f.Arc(xa, f.Y0() + a + (b - a) / 2, s / 2, s / 2, kMemberPi / 2, 3 * kMemberPi / 2);
        }
        f.Text(f.X(xP) + c / 2, f.Y0() + yL * f.H() - h, "ω");
    }

    core::YieldAndCheckAbort();
    // Lengths end half a column left of x = 0.25, centred on the part of the post they measure.
    const auto lengthText = [&](float value, float yMid) {
        const std::string t = MemberLengthLabel(value);
        f.Text(f.X(0.25f) - (MemberLabelChars(t) + 0.5f) * c, f.Y0() + yMid * f.H() - h / 2, t);
    };
    // The upper part is span - position because the position counts from the foot: span 2730 and
    // position 910 print 1820 above the load and 910 below it.
    if (pointLoad && showValues != 0) {
        lengthText(span - position, (yT + yP) / 2);
        lengthText(position, (yP + 0.5f) / 2);
    }
    if (pointLoad) f.Text(f.X0() - 1.5f * c, f.Y0() + (yP + 0.05f) * f.H() - h, "P");
    if (!pointLoad && showValues != 0) lengthText(span, (yT + 0.5f) / 2);

    f.Restore();
}

void DrawPurlinFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                      int16_t kind, float span, float position, int16_t showValues,
                      int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float c = f.C(), h = f.Hl();
    // The ratio runs from the left end and stays 0 for kinds below kPurlinOverhang. Kinds are
    // compared by order here and further down, so renumbering the constants changes what is drawn.
    const float a = kind >= kPurlinOverhang ? MemberPositionRatio(position, span) : 0.0f;
    const float xQ = kind == kPurlinBothPinnedLoaded ? a : 0.0f;
    // A label centred at x, standing on the dimension line.
    const auto centred = [&](float x, const std::string& t) {
        f.Text(f.X(x) - MemberLabelChars(t) * c / 2, f.Y0() + 0.45f * f.H() - h, t);
    };

    core::YieldAndCheckAbort();
    // The right end is supported in every kind. The left end has a pin only in the both-pinned
    // kinds; the overhang kinds carry theirs at a, leaving the part from 0 to a free.
    if (kind == kPurlinBothPinned || kind == kPurlinBothPinnedLoaded) MemberPinBelow(f, 0, 0);
    f.Line(0, 0, 1, 0);
    MemberPinBelow(f, 1, 0);
    if (kind == kPurlinOverhang || kind == kPurlinOverhangLoaded) MemberPinBelow(f, a, 0);

    core::YieldAndCheckAbort();
    f.Line(0, 0.15f, 0, 0.5f);
    f.Line(1, 0.15f, 1, 0.5f);
    f.Line(0, 0.45f, 1, 0.45f);
    // The dimension is split at a: span 3640 and position 910 give a = 0.25, with 910 centred at
    // 0.125 and 2730 at 0.625.
    if (kind >= kPurlinOverhang) {
        f.Line(a, 0.15f, a, 0.5f);
        if (showValues != 0) {
            centred(a / 2, MemberLengthLabel(position));
            centred((a + 1) / 2, MemberLengthLabel(span - position));
        } else {
            centred(a / 2, "a");
            centred((a + 1) / 2, "b");
        }
    } else {
        centred(0.5f, showValues == 1 ? MemberLengthLabel(span)
                                      : (kind == kPurlinCantilever ? "l" : "L"));
    }

    core::YieldAndCheckAbort();
    // A kind numbered at or above kPurlinCantileverLoaded gets the point load unless it is
    // excluded here. The arrow stands at the left end except for kPurlinBothPinnedLoaded, where it
    // stands at a.
    if (kind >= kPurlinCantileverLoaded && kind != kPurlinOverhang) {
        f.Line(xQ, -0.4f, xQ, -0.1f);
        f.Chain({{xQ - 0.02f, -0.2f}, {xQ, -0.1f}, {xQ + 0.02f, -0.2f}});
        f.Text(f.X(xQ), f.Y0() - 0.4f * f.H() - h, "P");
    }

    // Distributed load: fourteen touching half circles on top of the member.
    const float s = static_cast<float>(core::ToLong(f.W() / 14));
    for (int i = 0; i <= 13; ++i) {
        core::YieldAndCheckAbort();
        const float x0 = static_cast<float>(core::ToLong(f.X0() + static_cast<float>(i) * s));
        f.Arc(x0 + s / 2, f.Y0(), s / 2, s / 2, 0, kMemberPi);
    }
    // Centring between the point load and the right end keeps this label away from P; when xQ is 0
    // it falls at midspan.
    f.Text(f.X((xQ + 1) / 2), f.Y0() - 0.1f * f.H() - h, "ω");

    f.Restore();
}

void DrawRafterFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                      int16_t kind, float span, float position, float slope, int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float h = f.Hl();

    // The slope is a rise per 10 of run, and anything steeper than 15 is drawn as 15. A slope of 4
    // puts the upper end at 0.2 - 0.4 = -0.2.
    const float p = std::min(slope, 15.0f);
    float xL = 0, xR = 1, yH = 0.2f - p / 10;
    if (p > 7) {
        // The rise stays 0.69; the run shortens so that rise / run stays p / 10.
        yH = -0.49f;
        // At slope 10 the ends are 0.155 and 0.845, a run of 0.69 equal to the rise. Just above 7
        // the run is still almost the full width.
        xL = 0.5f - 3.45f / p;
        xR = 0.5f + 3.45f / p;
    }
    // One fraction, counted from the lower end, serves both coordinates, so the inner support
    // stays on the rafter line. At slope 4 and a quarter of the span it lies at (0.25, 0.1).
    const float fr = MemberPositionRatio(position, span);
    const float xM = xL + (xR - xL) * fr;
    const float yM = 0.2f - (0.2f - yH) * fr;

    core::YieldAndCheckAbort();
    if (kind == kRafterPinned) MemberPinBelow(f, xL, 0.2f);
    f.Line(xL, 0.2f, xR, yH);
    MemberPinBelow(f, xR, yH);
    if (kind == kRafterInnerSupport) MemberPinBelow(f, xM, yM);

    core::YieldAndCheckAbort();
    const float textTop = f.Y0() + 0.45f * f.H() - h;
    f.Line(xL, 0.32f, xL, 0.5f);
    f.Line(xR, 0.32f, xR, 0.5f);
    f.Line(xL, 0.45f, xR, 0.45f);
    if (kind == kRafterInnerSupport) {
        f.Line(xM, 0.32f, xM, 0.5f);
        f.Text(f.X((xL + xM) / 2), textTop, "l");
        f.Text(f.X((xM + xR) / 2), textTop, "L");
    } else {
        f.Text(f.X(0.5f), textTop, kind == kRafterEaves ? "l" : "L");
    }

    core::YieldAndCheckAbort();
    // Load along the rafter: m half circles above it, each at least the shortest arc long;
    // however short the rafter, it keeps one.
    const float k = 10 / std::sqrt(p * p + 100);
    // Since k is the cosine of the slope angle, run / k is the rafter's length. It ignores the
    // area's height, so the arcs match the drawn line only where W and H are equal.
    const float run = (xR - xL) * f.W();
    // A rafter 150 units long drops from 14 arcs to 10, because 150 / 11 is under 14 and 150 / 10
    // is not. The lower bound of one also ends the loop for a run of zero and keeps the divisions
    // below valid.
    int m = 14;
    while (m > 1 && run / k / static_cast<float>(m) < kShortestRafterArc) --m;
    const float fm = static_cast<float>(m);
    const float r = run / k / (2 * fm);
    const float dx = run / (2 * fm);
    const float dy = (0.2f - yH) * f.H() / (2 * fm);
    const double theta = std::atan(p / 10);
    for (int i = 0; i < m; ++i) {
        const float odd = static_cast<float>(2 * i + 1);
        // Centres lie at odd multiples of half the pitch, so arcs of radius r touch end to end.
        // Starting at theta tilts each half circle until its open side lies along the rafter.
        f.Arc(f.X(xL) + odd * dx, f.Y0() + 0.2f * f.H() - odd * dy, r, r, theta, theta + kMemberPi);
    }
    f.Text(f.X(0.45f), f.Y0() + ((0.2f + yH) / 2 - 0.1f) * f.H() - h, "ω");

    f.Restore();
}

void DrawPostFigure(int16_t kind, float span, float position, int16_t showValues,
                    int16_t linesBack) {
    // The lambda holds this function's arguments by reference, so it must run before the call
    // returns and must not be stored.
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawPostFigure(p, m, kind, span, position, showValues, linesBack);
    });
}

void DrawPurlinFigure(int16_t kind, float span, float position, int16_t showValues,
                      int16_t linesBack) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawPurlinFigure(p, m, kind, span, position, showValues, linesBack);
    });
}

void DrawRafterFigure(int16_t kind, float span, float position, float slope, int16_t linesBack) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawRafterFigure(p, m, kind, span, position, slope, linesBack);
    });
}

}  // namespace print
