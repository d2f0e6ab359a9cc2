/*
 * Fills the shared column-end factor table that the wall-end force tracing reads. One of two
 * routes, picked by the general settings, writes a value for both directions of each node in the
 * used grid, and the columns' own percentages then overwrite it, so that step has to come last.
 * The wall-quantity route first builds a local map of bearing-wall points, and its walks in from
 * the grid's edges stop by that map.
 */
#include "calc/members/hold_down_factors.h"

#include <cstdint>

#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/members/member_checks.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr float kInnerHoldDown = 0.5f;
constexpr float kOuterHoldDown = 0.8f;
constexpr int16_t kOuterCornerClass = 3;

core::Table<float, 4>& HoldDownTable() {
    return traceTables().ColumnEndFactors;
}

// (storey 0..4, qx, qy): 1 where a bearing wall of the storey runs between two nodes.
using WallLineMap = core::Table<int16_t, 3>;

// Marks just the quarter points strictly between a wall's two nodes: a wall from Y 2 to Y 3 marks
// 9, 10 and 11, not 8 or 12. At a node where a wall ends, the neighbouring points therefore tell
// on which side it lies. Oblique walls leave no mark.
WallLineMap MarkBearingWallLines() {
    const auto& plan = core::plan();
    WallLineMap work;
    work.Dimension(core::kLastStorey, plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        // The wall counts are indexed one lower than the wall table: storey 1 has its count at 0.
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& b = plan.BearingWallTable[s][k];
            if (b.X1 == b.X2) {
                for (int q = 4 * b.Y1 + 1; q <= 4 * b.Y2 - 1; ++q) work(s, 4 * b.X1, q) = 1;
            } else if (b.Y1 == b.Y2) {
                for (int q = 4 * b.X1 + 1; q <= 4 * b.X2 - 1; ++q) work(s, q, 4 * b.Y1) = 1;
            }
        }
    }
    return work;
}

void SetDetailedRouteFactors() {
    const auto& plan = core::plan();
    auto& f = HoldDownTable();
    const int16_t last = driver().UsedGridExtentMax;
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        for (int16_t x = 1; x <= last; ++x) {
            for (int16_t y = 1; y <= last; ++y) {
                float v = 0;
                if (core::ColumnAtNode(s, x, y)) {
                    const int16_t corner = core::ColumnCornerClass(s, static_cast<int16_t>(4 * x),
                                                                   static_cast<int16_t>(4 * y));
                    v = corner < kOuterCornerClass ? kInnerHoldDown : kOuterHoldDown;
                }
                // One node is stored twice, since the last index is the position along the line: Y
                // on a line of constant X, X on a line of constant Y.
                f(0, x, s, y) = v;
                f(1, y, s, x) = v;
            }
        }
    }
}

// One walk along a grid line from the building's edge: 0.8 at every column met, up to and
// including the first column whose neighbouring quarter point on the walk's far side lies on a
// bearing wall. `line` is the X index of a line along Y (direction 0), else the Y index.
void WalkWallLine(const WallLineMap& work, int16_t s, int direction, int16_t line, int16_t from,
                  int16_t to, int16_t step) {
    auto& f = HoldDownTable();
    for (int16_t p = from; step > 0 ? p <= to : p >= to; p = static_cast<int16_t>(p + step)) {
        const int16_t x = direction == 0 ? line : p;
        const int16_t y = direction == 0 ? p : line;
        if (!core::ColumnAtNode(s, x, y)) continue;
        f(direction, line, s, p) = kOuterHoldDown;
        // The point tested is the one the walk has just passed: at x = 3 it is 11 on a rising
        // walk, 13 on a falling one. With columns at 1 to 4 and a wall from 2 to 3, the rising
        // walk sets 1, 2 and 3 and stops; a line without walls is walked to its end.
        const int qx = direction == 0 ? 4 * x : 4 * x - step;
        const int qy = direction == 0 ? 4 * y - step : 4 * y;
        if (work(s, qx, qy) == 1) break;
    }
}

void SetWallQuantityRouteFactors() {
    const auto& plan = core::plan();
    auto& f = HoldDownTable();
    const int16_t last = driver().UsedGridExtentMax;
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s)
        for (int16_t x = 1; x <= last; ++x)
            for (int16_t y = 1; y <= last; ++y) {
                // The walks write only the outer factor, so the inner one must be in place first.
                f(0, x, s, y) = kInnerHoldDown;
                f(1, y, s, x) = kInnerHoldDown;
            }
    const WallLineMap work = MarkBearingWallLines();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        for (int direction = 0; direction <= 1; ++direction) {
            for (int16_t line = 1; line <= last; ++line) {
                WalkWallLine(work, s, direction, line, 1, last, 1);
                WalkWallLine(work, s, direction, line, plan.MaxGrid, 1, -1);
            }
        }
    }
}

void SetUserHoldDownFactors() {
    const auto& plan = core::plan();
    auto& f = HoldDownTable();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            if (c.Deleted != 0) continue;
            // BetaX acts along X and so belongs to direction 1; 85 is stored as 0.85. Zero or less
            // leaves the route's value.
            if (c.BetaX > 0) f(1, c.Y, s, c.X) = static_cast<float>(c.BetaX / 100.0);
            if (c.BetaY > 0) f(0, c.X, s, c.Y) = static_cast<float>(c.BetaY / 100.0);
        }
    }
}

}  // namespace

void SetHoldDownFactors() {
    DimensionTraceTables();
    if (core::general().Routes.AllowableStressRoute != 0)
        SetDetailedRouteFactors();
    else
        SetWallQuantityRouteFactors();
    SetUserHoldDownFactors();
}

void MarkWallLines() {
    SetHoldDownFactors();
}

}  // namespace calc
