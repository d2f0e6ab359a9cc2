/*
 * Draws the small explanatory sketches of foundation checks beside report text: mat slab, ground
 * beam, sill and strip footing. Each sketch has a drawer that takes a printer and measures, opens
 * a SideFigureArea, draws in fractions of that area and ends with Restore, plus a short overload
 * that gets printer and measures from DrawBesideReportText. In these fractions x runs from 0 at
 * the left to 1 at the right, and negative y lies above the base line. The kind or edge condition
 * only switches strokes and labels on, off or sideways.
 */
#include "print/foundation_figure.h"

#include <numbers>

#include "core/message_log.h"
#include "core/numbers.h"
#include "core/printer_lines.h"

namespace print {

namespace {

constexpr double kFoundationPi = std::numbers::pi;

// A ground-beam support above the beam at a: its tip on the beam, its base 0.1 up.
void GroundBeamPin(SideFigureArea& f, float a) {
    f.Pin({a, 0}, {a - 0.04f, -0.1f}, {a + 0.04f, -0.1f});
}

// An extension line of the ground beam's span dimension.
void GroundBeamExtension(SideFigureArea& f, float x) {
    f.Line(x, 0.1f, x, 0.5f);
}

// Uplift force at x: an arrow pointing up, and "VT" above it.
void FoundationUpliftArrow(SideFigureArea& f, float x) {
    f.Line(x, -0.4f, x, -0.15f);
    f.Chain({{x - 0.02f, -0.3f}, {x, -0.4f}, {x + 0.02f, -0.3f}});
    f.Text(f.X(x) - f.C(), f.Y0() - 0.4f * f.H() - f.Hl(), "VT");
}

// Hooked anchor bolt of the sill at xb: washer, bolt and the hook under it.
void SillAnchorBolt(SideFigureArea& f, float xb) {
    f.Line(xb - 0.05f, -0.125f, xb + 0.05f, -0.125f);
    f.Line(xb, -0.125f, xb, 0.25f);
    // The arc's centre is one horizontal radius to the right of the bolt, so the hook starts
    // exactly at the bolt's foot: for a bolt at 0.9 it runs from 0.9 to 0.95.
    f.Arc(f.X(xb + 0.025f), f.Y(0.25f), 0.025f * f.W(), 0.05f * f.W(), kFoundationPi,
          2 * kFoundationPi);
}

// A slab edge: dashed when the edge is not fixed.
void MatSlabEdge(SideFigureArea& f, float xa, float ya, float xb, float yb, bool free) {
    // The patterned line is drawn on the printer itself and needs paper coordinates, while the
    // area's own Line takes fractions and converts them.
    if (free)
        core::PrintPatternedLine(f.Printer(), f.X(xa), f.Y(ya), f.X(xb), f.Y(yb), 1);
    else
        f.Line(xa, ya, xb, yb);
}

}  // namespace

void DrawMatSlabFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                       int16_t linesBack, int16_t edgeCondition) {
    SideFigureArea f(printer, measures, linesBack);
    platform::Pen pen = printer.CurrentPen();
    // The printer may arrive with another pen style; fixed edges must come out solid to be told
    // from the dashed ones.
    pen.style = platform::PenStyle::Solid;
    printer.SetPen(pen);
    const float c = f.C(), h = f.Hl();

    core::YieldAndCheckAbort();
    // Edges become free cumulatively: 0 draws all four solid, 1 dashes the top, 2 the top and
    // right, and anything above 2 all four.
    MatSlabEdge(f, 0.3f, -0.3f, 0.3f, 0.3f, edgeCondition > 2);   // left
    MatSlabEdge(f, 0.7f, -0.3f, 0.7f, 0.3f, edgeCondition > 1);   // right
    MatSlabEdge(f, 0.3f, -0.3f, 0.7f, -0.3f, edgeCondition > 0);  // top
    MatSlabEdge(f, 0.3f, 0.3f, 0.7f, 0.3f, edgeCondition > 2);    // bottom

    core::YieldAndCheckAbort();
    f.Line(0.1f, -0.3f, 0.1f, 0.3f);
    f.Line(0.05f, -0.3f, 0.25f, -0.3f);
    f.Line(0.05f, 0.3f, 0.25f, 0.3f);
    f.Text(f.X(0.05f) - c, f.Y0() - h / 2, "ly");

    core::YieldAndCheckAbort();
    f.Line(0.3f, 0.5f, 0.7f, 0.5f);
    f.Line(0.3f, 0.35f, 0.3f, 0.55f);
    f.Line(0.7f, 0.35f, 0.7f, 0.55f);
    f.Text(f.X(0.5f), f.Y0() + 0.5f * f.H() - h, "lx");

    f.Restore();
}

void DrawGroundBeamFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                          int16_t kind, int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float c = f.C(), h = f.Hl();
    const float spanTextTop = f.Y0() + 0.45f * f.H() - h;

    // Pin, member and pin as one chain.
    core::YieldAndCheckAbort();
    // The repeated points close the triangles: the second (0, 0) finishes the left pin before the
    // stroke follows the member, and the last (1, 0) finishes the right one.
    f.Chain({{0, 0},
             {-0.04f, -0.1f},
             {0.04f, -0.1f},
             {0, 0},
             {1, 0},
             {0.96f, -0.1f},
             {1.04f, -0.1f},
             {1, 0}});
    core::YieldAndCheckAbort();
    if (kind == kGroundBeamContinuous) {
        GroundBeamPin(f, 0.3f);
        GroundBeamPin(f, 0.7f);
    }
    if (kind == kGroundBeamSimple) GroundBeamPin(f, 0.3f);

    core::YieldAndCheckAbort();
    GroundBeamExtension(f, 0);
    if (kind == 0 || kind >= 2) GroundBeamExtension(f, 1);
    // For the continuous beam the dimension line ends at the support at 0.7, although the member
    // itself runs on to 1.
    f.Line(0, 0.45f, kind == kGroundBeamContinuous ? 0.7f : 1.0f, 0.45f);

    core::YieldAndCheckAbort();
    if (kind == kGroundBeamContinuous || kind == kGroundBeamSimple) {
        GroundBeamExtension(f, 0.3f);
        // Span labels are centred between their extension lines: 0.15 between 0 and 0.3, 0.5
        // between 0.3 and 0.7, and 0.65 between 0.3 and 1.
        f.Text(f.X(0.15f) - c, spanTextTop, "L1");
    }
    if (kind == kGroundBeamContinuous) {
        GroundBeamExtension(f, 0.7f);
        f.Text(f.X(0.5f) - c, spanTextTop, "L2");
    }
    if (kind == kGroundBeamSimple) {
        GroundBeamExtension(f, 1);
        f.Text(f.X(0.65f) - c, spanTextTop, "L2");
    }

    core::YieldAndCheckAbort();
    // The uplift acts at the inner support of the simple beam and at the left end for the other
    // kinds from 1 up.
    if (kind >= 1) FoundationUpliftArrow(f, kind == kGroundBeamSimple ? 0.3f : 0.0f);
    if (kind == 0 || kind >= 3) f.Text(f.X(0.5f) - c, spanTextTop, "L1");

    if (kind == 0 || kind == 1) {
        // Ground reaction: fourteen touching half circles hanging below the member.
        const int16_t s = core::ToShort(f.W() / 14);
        const float r = static_cast<float>(s) / 2;
        for (int i = 0; i <= 13; ++i) {
            core::YieldAndCheckAbort();
            const float u = static_cast<float>(core::ToLong(f.X0() + static_cast<float>(i * s)));
            f.Arc(u + r, f.Y0(), r, r, kFoundationPi, 2 * kFoundationPi);
        }
        f.Text(f.X(0.5f) - c, f.Y0() - 0.1f * f.H() - h, "ω");
    }

    f.Restore();
}

void DrawSillFigure(platform::PrinterSurface& printer, const ReportMeasures& measures, int16_t kind,
                    int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float c = f.C(), h = f.Hl();
    const bool general = kind == kSillGeneral;
    // The general sill runs on to the left of the post; otherwise it begins at the post's left
    // face.
    const float a = general ? 0.0f : 0.4f;

    core::YieldAndCheckAbort();
    f.Line(a, -0.1f, 1, -0.1f);
    f.Line(a, 0.1f, 1, 0.1f);
    core::YieldAndCheckAbort();
    // In the general case the left face stops on top of the sill. Otherwise it runs down to the
    // underside and so closes the end of the sill.
    f.Line(0.4f, -0.5f, 0.4f, general ? -0.1f : 0.1f);
    f.Line(0.6f, -0.5f, 0.6f, -0.1f);

    core::YieldAndCheckAbort();
    if (general) SillAnchorBolt(f, 0.1f);
    SillAnchorBolt(f, 0.9f);

    // Post fitting along the post's right face onto the sill, with its bolt.
    core::YieldAndCheckAbort();
    f.Chain({{0.625f, -0.3f}, {0.625f, -0.125f}, {0.675f, -0.125f}});
    f.Line(0.65f, -0.175f, 0.65f, 0.1f);

    core::YieldAndCheckAbort();
    // The general sill is dimensioned from anchor bolt to anchor bolt, split at the fitting's bolt
    // at 0.65. Otherwise only the part from 0.65 to 0.9 remains, and it is then called l1 instead
    // of l2.
    f.Line(general ? 0.1f : 0.65f, 0.5f, 0.9f, 0.5f);
    if (general) f.Line(0.1f, 0.35f, 0.1f, 0.55f);
    f.Line(0.65f, 0.35f, 0.65f, 0.55f);
    f.Line(0.9f, 0.35f, 0.9f, 0.55f);
    const float boltTextTop = f.Y0() + 0.5f * f.H() - h;
    if (general) {
        f.Text(f.X(0.4f) - c, boltTextTop, "l1");
        f.Text(f.X(0.8f) - c, boltTextTop, "l2");
    } else {
        f.Text(f.X(0.8f) - c, boltTextTop, "l1");
    }

    core::YieldAndCheckAbort();
    FoundationUpliftArrow(f, 0.5f);

    f.Restore();
}

void DrawStripFootingFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                            int16_t kind, int16_t linesBack) {
    SideFigureArea f(printer, measures, linesBack);
    const float c = f.C(), h = f.Hl();
    const bool eccentric = kind == kStripFootingEccentric;
    const bool withBase = kind != kStripFootingData;
    // The eccentric footing is flush with the wall's left face at 0.4; the other kinds start at
    // 0.2, which mirrors the right edge at 0.8 about the centre.
    const float xL = eccentric ? 0.4f : 0.2f;

    core::YieldAndCheckAbort();
    // One closed outline serves all kinds. With xL at 0.4 the points before and after the left
    // step coincide, so the step disappears.
    f.Chain({{0.4f, -0.3f},
             {0.6f, -0.3f},
             {0.6f, 0.1f},
             {0.8f, 0.1f},
             {0.8f, 0.3f},
             {xL, 0.3f},
             {xL, 0.1f},
             {0.4f, 0.1f},
             {0.4f, -0.3f}});

    core::YieldAndCheckAbort();
    const float topTextTop = f.Y0() - 0.4f * f.H() - h;
    // With the base dimensions shown, the line continues from the wall to the footing's edge at
    // 0.8 to carry l beside b.
    f.Line(0.4f, -0.4f, withBase ? 0.8f : 0.6f, -0.4f);
    f.Line(0.4f, -0.45f, 0.4f, -0.35f);
    f.Line(0.6f, -0.45f, 0.6f, -0.35f);
    f.Text(f.X(0.5f) - c / 2, topTextTop, "b");
    if (withBase) {
        f.Line(0.8f, -0.45f, 0.8f, -0.35f);
        f.Text(f.X(0.7f) - c / 2, topTextTop, "l");

        core::YieldAndCheckAbort();
        f.Line(xL, 0.5f, 0.8f, 0.5f);
        f.Line(xL, 0.35f, xL, 0.55f);
        f.Line(0.8f, 0.35f, 0.8f, 0.55f);
        // B is centred under the footing: 0.6 between 0.4 and 0.8, or 0.5 between 0.2 and 0.8.
        f.Text(f.X(eccentric ? 0.6f : 0.5f) - c / 2, f.Y0() + 0.5f * f.H() - h, "B");
    }

    core::YieldAndCheckAbort();
    // The extension lines stop 0.05 short of the footing's left edge, at 0.35 or 0.15.
    const float xH = eccentric ? 0.35f : 0.15f;
    f.Line(0.1f, -0.3f, 0.1f, 0.3f);
    f.Line(0.05f, -0.3f, xH, -0.3f);
    f.Line(0.05f, 0.3f, xH, 0.3f);
    // This tick divides the height: H2 is the part from the top at -0.3 down to -0.07, H1 the rest
    // down to the underside at 0.3.
    f.Line(0.05f, -0.07f, kind == kStripFootingData ? 0.15f : 0.1f, -0.07f);
    if (withBase) f.Text(f.X(0.14f), f.Y0() - 0.03f * f.H() - h, "D");
    f.Text(f.X(0.05f) - c, f.Y0() - 0.1f * f.H() - h, "H2");
    f.Text(f.X(0.05f) - c, f.Y0() + 0.25f * f.H() - h, "H1");

    core::YieldAndCheckAbort();
    f.Line(0.9f, 0.1f, 0.9f, 0.3f);
    f.Line(0.85f, 0.1f, 0.95f, 0.1f);
    f.Line(0.85f, 0.3f, 0.95f, 0.3f);
    f.Text(f.X(0.95f), f.Y0() + 0.28f * f.H() - h, "t");

    f.Restore();
}

void DrawMatSlabFigure(int16_t linesBack, int16_t edgeCondition) {
    // The lambda holds its arguments by reference, so it may run only during this call; the same
    // goes for the three overloads below.
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawMatSlabFigure(p, m, linesBack, edgeCondition);
    });
}

void DrawGroundBeamFigure(int16_t kind, int16_t linesBack) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawGroundBeamFigure(p, m, kind, linesBack);
    });
}

void DrawSillFigure(int16_t kind, int16_t linesBack) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawSillFigure(p, m, kind, linesBack);
    });
}

void DrawStripFootingFigure(int16_t kind, int16_t linesBack) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawStripFootingFigure(p, m, kind, linesBack);
    });
}

}  // namespace print
