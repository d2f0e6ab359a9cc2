#include "ui/members/member_check.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "calc/beams/beam_lookups.h"
#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/table_growth.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/load_takedown.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "edit/occupancy.h"
#include "edit/pick.h"
#include "geometry/polygon.h"

namespace ui::members {

namespace {

// Beam kinds of the design records.
constexpr int16_t kKindGeneral = core::beam_kind::kGeneral;
constexpr int16_t kKindSecondary = core::beam_kind::kSecondary;
constexpr int16_t kKindLog = core::beam_kind::kLog;
constexpr int16_t kKindDummyRoof = core::beam_kind::kDummyRoof;
constexpr int16_t kKindSill = core::beam_kind::kSill;
constexpr int16_t kKindCantileverFreeEnd = core::beam_kind::kCantileverFreeEnd;
constexpr int16_t kKindCantileverFreeStart = core::beam_kind::kCantileverFreeStart;
// Occupancy question: a column whose outline the diagram draws in the special colour.
constexpr int32_t kSpecialColumnQuestion = core::occ_question::kSillEnd;

int32_t McRound(double v) {
    return core::ToLong(v);
}

// The first list record registering the beam with these ends on the level, -1 none.
int FirstCheckRecord(int16_t level, const calc::DesignBeamRecord& b) {
    const auto& plan = core::plan();
    for (int k = 0; k < plan.CheckBeamCount; ++k) {
        const core::CheckBeamRecord& r = plan.CheckBeamList[k];
        if (r.Level == level && r.StartX == b.StartX && r.EndX == b.EndX && r.StartY == b.StartY &&
            r.EndY == b.EndY)
            return k;
    }
    return -1;
}

// Band half-widths of grid line i: the distances to its neighbours, a missing one taking the
// other's value.
void McGridBand(int16_t dir, int16_t i, float& lo, float& hi) {
    const int16_t last = core::plan().MaxGrid;
    lo = i > 1 ? core::GridDistance(dir, static_cast<int16_t>(i - 1), i) : 0.0f;
    hi = i < last ? core::GridDistance(dir, i, static_cast<int16_t>(i + 1)) : 0.0f;
    if (lo == 0) lo = hi;
    if (hi == 0) hi = lo;
}

int16_t McGridLineAt(int16_t dir, float r) {
    const int16_t count =
        std::min(core::plan().GridCount[static_cast<std::size_t>(dir)], core::plan().MaxGrid);
    for (int16_t i = 1; i <= count; ++i) {
        float lo = 0, hi = 0;
        McGridBand(dir, i, lo, hi);
        const float p = core::GridPosition(dir, i);
        if (p - lo / 2 <= r && r <= p + hi / 2) return i;
    }
    return 0;
}

int16_t McQuarterAt(int16_t dir, float r, int32_t pitch) {
    const float q = 1.3f * 90 / static_cast<float>(pitch);
    const int16_t used =
        std::min(core::plan().UsedGridExtent[static_cast<std::size_t>(dir)], core::plan().MaxGrid);
    for (int16_t i = 1; i <= used; ++i) {
        float lo = 0, hi = 0;
        McGridBand(dir, i, lo, hi);
        const float p = core::GridPosition(dir, i);
        if (p - 2 * lo / 3 < r && r < p + 2 * hi / 3) {
            const int16_t base = calc::GridToQuarter(i);
            if (r <= p - q) return static_cast<int16_t>(base - 1);
            if (r < p + q) return base;
            return static_cast<int16_t>(base + 1);
        }
    }
    return 0;
}

}  // namespace

MemberCheckView::MemberCheckView(platform::PrinterSurface& canvas)
    : canvas_(canvas), zoom_(kPitchSlot, true) {}

MemberCheckView::MemberCheckView(platform::PrinterSurface& canvas, platform::PrinterSurface& tip,
                                 int32_t dragThresholdX, int32_t dragThresholdY)
    : canvas_(canvas),
      zoom_(kPitchSlot, true),
      tip_(&tip),
      thresholdX_(dragThresholdX),
      thresholdY_(dragThresholdY) {}

std::array<LevelOption, 11> MemberCheckView::LevelOptions(int16_t& chosen) {
    const auto& plan = core::plan();
    std::array<LevelOption, 11> o{};
    o[8].Visible = false;
    o[9].Visible = false;
    const int16_t storeys = plan.StoreyCount;
    for (int k = 0; k <= std::min<int>(storeys, 4); ++k)
        o[static_cast<std::size_t>(k)].Caption = plan.LevelNames[k];
    auto enable = [&](std::initializer_list<int> list) {
        for (int k : list) o[static_cast<std::size_t>(k)].Enabled = true;
    };
    switch (storeys) {
        case 1:
            o[1].Caption = "１階(屋根)";
            enable({1, 5});
            break;
        case 2:
            o[1].Caption = "１階(２階床)";
            o[2].Caption = "２階(屋根)";
            enable({1, 2, 5, 6});
            break;
        case 3:
            o[1].Caption = "１階(２階床)";
            o[2].Caption = "２階(３階床)";
            o[3].Caption = "３階(屋根)";
            enable({1, 2, 3, 5, 6, 7});
            break;
        case 4:
            enable({1, 2, 3, 4, 6, 7});
            break;
        default:
            break;
    }
    if (plan.PenthouseOn != 0 && plan.TopStorey >= 0 && plan.TopStorey <= 10) {
        o[static_cast<std::size_t>(plan.TopStorey)].Caption = "ＰＨ階";
        o[static_cast<std::size_t>(plan.TopStorey)].Enabled = true;
    }
    const bool ground = plan.LowestStorey == 1;
    chosen = ground ? 1 : 2;
    o[0].Enabled = ground;
    o[5].Enabled = ground;
    o[1].Enabled = true;
    return o;
}

void MemberCheckView::Load(int32_t canvasWidth, int32_t canvasHeight) {
    zoom_.TakePitch();
    int16_t chosen = 1;
    levels_ = LevelOptions(chosen);
    mode_ = CheckMode::kColumns;
    shownLevel_ = chosen;
    width_ = canvasWidth;
    height_ = canvasHeight;
    ResetSelection();
    frameShown_ = false;
    core::app().DivisionWindowOpen = -1;
    loaded_ = true;
    SetCanvasSize(canvasWidth, canvasHeight);
}

void MemberCheckView::LoadWindow(int32_t clientWidth, int32_t clientHeight, int32_t bar,
                                 int32_t yRulerWidth) {
    layout_.bar = bar;
    layout_.yRulerWidth = std::max(yRulerWidth, WindowLayout::kXRulerHeight);
    layout_.canvasLeft = WindowLayout::kPanelWidth + layout_.yRulerWidth;
    const int32_t a = std::max<int32_t>(clientWidth - layout_.canvasLeft - bar, 1);
    const int32_t b =
        std::max<int32_t>(clientHeight - WindowLayout::kTop - WindowLayout::kXRulerHeight - bar, 1);
    layout_.canvasWidth = a;
    layout_.canvasHeight = b;
    Load(a, b);
}

void MemberCheckView::Resize(int32_t clientWidth, int32_t clientHeight) {
    const int32_t a = clientWidth - layout_.canvasLeft - layout_.bar;
    const int32_t b = clientHeight - WindowLayout::kTop - WindowLayout::kXRulerHeight - layout_.bar;
    if (a <= 0 || b <= 0) return;
    layout_.canvasWidth = a;
    layout_.canvasHeight = b;
    SetCanvasSize(a, b);
}

// ---------------------------------------------------------------------------------- view

int32_t MemberCheckView::CanvasX(float x) const {
    return McRound(static_cast<double>(x) * zoom_.Pitch() + zoom_.X().Origin);
}
int32_t MemberCheckView::CanvasY(float y) const {
    return McRound(height_ - zoom_.Y().Origin - static_cast<double>(y) * zoom_.Pitch());
}
float MemberCheckView::PlanX(int32_t x) const {
    return static_cast<float>(x - zoom_.X().Origin) / static_cast<float>(zoom_.Pitch());
}
float MemberCheckView::PlanY(int32_t y) const {
    return static_cast<float>(height_ - zoom_.Y().Origin - y) / static_cast<float>(zoom_.Pitch());
}

void MemberCheckView::SetCanvasSize(int32_t canvasWidth, int32_t canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) return;
    width_ = canvasWidth;
    height_ = canvasHeight;
    const auto& plan = core::plan();
    const double pitch = zoom_.Pitch();
    const double w = core::GridPosition(0, plan.UsedGridExtent[0]) * pitch + 2 * ZoomView::kMargin;
    const double h = core::GridPosition(1, plan.UsedGridExtent[1]) * pitch + 2 * ZoomView::kMargin;
    zoom_.SetScrollMax(zoom_.X(), zoom_.ScrollMaxFor(w, width_));
    zoom_.SetScrollMax(zoom_.Y(), zoom_.ScrollMaxFor(h, height_));
    zoom_.SetScroll(zoom_.X(), zoom_.X().ScrollValue);
    zoom_.SetScroll(zoom_.Y(), zoom_.Y().ScrollValue);
    Redraw();
}

void MemberCheckView::SetScroll(int32_t horizontal, int32_t vertical) {
    zoom_.SetScroll(zoom_.X(), horizontal);
    zoom_.SetScroll(zoom_.Y(), vertical);
    Redraw();
}

void MemberCheckView::ComputeGridScreen() {
    const int16_t last = core::plan().MaxGrid;
    gridX_.assign(static_cast<std::size_t>(last) + 1, 0);
    gridY_.assign(static_cast<std::size_t>(last) + 1, 0);
    for (int16_t i = 1; i <= last; ++i) {
        gridX_[static_cast<std::size_t>(i)] = CanvasX(core::GridPosition(0, i));
        gridY_[static_cast<std::size_t>(i)] = CanvasY(core::GridPosition(1, i));
    }
}

int16_t MemberCheckView::GridLineAtX(int32_t x) const {
    return McGridLineAt(0, PlanX(x));
}
int16_t MemberCheckView::GridLineAtY(int32_t y) const {
    return McGridLineAt(1, PlanY(y));
}
int16_t MemberCheckView::QuarterAtX(int32_t x) const {
    return McQuarterAt(0, PlanX(x), zoom_.Pitch());
}
int16_t MemberCheckView::QuarterAtY(int32_t y) const {
    return McQuarterAt(1, PlanY(y), zoom_.Pitch());
}

// ------------------------------------------------------------------------- level and mode

void MemberCheckView::SetShownLevel(int16_t level) {
    ClearSelection();
    shownLevel_ = level;
    Redraw();
}

void MemberCheckView::SetMode(CheckMode mode) {
    mode_ = mode;
    ClearSelection();
    Redraw();
}

void MemberCheckView::SetForceBox(int16_t box) {
    forceBox_ = box >= 0 && box <= 9 ? box : static_cast<int16_t>(-1);
    Redraw();
}

std::array<std::string, 10> MemberCheckView::ForceCaptions(bool heavySnow,
                                                           std::array<bool, 10>& enabled) {
    std::array<std::string, 10> c = {
        "長期鉛直",       "短期鉛直",     "無積雪時鉛直", "積雪時鉛直", "たわみ用鉛直",
        "引き抜き用鉛直", "風圧時水平力", "地震時水平力", "許容耐力時", "短期"};
    enabled.fill(true);
    if (heavySnow) {
        c[0] = "中長期鉛直";
        c[2] = "長期鉛直";
    } else {
        for (int i : {1, 2, 5}) {
            c[static_cast<std::size_t>(i)].clear();
            enabled[static_cast<std::size_t>(i)] = false;
        }
    }
    return c;
}

// ------------------------------------------------------------------ selection, registration

int MemberCheckView::EntryCount() const {
    const auto& plan = core::plan();
    const int16_t level = reg_.Level;
    if (level < 0 || level > 8) return 0;
    return std::max<int>(plan.ColumnCount[level], calc::beamDesign().DesignBeamCount[level]);
}

void MemberCheckView::ResetSelection() {
    // One flag per entry of the level's tables: a level's design beams include the spans on
    // walls and may outnumber the beam capacity.
    const std::size_t n =
        static_cast<std::size_t>(std::max<int>(core::plan().CapacityLimits[0], EntryCount())) + 1;
    reg_.Selected.assign(n, false);
    reg_.Count = 0;
}

bool MemberCheckView::ClearSelection() {
    const bool any = reg_.Count > 0;
    ResetSelection();
    if (frameShown_) {
        frameShown_ = false;
        return true;
    }
    return any;
}

void MemberCheckView::ChangeSelection(int index, int16_t code) {
    if (code < 1 || code > 3) {
        core::ShowFatalError(1350);
        return;
    }
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= reg_.Selected.size())
        reg_.Selected.resize(static_cast<std::size_t>(index) + 1, false);
    auto flag = reg_.Selected[static_cast<std::size_t>(index)];
    const bool was = flag;
    const bool now = code == 1 ? true : code == 2 ? false : !was;
    if (now == was) return;
    flag = now;
    reg_.Count = static_cast<int16_t>(reg_.Count + (now ? 1 : -1));
}

void MemberCheckView::RegAdd() {
    auto& plan = core::plan();
    const int16_t level = reg_.Level;
    if (mode_ == CheckMode::kColumns) {
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            if (reg_.IsSelected(i)) plan.ColumnTable[level][i].OutputResult = -1;
    } else {
        core::ShowFatalError(mode_ == CheckMode::kBeams ? 1300 : 1301);
    }
    core::InvalidateResults(1);
}

void MemberCheckView::RegDel() {
    auto& plan = core::plan();
    const int16_t level = reg_.Level;
    if (mode_ == CheckMode::kColumns) {
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            if (reg_.IsSelected(i)) plan.ColumnTable[level][i].OutputResult = 0;
    } else if (mode_ == CheckMode::kBeams) {
        const auto& d = calc::beamDesign();
        for (int i = 0; i < d.DesignBeamCount[level]; ++i) {
            if (!reg_.IsSelected(i)) continue;
            const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
            calc::RemoveCheckRegistration(level, b.StartX, b.StartY, b.EndX, b.EndY);
        }
    } else {
        core::ShowFatalError(1303);
    }
    core::InvalidateResults(1);
}

void MemberCheckView::SelCansel() {
    if (ClearSelection()) Redraw();
}

// -------------------------------------------------------------------------------- picking

int16_t MemberCheckView::PickBeam(int32_t x, int32_t y) const {
    const auto& plan = core::plan();
    const auto& d = calc::beamDesign();
    const int16_t level = shownLevel_;
    const int16_t qx = QuarterAtX(x), qy = QuarterAtY(y);
    const int32_t limit = 4 * static_cast<int32_t>(plan.MaxGrid);
    auto passes = [&](int16_t question, int32_t a, int32_t b) {
        if (a < 0 || b < 0 || a > limit || b > limit) return false;
        return core::MemberKindIs(question, plan.GridCellMap(level, a, b)) != 0;
    };
    int16_t found = -1;
    bool tried = false;
    if (qx > 0 && qy > 0) {
        using core::kind_question::kLineOrCantileverAlongX;
        using core::kind_question::kLineOrCantileverAlongY;
        if (passes(kLineOrCantileverAlongX, qx, qy)) {
            int32_t a = qx, b = qx;
            while (passes(kLineOrCantileverAlongX, a, qy)) --a;
            while (passes(kLineOrCantileverAlongX, b, qy)) ++b;
            const int16_t gy = calc::QuarterToGridRound(qy);
            found = calc::FindBeamByEnds(level, calc::QuarterToGridRound(static_cast<int16_t>(a)),
                                         gy, calc::QuarterToGridRound(static_cast<int16_t>(b)), gy);
            tried = true;
        } else if (passes(kLineOrCantileverAlongY, qx, qy)) {
            int32_t a = qy, b = qy;
            while (passes(kLineOrCantileverAlongY, qx, a)) --a;
            while (passes(kLineOrCantileverAlongY, qx, b)) ++b;
            const int16_t gx = calc::QuarterToGridRound(qx);
            found =
                calc::FindBeamByEnds(level, gx, calc::QuarterToGridRound(static_cast<int16_t>(a)),
                                     gx, calc::QuarterToGridRound(static_cast<int16_t>(b)));
            tried = true;
        }
    }
    if (found >= 0) {
        const calc::DesignBeamRecord& b = d.DesignBeamTable[level][found];
        if (b.Kind == kKindDummyRoof || b.Kind == kKindSill || b.Excluded != 0) return -1;
        return found;
    }
    (void)tried;
    const std::span<const int32_t> xs(gridX_), ys(gridY_);
    for (int16_t i = 0; i < d.DesignBeamCount[level]; ++i) {
        const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
        if (core::MemberPickBox(x, y, b.StartX, b.StartY, b.EndX, b.EndY, xs, ys) != 0) return i;
    }
    return -1;
}

int16_t MemberCheckView::PickAtClick(int32_t x, int32_t y) const {
    const auto& plan = core::plan();
    if (mode_ == CheckMode::kColumns) {
        if (shownLevel_ == plan.LowestStorey - 1 || shownLevel_ > 4) return -1;
        const int16_t gx = GridLineAtX(x), gy = GridLineAtY(y);
        const int16_t c = calc::FindColumnAtNode(shownLevel_, gx, gy);
        if (c < 0 || plan.ColumnTable[shownLevel_][c].Deleted != 0) return -1;
        return c;
    }
    if (mode_ == CheckMode::kBeams) return PickBeam(x, y);
    return -1;
}

bool MemberCheckView::Click(int16_t button, int16_t shift, int32_t x, int32_t y) {
    reg_.Level = shownLevel_;
    if (mode_ == CheckMode::kColumns &&
        (shownLevel_ == core::plan().LowestStorey - 1 || shownLevel_ > 4))
        return false;  // no column can be picked here: no change, no menu
    const int16_t picked = PickAtClick(x, y);
    // The member is drawn again in its new state and the window shows it at once.
    auto drawPicked = [&] {
        if (mode_ == CheckMode::kColumns)
            DrawColumn(picked);
        else
            DrawDesignBeam(picked);
        Notify();
    };
    if (button == 1 && shift == 0) {
        if (ClearSelection()) Redraw();
        if (picked >= 0) {
            ChangeSelection(picked, 3);
            drawPicked();
        }
        return false;
    }
    if (button == 1 && (shift == modifier::kShift || shift == modifier::kAlt)) {
        if (picked >= 0) {
            ChangeSelection(picked, 3);
            drawPicked();
        }
        return false;
    }
    if (button == 2 && shift == 0) {
        if (picked < 0) return reg_.Count >= 1;
        if (reg_.IsSelected(picked)) return true;
        if (frameShown_ && reg_.Count >= 1) return true;
        ClearSelection();
        ChangeSelection(picked, 1);
        Redraw();
        return true;
    }
    return false;
}

void MemberCheckView::MenuClosed() {
    if (frameShown_) return;
    if (ClearSelection()) Redraw();
}

bool MemberCheckView::TakeDoubleClick(int16_t button) {
    if (!doubleClickPending_) return false;
    doubleClickPending_ = false;
    return button == 1 && reg_.Count > 0;
}

void MemberCheckView::SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int16_t button,
                                   int16_t shift) {
    reg_.Level = shownLevel_;
    if ((shift & modifier::kCtrl) != 0) return;
    const int32_t left = std::min(sx, ex), right = std::max(sx, ex);
    const int32_t top = std::min(sy, ey), bottom = std::max(sy, ey);
    frame_ = {PlanX(left), PlanY(top), PlanX(right), PlanY(bottom)};
    if (mode_ == CheckMode::kNone) {
        core::ShowFatalError(1312);
        return;
    }
    ComputeGridScreen();
    const int16_t last = core::plan().MaxGrid;
    int16_t xl = 0, xh = 0, yl = 0, yh = 0;
    for (int16_t i = 1; i <= last && xl == 0; ++i)
        if (GridScreenX(i) > left) xl = i;
    for (int16_t i = last; i >= 1 && xh == 0; --i)
        if (GridScreenX(i) < right) xh = i;
    for (int16_t j = 1; j <= last && yl == 0; ++j)
        if (GridScreenY(j) < bottom) yl = j;
    for (int16_t j = last; j >= 1 && yh == 0; --j)
        if (GridScreenY(j) > top) yh = j;
    const bool empty = xl == 0 || xh == 0 || yl == 0 || yh == 0 || xl > xh || yl > yh;

    if ((shift & (modifier::kShift | modifier::kAlt)) == 0) ResetSelection();
    const int16_t code = (shift & modifier::kAlt) != 0 ? 2 : 1;
    const auto& plan = core::plan();
    const int16_t level = shownLevel_;
    if (mode_ == CheckMode::kColumns) {
        for (int i = 0; i < plan.ColumnCount[level] && !empty; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[level][i];
            if (c.Deleted == 0 && c.X >= xl && c.X <= xh && c.Y >= yl && c.Y <= yh)
                ChangeSelection(i, code);
        }
        DrawColumns();
    } else {
        const auto& d = calc::beamDesign();
        const std::span<const int32_t> xs(gridX_), ys(gridY_);
        for (int i = 0; i < d.DesignBeamCount[level] && !empty; ++i) {
            const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
            if (b.Excluded != 0) continue;
            bool in = false;
            if (button == 1) {
                in = core::SegmentInsideRect(xl, yl, xh, yh, b.StartX, b.StartY, b.EndX, b.EndY) !=
                     0;
            } else if (b.StartX == b.EndX || b.StartY == b.EndY) {
                in = core::SegmentOverlapsRect(xl, yl, xh, yh, b.StartX, b.StartY, b.EndX,
                                               b.EndY) != 0;
            } else {
                in = core::ElementInsideArea(left, bottom, right, top, b.StartX, b.StartY, b.EndX,
                                             b.EndY, xs, ys) != 0;
            }
            if (in) ChangeSelection(i, code);
        }
        DrawBeamLayer(false);
    }
    if (shift == modifier::kAlt) {
        frameShown_ = false;
        Redraw();
    } else {
        if (frameShown_) Redraw();
        frameShown_ = true;
        DrawSelectionFrame();
        Notify();
    }
}

// -------------------------------------------------------------------------------- drawing

void MemberCheckView::Redraw() {
    if (width_ <= 0 || height_ <= 0) return;
    const auto& plan = core::plan();
    ComputeGridScreen();
    canvas_.NewPage();
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
    const int16_t ux = std::min(plan.UsedGridExtent[0], plan.MaxGrid);
    const int16_t uy = std::min(plan.UsedGridExtent[1], plan.MaxGrid);
    for (int16_t i = 1; i <= ux; ++i)
        for (int16_t j = 1; j <= uy; ++j) canvas_.Dot(GridScreenX(i), GridScreenY(j));
    if (shownLevel_ > 4) {
        canvas_.SetPen({1, kRoofMarkerColour, platform::PenStyle::Solid});
        canvas_.SetFill(kRoofMarkerColour, 0);
        const int32_t r = kMark / 3;
        for (int16_t i = 1; i <= ux; ++i)
            for (int16_t j = 1; j <= uy; ++j) {
                const int32_t roof = plan.GridCellMap(shownLevel_, 4 * i, 4 * j);
                const int32_t below = plan.GridCellMap(shownLevel_ - 4, 4 * i, 4 * j);
                if (core::MemberKindIs(core::kind_question::kDummyColumn, roof) != 0 &&
                    core::MemberClassIs(0x4000, below) != 0)
                    canvas_.Ellipse(GridScreenX(i) - r, GridScreenY(j) - r, GridScreenX(i) + r,
                                    GridScreenY(j) + r);
            }
        canvas_.SetFill(0, 1);
    }
    DrawFloorDivision();
    DrawColumns();
    if (mode_ == CheckMode::kColumns) {
        if (shownLevel_ == plan.LowestStorey - 1) DrawBeamLayer(true);
    } else {
        DrawBeamLayer(false);
        if (shownLevel_ < plan.TopStorey && shownLevel_ + 1 <= 8) {
            canvas_.SetPen({1, kUpperColumnColour, platform::PenStyle::Solid});
            const int16_t up = static_cast<int16_t>(shownLevel_ + 1);
            for (int i = 0; i < plan.ColumnCount[up]; ++i) {
                const core::ColumnRecord& c = plan.ColumnTable[up][i];
                const int16_t under = plan.ColumnNodeMap(shownLevel_, 4 * c.X, 4 * c.Y);
                if (under >= 0 && under < calc::kBeamReceiverBase) continue;  // a column below
                const int32_t x = GridScreenX(c.X), y = GridScreenY(c.Y);
                canvas_.Line(x - kMark, y - kMark, x + kMark, y + kMark);
                canvas_.Line(x + kMark, y - kMark, x - kMark, y + kMark);
            }
        }
    }
    DrawForceTexts();
    DrawSelectionFrame();
    DrawRulers();
    Notify();
}

void MemberCheckView::DrawRulers() {
    const auto& plan = core::plan();
    if (xRuler_ != nullptr) {
        platform::PrinterSurface& r = *xRuler_;
        r.NewPage();
        r.SetTextColor(kNodeColour);
        for (int16_t i = 1; i <= std::min(plan.UsedGridExtent[0], plan.MaxGrid); ++i) {
            const std::string& name = plan.GridLabels(0, i);
            r.TextOut(static_cast<float>(std::nearbyint(GridScreenX(i) - r.TextWidth(name) / 2)),
                      r.PageHeightTwips() - 60 - r.TextHeight(name), name);
        }
    }
    if (yRuler_ != nullptr) {
        platform::PrinterSurface& r = *yRuler_;
        r.NewPage();
        r.SetTextColor(kNodeColour);
        for (int16_t j = 1; j <= std::min(plan.UsedGridExtent[1], plan.MaxGrid); ++j) {
            const std::string& name = plan.GridLabels(1, j);
            r.TextOut(60,
                      static_cast<float>(std::nearbyint(GridScreenY(j) - r.TextHeight(name) / 2)),
                      name);
        }
    }
}

void MemberCheckView::PropShow(bool clear) {
    const auto& plan = core::plan();
    if (mode_ == CheckMode::kColumns) {
        if (shownLevel_ == plan.LowestStorey - 1)
            core::ShowFatalError(1340);
        else if (shownLevel_ > plan.TopStorey)
            core::ShowFatalError(1341);
        else if (ShowEntryDialog)
            ShowEntryDialog(mode_);
        else
            throw core::RunError(5, "not implemented: no column entry dialog for this window");
    } else if (mode_ == CheckMode::kBeams) {
        if (ShowEntryDialog)
            ShowEntryDialog(mode_);
        else
            throw core::RunError(5, "not implemented: no beam entry dialog for this window");
    } else {
        core::ShowFatalError(1342);
    }
    if (!clear)
        Redraw();
    else if (ClearSelection())
        Redraw();
}

namespace {
// Every index within the table's extents (a run that stopped early leaves tables undimensioned).
template <class Table, class... Index>
bool McWithin(const Table& t, Index... index) {
    if (t.Empty()) return false;
    const long idx[] = {static_cast<long>(index)...};
    for (std::size_t d = 0; d < sizeof...(Index); ++d)
        if (idx[d] < 0 || static_cast<std::size_t>(idx[d]) >= t.Extent(d)) return false;
    return true;
}
}  // namespace

void MemberCheckView::DrawForceTexts() {
    if (forceBox_ < 0) return;
    const auto& plan = core::plan();
    const auto& tk = calc::takedown();
    const auto& t = calc::traceTables();
    const int16_t level = shownLevel_;
    canvas_.SetTextColor(kUpperColumnColour);
    auto put = [&](float v, int32_t xc, int32_t yc, bool above) {
        const std::string text = core::FormatFixedDecimals(core::DivideBy1000(v), 1);
        const float w = canvas_.TextWidth(text), h = canvas_.TextHeight(text);
        canvas_.TextOut(xc - w / 2, above ? yc - h - kMark : static_cast<float>(yc + kMark), text);
    };
    auto node = [&](int c, int16_t x, int16_t y) {
        return McWithin(tk.NodeLoadTable, c, level, x, y) ? tk.NodeLoadTable(c, level, x, y) : 0.0f;
    };
    // the larger sense of the wall force at the node along the line, 0 when none
    auto wall = [&](int k, int dir, int16_t line, int16_t pos) {
        float m = 0;
        for (int s = 0; s <= 1; ++s)
            if (McWithin(t.NodeWallForces, k, dir, line, level, pos, s))
                m = std::max(m, t.NodeWallForces(k, dir, line, level, pos, s));
        return m;
    };
    for (int i = 0; i < plan.ColumnCount[level]; ++i) {
        const core::ColumnRecord& c = plan.ColumnTable[level][i];
        const int32_t xc = GridScreenX(c.X), yc = GridScreenY(c.Y);
        if (forceBox_ <= 5) {
            put(node(forceBox_, c.X, c.Y), xc, yc, true);
            continue;
        }
        if (level > plan.TopStorey) continue;
        if (forceBox_ <= 8) {
            const int k = forceBox_ - 6;
            const float a = wall(k, 1, c.Y, c.X), b = wall(k, 0, c.X, c.Y);
            if (a > 0.0001f) put(a, xc, yc, true);
            if (b > 0.0001f) put(b, xc, yc, false);
        } else {
            float m = 0;
            for (int k = 0; k <= 1; ++k)
                m = std::max({m, wall(k, 1, c.Y, c.X), wall(k, 0, c.X, c.Y)});
            put(m + node(1, c.X, c.Y), xc, yc, true);
        }
    }
}

void MemberCheckView::DrawFloorDivision() {
    const int16_t level = shownLevel_;
    canvas_.SetDrawMode(platform::kDrawCopy);
    if (core::general().Routes.PolygonFloorDivision != 0) {
        // the load areas of the polygon division: white dotted edges
        const auto& p = calc::polyLoads();
        canvas_.SetPen({1, kNodeColour, platform::PenStyle::Dot});
        for (int k = 0; k < p.LoadAreaPolygonCount[static_cast<std::size_t>(level)]; ++k) {
            const calc::LoadAreaLine& e = p.LoadAreaPolygons(level, k);
            canvas_.Line(static_cast<float>(CanvasX(geometry::FromMicroUnits(e.X0))),
                         static_cast<float>(CanvasY(geometry::FromMicroUnits(e.Y0))),
                         static_cast<float>(CanvasX(geometry::FromMicroUnits(e.X1))),
                         static_cast<float>(CanvasY(geometry::FromMicroUnits(e.Y1))));
        }
        canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
        return;
    }
    const auto& d = calc::floorDivision();
    canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
    for (int k = 0; k < d.FloorDivisionLineCount[level]; ++k) {
        const calc::FloorDivisionLine& l = d.FloorDivisionLines[level][k];
        canvas_.Line(static_cast<float>(CanvasX(l.X1)), static_cast<float>(CanvasY(l.Y1)),
                     static_cast<float>(CanvasX(l.X2)), static_cast<float>(CanvasY(l.Y2)));
    }
}

void MemberCheckView::DrawColumns() {
    for (int i = 0; i < core::plan().ColumnCount[shownLevel_]; ++i) DrawColumn(i);
}

void MemberCheckView::DrawColumn(int entry) {
    const auto& plan = core::plan();
    const core::ColumnRecord& c = plan.ColumnTable[shownLevel_][entry];
    const bool columns = mode_ == CheckMode::kColumns;
    uint32_t outline = kColumnColour;
    if (columns && reg_.IsSelected(entry)) {
        outline = kSelectionColour;
    } else if (core::MemberKindHas(kSpecialColumnQuestion,
                                   plan.OccupancyMap(shownLevel_, 4 * c.X, 4 * c.Y)) != 0) {
        outline = kSpecialColumnColour;
    }
    const bool filled = columns && c.OutputResult == -1;
    const int32_t x = GridScreenX(c.X), y = GridScreenY(c.Y);
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({2, outline, platform::PenStyle::Solid});
    canvas_.SetFill(kSpecialColumnColour, filled ? 0 : 1);
    canvas_.Ellipse(x - kMark, y - kMark, x + kMark, y + kMark);
    canvas_.SetFill(0, 1);
    canvas_.SetPen({1, outline, platform::PenStyle::Solid});
}

void MemberCheckView::DrawBeamLayer(bool sillsOnly) {
    const auto& plan = core::plan();
    for (int i = 0; i < plan.BeamCount[shownLevel_]; ++i) {
        const int16_t kind = plan.BeamTable[shownLevel_][i].Kind;
        if (kind == kKindSill || (!sillsOnly && kind == kKindDummyRoof)) DrawSillBox(i);
    }
    if (shownLevel_ == plan.LowestStorey - 1 && forceBox_ >= 0 && forceBox_ <= 5) {
        const auto& tk = calc::takedown();
        canvas_.SetTextColor(kNodeColour);
        for (int k = 0; k < tk.SillLoadCount; ++k) {
            const calc::SillLoadRecord& r = tk.SillLoadList[k];
            if (r.BeamEntry < 0 || r.BeamEntry >= plan.BeamCount[shownLevel_]) continue;
            const core::BeamRecord& b = plan.BeamTable[shownLevel_][r.BeamEntry];
            const std::string text = core::FormatFixedDecimals(
                core::DivideBy1000(r.Loads[static_cast<std::size_t>(forceBox_)]), 1);
            const float w = canvas_.TextWidth(text), h = canvas_.TextHeight(text);
            const float x2 = static_cast<float>(GridScreenX(b.EndX)),
                        y2 = static_cast<float>(GridScreenY(b.EndY));
            // a sill lying neither along X nor along Y has no place for its value
            if (b.StartX == b.EndX)
                canvas_.TextOut(x2 - w - 2 * kMark, y2 + kMark, text);
            else if (b.StartY == b.EndY)
                canvas_.TextOut(x2 - w - kMark, y2 - h - kMark, text);
        }
    }
    if (sillsOnly) return;
    for (int i = 0; i < calc::beamDesign().DesignBeamCount[shownLevel_]; ++i) DrawDesignBeam(i);
}

void MemberCheckView::DrawSillBox(int entry) {
    const core::BeamRecord& b = core::plan().BeamTable[shownLevel_][entry];
    uint32_t colour = 0;
    if (b.Kind == kKindSill)
        colour = kIndoorBeamColour;
    else if (b.Kind == kKindDummyRoof)
        colour = kBeamColour;
    else
        core::ShowFatalError(1360);
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, colour, platform::PenStyle::Solid});
    const float xs = GridScreenX(b.StartX), ys = GridScreenY(b.StartY);
    const float xe = GridScreenX(b.EndX), ye = GridScreenY(b.EndY);
    const float l = kMark;
    std::vector<platform::PointF> p;
    if (b.StartX == b.EndX) {
        p = {{xs - l, ys - l},
             {xs + l, ys - l},
             {xe + l, ye + l},
             {xe - l, ye + l},
             {xs - l, ys - l}};
    } else if (b.StartY == b.EndY) {
        p = {{xs + l, ys + l},
             {xe - l, ye + l},
             {xe - l, ye - l},
             {xs + l, ys - l},
             {xs + l, ys + l}};
    } else {
        return;
    }
    canvas_.Polyline(p);
}

void MemberCheckView::DrawDesignBeam(int entry) {
    const auto& plan = core::plan();
    const calc::DesignBeamRecord& b = calc::beamDesign().DesignBeamTable[shownLevel_][entry];
    uint32_t colour = b.FloorSideFlags != 0 ? kIndoorBeamColour : kBeamColour;
    const int record = FirstCheckRecord(shownLevel_, b);
    if (record >= 0)
        colour = plan.CheckBeamList[record].OutputResults != 0 ? kPrintedBeamColour
                                                               : kRegisteredBeamColour;
    if (mode_ == CheckMode::kBeams && reg_.IsSelected(entry)) colour = kSelectionColour;
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, colour, platform::PenStyle::Solid});

    const float x1 = GridScreenX(b.StartX), y1 = GridScreenY(b.StartY);
    const float x2 = GridScreenX(b.EndX), y2 = GridScreenY(b.EndY);
    const float l = kMark, z = 2 * kMark;
    const float s = static_cast<float>(std::nearbyint(1.3 * kMark));      // 86
    const float k = static_cast<float>(std::nearbyint(0.6 * 2 * kMark));  // 79
    const float o = kBandOffset, g = kLogOffset;
    auto poly = [&](std::vector<platform::PointF> p) { canvas_.Polyline(p); };
    if (b.StartX == b.EndX) {
        switch (b.Kind) {
            case kKindGeneral:
                poly({{x1, y1 - l},
                      {x2, y2 + l},
                      {x2 - o, y2 + l + o},
                      {x1 - o, y1 - l - o},
                      {x1, y1 - l}});
                break;
            case kKindLog:
                poly({{x1, y1 - l},
                      {x2, y2 + l},
                      {x2 - g, y1 + static_cast<float>(std::nearbyint((y2 - y1) / 3))},
                      {x1, y1 - l}});
                break;
            case kKindCantileverFreeEnd:
                canvas_.Line(x1, y1 - z, x2, y2 - s);
                canvas_.Line(x1 - z, y1 - z, x2 + z, y1 - z);
                break;
            case kKindCantileverFreeStart:
                canvas_.Line(x1, y1 + s, x2, y2 + z);
                canvas_.Line(x1 - z, y2 + z, x2 + z, y2 + z);
                break;
            default:
                canvas_.Line(x1, y1 - l, x2, y2 + l);
        }
    } else if (b.StartY == b.EndY) {
        switch (b.Kind) {
            case kKindGeneral:
                poly({{x1 + l, y1},
                      {x2 - l, y2},
                      {x2 - l - o, y2 - o},
                      {x1 + l + o, y1 - o},
                      {x1 + l, y1}});
                break;
            case kKindLog:
                poly({{x1 + l, y1},
                      {x2 - l, y2},
                      {x1 + static_cast<float>(std::nearbyint((x2 - x1) / 3)), y2 - g},
                      {x1 + l, y1}});
                break;
            case kKindCantileverFreeEnd:
                canvas_.Line(x1 + z, y1, x2 + s, y2);
                canvas_.Line(x1 + z, y1 - z, x1 + z, y1 + z);
                break;
            case kKindCantileverFreeStart:
                canvas_.Line(x1 - s, y1, x2 - z, y2);
                canvas_.Line(x2 - z, y2 - z, x2 - z, y2 + z);
                break;
            default:
                canvas_.Line(x1 + l, y1, x2 - l, y2);
        }
    } else if (b.Kind == kKindSecondary) {
        if (b.StartY < b.EndY)
            canvas_.Line(x1 + k, y1 - k, x2 - k, y2 + k);
        else
            canvas_.Line(x1 + k, y1 + k, x2 - k, y2 - k);
    }
}

void MemberCheckView::DrawSelectionFrame() {
    if (!frameShown_) return;
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, kFrameColour, platform::PenStyle::Dash});
    const float l = static_cast<float>(CanvasX(frame_[0])),
                t = static_cast<float>(CanvasY(frame_[1]));
    const float r = static_cast<float>(CanvasX(frame_[2])),
                b = static_cast<float>(CanvasY(frame_[3]));
    canvas_.Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
    canvas_.SetPen({1, kFrameColour, platform::PenStyle::Solid});
}

// ------------------------------------------------------------------------- window events

void MemberCheckView::Notify() {
    if (Changed) Changed();
}

void MemberCheckView::Activate() {
    core::SetActiveView(core::views::kMemberCheck);
}

void MemberCheckView::Deactivate() {
    core::SetActiveView(-core::views::kMemberCheck);
}

void MemberCheckView::Unload() {
    core::SetActiveView(-core::views::kMemberCheck);
    core::app().DivisionWindowOpen = 0;
    loaded_ = false;
}

float MemberCheckView::FullViewPitch() const {
    const auto& plan = core::plan();
    const float w = ZoomView::FullViewPitch(width_, core::GridPosition(0, plan.UsedGridExtent[0]));
    const float h = ZoomView::FullViewPitch(height_, core::GridPosition(1, plan.UsedGridExtent[1]));
    return std::min(w, h);
}

void MemberCheckView::OdgSet() {
    if (!loaded_) return;
    // The view's y axis counts from the canvas's bottom edge: the anchor of a wheel or drag
    // zoom, taken in canvas twips, is turned over before the pitch changes.
    if (zoom_.Phase() != ZoomPhase::kNone) {
        auto& y = zoom_.Y();
        y.Anchor = height_ - y.Anchor;
        y.Centre = height_ - y.Centre;
    }
    if (zoom_.ApplyPitch([this] { SetCanvasSize(width_, height_); }, width_, height_)) Redraw();
}

void MemberCheckView::KeyDown(int16_t key) {
    if (key == kEscape) {
        SelCansel();
        return;
    }
    zoom_.KeyDown(key, width_, height_, FullViewPitch());
}

void MemberCheckView::Wheel(int32_t delta, bool inside, int32_t x, int32_t y) {
    if (!inside || zoom_.Dragging() || selDrag_) return;
    // The point under the pointer is kept only while the pointer stands over the canvas or
    // its rulers; elsewhere (the left panel) the zoom keeps the scroll values.
    const bool kept = x >= -layout_.yRulerWidth && x <= width_ && y >= 0 &&
                      y <= height_ + WindowLayout::kXRulerHeight;
    if (!kept) {
        x = -2 * width_ - 1;
        y = -2 * height_ - 1;
    }
    zoom_.Wheel(delta, true, x, y);
}

void MemberCheckView::ShowTip() {
    const ZoomTip& t = zoom_.Tip();
    if (t.Visible && tip_ != nullptr) DrawTipText(*tip_, t.Text, t.Framed);
    if (TipChanged) TipChanged();
}

void MemberCheckView::DrawBands(const std::vector<ZoomRect>& bands) {
    if (bands.empty()) return;
    DrawRubberBands(canvas_, bands);
    Notify();
}

void MemberCheckView::ButtonPress() {
    zoom_.ButtonPress();
}

void MemberCheckView::ButtonRelease(int16_t button, int16_t shift) {
    reg_.Level = shownLevel_;
    releaseButton_ = button;
    releaseShift_ = shift;
    zoom_.ButtonRelease();
}

void MemberCheckView::MouseDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    if (zoom_.ChordState() == 2 && selDrag_) {
        // the second button ends the band selection without selecting
        DrawBands({{selStartX_, selStartY_, selEndX_, selEndY_}});
        selDrag_ = false;
    }
    if (zoom_.MouseDown(0, x, y)) ShowTip();
}

void MemberCheckView::MouseMove(int32_t x, int32_t y) {
    if (zoom_.Dragging()) {
        DrawBands(zoom_.MouseMove(x, y));
        ShowTip();
        return;
    }
    if (zoom_.ChordState() != 1) return;
    if (!selDrag_) {
        if (std::abs(y - pressY_) <= thresholdY_ && std::abs(x - pressX_) <= thresholdX_) return;
        selDrag_ = true;
        selStartX_ = selEndX_ = pressX_;
        selStartY_ = selEndY_ = pressY_;
    }
    if (x == selEndX_ && y == selEndY_) return;
    std::vector<ZoomRect> bands;
    if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
        bands.push_back({selStartX_, selStartY_, selEndX_, selEndY_});
    selEndX_ = x;
    selEndY_ = y;
    if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
        bands.push_back({selStartX_, selStartY_, selEndX_, selEndY_});
    DrawBands(bands);
}

ReleaseAction MemberCheckView::MouseUp() {
    if (zoom_.ChordState() != 0) return ReleaseAction::kNone;
    ReleaseAction action = ReleaseAction::kNone;
    if (zoom_.PreviousChordState() == 1) {
        if (selDrag_) {
            selDrag_ = false;
            if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
                DrawBands({{selStartX_, selStartY_, selEndX_, selEndY_}});
            SurroundArea(selStartX_, selStartY_, selEndX_, selEndY_, releaseButton_, releaseShift_);
        } else if (Click(releaseButton_, releaseShift_, pressX_, pressY_)) {
            action = ReleaseAction::kMenu;
        }
    } else if (zoom_.PreviousChordState() == 3) {
        const bool wasDragging = zoom_.Dragging();
        std::vector<ZoomRect> erase;
        const ZoomView::Release r = zoom_.MouseUp(erase);
        DrawBands(erase);
        if (wasDragging) ShowTip();
        if (r == ZoomView::Release::kBothClick) zoom_.BothClick(width_, height_, FullViewPitch());
    }
    if (TakeDoubleClick(releaseButton_) && action == ReleaseAction::kNone)
        action = ReleaseAction::kEntryDialog;
    return action;
}

}  // namespace ui::members
