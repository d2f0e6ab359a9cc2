/*
 * Scans the plan's cells, panels, members and line loads to find how much of the grid is in use.
 * UpdateStoreyExtents records the furthest grid position per level and for the building, flags
 * levels by their floor panels, and lists the member planes from top to bottom.
 * UpdateStoreyExtents2 marks the individual grid lines that something touches. Results go partly
 * to driver() and partly back into the plan itself, and each function clears its own results
 * first, so both can be repeated after an edit. Deleted beams, columns and walls are skipped in
 * both.
 */
#include "calc/driver/storey_extents.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/floors/panel_cells.h"
#include "core/plan.h"
#include "geometry/polygon.h"

namespace calc {

namespace {

// Flags are written as -1 and tested here against 0, so compare with 0 and not with 1.
constexpr int16_t kFlagOn = -1;

// Number of live-or-not entries of a member list to walk: its count, never past its storage.
template <class ListT>
long Walk(const ListT& list, long count) {
    // A negative count walks nothing, and a count of 12 over storage for 10 walks 10.
    return std::clamp<long>(count, 0, static_cast<long>(list.size()));
}

// Holds references into the driver's extent tables, so Raise changes the stored extent directly.
// Values only grow, which makes the order of the calls irrelevant but requires the tables to be
// zeroed beforehand.
struct LevelExtent {
    int16_t& x;
    int16_t& y;
    void Raise(int16_t gx, int16_t gy) {
        x = std::max(x, gx);
        y = std::max(y, gy);
    }
};

// Limits a damaged vertex count to the storage of VertexX; VertexY is read with the same indexes
// and has to be as long.
int VertexCountOf(const core::FloorPanelRecord& r) {
    return std::clamp<int>(r.VertexCount, 0, static_cast<int>(r.VertexX.size()));
}

// A floor code of a ceiling without its roof: the code that flags its level.
bool FlaggedCode(int16_t code) {
    // Bit 0x100 must be set and bit 0x200 clear: 0x105 qualifies, 0x305 does not.
    return (code & 0x100) != 0 && (code & 0x200) == 0;
}

// Whether the level's flagged polygon panels cover a cell without a floor code of its own
// wholly, as flagged cells of their own would lie there. A cell they cover only in part is
// none of theirs (and a cell the polygon library fails on, whose error is dropped here), so a
// flagged panel that wholly covers no cell does not flag the level: its storey's eaves then
// keep the heavier roof with ceiling.
bool FlaggedPanelsCoverACell(int level) {
    const auto& cells = std::as_const(core::plan().JoistPanelGrid);
    if (cells.Empty()) return false;
    // Stands before the cover so that it is already in place while the cover is built and queried.
    geometry::InternalErrorCapture internalErrors;
    const PanelCellCover cover(static_cast<int16_t>(level), FlaggedCode);
    // The cover may reach further than the stored grid, so the smaller last index limits the reads
    // below.
    const long lastX = std::min<long>(cover.LastCellX(), static_cast<long>(cells.Extent(1)) - 1);
    const long lastY = std::min<long>(cover.LastCellY(), static_cast<long>(cells.Extent(2)) - 1);
    std::vector<std::size_t> touching;
    for (const CoveringPanel& p : cover.Panels()) {
        // The panel's box is half open, so x0 = 2 and x1 = 5 visit cells 2, 3 and 4. The box
        // merely proposes cells; Covered decides using the whole cover, so a cell under two boxes
        // may be tested twice without changing the result.
        for (long x = std::max<long>(p.x0, 0); x < p.x1 && x <= lastX; ++x) {
            for (long y = std::max<long>(p.y0, 0); y < p.y1 && y <= lastY; ++y) {
                // A cell with its own floor code is judged by that code in the cell walk of
                // UpdateStoreyExtents.
                if (cells(level, x, y).FloorCode != 0) continue;
                const bool covered =
                    cover.Covered(static_cast<int>(x), static_cast<int>(y), touching);
                // Take stands first in the condition so that it runs for uncovered cells too;
                // otherwise an error from one cell could be charged to the next.
                if (internalErrors.Take().empty() && covered) return true;
            }
        }
    }
    return false;
}

// Goes by the raw counts, so deleted entries still count as members. A level out of range gives
// false, which lets callers ask about s + 4 or one level down without a check.
bool HasColumnsOrBeams(int level) {
    if (!core::LevelInRange(level)) return false;
    const auto& plan = core::plan();
    return plan.ColumnCount[level] + plan.BeamCount[level] > 0;
}

}  // namespace

// Runs in a fixed order: clear, raise the extents and set the flags level by level, then take the
// maxima over the levels, then list the planes. Anything that raises an extent has to come before
// the maxima, or the building-wide and quarter-grid sizes miss it.
void UpdateStoreyExtents() {
    auto& plan = core::plan();
    auto& d = driver();

    // Raise never lowers a value, so without this reset a far member that has been deleted would
    // keep its reach.
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        d.LevelPanelsUsed[level] = 0;
        d.LevelPolygonPanelsUsed[level] = 0;
        d.LevelHasFlaggedPanels[level] = 0;
        d.UsedGridExtentX[level] = 0;
        d.UsedGridExtentY[level] = 0;
    }
    plan.UsedGridExtent = {0, 0};

    // Cell panels of the used levels.
    const auto& cells = plan.JoistPanelGrid;
    // Cells count from 1 up to the grid limit or the last stored index, whichever is smaller.
    const long lastX = std::min<long>(plan.MaxGrid, static_cast<long>(cells.Extent(1)) - 1);
    const long lastY = std::min<long>(plan.MaxGrid, static_cast<long>(cells.Extent(2)) - 1);
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (plan.LevelUsed[level] == 0 || cells.Empty()) continue;
        LevelExtent e{d.UsedGridExtentX[level], d.UsedGridExtentY[level]};
        // Cell x lies between grid lines x and x + 1, so a floor in cell (3, 5) raises the extents
        // to 4 and 6.
        const auto cell = [&](long x, long y, int16_t code) {
            if (code == 0) return;
            d.LevelPanelsUsed[level] = kFlagOn;
            e.Raise(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1));
            if (FlaggedCode(code)) d.LevelHasFlaggedPanels[level] = kFlagOn;
        };
        // The shortcut over stored cells holds only while an unwritten cell reads as no floor;
        // with any other blank code each cell has to be looked at.
        if (cells.Blank().FloorCode == 0) {
            // Cells never written have no floor: only the stored ones can count (the result
            // does not depend on the order the cells are met in).
            const std::size_t rowLength = cells.Extent(2);
            // The visitor gives a flat index that is split by the row length: with rows of 40,
            // index 125 is x = 3, y = 5.
            cells.VisitStoredWithFirst(
                level,
                [&](std::size_t k, const core::JoistPanelCell& c) {
                    const auto x = static_cast<long>(k / rowLength),
                               y = static_cast<long>(k % rowLength);
                    // The stored cells may include index 0 or lie past the grid limit; this keeps
                    // to the same range as the full scan below.
                    if (x >= 1 && x <= lastX && y >= 1 && y <= lastY) cell(x, y, c.FloorCode);
                },
                [](const core::JoistPanelCell& c) { return c.FloorCode == 0; });
        } else {
            for (long x = 1; x <= lastX; ++x)
                for (long y = 1; y <= lastY; ++y) cell(x, y, cells(level, x, y).FloorCode);
        }
    }

    // Flagged polygon panels of the used levels, as the cells they cover wholly.
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        // A level already flagged by its cells skips the costlier polygon test, which could add
        // nothing.
        if (plan.LevelUsed[level] == 0 || d.LevelHasFlaggedPanels[level] != 0) continue;
        if (FlaggedPanelsCoverACell(level)) d.LevelHasFlaggedPanels[level] = kFlagOn;
    }

    // Members of every level, used or not.
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        LevelExtent e{d.UsedGridExtentX[level], d.UsedGridExtentY[level]};
        const auto& beams = plan.BeamTable[level];
        for (long k = 0; k < Walk(beams, plan.BeamCount[level]); ++k) {
            const auto& b = beams[k];
            if (b.Deleted != 0) continue;
            // Both ends are raised because either one may be the further.
            e.Raise(b.StartX, b.StartY);
            e.Raise(b.EndX, b.EndY);
        }
        const auto& columns = plan.ColumnTable[level];
        for (long k = 0; k < Walk(columns, plan.ColumnCount[level]); ++k) {
            const auto& c = columns[k];
            if (c.Deleted == 0) e.Raise(c.X, c.Y);
        }
    }
    // Starts at the plan's lowest storey but not below the first storey, which keeps the index
    // storey - 1 of the wall counts from falling under the first entry.
    for (int storey = std::max<int>(plan.LowestStorey, core::kFirstStorey);
         storey <= core::kLastStorey; ++storey) {
        LevelExtent e{d.UsedGridExtentX[storey], d.UsedGridExtentY[storey]};
        const auto& walls = plan.WallTable[storey];
        // The wall tables are indexed by storey but their counts by storey - 1, so storey 1 uses
        // count entry 0. The bearing walls below follow the same rule.
        for (long k = 0; k < Walk(walls, plan.WallCount[storey - 1]); ++k) {
            const auto& w = walls[k];
            if (w.Deleted != 0) continue;
            e.Raise(w.X1, w.Y1);
            e.Raise(w.X2, w.Y2);
        }
        const auto& bearing = plan.BearingWallTable[storey];
        for (long k = 0; k < Walk(bearing, plan.BearingWallCount[storey - 1]); ++k) {
            const auto& w = bearing[k];
            if (w.Deleted != 0) continue;
            e.Raise(w.X1, w.Y1);
            e.Raise(w.X2, w.Y2);
        }
    }
    for (long k = 0; k < Walk(plan.LineLoadTable, plan.LineLoadCount); ++k) {
        const auto& r = plan.LineLoadTable[k];
        if (!core::LevelInRange(r.Level)) continue;
        // The second point alone raises the extent, which relies on it being the far end of the
        // load.
        LevelExtent{d.UsedGridExtentX[r.Level], d.UsedGridExtentY[r.Level]}.Raise(r.X2, r.Y2);
    }
    for (long k = 0; k < Walk(plan.FloorSegmentTable, plan.FloorSegmentCount); ++k) {
        const auto& r = plan.FloorSegmentTable[k];
        if (!core::LevelInRange(r.Level)) continue;
        LevelExtent{d.UsedGridExtentX[r.Level], d.UsedGridExtentY[r.Level]}.Raise(r.X2, r.Y2);
    }
    for (long k = 0; k < Walk(plan.FloorPanelTable, plan.FloorPanelCount); ++k) {
        const auto& r = plan.FloorPanelTable[k];
        if (!core::LevelInRange(r.Level)) continue;
        // Set for any panel on a valid level, whether or not that level is in use and before its
        // vertices are read.
        d.LevelPolygonPanelsUsed[r.Level] = kFlagOn;
        LevelExtent e{d.UsedGridExtentX[r.Level], d.UsedGridExtentY[r.Level]};
        for (int v = 0; v < VertexCountOf(r); ++v)
            e.Raise(r.VertexX[static_cast<std::size_t>(v)], r.VertexY[static_cast<std::size_t>(v)]);
    }

    // Building-wide extents and the quarter grid.
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        // Includes levels that are not in use, since members there have raised their extents too.
        plan.UsedGridExtent[0] = std::max(plan.UsedGridExtent[0], d.UsedGridExtentX[level]);
        plan.UsedGridExtent[1] = std::max(plan.UsedGridExtent[1], d.UsedGridExtentY[level]);
        // Four steps for each grid space plus one space of margin: an extent of 10 gives 44, and
        // an empty level still gets 4.
        d.QuarterGridExtentX[level] = static_cast<int16_t>(4 * (d.UsedGridExtentX[level] + 1));
        d.QuarterGridExtentY[level] = static_cast<int16_t>(4 * (d.UsedGridExtentY[level] + 1));
    }
    d.UsedGridExtentMax = std::max(plan.UsedGridExtent[0], plan.UsedGridExtent[1]);
    for (std::size_t dir = 0; dir < 2; ++dir)
        d.QuarterGridExtent[dir] = static_cast<int16_t>(4 * (plan.UsedGridExtent[dir] + 1));

    // Member planes, from the top storey down.
    d.PlaneCount = 0;
    // Planes beyond the capacity are dropped without notice, so PlaneCount always stays within the
    // two arrays.
    const auto append = [&d](int level, int storey) {
        if (d.PlaneCount >= kPlaneCapacity) return;
        d.PlaneLevels[d.PlaneCount] = static_cast<int16_t>(level);
        d.PlaneStoreys[d.PlaneCount] = static_cast<int16_t>(storey);
        ++d.PlaneCount;
    };
    const int lowest = std::max<int>(plan.LowestStorey, core::kFirstStorey);
    const int top = std::min<int>(plan.TopStorey, core::kLastStorey);
    // Level s + 4 belongs to storey s and is listed just before it, and only if it has members;
    // the storey's own level is always listed. With storeys 1 and 2 and members on level 6 the
    // list reads (6, 2), (2, 2), (1, 1).
    for (int s = top; s >= lowest; --s) {
        if (HasColumnsOrBeams(s + 4)) append(s + 4, s);
        append(s, s);
    }
    d.LowestPlaneStorey = plan.LowestStorey;
    d.BaseLevelInUse = 0;
    // Columns or beams on the level under the lowest storey add one last plane, with the level
    // number standing in for the storey. For lowest storey 1 that is level 0, and
    // LowestPlaneStorey drops to 0 with it.
    if (plan.LowestStorey >= core::kFirstStorey && HasColumnsOrBeams(plan.LowestStorey - 1)) {
        d.BaseLevelInUse = kFlagOn;
        append(plan.LowestStorey - 1, plan.LowestStorey - 1);
        d.LowestPlaneStorey = static_cast<int16_t>(plan.LowestStorey - 1);
    }
}

// Rebuilds the line marks from nothing. Unlike the extents, members, line loads and floor segments
// count here only on levels in use, and both ends of a load or segment are marked.
void UpdateStoreyExtents2() {
    auto& plan = core::plan();
    auto& inUse = plan.GridLineInUse;
    inUse.Fill(0);
    if (inUse.Empty()) return;
    const long lines = static_cast<long>(inUse.Extent(1));
    // Marks line k of a direction; indexes off the grid (damaged data) mark nothing.
    const auto mark = [&inUse, lines](int direction, long k) {
        if (k >= 0 && k < lines) inUse(direction, k) = 1;
    };
    // A grid point lies on two lines: x in direction 0 and y in direction 1.
    const auto markPoint = [&mark](int16_t x, int16_t y) {
        mark(0, x);
        mark(1, y);
    };

    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        // The wall tables are read for storeys alone; the other levels contribute beams, columns
        // and cells.
        if (level >= core::kFirstStorey && level <= core::kLastStorey) {
            const auto& walls = plan.WallTable[level];
            for (long k = 0; k < Walk(walls, plan.WallCount[level - 1]); ++k) {
                const auto& w = walls[k];
                if (w.Deleted != 0) continue;
                markPoint(w.X1, w.Y1);
                markPoint(w.X2, w.Y2);
            }
            const auto& bearing = plan.BearingWallTable[level];
            for (long k = 0; k < Walk(bearing, plan.BearingWallCount[level - 1]); ++k) {
                const auto& w = bearing[k];
                if (w.Deleted != 0) continue;
                markPoint(w.X1, w.Y1);
                markPoint(w.X2, w.Y2);
            }
        }
        const auto& beams = plan.BeamTable[level];
        for (long k = 0; k < Walk(beams, plan.BeamCount[level]); ++k) {
            const auto& b = beams[k];
            if (b.Deleted != 0) continue;
            markPoint(b.StartX, b.StartY);
            markPoint(b.EndX, b.EndY);
        }
        const auto& columns = plan.ColumnTable[level];
        for (long k = 0; k < Walk(columns, plan.ColumnCount[level]); ++k) {
            const auto& c = columns[k];
            if (c.Deleted == 0) markPoint(c.X, c.Y);
        }

        // A floor-code or shear-strength change across line j between cells j - 1 and j.
        const auto& cells = plan.JoistPanelGrid;
        if (!cells.Empty()) {
            // One limit serves both axes because j and i swap roles between the two inner loops,
            // so it must fit the shorter one.
            const long last = std::min<long>({plan.MaxGrid, static_cast<long>(cells.Extent(1)) - 1,
                                              static_cast<long>(cells.Extent(2)) - 1});
            // Strength matters only between two cells with the same floor code; two cells without
            // a floor never differ, whatever strength they hold.
            const auto differ = [](const core::JoistPanelCell& a, const core::JoistPanelCell& b) {
                if (a.FloorCode != b.FloorCode) return true;
                return a.FloorCode != 0 && a.ShearStrength != b.ShearStrength;
            };
            for (long j = 1; j <= last; ++j) {
                for (long i = 1; i <= last; ++i) {
                    if (differ(cells(level, j - 1, i), cells(level, j, i))) {
                        mark(0, j);
                        // One difference along the line is enough, so the rest of it need not be
                        // compared.
                        break;
                    }
                }
                for (long i = 1; i <= last; ++i) {
                    if (differ(cells(level, i, j - 1), cells(level, i, j))) {
                        mark(1, j);
                        break;
                    }
                }
            }
        }
    }
    for (long k = 0; k < Walk(plan.LineLoadTable, plan.LineLoadCount); ++k) {
        const auto& r = plan.LineLoadTable[k];
        if (!core::LevelInRange(r.Level) || plan.LevelUsed[r.Level] == 0) continue;
        markPoint(r.X1, r.Y1);
        markPoint(r.X2, r.Y2);
    }
    for (long k = 0; k < Walk(plan.FloorSegmentTable, plan.FloorSegmentCount); ++k) {
        const auto& r = plan.FloorSegmentTable[k];
        if (!core::LevelInRange(r.Level) || plan.LevelUsed[r.Level] == 0) continue;
        markPoint(r.X1, r.Y1);
        markPoint(r.X2, r.Y2);
    }
    for (long k = 0; k < Walk(plan.FloorPanelTable, plan.FloorPanelCount); ++k) {
        const auto& r = plan.FloorPanelTable[k];
        // Each vertex marks its own two lines; lines that a panel edge merely crosses between
        // vertices are not marked.
        for (int v = 0; v < VertexCountOf(r); ++v)
            markPoint(r.VertexX[static_cast<std::size_t>(v)],
                      r.VertexY[static_cast<std::size_t>(v)]);
    }
}

}  // namespace calc
