// The member-check selection and registration: the selection flags of the level, picking a
// column or design beam under a click, clicks and band selections in both modes, the
// registration of selected columns and the removal of beam registrations, and the entry
// dialog of the mode for the selection.
#include "ui/members/member_check.h"

#include <algorithm>
#include <span>

#include "calc/beams/beam_lookups.h"
#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/table_growth.h"
#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "edit/pick.h"

namespace ui::members {

// Compares the ends in their stored order, so a record with start and end exchanged does not
// match. Of several equal records the first in the list is returned, and -1 means none.
int FirstCheckRecord(int16_t level, const calc::DesignBeamRecord& b) {
    const auto& plan = core::plan();
    for (int k = 0; k < plan.CheckBeamCount; ++k) {
        const core::CheckBeamRecord& r = plan.CheckBeamList[k];
        if (r.Level == level && r.StartX == b.StartX && r.EndX == b.EndX && r.StartY == b.StartY &&
            r.EndY == b.EndY)
            return k;
    }
    return -1;
}

int MemberCheckView::EntryCount() const {
    const auto& plan = core::plan();
    const int16_t level = reg_.Level;
    // A level outside 0 to 8 has no tables to index and counts as empty. Otherwise the larger
    // table decides, because columns and beams share one set of flags.
    if (level < 0 || level > 8) return 0;
    return std::max<int>(plan.ColumnCount[level], calc::beamDesign().DesignBeamCount[level]);
}

void MemberCheckView::ResetSelection() {
    // One flag per entry of the level's tables: a level's design beams include the spans on
    // walls and may outnumber the beam capacity.
    const std::size_t n =
        static_cast<std::size_t>(std::max<int>(core::plan().CapacityLimits[0], EntryCount())) + 1;
    reg_.Selected.assign(n, false);
    reg_.Count = 0;
}

// Returns whether the canvas needs a redraw. A shown frame needs one even if it caught no member,
// so the count alone does not decide.
bool MemberCheckView::ClearSelection() {
    const bool any = reg_.Count > 0;
    ResetSelection();
    if (frameShown_) {
        frameShown_ = false;
        return true;
    }
    return any;
}

// Code 1 selects, 2 deselects and 3 toggles. The count moves only when a flag really changes,
// which keeps reg_.Count equal to the number of set flags.
void MemberCheckView::ChangeSelection(int index, int16_t code) {
    if (code < 1 || code > 3) {
        core::ShowFatalError(1350);
        return;
    }
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= reg_.Selected.size())
        reg_.Selected.resize(static_cast<std::size_t>(index) + 1, false);
    // Relies on Selected being a vector<bool>: auto then yields a proxy, and the assignment below
    // writes into the vector. With another element type it would change only a copy.
    auto flag = reg_.Selected[static_cast<std::size_t>(index)];
    const bool was = flag;
    const bool now = code == 1 ? true : code == 2 ? false : !was;
    if (now == was) return;
    flag = now;
    reg_.Count = static_cast<int16_t>(reg_.Count + (now ? 1 : -1));
}

void MemberCheckView::RegAdd() {
    auto& plan = core::plan();
    const int16_t level = reg_.Level;
    if (mode_ == CheckMode::kColumns) {
        // A selected column is registered by the mark -1 in OutputResult, which RegDel sets back
        // to 0. Beams cannot be registered this way and end in the error below.
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            if (reg_.IsSelected(i)) plan.ColumnTable[level][i].OutputResult = -1;
    } else {
        core::ShowFatalError(mode_ == CheckMode::kBeams ? 1300 : 1301);
    }
    core::InvalidateResults(1);
}

void MemberCheckView::RegDel() {
    auto& plan = core::plan();
    const int16_t level = reg_.Level;
    if (mode_ == CheckMode::kColumns) {
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            if (reg_.IsSelected(i)) plan.ColumnTable[level][i].OutputResult = 0;
    } else if (mode_ == CheckMode::kBeams) {
        const auto& d = calc::beamDesign();
        // The flags count design beams, while registrations are kept in a separate list, so each
        // selected beam is handed over by its level and end nodes and not by its index.
        for (int i = 0; i < d.DesignBeamCount[level]; ++i) {
            if (!reg_.IsSelected(i)) continue;
            const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
            calc::RemoveCheckRegistration(level, b.StartX, b.StartY, b.EndX, b.EndY);
        }
    } else {
        core::ShowFatalError(1303);
    }
    core::InvalidateResults(1);
}

void MemberCheckView::SelCansel() {
    if (ClearSelection()) Redraw();
}

// -------------------------------------------------------------------------------- picking

int16_t MemberCheckView::PickBeam(int32_t x, int32_t y) const {
    const auto& plan = core::plan();
    const auto& d = calc::beamDesign();
    const int16_t level = shownLevel_;
    const int16_t qx = QuarterAtX(x), qy = QuarterAtY(y);
    const int32_t limit = 4 * static_cast<int32_t>(plan.MaxGrid);
    auto passes = [&](int16_t question, int32_t a, int32_t b) {
        // Quarter coordinates outside 0 to limit fail before the map is read. This also ends the
        // walks below at the edge of the plan.
        if (a < 0 || b < 0 || a > limit || b > limit) return false;
        return core::MemberKindIs(question, plan.GridCellMap(level, a, b)) != 0;
    };
    int16_t found = -1;
    bool tried = false;
    if (qx > 0 && qy > 0) {
        using core::kind_question::kLineOrCantileverAlongX;
        using core::kind_question::kLineOrCantileverAlongY;
        if (passes(kLineOrCantileverAlongX, qx, qy)) {
            // Both walks start in the clicked cell and stop at the first cell that fails, one
            // beyond the run on each side. If cells 5 to 7 pass, a ends at 4 and b at 8, and
            // rounding these to grid lines gives the ends to look up.
            int32_t a = qx, b = qx;
            while (passes(kLineOrCantileverAlongX, a, qy)) --a;
            while (passes(kLineOrCantileverAlongX, b, qy)) ++b;
            const int16_t gy = calc::QuarterToGridRound(qy);
            found = calc::FindBeamByEnds(level, calc::QuarterToGridRound(static_cast<int16_t>(a)),
                                         gy, calc::QuarterToGridRound(static_cast<int16_t>(b)), gy);
            tried = true;
        } else if (passes(kLineOrCantileverAlongY, qx, qy)) {
            // The same walk along y, tried only if the clicked cell does not belong to a line
            // along x.
            int32_t a = qy, b = qy;
            while (passes(kLineOrCantileverAlongY, qx, a)) --a;
            while (passes(kLineOrCantileverAlongY, qx, b)) ++b;
            const int16_t gx = calc::QuarterToGridRound(qx);
            found =
                calc::FindBeamByEnds(level, gx, calc::QuarterToGridRound(static_cast<int16_t>(a)),
                                     gx, calc::QuarterToGridRound(static_cast<int16_t>(b)));
            tried = true;
        }
    }
    if (found >= 0) {
        // A beam found through the map but of a kind not offered here ends the search; the box
        // test below is not tried for it.
        const calc::DesignBeamRecord& b = d.DesignBeamTable[level][found];
        if (b.Kind == core::beam_kind::kDummyRoof || b.Kind == core::beam_kind::kSill ||
            b.Excluded != 0)
            return -1;
        return found;
    }
    (void)tried;
    // Reached when the map led to no beam. The boxes are built from the canvas positions that
    // ComputeGridScreen last stored, so these must match the current zoom and scroll. The first
    // hit in table order wins.
    const std::span<const int32_t> xs(gridX_), ys(gridY_);
    for (int16_t i = 0; i < d.DesignBeamCount[level]; ++i) {
        const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
        if (core::MemberPickBox(x, y, b.StartX, b.StartY, b.EndX, b.EndY, xs, ys) != 0) return i;
    }
    return -1;
}

int16_t MemberCheckView::PickAtClick(int32_t x, int32_t y) const {
    const auto& plan = core::plan();
    if (mode_ == CheckMode::kColumns) {
        // The level just below the lowest storey and the levels above 4 offer no columns to pick.
        if (shownLevel_ == plan.LowestStorey - 1 || shownLevel_ > 4) return -1;
        const int16_t gx = GridLineAtX(x), gy = GridLineAtY(y);
        const int16_t c = calc::FindColumnAtNode(shownLevel_, gx, gy);
        if (c < 0 || plan.ColumnTable[shownLevel_][c].Deleted != 0) return -1;
        return c;
    }
    if (mode_ == CheckMode::kBeams) return PickBeam(x, y);
    return -1;
}

bool MemberCheckView::Click(int16_t button, int16_t shift, int32_t x, int32_t y) {
    // Set before anything else because clearing the selection sizes the flags for this level. The
    // return value tells the caller whether the registration menu may open.
    reg_.Level = shownLevel_;
    if (mode_ == CheckMode::kColumns &&
        (shownLevel_ == core::plan().LowestStorey - 1 || shownLevel_ > 4))
        return false;  // no column can be picked here: no change, no menu
    const int16_t picked = PickAtClick(x, y);
    // The member is drawn again in its new state and the window shows it at once.
    auto drawPicked = [&] {
        if (mode_ == CheckMode::kColumns)
            DrawColumn(picked);
        else
            DrawDesignBeam(picked);
        Notify();
    };
    if (button == 1 && shift == 0) {
        // The old selection goes first, so the toggle that follows always selects: clicking one of
        // three selected members leaves just that one selected.
        if (ClearSelection()) Redraw();
        if (picked >= 0) {
            ChangeSelection(picked, 3);
            drawPicked();
        }
        return false;
    }
    // Shift or Alt alone toggles the member and keeps the others. Both together match neither
    // value and do nothing.
    if (button == 1 && (shift == modifier::kShift || shift == modifier::kAlt)) {
        if (picked >= 0) {
            ChangeSelection(picked, 3);
            drawPicked();
        }
        return false;
    }
    if (button == 2 && shift == 0) {
        // Beside the members the menu opens only for an existing selection. On a selected member,
        // or while a band frame with members is shown, the selection stays as it is; otherwise the
        // clicked member replaces it.
        if (picked < 0) return reg_.Count >= 1;
        if (reg_.IsSelected(picked)) return true;
        if (frameShown_ && reg_.Count >= 1) return true;
        ClearSelection();
        ChangeSelection(picked, 1);
        Redraw();
        return true;
    }
    return false;
}

void MemberCheckView::MenuClosed() {
    // A band selection outlives the menu, so several items can be run on it in turn.
    if (frameShown_) return;
    if (ClearSelection()) Redraw();
}

bool MemberCheckView::TakeDoubleClick(int16_t button) {
    if (!doubleClickPending_) return false;
    // The pending mark is used up whatever the button, so a double click that does not lead to the
    // dialog cannot take effect at a later release.
    doubleClickPending_ = false;
    return button == 1 && reg_.Count > 0;
}

void MemberCheckView::SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int16_t button,
                                   int16_t shift) {
    reg_.Level = shownLevel_;
    if ((shift & modifier::kCtrl) != 0) return;
    const int32_t left = std::min(sx, ex), right = std::max(sx, ex);
    const int32_t top = std::min(sy, ey), bottom = std::max(sy, ey);
    // The frame is kept in plan metres, independent of scroll and zoom. Its top is the smaller
    // canvas y and therefore the larger plan y.
    frame_ = {PlanX(left), PlanY(top), PlanX(right), PlanY(bottom)};
    if (mode_ == CheckMode::kNone) {
        core::ShowFatalError(1312);
        return;
    }
    ComputeGridScreen();
    const int16_t last = core::plan().MaxGrid;
    // Finds the first and last grid lines strictly inside the band. With lines at 300, 700, 1100
    // and 1500, a band from 500 to 1200 gives 2 and 3. Canvas y falls as the line number rises, so
    // the lowest line is the first one above the bottom edge.
    int16_t xl = 0, xh = 0, yl = 0, yh = 0;
    for (int16_t i = 1; i <= last && xl == 0; ++i)
        if (GridScreenX(i) > left) xl = i;
    for (int16_t i = last; i >= 1 && xh == 0; --i)
        if (GridScreenX(i) < right) xh = i;
    for (int16_t j = 1; j <= last && yl == 0; ++j)
        if (GridScreenY(j) < bottom) yl = j;
    for (int16_t j = last; j >= 1 && yh == 0; --j)
        if (GridScreenY(j) > top) yh = j;
    // A band lying between two lines gives crossed numbers: 750 to 1000 in the same example yields
    // 3 and 2. Nothing is then selected or deselected by the loops.
    const bool empty = xl == 0 || xh == 0 || yl == 0 || yh == 0 || xl > xh || yl > yh;

    // Without Shift or Alt the band replaces the selection, even when it catches nothing. Shift
    // adds to it and Alt takes away from it.
    if ((shift & (modifier::kShift | modifier::kAlt)) == 0) ResetSelection();
    const int16_t code = (shift & modifier::kAlt) != 0 ? 2 : 1;
    const auto& plan = core::plan();
    const int16_t level = shownLevel_;
    if (mode_ == CheckMode::kColumns) {
        for (int i = 0; i < plan.ColumnCount[level] && !empty; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[level][i];
            if (c.Deleted == 0 && c.X >= xl && c.X <= xh && c.Y >= yl && c.Y <= yh)
                ChangeSelection(i, code);
        }
        DrawColumns();
    } else {
        const auto& d = calc::beamDesign();
        const std::span<const int32_t> xs(gridX_), ys(gridY_);
        for (int i = 0; i < d.DesignBeamCount[level] && !empty; ++i) {
            const calc::DesignBeamRecord& b = d.DesignBeamTable[level][i];
            if (b.Excluded != 0) continue;
            bool in = false;
            // The left button wants the whole beam inside the band; for another button a partial
            // overlap is enough. That overlap is tested on grid numbers for beams along an axis
            // and on canvas positions for skew ones.
            if (button == 1) {
                in = core::SegmentInsideRect(xl, yl, xh, yh, b.StartX, b.StartY, b.EndX, b.EndY) !=
                     0;
            } else if (b.StartX == b.EndX || b.StartY == b.EndY) {
                in = core::SegmentOverlapsRect(xl, yl, xh, yh, b.StartX, b.StartY, b.EndX,
                                               b.EndY) != 0;
            } else {
                in = core::ElementInsideArea(left, bottom, right, top, b.StartX, b.StartY, b.EndX,
                                             b.EndY, xs, ys) != 0;
            }
            if (in) ChangeSelection(i, code);
        }
        DrawBeamLayer(false);
    }
    // Taking members away leaves no frame. In the other cases an earlier frame is wiped by a full
    // redraw before the new one is drawn, and frameShown_ then protects the selection in Click and
    // MenuClosed.
    if (shift == modifier::kAlt) {
        frameShown_ = false;
        Redraw();
    } else {
        if (frameShown_) Redraw();
        frameShown_ = true;
        DrawSelectionFrame();
        Notify();
    }
}

void MemberCheckView::PropShow(bool clear) {
    const auto& plan = core::plan();
    if (mode_ == CheckMode::kColumns) {
        if (shownLevel_ == plan.LowestStorey - 1)
            core::ShowFatalError(1340);
        else if (shownLevel_ > plan.TopStorey)
            core::ShowFatalError(1341);
        else if (ShowEntryDialog)
            ShowEntryDialog(mode_);
        else
            throw core::RunError(5, "not implemented: no column entry dialog for this window");
    } else if (mode_ == CheckMode::kBeams) {
        if (ShowEntryDialog)
            ShowEntryDialog(mode_);
        else
            throw core::RunError(5, "not implemented: no beam entry dialog for this window");
    } else {
        core::ShowFatalError(1342);
    }
    // Without clear the selection stays and the canvas is always redrawn. With it, a redraw
    // follows only if a selection or frame was removed. A RunError thrown above skips both.
    if (!clear)
        Redraw();
    else if (ClearSelection())
        Redraw();
}

}  // namespace ui::members
