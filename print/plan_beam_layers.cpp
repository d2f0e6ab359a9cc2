// The beam and floor layers of the storey plan: beams from the member table, the beams as
// assembled for design and the beam spans, each drawn in the outline of its kind; the depth
// and class labels of the beam plan, the end-hardware labels of the hardware plan, the joist
// marks, the load-area lines, the floor regions and the legend of beam classes.
#include <string>

#include "calc/beams/design_records.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/kind_code_label.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/printer_lines.h"
#include "core/text.h"
#include "geometry/polygon.h"
#include "print/figure_frame.h"
#include "print/storey_plan.h"
#include "print/storey_plan_page.h"
#include "report_engine/line_engine.h"

namespace print {

namespace {

// Shape given to members that are drawn as their axis alone: wall spans, and every member on the
// load-area plan. It is also the one shape in which DrawPlanMember draws a diagonal.
constexpr int16_t kPlanAxisShape = core::beam_kind::kSecondary;

// Ends as grid indexes, not paper positions; the page turns them into coordinates. Equal sx and ex
// mean a member that is vertical on the plan, equal sy and ey a horizontal one, and neither a
// diagonal.
struct PlanMemberEnds {
    int16_t sx = 0, sy = 0, ex = 0, ey = 0;
};

// The outline of a member by its shape code; a diagonal member only as the shortened line of
// shape 2.
void DrawPlanMember(StoreyPlanPage& page, const PlanMemberEnds& m, int16_t shape) {
    const int16_t use = page.useGridPoints;
    // Diagonals are settled here, so the outline builders in the switch below receive
    // axis-parallel members only.
    if (m.sx != m.ex && m.sy != m.ey) {
        if (shape != kPlanAxisShape) return;
        const float x1 = page.NX(m.sx, m.sy), y1 = page.NY(m.sx, m.sy);
        const float x2 = page.NX(m.ex, m.ey), y2 = page.NY(m.ex, m.ey);
        // Paper y grows downwards while the grid's y index grows upwards, so the sign of the y
        // shift depends on the direction. With start (1000, 2000) and end (2000, 1000) the line
        // runs from (1028, 1972) to (1972, 1028), shorter at both ends. The x shift takes the
        // start to be the left end. 28 on both axes takes about 40 off the length at each end.
        if (m.sy < m.ey)
            page.printer.Line(x1 + 28, y1 - 28, x2 - 28, y2 + 28);
        else
            page.printer.Line(x1 + 28, y1 + 28, x2 - 28, y2 - 28);
        return;
    }
    using namespace core::beam_kind;
    // The last argument of the wedge and end-bar outlines tells which end is free: 1 for the end
    // point, 2 for the start point. A kind without a case of its own is still drawn, as a plain
    // box.
    switch (shape) {
        case kGeneral:
            page.Draw(MemberSideTrapezoid(use, 40, 60, m.sx, m.sy, m.ex, m.ey));
            break;
        case kSecondary:
            page.Draw(MemberAxisLine(use, 40, m.sx, m.sy, m.ex, m.ey));
            break;
        case kLog:
            page.Draw(MemberThirdPointTriangle(use, 40, 60, m.sx, m.sy, m.ex, m.ey));
            break;
        case kProjectingFreeEnd:
            page.Draw(MemberWedge(use, 40, 60, 52, m.sx, m.sy, m.ex, m.ey, 1));
            break;
        case kProjectingFreeStart:
            page.Draw(MemberWedge(use, 40, 60, 52, m.sx, m.sy, m.ex, m.ey, 2));
            break;
        case kCantileverFreeEnd:
            page.Draw(MemberEndBarLine(use, 80, 52, m.sx, m.sy, m.ex, m.ey, 1));
            break;
        case kCantileverFreeStart:
            page.Draw(MemberEndBarLine(use, 80, 52, m.sx, m.sy, m.ex, m.ey, 2));
            break;
        default:
            page.Draw(MemberBox(use, 30, m.sx, m.sy, m.ex, m.ey));
            break;
    }
}

// Depth and class of a span: "240", "240A", "□240A" when it has beams marked for output.
std::string BeamSpanLabel(const calc::BeamSpanRecord& s) {
    std::string t = core::FormatInteger(s.Depth);
    // Index 0 adds no letter, 1 gives A, 2 gives B. WriteBeamClassLegend numbers its rows the same
    // way, so the two must change together or the legend explains the wrong letters.
    if (s.SectionKindIndex != 0) t += static_cast<char>('A' + s.SectionKindIndex - 1);
    if (s.OutputCount != 0) t = "□" + t;
    return t;
}

// Labels the middle of a span, left of a vertical member or above a horizontal one. A diagonal
// span meets neither test and gets no label.
void PrintBeamSpanLabel(StoreyPlanPage& page, const calc::BeamSpanRecord& s,
                        const PlanMemberEnds& m) {
    const std::string t = BeamSpanLabel(s);
    const double xs = page.NX(m.sx, m.sy), ys = page.NY(m.sx, m.sy);
    const double xe = page.NX(m.ex, m.ey), ye = page.NY(m.ex, m.ey);
    // Turned text starts at its lower end and reads upwards, so half its width is added to the
    // middle. For ends at y 3000 and 2000 and a text 400 wide it starts at 2700 and ends at 2300,
    // centred on 2500.
    if (m.sx == m.ex)
        page.PrintTurned(xs - page.TH - 60, (ys + ye + page.W(t)) / 2, t);
    else if (m.sy == m.ey)
        page.PrintAt((xs + xe - page.W(t)) / 2, ye - 1.3 * page.TH, t);
}

// End-hardware labels of a span at the straight grid positions, placed as the columns' splice
// letters are.
void PrintBeamSpanHardware(StoreyPlanPage& page, const calc::BeamSpanRecord& s,
                           const PlanMemberEnds& m) {
    const double th = page.TH;
    // A code of 0 or below means no label at this end. The start label goes below a horizontal
    // member or right of a vertical one, the end label on the opposite side, which keeps the
    // labels of two spans meeting at one grid point apart.
    if (s.StartJointCode > 0) {
        const std::string t = core::KindCodeLabel(s.StartJointCode);
        if (m.sy == m.ey)
            page.PrintAt(page.XAt(m.sx) + 80, page.YAt(m.ey) + 0.1 * th, t);
        else
            page.PrintTurned(page.XAt(m.sx), page.YAt(m.sy) - 0.5 * th, t);
    }
    // The end label has to finish before the end point, so its own width is taken off: to the left
    // on a horizontal member, and downwards on a vertical one, where the text then reads up to 0.2
    // of a text height short of the end.
    if (s.EndJointCode > 0) {
        const std::string t = core::KindCodeLabel(s.EndJointCode);
        if (m.sy == m.ey)
            page.PrintAt(page.XAt(m.ex) - page.W(t) - 40, page.YAt(m.ey) - 1.3 * th, t);
        else
            page.PrintTurned(page.XAt(m.sx) - 1.5 * th, page.YAt(m.ey) + page.W(t) + 0.2 * th, t);
    }
}

// Ends and shape code of the member a span lies on; false (after the internal-error box)
// for a span of an unknown source, which draws nothing.
bool BeamSpanMember(int16_t level, const calc::BeamSpanRecord& s, PlanMemberEnds& m,
                    int16_t& shape) {
    const auto& plan = core::plan();
    // SourceIndex counts within the table that SourceTable names, so the two are only valid
    // together. Only beams carry a kind of their own; both sorts of wall take the axis shape.
    switch (s.SourceTable) {
        case calc::span_source::kBeam: {
            const core::BeamRecord& b = plan.BeamTable[level][s.SourceIndex];
            m = {b.StartX, b.StartY, b.EndX, b.EndY};
            shape = b.Kind;
            return true;
        }
        case calc::span_source::kBearingWall: {
            const core::BearingWallRecord& w = plan.BearingWallTable[level][s.SourceIndex];
            m = {w.X1, w.Y1, w.X2, w.Y2};
            shape = kPlanAxisShape;
            return true;
        }
        case calc::span_source::kWall: {
            const core::WallRecord& w = plan.WallTable[level][s.SourceIndex];
            m = {w.X1, w.Y1, w.X2, w.Y2};
            shape = kPlanAxisShape;
            return true;
        }
        default:
            // m and shape keep the caller's values here, so the caller must skip the span when the
            // result is false.
            report::engine::ReportInternalError(661);
            return false;
    }
}

// Draws a line across each floor cell in the direction its joists run. It sets no line width
// itself and relies on DrawPlanMemberLayers having put it back to 1.
void DrawPlanJoistMarks(StoreyPlanPage& page) {
    if (core::app().PrinterDrawJoists == 0) return;
    const auto& plan = core::plan();
    const int16_t u0 = plan.UsedGridExtent[0], u1 = plan.UsedGridExtent[1];
    platform::PrinterSurface& pr = page.printer;
    for (int16_t i = 1; i <= u0; ++i) {
        for (int16_t j = 1; j <= u1; ++j) {
            core::YieldAndCheckAbort();
            // A cell reaches to the next grid line; at the grid's last line there is none.
            if (!page.HasX(i + 1) || !page.HasY(j + 1)) continue;
            // Code 0 marks a cell without a floor entry, which gets no mark.
            const int16_t code = plan.JoistPanelGrid(page.level, i, j).FloorCode;
            if (code == 0) continue;
            const float x0 = static_cast<float>(page.X[i]), x1 = static_cast<float>(page.X[i + 1]);
            const float y0 = static_cast<float>(page.Y[j]), y1 = static_cast<float>(page.Y[j + 1]);
            const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
            // 0 draws the line along x, 1 along y and 2 draws both as a cross; any other value
            // draws nothing.
            const int16_t bits = core::JoistDirectionOf(code);
            if (bits == 0 || bits == 2) pr.Line(x0 + 120, my, x1 - 120, my);
            // y0 is the lower grid line and so the larger paper coordinate. With y0 = 3000 and y1
            // = 2000 the mark runs from 2880 to 2120, 120 inside the cell at both ends.
            if (bits == 1 || bits == 2) pr.Line(mx, y0 - 120, mx, y1 + 120);
        }
    }
}

}  // namespace

// Draws in passes, later ones over earlier ones: member table, design beams (framing plan only),
// spans, then joist marks. The load-area plan changes the surface's fill and line width on the
// way, and both are put back before the joist marks.
void DrawPlanMemberLayers(StoreyPlanPage& page) {
    platform::PrinterSurface& pr = page.printer;
    const auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    const int16_t p = page.level, kind = page.kind;
    const bool loadAreas = kind == kPlanLoadAreas;
    if (loadAreas) {
        pr.SetFill(pr.FillColor(), 0);
        core::SetPrinterLineWidth(pr, 3);
    }
    for (int16_t e = 0; e < plan.BeamCount[p]; ++e) {
        core::YieldAndCheckAbort();
        const core::BeamRecord& b = plan.BeamTable[p][e];
        // On the framing plan the member table supplies just these two kinds; the other beams come
        // from the design table in the next pass, as assembled for design. Letting more kinds
        // through here would draw beams twice.
        if (kind == kPlanFraming && b.Kind != core::beam_kind::kDummyRoof &&
            b.Kind != core::beam_kind::kSill)
            continue;
        DrawPlanMember(page, {b.StartX, b.StartY, b.EndX, b.EndY},
                       loadAreas ? kPlanAxisShape : b.Kind);
    }
    if (kind == kPlanFraming) {
        for (int16_t e = 0; e < design.DesignBeamCount[p]; ++e) {
            core::YieldAndCheckAbort();
            const calc::DesignBeamRecord& d = design.DesignBeamTable[p][e];
            // A beam with this flag at 1 is left out of the framing plan's beam outlines.
            if (d.WallAlongBeam == 1) continue;
            DrawPlanMember(page, {d.StartX, d.StartY, d.EndX, d.EndY}, d.Kind);
        }
    }
    if (kind == kPlanBeamDesign || kind > 9) {
        for (int16_t e = 0; e < design.BeamSpanCount[p]; ++e) {
            core::YieldAndCheckAbort();
            const calc::BeamSpanRecord& s = design.BeamSpanTable[p][e];
            PlanMemberEnds m;
            int16_t shape = 0;
            if (!BeamSpanMember(p, s, m, shape)) continue;
            // Spans on the load-area plan are drawn with width 2, over table beams drawn with
            // width 3. The span's own shape is dropped so that all members there look alike.
            if (loadAreas) {
                pr.SetFill(pr.FillColor(), 0);
                core::SetPrinterLineWidth(pr, 2);
                shape = kPlanAxisShape;
            }
            // A deleted span loses its depth label but is still drawn. The hardware labels below
            // do not look at the flag.
            if (kind == kPlanBeamDesign && s.Deleted == 0) PrintBeamSpanLabel(page, s, m);
            if (kind == kPlanBeamHardware) PrintBeamSpanHardware(page, s, m);
            DrawPlanMember(page, m, shape);
        }
    }
    // Restored whatever the plan kind, because the joist marks and whatever is drawn next on this
    // surface would otherwise inherit the load-area settings.
    core::SetPrinterLineWidth(pr, 1);
    pr.SetFill(pr.FillColor(), 1);
    DrawPlanJoistMarks(page);
}

void DrawPlanLoadAreaLines(StoreyPlanPage& page) {
    const auto& loads = calc::polyLoads();
    const int16_t p = page.level;
    const float scale = figureFrame().FigureScale;
    const float x0 = static_cast<float>(page.XAt(1)), y0 = static_cast<float>(page.YAt(1));
    for (int16_t k = 0; k < loads.LoadAreaPolygonCount[static_cast<size_t>(p)]; ++k) {
        core::YieldAndCheckAbort();
        const calc::LoadAreaLine& l = loads.LoadAreaPolygons(p, k);
        const float x1 = geometry::FromMicroUnits(l.X0), y1 = geometry::FromMicroUnits(l.Y0);
        const float x2 = geometry::FromMicroUnits(l.X1), y2 = geometry::FromMicroUnits(l.Y1);
        // y is subtracted because stored y grows upwards and paper y downwards: with y0 = 5000,
        // scale 0.5 and a stored y of 1000 the point lands at 4500.
        core::PrintStyledLine(page.printer, x0 + scale * x1, y0 - scale * y1, x0 + scale * x2,
                              y0 - scale * y2, 1);
    }
}

void DrawPlanFloorRegions(StoreyPlanPage& page) {
    const auto& t = calc::diaphragmTables();
    const size_t p = static_cast<size_t>(page.level);
    // No regions when the diaphragm check has not run for the storey.
    if (p >= t.DiaphragmRegions.size() || p >= t.DiaphragmRegionCount.size()) return;
    const auto& regions = t.DiaphragmRegions[p];
    platform::PrinterSurface& pr = page.printer;
    // Regions are stored from index 1; entry 0 is not used. The count and the table are separate
    // values, so the loop also stops at the table's end: a count of 3 with three stored entries
    // draws regions 1 and 2.
    for (int16_t h = 1; h <= t.DiaphragmRegionCount[p]; ++h) {
        if (static_cast<size_t>(h) >= regions.size()) break;
        const calc::DiaphragmRegion& r = regions[static_cast<size_t>(h)];
        // The strength is shown in thousands with at most three decimals, so 1234 prints as 1.234.
        const std::string label = core::FormatUpToDecimals(r.ShearStrength / 1000, 3);
        const double x1 = page.XAt(r.X1), x2 = page.XAt(r.X2);
        const double y1 = page.YAt(r.Y1), y2 = page.YAt(r.Y2);
        page.PrintAt((x1 + x2 - page.W(label)) / 2, (y1 + y2 - pr.TextHeight(label)) / 2, label);
        const float fx1 = static_cast<float>(x1), fx2 = static_cast<float>(x2);
        const float fy1 = static_cast<float>(y1), fy2 = static_cast<float>(y2);
        // The first corner is repeated as the fifth point, since a polyline does not close itself.
        pr.Polyline({{fx1, fy1}, {fx2, fy1}, {fx2, fy2}, {fx1, fy2}, {fx1, fy1}});
    }
}

// Prints one line for each beam class with its mark, timber name and width. Row k explains the
// mark BeamSpanLabel prints for section index k.
void WriteBeamClassLegend() {
    namespace eng = report::engine;
    const auto& design = calc::beamDesign();
    const auto& timber = core::general().TimberStrengthTable;
    eng::FlushReportBlock();
    eng::EndReportLine("");
    eng::EndReportLine("");
    eng::FlushReportBlock();
    for (int16_t k = 0; k < design.BeamSectionKindCount; ++k) {
        if (static_cast<size_t>(k) >= design.BeamSectionKinds.size()) break;
        const calc::BeamSectionKind& c = design.BeamSectionKinds[static_cast<size_t>(k)];
        // The class without a letter comes first. Its caption takes five half-width columns with
        // the space, the same as a letter padded to 5, so the colons line up.
        if (k == 0)
            eng::PutReportText("無印 : ");
        else
            eng::PutReportText(
                core::LeftAlignBytes(std::string(1, static_cast<char>('A' + k - 1)), 5) + ": ");
        // A timber kind outside the table gives an empty name padded to the same 16 columns; the
        // row still prints with its width.
        const std::string name =
            c.TimberKind >= 0 && static_cast<size_t>(c.TimberKind) < timber.size()
                ? timber[static_cast<size_t>(c.TimberKind)].Name
                : std::string();
        eng::PutReportText(core::LeftAlignBytes(name, 16));
        eng::PutReportText("梁幅" + std::to_string(c.Width) + "(mm)");
        eng::EndReportLine("");
    }
    eng::FlushReportBlock();
}

}  // namespace print
