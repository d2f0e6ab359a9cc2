#include "print/frame_elevation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "core/app_state.h"
#include "core/checked_table.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/printer_lines.h"
#include "print/elevation_line.h"
#include "print/figure_frame.h"
#include "report_engine/line_engine.h"

namespace print {

namespace {

// Depth of the band a general beam is drawn as below its level line, twips.
constexpr float kElevationBeamBand = 40;

namespace eng = report::engine;

// Arrows of the loading sense: right, up, left, down.
constexpr std::array<const char*, 4> kElevationArrows{"→", "↑", "←", "↓"};
// Vertical scale of the storeys, twips per metre: with the level below the lowest storey in
// use, and without it.
constexpr float kElevationScaleWithBase = 368;
constexpr float kElevationScale = 430;
constexpr float kElevationMaxScale = 1000;

int32_t ElevationRound(double v) {
    return core::ToLong(v);
}

// The positions along the line and the level lines of one figure, with checked subscripts.
class ElevationGeometry {
  public:
    explicit ElevationGeometry(int32_t positions)
        : positions_(static_cast<size_t>(positions) + 1, 0) {}
    int32_t& Position(int32_t p) { return positions_[core::CheckedIndex(p, positions_.size())]; }
    // Level lines -1 .. 4: the line on top of storey t.
    int32_t& Level(int32_t t) { return levels_[core::CheckedIndex(t + 1, levels_.size())]; }

  private:
    std::vector<int32_t> positions_;
    std::array<int32_t, 6> levels_{};
};

void ElevationText(platform::PrinterSurface& p, float x, float y, const std::string& text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

void ElevationLine(platform::PrinterSurface& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    p.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
           static_cast<float>(y1));
}

void WallRectangle(platform::PrinterSurface& p, int32_t a, int32_t b, int32_t top, int32_t floor) {
    ElevationLine(p, a, top, a, floor);
    ElevationLine(p, b, top, b, floor);
    ElevationLine(p, a, top, b, top);
    ElevationLine(p, a, floor, b, floor);
}

// The diagonals of a bearing wall: the N brace from the first end's top, the Z brace from its
// foot; a wall whose braces are not told apart shows a cross when it is sheathed.
void WallDiagonals(platform::PrinterSurface& p, const core::BearingWallRecord& w, int32_t a,
                   int32_t b, int32_t top, int32_t floor) {
    bool n = false, z = false;
    bool plain = true;
    if (w.BracingSystem == 0) {
        const int32_t code = std::abs(static_cast<int32_t>(w.BracingCode));
        if (code != 0) {
            plain = false;
            n = code % 256 > 0;
            z = code / 256 > 0;
        }
    } else if (w.BracingSystem == 1 && w.ProprietaryHighMultiplier != w.ProprietaryLowMultiplier) {
        plain = false;
        n = w.ProprietaryOrientation >= 1;
        z = w.ProprietaryOrientation < 0;
    }
    if (plain) n = z = w.SheathingMultiplier > 0;
    if (n) ElevationLine(p, a, top, b, floor);
    if (z) ElevationLine(p, a, floor, b, top);
}

bool LineCarriesForce(int16_t loadCase, int16_t direction, int16_t line) {
    const auto& t = calc::traceTables();
    const auto& d = calc::driver();
    for (int16_t s = d.LowestPlaneStorey; s <= core::plan().TopStorey; ++s)
        for (int16_t p = 1; p <= d.UsedGridExtentMax; ++p) {
            if (core::ValueOrZero(t.NodeCodeMap, direction, line, s, p) == 0) continue;
            if (std::abs(core::ValueOrZero(t.NodeWallForces, loadCase, direction, line, s, p, 0)) +
                    std::abs(
                        core::ValueOrZero(t.NodeWallForces, loadCase, direction, line, s, p, 1)) >
                0)
                return true;
        }
    return false;
}

// One figure as its steps share it: the request, the printer, the scales, the positions along
// the line and the level lines, and the label metrics of the figure font.
struct ElevationFigure {
    ElevationFigure(platform::PrinterSurface& printer, int32_t positions)
        : p(printer), geo(positions) {}
    platform::PrinterSurface& p;
    int16_t loadCase = 0, direction = 0, line = 0, sense = 0;
    // The load case without the wall-end β: 0 wind, 1 seismic, 2 allowable strength.
    int16_t group = 0;
    // Scales, twips per metre: S along the line, V down the storeys.
    float S = 0, V = 0;
    // The last position along the line that is in use.
    int16_t E = 0;
    ElevationGeometry geo;
    // Label metrics of the figure font: the gap a value keeps from its line, the text height,
    // a quarter of a character, the pitch of the force rows and the height of a value.
    float g = 0, h = 0, k = 0, r = 0, textAaa = 0;
};

// The figure's pen (solid black, one line wide) and its scales: along the line the larger
// used extent fits the page beside the labels, down the storeys a fixed scale; a figure that
// would run past the page's foot starts a new page.
platform::Pen SetUpElevation(platform::PrinterSurface& p, float cw, float& S, float& V) {
    auto& e = eng::lineEngine();
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    eng::FlushReportBlock();
    platform::Pen pen = p.CurrentPen();
    pen.style = platform::PenStyle::Solid;
    pen.color = 0;
    p.SetPen(pen);
    core::SetPrinterLineWidth(p, 1);
    const float extent = std::max(core::GridPosition(0, plan.UsedGridExtent[0]),
                                  core::GridPosition(1, plan.UsedGridExtent[1]));
    const float available = e.PrintPageWidth - static_cast<float>(ElevationRound(22 * cw)) -
                            static_cast<float>(ElevationRound(10 * cw));
    S = core::SafeDivide(available, extent);
    if (S > kElevationMaxScale) S = kElevationMaxScale;
    V = d.BaseLevelInUse != 0 ? kElevationScaleWithBase : kElevationScale;
    float height = 0;
    for (int16_t t = 1; t <= plan.TopStorey; ++t) height += d.StoreyHeights[t];
    if (d.BaseLevelInUse != 0) height += 1.0f;
    if (p.CurrentY + height * V + 7 * e.PrintLineHeight > e.PrintPageHeight)
        eng::CheckReportPageBreak();
    return pen;
}

// The line's name, and the arrow of the loading sense where directional multipliers are used.
void PrintElevationHeading(int16_t direction, int16_t line, int16_t sense) {
    eng::EndReportLine("");
    eng::PutReportText(core::plan().GridLabels(direction, line) + "通り ");
    if (calc::loads().DirectionalMultipliersUsed != 0) {
        eng::EndReportLine(kElevationArrows[static_cast<size_t>(2 * sense + 1 - direction)]);
    } else {
        eng::EndReportLine("");
        eng::EndReportLine("");
    }
    eng::FlushReportBlock();
}

// Positions along the line and the storey scale's two columns; the level lines from the roof,
// at the print position, down to the foot of the figure.
void PlaceElevation(ElevationFigure& f, float cw) {
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    ElevationGeometry& geo = f.geo;
    const double left = 16 * cw;
    for (int16_t j = 1; j <= f.E; ++j) {
        const core::GridPoint& g =
            f.direction == 1 ? plan.GridPoints(j, f.line) : plan.GridPoints(f.line, j);
        const double metres = (f.direction == 1 ? g.x : g.y) / 100000.0;
        geo.Position(j) = ElevationRound(metres * f.S + left);
    }
    geo.Position(f.E + 1) = geo.Position(f.E) + ElevationRound(5.5 * cw);
    geo.Position(f.E + 2) = geo.Position(f.E + 1) + 400;

    const int16_t top = plan.TopStorey;
    geo.Level(top) = ElevationRound(f.p.CurrentY);
    for (int16_t t = static_cast<int16_t>(top - 1); t >= d.LowestPlaneStorey - 1; --t)
        geo.Level(t) =
            ElevationRound(f.V * d.StoreyHeights[t + 1] + static_cast<float>(geo.Level(t + 1)));
}

// The figure font fitted to the scale along the line, its label metrics, and the figure's pen
// again.
void SetElevationFont(ElevationFigure& f, const platform::Pen& pen) {
    platform::PrinterSurface& p = f.p;
    const auto& a = core::app();
    eng::FitTextScale(10, f.S, a.PrinterFigureFontAuto[0], a.PrinterFigureFontSize[0], 3, 8);
    f.g = static_cast<float>(ElevationRound(p.TextWidth("W") / 4));
    f.h = p.TextHeight("文字");
    f.k = p.TextWidth("文字") / 4;
    f.r = 0.95f * f.h;
    p.SetPen(pen);
    core::SetPrinterLineWidth(p, 1);
}

void DrawElevationWalls(ElevationFigure& f) {
    const auto& plan = core::plan();
    for (int16_t t = plan.LowestStorey; t <= plan.TopStorey; ++t) {
        for (int16_t n = 0; n < plan.WallCount[t - 1]; ++n) {
            core::YieldAndCheckAbort();
            const core::WallRecord& w = plan.WallTable[t][n];
            int16_t i1 = 0, i2 = 0;
            if (w.PartitionFlag != 0 ||
                !OnElevationLine(f.direction, f.line, w.X1, w.X2, w.Y1, w.Y2, i1, i2))
                continue;
            WallRectangle(f.p, f.geo.Position(i1), f.geo.Position(i2), f.geo.Level(t),
                          f.geo.Level(t - 1));
        }
    }
}

void DrawBearingWallPanels(ElevationFigure& f, int16_t t) {
    const auto& plan = core::plan();
    for (int16_t n = 0; n < plan.BearingWallCount[t - 1]; ++n) {
        core::YieldAndCheckAbort();
        const core::BearingWallRecord& w = plan.BearingWallTable[t][n];
        int16_t i1 = 0, i2 = 0;
        if (!OnElevationLine(f.direction, f.line, w.X1, w.X2, w.Y1, w.Y2, i1, i2)) continue;
        const int32_t pa = f.geo.Position(i1), pb = f.geo.Position(i2);
        WallRectangle(f.p, pa, pb, f.geo.Level(t), f.geo.Level(t - 1));
        WallDiagonals(f.p, w, pa, pb, f.geo.Level(t), f.geo.Level(t - 1));
    }
}

// The rows of storey t's wall lines: multiplier, shear share and end force, and in the β cases
// the column-end factors at both ends of the wall line.
void PrintWallLineRows(ElevationFigure& f, int16_t t) {
    platform::PrinterSurface& p = f.p;
    const auto& trace = calc::traceTables();
    for (int16_t q = 1; q <= calc::driver().UsedGridExtentMax; ++q) {
        core::YieldAndCheckAbort();
        if (trace.WallLineTable.Empty()) break;
        const calc::WallLineRecord& rec = trace.WallLineTable(f.direction, f.line, t, q);
        if (rec.Present != -1) continue;
        const float x = static_cast<float>(f.geo.Position(q)) + f.g;
        // The rows start inside the panel, below the band a general beam draws under the
        // storey's top line, with the gap the rows keep from a line.
        const float y0 = static_cast<float>(f.geo.Level(t)) + kElevationBeamBand + 52;
        const auto s = static_cast<size_t>(f.sense), cs = static_cast<size_t>(f.group);
        ElevationText(p, x, y0, core::FormatUpToDecimals(rec.Multiplier[s], 3));
        ElevationText(p, x, y0 + f.r,
                      core::FormatFixedDecimals(core::DivideBy1000(rec.Share[s][cs]), 2));
        ElevationText(p, x, y0 + 2 * f.r,
                      core::FormatFixedDecimals(core::DivideBy1000(rec.EndForce[s][cs]), 2));
        if (f.loadCase >= 3) {
            const auto& beta = trace.ColumnEndFactors;
            ElevationText(
                p, x, y0 + 3 * f.r,
                core::FormatFixedDecimals(core::ValueOrZero(beta, f.direction, f.line, t, q), 1));
            ElevationText(p, static_cast<float>(f.geo.Position(rec.EndPosition)) + f.g,
                          y0 + 3 * f.r,
                          core::FormatFixedDecimals(
                              core::ValueOrZero(beta, f.direction, f.line, t, rec.EndPosition), 1));
        }
    }
}

// Bearing walls with their bracing, then the rows of their forces, storey by storey.
void DrawElevationBearingWalls(ElevationFigure& f) {
    const auto& plan = core::plan();
    for (int16_t t = plan.LowestStorey; t <= plan.TopStorey; ++t) {
        DrawBearingWallPanels(f, t);
        PrintWallLineRows(f, t);
    }
}

// Columns and supports on beams with their axial forces.
void DrawElevationColumns(ElevationFigure& f) {
    platform::PrinterSurface& p = f.p;
    const auto& d = calc::driver();
    const auto& trace = calc::traceTables();
    for (int16_t t = d.LowestPlaneStorey; t <= core::plan().TopStorey; ++t) {
        for (int16_t q = 1; q <= d.UsedGridExtentMax; ++q) {
            core::YieldAndCheckAbort();
            const int16_t code = core::ValueOrZero(trace.NodeCodeMap, f.direction, f.line, t, q);
            const float F = core::ValueOrZero(trace.NodeWallForces, f.loadCase, f.direction, f.line,
                                              t, q, f.sense);
            const int32_t x = f.geo.Position(q);
            if (code == calc::node_code::kColumn) {
                ElevationLine(p, x, f.geo.Level(t), x, f.geo.Level(t - 1));
                if (std::abs(F) > 0.0001f)
                    ElevationText(p, static_cast<float>(x) + f.g,
                                  static_cast<float>(f.geo.Level(t - 1)) - f.textAaa,
                                  core::FormatFixedDecimals(core::DivideBy1000(F), 2));
            } else if ((code & 2) != 0 || (code & 16) != 0) {
                const int32_t end = ElevationRound(static_cast<float>(f.geo.Level(t)) + f.V / 5);
                ElevationLine(p, x, f.geo.Level(t), x, end);
                if (std::abs(F) > 0.0001f)
                    ElevationText(p, static_cast<float>(x) + f.g, static_cast<float>(end),
                                  core::FormatFixedDecimals(core::DivideBy1000(F), 2));
            }
        }
    }
}

// Beams as designed on the line: a general beam as a band under its level line.
void DrawElevationBeams(ElevationFigure& f) {
    platform::PrinterSurface& p = f.p;
    const auto& bd = calc::beamDesign();
    for (int16_t t = calc::driver().LowestPlaneStorey; t <= core::plan().TopStorey; ++t) {
        for (int16_t n = 0; n < bd.DesignBeamCount[t]; ++n) {
            core::YieldAndCheckAbort();
            const calc::DesignBeamRecord& b = bd.DesignBeamTable[t][n];
            if (bd.BeamSpanTable[t][b.SpanIndex].SourceTable != calc::span_source::kBeam) continue;
            int16_t i1 = 0, i2 = 0;
            if (!OnElevationLine(f.direction, f.line, b.StartX, b.EndX, b.StartY, b.EndY, i1, i2))
                continue;
            const auto pa = static_cast<float>(f.geo.Position(i1)),
                       pb = static_cast<float>(f.geo.Position(i2));
            const auto y = static_cast<float>(f.geo.Level(t));
            if (b.Kind == core::beam_kind::kGeneral)
                p.Polyline({{pa, y},
                            {pb, y},
                            {pb - kElevationBeamBand, y + kElevationBeamBand},
                            {pa + kElevationBeamBand, y + kElevationBeamBand},
                            {pa, y}});
            else
                p.Line(pa, y, pb, y);
        }
    }
}

// Sills of the level below the lowest storey: along the line on its level line, across it a
// stub hanging below.
void DrawElevationSills(ElevationFigure& f) {
    const auto& plan = core::plan();
    const auto sillLevel = static_cast<int16_t>(plan.LowestStorey - 1);
    const int32_t y = f.geo.Level(sillLevel);
    for (int16_t n = 0; n < plan.BeamCount[sillLevel]; ++n) {
        core::YieldAndCheckAbort();
        const core::BeamRecord& b = plan.BeamTable[sillLevel][n];
        if (b.Kind != core::beam_kind::kSill) continue;
        int16_t i1 = 0, i2 = 0;
        if (OnElevationLine(f.direction, f.line, b.StartX, b.EndX, b.StartY, b.EndY, i1, i2)) {
            ElevationLine(f.p, f.geo.Position(i1), y, f.geo.Position(i2), y);
            continue;
        }
        const bool reaches = f.direction == 0 ? b.StartX <= f.line && f.line <= b.EndX
                                              : b.StartY <= f.line && f.line <= b.EndY;
        if (!reaches) continue;
        const int32_t x = f.geo.Position(f.direction == 0 ? b.StartY : b.StartX);
        ElevationLine(f.p, x, y, x, ElevationRound(static_cast<float>(y) + f.V / 5));
    }
}

// Forces arriving through beams: a filled square and the force in brackets.
void DrawBeamSupportForces(ElevationFigure& f) {
    platform::PrinterSurface& p = f.p;
    const auto& d = calc::driver();
    const auto& trace = calc::traceTables();
    for (int16_t t = d.LowestPlaneStorey; t <= core::plan().TopStorey; ++t) {
        for (int16_t q = 1; q <= d.UsedGridExtentMax; ++q) {
            core::YieldAndCheckAbort();
            const float T = core::ValueOrZero(trace.BeamSupportForces, f.loadCase, f.direction,
                                              f.line, t, q, f.sense);
            if (T == 0) continue;
            const auto x = static_cast<float>(f.geo.Position(q));
            const auto y = static_cast<float>(f.geo.Level(t));
            p.Box(x - 32, y - 32, x + 32, y + 32, true, 0);
            ElevationText(p, x, y - 2 * f.textAaa,
                          " (" + core::FormatFixedDecimals(core::DivideBy1000(T), 2) + ")");
        }
    }
}

// The storey scale right of the figure: a tick and the name of every level line, and each
// storey's beam-top height beside the scale's line.
void DrawStoreyScale(ElevationFigure& f) {
    platform::PrinterSurface& p = f.p;
    const auto& plan = core::plan();
    const int16_t top = plan.TopStorey;
    ElevationGeometry& geo = f.geo;
    const int32_t sa = geo.Position(f.E + 1), sb = geo.Position(f.E + 2);
    ElevationLine(p, sb, geo.Level(plan.LowestStorey - 1), sb, geo.Level(top));
    for (int16_t t = static_cast<int16_t>(plan.LowestStorey - 1); t <= top; ++t) {
        core::YieldAndCheckAbort();
        ElevationLine(p, sa, geo.Level(t), sb, geo.Level(t));
        const std::string name = t == top ? std::string("Ｒ階") : plan.StoreyNames[t + 1];
        ElevationText(p, static_cast<float>(sa),
                      static_cast<float>(geo.Level(t)) - p.TextHeight(name), name);
        if (t >= plan.LowestStorey) {
            const std::string text =
                core::FormatFixedDecimals(calc::driver().BeamTopHeights[t], 3) + " ";
            const float middle = static_cast<float>(geo.Level(t - 1) + geo.Level(t)) / 2;
            ElevationText(p, static_cast<float>(sb) - p.TextWidth(text),
                          middle - p.TextHeight(text), text);
        }
    }
}

// Grid names along the foot, reading upward.
void PrintElevationGridNames(ElevationFigure& f, float foot) {
    platform::PrinterSurface& p = f.p;
    for (int16_t j = 1; j <= f.E; ++j) {
        core::YieldAndCheckAbort();
        const int32_t px =
            ElevationRound((static_cast<float>(f.geo.Position(j)) - f.h / 2) / p.TwipsPerPixelX());
        const int32_t py = ElevationRound((foot + 7 * f.k) / p.TwipsPerPixelY());
        core::PrintRotatedText(p, px, py, core::plan().GridLabels(1 - f.direction, j));
    }
}

}  // namespace

void DrawFrameElevation(int16_t loadCase, int16_t direction, int16_t lineIndex,
                        int16_t& firstFigureOfCase, int16_t sense) {
    auto& e = eng::lineEngine();
    if (core::app().PrintMode != 1 || e.Printer == nullptr) return;
    if (direction != 0 && direction != 1) return;
    if (loadCase < 0 || loadCase > 5 || sense < 0 || sense > 1) return;
    if (!LineCarriesForce(loadCase, direction, lineIndex)) return;

    platform::PrinterSurface& p = *e.Printer;
    const float reportFontSize = e.ReportFontSize;
    const float cw = e.PrintCharWidth[0];
    float S = 0, V = 0;
    const platform::Pen pen = SetUpElevation(p, cw, S, V);
    PrintElevationHeading(direction, lineIndex, sense);

    const int16_t E = core::plan().UsedGridExtent[static_cast<size_t>(1 - direction)];
    ElevationFigure f(p, std::max<int32_t>(E + 2, calc::driver().UsedGridExtentMax));
    f.loadCase = loadCase;
    f.direction = direction;
    f.line = lineIndex;
    f.sense = sense;
    f.group = loadCase <= 2 ? loadCase : static_cast<int16_t>(loadCase - 3);
    f.S = S;
    f.V = V;
    f.E = E;
    PlaceElevation(f, cw);
    SetElevationFont(f, pen);

    DrawElevationWalls(f);
    DrawElevationBearingWalls(f);
    f.textAaa = p.TextHeight("Aaa");
    DrawElevationColumns(f);
    DrawElevationBeams(f);
    DrawElevationSills(f);
    DrawBeamSupportForces(f);
    if (firstFigureOfCase == -1) {
        DrawStoreyScale(f);
        firstFigureOfCase = 0;
    }
    const auto foot = static_cast<float>(f.geo.Level(calc::driver().LowestPlaneStorey - 1));
    PrintElevationGridNames(f, foot);

    p.CurrentX = 0;
    p.CurrentY = foot + 3 * f.h;
    p.PrintLine(" ");
    eng::SetPrinterFont(reportFontSize);
}

}  // namespace print
