// Deleting from the framing plan: the selected members of the input mode ("削除"), everything
// inside the kept grid range ("選択範囲の全部材を削除"), and the single deletions of line loads,
// floor-outline segments, polygon floor panels and joist cells. Columns, beams, walls and
// bearing walls are deleted by the member editing of edit/.
#include <algorithm>
#include <utility>

#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_delete.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Arguments of the delete calls: with save 0, DeleteLineLoad and DeleteFloorSegment clear the undo
// buffer instead of filling it.
constexpr int16_t kNoSave = 0;
constexpr int16_t kInvalidate = -1;

bool EntrySelected(int16_t i) {
    return MemberSelected(i);
}

}  // namespace

// Equal bounds are one grid line and not empty: 4 to 4 is a range, 5 to 4 is none. One reversed
// direction is enough.
bool SelectionRangeEmpty() {
    const auto& w = ui::planWindow();
    return w.SelectionGridX1 > w.SelectionGridX2 || w.SelectionGridY1 > w.SelectionGridY2;
}

// Deletes what is selected in the current input mode, then drops the selection, because row
// indices marked in it no longer match the tables. Table rows are walked from the last to the
// first, so that closing a gap moves rows already visited.
void PlanEditor::PropDel() {
    auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t mode = ui::planWindow().InputMode;
    core::NormaliseDiagonalWalls();
    // WallCount and BearingWallCount are indexed from level - 1 while their tables use level, so
    // without this check level 0 would read the count at -1.
    const bool storey = level >= 1 && level <= 4;
    switch (mode) {
        case input_mode::kColumns:
            for (int16_t i = static_cast<int16_t>(plan.ColumnCount[level] - 1); i >= 0; --i)
                if (EntrySelected(i)) core::DeleteColumn(level, i, kNoSave, kInvalidate);
            break;
        case input_mode::kBearingWalls:
            if (!storey) break;
            for (int16_t i = static_cast<int16_t>(plan.BearingWallCount[level - 1] - 1); i >= 0;
                 --i) {
                // A call by segment can remove more than one row, so the index is checked against
                // the current count before the row is read.
                if (!EntrySelected(i) || i >= plan.BearingWallCount[level - 1]) continue;
                const core::BearingWallRecord r = plan.BearingWallTable[level][i];
                core::DeleteBearingWallsAtSegment(level, r.X1, r.Y1, r.X2, r.Y2, kNoSave,
                                                  kInvalidate);
            }
            break;
        case input_mode::kBeams:
            for (int16_t i = static_cast<int16_t>(plan.BeamCount[level] - 1); i >= 0; --i) {
                if (!EntrySelected(i) || i >= plan.BeamCount[level]) continue;
                const core::BeamRecord& r = plan.BeamTable[level][i];
                // The ends are copied out because r refers to a table row, whose content the
                // delete can change.
                const int16_t x1 = r.StartX, y1 = r.StartY, x2 = r.EndX, y2 = r.EndY;
                core::DeleteBeamsAtSegment(level, x1, y1, x2, y2, kNoSave, kInvalidate);
            }
            break;
        case input_mode::kWalls:
            if (!storey) break;
            for (int16_t i = static_cast<int16_t>(plan.WallCount[level - 1] - 1); i >= 0; --i) {
                if (!EntrySelected(i) || i >= plan.WallCount[level - 1]) continue;
                const core::WallRecord& r = plan.WallTable[level][i];
                const int16_t x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
                core::DeleteWallsAtSegment(level, x1, y1, x2, y2, kNoSave, kInvalidate);
            }
            break;
        case input_mode::kLineLoads:
            for (int16_t i = static_cast<int16_t>(plan.LineLoadCount - 1); i >= 0; --i)
                if (EntrySelected(i)) DeleteLineLoad(i, kNoSave);
            break;
        case input_mode::kFloorOutline:
            for (int16_t i = static_cast<int16_t>(plan.FloorSegmentCount - 1); i >= 0; --i)
                if (EntrySelected(i)) DeleteFloorSegment(i, kNoSave);
            break;
        case input_mode::kFloors:
            // Works on cells, not table rows. DelNetaDir takes the upper corner as exclusive, so i
            // to i + 1 and j to j + 1 clear one cell.
            for (int16_t i = 1; i <= plan.GridCount[0]; ++i)
                for (int16_t j = 1; j <= plan.GridCount[1]; ++j)
                    if (CellSelected(i, j))
                        DelNetaDir(level, i, j, static_cast<int16_t>(i + 1),
                                   static_cast<int16_t>(j + 1));
            break;
        default:
            break;
    }
    if (ClearSelAll()) Redraw();
    NotifyChanged();
}

void PlanEditor::PropDelAll() {
    auto& w = ui::planWindow();
    // A rectangle that holds no grid line of a direction keeps its lines the wrong way round:
    // it holds no member either. Putting the corners in order would delete the members on the
    // two lines that bound it instead.
    if (!SelectionRangeEmpty()) {
        int16_t x1 = w.SelectionGridX1, y1 = w.SelectionGridY1, x2 = w.SelectionGridX2,
                y2 = w.SelectionGridY2;
        core::DeleteMembersInRect(w.CurrentLevel, x1, y1, x2, y2);
        // The map must agree with the member tables, so it is rebuilt after the members are gone.
        core::RebuildOccupancyMap();
    }
    if (ClearSelAll()) Redraw();
    NotifyChanged();
}

// An index outside the table is ignored and leaves the undo buffer as it was. Otherwise the row is
// saved for undo, or with save 0 the buffer is cleared.
void PlanEditor::DeleteLineLoad(int16_t index, int16_t save) {
    auto& plan = core::plan();
    if (index < 0 || index >= plan.LineLoadCount) return;
    if (save != 0)
        SaveUndo(plan.LineLoadTable[index]);
    else
        ClearUndobuff();
    // Drawn while the row still exists, as the call names it by index.
    if (loaded_ && picturesShown_) ui::DrawLineLoads(3, index, index, 2);
    core::RemoveShifting(plan.LineLoadTable, plan.LineLoadCount, index);
    core::InvalidateResults(0);
    if (loaded_ && picturesShown_ && ui::planWindow().RefreshPicture)
        ui::planWindow().RefreshPicture();
}

void PlanEditor::DeleteFloorSegment(int16_t index, int16_t save) {
    auto& plan = core::plan();
    if (index < 0 || index >= plan.FloorSegmentCount) return;
    if (save != 0)
        SaveUndo(plan.FloorSegmentTable[index]);
    else
        ClearUndobuff();
    core::RemoveShifting(plan.FloorSegmentTable, plan.FloorSegmentCount, index);
    Redraw();
    core::InvalidateResults(0);
}

void PlanEditor::DelpNeta(int16_t index, int16_t save) {
    auto& plan = core::plan();
    if (index < 0 || index >= plan.FloorPanelCount) return;
    const bool draw = loaded_ && picturesShown_;
    if (draw) ui::DrawPnetaAll(3, index, index, 2);
    if (save != 0)
        SaveUndo(plan.FloorPanelTable[index]);
    else
        ClearUndobuff();
    // The last panel takes the freed place.
    const int16_t last = static_cast<int16_t>(plan.FloorPanelCount - 1);
    // With 5 panels and index 1, panel 4 is copied to place 1, place 4 is reset and the count
    // becomes 4. The order changes, so an index kept from before the call may name another panel.
    // Deleting the last panel needs no copy.
    if (index != last) plan.FloorPanelTable[index] = plan.FloorPanelTable[last];
    plan.FloorPanelTable[last] = core::FloorPanelRecord{};
    --plan.FloorPanelCount;
    core::InvalidateResults(0);
    if (draw && ui::planWindow().RefreshPicture) ui::planWindow().RefreshPicture();
}

void PlanEditor::DelNetaDir(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    auto& plan = core::plan();
    // The corners may come in either order and the upper bounds are exclusive: (5, 2) to (3, 4)
    // becomes x 3 to 5 and y 2 to 4, which clears the four cells with x 3 or 4 and y 2 or 3.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Relies on the swaps above, so testing the smaller and the larger bound is enough.
    // GridCapacity + 1 is allowed because it is exclusive; the highest cell touched is
    // GridCapacity. A refused call clears no cell.
    if (level < 0 || level > 8 || x0 < 0 || y0 < 0 || x1 > plan.GridCapacity + 1 ||
        y1 > plan.GridCapacity + 1) {
        core::RefuseOutOfRange();
        return;
    }
    const bool draw = loaded_ && picturesShown_ && level == ui::planWindow().CurrentLevel;
    for (int16_t i = x0; i < x1; ++i)
        for (int16_t j = y0; j < y1; ++j) {
            // When its level is shown, a cell is drawn once with its old values and once with the
            // cleared ones.
            if (draw) ui::DrawJoistPanelCell(2, i, j, 3);
            core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            cell.FloorCode = 0;
            cell.ShearStrength = -1;
            if (draw) ui::DrawJoistPanelCell(1, i, j, 3);
        }
    core::InvalidateResults(0);
}

}  // namespace ui::planedit
