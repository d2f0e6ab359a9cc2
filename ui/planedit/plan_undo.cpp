/*
 * Keeps a copy of the last deleted member in one shared record and puts it back into the plan on
 * request. The SaveUndo overloads store the copy and its kind; ClearUndobuff resets only the kind.
 * While PlanUndoHooks is installed, the shared edit hooks reach this record for columns, beams,
 * walls and bearing walls. UndoLastDelete picks the table by kind, forgets the kind, appends the
 * copy at the shown level, and then brings the occupancy map, the picture and the results state
 * into line.
 */
#include "ui/planedit/plan_undo.h"

#include "core/app_services.h"
#include "core/fatal_error.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

PlanUndoRecord& planUndo() {
    static PlanUndoRecord record;
    return record;
}

namespace {
// The kind is stored before the hint is refreshed because the status bar text follows it; the
// other order would show the hint for the previous state.
void KeepUndoKind(int16_t kind) {
    planUndo().UndoKind = kind;
    core::ShowEditorHint();
}
}  // namespace

void ClearUndobuff() {
    KeepUndoKind(undo_kind::kNone);
}

// An overload overwrites the copy of its own kind and then names that kind, so a second deletion
// replaces the first: after a beam and then a column only the column can come back, although
// UndoBeam still holds the beam.
void SaveUndo(const core::ColumnRecord& r) {
    planUndo().UndoColumn = r;
    KeepUndoKind(undo_kind::kColumn);
}
void SaveUndo(const core::BearingWallRecord& r) {
    planUndo().UndoBearingWall = r;
    KeepUndoKind(undo_kind::kBearingWall);
}
void SaveUndo(const core::BeamRecord& r) {
    planUndo().UndoBeam = r;
    KeepUndoKind(undo_kind::kBeam);
}
void SaveUndo(const core::WallRecord& r) {
    planUndo().UndoWall = r;
    KeepUndoKind(undo_kind::kWall);
}
void SaveUndo(const core::LineLoadRecord& r) {
    planUndo().UndoLineLoad = r;
    KeepUndoKind(undo_kind::kLineLoad);
}
void SaveUndo(const core::FloorSegmentRecord& r) {
    planUndo().UndoFloorSegment = r;
    KeepUndoKind(undo_kind::kFloorSegment);
}
void SaveUndo(const core::FloorPanelRecord& r) {
    planUndo().UndoFloorPanel = r;
    KeepUndoKind(undo_kind::kFloorPanel);
}

void PlanUndoHooks::Install() {
    // A second Install would save this object's own lambdas as the previous hooks, and Restore
    // could then no longer put back the real ones.
    if (installed_) return;
    auto& undo = core::editorUndoHooks();
    savedUndo_ = undo;
    undo.clearUndoBuffer = [] { ClearUndobuff(); };
    undo.saveUndoColumn = [](const core::ColumnRecord& r) { SaveUndo(r); };
    undo.saveUndoBeam = [](const core::BeamRecord& r) { SaveUndo(r); };
    undo.saveUndoWall = [](const core::WallRecord& r) { SaveUndo(r); };
    undo.saveUndoBearingWall = [](const core::BearingWallRecord& r) { SaveUndo(r); };
    auto& editor = core::planEditorHooks();
    savedKind_ = editor.UndoKind;
    editor.UndoKind = [] { return planUndo().UndoKind; };
    installed_ = true;
}

void PlanUndoHooks::Restore() {
    // The destructor comes here too; without the flag an object never installed, or already
    // restored, would overwrite the hooks with its empty or outdated copies.
    if (!installed_) return;
    core::editorUndoHooks() = savedUndo_;
    core::planEditorHooks().UndoKind = savedKind_;
    installed_ = false;
}

namespace {
// Puts `record` after the last live entry of `table` (the deletion made room for it) and
// raises the count; false when the table has no room, which a restore never meets because
// every addition empties the record first.
template <class Table, class Record>
bool AppendRestored(Table& table, int16_t& count, const Record& record) {
    // The count is also the index of the free slot, so it must lie in 0..size - 1: with 200 slots
    // a count of 199 still fits and 200 is refused.
    if (count < 0 || static_cast<std::size_t>(count) >= table.size()) {
        core::RefuseOutOfRange();
        return false;
    }
    table[count] = record;
    ++count;
    return true;
}
}  // namespace

void PlanEditor::UndoLastDelete() {
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    const PlanUndoRecord& u = planUndo();
    const int16_t level = w.CurrentLevel;
    const bool storey = level >= 1 && level <= 4;
    const bool draw = loaded_ && picturesShown_;
    switch (u.UndoKind) {
        case undo_kind::kColumn: {
            core::NormaliseDiagonalWalls();
            ClearUndobuff();
            // The clear above touched only UndoKind, so u.UndoColumn is still whole. n is read
            // before the append and is therefore the restored entry's index: with 5 columns the
            // copy goes to entry 5, the count becomes 6 and just entry 5 is drawn.
            const int16_t n = plan.ColumnCount[level];
            if (!AppendRestored(plan.ColumnTable[level], plan.ColumnCount[level], u.UndoColumn))
                return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawHashiraAll(3, n, n, 1);
            break;
        }
        case undo_kind::kBearingWall: {
            // The table is indexed by level but its counts start at zero: level 3 uses
            // BearingWallTable[3] and BearingWallCount[2], so level 0 would index -1. This return
            // comes before the clear, so the record stays kept.
            if (!storey) return;
            core::NormaliseDiagonalWalls();
            ClearUndobuff();
            const int16_t n = plan.BearingWallCount[level - 1];
            if (!AppendRestored(plan.BearingWallTable[level], plan.BearingWallCount[level - 1],
                                u.UndoBearingWall))
                return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawTKabeAll(3, n, n, 1);
            break;
        }
        case undo_kind::kBeam: {
            ClearUndobuff();
            const int16_t n = plan.BeamCount[level];
            if (!AppendRestored(plan.BeamTable[level], plan.BeamCount[level], u.UndoBeam)) return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawHariAll(n, n, 1);
            break;
        }
        case undo_kind::kWall: {
            if (!storey) return;
            core::NormaliseDiagonalWalls();
            ClearUndobuff();
            const int16_t n = plan.WallCount[level - 1];
            if (!AppendRestored(plan.WallTable[level], plan.WallCount[level - 1], u.UndoWall))
                return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawKabeAll(n, n, 1);
            break;
        }
        case undo_kind::kLineLoad: {
            ClearUndobuff();
            const int16_t n = plan.LineLoadCount;
            if (!AppendRestored(plan.LineLoadTable, plan.LineLoadCount, u.UndoLineLoad)) return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawLineLoads(3, n, n, 1);
            break;
        }
        case undo_kind::kFloorSegment: {
            ClearUndobuff();
            const int16_t n = plan.FloorSegmentCount;
            if (!AppendRestored(plan.FloorSegmentTable, plan.FloorSegmentCount, u.UndoFloorSegment))
                return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawFloorOutline(n, n, 1);
            break;
        }
        case undo_kind::kFloorPanel: {
            ClearUndobuff();
            const int16_t n = plan.FloorPanelCount;
            if (!AppendRestored(plan.FloorPanelTable, plan.FloorPanelCount, u.UndoFloorPanel))
                return;
            core::RebuildOccupancyMap();
            if (draw) ui::DrawPnetaAll(3, n, n, 1);
            break;
        }
        default:
            return;
    }
    // The member back is a change like any other: a save made since the deletion no longer
    // holds the project, and results taken since then are no longer the plan's.
    core::InvalidateResults(0);
    if (draw && w.RefreshPicture) w.RefreshPicture();
}

}  // namespace ui::planedit
