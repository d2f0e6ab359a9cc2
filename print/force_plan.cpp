/*
 * Draws one plan of column forces directly on the report's printer. DrawForcePlan prints the
 * waiting heading, works out scale and origin from the room left on the page and stores them in
 * the shared FigureFrame; only then can nodes be placed, because the grid node helpers read that
 * transform. The figure kind selects both the value written at each column and the extra layers,
 * such as bearing walls, floor division lines or foundation beams. Fill and font size are changed
 * during drawing and put back at the end, where the print position is moved below the plan.
 */
#include "print/force_plan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "core/app_state.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/printer_lines.h"
#include "print/figure_frame.h"
#include "print/member_primitives.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"

namespace print {

namespace {

namespace eng = report::engine;

// Radius of a column dot and half side of a dummy-roof-beam support mark, twips.
constexpr float kForcePlanDot = 40;
// Gap between a column node and the nearest line of its labels, twips.
constexpr float kForcePlanLabelGap = 52;

int32_t ForcePlanRound(double v) {
    return core::ToLong(v);
}

// The figure's paper grid and label metrics.
struct ForcePlanFrame {
    // X[0] is no grid line: DrawForcePlan overwrites it with the left edge of the Y line names.
    // Grid lines count from 1.
    std::vector<int32_t> X, Y;   // paper x of X line i, paper y of Y line j
    float TextHeight = 0;        // of "文字" in the figure font
    float Quarter = 0;           // width of "文字" / 4
    float NumberWidth = 0;       // of "00.00"
    float ArrowNumberWidth = 0;  // of "→/00.00"
    float NumberHeight = 0;      // of "00.00"
};

// Label anchors of the column at (u, v).
struct ForcePlanAnchors {
    // A and B are left edges that centre a plain number or an arrow with a number on the column.
    // L0 is the top of the text line below the dot, L1 of the first line above it and L2 of the
    // second.
    int32_t A = 0, B = 0, L0 = 0, L1 = 0, L2 = 0;
};

// For a column at (5000, 3000) with numbers 500 wide and 200 high, A is 4750, L0 3052, L1 2748 and
// L2 2548. The gap of 52 is measured from the node, so 12 twips stay clear outside the dot's
// radius of 40.
ForcePlanAnchors AnchorsAt(const ForcePlanFrame& f, float u, float v) {
    ForcePlanAnchors a;
    a.A = ForcePlanRound(u - f.NumberWidth / 2);
    a.B = ForcePlanRound(u - f.ArrowNumberWidth / 2);
    a.L1 = ForcePlanRound(v - kForcePlanLabelGap - f.NumberHeight);
    a.L2 = ForcePlanRound(v - kForcePlanLabelGap - 2 * f.NumberHeight);
    a.L0 = ForcePlanRound(v + kForcePlanLabelGap);
    return a;
}

void PrintAt(platform::PrinterSurface& p, float x, float y, const std::string& text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

// A segment in the line kind of a figure setting: patterned when the setting is non-zero.
void ForcePlanSettingLine(platform::PrinterSurface& p, double x0, double y0, double x1, double y1,
                          int16_t kind) {
    const auto fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
    const auto fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    if (kind != 0)
        core::PrintPatternedLine(p, fx0, fy0, fx1, fy1, kind);
    else
        p.Line(fx0, fy0, fx1, fy1);
}

bool IsVerticalKind(int16_t k) {
    return k >= kForcePlanVerticalFirst && k <= kForcePlanVerticalLast;
}

// Forces from horizontal loads at the column node (x, y) of storey s: the X-direction frames lie
// on the Y grid lines (direction 1), the Y-direction frames on the X grid lines.
float NodeFrameForce(int16_t c, int16_t direction, int16_t storey, int16_t x, int16_t y,
                     int16_t sense) {
    // The table is indexed by frame, storey, then position along the frame, so x and y change
    // places with the direction. The column at x 3, y 5 is position 3 of frame 5 for direction 1,
    // and position 5 of frame 3 for direction 0.
    const auto& forces = calc::traceTables().NodeWallForces;
    return direction == 1 ? core::ValueOrZero(forces, c, 1, y, storey, x, sense)
                          : core::ValueOrZero(forces, c, 0, x, storey, y, sense);
}

// The value of the figure kind at one column.
void DrawColumnValue(platform::PrinterSurface& p, const ForcePlanFrame& f, int16_t level,
                     int16_t kind, int16_t forceDirection, int16_t forceSense,
                     const core::ColumnRecord& col, float u, float v) {
    const auto& plan = core::plan();
    const ForcePlanAnchors a = AnchorsAt(f, u, v);
    const int16_t x = col.X, y = col.Y;
    // The vertical kinds 0 to 5 double as the load case index of NodeLoadTable. There is no
    // threshold here, so a zero load is written too, below the dot.
    if (IsVerticalKind(kind)) {
        const float n = core::ValueOrZero(calc::takedown().NodeLoadTable, kind, level, x, y);
        PrintAt(p, static_cast<float>(a.A), static_cast<float>(a.L0),
                core::FormatFixedDecimals(core::DivideBy1000(n), 2));
        return;
    }
    // Seismic with direction -1 shares this branch with wind and allowable strength; for those
    // two, the direction and sense arguments are not read.
    const bool largest = kind == kForcePlanWind || kind == kForcePlanAllowable ||
                         (kind == kForcePlanSeismic && forceDirection == -1);
    if (largest) {
        // First index of the force table: 0 for wind, 1 for earthquake, 2 for the allowable wall
        // strength.
        const int16_t c = kind == kForcePlanWind ? 0 : kind == kForcePlanAllowable ? 2 : 1;
        for (int16_t d : {int16_t{1}, int16_t{0}}) {
            // Starting from 0 drops negative forces: senses of 3200 and -4100 give 3.2, while two
            // negative senses leave 0 and print nothing. The X direction goes above the dot and
            // the Y direction below it, so the two cannot overprint.
            float m = 0;
            for (int16_t s = 0; s <= 1; ++s)
                m = std::max(m, NodeFrameForce(c, d, level, x, y, s) / 1000.0f);
            if (m > 0.0001f)
                PrintAt(p, static_cast<float>(a.A), static_cast<float>(d == 1 ? a.L1 : a.L0),
                        core::FormatFixedDecimals(m, 2));
        }
        return;
    }
    if (kind == kForcePlanSeismic) {
        if (forceDirection != 0 && forceDirection != 1) return;
        // One chosen sense keeps its sign, hence the test on the absolute value: -2500 is printed
        // as a negative 2.5, which the largest-value branch would have dropped.
        const float m = NodeFrameForce(1, forceDirection, level, x, y, forceSense) / 1000.0f;
        if (std::abs(m) > 0.0001f)
            PrintAt(p, static_cast<float>(a.A), static_cast<float>(a.L1),
                    core::FormatFixedDecimals(m, 2));
        return;
    }
    if (kind == kForcePlanPullOutHead || kind == kForcePlanPullOutBase) {
        if (col.Deleted != 0 || col.DiagonalWallCount > 1) return;
        // 0 for the column head, 1 for the base; the force table and the hardware lookups below
        // share this index.
        const int16_t end = static_cast<int16_t>(kind - kForcePlanPullOutHead);
        const int16_t c = calc::TieDownHardwareCase();
        // Pull-out is negative in the table, so -8500 becomes a pull of 8.5, while a compressed
        // end comes out negative and fails the test below.
        const float pull =
            -core::ValueOrZero(calc::tieDown().HardwareForceTable, end, c, level, x, y) / 1000.0f;
        if (pull > 0.0001f) {
            // At the base of the lowest storey the single figure is replaced by one value for each
            // direction, X on the first line above the dot and Y on the second. The hardware pull
            // only decides whether the pair appears.
            if (kind == kForcePlanPullOutBase && level == plan.LowestStorey) {
                const auto& up = calc::tieDown().ColumnUpliftForces;
                for (int16_t d : {int16_t{1}, int16_t{0}}) {
                    // The smaller of the two senses is the stronger uplift: -6000 and 2000 give
                    // -6000, printed as 6.00. If both are positive there is no uplift in that
                    // direction and a dash stands in its place.
                    const float m = std::min(core::ValueOrZero(up, 2, d, level, x, y, 0),
                                             core::ValueOrZero(up, 2, d, level, x, y, 1));
                    const std::string text =
                        m > 0 ? "―" : core::FormatFixedDecimals(-m / 1000.0f, 2);
                    PrintAt(p, static_cast<float>(a.B), static_cast<float>(d == 1 ? a.L1 : a.L2),
                            std::string(d == 1 ? "→" : "↑") + "/" + text);
                }
            } else {
                PrintAt(p, static_cast<float>(a.A), static_cast<float>(a.L1),
                        core::FormatFixedDecimals(pull, 2));
            }
        }
        // Independent of the pull test above, so a column without a printed pull can still carry a
        // hardware name. It goes below the dot, clear of the force values.
        if (core::general().ShowHardwareInUpliftTable != 0) {
            const int16_t g = calc::GetHardwareCode(level, x, y, c, end);
            // Codes outside this range print no label. Code -2 has no list entry, since g + 1
            // would be -1; the g < -1 part of the flag sends it to the asterisks before the list
            // is read.
            if (g >= -2 && g <= calc::kLastTieDownKind) {
                // Entry g + 1 of the kinds list; entry 0 is the through column.
                const bool flagged = calc::IsHardwareOverloaded(level, x, y, c, end) != 0 || g < -1;
                const std::string label =
                    flagged ? "******"
                            : core::general().TieDownHardwareKinds[static_cast<size_t>(g + 1)].Name;
                PrintAt(p, u - p.TextWidth(label) / 2, static_cast<float>(a.L0), label);
            }
        }
        return;
    }
    // Reached only by kinds that no branch above handles. 16 and 17 report the error once for each
    // column drawn; other unhandled kinds leave the dots without values.
    if (kind == 16 || kind == 17) eng::ReportInternalError(500);
}

// Supports of dummy roof beams on a roof level: the nodes where the beam is carried and a column
// of the storey stands.
void DrawDummyRoofSupports(platform::PrinterSurface& p, int16_t level, int16_t useGridPoints) {
    const auto& plan = core::plan();
    auto mark = [&](int16_t i, int16_t j) {
        // The cell map has four steps to a grid interval, so node (2, 3) is cell (8, 12). Roof
        // level 6 is paired with floor level 2, which is why the caller admits only levels from 5
        // up.
        const int32_t roof = core::ValueOrZero(plan.GridCellMap, level, 4 * i, 4 * j);
        const int32_t floor = core::ValueOrZero(plan.GridCellMap, level - 4, 4 * i, 4 * j);
        if (core::MemberKindIs(int16_t{16469}, roof) == 0 ||
            core::MemberClassIs(int32_t{0x4000}, floor) == 0)
            return;
        const float u = GridNodePaperX(useGridPoints, i, j),
                    v = GridNodePaperY(useGridPoints, i, j);
        p.Box(u - kForcePlanDot, v - kForcePlanDot, u + kForcePlanDot, v + kForcePlanDot, true, 0);
    };
    for (int16_t n = 0; n < plan.BeamCount[level]; ++n) {
        core::YieldAndCheckAbort();
        const core::BeamRecord& b = plan.BeamTable[level][n];
        if (b.Kind != core::beam_kind::kDummyRoof) continue;
        // Marks every node from start to end, both included. The loops count upwards and so rely
        // on the start not exceeding the end; a beam oblique to the grid matches neither branch
        // and gets no marks.
        if (b.StartX != b.EndX && b.StartY == b.EndY) {
            for (int16_t i = b.StartX; i <= b.EndX; ++i) mark(i, b.StartY);
        } else if (b.StartX == b.EndX) {
            for (int16_t j = b.StartY; j <= b.EndY; ++j) mark(b.StartX, j);
        }
    }
}

void DrawForcePlanBearingWalls(platform::PrinterSurface& p, int16_t storey) {
    const auto& plan = core::plan();
    const int16_t kind = core::app().PrinterFigureLine[1];
    for (int16_t n = 0; n < plan.BearingWallCount[storey - 1]; ++n) {
        core::YieldAndCheckAbort();
        const core::BearingWallRecord& w = plan.BearingWallTable[storey][n];
        // Only walls along a grid direction are drawn; one whose ends differ in both x and y is
        // passed over.
        if (w.X1 != w.X2 && w.Y1 != w.Y2) continue;
        const MemberOutline o = MemberAxisLine(-1, 40, w.X1, w.Y1, w.X2, w.Y2);
        for (int16_t k = 0; k < o.SegmentCount; ++k)
            ForcePlanSettingLine(p, o.X1[k], o.Y1[k], o.X2[k], o.Y2[k], kind);
    }
}

void DrawFloorDivisionLines(platform::PrinterSurface& p, const ForcePlanFrame& f, int16_t level) {
    const auto& fd = calc::floorDivision();
    const int16_t kind = core::app().PrinterFigureLine[0];
    const float s = figureFrame().FigureScale;
    const double x0 = f.X[1], y0 = f.Y[1];
    for (int32_t n = 0; n < fd.FloorDivisionLineCount[level]; ++n) {
        core::YieldAndCheckAbort();
        const calc::FloorDivisionLine& l = fd.FloorDivisionLines[level][n];
        ForcePlanSettingLine(p, x0 + s * l.X1, y0 - s * l.Y1, x0 + s * l.X2, y0 - s * l.Y2, kind);
    }
}

// Sills and ground beams of the level below the lowest storey with the load they carry.
void DrawFoundationBeams(platform::PrinterSurface& p, int16_t level, int16_t kind,
                         int16_t useGridPoints) {
    const auto& plan = core::plan();
    const auto& t = calc::takedown();
    for (int16_t n = 0; n < t.SillLoadCount; ++n) {
        const calc::SillLoadRecord& r = t.SillLoadList[n];
        // BeamEntry indexes the beams of the level passed in, so that level must be the one just
        // below the lowest storey. The kind indexes Loads directly and must be a vertical kind;
        // the caller tests both.
        const core::BeamRecord& b = plan.BeamTable[level][r.BeamEntry];
        const std::string text =
            core::FormatFixedDecimals(core::DivideBy1000(r.Loads[static_cast<size_t>(kind)]), 1);
        const MemberOutline o = MemberBox(-1, 30, b.StartX, b.StartY, b.EndX, b.EndY);
        for (int16_t k = 0; k < o.SegmentCount; ++k)
            p.Line(static_cast<float>(o.X1[k]), static_cast<float>(o.Y1[k]),
                   static_cast<float>(o.X2[k]), static_cast<float>(o.Y2[k]));
        // The load is written to the left of the beam's end node: below the node for a beam with
        // equal x ends, above it otherwise.
        const float u = GridNodePaperX(useGridPoints, b.EndX, b.EndY);
        const float v = GridNodePaperY(useGridPoints, b.EndX, b.EndY);
        // A beam across the grid has no box; its load stands where an X-line beam's would.
        if (b.StartX == b.EndX)
            PrintAt(p, u - p.TextWidth(text) - 80, v + 40, text);
        else
            PrintAt(p, u - p.TextWidth(text) - 40, v - p.TextHeight(text) - 40, text);
    }
}

void DrawCentreOfGravity(platform::PrinterSurface& p, const ForcePlanFrame& f, int16_t storey,
                         int16_t u0, int16_t u1) {
    // Vertical kinds may pass roof levels up to 8, but centres are read only for 0 to 4, so higher
    // levels get the legend without rings.
    if (storey < 0 || storey > 4) return;
    const auto& g = calc::horizontal().CentreOfGravity[storey];
    int32_t u = 0, v = 0;
    WorldToPaper(g[0], g[1], u, v);
    if (!(f.X[static_cast<size_t>(1)] < u && u < f.X[static_cast<size_t>(u0)] &&
          f.Y[static_cast<size_t>(u1)] < v && v < f.Y[static_cast<size_t>(1)]))
        return;
    p.Circle(static_cast<float>(u), static_cast<float>(v), 100);
    p.Circle(static_cast<float>(u), static_cast<float>(v), 50);
}

}  // namespace

void DrawForcePlan(int16_t level, int16_t forceKind, int16_t marks, int16_t useGridPoints,
                   int16_t forceDirection, int16_t forceSense) {
    auto& e = eng::lineEngine();
    if (core::app().PrintMode != 1 || e.Printer == nullptr) return;
    platform::PrinterSurface& p = *e.Printer;
    const auto& plan = core::plan();
    // Kept before FitTextScale sets up the figure font, so that the report text can have its size
    // back at the end.
    const float reportFontSize = e.ReportFontSize;
    const int16_t k = forceKind;
    const int16_t u0 = plan.UsedGridExtent[0], u1 = plan.UsedGridExtent[1];
    const float cw = e.PrintCharWidth[0];

    // These have to precede FlushPlanHeading, which prints the lines still waiting.
    if (IsVerticalKind(k)) {
        eng::EndReportLine("");
        eng::EndReportLine("");
    }
    FlushPlanHeading();
    // The plan ends above 80 % of the page: with the print position at or below that line there
    // is no room for it on this page.
    if (0.8f * e.PrintPageHeight - p.CurrentY <= 0) eng::NewPrinterPage(false);

    if ((marks & kForcePlanMarkCentreOfGravity) != 0) {
        // The legend goes back up into the heading area, five line heights above the print
        // position but not off the page: from 3000 with lines of 240 it is printed at 1800.
        // Restoring CurrentY keeps it from taking room from the plan.
        const float y = p.CurrentY;
        p.CurrentY = std::max(y - 5 * e.PrintLineHeight, 0.0f);
        p.Print("           （");
        p.Print(" ◎＝重心 ");
        p.Print("）");
        p.CurrentY = y;
    }

    // Circles are drawn filled black until the centre marks.
    const uint32_t savedFillColor = p.FillColor();
    const int16_t savedFillStyle = p.FillStyle();
    p.SetFill(0, 0);

    // Scale and origin.
    FigureFrame& frame = figureFrame();
    const int32_t left = ForcePlanRound(22 * cw), right = ForcePlanRound(11 * cw);
    const float ex = core::GridPosition(0, u0), ey = core::GridPosition(1, u1);
    // The smaller scale fits both ways. With 6700 twips between the margins for 20 m and 8000
    // twips of height for 10 m, the candidates are 335 and 800, and 335 is used. Kind 0 is also
    // capped at 1000 twips per metre.
    const float sx = core::SafeDivide(
        e.PrintPageWidth - static_cast<float>(left) - static_cast<float>(right), ex);
    const float sy = core::SafeDivide(0.8f * e.PrintPageHeight - p.CurrentY, ey);
    frame.FigureScale = sx <= sy ? sx : sy;
    if (k == 0 && frame.FigureScale > 1000) frame.FigureScale = 1000;
    // Plan y 0 is placed one plan height below the print position, so that the topmost Y line
    // falls on it: 3200 + 335 * 10 = 6550. The scale must therefore be final, cap included, before
    // this line.
    frame.FigureOriginY = ForcePlanRound(p.CurrentY + frame.FigureScale * ey);
    frame.FigureOriginX = left;
    ForcePlanFrame f;
    // At least two entries, because index 1 is read below even when no grid line is in use.
    f.X.assign(static_cast<size_t>(std::max<int16_t>(u0, 1)) + 1, 0);
    f.Y.assign(static_cast<size_t>(std::max<int16_t>(u1, 1)) + 1, 0);
    for (int16_t j = 0; j <= u1; ++j)
        f.Y[static_cast<size_t>(j)] =
            ForcePlanRound(frame.FigureOriginY -
                           static_cast<double>(frame.FigureScale) * core::GridPosition(1, j));
    for (int16_t i = 0; i <= u0; ++i)
        f.X[static_cast<size_t>(i)] =
            ForcePlanRound(static_cast<double>(frame.FigureScale) * core::GridPosition(0, i) +
                           frame.FigureOriginX);
    f.X[0] = ForcePlanRound(f.X[1] - 12 * cw);

    // Figure font and metrics.
    const auto& a = core::app();
    eng::FitTextScale(10, frame.FigureScale, a.PrinterFigureFontAuto[1], a.PrinterFigureFontSize[1],
                      3, 8);
    // Measured only after FitTextScale, since the label anchors must match the font the values are
    // printed in.
    f.TextHeight = p.TextHeight("文字");
    f.Quarter = p.TextWidth("文字") / 4;
    f.NumberWidth = p.TextWidth("00.00");
    f.ArrowNumberWidth = p.TextWidth("→/00.00");
    f.NumberHeight = p.TextHeight("00.00");
    core::SetPrinterLineWidth(p, 1);
    platform::Pen pen = p.CurrentPen();
    pen.style = platform::PenStyle::Solid;
    pen.color = 0;
    p.SetPen(pen);

    // Grid names: X lines turned upward below the plan, Y lines at the left.
    for (int16_t i = 1; i <= u0; ++i) {
        core::YieldAndCheckAbort();
        // Rotated text is placed in device pixels, unlike everything else here: 6000 twips at 15
        // twips per pixel is pixel 400. A quarter of the two-character sample is half a character,
        // which centres the turned name on its line.
        const int32_t px =
            ForcePlanRound((f.X[static_cast<size_t>(i)] - f.Quarter) / p.TwipsPerPixelX());
        const int32_t py = ForcePlanRound((f.Y[1] + 5 * f.TextHeight) / p.TwipsPerPixelY());
        core::PrintRotatedText(p, px, py, plan.GridLabels(0, i));
    }
    for (int16_t j = 1; j <= u1; ++j) {
        core::YieldAndCheckAbort();
        const std::string& name = plan.GridLabels(1, j);
        PrintAt(p, static_cast<float>(f.X[0]), f.Y[static_cast<size_t>(j)] - p.TextHeight(name) / 2,
                name);
    }

    // Columns with their values.
    for (int16_t n = 0; n < plan.ColumnCount[level]; ++n) {
        core::YieldAndCheckAbort();
        const core::ColumnRecord& col = plan.ColumnTable[level][n];
        const float u = GridNodePaperX(useGridPoints, col.X, col.Y);
        const float v = GridNodePaperY(useGridPoints, col.X, col.Y);
        p.Circle(u, v, kForcePlanDot);
        DrawColumnValue(p, f, level, k, forceDirection, forceSense, col, u, v);
    }

    if (level >= 5 && IsVerticalKind(k)) DrawDummyRoofSupports(p, level, useGridPoints);
    // With LowestStorey 2, level 1 is the foundation level: it gets no bearing walls here, and for
    // the vertical kinds its loaded beams are drawn below instead.
    if (k >= kForcePlanWind && level >= 1 && level <= 4 && plan.LowestStorey != level + 1)
        DrawForcePlanBearingWalls(p, level);
    if (IsVerticalKind(k)) {
        if (core::general().Routes.PolygonFloorDivision == 0) DrawFloorDivisionLines(p, f, level);
        if (plan.LowestStorey == level + 1) DrawFoundationBeams(p, level, k, useGridPoints);
    }

    // Fill style 1 leaves circles open. Without it the outer ring would be a black disc hiding the
    // inner one.
    p.SetFill(p.FillColor(), 1);
    core::SetPrinterLineWidth(p, 2);
    if ((marks & kForcePlanMarkCentreOfGravity) != 0) DrawCentreOfGravity(p, f, level, u0, u1);

    core::SetPrinterLineWidth(p, 1);
    eng::SetPrinterFont(reportFontSize);
    p.SetFill(savedFillColor, savedFillStyle);
    // The text resumes from plan y 0, not from the last label printed. The six empty lines come
    // after SetPrinterFont, so they advance by the report's font size instead of the figure's.
    p.CurrentX = 0;
    p.CurrentY = static_cast<float>(frame.FigureOriginY);
    for (int n = 0; n < 6; ++n) p.PrintLine("");
}

// The engine reaches the figure through this stored function, so it has to be installed before a
// report page asks for a force plan.
void InstallForcePlanService() {
    report::engine::figureServices().DrawForcePlan = DrawForcePlan;
}

}  // namespace print
