/*
 * Finds which plan member lies under a point by comparing the point with stored grid lines. The
 * point is first turned into quarter positions. Straight members are then tested in whole
 * quarters, while oblique ones go back to the raw point and the screen tables of the plan window.
 * Members drawn beside their line are handled by shifting the point, not the member, before the
 * conversion. The result is an index into the plan's own table, so it holds only while that table
 * and the current level stay the same.
 */
#include "ui/planedit/plan_picks.h"

#include <span>

#include "calc/driver/grid_positions.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "edit/pick.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Shown for a line load or floor segment whose ends differ in both directions; those two scans
// have no oblique test.
constexpr int16_t kObliqueRecordError = 1231;

// The common test of a straight member on the quarter positions: `across` the point's position
// across the member, `along` along it.
bool PickStraight(int16_t line, int16_t from, int16_t to, int16_t across, int16_t along) {
    return calc::GridToQuarter(line) == across && calc::GridToQuarter(from) < along &&
           along < calc::GridToQuarter(to);
}

bool PickOblique(int32_t x, int32_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto& w = ui::planWindow();
    return core::MemberPickBox(x, y, x1, y1, x2, y2, std::span<const int32_t>(w.GridScreenX),
                               std::span<const int32_t>(w.GridScreenY)) != 0;
}

// The common test with the plain point, oblique members included.
bool PickMember(int32_t x, int32_t y, int16_t qx, int16_t qy, int16_t x1, int16_t y1, int16_t x2,
                int16_t y2) {
    // A member whose two ends coincide lands here and never matches, because no position lies
    // strictly between equal bounds.
    if (x1 == x2) return PickStraight(x1, y1, y2, qx, qy);
    if (y1 == y2) return PickStraight(y1, x1, x2, qy, qx);
    return PickOblique(x, y, x1, y1, x2, y2);
}

// The wall tables are indexed by storey but their counts by storey - 1, so this check also keeps
// level 0 from reading count -1.
bool IsStorey(int16_t level) {
    return level >= 1 && level <= 4;
}

}  // namespace

int16_t PickBeamAt(int32_t x, int32_t y) {
    const auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    if (level < 0 || level > 8) return -1;
    const int16_t qx = ui::ScreenXToQuarter(x), qy = ui::ScreenYToQuarter(y);
    // The point is moved back by the drawing offset, so a click on the drawn beam converts to the
    // band of its line. Picture y grows downward, hence minus for x but plus for y.
    const int16_t qxs = ui::ScreenXToQuarter(x - plan_const::kBeamPickSize / 2);
    const int16_t qys = ui::ScreenYToQuarter(y + plan_const::kBeamPickSize / 2);
    const auto& beams = plan.BeamTable[level];
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = beams[k];
        // Deleted beams keep their slot and are counted in BeamCount, so k remains a true table
        // index.
        if (b.Deleted != 0) continue;
        const bool beside = b.Kind == 1 || b.Kind == 4 || b.Kind == 8;
        bool hit;
        if (b.StartX == b.EndX)
            hit = PickStraight(b.StartX, b.StartY, b.EndY, beside ? qxs : qx, qy);
        else if (b.StartY == b.EndY)
            hit = PickStraight(b.StartY, b.StartX, b.EndX, beside ? qys : qy, qx);
        else
            hit = PickOblique(x, y, b.StartX, b.StartY, b.EndX, b.EndY);
        if (hit) return k;
    }
    return -1;
}

int16_t PickWallAt(int32_t x, int32_t y) {
    const auto& plan = core::plan();
    const int16_t storey = ui::planWindow().CurrentLevel;
    if (!IsStorey(storey)) return -1;
    const int16_t qx = ui::ScreenXToQuarter(x), qy = ui::ScreenYToQuarter(y);
    const auto& walls = plan.WallTable[storey];
    for (int16_t k = 0; k < plan.WallCount[storey - 1]; ++k) {
        const core::WallRecord& m = walls[k];
        if (m.Deleted == 0 && PickMember(x, y, qx, qy, m.X1, m.Y1, m.X2, m.Y2)) return k;
    }
    return -1;
}

int16_t PickLineLoadAt(int32_t x, int32_t y) {
    const auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t qx = ui::ScreenXToQuarter(x), qy = ui::ScreenYToQuarter(y);
    const int16_t qxs = ui::ScreenXToQuarter(x + 90), qys = ui::ScreenYToQuarter(y - 90);
    // One table serves every level. The level is only compared here, never used as an index, so it
    // needs no range check.
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const core::LineLoadRecord& m = plan.LineLoadTable[k];
        if (m.Level != level) continue;
        if (m.X1 == m.X2) {
            if (PickStraight(m.X1, m.Y1, m.Y2, qxs, qy)) return k;
        } else if (m.Y1 == m.Y2) {
            if (PickStraight(m.Y1, m.X1, m.X2, qys, qx)) return k;
        } else {
            core::ShowFatalError(kObliqueRecordError);
        }
    }
    return -1;
}

int16_t PickBearingWallAt(int16_t mode, int32_t x, int32_t y) {
    const auto& plan = core::plan();
    const auto& w = ui::planWindow();
    const int16_t storey = w.CurrentLevel;
    // The plan's storey range is data, so IsStorey is still needed to bound the table indexes
    // below.
    if (storey < plan.LowestStorey || storey > plan.TopStorey || !IsStorey(storey)) return -1;
    const int16_t qx = ui::ScreenXToQuarter(x), qy = ui::ScreenYToQuarter(y);
    const auto shift = static_cast<int32_t>(2.5 * plan_const::kMemberHalfWidth);
    const int16_t qxb = ui::ScreenXToQuarter(x - shift), qyb = ui::ScreenYToQuarter(y - shift);
    const auto& walls = plan.BearingWallTable[storey];
    auto screen = [](const std::vector<int32_t>& table, int16_t k) {
        return k >= 0 && static_cast<std::size_t>(k) < table.size()
                   ? table[static_cast<std::size_t>(k)]
                   : 0;
    };
    for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
        const core::BearingWallRecord& m = walls[k];
        if (m.Deleted != 0) continue;
        if (mode != 1) {
            if (PickMember(x, y, qx, qy, m.X1, m.Y1, m.X2, m.Y2)) return k;
            continue;
        }
        // System 0 needs a bracing code and system 1 at least one positive multiplier; a wall with
        // any other system value counts as unbraced.
        const bool braced = (m.BracingSystem == 0 && m.BracingCode != 0) ||
                            (m.BracingSystem == 1 &&
                             (m.ProprietaryHighMultiplier > 0 || m.ProprietaryLowMultiplier > 0));
        if (!braced) continue;
        if (m.X1 == m.X2) {
            // The sum is taken in double so that two large coordinates cannot overflow. Ends at
            // 1000 and 3000 give 2000, and y from 1801 to 2199 passes.
            const int32_t mid = ui::Nearest(
                (static_cast<double>(screen(w.GridScreenY, m.Y1)) + screen(w.GridScreenY, m.Y2)) /
                2);
            if (calc::GridToQuarter(m.X1) == qxb && y > mid - 200 && y < mid + 200) return k;
        } else if (m.Y1 == m.Y2) {
            const int32_t mid = ui::Nearest(
                (static_cast<double>(screen(w.GridScreenX, m.X1)) + screen(w.GridScreenX, m.X2)) /
                2);
            if (calc::GridToQuarter(m.Y1) == qyb && x > mid - 200 && x < mid + 200) return k;
        }
    }
    return -1;
}

bool PickJoistPanelAt(int32_t x, int32_t y, int16_t& i, int16_t& j) {
    const int16_t qx = ui::ScreenXToQuarter(x);
    const auto ci = static_cast<int16_t>(qx / 4);
    if (qx == 4 * ci) return false;
    const int16_t qy = ui::ScreenYToQuarter(y);
    const auto cj = static_cast<int16_t>(qy / 4);
    if (qy == 4 * cj) return false;
    const auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    if (level < 0 || level > 8) return false;
    if (plan.JoistPanelGrid(level, ci, cj).FloorCode == 0) return false;
    i = ci;
    j = cj;
    return true;
}

int16_t PickFloorSegmentAt(int32_t x, int32_t y) {
    const auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t qx = ui::ScreenXToQuarter(x), qy = ui::ScreenYToQuarter(y);
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        const core::FloorSegmentRecord& m = plan.FloorSegmentTable[k];
        if (m.Level != level) continue;
        if (m.X1 == m.X2) {
            // Across the segment the position is reduced to its grid line, which makes the band
            // wider than in PickStraight; along it the bounds stay strict.
            if (calc::QuarterToGrid(qx) == m.X1 && calc::GridToQuarter(m.Y1) < qy &&
                qy < calc::GridToQuarter(m.Y2))
                return k;
        } else if (m.Y1 == m.Y2) {
            if (calc::QuarterToGrid(qy) == m.Y1 && calc::GridToQuarter(m.X1) < qx &&
                qx < calc::GridToQuarter(m.X2))
                return k;
        } else {
            core::ShowFatalError(kObliqueRecordError);
        }
    }
    return -1;
}

}  // namespace ui::planedit
