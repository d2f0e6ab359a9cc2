/*
 * Converts positions between model metres, grid lines, twips and pixels, working on one axis at a
 * time (0 is x, 1 is y), with thin public wrappers that fix the axis. In grid mode 1 the way out
 * to the picture interpolates in the window's line tables, so Grid2ScaleSet must have run since
 * the scale, offsets or grid last changed. Modes 2 and 3 apply scale and offset directly, and only
 * the GridPoint functions follow the bends of mode 3. The way back from the picture finds a line
 * first, then a quarter position around it.
 */
#include "ui/planview/plan_coords.h"

#include <cmath>

#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "ui/planview/plan_window.h"

namespace ui {

namespace {

// An index outside the table reads as 0, so a table that is still empty gives 0 instead of an
// invalid access.
int32_t At(const std::vector<int32_t>& table, int k) {
    return k >= 0 && k < static_cast<int>(table.size()) ? table[static_cast<size_t>(k)] : 0;
}

// The lowest line 1..MaxGrid whose position is at or beyond v (single precision); 0 none.
int16_t FirstLineAtOrBeyond(int16_t direction, float v) {
    const int16_t maxGrid = core::plan().MaxGrid;
    // The upward scan gives the right bay only while positions rise with the line number.
    for (int16_t d = 1; d <= maxGrid; ++d)
        if (core::GridPosition(direction, d) >= v) return d;
    return 0;
}

// Mode 1: the coordinate interpolated between the two lines around it in `table`. The
// difference of the two table entries keeps its sign, so a line scrolled past the picture's
// edge does not mirror the points before it.
double Interpolate(int16_t direction, float v, int16_t d, const std::vector<int32_t>& table) {
    // With lines at 2 m and 4 m standing at 1000 and 1600 in the table, v = 3 gives 1000 + 1 * 600
    // / 2 = 1300. In a y table falling from 5000 to 4400 the difference is -600 and the result
    // 4700.
    const float p = core::GridPosition(direction, static_cast<int16_t>(d - 1));
    const float m = core::GridDistance(direction, static_cast<int16_t>(d - 1), d);
    const float s = static_cast<float>(At(table, d) - At(table, d - 1));
    return At(table, d - 1) + core::SafeDivide((v - p) * s, m);
}

int32_t ModelToScreen(int16_t direction, float v) {
    const auto& w = planWindow();
    if (core::plan().GridMode == 1) {
        const int16_t d = FirstLineAtOrBeyond(direction, v);
        // A value beyond line MaxGrid - 1 has no bay to interpolate in and gives 0, whereas
        // ModelToPixel holds it at that line.
        if (d == 0 || d >= core::plan().MaxGrid) return 0;
        return Nearest(
            Interpolate(direction, v, d, direction == 0 ? w.GridScreenX : w.GridScreenY));
    }
    if (direction == 0) return Nearest(static_cast<double>(v) * w.PlanScale + w.PlanOffsetX);
    // Picture y runs down and model y up, hence the subtraction.
    return Nearest(w.PlanOffsetY - static_cast<double>(v) * w.PlanScale);
}

int32_t ModelToPixel(int16_t direction, float v) {
    const auto& w = planWindow();
    const auto& pixels = direction == 0 ? w.GridPixelX : w.GridPixelY;
    if (core::plan().GridMode == 1) {
        const int16_t maxGrid = core::plan().MaxGrid;
        const int16_t d = FirstLineAtOrBeyond(direction, v);
        if (d == 0 || d >= maxGrid) return At(pixels, maxGrid - 1);
        if (d <= 1) return At(pixels, 1);
        return Nearest(Interpolate(direction, v, d, pixels));
    }
    if (direction == 0)
        return Nearest((static_cast<double>(v) * w.PlanScale + w.PlanOffsetX) /
                       ScreenTwipsPerPixelX());
    return Nearest((w.PlanOffsetY - static_cast<double>(v) * w.PlanScale) / ScreenTwipsPerPixelY());
}

// Metres from line 1 of a screen position along the direction (y up).
float ScreenToModel(int16_t direction, int32_t v) {
    // Inverts the linear formula of ModelToScreen, so it holds for modes 2 and 3 only; mode 1
    // callers branch off before using it.
    const auto& w = planWindow();
    const double num = direction == 0 ? v - w.PlanOffsetX : w.PlanOffsetY - v;
    return static_cast<float>(num / w.PlanScale);
}

// Distances from line i to its neighbours, a zero one replaced by the other.
void Neighbours(int16_t direction, int16_t i, float& a, float& b) {
    a = core::GridDistance(direction, i, static_cast<int16_t>(i - 1));
    b = core::GridDistance(direction, i, static_cast<int16_t>(i + 1));
    // If both distances are zero they stay zero, and the line's catching range shrinks to its own
    // position.
    if (a == 0) a = b;
    if (b == 0) b = a;
}

int16_t ScreenToGridLine(int16_t direction, int32_t v) {
    const auto& w = planWindow();
    const auto& plan = core::plan();
    int32_t k;
    if (plan.GridMode == 1) {
        const float num =
            static_cast<float>(direction == 0 ? v - w.PlanOffsetX : w.PlanOffsetY - v);
        k = Nearest(core::SafeDivide(num, static_cast<float>(w.PlanScale)) + 1.0f);
    } else {
        const float mx = ScreenToModel(direction, v);
        // Dividing by the scale turns the margin from twips into metres, the unit of mx.
        const float beyond = core::GridPosition(direction, static_cast<int16_t>(plan.MaxGrid - 1)) +
                             4.0f * plan_const::kMemberHalfWidth / static_cast<float>(w.PlanScale);
        if (mx > beyond) {
            k = plan.MaxGrid;
        } else {
            k = -1;
            const int16_t count = plan.GridCount[static_cast<size_t>(direction)];
            for (int16_t i = 1; i <= count && k < 0; ++i) {
                float a, b;
                Neighbours(direction, i, a, b);
                const float pos = core::GridPosition(direction, i);
                if (pos - a / 2 <= mx && mx <= pos + b / 2) k = i;
            }
            if (k < 0) {
                float a, b;
                Neighbours(direction, 1, a, b);
                k = mx < core::GridPosition(direction, 1) - a / 2 ? 0 : count;
            }
        }
    }
    // Mode 1 can yield numbers far outside the grid, so they are limited before narrowing to 16
    // bits.
    if (k < 0) k = 0;
    if (k > plan.MaxGrid) k = plan.MaxGrid;
    return static_cast<int16_t>(k);
}

int16_t ScreenToQuarter(int16_t direction, int32_t v) {
    const auto& w = planWindow();
    const auto& plan = core::plan();
    const float t = 1.3f * plan_const::kBeamPickSize;
    if (plan.GridMode == 1) {
        const int16_t k = ScreenToGridLine(direction, v);
        const float c = static_cast<float>(At(direction == 0 ? w.GridScreenX : w.GridScreenY, k));
        int offset = 0;
        if (direction == 0) {
            if (v <= c - t)
                offset = -1;
            else if (v >= c + t)
                offset = 1;
        } else {
            if (v <= c - t)
                offset = 1;
            else if (v >= c + t)
                offset = -1;
        }
        return static_cast<int16_t>(4 * k + offset);
    }
    const float mx = ScreenToModel(direction, v);
    // The tolerance is fixed in twips, so in metres it shrinks as the plan is enlarged.
    const float tm = t / static_cast<float>(w.PlanScale);
    for (int16_t i = 1; i <= plan.MaxGrid - 1; ++i) {
        float a, b;
        Neighbours(direction, i, a, b);
        const float pos = core::GridPosition(direction, i);
        if (pos - 2 * a / 3 < mx && mx < pos + 2 * b / 3) {
            int offset = 0;
            if (mx <= pos - tm)
                offset = -1;
            else if (mx >= pos + tm)
                offset = 1;
            return static_cast<int16_t>(4 * i + offset);
        }
    }
    return 0;
}

}  // namespace

void Grid2ScaleSet() {
    auto& w = planWindow();
    const auto& plan = core::plan();
    // One entry more than MaxGrid lets a line number serve directly as index.
    const size_t n = static_cast<size_t>(std::max<int>(plan.MaxGrid, 0)) + 1;
    for (auto* table : {&w.GridScreenX, &w.GridScreenY, &w.GridPixelX, &w.GridPixelY})
        if (table->size() != n) table->assign(n, 0);
    const double tx = std::nearbyint(ScreenTwipsPerPixelX());
    const double ty = std::nearbyint(ScreenTwipsPerPixelY());
    for (int16_t i = 1; i <= plan.MaxGrid; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (plan.GridMode == 1) {
            w.GridScreenX[k] = w.PlanOffsetX + (i - 1) * w.PlanScale;
            w.GridScreenY[k] = w.PlanOffsetY - (i - 1) * w.PlanScale;
        } else {
            w.GridScreenX[k] = Nearest(static_cast<double>(core::GridPosition(0, i)) * w.PlanScale +
                                       w.PlanOffsetX);
            w.GridScreenY[k] = Nearest(w.PlanOffsetY -
                                       static_cast<double>(core::GridPosition(1, i)) * w.PlanScale);
        }
        // Pixels derive from the twips already rounded above, so both tables describe the same
        // line position.
        w.GridPixelX[k] = Nearest(w.GridScreenX[k] / tx);
        w.GridPixelY[k] = Nearest(w.GridScreenY[k] / ty);
    }
    w.GridScreenX[0] = 0;
    w.GridScreenY[0] = w.EditPic0 != nullptr ? Nearest(w.EditPic0->PageHeightTwips()) : 0;
}

int32_t ModelXToScreen(float x) {
    return ModelToScreen(0, x);
}
int32_t ModelYToScreen(float y) {
    return ModelToScreen(1, y);
}
int32_t ModelXToPixel(float x) {
    return ModelToPixel(0, x);
}
int32_t ModelYToPixel(float y) {
    return ModelToPixel(1, y);
}

PlanPoint GridPointToScreen(int16_t i, int16_t j) {
    if (core::plan().GridMode != 3) return {};
    const auto& w = planWindow();
    const auto& plan = core::plan();
    const core::GridPoint g = plan.GridPoints(i, j);
    // Bent points are held in hundred-thousandths of a metre: 182000 is 1.82 m, which at scale
    // 1000 and x offset 500 lands on 2320.
    const double gx = g.x / 100000.0, gy = g.y / 100000.0;
    return {Nearest(gx * w.PlanScale + w.PlanOffsetX), Nearest(w.PlanOffsetY - gy * w.PlanScale)};
}

PlanPoint GridPointToPixel(int16_t i, int16_t j) {
    if (core::plan().GridMode != 3) return {};
    const auto& w = planWindow();
    const auto& plan = core::plan();
    const core::GridPoint g = plan.GridPoints(i, j);
    const double gx = g.x / 100000.0, gy = g.y / 100000.0;
    // Rounds once, after the division; converting GridPointToScreen's result instead would round
    // twice and could shift the point by a pixel.
    return {Nearest((gx * w.PlanScale + w.PlanOffsetX) / ScreenTwipsPerPixelX()),
            Nearest((w.PlanOffsetY - gy * w.PlanScale) / ScreenTwipsPerPixelY())};
}

int16_t ScreenXToGridLine(int32_t x) {
    return ScreenToGridLine(0, x);
}
int16_t ScreenYToGridLine(int32_t y) {
    return ScreenToGridLine(1, y);
}
int16_t ScreenXToQuarter(int32_t x) {
    return ScreenToQuarter(0, x);
}
int16_t ScreenYToQuarter(int32_t y) {
    return ScreenToQuarter(1, y);
}

}  // namespace ui
