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

// Whether a member with ends (x1, y1)-(x2, y2) lies on the line, and its two positions.
bool OnElevationLine(int16_t direction, int16_t line, int16_t x1, int16_t x2, int16_t y1,
                     int16_t y2, int16_t& first, int16_t& second) {
    if (direction == 0) {
        if (x1 != line || x2 != line) return false;
        first = y1;
        second = y2;
    } else {
        if (y1 != line || y2 != line) return false;
        first = x1;
        second = x2;
    }
    return true;
}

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

}  // namespace

void DrawFrameElevation(int16_t loadCase, int16_t direction, int16_t lineIndex,
                        int16_t& firstFigureOfCase, int16_t sense) {
    auto& e = eng::lineEngine();
    if (core::app().PrintMode != 1 || e.Printer == nullptr) return;
    if (direction != 0 && direction != 1) return;
    if (loadCase < 0 || loadCase > 5 || sense < 0 || sense > 1) return;
    if (!LineCarriesForce(loadCase, direction, lineIndex)) return;

    platform::PrinterSurface& p = *e.Printer;
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    const auto& trace = calc::traceTables();
    const float reportFontSize = e.ReportFontSize;
    const int16_t c = loadCase <= 2 ? loadCase : static_cast<int16_t>(loadCase - 3);
    const int16_t lowestInUse = d.LowestPlaneStorey;
    const int16_t top = plan.TopStorey;
    const int16_t extentMax = d.UsedGridExtentMax;
    const float cw = e.PrintCharWidth[0];

    // Printer set-up and scales.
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
    float S = core::SafeDivide(available, extent);
    if (S > kElevationMaxScale) S = kElevationMaxScale;
    const float V = d.BaseLevelInUse != 0 ? kElevationScaleWithBase : kElevationScale;
    float height = 0;
    for (int16_t t = 1; t <= top; ++t) height += d.StoreyHeights[t];
    if (d.BaseLevelInUse != 0) height += 1.0f;
    if (p.CurrentY + height * V + 7 * e.PrintLineHeight > e.PrintPageHeight)
        eng::CheckReportPageBreak();

    // Heading.
    eng::EndReportLine("");
    eng::PutReportText(plan.GridLabels(direction, lineIndex) + "通り ");
    if (calc::loads().DirectionalMultipliersUsed != 0) {
        eng::EndReportLine(kElevationArrows[static_cast<size_t>(2 * sense + 1 - direction)]);
    } else {
        eng::EndReportLine("");
        eng::EndReportLine("");
    }
    eng::FlushReportBlock();

    // Positions along the line and the storey scale's two columns.
    const int16_t E = plan.UsedGridExtent[static_cast<size_t>(1 - direction)];
    ElevationGeometry geo(std::max<int32_t>(E + 2, extentMax));
    const double left = 16 * cw;
    for (int16_t j = 1; j <= E; ++j) {
        const core::GridPoint& g =
            direction == 1 ? plan.GridPoints(j, lineIndex) : plan.GridPoints(lineIndex, j);
        const double metres = (direction == 1 ? g.x : g.y) / 100000.0;
        geo.Position(j) = ElevationRound(metres * S + left);
    }
    geo.Position(E + 1) = geo.Position(E) + ElevationRound(5.5 * cw);
    geo.Position(E + 2) = geo.Position(E + 1) + 400;

    // Level lines from the roof down to the foot of the figure.
    geo.Level(top) = ElevationRound(p.CurrentY);
    for (int16_t t = static_cast<int16_t>(top - 1); t >= lowestInUse - 1; --t)
        geo.Level(t) =
            ElevationRound(V * d.StoreyHeights[t + 1] + static_cast<float>(geo.Level(t + 1)));

    // Figure font and label metrics.
    const auto& a = core::app();
    eng::FitTextScale(10, S, a.PrinterFigureFontAuto[0], a.PrinterFigureFontSize[0], 3, 8);
    const auto g = static_cast<float>(ElevationRound(p.TextWidth("W") / 4));
    const float h = p.TextHeight("文字");
    const float k = p.TextWidth("文字") / 4;
    const float r = 0.95f * h;
    p.SetPen(pen);
    core::SetPrinterLineWidth(p, 1);

    // Non-bearing walls.
    for (int16_t t = plan.LowestStorey; t <= top; ++t) {
        for (int16_t n = 0; n < plan.WallCount[t - 1]; ++n) {
            core::YieldAndCheckAbort();
            const core::WallRecord& w = plan.WallTable[t][n];
            int16_t i1 = 0, i2 = 0;
            if (w.PartitionFlag != 0 ||
                !OnElevationLine(direction, lineIndex, w.X1, w.X2, w.Y1, w.Y2, i1, i2))
                continue;
            WallRectangle(p, geo.Position(i1), geo.Position(i2), geo.Level(t), geo.Level(t - 1));
        }
    }

    // Bearing walls with their bracing, then the rows of their forces.
    for (int16_t t = plan.LowestStorey; t <= top; ++t) {
        for (int16_t n = 0; n < plan.BearingWallCount[t - 1]; ++n) {
            core::YieldAndCheckAbort();
            const core::BearingWallRecord& w = plan.BearingWallTable[t][n];
            int16_t i1 = 0, i2 = 0;
            if (!OnElevationLine(direction, lineIndex, w.X1, w.X2, w.Y1, w.Y2, i1, i2)) continue;
            const int32_t pa = geo.Position(i1), pb = geo.Position(i2);
            WallRectangle(p, pa, pb, geo.Level(t), geo.Level(t - 1));
            WallDiagonals(p, w, pa, pb, geo.Level(t), geo.Level(t - 1));
        }
        for (int16_t q = 1; q <= extentMax; ++q) {
            core::YieldAndCheckAbort();
            if (trace.WallLineTable.Empty()) break;
            const calc::WallLineRecord& rec = trace.WallLineTable(direction, lineIndex, t, q);
            if (rec.Present != -1) continue;
            const float x = static_cast<float>(geo.Position(q)) + g;
            // The rows start inside the panel, below the band a general beam draws under the
            // storey's top line, with the gap the rows keep from a line.
            const float y0 = static_cast<float>(geo.Level(t)) + kElevationBeamBand + 52;
            const auto s = static_cast<size_t>(sense), cs = static_cast<size_t>(c);
            ElevationText(p, x, y0, core::FormatUpToDecimals(rec.Multiplier[s], 3));
            ElevationText(p, x, y0 + r,
                          core::FormatFixedDecimals(core::DivideBy1000(rec.Share[s][cs]), 2));
            ElevationText(p, x, y0 + 2 * r,
                          core::FormatFixedDecimals(core::DivideBy1000(rec.EndForce[s][cs]), 2));
            if (loadCase >= 3) {
                const auto& beta = trace.ColumnEndFactors;
                ElevationText(p, x, y0 + 3 * r,
                              core::FormatFixedDecimals(
                                  core::ValueOrZero(beta, direction, lineIndex, t, q), 1));
                ElevationText(
                    p, static_cast<float>(geo.Position(rec.EndPosition)) + g, y0 + 3 * r,
                    core::FormatFixedDecimals(
                        core::ValueOrZero(beta, direction, lineIndex, t, rec.EndPosition), 1));
            }
        }
    }

    // Columns and supports on beams with their axial forces.
    const float textAaa = p.TextHeight("Aaa");
    for (int16_t t = lowestInUse; t <= top; ++t) {
        for (int16_t q = 1; q <= extentMax; ++q) {
            core::YieldAndCheckAbort();
            const int16_t code = core::ValueOrZero(trace.NodeCodeMap, direction, lineIndex, t, q);
            const float F = core::ValueOrZero(trace.NodeWallForces, loadCase, direction, lineIndex,
                                              t, q, sense);
            const int32_t x = geo.Position(q);
            if (code == calc::node_code::kColumn) {
                ElevationLine(p, x, geo.Level(t), x, geo.Level(t - 1));
                if (std::abs(F) > 0.0001f)
                    ElevationText(p, static_cast<float>(x) + g,
                                  static_cast<float>(geo.Level(t - 1)) - textAaa,
                                  core::FormatFixedDecimals(core::DivideBy1000(F), 2));
            } else if ((code & 2) != 0 || (code & 16) != 0) {
                const int32_t end = ElevationRound(static_cast<float>(geo.Level(t)) + V / 5);
                ElevationLine(p, x, geo.Level(t), x, end);
                if (std::abs(F) > 0.0001f)
                    ElevationText(p, static_cast<float>(x) + g, static_cast<float>(end),
                                  core::FormatFixedDecimals(core::DivideBy1000(F), 2));
            }
        }
    }

    // Beams as designed on the line.
    const auto& bd = calc::beamDesign();
    for (int16_t t = lowestInUse; t <= top; ++t) {
        for (int16_t n = 0; n < bd.DesignBeamCount[t]; ++n) {
            core::YieldAndCheckAbort();
            const calc::DesignBeamRecord& b = bd.DesignBeamTable[t][n];
            if (bd.BeamSpanTable[t][b.SpanIndex].SourceTable != calc::span_source::kBeam) continue;
            int16_t i1 = 0, i2 = 0;
            if (!OnElevationLine(direction, lineIndex, b.StartX, b.EndX, b.StartY, b.EndY, i1, i2))
                continue;
            const auto pa = static_cast<float>(geo.Position(i1)),
                       pb = static_cast<float>(geo.Position(i2));
            const auto y = static_cast<float>(geo.Level(t));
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

    // Sills of the level below the lowest storey: along the line on its level line, across it a
    // stub hanging below.
    {
        const auto sillLevel = static_cast<int16_t>(plan.LowestStorey - 1);
        const int32_t y = geo.Level(sillLevel);
        for (int16_t n = 0; n < plan.BeamCount[sillLevel]; ++n) {
            core::YieldAndCheckAbort();
            const core::BeamRecord& b = plan.BeamTable[sillLevel][n];
            if (b.Kind != core::beam_kind::kSill) continue;
            int16_t i1 = 0, i2 = 0;
            if (OnElevationLine(direction, lineIndex, b.StartX, b.EndX, b.StartY, b.EndY, i1, i2)) {
                ElevationLine(p, geo.Position(i1), y, geo.Position(i2), y);
                continue;
            }
            const bool reaches = direction == 0 ? b.StartX <= lineIndex && lineIndex <= b.EndX
                                                : b.StartY <= lineIndex && lineIndex <= b.EndY;
            if (!reaches) continue;
            const int32_t x = geo.Position(direction == 0 ? b.StartY : b.StartX);
            ElevationLine(p, x, y, x, ElevationRound(static_cast<float>(y) + V / 5));
        }
    }

    // Forces arriving through beams: a filled square and the force in brackets.
    for (int16_t t = lowestInUse; t <= top; ++t) {
        for (int16_t q = 1; q <= extentMax; ++q) {
            core::YieldAndCheckAbort();
            const float T = core::ValueOrZero(trace.BeamSupportForces, loadCase, direction,
                                              lineIndex, t, q, sense);
            if (T == 0) continue;
            const auto x = static_cast<float>(geo.Position(q));
            const auto y = static_cast<float>(geo.Level(t));
            p.Box(x - 32, y - 32, x + 32, y + 32, true, 0);
            ElevationText(p, x, y - 2 * textAaa,
                          " (" + core::FormatFixedDecimals(core::DivideBy1000(T), 2) + ")");
        }
    }

    // The storey scale of the first figure of the load case.
    if (firstFigureOfCase == -1) {
        const int32_t sa = geo.Position(E + 1), sb = geo.Position(E + 2);
        ElevationLine(p, sb, geo.Level(plan.LowestStorey - 1), sb, geo.Level(top));
        for (int16_t t = static_cast<int16_t>(plan.LowestStorey - 1); t <= top; ++t) {
            core::YieldAndCheckAbort();
            ElevationLine(p, sa, geo.Level(t), sb, geo.Level(t));
            const std::string name = t == top ? std::string("Ｒ階") : plan.StoreyNames[t + 1];
            ElevationText(p, static_cast<float>(sa),
                          static_cast<float>(geo.Level(t)) - p.TextHeight(name), name);
            if (t >= plan.LowestStorey) {
                const std::string text = core::FormatFixedDecimals(d.BeamTopHeights[t], 3) + " ";
                const float middle = static_cast<float>(geo.Level(t - 1) + geo.Level(t)) / 2;
                ElevationText(p, static_cast<float>(sb) - p.TextWidth(text),
                              middle - p.TextHeight(text), text);
            }
        }
        firstFigureOfCase = 0;
    }

    // Grid names along the foot, reading upward.
    const auto foot = static_cast<float>(geo.Level(lowestInUse - 1));
    for (int16_t j = 1; j <= E; ++j) {
        core::YieldAndCheckAbort();
        const int32_t px =
            ElevationRound((static_cast<float>(geo.Position(j)) - h / 2) / p.TwipsPerPixelX());
        const int32_t py = ElevationRound((foot + 7 * k) / p.TwipsPerPixelY());
        core::PrintRotatedText(p, px, py, plan.GridLabels(1 - direction, j));
    }

    p.CurrentX = 0;
    p.CurrentY = foot + 3 * h;
    p.PrintLine(" ");
    eng::SetPrinterFont(reportFontSize);
}

}  // namespace print
