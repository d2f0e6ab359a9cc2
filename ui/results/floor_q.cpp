#include "ui/results/floor_q.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/torsion.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace ui::results {

namespace {

// The step marks stand this far beside their line, the end-shear labels this far in from the
// span's ends, twips.
constexpr float kQStepOffset = 30;
constexpr float kQLabelOffset = 60;
// The canvas height less this is the drawing height; the names stand this far above the foot.
constexpr int32_t kQDrawingMargin = 800;
constexpr int32_t kQNameRise = 500;
// The fallback of an empty scale.
constexpr double kQEmptyScale = 40000;

platform::Font QCanvasFont(float size = 9.75f) {
    platform::Font f;
    f.name = "ＭＳ 明朝";
    f.size = size;
    return f;
}

void QPrintAt(platform::PrinterSurface& p, double x, double y, const std::string& text) {
    p.CurrentX = static_cast<float>(x);
    p.CurrentY = static_cast<float>(y);
    p.Print(text);
}

// The labels of one panel, kept inside it, apart and off the lines they must not cross: each
// label goes where the window's placement puts it unless that runs over the panel's edge, a
// label placed before or such a line, and is then moved only as far as needed, to the nearest
// free place above or below what is in its way (a value of a horizontal line also along its
// line), away from the axis when two are as near.
class QLabelPlacer {
  public:
    QLabelPlacer(double width, double height) : width_(width), height_(height) {}
    void Reserve(double x, double y, double w, double h) { boxes_.push_back({x, y, x + w, y + h}); }
    // A horizontal line from x0 to x1 at height y that no label may cross.
    void Avoid(double x0, double x1, double y) {
        lines_.push_back({std::min(x0, x1), std::max(x0, x1), y});
    }
    // The top left corner for a label of w x h wanted at (x, y); `away` -1 moves it up, +1 down;
    // a label of a line from `slideLeft` to `slideRight` slides along it first.
    std::pair<double, double> Place(double x, double y, double w, double h, int away,
                                    double slideLeft = 0, double slideRight = -1) {
        // A label of a part scrolled out of the panel stays out with it.
        if (x + w <= 0 || x >= width_) return {x, y};
        const double x0 = std::clamp(x, 0.0, std::max(0.0, width_ - w));
        const double y0 = std::clamp(y, kEdge, std::max(kEdge, height_ - h));
        // Candidates: where it is wanted, and beside every label placed before, above or
        // below it (or, along a line, right of it), and either side of every line it keeps
        // off; the nearest free one wins, the preferred direction first when two are as near.
        // A line is crossed against the preferred direction only when the other side is a
        // label's height farther: a value stays on its side of the curve it belongs to.
        struct Candidate {
            double x, y, against;  // `against`: the cost of going against the preferred direction
        };
        std::vector<Candidate> candidates{{x0, y0, 0.5}};
        for (const Box& b : boxes_) {
            candidates.push_back({x0, b.t - kGap - h, 0.5});
            candidates.push_back({x0, b.b + kGap, 0.5});
            if (slideRight > slideLeft) candidates.push_back({b.r + kGap, y0, 0.5});
        }
        for (const Line& l : lines_) {
            candidates.push_back({x0, l.y - kLineGap - h, h});
            candidates.push_back({x0, l.y + kLineGap, h});
        }
        bool found = false;
        double bestX = x0, bestY = y0, bestCost = 0;
        for (const auto& [cx, cy, against] : candidates) {
            if (cx < 0 || cx + w > width_ || cy < kEdge || cy + h > height_) continue;
            if (slideRight > slideLeft && cx != x0 && cx + w > slideRight) continue;
            if (!Free(cx, cy, w, h)) continue;
            double cost = std::fabs(cx - x0) + std::fabs(cy - y0);
            if ((cy - y0) * away < 0) cost += against;  // against the preferred direction
            if (!found || cost < bestCost) {
                found = true;
                bestX = cx, bestY = cy, bestCost = cost;
            }
        }
        // No free place at all: where it is wanted, inside the panel.
        Reserve(bestX, bestY, w, h);
        return {bestX, bestY};
    }

  private:
    struct Box {
        double l, t, r, b;
    };
    struct Line {
        double l, r, y;
    };
    bool Free(double x, double y, double w, double h) const {
        for (const Box& b : boxes_)
            if (x < b.r + kGap && b.l < x + w + kGap && y < b.b + kGap && b.t < y + h + kGap)
                return false;
        for (const Line& l : lines_)
            if (x < l.r && l.l < x + w && y - kLineGap < l.y && l.y < y + h + kLineGap)
                return false;
        return true;
    }
    static constexpr double kEdge = 45;  // twips kept free at the panel's top
    static constexpr double kGap = 45;
    static constexpr double kLineGap = 15;  // between a label and a line it keeps off
    double width_, height_;
    std::vector<Box> boxes_;
    std::vector<Line> lines_;
};

void QPen(platform::PrinterSurface& p, uint32_t colour) {
    p.SetPen({1, colour, platform::PenStyle::Solid});
}

// The diaphragm tables of a finished check hold storey s; without them nothing is drawn.
bool QResultsPresent(int16_t s) {
    const auto& t = calc::diaphragmTables();
    const auto& h = calc::horizontal();
    if (t.DiaphragmCapacity.Empty() || t.DiaphragmMoments.Empty() || t.DiaphragmEndShears.Empty() ||
        t.DiaphragmLineLoads.Empty() || h.LineShearForces.Empty() || h.DiaphragmLineFlags.Empty())
        return false;
    const auto su = static_cast<std::size_t>(s);
    return s >= 1 && su < t.DiaphragmCapacity.Extent(0) && su < t.DiaphragmMoments.Extent(0) &&
           su < h.LineShearForces.Extent(0);
}

// One panel being drawn: its canvas, storey, force direction d (the diaphragm lines are grid
// lines of direction e = 1 - d), load case and sense, the diaphragm lines in order, and where
// its diagrams stand: the axis at height y0f, a shear of qs and a moment of ms per twip.
struct QPanel {
    platform::PrinterSurface& p;
    int16_t s, d, e, c, b;
    const std::vector<int16_t>& list;
    int16_t n;
    int16_t lastWallLine;  // the spans start at lines before this one
    float width, height;
    double drawing;  // the height the diagrams take, twips
    double y0f, qs, ms;
};

// A line between canvas points given in double.
void QSegment(platform::PrinterSurface& p, double x0, double ya, double x1, double yb) {
    p.Line(static_cast<float>(x0), static_cast<float>(ya), static_cast<float>(x1),
           static_cast<float>(yb));
}

// The name of every diaphragm line at the panel's foot, centred under its line.
void QDrawLineNames(const FloorQView& v, const QPanel& q, QLabelPlacer& labels) {
    platform::PrinterSurface& p = q.p;
    const auto& plan = core::plan();
    for (int16_t line : q.list) {
        const std::string& name = plan.GridLabels(q.e, line);
        const float tw = p.TextWidth(name);
        double nx = v.LineX(line) - tw / 2;
        // A line within the panel keeps its whole name inside it.
        if (v.LineX(line) >= 0 && v.LineX(line) <= q.width)
            nx = std::clamp<double>(nx, 0, std::max(0.0f, q.width - tw));
        QPrintAt(p, nx, q.height - kQNameRise, name);
        labels.Reserve(nx, q.height - kQNameRise, tw, p.TextHeight(name));
    }
}

// The bands of the capacity Qa: no label is written across them.
void QAvoidCapacityBands(const FloorQView& v, const QPanel& q, QLabelPlacer& labels) {
    const auto& t = calc::diaphragmTables();
    for (int16_t i = 0; i + 1 < q.n; ++i) {
        const int16_t li = q.list[static_cast<std::size_t>(i)];
        if (li >= q.lastWallLine) continue;
        const auto x = static_cast<double>(v.LineX(li));
        const auto xn = static_cast<double>(v.LineX(q.list[static_cast<std::size_t>(i + 1)]));
        const double qa = t.DiaphragmCapacity(q.s, q.d, li);
        for (int k : {-1, 1}) labels.Avoid(x, xn, q.y0f + k * qa / q.qs);
    }
}

// The shear steps at line li (at x) on the running shear r: plus the line's shear force just
// left of it (red), then less the line's diaphragm load just right of it (cyan). Gives the
// shear after both.
double QDrawShearSteps(const QPanel& q, int16_t li, double x, double r) {
    const auto& h = calc::horizontal();
    const auto& t = calc::diaphragmTables();
    const double r0 = r;
    const double r1 = r0 + h.LineShearForces(q.s, q.d, li, q.c, q.b);
    const double r2 = r1 - t.DiaphragmLineLoads(q.s, q.e, li, 0, q.c, q.b);
    QPen(q.p, FloorQView::kRed);
    QSegment(q.p, x - kQStepOffset, q.y0f - r0 / q.qs, x - kQStepOffset, q.y0f - r1 / q.qs);
    QPen(q.p, FloorQView::kCyan);
    QSegment(q.p, x + kQStepOffset, q.y0f - r1 / q.qs, x + kQStepOffset, q.y0f - r2 / q.qs);
    return r2;
}

// The capacity band ±Qa of the span from line li (at x) to the next line (at xn), blue, with
// the value of Qa above its upper edge.
void QDrawCapacityBand(const QPanel& q, QLabelPlacer& labels, int16_t li, double x, double xn) {
    platform::PrinterSurface& p = q.p;
    const double qa = calc::diaphragmTables().DiaphragmCapacity(q.s, q.d, li);
    QPen(p, FloorQView::kBlue);
    for (int k : {-1, 1}) {
        const double y = q.y0f + k * qa / q.qs;
        QSegment(p, x, y, xn, y);
        if (k != -1) continue;
        const std::string label = core::FormatUpToDecimals(static_cast<float>(qa / 1000), 3);
        const float tw = p.TextWidth(label), th = p.TextHeight(label);
        const auto [lx, ly] = labels.Place((x + xn - tw) / 2, y - 1.2 * th, tw, th, -1, x, xn);
        QPrintAt(p, lx, ly, label);
    }
}

// The diaphragm shear of the same span, yellow from its start shear to its end shear, each
// value written just inside its end. Gives the end shear.
double QDrawEndShears(const QPanel& q, QLabelPlacer& labels, int16_t li, double x, double xn) {
    platform::PrinterSurface& p = q.p;
    const auto& t = calc::diaphragmTables();
    const double e0 = t.DiaphragmEndShears(q.s, q.e, li, q.c, q.b, 0);
    const double e1 = t.DiaphragmEndShears(q.s, q.e, li, q.c, q.b, 1);
    QPen(p, FloorQView::kYellow);
    QSegment(p, x, q.y0f - e0 / q.qs, xn, q.y0f - e1 / q.qs);
    const std::string start = core::FormatUpToDecimals(static_cast<float>(e0 / 1000), 3);
    const auto [sx, sy] = labels.Place(x + kQLabelOffset, q.y0f - e0 / q.qs - p.TextHeight(start),
                                       p.TextWidth(start), p.TextHeight(start), e0 >= 0 ? -1 : 1);
    QPrintAt(p, sx, sy, start);
    const std::string end = core::FormatUpToDecimals(static_cast<float>(e1 / 1000), 3);
    const auto [ex, ey] = labels.Place(xn - p.TextWidth(end) - kQLabelOffset,
                                       q.y0f - e1 / q.qs + 0.2 * p.TextHeight(end),
                                       p.TextWidth(end), p.TextHeight(end), e1 >= 0 ? -1 : 1);
    QPrintAt(p, ex, ey, end);
    return e1;
}

// The grey mark of every diaphragm line and, with Ｑ ticked, the shear diagram: the steps at
// each line, and over each span before the last wall line its capacity band and its shear.
void QDrawLinesAndShear(const FloorQView& v, const QPanel& q, QLabelPlacer& labels) {
    const bool shear = v.Check(0);
    const int32_t markHalf = core::ToLong(q.drawing * 0.45);
    double r = 0;
    for (int16_t i = 0; i < q.n; ++i) {
        const int16_t li = q.list[static_cast<std::size_t>(i)];
        const auto x = static_cast<double>(v.LineX(li));
        if (shear) r = QDrawShearSteps(q, li, x, r);
        QPen(q.p, FloorQView::kGrey);
        QSegment(q.p, x, q.y0f - markHalf, x, q.y0f + markHalf);
        if (!(li < q.lastWallLine && i < q.n - 1 && shear)) continue;
        const auto xn = static_cast<double>(v.LineX(q.list[static_cast<std::size_t>(i + 1)]));
        QDrawCapacityBand(q, labels, li, x, xn);
        r = QDrawEndShears(q, labels, li, x, xn);
    }
}

// A moment curve, plain (white) or corrected (green), through the points of the accumulator m
// from the first line's straight grid position x0. Reading the curve moves the accumulator's
// read position.
void QDrawMomentCurve(const FloorQView& v, const QPanel& q, calc::yukaQ2M& m, double x0,
                      bool corrected, uint32_t colour) {
    platform::PrinterSurface& p = q.p;
    QPen(p, colour);
    m.clearReadPos();
    double xs = 0, mv = 0, mc = 0;
    bool first = true;
    float lastX = 0, lastY = 0;
    while (!m.GetM(xs, mv, mc)) {
        const auto px = static_cast<float>(v.PositionX(xs + x0));
        const auto py = static_cast<float>(core::ToLong(q.y0f - (corrected ? mc : mv) / q.ms));
        if (!first) p.Line(lastX, lastY, px, py);
        first = false;
        lastX = px;
        lastY = py;
    }
}

// The largest corrected moment of each span: a green drop to the axis and its value.
void QDrawSpanMaxima(const FloorQView& v, const QPanel& q, QLabelPlacer& labels, calc::yukaQ2M& m,
                     double x0) {
    platform::PrinterSurface& p = q.p;
    for (int16_t span = 0; span + 1 < q.n; ++span) {
        double xm = 0, mf = 0;
        int16_t mfs = 0;
        m.GetMfMax(span, xm, mf, mfs);
        const int32_t px = v.PositionX(xm + x0);
        const int32_t py = core::ToLong(q.y0f - mfs * mf / q.ms);
        QPen(p, FloorQView::kGreen);
        QSegment(p, px, py, px, q.y0f);
        const std::string label = core::FormatUpToDecimals(static_cast<float>(mf / 1000), 3);
        const float th = p.TextHeight(label), tw = p.TextWidth(label);
        const auto [lx, ly] = labels.Place(px - tw / 2, mfs < 0 ? py + th / 3.0 : py - 1.3 * th, tw,
                                           th, mfs < 0 ? 1 : -1);
        QPrintAt(p, lx, ly, label);
    }
}

// The moment curves as ticked (Ｍ, Ｍf with its span maxima), from the first line's straight
// grid position.
void QDrawMomentCurves(const FloorQView& v, const QPanel& q, QLabelPlacer& labels) {
    calc::yukaQ2M& m = calc::diaphragmTables().DiaphragmMoments(q.s, q.d, q.c, q.b);
    const double x0 = core::GridPosition(q.e, q.list.front());
    if (v.Check(1)) QDrawMomentCurve(v, q, m, x0, false, FloorQView::kWhite);
    if (v.Check(2)) {
        QDrawMomentCurve(v, q, m, x0, true, FloorQView::kGreen);
        QDrawSpanMaxima(v, q, labels, m, x0);
    }
}

}  // namespace

FloorQView::FloorQView(std::array<platform::PrinterSurface*, 4> canvases,
                       platform::PrinterSurface& tip)
    : canvases_(canvases), tip_(tip) {}

void FloorQView::Load(int32_t clientWidth, int32_t clientHeight, int32_t scrollBarHeight) {
    const auto& plan = core::plan();
    const int16_t top = calc::TopStoreyForForces();
    stageEnabled_.fill(false);
    for (auto& c : stageCaptions_) c.clear();
    for (int16_t i = std::max<int16_t>(plan.LowestStorey, 1); i <= std::min<int16_t>(top, 4); ++i)
        stageEnabled_[static_cast<std::size_t>(i)] = true;
    for (int16_t i = plan.LowestStorey; i <= plan.StoreyCount - 1; ++i)
        if (i >= 1) stageCaptions_[static_cast<std::size_t>(i)] = plan.StoreyNames[i + 1] + "床";
    if (plan.StoreyCount >= 1 && plan.StoreyCount <= 4)
        stageCaptions_[static_cast<std::size_t>(plan.StoreyCount)] = "屋根";
    if (top > plan.StoreyCount && top <= 4)
        stageCaptions_[static_cast<std::size_t>(top)] = "PH屋根";
    stage_ = std::clamp<int16_t>(plan.LowestStorey, 1, 4);

    layout_.scrollHeight = scrollBarHeight;
    zoom_.TakePitch();
    core::app().FloorShearWindowOpen = -1;
    zoom_.SetScroll(zoom_.X(), 0);
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    direction_ = 0;
    ApplyLayout();

    // The first fit: the axis of direction X is the Y coordinate of the Y grid lines. A canvas
    // too narrow for the margins or a plan without extent gives no pitch; the slot's stays.
    const float ext = core::GridPosition(1, plan.UsedGridExtent[1]);
    const double fit = static_cast<double>(core::SafeDivide(
                           static_cast<float>(CanvasWidth() - 2 * ZoomView::kMargin), ext)) *
                       0.95;
    if (ext > 0 && fit > 0.5 && fit < 2.0e9) zoom_.SetPitch(core::ToLong(fit));
    loaded_ = true;
    ApplyLayout();
}

void FloorQView::Resize(int32_t clientWidth, int32_t clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (loaded_) ApplyLayout();
}

void FloorQView::ApplyLayout() {
    FloorQLayout& l = layout_;
    const int32_t w =
        core::ToLong(static_cast<double>(clientWidth_) - FloorQLayout::kLeft - FloorQLayout::kGap);
    const int32_t h =
        core::ToLong(static_cast<double>(clientHeight_) - 2 * FloorQLayout::kGap - l.scrollHeight);
    l.scrollTop = clientHeight_ - l.scrollHeight - FloorQLayout::kGap;
    if (w > 0 && h > 0) l.scrollWidth = w;
    const int32_t cw = core::ToLong(w / 2.0), ch = core::ToLong(h / 2.0);
    if (cw > 0 && ch > 0) {
        l.canvasWidth = cw;
        l.canvasHeight = ch;
        for (int i = 0; i < 4; ++i) {
            l.canvasLeft[static_cast<std::size_t>(i)] = FloorQLayout::kLeft + (i % 2) * cw;
            l.canvasTop[static_cast<std::size_t>(i)] = FloorQLayout::kGap + (i / 2) * ch;
            if (ResizeCanvas) ResizeCanvas(i, cw, ch);
            canvases_[static_cast<std::size_t>(i)]->SetScale(0, 0, static_cast<float>(cw),
                                                             static_cast<float>(ch));
        }
    }
    drawingWidth_ =
        core::ToLong(static_cast<double>(AxisExtent()) * zoom_.Pitch() + 2 * ZoomView::kMargin);
    zoom_.SetScrollMax(zoom_.X(), zoom_.ScrollMaxFor(drawingWidth_, CanvasWidth()));
    Redraw();
}

float FloorQView::AxisExtent() const {
    const auto& plan = core::plan();
    return direction_ == 0 ? core::GridPosition(1, plan.UsedGridExtent[1])
                           : core::GridPosition(0, plan.UsedGridExtent[0]);
}

void FloorQView::Activate() {
    core::SetActiveView(core::views::kFloorShear);
}

void FloorQView::Deactivate() {
    core::SetActiveView(-core::views::kFloorShear);
}

void FloorQView::Unload() {
    core::SetActiveView(-core::views::kFloorShear);
    core::app().FloorShearWindowOpen = 0;
    loaded_ = false;
}

void FloorQView::SelectStage(int16_t stage) {
    if (stage < 1 || stage > 4 || !stageEnabled_[static_cast<std::size_t>(stage)]) return;
    stage_ = stage;
    Redraw();
}

void FloorQView::SelectDirection(int16_t direction) {
    direction_ = direction == 0 ? 0 : 1;
    Redraw();
}

void FloorQView::SetCheck(int index, bool ticked) {
    checks_.at(static_cast<std::size_t>(index)) = ticked;
    Redraw();
}

void FloorQView::Scroll(int32_t value) {
    zoom_.SetScroll(zoom_.X(), value);
    Redraw();
}

void FloorQView::OdgSet() {
    if (!loaded_) return;
    if (zoom_.ApplyPitch([this] { ApplyLayout(); }, CanvasWidth())) Redraw();
}

void FloorQView::DrawBands(int canvas, const std::vector<ZoomRect>& bands) {
    if (bands.empty()) return;
    DrawRubberBands(*canvases_.at(static_cast<std::size_t>(canvas)), bands);
    NotifyChanged();
}

void FloorQView::ShowTip() {
    const ZoomTip& t = zoom_.Tip();
    if (t.Visible) DrawTipText(tip_, t.Text, t.Framed);
    if (TipChanged) TipChanged();
}

void FloorQView::MouseDown(int canvas, int32_t x, int32_t y) {
    if (zoom_.MouseDown(canvas, x, y)) ShowTip();
}

void FloorQView::MouseMove(int canvas, int32_t x, int32_t y) {
    if (!zoom_.Dragging()) return;
    DrawBands(canvas, zoom_.MouseMove(x, y));
    ShowTip();
}

void FloorQView::MouseUp(int canvas) {
    const int dragCanvas = zoom_.DragCanvas();
    const bool wasDragging = zoom_.Dragging();
    std::vector<ZoomRect> erase;
    const ZoomView::Release r = zoom_.MouseUp(erase);
    DrawBands(wasDragging ? dragCanvas : canvas, erase);
    if (wasDragging && !zoom_.Dragging()) ShowTip();
    if (r == ZoomView::Release::kBothClick)
        zoom_.BothClick(CanvasWidth(), CanvasHeight(),
                        ZoomView::FullViewPitch(CanvasWidth(), AxisExtent()));
}

void FloorQView::Wheel(int32_t delta, bool inside, int32_t x, int32_t y) {
    if (!inside) return;
    const FloorQLayout& l = layout_;
    for (std::size_t i = 0; i < 4; ++i) {
        const int32_t cx = x - l.canvasLeft[i], cy = y - l.canvasTop[i];
        if (cx >= 0 && cx < l.canvasWidth && cy >= 0 && cy < l.canvasHeight) {
            zoom_.Wheel(delta, true, cx, cy);
            return;
        }
    }
    zoom_.Wheel(delta, false, 0, 0);
}

void FloorQView::KeyDown(int16_t key) {
    zoom_.KeyDown(key, CanvasWidth(), CanvasHeight(),
                  ZoomView::FullViewPitch(CanvasWidth(), AxisExtent()));
}

int32_t FloorQView::LineX(int16_t line) const {
    const auto& plan = core::plan();
    constexpr int16_t kCrossLine = 0;
    const double pos = direction_ == 1 ? plan.GridPoints(line, kCrossLine).x / 100000.0
                                       : plan.GridPoints(kCrossLine, line).y / 100000.0;
    return core::ToLong(zoom_.X().Origin + zoom_.Pitch() * pos);
}

int32_t FloorQView::PositionX(double metres) const {
    return core::ToLong(zoom_.Pitch() * metres + zoom_.X().Origin);
}

void FloorQView::NotifyChanged() {
    if (Changed) Changed();
}

void FloorQView::Redraw() {
    const int16_t s = stage_, d = direction_;
    if (!QResultsPresent(s)) {
        for (platform::PrinterSurface* c : canvases_) c->NewPage();
        NotifyChanged();
        return;
    }
    double qscale =
        std::max(calc::MaxDiaphragmCapacity() / 0.4, calc::MaxDiaphragmEndShear() / 0.5);
    if (qscale < 0.0001) qscale = kQEmptyScale;
    double mscale = std::max(calc::MaxDiaphragmMoment(), calc::MaxDiaphragmMf()) / 0.9 / 0.5;
    if (mscale < 0.0001) mscale = kQEmptyScale;
    for (int p = 0; p < 4; ++p)
        DrawPanel(p, s, d, kPanelCase[static_cast<std::size_t>(p)],
                  kPanelSense[static_cast<std::size_t>(p)], qscale, mscale);
    NotifyChanged();
}

void FloorQView::DrawPanel(int canvas, int16_t s, int16_t d, int16_t c, int16_t b, double qscale,
                           double mscale) {
    platform::PrinterSurface& p = *canvases_.at(static_cast<std::size_t>(canvas));
    const auto e = static_cast<int16_t>(1 - d);
    p.SetDrawMode(platform::kDrawCopy);
    p.SetFont(QCanvasFont());
    p.SetTextColor(kForeground);

    std::vector<int16_t> list;
    const int16_t n = calc::ListDiaphragmLines(s, e, list);
    // The canvas is cleared with the names; a level and direction without lines stays clear.
    p.NewPage();
    if (n == 0) return;
    const float height = p.ScaleHeight();
    const float width = p.ScaleWidth();
    const double drawing = static_cast<double>(height) - kQDrawingMargin;
    const int32_t y0 = core::ToLong(drawing / 2);
    const QPanel panel{.p = p,
                       .s = s,
                       .d = d,
                       .e = e,
                       .c = c,
                       .b = b,
                       .list = list,
                       .n = n,
                       .lastWallLine = calc::DiaphragmLastLine(s, e),
                       .width = width,
                       .height = height,
                       .drawing = drawing,
                       .y0f = static_cast<double>(y0),
                       .qs = qscale / drawing,
                       .ms = mscale / drawing};
    // The title goes at the top left; the other labels keep clear of it.
    const std::string title =
        std::string(c == 1 ? "地震" : "風圧") +
        core::choiceLists().LoadDirectionMarks[static_cast<std::size_t>(d + 2 * b)];
    QLabelPlacer labels(width, height);
    p.SetFont(QCanvasFont(14));
    labels.Reserve(0, 0, p.TextWidth(title), p.TextHeight(title));
    p.SetFont(QCanvasFont());
    QDrawLineNames(*this, panel, labels);

    QPen(p, kGrey);
    p.Line(static_cast<float>(LineX(list.front())), static_cast<float>(y0),
           static_cast<float>(LineX(list.back())), static_cast<float>(y0));
    if (checks_[0]) QAvoidCapacityBands(*this, panel, labels);
    QDrawLinesAndShear(*this, panel, labels);
    QDrawMomentCurves(*this, panel, labels);

    p.SetFont(QCanvasFont(14));
    QPrintAt(p, 0, 0, title);
    p.SetFont(QCanvasFont());
    p.SetTextColor(kForeground);
}

}  // namespace ui::results
