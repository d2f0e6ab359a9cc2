// The figures of the N-value chapter: the legend, the frame-line elevations and the pull-out
// plans. They read the run's results only through the N-value tables and the settings the run
// froze, so a chapter printed later from the result file draws the same figures.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calc/nvalue/nvalue_output.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/printer_lines.h"
#include "report_engine/figure_legend.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

// Set in CalcMode when the run was made in members mode; the pull-out plans are then left out.
constexpr int16_t kNValueMembersModeFlag = 0x2000;
// Vertical scale of the elevations, twips per metre, and the largest horizontal one.
constexpr float kElevationVerticalScale = 368;
// Twips per metre; keeps a short frame line from being stretched over the whole page width.
constexpr float kElevationMaxScale = 1000;
// A storey lower than this is drawn at this height, m.
constexpr float kElevationMinStoreyHeight = 2.7f;
// Gap from a value row's storey top and from a plan's column dot to its labels, twips.
constexpr float kNValueLabelGap = 52;
constexpr float kPullOutDotRadius = 40;

// Record (d, line, s, k) of the column-end table; null outside the table (a result file of
// another project may name lines and positions the table does not hold).
const ColumnEndRecord* NValueRecord(int d, int line, int s, int k) {
    const auto& t = nvalue().ColumnEndTable;
    if (t.Empty() || d < 0 || line < 0 || s < 0 || k < 0 ||
        static_cast<std::size_t>(d) >= t.Extent(0) ||
        static_cast<std::size_t>(line) >= t.Extent(1) ||
        static_cast<std::size_t>(s) >= t.Extent(2) || static_cast<std::size_t>(k) >= t.Extent(3))
        return nullptr;
    return &t(d, line, s, k);
}

// Gives an empty name for a line the frozen table does not hold, so a figure is still drawn, just
// without that label.
std::string NValueLineName(int d, int k) {
    const auto& names = nvalue().Settings.NValueLineNames;
    if (names.Empty() || d < 0 || k < 0 || static_cast<std::size_t>(d) >= names.Extent(0) ||
        static_cast<std::size_t>(k) >= names.Extent(1))
        return {};
    return names(d, k);
}

// Distance from grid index j to j + 1 in units of 1/100000 m, 91000 being 0.91 m. Indices outside
// the table count as 0, which puts the two lines on the same spot.
int32_t NValueSpacing(int d, int j) {
    const auto& g = nvalue().Settings.GridSpacing;
    if (g.Empty() || d < 0 || j < 0 || static_cast<std::size_t>(d) >= g.Extent(0) ||
        static_cast<std::size_t>(j) >= g.Extent(1))
        return 0;
    return g(d, j);
}

// Paper positions of the grid indices that a figure filled; an index outside them has none.
class FilledPositions {
  public:
    void Fill(int from, std::vector<int32_t> values) {
        from_ = from;
        values_ = std::move(values);
    }
    // Must hold before At is called, because At indexes the vector without a check.
    bool Has(int k) const { return k >= from_ && k - from_ < static_cast<int>(values_.size()); }
    int32_t At(int k) const { return values_[static_cast<std::size_t>(k - from_)]; }

  private:
    int from_ = 0;
    std::vector<int32_t> values_;
};

void NValuePrintAt(platform::PrinterSurface& p, float x, float y, const std::string& text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

// Sets style, colour and width together, so that a figure does not depend on the pen left by
// earlier output.
void SolidBlackPen(platform::PrinterSurface& p) {
    platform::Pen pen = p.CurrentPen();
    pen.style = platform::PenStyle::Solid;
    pen.color = 0;
    p.SetPen(pen);
    core::SetPrinterLineWidth(p, 1);
}

// Storey tops and floors of an elevation: LevelY[s + 1] is the y of the top of storey s, so
// that index 0 stands for level -1.
struct ElevationLevels {
    std::vector<int32_t> y = std::vector<int32_t>(6, 0);
    // Valid from s = -1 to 4; at() throws outside that. PrintFrameLineElevation therefore checks
    // the storey range before it fills the levels.
    int32_t& operator[](int s) { return y.at(static_cast<std::size_t>(s + 1)); }
};

// The five value rows of a flagged column end at its storey's top.
void PrintColumnEndValues(platform::PrinterSurface& p, const ColumnEndRecord& r, int16_t c, float x,
                          float yT, float w) {
    const auto sense = static_cast<std::size_t>(c);
    // Row n starts n text heights below the first. The order of the rows must stay that of the
    // lines printed by PrintNValueLegend.
    auto row = [&](int n, const std::string& text) {
        NValuePrintAt(p, x, yT + kNValueLabelGap + static_cast<float>(n) * w, text);
    };
    // Without a wall starting at the column the first row stays blank and the others keep their
    // places.
    if (r.StartingWall >= 0) row(0, core::FormatFixedDecimals(r.WallMultiplier[sense], 1));
    row(1, core::FormatFixedDecimals(r.MultiplierDifference[sense], 1));
    // B is stored times 100, so 50 prints as 0.5.
    row(2, core::FormatFixedDecimals(static_cast<float>(r.CoefficientB) / 100, 1));
    row(3, core::FormatFixedDecimals(r.CoefficientL, 1));
    row(4, core::FormatFixedDecimals(r.NValue[sense], 2));
}

// A bearing wall of a pull-out plan in the line type the settings give bearing walls.
void PullOutWallLine(platform::PrinterSurface& p, float x0, float y0, float x1, float y1) {
    // Kinds 1 and 2 need the pattern routine; other kinds are drawn as a plain line with the
    // current pen.
    const int16_t kind = core::app().PrinterFigureLine[1];
    if (kind == 1 || kind == 2)
        core::PrintPatternedLine(p, x0, y0, x1, y1, kind);
    else
        p.Line(x0, y0, x1, y1);
}

}  // namespace

// Takes the five wall values from a column-end record, so that a caller without such a record can
// use the other overload with the same rules.
int16_t WallPanelDiagonals(const ColumnEndRecord& r) {
    return WallPanelDiagonals(r.WallBracingSystem, r.WallHighMultiplier, r.WallLowMultiplier,
                              r.WallOrientation, r.WallBracingCode);
}

// Returns a bit set. Falling runs from the top at the column to the bottom at the wall's other
// end, rising from the bottom to the top. Systems other than 0 and 1 show no diagonal.
int16_t WallPanelDiagonals(int16_t bracingSystem, int16_t highMultiplier, int16_t lowMultiplier,
                           int16_t orientation, int16_t bracingCode) {
    switch (bracingSystem) {
        case 0: {
            // Otherwise the low byte stands for the falling diagonal and the high byte for the
            // rising one: 2 shows falling, 512 rising, 514 both. A code of 0 shows both as well.
            if (bracingCode == 0) return kDiagonalFalling | kDiagonalRising;
            int16_t shown = 0;
            if ((bracingCode & 255) != 0) shown |= kDiagonalFalling;
            if (bracingCode / 256 > 0) shown |= kDiagonalRising;
            return shown;
        }
        case 1:
            // Equal multipliers mean the wall has no preferred sense, so both diagonals appear;
            // otherwise the sign of the orientation picks one, and 0 picks none.
            if (highMultiplier == lowMultiplier) return kDiagonalFalling | kDiagonalRising;
            if (orientation > 0) return kDiagonalFalling;
            if (orientation < 0) return kDiagonalRising;
            return 0;
        default:
            return 0;
    }
}

// Names the five value rows of a flagged column end from top to bottom, followed by a blank line.
void PrintNValueLegend() {
    for (const char* line : {"  上から　壁倍率 α", "        　壁倍率差 Ａi", "          Ｂi",
                             "          Ｌ", "          Ｎ値", "          "})
        eng::EndReportLine(line);
}

// Draws one frame line for one sense of the force: first the heading, then wall panels and values,
// columns and beams, and the names of the crossing lines. Lines without a bearing wall print
// nothing. The extent is the length in metres that has to fit across the page.
void PrintFrameLineElevation(int16_t d, int16_t line, int16_t c, float extent) {
    const auto& t = nvalue();
    const auto& s = t.Settings;
    auto& e = eng::lineEngine();
    if (e.Printer == nullptr) return;
    const auto& walls = t.BearingWallLines;
    if (walls.Empty() || d < 0 || d > 1 || line < 0 ||
        static_cast<std::size_t>(line) >= walls.Extent(1) || walls(d, line) == 0)
        return;
    platform::PrinterSurface& p = *e.Printer;
    const float reportFontSize = e.ReportFontSize;
    // The other direction, whose lines cross this one; it supplies the number of positions, their
    // spacing and their names.
    const auto pd = static_cast<int16_t>(1 - d);
    const int16_t positions = s.UsedGridExtent[static_cast<std::size_t>(pd)];
    const float cw = e.PrintCharWidth[0];
    eng::FlushReportBlock();
    SolidBlackPen(p);

    // Page width less 27 character widths of margin, divided by the extent: 10000 twips at 100 per
    // character leave 7300, so 10 m are drawn at 730 twips per metre.
    float hs = core::SafeDivide(e.PrintPageWidth - static_cast<float>(core::ToLong(22 * cw)) -
                                    static_cast<float>(core::ToLong(5 * cw)),
                                extent);
    if (hs > kElevationMaxScale) hs = kElevationMaxScale;
    std::vector<float> h(6, 0);
    float total = 0;
    // Heights below 2.7 m are raised so that the five value rows have room. Storeys of 2.9 and 2.5
    // m count as 5.6 m, about 2061 twips.
    for (int16_t st = 1; st <= s.TopStorey && st <= 4; ++st) {
        h[static_cast<std::size_t>(st)] = s.StoreyHeights[st] < kElevationMinStoreyHeight
                                              ? kElevationMinStoreyHeight
                                              : s.StoreyHeights[st];
        total += h[static_cast<std::size_t>(st)];
    }
    // The figure is never split across pages.
    if (p.CurrentY + kElevationVerticalScale * total + 7 * e.PrintLineHeight > e.PrintPageHeight)
        eng::CheckReportPageBreak();

    eng::EndReportLine();
    // Two directions times two senses give an index of 0 to 3 into the direction marks.
    const std::size_t arrow = static_cast<std::size_t>(pd + 2 * c);
    eng::PutReportText(NValueLineName(d, line) + "通り " +
                       core::choiceLists().LoadDirectionMarks.at(arrow));
    eng::EndReportLine();
    eng::FlushReportBlock();

    const int16_t lowest = s.LowestStorey, top = s.TopStorey;
    // Storeys outside 1 to 4 would run over the height and level arrays; the heading is then left
    // without a figure. The figure font is not yet set here, so there is nothing to restore.
    if (lowest < 1 || top > 4 || lowest > top) return;
    ElevationLevels level;
    level[top] = core::ToLong(p.CurrentY);
    // Paper y grows downwards, so the levels are built from the top storey down. The floor of a
    // storey is the top of the one below it, and the last value is the floor of the lowest storey.
    for (int st = top - 1; st >= lowest - 1; --st)
        level[st] = core::ToLong(kElevationVerticalScale * h[static_cast<std::size_t>(st + 1)] +
                                 static_cast<float>(level[st + 1]));

    int16_t first = 1, last = positions;
    // When the run covered a single direction, the figure is cut to the positions that have a
    // column in some storey. If there are none, positions 1 and 2 stand in.
    if (t.NValueDirections != (nvalue_direction::kAlongX | nvalue_direction::kAlongY)) {
        first = last = -1;
        for (int16_t k = 1; k <= s.UsedGridExtentMax; ++k)
            for (int16_t st = lowest; st <= top; ++st) {
                const ColumnEndRecord* r = NValueRecord(d, line, st, k);
                if (r == nullptr || r->ColumnIndex < 0) continue;
                if (first < 0) first = k;
                last = k;
                break;
            }
        if (first < 0) {
            first = 1;
            last = 2;
        }
    }
    // Positions first..n(p); any other index has no place on the paper.
    FilledPositions x;
    {
        std::vector<int32_t> xs{core::ToLong(16 * cw)};
        // Steps start from the rounded previous position, so lines drawn at the same index meet
        // exactly. At 1000 twips per metre, a spacing of 91000 moves 910 twips.
        for (int j = first + 1; j <= positions; ++j)
            xs.push_back(core::ToLong(static_cast<float>(NValueSpacing(pd, j - 1)) / 100000 * hs +
                                      static_cast<float>(xs.back())));
        x.Fill(first, std::move(xs));
    }

    core::YieldAndCheckAbort();
    const auto& a = core::app();
    // The text sizes below depend on this font, so it has to be set before they are measured.
    eng::FitTextScale(10, hs, a.PrinterFigureFontAuto[0], a.PrinterFigureFontSize[0], 3, 8);
    const auto halfW = static_cast<float>(core::ToLong(p.TextWidth("W") / 2));
    const float w = p.TextHeight("文字");
    const float q = p.TextWidth("文字") / 4;
    // One level below the lowest floor is used for the row of crossing-line names.
    level[lowest - 2] = core::ToLong(static_cast<float>(level[lowest - 1]) + 7 * q);
    SolidBlackPen(p);

    for (int16_t st = lowest; st <= top; ++st) {
        const auto yT = static_cast<float>(level[st]), yB = static_cast<float>(level[st - 1]);
        for (int16_t k = first; k <= s.UsedGridExtentMax; ++k) {
            const ColumnEndRecord* r = NValueRecord(d, line, st, k);
            if (r == nullptr || !x.Has(k)) continue;
            const auto xk = static_cast<float>(x.At(k));
            // A panel is drawn from its starting end alone, so a wall appears once. It is skipped
            // when its other end has no place on the paper.
            if (r->StartingWall >= 0 && x.Has(r->WallOtherEnd)) {
                const auto xo = static_cast<float>(x.At(r->WallOtherEnd));
                p.Line(xk, yT, xk, yB);
                p.Line(xo, yT, xo, yB);
                p.Line(xk, yT, xo, yT);
                p.Line(xk, yB, xo, yB);
                const int16_t diagonals = WallPanelDiagonals(*r);
                if ((diagonals & kDiagonalFalling) != 0) p.Line(xk, yT, xo, yB);
                if ((diagonals & kDiagonalRising) != 0) p.Line(xk, yB, xo, yT);
            }
            if (r->NValueFlag != 0) PrintColumnEndValues(p, *r, c, xk + halfW, yT, w);
        }
    }

    // Columns come in a second pass and so lie over the panel outlines, which keeps the thick
    // corner columns visible.
    for (int16_t st = lowest; st <= top; ++st) {
        const auto yT = static_cast<float>(level[st]), yB = static_cast<float>(level[st - 1]);
        int16_t low = -1, high = -1;
        for (int16_t k = first; k <= s.UsedGridExtentMax; ++k) {
            const ColumnEndRecord* r = NValueRecord(d, line, st, k);
            if (r == nullptr || r->ColumnIndex < 0 || !x.Has(k)) continue;
            // Corner columns are drawn four units wide; the width goes back to 1 right after the
            // column, before the horizontal lines.
            core::SetPrinterLineWidth(p, r->CornerFlag != 0 ? 4 : 1);
            const auto xk = static_cast<float>(x.At(k));
            p.Line(xk, yT, xk, yB);
            core::SetPrinterLineWidth(p, 1);
            if (low < 0) low = k;
            high = k;
        }
        // The top and floor lines run from the first to the last column of the storey, so a storey
        // with one column gets none.
        if (low >= 0 && high > low) {
            const auto x0 = static_cast<float>(x.At(low)), x1 = static_cast<float>(x.At(high));
            p.Line(x0, yT, x1, yT);
            p.Line(x0, yB, x1, yB);
        }
    }

    std::string lastName;
    for (int16_t k = first; k <= last; ++k) {
        core::YieldAndCheckAbort();
        if (!x.Has(k)) continue;
        lastName = NValueLineName(pd, k);
        // This routine takes pixels, hence the division by the twips per pixel; the shift by w / 2
        // centres the rotated text on its line.
        core::PrintRotatedText(
            p, core::ToLong((static_cast<float>(x.At(k)) - w / 2) / p.TwipsPerPixelX()),
            core::ToLong(static_cast<float>(level[lowest - 2]) / p.TwipsPerPixelY()), lastName);
    }

    p.CurrentX = 0;
    // Measured while the figure font is still set, and moves the print position below the names.
    // The report font comes back afterwards for the text that follows.
    p.CurrentY = static_cast<float>(level[lowest - 1]) + 3 * p.TextHeight(lastName);
    p.PrintLine(" ");
    eng::SetPrinterFont(reportFontSize);
}

void PrintPullOutPlans() {
    const auto& s = nvalue().Settings;
    // Plans are printed in print mode 1 and for building-mode runs only.
    if (core::app().PrintMode != 1 || (s.CalcMode & kNValueMembersModeFlag) != 0) return;
    eng::CheckReportPageBreak();
    for (int16_t st = s.TopStorey; st >= s.LowestStorey; --st) {
        // The tensions of the two plans are the same; what differs is the title and the hardware
        // names, taken from the head or the base.
        for (const auto& [title, end] : {std::pair<const char*, int16_t>{"柱頭引き抜き力", 32},
                                         std::pair<const char*, int16_t>{"柱脚引き抜き力", 33}}) {
            eng::CheckReportPageBreak();
            eng::EndReportLine(std::string(title) + "（kN）");
            eng::ForceFigureLegend(st, 0, -1, -1);
            PrintPullOutPlan(st, end);
        }
    }
}

void PrintPullOutPlan(int16_t storey, int16_t endCode) {
    auto& e = eng::lineEngine();
    if (e.Printer == nullptr) return;
    platform::PrinterSurface& p = *e.Printer;
    const auto& s = nvalue().Settings;
    const float reportFontSize = e.ReportFontSize;
    const int16_t nx = s.UsedGridExtent[0], ny = s.UsedGridExtent[1];
    const float cw = e.PrintCharWidth[0];
    eng::FlushReportBlock();
    // The fill is kept so it can be put back at the end, since the column dots need a fill of
    // their own.
    const uint32_t savedFillColor = p.FillColor();
    const int16_t savedFillStyle = p.FillStyle();
    p.SetFill(0, 0);

    double sumX = 0, sumY = 0;
    // There is one spacing fewer than lines, so the sum ends at nx - 1.
    for (int j = 1; j <= nx - 1; ++j) sumX += NValueSpacing(0, j);
    for (int j = 1; j <= ny - 1; ++j) sumY += NValueSpacing(1, j);
    const auto lx = static_cast<float>(sumX / 100000), ly = static_cast<float>(sumY / 100000);
    const float sx = core::SafeDivide(e.PrintPageWidth - static_cast<float>(core::ToLong(22 * cw)) -
                                          static_cast<float>(core::ToLong(11 * cw)),
                                      lx);
    const float sy = core::SafeDivide(0.8f * e.PrintPageHeight - p.CurrentY, ly);
    // The smaller scale serves both directions, so the plan fits the page and keeps its
    // proportions. Room for 50 twips per metre across and 40 down gives 40.
    const float scale = sx <= sy ? sx : sy;

    const int32_t yBase = core::ToLong(p.CurrentY + ly * scale);
    // At least two entries, because index 1 is read below even when the grid has no lines.
    std::vector<float> y(static_cast<std::size_t>(std::max<int16_t>(ny, 1)) + 1, 0);
    std::vector<float> x(static_cast<std::size_t>(std::max<int16_t>(nx, 1)) + 1, 0);
    double run = 0;
    for (int i = 0; i <= ny; ++i) {
        if (i > 0) run += NValueSpacing(1, i - 1);
        // Subtracted because paper y grows downwards while Y lines with higher numbers belong
        // further up the page.
        y[static_cast<std::size_t>(i)] =
            static_cast<float>(yBase) - scale * static_cast<float>(run / 100000);
    }
    run = 0;
    const auto left = static_cast<float>(core::ToLong(22 * cw));
    for (int i = 0; i <= nx; ++i) {
        if (i > 0) run += NValueSpacing(0, i - 1);
        x[static_cast<std::size_t>(i)] = left + scale * static_cast<float>(run / 100000);
    }
    // Entry 0 is no grid line from here on; it holds the left edge of the Y line names, 12
    // character widths before the first X line.
    x[0] = x[1] - 12 * cw;
    auto hasX = [&](int i) { return i >= 1 && i <= nx; };
    auto hasY = [&](int j) { return j >= 1 && j <= ny; };

    const auto& a = core::app();
    eng::FitTextScale(10, scale, a.PrinterFigureFontAuto[1], a.PrinterFigureFontSize[1], 3, 8);
    const float w = p.TextHeight("文字");
    const float q = p.TextWidth("文字") / 4;
    SolidBlackPen(p);

    for (int16_t i = 1; i <= nx; ++i) {
        core::YieldAndCheckAbort();
        core::PrintRotatedText(
            p, core::ToLong((x[static_cast<std::size_t>(i)] - q) / p.TwipsPerPixelX()),
            core::ToLong((y[1] + 5 * w) / p.TwipsPerPixelY()), NValueLineName(0, i));
    }
    for (int16_t j = 1; j <= ny; ++j) {
        core::YieldAndCheckAbort();
        const std::string name = NValueLineName(1, j);
        NValuePrintAt(p, x[0], y[static_cast<std::size_t>(j)] - p.TextHeight(name) / 2, name);
    }

    const auto end = static_cast<std::size_t>(endCode == 33 ? 1 : 0);
    for (int16_t i = 1; i <= nx; ++i)
        for (int16_t j = 1; j <= ny; ++j) {
            // The node is position i on Y line j and position j on X line i, so it has a record in
            // each direction.
            const ColumnEndRecord* rx = NValueRecord(1, j, storey, i);
            const ColumnEndRecord* ry = NValueRecord(0, i, storey, j);
            const float u = x[static_cast<std::size_t>(i)], v = y[static_cast<std::size_t>(j)];
            if (rx != nullptr && rx->ColumnIndex >= 0) {
                core::YieldAndCheckAbort();
                p.Circle(u, v, kPullOutDotRadius);
                // The larger tension of the two directions, turned from N into kN: 5100 and 3400 N
                // print as 5.10. Values of 0.0001 kN or less leave the dot without a figure.
                const float tension = core::MaxSingle(rx->MaxTotalTension,
                                                      ry != nullptr ? ry->MaxTotalTension : 0.0f) /
                                      1000;
                if (tension > 0.0001f)
                    NValuePrintAt(p, static_cast<float>(core::ToLong(u - p.TextWidth("00.00") / 2)),
                                  static_cast<float>(
                                      core::ToLong(v - kNValueLabelGap - p.TextHeight("00.00"))),
                                  core::FormatFixedDecimals(tension, 2));
                // The name goes below the dot and the tension above it, so the two do not overlap.
                if (s.ShowHardwareOnPlan != 0) {
                    const std::string& name = rx->HardwareName[end];
                    NValuePrintAt(p, u - p.TextWidth(name) / 2,
                                  static_cast<float>(core::ToLong(v + kNValueLabelGap)), name);
                }
                // Walls along X come from the record of the Y line. The range test keeps out an
                // index that has no place in x, as a result file may hold one.
                if (rx->WallOtherEnd > 0 && hasX(rx->WallOtherEnd))
                    PullOutWallLine(p, u, v, x[static_cast<std::size_t>(rx->WallOtherEnd)], v);
            }
            if (ry != nullptr && ry->ColumnIndex >= 0 && ry->WallOtherEnd != 0 &&
                hasY(ry->WallOtherEnd))
                PullOutWallLine(p, u, v, u, y[static_cast<std::size_t>(ry->WallOtherEnd)]);
        }

    core::SetPrinterLineWidth(p, 1);
    eng::SetPrinterFont(reportFontSize);
    // Restores the fill saved at the start, so later figures are not drawn with that of the dots.
    p.SetFill(savedFillColor, savedFillStyle);
    p.CurrentX = 0;
    // Starts again from the first Y line's base and prints six empty lines to make room for the
    // rotated names under the plan.
    p.CurrentY = static_cast<float>(yBase);
    for (int n = 0; n < 6; ++n) p.PrintLine("");
}

}  // namespace calc
