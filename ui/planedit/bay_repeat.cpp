/*
 * Repeats the selected bays once, shifted by their own width towards higher X, with their columns,
 * beams, walls, line loads, floor cells and grid spacings. BayRepeatRefusal first counts what each
 * level would gain and returns a message if the grid or a table cannot take it; CopyFData writes
 * nothing until that check has passed. Both choose members through RepeatRange. After the copy the
 * grid positions and the occupancy map are rebuilt, the undo buffer is dropped and the results are
 * invalidated.
 */
#include "ui/planedit/bay_repeat.h"

#include <limits>

#include "calc/driver/table_growth.h"
#include "core/app_services.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// The X range of the rectangle: x1..x2 and the Y range y1..y2 (grid lines).
struct RepeatRange {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int16_t dx() const { return static_cast<int16_t>(x2 - x1); }
    bool Column(const core::ColumnRecord& c) const { return x1 < c.X && c.X <= x2; }
    // A segment from (ax, ay) to (bx, by) inside the range that reaches past its first line.
    bool Segment(int16_t ax, int16_t ay, int16_t bx, int16_t by) const {
        // Takes the ends as ordered, a before b on both axes. The last condition drops a segment
        // lying on line x1, whose copy would fall on line x2; one that starts on x1 and runs on is
        // kept.
        return ax >= x1 && bx <= x2 && ay >= y1 && by <= y2 && bx > x1;
    }
    bool Beam(const core::BeamRecord& b) const {
        return Segment(b.StartX, b.StartY, b.EndX, b.EndY);
    }
    template <class Record>
    bool Ends(const Record& r) const {
        return Segment(r.X1, r.Y1, r.X2, r.Y2);
    }
};

template <class Table, class Pick>
long CountPicked(const Table& table, int16_t count, Pick pick) {
    long n = 0;
    for (int16_t k = 0; k < count; ++k)
        if (pick(table[k])) ++n;
    return n;
}

// Appends a shifted copy of every entry `pick` accepts; the count is taken once, so the copies
// are not visited again.
template <class Table, class Pick, class Shift>
void AppendShifted(Table& table, int16_t& count, Pick pick, Shift shift) {
    const int16_t n = count;
    for (int16_t k = 0; k < n; ++k) {
        if (!pick(table[k])) continue;
        // A separate copy, so that the shift leaves the original entry where it is.
        auto copy = table[k];
        shift(copy);
        // The table is not grown here; the caller must have made sure of the room, which
        // BayRepeatRefusal does by counting first.
        table[count] = std::move(copy);
        ++count;
    }
}

bool StoreyOf(int16_t level) {
    // Wall counts are indexed by level - 1, so a level below 1 must never reach them.
    return level >= 1 && level <= core::plan().TopStorey && level <= 4;
}

void BayRepeatBox(const std::string& text) {
    platform::ui().MessageBox(text, "TARMELIN", platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

}  // namespace

std::optional<std::string> BayRepeatRefusal(int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
    const auto& plan = core::plan();
    const RepeatRange r{x1, x2, y1, y2};
    if (x1 < 1 || x2 < x1 || x2 + r.dx() > plan.MaxGrid - 1)
        return std::string("グリッドの範囲を超えるため、コピーできません。");
    const std::string tooMany = "部材数が多すぎるため、コピーできません。";
    constexpr long kShortMost = std::numeric_limits<int16_t>::max();
    const auto fits = [&](long count, long added, long capacity, long tableSize) {
        // The counts are int16_t, so the total is formed in long and held against the largest
        // short as well as the plan's limit and the real table size.
        return count + added <= std::min({capacity, tableSize, kShortMost});
    };
    // Line loads of all levels share one list, so their total is carried through the loop and
    // tested once after it, unlike the per-level tables.
    long loads = plan.LineLoadCount;
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        const long columns = CountPicked(plan.ColumnTable[level], plan.ColumnCount[level],
                                         [&r](const core::ColumnRecord& c) { return r.Column(c); });
        if (!fits(plan.ColumnCount[level], columns, plan.ColumnCapacity,
                  static_cast<long>(plan.ColumnTable[level].size())))
            return tooMany;
        const long beams = CountPicked(plan.BeamTable[level], plan.BeamCount[level],
                                       [&r](const core::BeamRecord& b) { return r.Beam(b); });
        if (!fits(plan.BeamCount[level], beams, plan.CapacityLimits[0],
                  static_cast<long>(plan.BeamTable[level].size())))
            return tooMany;
        if (StoreyOf(level)) {
            const auto i = static_cast<int16_t>(level - 1);
            const long walls = CountPicked(plan.WallTable[level], plan.WallCount[i],
                                           [&r](const core::WallRecord& w) { return r.Ends(w); });
            if (!fits(plan.WallCount[i], walls, plan.WallCapacity,
                      static_cast<long>(plan.WallTable[level].size())))
                return tooMany;
            const long bearing =
                CountPicked(plan.BearingWallTable[level], plan.BearingWallCount[i],
                            [&r](const core::BearingWallRecord& w) { return r.Ends(w); });
            if (!fits(plan.BearingWallCount[i], bearing, plan.CapacityLimits[1],
                      static_cast<long>(plan.BearingWallTable[level].size())))
                return tooMany;
        }
        loads += CountPicked(
            plan.LineLoadTable, plan.LineLoadCount,
            [&r, level](const core::LineLoadRecord& l) { return l.Level == level && r.Ends(l); });
    }
    // The list grows ten entries ahead of each copy.
    if (loads + 10 > kShortMost - core::kLineLoadStep) return tooMany;
    return std::nullopt;
}

void PlanEditor::CopyFData() {
    auto& w = ui::planWindow();
    if (w.SelectionBoxShown == 0) return;
    auto& plan = core::plan();
    const RepeatRange r{w.SelectionGridX1, w.SelectionGridX2, w.SelectionGridY1, w.SelectionGridY2};
    // Refusing comes before the first write, so the plan is never left with part of a copy.
    if (const auto refusal = BayRepeatRefusal(r.x1, r.x2, r.y1, r.y2)) {
        BayRepeatBox(*refusal);
        return;
    }
    core::NormaliseDiagonalWalls();
    const int16_t dx = r.dx();
    const auto shiftEnds = [dx](auto& m) {
        m.X1 = static_cast<int16_t>(m.X1 + dx);
        m.X2 = static_cast<int16_t>(m.X2 + dx);
    };
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        AppendShifted(
            plan.ColumnTable[level], plan.ColumnCount[level],
            [&r](const core::ColumnRecord& c) { return r.Column(c); },
            [dx](core::ColumnRecord& c) { c.X = static_cast<int16_t>(c.X + dx); });
        AppendShifted(
            plan.BeamTable[level], plan.BeamCount[level],
            [&r](const core::BeamRecord& b) { return r.Beam(b); },
            [dx](core::BeamRecord& b) {
                b.StartX = static_cast<int16_t>(b.StartX + dx);
                b.EndX = static_cast<int16_t>(b.EndX + dx);
            });
        if (StoreyOf(level)) {
            const auto i = static_cast<int16_t>(level - 1);
            AppendShifted(
                plan.WallTable[level], plan.WallCount[i],
                [&r](const core::WallRecord& m) { return r.Ends(m); }, shiftEnds);
            AppendShifted(
                plan.BearingWallTable[level], plan.BearingWallCount[i],
                [&r](const core::BearingWallRecord& m) { return r.Ends(m); }, shiftEnds);
        }
        // Taken once per level; copies added for earlier levels are visited but skipped by their
        // Level.
        const int16_t loads = plan.LineLoadCount;
        for (int16_t k = 0; k < loads; ++k) {
            const core::LineLoadRecord& l = plan.LineLoadTable[k];
            if (l.Level != level || !r.Ends(l)) continue;
            calc::GrowTableA(static_cast<int16_t>(plan.LineLoadCount + 10));
            // Read again from the table, since growing it may have moved the entries and left l
            // dangling.
            core::LineLoadRecord copy = plan.LineLoadTable[k];
            shiftEnds(copy);
            plan.LineLoadTable[plan.LineLoadCount] = std::move(copy);
            ++plan.LineLoadCount;
        }
        auto& cells = plan.JoistPanelGrid;
        for (int16_t i = r.x1; i <= r.x2 - 1; ++i)
            for (int16_t j = r.y1; j <= r.y2 - 1; ++j)
                cells(level, i + dx, j) = core::JoistPanelCell(cells(level, i, j));
    }
    // Spacings belong to no level and are copied once, before the grid positions are built from
    // them.
    for (int16_t i = r.x1; i <= r.x2 - 1; ++i)
        plan.GridSpacingTable(0, i + dx) = plan.GridSpacingTable(0, i);
    geometry::BuildGridPositions();
    CancelPendingInput();
    // The new members in the occupancy map (overlapping copies go with their box now, not at
    // the next open), the undo record no longer applies, and the results are old.
    core::RebuildOccupancyMap();
    // The hook may be unset, so it is tested before the call.
    if (auto& clear = core::editorUndoHooks().clearUndoBuffer) clear();
    core::InvalidateResults(0);
    // Follows the new positions and comes before the redraw, which should show the enlarged plan.
    ComputePlanExtent();
    Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
