/*
 * Keeps the flags and count of the plan's selection and fills them from a dragged rectangle.
 * SurroundArea orders the corners, finds the grid lines inside, clears the old selection unless
 * Shift or Alt is down, and hands the rectangle to MarkMembersInArea, which tests the table of the
 * current input mode. Hits go through SetMemberSelection or SetCellSelection to MarkFlag, where
 * flag and count change together. The state lives in ui::planWindow(), and the tests read its
 * GridScreenX and GridScreenY, so these must match the scale and offsets on the picture.
 */
#include "ui/planedit/plan_selection.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/fatal_error.h"
#include "core/plan.h"
#include "edit/pick.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

constexpr int16_t kBadMemberMarkError = 1271;
constexpr int16_t kBadCellMarkError = 1270;

// Levels with wall tables. Their counts are indexed by level - 1, so level 0 would read before the
// start of the array.
bool StoreyLevel(int16_t level) {
    return level >= 1 && level <= 4;
}

// Levels of the column, beam and joist-panel tables, which are indexed by the level itself, 0
// included.
bool TableLevel(int16_t level) {
    return level >= 0 && level <= 8;
}

// Index of cell (i, j) in PointSelection, -1 off the grid.
int SelectionCellIndex(int i, int j) {
    // Grid lines run from 0 to MaxGrid, hence the + 1. With MaxGrid 100, cell (2, 3) is 2 * 101 +
    // 3 = 205. ClearSelectionArrays sizes the cell flags by the same side.
    const int side = core::plan().MaxGrid + 1;
    if (i < 0 || j < 0 || i >= side || j >= side) return -1;
    return i * side + j;
}

// Changes one flag by the marking mode and keeps the count.
void MarkFlag(std::vector<int16_t>& flags, int k, int16_t mode) {
    auto& w = ui::planWindow();
    // Entries added to the table since the flags were sized lie beyond the end; the new flags
    // start at 0 and so leave the count right.
    if (k >= static_cast<int>(flags.size())) flags.resize(static_cast<std::size_t>(k) + 1, 0);
    int16_t& f = flags[static_cast<std::size_t>(k)];
    // Toggle becomes a select on a clear flag and a deselect on a set one. The tests below then
    // act only on a real change, so marking a member twice counts it once.
    const bool select = mode == mark::kSelect || (mode == mark::kToggle && f == 0);
    if (select && f == 0) {
        f = -1;
        ++w.SelectionCount;
    } else if (!select && f != 0) {
        f = 0;
        --w.SelectionCount;
    }
}

// Checked before MarkFlag, which would treat an unknown mode as a deselect.
bool ValidMark(int16_t mode) {
    return mode == mark::kSelect || mode == mark::kDeselect || mode == mark::kToggle;
}

// The rectangle of a selection drag, twips of the picture (y down), and the grid lines
// strictly inside it.
struct SelectionRect {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int16_t gx1 = 0, gx2 = 0, gy1 = 0, gy2 = 0;
    bool crossing = false;  // right button: what the rectangle crosses; else what it contains
};

// Equal ends count as straight too, so a member of no length takes the grid test.
bool StraightSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 == x2 || y1 == y2;
}

// A member with grid ends by the button's test: crossing takes straight members whose
// grid box overlaps the line range and oblique ones whose segment meets the rectangle on the
// picture; containment takes members whose ends lie in the line range.
bool SegmentInArea(const SelectionRect& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto& w = ui::planWindow();
    if (r.crossing) {
        if (StraightSegment(x1, y1, x2, y2))
            return core::SegmentOverlapsRect(r.gx1, r.gy1, r.gx2, r.gy2, x1, y1, x2, y2) != 0;
        // Bottom goes before top because gy1 belongs to the bottom edge: grid numbers grow upwards
        // while picture y grows downwards. Screen positions are needed here, as an oblique member
        // can cross the rectangle without a grid line telling so.
        return core::ElementInsideArea(r.left, r.bottom, r.right, r.top, x1, y1, x2, y2,
                                       std::span<const int32_t>(w.GridScreenX),
                                       std::span<const int32_t>(w.GridScreenY)) != 0;
    }
    return core::SegmentInsideRect(r.gx1, r.gy1, r.gx2, r.gy2, x1, y1, x2, y2) != 0;
}

// The mark of a line load (beside its line) or of a floor-outline segment (on it), twips.
struct SelectionMark {
    int32_t x1, y1, x2, y2;
};

// With ends stored in ascending order the mark is shorter than the segment by the half width at
// both ends. For a half width of 50, a vertical segment from y 1000 up to y 400 gives 950 to 450.
// A line number outside the screen tables makes at() throw.
SelectionMark SegmentMark(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int32_t beside) {
    const auto& w = ui::planWindow();
    const auto gx = [&w](int16_t k) { return w.GridScreenX.at(static_cast<std::size_t>(k)); };
    const auto gy = [&w](int16_t k) { return w.GridScreenY.at(static_cast<std::size_t>(k)); };
    const int32_t h = plan_const::kMemberHalfWidth;
    if (X1 == X2) return {gx(X1) - beside, gy(Y1) - h, gx(X2) - beside, gy(Y2) + h};
    return {gx(X1) + h, gy(Y1) + beside, gx(X2) - h, gy(Y2) + beside};
}

// Expects the marks as SegmentMark builds them from ascending ends: x1 left of x2, y1 below y2 on
// the picture. A vertical mark from 950 to 450 against a rectangle from 500 to 800 is crossed (950
// > 500 and 450 < 800) but not contained, since 950 lies below the bottom edge.
bool MarkInArea(const SelectionRect& r, const SelectionMark& m) {
    if (r.crossing) {
        if (m.x1 == m.x2)
            return m.x1 >= r.left && m.x2 <= r.right && m.y1 > r.top && m.y2 < r.bottom;
        return m.x1 < r.right && m.x2 > r.left && m.y1 <= r.bottom && m.y2 >= r.top;
    }
    return m.x1 >= r.left && m.x2 <= r.right && m.y1 <= r.bottom && m.y2 >= r.top;
}

// The joist-panel cell's two mark lines by its joist direction: 0 the horizontal line, 1 the
// vertical one, otherwise both must pass.
bool CellInArea(const SelectionRect& r, int i, int j, int16_t floorCode) {
    const auto& w = ui::planWindow();
    const int32_t m = plan_const::kJoistPanelMarkSize;
    // Reads lines i + 1 and j + 1, so the caller must stop at cell MaxGrid - 1. The sides are
    // inset by the mark size: lines at 1000 and 2000 with a mark size of 100 give 1100 and 1900,
    // with the middle at 1500. c is the lower edge on the picture, d the upper.
    const int32_t a = w.GridScreenX[static_cast<std::size_t>(i)] + m;
    const int32_t b = w.GridScreenX[static_cast<std::size_t>(i + 1)] - m;
    const int32_t c = w.GridScreenY[static_cast<std::size_t>(j)] - m;
    const int32_t d = w.GridScreenY[static_cast<std::size_t>(j + 1)] + m;
    const int32_t midX = ui::Nearest((static_cast<double>(a) + b) / 2);
    const int32_t midY = ui::Nearest((static_cast<double>(c) + d) / 2);
    bool horizontal, vertical;
    if (r.crossing) {
        // The horizontal mark runs from a to b at midY, the vertical one from c to d at midX. In
        // both tests the middle must lie within the rectangle; crossing then asks for an overlap
        // along the mark, containment for its whole length.
        horizontal = r.top <= midY && midY <= r.bottom && a < r.right && b > r.left;
        vertical = r.left <= midX && midX <= r.right && c > r.top && d < r.bottom;
    } else {
        horizontal = r.top <= midY && midY <= r.bottom && a >= r.left && b <= r.right;
        vertical = r.left <= midX && midX <= r.right && c <= r.bottom && d >= r.top;
    }
    switch (core::JoistDirectionOf(floorCode)) {
        case 0:
            return horizontal;
        case 1:
            return vertical;
        default:
            return horizontal && vertical;
    }
}

// Marks every member of the current mode the rectangle takes and draws the kind again.
void MarkMembersInArea(const SelectionRect& r, int16_t markMode, const AreaFilters& filters) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    // Ctrl matters only for beams and floors here; SurroundArea turns it away in the other modes.
    const bool ctrl = w.CtrlDown != 0;
    switch (w.InputMode) {
        case input_mode::kColumns: {
            if (!TableLevel(level)) return;
            const int16_t n = plan.ColumnCount[level];
            for (int16_t k = 0; k < n; ++k) {
                const auto& c = plan.ColumnTable[level][k];
                if (c.Deleted != 0) continue;
                // A column is a point, so crossing and containment come to the same test on the
                // line ranges.
                if (r.gx1 <= c.X && c.X <= r.gx2 && r.gy1 <= c.Y && c.Y <= r.gy2)
                    SetMemberSelection(k, markMode);
            }
            ui::DrawHashiraAll(1, 0, n - 1, 1);
            return;
        }
        case input_mode::kBearingWalls: {
            if (!StoreyLevel(level)) return;
            // The count is indexed by storey, the table by level; the walls below follow the same
            // rule.
            const int16_t n = plan.BearingWallCount[level - 1];
            for (int16_t k = 0; k < n; ++k) {
                const auto& b = plan.BearingWallTable[level][k];
                if (b.Deleted != 0) continue;
                // Containment compares the ends as stored: first end against the first line.
                const bool in =
                    r.crossing ? SegmentInArea(r, b.X1, b.Y1, b.X2, b.Y2)
                               : b.X1 >= r.gx1 && b.X2 <= r.gx2 && b.Y1 >= r.gy1 && b.Y2 <= r.gy2;
                if (in) SetMemberSelection(k, markMode);
            }
            ui::DrawTKabeAll(1, 0, n - 1, 1);
            return;
        }
        case input_mode::kBeams: {
            if (!TableLevel(level)) return;
            const int16_t n = plan.BeamCount[level];
            for (int16_t k = 0; k < n; ++k) {
                const auto& b = plan.BeamTable[level][k];
                if (b.Deleted != 0) continue;
                // The kind is compared as bits: a filter of 2 takes kinds 2 and 3. The default -1
                // has every bit set, so it lets any kind but 0 through.
                if (ctrl && (b.Kind & filters.BeamKind) == 0) continue;
                if (SegmentInArea(r, b.StartX, b.StartY, b.EndX, b.EndY))
                    SetMemberSelection(k, markMode);
            }
            ui::DrawHariAll(0, n - 1, 1);
            return;
        }
        case input_mode::kWalls: {
            if (!StoreyLevel(level)) return;
            const int16_t n = plan.WallCount[level - 1];
            for (int16_t k = 0; k < n; ++k) {
                const auto& b = plan.WallTable[level][k];
                if (b.Deleted != 0) continue;
                if (SegmentInArea(r, b.X1, b.Y1, b.X2, b.Y2)) SetMemberSelection(k, markMode);
            }
            ui::DrawKabeAll(0, n - 1, 1);
            return;
        }
        case input_mode::kFloors: {
            if (!TableLevel(level)) return;
            const int last = plan.MaxGrid - 1;  // cell i needs line i + 1
            for (int i = std::max(0, r.gx1 - 1); i <= std::min<int>(r.gx2, last); ++i)
                for (int j = std::max(0, r.gy1 - 1); j <= std::min<int>(r.gy2, last); ++j) {
                    const int16_t code = plan.JoistPanelGrid(level, i, j).FloorCode;
                    // Code 0 is an empty cell: it can't be selected by a rectangle.
                    if (code == 0) continue;
                    // Floor kinds must be equal, unlike the bit test for beams.
                    if (ctrl && core::FloorKindOf(code) != filters.FloorKind) continue;
                    if (CellInArea(r, i, j, code)) SetCellSelection(i, j, markMode);
                }
            ui::DrawJoistPanelsAll(1);
            return;
        }
        case input_mode::kLineLoads: {
            for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
                const auto& l = plan.LineLoadTable[k];
                // One table holds the loads of every level, and the flag index is the index in
                // that whole table, so entries of other levels are passed over without
                // renumbering.
                if (l.Level != level) continue;
                // The load is tested 90 twips beside its grid line, to the left of a vertical one
                // and below a horizontal one.
                if (MarkInArea(r, SegmentMark(l.X1, l.Y1, l.X2, l.Y2, 90)))
                    SetMemberSelection(k, markMode);
            }
            ui::DrawLineLoads(3, 0, plan.LineLoadCount - 1, 1);
            return;
        }
        case input_mode::kFloorOutline: {
            for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
                const auto& g = plan.FloorSegmentTable[k];
                if (g.Level != level) continue;
                // Offset 0: an outline segment is tested on the grid line itself.
                if (MarkInArea(r, SegmentMark(g.X1, g.Y1, g.X2, g.Y2, 0)))
                    SetMemberSelection(k, markMode);
            }
            ui::DrawFloorOutline(0, plan.FloorSegmentCount - 1, 1);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Deleted entries are included, because a flag's index is the table index. Floors fall to the
// default 0, as their cells have flags of their own in PointSelection. A level outside the tables
// gives 0 instead of a read past them.
int SelectionTableSize(int16_t inputMode, int16_t level) {
    const auto& plan = core::plan();
    switch (inputMode) {
        case input_mode::kColumns:
            return TableLevel(level) ? plan.ColumnCount[level] : 0;
        case input_mode::kBearingWalls:
            return StoreyLevel(level) ? plan.BearingWallCount[level - 1] : 0;
        case input_mode::kBeams:
            return TableLevel(level) ? plan.BeamCount[level] : 0;
        case input_mode::kWalls:
            return StoreyLevel(level) ? plan.WallCount[level - 1] : 0;
        case input_mode::kLineLoads:
            return plan.LineLoadCount;
        case input_mode::kFloorOutline:
            return plan.FloorSegmentCount;
        default:
            return 0;
    }
}

void SetMemberSelection(int index, int16_t mode) {
    // The mode is checked before the index, so a bad mode shows the box even for a negative index.
    // There is no upper check, since MarkFlag extends the flags.
    if (!ValidMark(mode)) {
        core::ShowFatalError(kBadMemberMarkError);
        return;
    }
    if (index < 0) return;
    MarkFlag(ui::planWindow().SegmentSelection, index, mode);
}

void SetCellSelection(int i, int j, int16_t mode) {
    if (!ValidMark(mode)) {
        core::ShowFatalError(kBadCellMarkError);
        return;
    }
    const int k = SelectionCellIndex(i, j);
    if (k < 0) return;
    MarkFlag(ui::planWindow().PointSelection, k, mode);
}

bool MemberSelected(int index) {
    return ui::planWindow().Selected(index);
}

bool CellSelected(int i, int j) {
    return ui::planWindow().PointSelected(i, j);
}

// Reads InputMode and CurrentLevel, so a change of mode or level has to be stored before this call
// for the flags to get the new table's size.
void ClearSelectionArrays() {
    auto& w = ui::planWindow();
    const int side = core::plan().MaxGrid + 1;
    // The member table of the mode grows while the selection lives (line loads and outline
    // segments without bound); a flag beyond the end is added when it is first set.
    w.SegmentSelection.assign(
        static_cast<std::size_t>(SelectionTableSize(w.InputMode, w.CurrentLevel)), 0);
    w.PointSelection.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    w.SelectionCount = 0;
}

bool ClearSelectionAndBox() {
    auto& w = ui::planWindow();
    w.AreaSelectionActive = 0;
    // Taken before the clearing sets the count to 0; the return value depends on it.
    const int16_t before = w.SelectionCount;
    ClearSelectionArrays();
    if (w.SelectionBoxShown != 0) {
        w.SelectionBoxShown = 0;
        return true;
    }
    return before > 0;
}

bool SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const AreaFilters& filters) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    if (sx == ex || sy == ey) return false;
    const int16_t mode = w.InputMode;
    if (mode == input_mode::kGridBend) return false;
    // The refusals stand before the first write, so a refused drag leaves the selection and the
    // kept rectangle as they were.
    if (w.CtrlDown != 0 && mode != input_mode::kBeams && mode != input_mode::kFloors) return false;

    SelectionRect r;
    r.left = std::min(sx, ex);
    r.right = std::max(sx, ex);
    r.top = std::min(sy, ey);
    r.bottom = std::max(sy, ey);
    r.crossing = w.MouseUpButton == 2;
    // A double, so that the divisions keep their fraction. The box is stored in plan units and so
    // holds its place in the plan when scale or offsets change. Y turns over: with offset 5000 and
    // scale 100, bottom 4000 gives Y1 = 10 and top 3000 gives Y2 = 20.
    const double scale = w.PlanScale;
    w.SelectionBoxX1 = static_cast<float>((r.left - w.PlanOffsetX) / scale);
    w.SelectionBoxX2 = static_cast<float>((r.right - w.PlanOffsetX) / scale);
    w.SelectionBoxY1 = static_cast<float>((w.PlanOffsetY - r.bottom) / scale);
    w.SelectionBoxY2 = static_cast<float>((w.PlanOffsetY - r.top) / scale);

    // The grid lines strictly inside, per direction (screen y grows downwards): the first line
    // from `from` towards `to` whose position passes, `none` when no line does.
    const int16_t maxGrid = plan.MaxGrid;
    const auto firstLine = [](const std::vector<int32_t>& at, int16_t from, int16_t to,
                              int16_t none, auto passes) {
        const int16_t step = from <= to ? 1 : -1;
        for (int16_t k = from;; k = static_cast<int16_t>(k + step)) {
            // The test comes before the end check, so the line `to` is tried as well and the loop
            // stops without stepping past it.
            if (passes(at.at(static_cast<std::size_t>(k)))) return k;
            if (k == to) return none;
        }
    };
    r.gx1 = firstLine(w.GridScreenX, 1, maxGrid, maxGrid, [&r](int32_t v) { return v > r.left; });
    r.gx2 = firstLine(w.GridScreenX, maxGrid, 1, 0, [&r](int32_t v) { return v < r.right; });
    r.gy1 = firstLine(w.GridScreenY, 1, maxGrid, maxGrid, [&r](int32_t v) { return v < r.bottom; });
    r.gy2 = firstLine(w.GridScreenY, maxGrid, 1, 0, [&r](int32_t v) { return v > r.top; });
    w.SelectionGridX1 = r.gx1;
    w.SelectionGridX2 = r.gx2;
    w.SelectionGridY1 = r.gy1;
    w.SelectionGridY2 = r.gy2;

    // A plain rectangle replaces the selection, Shift adds to it, Alt removes from it.
    if (w.AltDown == 0 && w.ShiftDown == 0) ClearSelectionArrays();
    // Alt wins when Shift is down too. Both keep the old selection, which a deselect needs in
    // order to have something to remove from.
    const int16_t markMode = w.AltDown != 0 ? mark::kDeselect : mark::kSelect;
    MarkMembersInArea(r, markMode, filters);

    if (w.AltOnly != 0) {
        w.SelectionBoxShown = 0;
        ui::redraw();
    } else {
        // An earlier box is still on the picture; the redraw comes before the new one is drawn, so
        // the two don't end up together.
        if (w.SelectionBoxShown != 0) ui::redraw();
        w.SelectionBoxShown = -1;
        ui::DrawSelectionBox();
    }
    if (w.RefreshPicture) w.RefreshPicture();
    return true;
}

// Needs the beam input mode, because the flags belong to the table of the current mode and are
// read here by beam index.
void KeepSelectedBeamsAlong(int axis) {
    const auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    if (!TableLevel(level)) return;
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const auto& b = plan.BeamTable[level][k];
        if (b.Deleted != 0 || !MemberSelected(k)) continue;
        // Axis 0 wants equal Y ends, any other value equal X ends. A beam from (2, 5) to (8, 5)
        // stays for axis 0; one from (2, 5) to (8, 9) differs in both and goes either way.
        const bool across = axis == 0 ? b.StartY != b.EndY : b.StartX != b.EndX;
        if (across) SetMemberSelection(k, mark::kDeselect);
    }
}

}  // namespace ui::planedit
