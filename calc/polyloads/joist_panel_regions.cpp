/*
 * Splits the floor cells of a level into numbered regions by flood fill and, separately, turns
 * member references into grid end points that can be marked on a map. A region grows from cell to
 * neighbouring cell while the joist direction stays the same and no line member lies between them.
 * Its number goes into each cell's DivisionMark, while the region count and the largest cell count
 * go into the shared polyLoads() state. The end-point functions do not use these labels: they look
 * members up in the design beam or beam table and write into a map the caller owns.
 */
#include "calc/polyloads/joist_panel_regions.h"

#include <algorithm>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

struct RegionCell {
    int16_t x = 0;
    int16_t y = 0;
};

// A move between two neighbouring cells is blocked by a member whose flags lie at the quarter
// point just inside their shared side.
bool RegionSideBlocked(int16_t level, int32_t qx, int32_t qy) {
    const int32_t word = std::as_const(core::plan().GridCellMap)(level, qx, qy);
    return core::MemberKindIs(core::kind_question::kLineMember, word) != 0;
}

}  // namespace

// Restarts the numbering on every call, so labels from an earlier run do not survive. Regions are
// numbered from 1 in scan order, and a cell without a floor code keeps -1.
void LabelJoistPanelRegions(int16_t level) {
    auto& plan = core::plan();
    auto& t = polyLoads();
    auto& grid = plan.JoistPanelGrid;
    const auto& view = std::as_const(grid);  // reads allocate no page
    const int32_t last = std::min<int32_t>(plan.MaxGrid, static_cast<int32_t>(grid.Extent(1)) - 1);
    const auto side = static_cast<std::size_t>(last) + 1;
    // The whole-row reset is right only if the table is exactly as wide as the range 0..last in
    // both directions. With MaxGrid 50 and extents of 60, last is 50 and side 51, so the loop
    // below resets just those cells.
    if (last >= 0 && grid.Extent(1) == side && grid.Extent(2) == side) {
        // The level's cells are its whole row of the table: pages never written take the mark
        // as their own fill value instead of being allocated.
        grid.ForEachWithFirst(
            level, [](core::JoistPanelCell& cell) { cell.DivisionMark = -1; },
            [](const core::JoistPanelCell& a, const core::JoistPanelCell& b) {
                return a.DivisionMark == b.DivisionMark;
            });
    } else {
        for (int32_t x = 0; x <= last; ++x)
            for (int32_t y = 0; y <= last; ++y) grid(level, x, y).DivisionMark = -1;
    }
    t.JoistRegionCount = 0;
    t.LargestJoistRegion = 0;

    const auto& d = driver();
    // These limits bound only the starting cells, which also begin at 1; the fill itself may
    // spread over 0..last.
    const int32_t xEnd = std::min<int32_t>(d.UsedGridExtentX[level] - 1, last);
    const int32_t yEnd = std::min<int32_t>(d.UsedGridExtentY[level] - 1, last);
    std::vector<RegionCell> stack;
    for (int32_t x = 1; x <= xEnd; ++x) {
        for (int32_t y = 1; y <= yEnd; ++y) {
            const core::JoistPanelCell& start = view(level, x, y);
            if (start.FloorCode == 0 || start.DivisionMark != -1) continue;
            ++t.JoistRegionCount;
            const int16_t region = t.JoistRegionCount;
            const int16_t direction = core::JoistDirectionOf(start.FloorCode);
            // Marking a cell when it is pushed, not when it is popped, keeps it from entering the
            // stack twice and being counted twice.
            grid(level, x, y).DivisionMark = region;
            stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
            int32_t cells = 1;
            while (!stack.empty()) {
                const RegionCell c = stack.back();
                stack.pop_back();
                const int32_t qx = GridToQuarter(c.x), qy = GridToQuarter(c.y);
                // Neighbour cell and the quarter point inside the side it shares with c.
                const struct {
                    int32_t nx, ny, qx, qy;
                } sides[4] = {{c.x + 1, c.y, qx + 4, qy + 1},
                              {c.x - 1, c.y, qx, qy + 1},
                              {c.x, c.y + 1, qx + 1, qy + 4},
                              {c.x, c.y - 1, qx + 1, qy}};
                for (const auto& s : sides) {
                    if (s.nx < 0 || s.ny < 0 || s.nx > last || s.ny > last) continue;
                    const core::JoistPanelCell& n = view(level, s.nx, s.ny);
                    if (n.FloorCode == 0 || n.DivisionMark != -1) continue;
                    // Directions are compared, not floor codes, so cells with different codes but
                    // the same direction share a region.
                    if (core::JoistDirectionOf(n.FloorCode) != direction) continue;
                    if (RegionSideBlocked(level, s.qx, s.qy)) continue;
                    grid(level, s.nx, s.ny).DivisionMark = region;
                    stack.push_back({static_cast<int16_t>(s.nx), static_cast<int16_t>(s.ny)});
                    ++cells;
                }
            }
            t.LargestJoistRegion = std::max(t.LargestJoistRegion, cells);
        }
    }
}

MemberEndPoints MemberEndGridPoints(int16_t level, int16_t supportRef) {
    MemberEndPoints p;
    const SupportMember m = DecodeSupportRef(level, supportRef);
    if (m.Level < 0) return p;
    // From here Status is 0 even if no ends are found; HasEnds turns true only for a design beam
    // or beam whose entry lies below its level's count.
    p.Status = 0;
    if (m.Kind == load_member::kDesignBeam) {
        const auto& design = beamDesign();
        if (m.Entry >= design.DesignBeamCount[m.Level]) return p;
        const auto& b = design.DesignBeamTable[m.Level][m.Entry];
        p = {0, true, b.StartX, b.StartY, b.EndX, b.EndY};
    } else if (m.Kind == load_member::kBeam) {
        const auto& plan = core::plan();
        if (m.Entry >= plan.BeamCount[m.Level]) return p;
        const auto& b = plan.BeamTable[m.Level][m.Entry];
        p = {0, true, b.StartX, b.StartY, b.EndX, b.EndY};
    }
    return p;
}

// Sets entries to 1 and clears none, so marks from several calls add up. An end outside the map is
// skipped by itself, and the member's other end is still marked.
void MarkRegionMemberEnds(int16_t level, const std::vector<int16_t>& members,
                          core::Table<int16_t, 2>& map) {
    const auto mark = [&map](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.Extent(0) ||
            static_cast<std::size_t>(y) >= map.Extent(1))
            return;
        map(x, y) = 1;
    };
    for (const int16_t member : members) {
        const MemberEndPoints p = MemberEndGridPoints(level, member);
        if (!p.HasEnds) continue;
        mark(p.X0, p.Y0);
        mark(p.X1, p.Y1);
    }
}

}  // namespace calc
