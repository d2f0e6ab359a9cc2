/*
 * Draws the elevation of one grid line and keeps the choices that decide what is drawn. The Select
 * and Scroll handlers store their choice and end in Redraw, which paints the skeleton and then, by
 * the driver's RunMode, the frame forces or the N-values. ApplyLayout works out sizes, scroll
 * limits and button rows, and redraws as its last step. Positions along the line come from
 * PositionToX and heights from PlaneToY, so zooming and scrolling need no change in the drawing
 * steps. Load must run first: until it sets loaded_, Redraw does nothing.
 */
#include "ui/results/stress_elevation.h"

#include <algorithm>
#include <cmath>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/nvalue/nvalue_output.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "print/elevation_line.h"

namespace ui::results {

namespace {

// Ticks of beam crossings, and the squares of cantilever roots, twips.
constexpr int32_t kElevTick = StressElevationView::kStoreyHeight / 5;
constexpr float kElevRootHalf = 40;
// Trapezoid of a general beam under its plane, twips.
constexpr float kElevBeamInset = 100;
// The grid names stand this far above the canvas's foot; the plane labels end this far left
// of position 0; the lowest plane lies this far above the foot.
constexpr int32_t kElevNameRise = 500;
constexpr int32_t kElevLabelGap = 500;
constexpr int32_t kElevFootMargin = 800;

platform::Font ElevFont() {
    platform::Font f;
    f.name = "ＭＳ 明朝";
    f.size = 9.75f;
    return f;
}

void ElevPen(platform::PrinterSurface& p, uint32_t colour) {
    p.SetPen({1, colour, platform::PenStyle::Solid});
}

// Print starts at the surface's current point, so both coordinates are set before each text.
void ElevPrintAt(platform::PrinterSurface& p, double x, double y, const std::string& text) {
    p.CurrentX = static_cast<float>(x);
    p.CurrentY = static_cast<float>(y);
    p.Print(text);
}

// The caption of a grid-line button: the name cut to 5 bytes.
std::string ElevButtonCaption(int16_t direction, int16_t line) {
    return core::Trim(core::LeftAlignBytes(core::plan().GridLabels(direction, line), 5));
}

// Whether index i lies within dimension d of a table (a table not dimensioned holds nothing).
template <class Table>
bool ElevWithin(const Table& t, std::size_t d, long i) {
    // Empty is tested first, so Extent is asked only of a dimensioned table. An index equal to the
    // extent is already outside.
    return !t.Empty() && i >= 0 && static_cast<std::size_t>(i) < t.Extent(d);
}

}  // namespace

// Both surfaces are held by reference and must outlive the view.
StressElevationView::StressElevationView(platform::PrinterSurface& canvas,
                                         platform::PrinterSurface& tip)
    : canvas_(canvas), tip_(tip) {}

void StressElevationView::Load(int32_t clientWidth, int32_t clientHeight, int32_t scrollBarHeight,
                               int32_t gridFrameTop) {
    const auto& plan = core::plan();
    kind_ = 0;
    sense_ = 0;
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    // Kinds 0 and 1 stay enabled in any case; kinds 2 to 5 need the allowable stress route.
    for (int k = 2; k < kKindCount; ++k) kindEnabled_[static_cast<std::size_t>(k)] = route;
    layout_.scrollHeight = scrollBarHeight;
    layout_.gridFrameTop = gridFrameTop;
    zoom_.TakePitch();
    // Stays at -1 while the window is open; Unload puts it back to 0.
    core::app().NValueWindowOpen = -1;
    dotColour_ = kForeground;
    zoom_.SetScroll(zoom_.X(), 0);
    // A button for every line up to the last one in use in either direction.
    const int slots = std::max({plan.MaxGrid - 1, static_cast<int>(plan.UsedGridExtent[0]),
                                static_cast<int>(plan.UsedGridExtent[1]), 2});
    // One entry more than there are lines, because buttons are indexed by grid line from 1. With 7
    // and 12 lines in use and MaxGrid 11 there are 12 slots and 13 entries.
    buttons_.assign(static_cast<std::size_t>(slots) + 1, GridButton{});
    for (int i = 1; i <= slots; ++i) {
        GridButton& b = buttons_[static_cast<std::size_t>(i)];
        b.Visible = true;
        b.Caption = ElevButtonCaption(0, static_cast<int16_t>(i));
        b.Top = ((i + 1) / 2) * kButtonRow + 100;
    }
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    loaded_ = true;
    SelectDirection(0);
    SelectGridLine(1);
}

// Before Load only the sizes are stored, as there are no buttons or pitch to lay out yet.
void StressElevationView::Resize(int32_t clientWidth, int32_t clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (loaded_) ApplyLayout();
}

// Each step uses results of the one before: the canvas width limits the scroll range, and the
// frame height decides how many button rows fit. The redraw comes last, when all of them are
// settled.
void StressElevationView::ApplyLayout() {
    ElevationLayout& l = layout_;
    const int32_t w = clientWidth_ - ElevationLayout::kLeft - ElevationLayout::kGap;
    const int32_t h = clientHeight_ - 2 * ElevationLayout::kGap - l.scrollHeight;
    // A window too small to hold a canvas keeps the former canvas size instead of taking a zero or
    // negative one. A client width of 12240 gives a canvas 9900 wide.
    if (w > 0 && h > 0) {
        l.canvasWidth = w;
        l.canvasHeight = h;
        l.scrollWidth = w;
        if (ResizeCanvas) ResizeCanvas(w, h);
        canvas_.SetScale(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
    // The canvas begins kGap below the client's top, so this is exactly its lower edge.
    l.scrollTop = l.canvasHeight + ElevationLayout::kGap;
    if (const int32_t fh = clientHeight_ - l.gridFrameTop - ElevationLayout::kGap; fh > 0)
        l.gridFrameHeight = fh;
    // The length of the line at the current pitch, with a margin at both ends.
    drawingWidth_ =
        core::ToLong(static_cast<double>(LineExtent()) * zoom_.Pitch() + 2 * ZoomView::kMargin);
    zoom_.SetScrollMax(zoom_.X(), zoom_.ScrollMaxFor(drawingWidth_, l.canvasWidth));
    l.vscrollTop = kFirstButtonTop - 100;
    if (const int32_t vh = l.gridFrameHeight - l.vscrollTop; vh > 0) l.vscrollHeight = vh;
    SetButtonScroll();
    Redraw();
}

// Positions along a line are counted by the lines that cross it, hence the other direction's last
// line.
float StressElevationView::LineExtent() const {
    const int16_t other = OtherDirection();
    return core::GridPosition(other, core::plan().UsedGridExtent[static_cast<std::size_t>(other)]);
}

void StressElevationView::SetButtonScroll() {
    const int32_t n = core::plan().UsedGridExtent[static_cast<std::size_t>(direction_)];
    const int32_t h = core::ToLong(static_cast<double>(layout_.gridFrameHeight) - 200);
    // The number of rows that do not fit. With 20 lines and a frame 2000 high, h is 1800: there
    // are 10 rows, the first stands at 400, and 1800 / 300 - 1 = 5 fit, so m = 9 - 6 + 2 = 5.
    const int32_t m = (n - 1) / 2 - h / kButtonRow + 2;
    vscrollVisible_ = m > 0;
    vscrollMax_ = m > 0 ? m : 0;
    // The rows follow the bar again (a direction change showed every button of its lines).
    ScrollButtons(std::min(vscrollValue_, vscrollMax_));
}

void StressElevationView::ScrollButtons(int32_t value) {
    vscrollValue_ = std::clamp(value, 0, vscrollMax_);
    const int slots = ButtonSlots();
    for (int j = 1; j <= slots; ++j) {
        GridButton& b = buttons_[static_cast<std::size_t>(j)];
        // Relies on gridButtonCount_ belonging to the current direction, which is why
        // SelectDirection sets it before calling ApplyLayout.
        b.Visible = j > vscrollValue_ && j <= gridButtonCount_;
        b.Top = 100 + ((j + 1) / 2 - vscrollValue_) * kButtonRow;
        if (b.Top < kFirstButtonTop) b.Visible = false;
    }
    NotifyChanged();
}

void StressElevationView::Activate() {
    core::SetActiveView(core::views::kStressDiagram);
}

// The view's number negated reports that it is no longer the active one.
void StressElevationView::Deactivate() {
    core::SetActiveView(-core::views::kStressDiagram);
}

// Clearing loaded_ turns later Redraw and OdgSet calls into no-ops, and Resize then only stores
// the size. The buttons and choices stay until the next Load.
void StressElevationView::Unload() {
    core::SetActiveView(-core::views::kStressDiagram);
    core::app().NValueWindowOpen = 0;
    loaded_ = false;
}

// Any direction but 0 counts as 1. Captions and bold marks are worked out afresh for the lines of
// the new direction, while the chosen line number is kept.
void StressElevationView::SelectDirection(int16_t direction) {
    direction_ = direction == 0 ? 0 : 1;
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    const auto& t = calc::traceTables();
    const int16_t n = plan.UsedGridExtent[static_cast<std::size_t>(direction_)];
    const int16_t across = plan.UsedGridExtent[static_cast<std::size_t>(OtherDirection())];
    const int slots = ButtonSlots();
    for (int i = 1; i <= slots; ++i) {
        GridButton& b = buttons_[static_cast<std::size_t>(i)];
        if (i > n) {
            b.Visible = false;
            continue;
        }
        b.Visible = true;
        b.Caption = ElevButtonCaption(direction_, static_cast<int16_t>(i));
        // Bold: some node of the line with a code and wind frame forces in either sense.
        b.Bold = false;
        // Without traced tables for this line the button simply stays in normal weight.
        if (!ElevWithin(t.NodeCodeMap, 1, i) || !ElevWithin(t.NodeWallForces, 2, i)) continue;
        for (int p = d.LowestPlaneStorey; p <= plan.TopStorey && !b.Bold; ++p) {
            // The lowest plane can lie outside the table, so such planes are skipped one by one;
            // past the last position, the break below ends the plane.
            if (!ElevWithin(t.NodeCodeMap, 2, p)) continue;
            for (int k = 1; k <= across && !b.Bold; ++k) {
                if (!ElevWithin(t.NodeCodeMap, 3, k)) break;
                if (t.NodeCodeMap(direction_, i, p, k) == 0) continue;
                // The magnitudes are added so that the two senses cannot cancel: 500 and -500 make
                // 1000, not 0. The leading index 0 is the wind kind, whatever kind is being shown.
                const float wind = std::fabs(t.NodeWallForces(0, direction_, i, p, k, 0)) +
                                   std::fabs(t.NodeWallForces(0, direction_, i, p, k, 1));
                b.Bold = wind != 0;
            }
        }
    }
    gridButtonCount_ = static_cast<int16_t>(std::min<int>(n, slots));
    if (loaded_) ApplyLayout();
}

// The line must exist in the plan's grid tables, since PositionToX indexes GridPoints with it
// directly.
void StressElevationView::SelectGridLine(int16_t line) {
    gridLine_ = line;
    Redraw();
}

void StressElevationView::SelectKind(int kind) {
    // The range is tested first, so that kindEnabled_ is indexed only with a valid kind. A refused
    // choice leaves the drawing as it is.
    if (kind < 0 || kind >= kKindCount || !kindEnabled_[static_cast<std::size_t>(kind)]) return;
    kind_ = kind;
    Redraw();
}

void StressElevationView::SelectSense(int16_t sense) {
    sense_ = sense == 0 ? 0 : 1;
    Redraw();
}

void StressElevationView::Scroll(int32_t value) {
    zoom_.SetScroll(zoom_.X(), value);
    Redraw();
}

// ApplyLayout is handed over as a callback, for the zoom service to run when the pitch calls for a
// new layout; a true result asks for a redraw here.
void StressElevationView::OdgSet() {
    if (!loaded_) return;
    if (zoom_.ApplyPitch([this] { ApplyLayout(); }, layout_.canvasWidth)) Redraw();
}

// The bands go straight onto the finished elevation without a Redraw, so dragging stays quick and
// the tables are not read again.
void StressElevationView::DrawBands(const std::vector<ZoomRect>& bands) {
    if (bands.empty()) return;
    DrawRubberBands(canvas_, bands);
    NotifyChanged();
}

// The text is drawn only for a visible tip, but the window is told in either case, so that it can
// also hide the tip.
void StressElevationView::ShowTip() {
    const ZoomTip& t = zoom_.Tip();
    if (t.Visible) DrawTipText(tip_, t.Text, t.Framed);
    if (TipChanged) TipChanged();
}

void StressElevationView::MouseDown(int32_t x, int32_t y) {
    if (zoom_.MouseDown(0, x, y)) ShowTip();
}

void StressElevationView::MouseMove(int32_t x, int32_t y) {
    if (!zoom_.Dragging()) return;
    DrawBands(zoom_.MouseMove(x, y));
    ShowTip();
}

void StressElevationView::MouseUp() {
    // Read before the release is passed on, because that call can end the drag. The tip is
    // refreshed only if this release did end it.
    const bool wasDragging = zoom_.Dragging();
    std::vector<ZoomRect> erase;
    const ZoomView::Release r = zoom_.MouseUp(erase);
    DrawBands(erase);
    if (wasDragging && !zoom_.Dragging()) ShowTip();
    if (r == ZoomView::Release::kBothClick)
        zoom_.BothClick(layout_.canvasWidth, layout_.canvasHeight,
                        ZoomView::FullViewPitch(layout_.canvasWidth, LineExtent()));
}

void StressElevationView::Wheel(int32_t delta, bool inside, int32_t x, int32_t y) {
    if (!inside) return;
    // Client coordinates become canvas coordinates: the point (5240, 1100) is passed on as (3000,
    // 1000).
    zoom_.Wheel(delta, true, x - ElevationLayout::kLeft, y - ElevationLayout::kGap);
}

void StressElevationView::KeyDown(int16_t key) {
    zoom_.KeyDown(key, layout_.canvasWidth, layout_.canvasHeight,
                  ZoomView::FullViewPitch(layout_.canvasWidth, LineExtent()));
}

void StressElevationView::NotifyChanged() {
    if (Changed) Changed();
}

// A line of direction 0 runs along y and one of direction 1 along x, so the chosen line is the
// first index of GridPoints in one case and the second in the other. With the origin at 2000 and a
// pitch of 500, a coordinate of 910000 gives 2000 + 500 × 9.1 = 6550.
int32_t StressElevationView::PositionToX(int16_t position) const {
    const auto& points = core::plan().GridPoints;
    double m = 0;
    if (direction_ == 0)
        m = points(gridLine_, position).y / 100000.0;
    else if (direction_ == 1)
        m = points(position, gridLine_).x / 100000.0;
    else
        return 0;
    return core::ToLong(zoom_.X().Origin + zoom_.Pitch() * m);
}

// On a canvas 8000 high without a base level, plane 0 lies at 7200 and plane 1 at 6000. With one,
// plane -1 takes 7200 and the planes from 0 up are lowered by half a storey: plane 0 lies at 6600
// and plane 1 at 5400, so the lowest storey is drawn 600 high.
int32_t StressElevationView::PlaneToY(int16_t plane) const {
    const int32_t h = layout_.canvasHeight;
    if (calc::driver().BaseLevelInUse == 0) return h - kElevFootMargin - plane * kStoreyHeight;
    const int32_t a = h - kElevFootMargin - (plane + 1) * kStoreyHeight;
    return plane < 0 ? a : a + kStoreyHeight / 2;
}

void StressElevationView::Redraw() {
    if (!loaded_) return;
    DrawSkeleton();
    // Any other mode leaves the bare skeleton, for instance when there are no results to show.
    const int16_t mode = calc::driver().RunMode;
    if (mode == 1)
        DrawFrameForces();
    else if (mode == 2)
        DrawNValues();
    NotifyChanged();
}

void StressElevationView::DrawSkeleton() {
    platform::PrinterSurface& p = canvas_;
    const auto& plan = core::plan();
    p.NewPage();
    // Set anew on each drawing, so that strokes replace what lies below them whatever mode was in
    // use before.
    p.SetDrawMode(platform::kDrawCopy);
    // Must precede the texts, because their placing depends on TextWidth and TextHeight in this
    // font.
    p.SetFont(ElevFont());
    p.SetTextColor(kForeground);
    const int16_t other = OtherDirection();
    const int16_t n = plan.UsedGridExtent[static_cast<std::size_t>(other)];
    ElevPen(p, dotColour_);
    for (int16_t k = 1; k <= n; ++k)
        for (int16_t e = 0; e <= kTopPlane; ++e)
            p.Dot(static_cast<float>(PositionToX(k)), static_cast<float>(PlaneToY(e)));
    const int32_t h = layout_.canvasHeight;
    for (int16_t k = 1; k <= n; ++k) {
        const std::string& name = plan.GridLabels(other, k);
        // Half the text width is taken off, which centres the name under its column of dots.
        ElevPrintAt(p, PositionToX(k) - p.TextWidth(name) / 2, h - kElevNameRise, name);
    }
    for (int16_t e = 0; e <= kTopPlane; ++e) {
        const std::string label = "Z" + std::to_string(e);
        // The width is taken off so that the labels end flush: with the origin at 1500 and a label
        // 300 wide, the text runs from 700 to 1000.
        ElevPrintAt(p, zoom_.X().Origin - kElevLabelGap - p.TextWidth(label),
                    PlaneToY(e) - p.TextHeight(label) / 2, label);
    }
}

// Uses the pen the caller has set. Canvas y grows downwards, so the falling diagonal runs from the
// top at x1 to the foot at x2; with both bits set the panel gets a cross.
void StressElevationView::DrawPanelDiagonals(int16_t diagonals, float x1, float x2, float top,
                                             float foot) {
    if ((diagonals & calc::kDiagonalFalling) != 0) canvas_.Line(x1, top, x2, foot);
    if ((diagonals & calc::kDiagonalRising) != 0) canvas_.Line(x1, foot, x2, top);
}

// Walls and bearing walls on the line, storey by storey.
void StressElevationView::DrawFrameWalls() {
    platform::PrinterSurface& p = canvas_;
    const auto& plan = core::plan();
    const int16_t line = gridLine_, dir = direction_;
    for (int16_t s = std::max<int16_t>(plan.LowestStorey, 1);
         s <= std::min<int16_t>(plan.TopStorey, 4); ++s) {
        // The counts are indexed from 0 and the tables by storey: storey 1 uses WallCount[0] with
        // WallTable[1].
        const float top = ScreenY(s), foot = ScreenY(static_cast<int16_t>(s - 1));
        ElevPen(p, kWall);
        for (int16_t i = 0; i < plan.WallCount[s - 1]; ++i) {
            const core::WallRecord& w = plan.WallTable[s][i];
            int16_t a = 0, b = 0;
            // OnElevationLine also fills a and b with the wall's end positions, so they hold good
            // only when it returns true.
            if (w.PartitionFlag != 0 ||
                !print::OnElevationLine(dir, line, w.X1, w.X2, w.Y1, w.Y2, a, b))
                continue;
            p.Box(ScreenX(a), top, ScreenX(b), foot, false, 0);
        }
        // Bearing walls come second, so that their outline covers that of an ordinary wall in the
        // same panel.
        ElevPen(p, kBearingWall);
        for (int16_t i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            int16_t a = 0, b = 0;
            if (!print::OnElevationLine(dir, line, w.X1, w.X2, w.Y1, w.Y2, a, b)) continue;
            p.Box(ScreenX(a), top, ScreenX(b), foot, false, 0);
            DrawPanelDiagonals(
                calc::WallPanelDiagonals(w.BracingSystem, w.ProprietaryHighMultiplier,
                                         w.ProprietaryLowMultiplier, w.ProprietaryOrientation,
                                         w.BracingCode),
                ScreenX(a), ScreenX(b), top, foot);
        }
    }
}

// Beams of the spans taken from the beam table: a general beam as a trapezoid under its
// plane, a cantilever in its own colour.
void StressElevationView::DrawFrameBeams() {
    platform::PrinterSurface& p = canvas_;
    const auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    for (int16_t pl = std::max<int16_t>(calc::driver().LowestPlaneStorey, 0);
         pl <= std::min<int16_t>(plan.TopStorey, 8); ++pl) {
        const auto& beams = design.DesignBeamTable[pl];
        const auto& spans = design.BeamSpanTable[pl];
        for (int16_t i = 0; i < design.DesignBeamCount[pl]; ++i) {
            const calc::DesignBeamRecord& r = beams[i];
            int16_t a = 0, b = 0;
            if (!print::OnElevationLine(direction_, gridLine_, r.StartX, r.EndX, r.StartY, r.EndY,
                                        a, b))
                continue;
            // Only spans that came from the beam table are drawn here.
            if (spans[r.SpanIndex].SourceTable != calc::span_source::kBeam) continue;
            const float xa = ScreenX(a), xb = ScreenX(b), yp = ScreenY(pl);
            if (r.Kind == 1) {
                ElevPen(p, kBeam);
                p.Line(xa, yp, xb, yp);
                // From xa = 1000 to xb = 4000 at yp = 5000, the lower edge runs from 3900 back to
                // 1100 at 5100.
                p.Line(xb, yp, xb - kElevBeamInset, yp + kElevBeamInset);
                p.Line(xb - kElevBeamInset, yp + kElevBeamInset, xa + kElevBeamInset,
                       yp + kElevBeamInset);
                p.Line(xa + kElevBeamInset, yp + kElevBeamInset, xa, yp);
            } else {
                ElevPen(p, (r.Kind & 0x100) != 0 ? kCantilever : kBeam);
                p.Line(xa, yp, xb, yp);
            }
        }
    }
}

// Limits planes and positions to what both the plan and NodeCodeMap cover, so the steps that
// follow can index without further tests. NodeCodeMap must not be empty, which DrawFrameForces
// makes sure of beforehand.
StressElevationView::TracedExtent StressElevationView::TracedLineExtent() const {
    const auto& plan = core::plan();
    const auto& drv = calc::driver();
    const auto& t = calc::traceTables();
    TracedExtent e;
    e.lowPlane = std::max<int16_t>(drv.LowestPlaneStorey, 0);
    e.topPlane = static_cast<int16_t>(
        std::min<long>(plan.TopStorey, static_cast<long>(t.NodeCodeMap.Extent(2)) - 1));
    e.lastPosition = static_cast<int16_t>(
        std::min<long>(drv.UsedGridExtentMax, static_cast<long>(t.NodeCodeMap.Extent(3)) - 1));
    return e;
}

// Columns, the ticks of beam and cantilever crossings, and the squares of cantilever roots.
void StressElevationView::DrawTracedNodes(const TracedExtent& e) {
    platform::PrinterSurface& p = canvas_;
    const auto& t = calc::traceTables();
    const int16_t line = gridLine_, dir = direction_;
    for (int16_t pl = e.lowPlane; pl <= e.topPlane; ++pl)
        for (int16_t k = 1; k <= e.lastPosition; ++k) {
            const int16_t c = t.NodeCodeMap(dir, line, pl, k);
            // A column is recognised by the whole code, crossings by single bits, so the column
            // test has to come first. Where both crossing bits are set, the cantilever colour
            // wins.
            if (c == calc::node_code::kColumn) {
                ElevPen(p, kColumn);
                // A column belongs to the plane at its top and is drawn down to the plane below.
                p.Line(ScreenX(k), ScreenY(pl), ScreenX(k), ScreenY(static_cast<int16_t>(pl - 1)));
            } else if ((c & 0x02) != 0 || (c & 0x10) != 0) {
                ElevPen(p, (c & 0x10) != 0 ? kCantilever : kBeam);
                p.Line(ScreenX(k), ScreenY(pl), ScreenX(k), ScreenY(pl) + kElevTick);
            }
        }
    ElevPen(p, kCantilever);
    // This table is filled apart from the node codes, so it needs its own test.
    if (t.BeamSupportForces.Empty()) return;
    for (int16_t pl = e.lowPlane; pl <= e.topPlane; ++pl)
        for (int16_t k = 1; k <= e.lastPosition; ++k)
            if (t.BeamSupportForces(kind_, dir, line, pl, k, sense_) != 0)
                p.Box(ScreenX(k) - kElevRootHalf, ScreenY(pl) - kElevRootHalf,
                      ScreenX(k) + kElevRootHalf, ScreenY(pl) + kElevRootHalf, true, kCantilever);
}

// The values of the wall lines in their panels: multiplier, share and end force, and with the
// wall-end kinds the column-end factors at both ends.
void StressElevationView::PrintWallLineValues(const TracedExtent& e) {
    platform::PrinterSurface& p = canvas_;
    const auto& plan = core::plan();
    const auto& t = calc::traceTables();
    const int16_t line = gridLine_, dir = direction_;
    if (t.WallLineTable.Empty()) return;
    // The wall-end kinds 3 to 5 reuse the shares and forces of kinds 0 to 2: kind 4 prints those
    // of kind 1 and adds the column-end factors.
    const int group = Group();
    for (int16_t s = std::max<int16_t>(plan.LowestStorey, 1);
         s <= std::min<long>(plan.TopStorey, static_cast<long>(t.WallLineTable.Extent(2)) - 1); ++s)
        for (int16_t k = 1; k <= e.lastPosition; ++k) {
            const calc::WallLineRecord& w = t.WallLineTable(dir, line, s, k);
            // Only the entry at the starting position of a wall line is marked with -1, and its
            // values are printed from there.
            if (w.Present != -1) continue;
            const float xk = ScreenX(k), ys = ScreenY(s);
            const auto su = static_cast<std::size_t>(sense_), gu = static_cast<std::size_t>(group);
            ElevPrintAt(p, xk, ys, " " + core::FormatUpToDecimals(w.Multiplier[su], 3));
            // The rows follow each other downwards from the upper plane, 180 twips apart. Values
            // are divided by 1000 for print, so 5230 appears as 5.23.
            ElevPrintAt(p, xk, ys + 180,
                        " " + core::FormatFixedDecimals(w.Share[su][gu] / 1000, 2));
            ElevPrintAt(p, xk, ys + 360,
                        " " + core::FormatFixedDecimals(w.EndForce[su][gu] / 1000, 2));
            if (kind_ >= 3 && !t.ColumnEndFactors.Empty()) {
                ElevPrintAt(
                    p, xk, ys + 540,
                    " " + core::FormatFixedDecimals(t.ColumnEndFactors(dir, line, s, k), 1));
                ElevPrintAt(p, ScreenX(w.EndPosition), ys + 540,
                            " " + core::FormatFixedDecimals(
                                      t.ColumnEndFactors(dir, line, s, w.EndPosition), 1));
            }
        }
}

// The forces at the nodes: down a column at its foot, at a crossing beside its tick, and the
// force through a cantilever root in brackets above it.
void StressElevationView::PrintNodeForces(const TracedExtent& e) {
    platform::PrinterSurface& p = canvas_;
    const auto& t = calc::traceTables();
    const int16_t line = gridLine_, dir = direction_;
    const float h = p.TextHeight("W");
    if (!t.NodeWallForces.Empty())
        for (int16_t pl = e.lowPlane; pl <= e.topPlane; ++pl)
            for (int16_t k = 1; k <= e.lastPosition; ++k) {
                // The node tables have an entry for each of the six kinds, so kind_ is the index
                // itself and not Group().
                const float v = t.NodeWallForces(kind_, dir, line, pl, k, sense_);
                // Leaves out rounding remnants around zero; written as a negated comparison, it
                // also leaves out a value that is not a number.
                if (!(std::fabs(v) > 0.0001f)) continue;
                const int16_t c = t.NodeCodeMap(dir, line, pl, k);
                const std::string text = " " + core::FormatFixedDecimals(v / 1000, 2);
                if (c == calc::node_code::kColumn)
                    ElevPrintAt(p, ScreenX(k), ScreenY(static_cast<int16_t>(pl - 1)) - h, text);
                else if ((c & 0x02) != 0 || (c & 0x10) != 0)
                    ElevPrintAt(p, ScreenX(k), ScreenY(pl) + kElevTick - h / 2, text);
            }
    if (!t.BeamSupportForces.Empty())
        for (int16_t pl = e.lowPlane; pl <= e.topPlane; ++pl)
            for (int16_t k = 1; k <= e.lastPosition; ++k)
                if (const float v = t.BeamSupportForces(kind_, dir, line, pl, k, sense_); v != 0)
                    ElevPrintAt(p, ScreenX(k), ScreenY(pl) - 2 * h,
                                " (" + core::FormatFixedDecimals(v / 1000, 2) + ")");
}

// Lines are drawn before texts, so that the numbers stay readable on top of them.
void StressElevationView::DrawFrameForces() {
    DrawFrameWalls();
    DrawFrameBeams();
    // The traced tables of the line: a run that stopped early holds none for it.
    const auto& t = calc::traceTables();
    if (!ElevWithin(t.NodeCodeMap, 0, direction_) || !ElevWithin(t.NodeCodeMap, 1, gridLine_))
        return;
    const TracedExtent e = TracedLineExtent();
    DrawTracedNodes(e);
    const uint32_t saved = canvas_.TextColor();
    canvas_.SetTextColor(kForeground);
    PrintWallLineValues(e);
    PrintNodeForces(e);
    canvas_.SetTextColor(saved);
}

// Works in three passes over the same records: wall panels, then columns with the beams that join
// them, then the numbers, which must come last to lie on top.
void StressElevationView::DrawNValues() {
    platform::PrinterSurface& p = canvas_;
    const auto& plan = core::plan();
    const auto& table = calc::nvalue().ColumnEndTable;
    // A run stopped at its first checks has no records: the skeleton alone.
    if (!ElevWithin(table, 0, direction_) || !ElevWithin(table, 1, gridLine_)) return;
    const int16_t dir = direction_, line = gridLine_;
    const auto sense = static_cast<std::size_t>(sense_);
    const auto firstStorey = std::max<int16_t>(plan.LowestStorey, 1);
    // Extent counts entries from 0, so the last usable index is one less; the plan may reach
    // further than the table.
    const auto lastStorey = static_cast<int16_t>(
        std::min<long>(plan.TopStorey, static_cast<long>(table.Extent(2)) - 1));
    const auto lastPosition = static_cast<int16_t>(
        std::min<long>(calc::driver().UsedGridExtentMax, static_cast<long>(table.Extent(3)) - 1));
    const uint32_t saved = p.TextColor();

    ElevPen(p, kBearingWall);
    for (int16_t s = firstStorey; s <= lastStorey; ++s)
        for (int16_t k = 1; k <= lastPosition; ++k) {
            const calc::ColumnEndRecord& r = table(dir, line, s, k);
            // A wall is recorded at the column end where it starts, so each panel is drawn once,
            // from there to WallOtherEnd.
            if (r.StartingWall < 0) continue;
            p.Box(ScreenX(k), ScreenY(s), ScreenX(r.WallOtherEnd),
                  ScreenY(static_cast<int16_t>(s - 1)), false, 0);
            DrawPanelDiagonals(calc::WallPanelDiagonals(r), ScreenX(k), ScreenX(r.WallOtherEnd),
                               ScreenY(s), ScreenY(static_cast<int16_t>(s - 1)));
        }
    for (int16_t s = firstStorey; s <= lastStorey; ++s) {
        int16_t first = -1, last = -1;
        for (int16_t k = 1; k <= lastPosition; ++k) {
            const calc::ColumnEndRecord& r = table(dir, line, s, k);
            if (r.ColumnIndex < 0) continue;
            ElevPen(p, r.CornerFlag != 0 ? kBearingWall : kColumn);
            p.Line(ScreenX(k), ScreenY(s), ScreenX(k), ScreenY(static_cast<int16_t>(s - 1)));
            if (first < 0) first = k;
            last = k;
        }
        // One beam at the top and one at the foot span from the first to the last column of the
        // storey: columns at 2, 5 and 7 give a line from 2 to 7. A single column gets none.
        if (first >= 0 && first < last) {
            ElevPen(p, kBeam);
            p.Line(ScreenX(first), ScreenY(s), ScreenX(last), ScreenY(s));
            p.Line(ScreenX(first), ScreenY(static_cast<int16_t>(s - 1)), ScreenX(last),
                   ScreenY(static_cast<int16_t>(s - 1)));
        }
    }
    p.SetTextColor(kForeground);
    const float h = p.TextHeight("W");
    for (int16_t s = firstStorey; s <= lastStorey; ++s)
        for (int16_t k = 1; k <= lastPosition; ++k) {
            const calc::ColumnEndRecord& r = table(dir, line, s, k);
            if (r.NValueFlag == 0) continue;
            const float xk = ScreenX(k), ys = ScreenY(s);
            // Without a wall the first row stays blank and the others keep their places, so that a
            // quantity is found on the same row at every column end.
            if (r.StartingWall >= 0)
                ElevPrintAt(p, xk, ys, " " + core::FormatFixedDecimals(r.WallMultiplier[sense], 1));
            ElevPrintAt(p, xk, ys + h,
                        " " + core::FormatFixedDecimals(r.MultiplierDifference[sense], 1));
            // CoefficientB is held in hundredths and made a float before the division, so 80
            // prints as 0.8.
            ElevPrintAt(
                p, xk, ys + 2 * h,
                " " + core::FormatFixedDecimals(static_cast<float>(r.CoefficientB) / 100, 1));
            ElevPrintAt(p, xk, ys + 3 * h, " " + core::FormatFixedDecimals(r.CoefficientL, 1));
            ElevPrintAt(p, xk, ys + 4 * h, " " + core::FormatFixedDecimals(r.NValue[sense], 2));
        }
    p.SetTextColor(saved);
}

}  // namespace ui::results
