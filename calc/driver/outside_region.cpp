/*
 * Finds the quarter points the open air reaches by flood filling each storey from a corner beyond
 * the plan. MarkOutsideRegion writes the reached points into GridCellMap. BuildPanelCoverMap then
 * reads those marks for the storey and for the one above it, so both must be marked first.
 * CopyOutsideToRoofLevel carries the marks up to level s + 4. The two fills share one stack
 * routine and differ in the test that admits a neighbour; with no used grid, or a work area under
 * four points wide, they leave their maps untouched.
 */
#include "calc/driver/outside_region.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/wall_marks.h"
#include "core/checked_table.h"
#include "core/fatal_error.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int32_t kCovered = 1;
// Internal errors of the fills: a point pushed twice would mean the fill lost track of its marks.
constexpr int16_t kOutsideFillError = 590;
constexpr int16_t kCoverFillError = 591;

// The region-marking passes work on quarter points 0 .. QuarterExtent - 2 in both directions.
struct Area {
    int lastX = 0;
    int lastY = 0;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x <= lastX && y <= lastY; }
};

// The area holds last indices, not counts: an extent of 42 gives points 0 to 40, so loops over it
// run with <=.
Area WorkArea() {
    const auto& d = driver();
    return {d.QuarterGridExtent[0] - 2, d.QuarterGridExtent[1] - 2};
}

// Start of the outer band beyond the storey's last used grid line, never before the map.
int BandStart(int usedQuarterExtent) {
    // An extent of 30 starts the band at 28; an extent of 1 would give -1 and is held at 0.
    return std::max(0, usedQuarterExtent - 2);
}

// Flood fill from a seed over a work area. `enter(x, y, dx, dy)` is asked for each neighbour
// in the order +x, -x, +y, -y and returns the point to mark and push, if any. Every point is
// marked when pushed, so the stack never holds more points than the area has.
template <class Enter>
void Fill(const Area& area, int seedX, int seedY, int16_t errorCode, Enter enter) {
    std::vector<std::pair<int, int>> stack;
    // The +1 turns last indices into point counts. The seed is already counted in `pushed`, so a
    // fill that marks each point once can reach this bound but not pass it.
    const std::size_t bound = static_cast<std::size_t>(area.lastX + 1) * (area.lastY + 1);
    stack.emplace_back(seedX, seedY);
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::size_t pushed = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (const auto& step : kSteps) {
            int nx = 0, ny = 0;
            if (!enter(x, y, step[0], step[1], nx, ny)) continue;
            if (++pushed > bound) {
                core::ShowFatalError(errorCode);
                return;
            }
            stack.emplace_back(nx, ny);
        }
    }
}

}  // namespace

void MarkOutsideRegion(int16_t s) {
    auto& plan = core::plan();
    const auto& d = driver();
    if (plan.UsedGridExtent[0] == 0 || plan.UsedGridExtent[1] == 0) return;
    const Area area = WorkArea();
    // The fills start at (3, 3), so that point has to lie inside the area.
    if (area.lastX < 3 || area.lastY < 3) return;
    auto& map = plan.GridCellMap;

    // The fill tests this copy, because partition walls must stop it without appearing in
    // GridCellMap. Outside marks go to both, the copy to steer the fill and the map to keep the
    // result.
    core::Table<int32_t, 2> copy;
    copy.Dimension(area.lastX, area.lastY);
    for (int x = 0; x <= area.lastX; ++x)
        for (int y = 0; y <= area.lastY; ++y) copy(x, y) = map(s, x, y);

    // Partition walls close the region too, though the map leaves them out.
    const auto& walls = plan.WallTable[s];
    for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
        const auto& w = walls[k];
        if (w.PartitionFlag == 0) continue;
        const int32_t word = w.X1 == w.X2 ? 0x1000001 : 0x1000000;
        ForSegmentInterior(w.X1, w.Y1, w.X2, w.Y2, [&](int x, int y) {
            if (area.Contains(x, y)) copy(x, y) = word;
        });
    }

    auto mark = [&](int x, int y) {
        copy(x, y) = kOutside;
        map(s, x, y) = kOutside;
    };
    // The frame at index 2 and the bands past the used grid are marked whatever they held. Points
    // in them are no longer 0, so the fill does not enter them and they do not count as indoor.
    const int bandX = BandStart(d.QuarterGridExtentX[s]);
    const int bandY = BandStart(d.QuarterGridExtentY[s]);
    for (int x = 2; x <= area.lastX; ++x) {
        mark(x, 2);
        for (int y = bandY; y <= area.lastY; ++y) mark(x, y);
    }
    for (int y = 2; y <= area.lastY; ++y) {
        mark(2, y);
        for (int x = bandX; x <= area.lastX; ++x) mark(x, y);
    }

    mark(3, 3);
    Fill(area, 3, 3, kOutsideFillError, [&](int x, int y, int dx, int dy, int& nx, int& ny) {
        nx = x + dx;
        ny = y + dy;
        if (!area.Contains(nx, ny)) return false;
        if (copy(nx, ny) == 0) {
            mark(nx, ny);
            return true;
        }
        // A beam does not enclose a room, so the fill looks one point past it in the same
        // direction. With a beam at (8, 10), coming from (7, 10) marks (9, 10) if that is 0; the
        // beam's own point keeps its word. Two beam points in a row stop the step.
        if (core::MemberKindIs(core::kind_question::kBeamOrCantilever, copy(nx, ny)) != 0) {
            nx += dx;
            ny += dy;
            if (area.Contains(nx, ny) && copy(nx, ny) == 0) {
                mark(nx, ny);
                return true;
            }
        }
        return false;
    });

    // One point still 0 in the copy is enough to make the storey indoor. The scan starts at 2
    // because rows 0 and 1 lie before the marked frame and may still be 0.
    for (int x = 2; x <= area.lastX; ++x) {
        for (int y = 2; y <= area.lastY; ++y) {
            if (copy(x, y) == 0) {
                planCheck().HasIndoor[s] = -1;
                return;
            }
        }
    }
}

void BuildPanelCoverMap(int16_t s) {
    auto& plan = core::plan();
    const auto& d = driver();
    auto& cover = planCheck().PanelCoverMap;
    if (plan.UsedGridExtent[0] == 0 || plan.UsedGridExtent[1] == 0) return;
    const Area area = WorkArea();
    if (area.lastX < 3 || area.lastY < 3) return;

    // The top storey under a penthouse takes panels from its own level alone and gets no
    // roof-level copy at the end.
    const bool storeyOnly = plan.PenthouseOn != 0 && s == plan.TopStorey;
    const int16_t levels[2] = {s, static_cast<int16_t>(s + 4)};
    const long lastI = std::min<long>(plan.UsedGridExtent[0],
                                      static_cast<long>(plan.JoistPanelGrid.Extent(1)) - 2);
    const long lastJ = std::min<long>(plan.UsedGridExtent[1],
                                      static_cast<long>(plan.JoistPanelGrid.Extent(2)) - 2);
    for (int n = 0; n < (storeyOnly ? 1 : 2); ++n) {
        const int16_t level = levels[n];
        if (d.LevelPanelsUsed[level] == 0) continue;
        for (long i = 1; i <= lastI; ++i) {
            for (long j = 1; j <= lastJ; ++j) {
                if (plan.JoistPanelGrid(level, i, j).FloorCode == 0) continue;
                // Both edges of the cell are included, so cell 3 covers points 12 to 16 and shares
                // point 16 with cell 4; adjoining panels leave no gap for the fill.
                for (long x = 4 * i; x <= 4 * i + 4; ++x)
                    for (long y = 4 * j; y <= 4 * j + 4; ++y) cover(s, x, y) = kCovered;
            }
        }
    }

    // The frame and bands are written after the panels and replace their marks there.
    const int bandX = BandStart(d.QuarterGridExtentX[s]);
    const int bandY = BandStart(d.QuarterGridExtentY[s]);
    for (int x = 0; x <= area.lastX; ++x) {
        cover(s, x, 2) = kOutside;
        for (int y = bandY; y <= area.lastY; ++y) cover(s, x, y) = kOutside;
    }
    for (int y = 0; y <= area.lastY; ++y) {
        cover(s, 2, y) = kOutside;
        for (int x = bandX; x <= area.lastX; ++x) cover(s, x, y) = kOutside;
    }

    cover(s, 3, 3) = kOutside;
    Fill(area, 3, 3, kCoverFillError, [&](int x, int y, int dx, int dy, int& nx, int& ny) {
        nx = x + dx;
        ny = y + dy;
        // Panel points hold 1 and stop this fill, and so do points already marked. Walls are not
        // in this map, so the fill runs through them; the next pass clears what lies inside.
        if (!area.Contains(nx, ny) || cover(s, nx, ny) != 0) return false;
        cover(s, nx, ny) = kOutside;
        return true;
    });

    const auto& map = plan.GridCellMap;
    const bool below = s < plan.TopStorey;
    for (int x = 0; x <= area.lastX; ++x) {
        for (int y = 0; y <= area.lastY; ++y) {
            // A mark survives where the storey is outside and, below the top storey, where the
            // storey above is outside as well. A panel over a room, or under an upper room, is
            // therefore cleared to 0.
            if (core::MemberClassIs(kOutside, map(s, x, y)) == 0 ||
                (below && core::MemberClassIs(kOutside, map(s + 1, x, y)) == 0))
                cover(s, x, y) = 0;
        }
    }
    if (!storeyOnly) {
        for (int x = 0; x <= area.lastX; ++x)
            for (int y = 0; y <= area.lastY; ++y) cover(s + 4, x, y) = cover(s, x, y);
    }
}

void CopyOutsideToRoofLevel(int16_t s) {
    auto& map = core::plan().GridCellMap;
    const auto& d = driver();
    for (int x = 0; x <= d.QuarterGridExtentX[s]; ++x) {
        for (int y = 0; y <= d.QuarterGridExtentY[s]; ++y) {
            // Members already entered at the roof level keep their words; filling just the empty
            // points prevents an outside mark from erasing them.
            if (core::MemberClassIs(kOutside, map(s, x, y)) != 0 && map(s + 4, x, y) == 0)
                map(s + 4, x, y) = kOutside;
        }
    }
}

}  // namespace calc
