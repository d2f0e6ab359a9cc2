// The member-check canvas mapping: plan metres to canvas twips and back (the plan's y grows
// upward, the canvas's downward), the scroll ranges of the used plan extent, the grid lines'
// canvas positions, and the grid line and quarter-grid coordinate under a canvas point.
#include "ui/members/member_check.h"

#include <algorithm>

#include "calc/driver/grid_positions.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace ui::members {

namespace {

int32_t McRound(double v) {
    return core::ToLong(v);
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

// Each line owns half the distance to its neighbours, and the outermost lines reach equally far
// outwards. Both ends are inclusive and the first match returns, so a point exactly midway goes to
// the lower line. 0 means that no line is near enough.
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
    // The plan distance that still counts as on the line. Dividing by the pitch keeps it at 117
    // twips on the canvas at every zoom, so the pitch must not be 0. A pitch of 1170 gives 0.1 m.
    const float q = 1.3f * 90 / static_cast<float>(pitch);
    const int16_t used =
        std::min(core::plan().UsedGridExtent[static_cast<std::size_t>(dir)], core::plan().MaxGrid);
    for (int16_t i = 1; i <= used; ++i) {
        float lo = 0, hi = 0;
        McGridBand(dir, i, lo, hi);
        const float p = core::GridPosition(dir, i);
        // Reaching two thirds of the way, the bands of neighbours overlap, and the lower line is
        // tried first. With lines at 0 and 1 m and q = 0.1, r = 0.05 gives the first line's own
        // quarter, 0.3 the one after it, and 0.7 the one before the second line.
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

int32_t MemberCheckView::CanvasX(float x) const {
    return McRound(static_cast<double>(x) * zoom_.Pitch() + zoom_.X().Origin);
}
// With height 6000, origin 300 and pitch 400, y = 2.5 m lands at 6000 - 300 - 1000 = 4700, and
// PlanY(4700) gives 2.5 again.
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
    // A size without area leaves the last usable size and scroll ranges in force.
    if (canvasWidth <= 0 || canvasHeight <= 0) return;
    width_ = canvasWidth;
    height_ = canvasHeight;
    const auto& plan = core::plan();
    const double pitch = zoom_.Pitch();
    const double w = core::GridPosition(0, plan.UsedGridExtent[0]) * pitch + 2 * ZoomView::kMargin;
    const double h = core::GridPosition(1, plan.UsedGridExtent[1]) * pitch + 2 * ZoomView::kMargin;
    zoom_.SetScrollMax(zoom_.X(), zoom_.ScrollMaxFor(w, width_));
    zoom_.SetScrollMax(zoom_.Y(), zoom_.ScrollMaxFor(h, height_));
    // The present values go through SetScroll again because the ranges have just changed, so the
    // new maxima must be set first.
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
    // Entry 0 is a filler that lets the one-based grid numbers index directly. The positions hold
    // only for the zoom, scroll and height at this moment.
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

}  // namespace ui::members
