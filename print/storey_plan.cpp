/*
 * Draws the plan of one storey into the running report, with grid, columns, walls, members and
 * centre marks chosen by the figure kind. DrawStoreyPlan ends the pending report line, then fits
 * scale and origin to the room left on the page; that step fills the shared figure frame and the
 * page's X and Y tables, which the later drawing steps read. The text measures TH and q follow
 * once the figure font is set, and the layers are then drawn in a fixed order. At the end the
 * report's font and fill are put back and the print position is moved below the plan.
 */
#include "print/storey_plan.h"

#include <algorithm>

#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/printer_lines.h"
#include "core/text.h"
#include "print/figure_frame.h"
#include "print/storey_plan_page.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"

namespace print {

float StoreyPlanPage::NX(int16_t i, int16_t j) const {
    return GridNodePaperX(useGridPoints, i, j);
}

float StoreyPlanPage::NY(int16_t i, int16_t j) const {
    return GridNodePaperY(useGridPoints, i, j);
}

// For grid numbers that come from data records, such as a column's own: a bad one raises the
// subscript error instead of reading past the vector. Loops over the used grid index X directly.
int32_t StoreyPlanPage::XAt(int i) const {
    if (!HasX(i)) core::ThrowSubscriptOutOfRange(i, X.size());
    return X[static_cast<size_t>(i)];
}

int32_t StoreyPlanPage::YAt(int j) const {
    if (!HasY(j)) core::ThrowSubscriptOutOfRange(j, Y.size());
    return Y[static_cast<size_t>(j)];
}

void StoreyPlanPage::PrintAt(double x, double y, const std::string& text) {
    printer.CurrentX = static_cast<float>(x);
    printer.CurrentY = static_cast<float>(y);
    printer.Print(text);
}

void StoreyPlanPage::PrintTurned(double x, double y, const std::string& text) {
    // The rotated text call takes device pixels, not twips: at 2.4 twips per pixel (600 dpi), x =
    // 1440 becomes 600.
    core::PrintRotatedText(printer, core::ToLong(x / printer.TwipsPerPixelX()),
                           core::ToLong(y / printer.TwipsPerPixelY()), text);
}

namespace {

constexpr uint32_t kStoreyPlanWhite = 0xFFFFFF;
constexpr float kStoreyPlanColumnRadius = 40;

// Notes printed into the empty lines above the figure; the print position stays.
void PrintStoreyPlanNotes(StoreyPlanPage& page, float lineHeight) {
    platform::PrinterSurface& pr = page.printer;
    const float x = pr.CurrentX, y = pr.CurrentY;
    if (page.kind == kPlanBeamDesign && LevelHasOutputMembers(page.level) != 0) {
        // This note sits two lines up and the centre legend three, so both fit when both are
        // printed; the caller must have left those lines empty. The position is put back each time
        // because FitStoreyPlanFrame measures the remaining room from CurrentY.
        pr.CurrentY = y - 2 * lineHeight;
        pr.Print(std::string("           （") + "□" + "印は個別出力しています。" + "）");
        pr.CurrentX = x;
        pr.CurrentY = y;
    }
    // marks is a set of bits: 2 asks for the centre of gravity, 4 for the centre of rigidity, and
    // 6 for both. Bit 1 adds nothing here; DrawStoreyCentreMarks uses it to pick the load case
    // index.
    if ((page.marks & 6) != 0) {
        pr.CurrentY = y - 3 * lineHeight;
        std::string legend = "           （";
        if ((page.marks & 2) != 0) legend += " ◎＝重心 ";
        if ((page.marks & 4) != 0) legend += " ×＝剛心 ";
        pr.Print(legend + "）");
        pr.CurrentX = x;
        pr.CurrentY = y;
    }
}

// Scale and origin so that the plan fills the width between the margins and ends above 80 %
// of the page height, and the paper positions of the grid lines.
void FitStoreyPlanFrame(StoreyPlanPage& page) {
    auto& e = report::engine::lineEngine();
    platform::PrinterSurface& pr = page.printer;
    const auto& plan = core::plan();
    const int16_t u0 = plan.UsedGridExtent[0], u1 = plan.UsedGridExtent[1];
    const float cw = e.PrintCharWidth[0];
    const int32_t left = core::ToLong(22.0 * cw), right = core::ToLong(11.0 * cw);
    const float ex = core::GridPosition(0, u0), ey = core::GridPosition(1, u1);
    // At or below 80 % of the page there is no room for the plan: it goes on a new page.
    if (0.8 * e.PrintPageHeight - pr.CurrentY <= 0) report::engine::NewPrinterPage(false);
    // CurrentY is read only after the possible page change above. The smaller scale wins so that
    // both directions fit: 7700 units of width over 10 m give 770, 8000 of height over 8 m give
    // 1000, and 770 is used.
    const float sx = core::SafeDivide(e.PrintPageWidth - static_cast<float>(left + right), ex);
    const float sy =
        core::SafeDivide(static_cast<float>(0.8 * e.PrintPageHeight - pr.CurrentY), ey);
    FigureFrame& f = figureFrame();
    f.FigureScale = sx <= sy ? sx : sy;
    if (page.kind == kPlanBearingWalls && f.FigureScale > 1000) f.FigureScale = 1000;
    // The eaves overhang pushes the foot of the plan down, which leaves room for it above the last
    // grid line. With scale 700, ey = 8 and an overhang of 0.9, the foot lies 6230 units below the
    // print position instead of 5600.
    const float top = page.kind == kPlanLoadAreas ? ey + core::general().EaveOverhangs[1] : ey;
    f.FigureOriginY = core::ToLong(pr.CurrentY + static_cast<double>(f.FigureScale) * top);
    f.FigureOriginX = left;
    // Line U + 1 is read by the joist marks of the last cells; it exists only where the grid
    // has it.
    const int nx = std::min<int>(u0 + 1, plan.GridCount[0]);
    const int ny = std::min<int>(u1 + 1, plan.GridCount[1]);
    // Sized so that the last index is u1 + 1 where the grid has that line, else u1: with u1 = 6 a
    // grid of 10 lines gives 8 entries, a grid of 6 gives 7. The page's y grows downwards, so
    // positions are subtracted from the origin.
    page.Y.assign(static_cast<size_t>(std::max(ny, static_cast<int>(u1)) + 1), 0);
    for (int16_t j = 0; j < static_cast<int16_t>(page.Y.size()); ++j)
        page.Y[j] = core::ToLong(static_cast<double>(f.FigureOriginY) -
                                 static_cast<double>(f.FigureScale) * core::GridPosition(1, j));
    page.X.assign(static_cast<size_t>(std::max(nx, static_cast<int>(u0)) + 1), 0);
    for (int16_t i = 0; i < static_cast<int16_t>(page.X.size()); ++i)
        page.X[i] = core::ToLong(static_cast<double>(f.FigureScale) * core::GridPosition(0, i) +
                                 f.FigureOriginX);
    if (page.X.size() > 1) page.X[0] = core::ToLong(page.X[1] - 12.0 * cw);
}

// Grid names, and for every kind but the bearing-wall plan the ticks, dimension lines and
// spacings in millimetres.
void DrawStoreyPlanGridFrame(StoreyPlanPage& page) {
    platform::PrinterSurface& pr = page.printer;
    const auto& plan = core::plan();
    const int16_t u0 = plan.UsedGridExtent[0], u1 = plan.UsedGridExtent[1];
    const auto& X = page.X;
    const auto& Y = page.Y;
    const float th = page.TH, q = page.q;
    const bool frame = page.kind > 0;
    for (int16_t i = 1; i <= u0; ++i) {
        core::YieldAndCheckAbort();
        page.PrintTurned(X[i] - q, Y[1] + 5 * th, plan.GridLabels(0, i));
        if (frame) pr.Line(X[i], Y[1] + 5 * th, X[i], Y[1] + 6 * th);
    }
    for (int16_t j = 1; j <= u1; ++j) {
        core::YieldAndCheckAbort();
        page.PrintAt(X[0], Y[j] - th / 2, plan.GridLabels(1, j));
        if (frame) pr.Line(X[0] - th, Y[j], X[0], Y[j]);
    }
    if (!frame) return;
    pr.Line(X[1], Y[1] + 6 * th, X[u0], Y[1] + 6 * th);
    pr.Line(X[0] - th, Y[1], X[0] - th, Y[u1]);
    // Spacing i lies between lines i and i + 1, so the loop stops one short of the last line, and
    // a single grid line gets no spacing.
    for (int16_t i = 1; i <= u0 - 1; ++i) {
        core::YieldAndCheckAbort();
        const std::string t = core::FormatFixedDecimals(1000 * core::GridSpacingValue(0, i), 0);
        // The start moves down with the length of the text, which runs up the page, so that every
        // number ends 13 q below line Y1: "910" starts at 16 q, "3640" at 17 q.
        page.PrintTurned((X[i] + X[i + 1] - th) / 2.0,
                         Y[1] + q * static_cast<float>(core::ByteLength(t) + 13), t);
    }
    for (int16_t j = 1; j <= u1 - 1; ++j) {
        core::YieldAndCheckAbort();
        // Padding to 5 bytes makes the last digits line up: "910" gets two leading spaces, "3640"
        // one.
        const std::string t = core::RightAlignBytes(
            core::FormatFixedDecimals(1000 * core::GridSpacingValue(1, j), 0), 5);
        page.PrintAt(X[0] - 8 * q, (Y[j] + Y[j + 1]) / 2.0 - th / 2, t);
    }
}

// Splice letter of a column beside its node, on the side the column's joint names.
void PrintColumnSpliceLetter(StoreyPlanPage& page, const core::ColumnRecord& c) {
    // Kinds 1 to 10 take labels 0 to 9; the range test keeps the index below inside that range.
    if (c.JointSide == 0 || c.JointKind < 1 || c.JointKind > 10) return;
    const std::string& t = core::choiceLists().LetterLabels[static_cast<size_t>(c.JointKind - 1)];
    const double x = page.XAt(c.X), y = page.YAt(c.Y), th = page.TH;
    // The side is a single value of 1, 2, 4 or 8: right of the node, above it, left of it and
    // below it. The second and fourth are printed turned, and the last starts lower by the text's
    // width so that it ends below the node. Any other value prints nothing.
    switch (c.JointSide) {
        case 1:
            page.PrintAt(x + 80, y + 0.1 * th, t);
            break;
        case 2:
            page.PrintTurned(x, y - 0.5 * th, t);
            break;
        case 4:
            page.PrintAt(x - page.W(t) - 40, y - 1.3 * th, t);
            break;
        case 8:
            page.PrintTurned(x - 1.5 * th, y + page.W(t) + 0.2 * th, t);
            break;
        default:
            break;
    }
}

void DrawStoreyPlanColumns(StoreyPlanPage& page) {
    platform::PrinterSurface& pr = page.printer;
    const auto& plan = core::plan();
    const int16_t p = page.level;
    for (int16_t e = 0; e < plan.ColumnCount[p]; ++e) {
        core::YieldAndCheckAbort();
        const core::ColumnRecord& c = plan.ColumnTable[p][e];
        pr.Circle(page.NX(c.X, c.Y), page.NY(c.X, c.Y), kStoreyPlanColumnRadius);
        // The square that the note above the figure refers to: 144 units a side, so it clears the
        // column circle of radius 40.
        if (page.kind == kPlanBeamDesign && c.OutputResult != 0) {
            const float x = static_cast<float>(page.XAt(c.X)),
                        y = static_cast<float>(page.YAt(c.Y));
            pr.Line(x - 72, y - 72, x + 72, y - 72);
            pr.Line(x - 72, y + 72, x + 72, y + 72);
            pr.Line(x - 72, y - 72, x - 72, y + 72);
            pr.Line(x + 72, y - 72, x + 72, y + 72);
        }
        if (page.kind == kPlanBeamHardware) PrintColumnSpliceLetter(page, c);
    }
}

// Through columns of the storey above as black dots.
void DrawThroughColumnsAbove(StoreyPlanPage& page) {
    platform::PrinterSurface& pr = page.printer;
    const auto& plan = core::plan();
    const int16_t p = page.level;
    // Tested before the tables are read at p + 1; the storey above must exist and its index may
    // not exceed 8.
    if (p >= plan.TopStorey || p + 1 > 8) return;
    pr.SetFill(0, 0);
    for (int16_t e = 0; e < plan.ColumnCount[p + 1]; ++e) {
        core::YieldAndCheckAbort();
        const core::ColumnRecord& c = plan.ColumnTable[p + 1][e];
        if (c.Through != 0)
            pr.Circle(page.NX(c.X, c.Y), page.NY(c.X, c.Y), kStoreyPlanColumnRadius);
    }
    // Back to the hollow fill, or the circles of the centre of gravity would come out as solid
    // discs.
    pr.SetFill(kStoreyPlanWhite, 1);
}

bool InsidePlanFrame(const StoreyPlanPage& page, int32_t u, int32_t v) {
    const auto& plan = core::plan();
    const int16_t u0 = plan.UsedGridExtent[0], u1 = plan.UsedGridExtent[1];
    // Y[u1] is the upper edge because the page's y grows downwards. The comparisons are strict, so
    // a centre exactly on an outer grid line gets no mark, like one outside the plan.
    return page.X[1] < u && u < page.X[u0] && page.Y[u1] < v && v < page.Y[1];
}

// The centre of gravity (double circle) and the centres of rigidity (crosses) of the storey.
void DrawStoreyCentreMarks(StoreyPlanPage& page) {
    platform::PrinterSurface& pr = page.printer;
    const int16_t p = page.level;
    // The centres are kept for storeys 1 to 4 only.
    if (p < 1 || p > 4) return;
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    // Selects the first or second set of centres, on the allowable-stress route only; the other
    // route has one set and ignores it.
    const int k = page.marks & 1;
    const auto& h = calc::horizontal();
    if ((page.marks & 2) != 0) {
        float x, y;
        if (route) {
            x = h.TorsionLoadCentre[calc::TorsionCentreIndex(k, 0, p)];
            y = h.TorsionLoadCentre[calc::TorsionCentreIndex(k, 1, p)];
        } else {
            x = h.CentreOfGravity[p][0];
            y = h.CentreOfGravity[p][1];
        }
        int32_t u, v;
        WorldToPaper(x, y, u, v);
        if (InsidePlanFrame(page, u, v)) {
            pr.Circle(static_cast<float>(u), static_cast<float>(v), 100);
            pr.Circle(static_cast<float>(u), static_cast<float>(v), 50);
        }
    }
    if ((page.marks & 4) == 0) return;
    auto cross = [&](float x, float y) {
        int32_t u, v;
        WorldToPaper(x, y, u, v);
        if (!InsidePlanFrame(page, u, v)) return;
        const float fu = static_cast<float>(u), fv = static_cast<float>(v);
        // 71 units each way make arms of about 100 (71·√2), matching the outer circle of the
        // centre of gravity.
        pr.Line(fu - 71, fv - 71, fu + 71, fv + 71);
        pr.Line(fu - 71, fv + 71, fu + 71, fv - 71);
    };
    if (route) {
        // This route keeps four centres for each k, two for each value of a, so up to four crosses
        // appear.
        for (int a : {1, 0})
            for (int i = 0; i <= 1; ++i)
                cross(h.TorsionRigidityCentre[calc::TorsionSumIndex(p, a, 0, k, i)],
                      h.TorsionRigidityCentre[calc::TorsionSumIndex(p, a, 1, k, i)]);
    } else if (p <= 3) {
        // The eccentricity calculation gives the centre of rigidity of storeys 1 to 3.
        cross(h.CentreOfRigidity[p][0], h.CentreOfRigidity[p][1]);
    }
}

}  // namespace

void DrawStoreyPlan(int16_t level, int16_t figureKind, int16_t wallLabels, int16_t marks,
                    int16_t useGridPoints) {
    auto& e = report::engine::lineEngine();
    // A figure is drawn only during a printer run.
    if (core::app().PrintMode != 1 || e.Printer == nullptr) return;
    platform::PrinterSurface& pr = *e.Printer;
    report::engine::EndReportLine("");
    FlushPlanHeading();

    StoreyPlanPage page{pr, level, figureKind, wallLabels, marks, useGridPoints, {}, {}, 0, 0};
    const int16_t kind = figureKind;
    PrintStoreyPlanNotes(page, e.PrintLineHeight);
    FitStoreyPlanFrame(page);

    const uint32_t savedFillColor = pr.FillColor();
    const int16_t savedFillStyle = pr.FillStyle();
    // An unfilled style, so that shapes drawn later do not cover the lines beneath them.
    pr.SetFill(kStoreyPlanWhite, 1);
    const float reportFontSize = e.ReportFontSize;
    const auto& app = core::app();
    // Needs the scale set by FitStoreyPlanFrame, and has to precede the two measures below, which
    // are taken in the font it selects.
    report::engine::FitTextScale(10, figureFrame().FigureScale, app.PrinterFigureFontAuto[1],
                                 app.PrinterFigureFontSize[1], 3, 8);
    page.TH = pr.TextHeight("文字");
    // Two full-width characters take four half-width columns in a fixed-pitch font, so q is one
    // half-width column.
    page.q = pr.TextWidth("文字") / 4;
    core::SetPrinterLineWidth(pr, 1);

    DrawStoreyPlanGridFrame(page);
    // The kind decides the layers. Kind 3, for example, gets columns and members but no walls;
    // kinds 4 to 9 get none of these; a kind above 9 gets columns, the dots of the storey above
    // and members.
    if (kind < 4 || kind > 9) DrawStoreyPlanColumns(page);
    if (kind > 9) DrawThroughColumnsAbove(page);
    if (kind >= 0 && kind <= 2) DrawPlanWallLayers(page);
    if ((kind >= 1 && kind <= 3) || kind > 9) DrawPlanMemberLayers(page);
    core::SetPrinterLineWidth(pr, 1);
    pr.SetFill(pr.FillColor(), 1);
    if (kind == kPlanLoadAreas) DrawPlanLoadAreaLines(page);
    if (kind == kPlanFloorRegions) DrawPlanFloorRegions(page);
    pr.SetFill(pr.FillColor(), 1);
    // Whatever line style the layers left, the centre marks are drawn solid and at double width.
    platform::Pen pen = pr.CurrentPen();
    pen.style = platform::PenStyle::Solid;
    pr.SetPen(pen);
    core::SetPrinterLineWidth(pr, 2);
    DrawStoreyCentreMarks(page);

    core::SetPrinterLineWidth(pr, 1);
    report::engine::SetPrinterFont(reportFontSize);
    pr.SetFill(savedFillColor, savedFillStyle);
    // The report goes on seven lines below the plan's foot (grid line Y1).
    pr.CurrentX = pr.ScaleLeft();
    // Taken from the figure's origin, not from CurrentY, which the drawing above has moved about.
    // The legend comes last because it is to be printed from this position in the restored report
    // font.
    pr.CurrentY = static_cast<float>(figureFrame().FigureOriginY) + 7 * e.PrintLineHeight;
    if (kind == kPlanBeamDesign) WriteBeamClassLegend();
}

void InstallStoreyPlanService() {
    // The service's unnamed-looking arguments map by position: a is wallLabels, b is marks and
    // flag is useGridPoints. Until this is installed, the report engine's service table has no
    // entry from here.
    report::engine::figureServices().DrawStoreyPlan = [](int16_t level, int16_t kind, int16_t a,
                                                         int16_t b, int16_t flag) {
        DrawStoreyPlan(level, kind, a, b, flag);
    };
}

}  // namespace print
