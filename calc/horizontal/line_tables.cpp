/*
 * Works out which grid lines carry walls for each group, storey and line family, where the
 * outermost ones lie, and which lines bound the floor diaphragms. BuildLineTables first takes in
 * the walls of all storeys of a group, then carries the line flags over between storeys, and
 * finally moves the group-2 bounds out to the floor edges. Each pass reads what the one before it
 * left in horizontal(), so their order is fixed. Family 0 holds lines of constant x and family 1
 * lines of constant y.
 */
#include "calc/horizontal/line_tables.h"

#include <algorithm>

#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_grid.h"
#include "calc/horizontal/torsion.h"
#include "core/plan.h"

namespace calc {

namespace {

// Widens the bounds of (group, storey, family) to the line.
void WidenWallLineBounds(int group, int storey, int family, int16_t line) {
    auto& h = horizontal();
    const int e = WallLineBoundIndex(group, storey, family);
    auto& first = h.FirstWallLine[static_cast<std::size_t>(e)];
    auto& last = h.LastWallLine[static_cast<std::size_t>(e)];
    if (line < first) first = line;
    if (line > last) last = line;
}

// Marks the spans from..to - 1 of the direction as covered.
void MarkCoveredSpans(int storey, int direction, int16_t from, int16_t to) {
    for (int k = from; k <= to - 1; ++k)
        horizontal().WallSpanFlags(storey, direction, k) = kLineFlagSet;
}

// A bearing wall, or with flagLine false a non-partition wall, of storey s in group g.
template <class Wall>
void TakeWall(int g, int s, const Wall& w, bool flagLine) {
    auto& h = horizontal();
    // A wall of constant x belongs to a line of family 0 but covers spans along y, hence direction
    // 1 for the spans. A wall that is parallel to neither axis matches no branch and leaves the
    // tables unchanged.
    if (w.X1 == w.X2) {
        if (flagLine) h.WallLineFlags(g, s, 0, w.X1) = kLineFlagSet;
        WidenWallLineBounds(g, s, 0, w.X1);
        MarkCoveredSpans(s, 1, w.Y1, w.Y2);
    } else if (w.Y1 == w.Y2) {
        if (flagLine) h.WallLineFlags(g, s, 1, w.Y1) = kLineFlagSet;
        WidenWallLineBounds(g, s, 1, w.Y1);
        MarkCoveredSpans(s, 0, w.X1, w.X2);
    }
}

// Whether grid cell (x, y) of the storey's plane holds a floor with a positive diaphragm
// strength.
bool DiaphragmFloorCell(const DiaphragmGridState& grid, int s, int x, int y) {
    // DiaphragmCellGrid has no storey index, so the grid must have been initialised for this same
    // storey before the call.
    return DiaphragmCellHasFloor(grid, static_cast<int16_t>(s), x, y) &&
           grid.DiaphragmCellGrid(x, y) > 0;
}

// Moves a group-2 bound of the storey and family out to the line of a floor edge.
void ExtendToFloorEdge(int s, int family, int16_t line, bool low) {
    auto& h = horizontal();
    const auto e = static_cast<std::size_t>(WallLineBoundIndex(2, s, family));
    // The wall bound and the diaphragm bound move together, and the new line is flagged in all
    // three tables, because later steps walk from bound to bound and look at the flags on the way.
    if (low) {
        h.FirstWallLine[e] = line;
        h.FirstDiaphragmLine[e] = line;
    } else {
        h.LastWallLine[e] = line;
        h.LastDiaphragmLine[e] = line;
    }
    h.WallLineFlags(2, s, family, line) = kLineFlagSet;
    h.AnyStoreyWallLineFlags(2, s, family, line) = kLineFlagSet;
    h.DiaphragmLineFlags(2, s, family, line) = kLineFlagSet;
}

// The outermost floor cells of the storey beyond the group-2 diaphragm lines.
void ExtendGroup2ToFloors(const DiaphragmGridState& grid, int16_t s) {
    const auto& h = horizontal();
    const auto& plan = core::plan();
    // Cells lie between lines k and k + 1; the last grid line has none.
    const int extent = std::min<int>(driver().UsedGridExtentMax, plan.MaxGrid - 1);
    for (int family = 0; family <= 1; ++family) {
        const auto e = static_cast<std::size_t>(WallLineBoundIndex(2, s, family));
        // The position along the family is x for family 0 and y for family 1; the swap lets one
        // search serve both.
        auto floorAt = [&](int k, int across) {
            return family == 0 ? DiaphragmFloorCell(grid, s, k, across)
                               : DiaphragmFloorCell(grid, s, across, k);
        };
        auto anyFloorOn = [&](int k) {
            for (int across = 1; across <= extent; ++across)
                if (floorAt(k, across)) return true;
            return false;
        };
        const int firstLine = h.FirstDiaphragmLine[e];
        // The search runs from the grid edge inwards, so the first hit is the outermost floor
        // cell. Its low edge is line k itself.
        for (int k = 1; k <= std::min(firstLine - 1, extent); ++k) {
            if (anyFloorOn(k)) {
                ExtendToFloorEdge(s, family, static_cast<int16_t>(k), true);
                break;
            }
        }
        const int lastLine = h.LastDiaphragmLine[e];
        // Cell lastLine already lies beyond line lastLine, so it is included. The high edge of a
        // cell is line k + 1: with the last line at 5 and the outermost floor in cell 6, the bound
        // moves to 7.
        for (int k = extent; k >= lastLine; --k) {
            if (anyFloorOn(k)) {
                ExtendToFloorEdge(s, family, static_cast<int16_t>(k + 1), false);
                break;
            }
        }
    }
}

}  // namespace

void BuildLineTables(DiaphragmGridState& grid) {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int16_t maxGrid = plan.MaxGrid;
    h.WallLineFlags.Dimension(kWallLineGroups - 1, 4, 1, maxGrid);
    h.AnyStoreyWallLineFlags.Dimension(kWallLineGroups - 1, 4, 1, maxGrid);
    h.DiaphragmLineFlags.Dimension(kWallLineGroups - 1, 4, 1, maxGrid);
    h.WallSpanFlags.Dimension(4, 1, maxGrid);
    const int low = plan.LowestStorey, top = plan.TopStorey;
    for (int g = 0; g < kWallLineGroups; ++g) {
        for (int s = low; s <= top; ++s) {
            for (int d = 0; d <= 1; ++d) {
                const auto e = static_cast<std::size_t>(WallLineBoundIndex(g, s, d));
                // The bounds start crossed over, so a storey without walls keeps first above last
                // and the loops from first to last do not run for it.
                h.FirstWallLine[e] = maxGrid;
                h.LastWallLine[e] = 0;
            }
            // Counts are stored from index 0 and the wall tables by storey number, hence s - 1
            // beside s.
            for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i)
                TakeWall(g, s, plan.BearingWallTable[s][i], true);
            // Group 0 also takes the non-partition walls. They widen its bounds but do not flag
            // their lines, so such a line is flagged only when it ends up outermost.
            if (g == 0) {
                for (int i = 0; i < plan.WallCount[s - 1]; ++i) {
                    const core::WallRecord& w = plan.WallTable[s][i];
                    if (w.PartitionFlag == 0) TakeWall(g, s, w, false);
                }
            }
            for (int d = 0; d <= 1; ++d) {
                const auto e = static_cast<std::size_t>(WallLineBoundIndex(g, s, d));
                h.FirstDiaphragmLine[e] = h.FirstWallLine[e];
                h.LastDiaphragmLine[e] = h.LastWallLine[e];
                // A bound may come from a wall that flagged no line, so the outermost lines are
                // flagged here whatever set them.
                h.WallLineFlags(g, s, d, h.FirstWallLine[e]) = kLineFlagSet;
                h.WallLineFlags(g, s, d, h.LastWallLine[e]) = kLineFlagSet;
                h.DiaphragmLineFlags(g, s, d, h.FirstDiaphragmLine[e]) = kLineFlagSet;
                h.DiaphragmLineFlags(g, s, d, h.LastDiaphragmLine[e]) = kLineFlagSet;
            }
        }
        // This pass reads the wall flags of every storey, so it cannot be merged into the loop
        // above, which fills them one storey at a time.
        for (int d = 0; d <= 1; ++d) {
            for (int s = low; s <= top; ++s) {
                for (int t = low; t <= top; ++t) {
                    const auto et = static_cast<std::size_t>(WallLineBoundIndex(g, t, d));
                    if (t == s) {
                        for (int k = h.FirstWallLine[et]; k <= h.LastWallLine[et]; ++k)
                            if (h.WallLineFlags(g, s, d, k) != 0)
                                h.AnyStoreyWallLineFlags(g, s, d, k) = kLineFlagSet;
                        for (int k = h.FirstDiaphragmLine[et]; k <= h.LastDiaphragmLine[et]; ++k)
                            if (h.WallLineFlags(g, s, d, k) != 0)
                                h.DiaphragmLineFlags(g, s, d, k) = kLineFlagSet;
                    } else {
                        for (int k = h.FirstWallLine[et]; k <= h.LastWallLine[et]; ++k) {
                            if (h.WallLineFlags(g, t, d, k) == 0) continue;
                            h.AnyStoreyWallLineFlags(g, s, d, k) = kLineFlagSet;
                            // Wall lines of any other storey count for AnyStoreyWallLineFlags, but
                            // only those of the storey directly above bound the diaphragm of s.
                            if (t == s + 1) h.DiaphragmLineFlags(g, s, d, k) = kLineFlagSet;
                        }
                    }
                }
            }
        }
    }
    // Runs after the flags have been carried between storeys, so a line added for a floor edge
    // stays with its own storey. The grid is refilled on each turn and holds the top storey at the
    // end.
    for (int16_t s = static_cast<int16_t>(low); s <= top; ++s) {
        InitDiaphragmGrid(grid, s);
        ExtendGroup2ToFloors(grid, s);
    }
}

}  // namespace calc
