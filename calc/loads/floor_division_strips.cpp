// Joist strips, joist panels and their division strips; the division points of the grid lines.
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_cells.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace q = core::kind_question;
using floor_cells::Is;
using floor_cells::Word;

// The word map has four steps to a grid bay: multiples of 4 lie on the grid lines, and offset 1 in
// both directions lies inside cell (x, y).
int32_t StripCellWord(int16_t level, int x, int y) {
    return Word(level, 4 * x + 1, 4 * y + 1);
}

// Takes quarter-bay coordinates, not grid indices: (4x + 1, 4y) asks about the lower side of cell
// (x, y), and (4x + 1, 4y + 4) about its upper side.
bool StripCarrying(int16_t level, int qx, int qy) {
    return Is(q::kLineMember, Word(level, qx, qy));
}

// Reads the level's own word, not the work copy, so it still answers for cells already taken into
// a strip.
bool StripRoofCell(int16_t level, int x, int y) {
    return Is(q::kRoof, StripCellWord(level, x, y));
}

// Work copy of the cell words of one level; a cell taken into a strip becomes 0.
class StripWorkMap {
  public:
    // Both sizes are numbers of cells, so the caller passes the last index plus one. The map
    // starts out all zero.
    StripWorkMap(int width, int height) : width_(width), height_(height) {
        words_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }
    // Outside the map the caller gets a spare cell set back to 0 on each such call, so reads there
    // find nothing to take and writes have no effect on the map.
    int32_t& At(int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            outside_ = 0;
            return outside_;
        }
        return words_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
                      static_cast<std::size_t>(y)];
    }

  private:
    int width_;
    int height_;
    std::vector<int32_t> words_;
    int32_t outside_ = 0;
};

struct StripCell {
    int x;
    int y;
};

// A run of one-side-span cells, handed whole to the line at its supported end.
void OneSideRun(int16_t level, StripWorkMap& work, const StripCell& cell, int lastX, int lastY) {
    const int x = cell.x;
    const int y = cell.y;
    const int32_t w = work.At(x, y);
    work.At(x, y) = 0;
    // The low two bits hold the span direction, 1 along Y and 0 along X. With another value the
    // cell is used up without giving a strip.
    const int dir = w & 3;
    const auto gx = static_cast<int16_t>(x);
    const auto gy = static_cast<int16_t>(y);
    if (dir == 1) {
        int end = y;
        // The run grows until a carrying line lies between it and the next cell, the extent ends,
        // or the next cell is not one-sided in the same direction. Cells taken are set to 0 so
        // that they start no run of their own.
        while (end < lastY && !StripCarrying(level, 4 * x + 1, 4 * end + 4)) {
            const int32_t next = work.At(x, end + 1);
            if ((next & floor_cells::kOneSideSpan) == 0 || (next & 3) != 1) break;
            work.At(x, end + 1) = 0;
            ++end;
        }
        const auto t = static_cast<int16_t>(end + 1);
        const bool low = StripCarrying(level, 4 * x + 1, 4 * y);
        const int16_t line = low ? gy : t;
        AppendDivisionStrip(level, gx, line, static_cast<int16_t>(x + 1), line, 0,
                            core::GridDistance(0, gx, gx + 1), core::GridDistance(1, gy, t),
                            low ? 1 : -1, core::GridPosition(0, gx), core::GridPosition(1, gy), 0);
    } else if (dir == 0) {
        int end = x;
        while (end < lastX && !StripCarrying(level, 4 * end + 4, 4 * y + 1)) {
            const int32_t next = work.At(end + 1, y);
            if ((next & floor_cells::kOneSideSpan) == 0 || (next & 3) != 0) break;
            work.At(end + 1, y) = 0;
            ++end;
        }
        const auto t = static_cast<int16_t>(end + 1);
        // Same choice as along Y, here between the left line gx and the right line t.
        const bool low = StripCarrying(level, 4 * x, 4 * y + 1);
        const int16_t line = low ? gx : t;
        AppendDivisionStrip(level, line, gy, line, static_cast<int16_t>(y + 1), 1,
                            core::GridDistance(0, gx, t), core::GridDistance(1, gy, gy + 1),
                            low ? 1 : -1, core::GridPosition(0, gx), core::GridPosition(1, gy), 0);
    }
}

// Half the panel width on each edge and the rest to the supports, or half the panel to each
// edge when it is narrower than one spacing plus 0.05 m.
void PanelShares(float spacing, float width, float& h, float& m) {
    // h and m satisfy 2h + m = width. With a spacing of 0.45, a panel 2.7 wide gives h = 0.225 and
    // m = 2.25, while one 0.45 wide is below the limit of 0.5 and gives h = 0.225 and m = 0. The
    // added 0.05 keeps very narrow middle zones from arising.
    const auto limit = static_cast<float>(static_cast<double>(spacing) + 0.05);
    if (limit > width) {
        h = width / 2;
        m = 0;
    } else {
        h = spacing / 2;
        m = width - spacing;
    }
}

}  // namespace

// Sorts the cells by span kind, then grows strips from them. The order of the three loops matters:
// each takes cells out of the shared work map, so an earlier strip can use up cells that a later
// loop would have started from.
void BuildJoistStrips(int16_t level) {
    const auto& d = driver();
    const auto& plan = core::plan();
    const int lastX = d.UsedGridExtentX[level];
    const int lastY = d.UsedGridExtentY[level];
    // Sized for the larger of the plan and level extents, plus one because the extents are last
    // indices, not counts.
    StripWorkMap work(std::max<int>(plan.UsedGridExtent[0], lastX) + 1,
                      std::max<int>(plan.UsedGridExtent[1], lastY) + 1);
    std::vector<StripCell> oneSide, alongY, alongX;
    for (int x = 0; x <= lastX; ++x) {
        for (int y = 0; y <= lastY; ++y) {
            const int32_t w = StripCellWord(level, x, y);
            // Empty and eaves cells start no strip, and their 0 ends a one-sided run. The
            // two-sided runs below do not test for it and pass over them.
            if (Is(q::kEmpty, w) || (w & floor_cells::kEaves) != 0) {
                work.At(x, y) = 0;
                continue;
            }
            work.At(x, y) = w;
            if ((w & floor_cells::kOneSideSpan) != 0)
                oneSide.push_back({x, y});
            else if ((w & 3) == 1)
                alongY.push_back({x, y});
            else if ((w & 3) == 0)
                alongX.push_back({x, y});
        }
    }
    for (const StripCell& c : oneSide) {
        // An earlier run may already have taken this cell.
        if ((work.At(c.x, c.y) & floor_cells::kOneSideSpan) == 0) continue;
        OneSideRun(level, work, c, lastX, lastY);
    }
    // Runs end at a carrying line, and at the edge of the level's extent.
    for (const StripCell& c : alongY) {
        const int32_t w = work.At(c.x, c.y);
        // Taken cells must be skipped here. In the loop along X the test for 0 is essential, since
        // a cleared word also has direction bits 0.
        if (w == 0 || (w & 3) != 1) continue;
        // The flag stays -1 only while all cells of the strip are roof cells; one other cell sets
        // it to 0. StripsFromJoistPanels later picks the rafter spacing for -1.
        int16_t flag = StripRoofCell(level, c.x, c.y) ? -1 : 0;
        work.At(c.x, c.y) = 0;
        int end = c.y;
        while (end < lastY && !StripCarrying(level, 4 * c.x + 1, 4 * end + 4)) {
            ++end;
            work.At(c.x, end) = 0;
            if (!StripRoofCell(level, c.x, end)) flag = 0;
        }
        AppendJoistStrip(level, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                         static_cast<int16_t>(c.x), static_cast<int16_t>(end), 1, flag);
    }
    for (const StripCell& c : alongX) {
        const int32_t w = work.At(c.x, c.y);
        if (w == 0 || (w & 3) != 0) continue;
        int16_t flag = StripRoofCell(level, c.x, c.y) ? -1 : 0;
        work.At(c.x, c.y) = 0;
        int end = c.x;
        // The same growth along X: the line tested is the right side of cell end.
        while (end < lastX && !StripCarrying(level, 4 * end + 4, 4 * c.y + 1)) {
            ++end;
            work.At(end, c.y) = 0;
            if (!StripRoofCell(level, end, c.y)) flag = 0;
        }
        AppendJoistStrip(level, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                         static_cast<int16_t>(end), static_cast<int16_t>(c.y), 0, flag);
    }
}

// Joins neighbouring strips of equal direction and equal span into rectangular panels. It relies
// on the order in which BuildJoistStrips appends them, by rising X and then rising Y of the
// starting cell.
void MergeJoistStrips(int16_t level) {
    auto& fd = floorDivision();
    const int32_t count = fd.JoistStrips.Count;
    std::vector<bool> merged(static_cast<std::size_t>(count), false);
    auto& strips = fd.JoistStrips.Items;
    for (int32_t i = 0; i < count; ++i) {
        if (merged[static_cast<std::size_t>(i)]) continue;
        // Marked before the direction test, so a strip with another direction is dropped without a
        // panel.
        merged[static_cast<std::size_t>(i)] = true;
        const JoistStrip first = strips[i];
        const int16_t dir = first.Direction;
        if (dir != 0 && dir != 1) continue;
        // A direction-0 strip is one row (X1..X2 at Y1); the panel grows by rows upwards. A
        // direction-1 strip is one column; the panel grows by columns to the right.
        const auto row = [dir](const JoistStrip& s) { return dir == 0 ? s.Y1 : s.X1; };
        // The span runs along the joists and must match exactly at both ends, otherwise the panel
        // would not be a rectangle.
        const auto spanLo = [dir](const JoistStrip& s) { return dir == 0 ? s.X1 : s.Y1; };
        const auto spanHi = [dir](const JoistStrip& s) { return dir == 0 ? s.X2 : s.Y2; };
        int32_t last = i;
        int16_t flag = first.RafterFlag;
        // next is the row or column that would continue the panel. It moves on after each strip
        // joined, so a gap ends the growth.
        int next = row(first) + 1;
        // Only strips of the same direction join a panel.
        for (int32_t j = i + 1; j < count; ++j) {
            const JoistStrip& s = strips[j];
            if (s.Direction != dir) continue;
            // Among strips with the same span start the rows rise, so once one lies beyond next,
            // no match can follow.
            if (next < row(s)) break;
            if (merged[static_cast<std::size_t>(j)] || spanLo(s) != spanLo(first) ||
                spanHi(s) != spanHi(first) || row(s) != next)
                continue;
            bool crossed = false;
            for (int k = spanLo(first); k <= spanHi(first) && !crossed; ++k)
                crossed = dir == 0 ? StripCarrying(level, 4 * k + 1, 4 * next)
                                   : StripCarrying(level, 4 * next, 4 * k + 1);
            if (crossed) continue;
            ++next;
            merged[static_cast<std::size_t>(j)] = true;
            last = j;
            // One strip that is not all roof takes the rafter flag from the whole panel.
            if (s.RafterFlag == 0) flag = 0;
        }
        if (dir == 0)
            AppendJoistPanel(level, first.X1, first.Y1, first.X2, strips[last].Y2, 0, flag);
        else
            AppendJoistPanel(level, first.X1, first.Y1, strips[last].X2, first.Y2, 1, flag);
    }
}

namespace {

// Appends a division strip on the grid line `line` that runs along axis `along` (0 X, 1 Y),
// from grid index `from` to `to` on it; sizes and origin given along the line and across it.
void AppendPanelStrip(int16_t level, int16_t along, int16_t line, int16_t from, int16_t to,
                      float sizeAlong, float sizeAcross, int16_t side, float originAlong,
                      float originAcross) {
    // AppendDivisionStrip takes X values before Y values, so sizes and origins change places when
    // the line runs along Y.
    if (along == 0)
        AppendDivisionStrip(level, from, line, to, line, 0, sizeAlong, sizeAcross, side,
                            originAlong, originAcross, 0);
    else
        AppendDivisionStrip(level, line, from, line, to, 1, sizeAcross, sizeAlong, side,
                            originAcross, originAlong, 0);
}

}  // namespace

// Divides each panel among its four sides: two edge strips of width h along the joists, and two
// support strips that each take half the joist span over the middle width m. For a panel 3.6 by
// 2.7 with spacing 0.45 these are 0.81 twice and 4.05 twice, together the full 9.72.
void StripsFromJoistPanels(int16_t level) {
    auto& fd = floorDivision();
    const auto& g = core::general();
    for (int32_t p = 0; p < fd.JoistPanels.Count; ++p) {
        const JoistPanel panel = fd.JoistPanels.Items[p];
        const int16_t j = panel.Direction;  // the joists span along axis j, spaced along axis s
        if (j != 0 && j != 1) continue;
        const auto s = static_cast<int16_t>(1 - j);
        // Lines of the panel: u0, u1 at its ends along the joists (the supports), v0, v1 at its
        // edges parallel to them.
        const int16_t u0 = j == 0 ? panel.X1 : panel.Y1;
        // Panel bounds are cell indices with the last cell included, so the far line is one
        // further on.
        const auto u1 = static_cast<int16_t>((j == 0 ? panel.X2 : panel.Y2) + 1);
        const int16_t v0 = j == 0 ? panel.Y1 : panel.X1;
        const auto v1 = static_cast<int16_t>((j == 0 ? panel.Y2 : panel.X2) + 1);
        const float wu = core::GridDistance(j, u0, u1);
        const float wv = core::GridDistance(s, v0, v1);
        const float spacing = panel.RafterFlag == -1 ? g.RafterSpacing : g.JoistSpacing;
        float h = 0;
        float m = 0;
        PanelShares(spacing, wv, h, m);
        if (h > floor_cells::kTolerance) {
            // The origin is the lower corner of the strip, which is why h is subtracted for the
            // edge at v1 and not for the one at v0.
            AppendPanelStrip(level, j, v0, u0, u1, wu, h, 1, core::GridPosition(j, u0),
                             core::GridPosition(s, v0));
            AppendPanelStrip(level, j, v1, u0, u1, wu, h, -1, core::GridPosition(j, u0),
                             core::GridPosition(s, v1) - h);
        }
        // A narrow panel has no middle zone, so its supports get no strip.
        if (m > 0) {
            const float zoneLo = core::GridPosition(s, v0) + h;
            const float zoneHi = core::GridPosition(s, v1) - h;
            // k0 and k1 become the closest grid lines that still enclose the middle zone. With h =
            // 0.225 a first bay of 0.9 leaves k0 at v0, while a first bay of 0.2 ends before the
            // zone and moves k0 one line on.
            int16_t k0 = v0;
            while (k0 < v1 && !(core::GridPosition(s, static_cast<int16_t>(k0 + 1)) > zoneLo)) ++k0;
            int16_t k1 = v1;
            while (k1 > v0 && !(core::GridPosition(s, static_cast<int16_t>(k1 - 1)) < zoneHi)) --k1;
            // Supports are marked with side 2 and -2, edges with 1 and -1. The strip of the far
            // support starts at mid-span.
            AppendPanelStrip(level, s, u0, k0, k1, m, wu / 2, 2, zoneLo, core::GridPosition(j, u0));
            AppendPanelStrip(level, s, u1, k0, k1, m, wu / 2, -2, zoneLo,
                             core::GridMidPosition(j, u0, u1));
        }
    }
}

namespace {

// Fills the division points of one grid line; along = 1 for a line at X index g running along
// Y, 0 for a line at Y index g running along X.
int16_t FindDivisionPoints(int16_t level, int16_t g, int along) {
    auto& fd = floorDivision();
    const auto& plan = core::plan();
    const auto& d = driver();
    const int last = along == 1 ? plan.UsedGridExtent[1] : plan.UsedGridExtent[0];
    const int levelLast = along == 1 ? d.UsedGridExtentY[level] : d.UsedGridExtentX[level];
    // Word at node c of the line, with an offset in quarter bays along it.
    const auto node = [&](int c, int offset) {
        return along == 1 ? Word(level, 4 * g, 4 * c + offset) : Word(level, 4 * c + offset, 4 * g);
    };
    // s and t trim the empty nodes at both ends of the line. If all are empty, s passes t and just
    // the two end entries are written.
    int s = 1;
    while (s <= last && Is(q::kEmpty, node(s, 0))) ++s;
    int t = levelLast;
    while (t >= 1 && Is(q::kEmpty, node(t, 0))) --t;
    const int32_t runEnd = along == 1 ? floor_cells::kCantileverYEnd : floor_cells::kCantileverXEnd;
    const int32_t runStart =
        along == 1 ? floor_cells::kCantileverYStart : floor_cells::kCantileverXStart;
    const int16_t running = along == 1 ? q::kBeamSillWallAlongY : q::kBeamSillWallAlongX;
    // The entries open with 0 and close with plan.MaxGrid, so the division points found always
    // stand between two bounds.
    fd.DivisionCellMap(along, g, 0) = 0;
    int16_t i = 1;
    for (int c = s; c <= t; ++c) {
        const int32_t w = node(c, 0);
        if (Is(q::kEmpty, w)) continue;
        bool point;
        // A cantilever word is no division point while the same word continues on both sides of
        // the node; where it begins or ends, it is one.
        if (w == runEnd || w == runStart)
            point = !(node(c, -1) == w && node(c, 1) == w);
        else
            point = !Is(running, w);
        // Points at nodes 3 and 7 give the entries 0, 3, 7, MaxGrid and a result of 4: the number
        // of entries, both bounds included.
        if (point) fd.DivisionCellMap(along, g, i++) = static_cast<int16_t>(c);
    }
    fd.DivisionCellMap(along, g, i) = plan.MaxGrid;
    return static_cast<int16_t>(i + 1);
}

}  // namespace

int16_t FindDivisionPointsAlongY(int16_t level, int16_t g) {
    return FindDivisionPoints(level, g, 1);
}
int16_t FindDivisionPointsAlongX(int16_t level, int16_t g) {
    return FindDivisionPoints(level, g, 0);
}

// Stores the number of entries for each grid line, while the entries themselves go to
// DivisionCellMap under the same pair of axis and line. Lines are numbered from 1.
void BuildDivisionPoints(int16_t level) {
    auto& fd = floorDivision();
    const auto& d = driver();
    for (int16_t g = 1; g <= d.UsedGridExtentX[level]; ++g)
        fd.DivisionLineMap(1, g) = FindDivisionPointsAlongY(level, g);
    for (int16_t g = 1; g <= d.UsedGridExtentY[level]; ++g)
        fd.DivisionLineMap(0, g) = FindDivisionPointsAlongX(level, g);
}

}  // namespace calc
