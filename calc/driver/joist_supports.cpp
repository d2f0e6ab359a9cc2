/*
 * Turns the joist panels of one level into words on the grid cell map, then tests on that map
 * whether the joists rest on supporting lines. CheckJoistSupports works in passes that build on
 * each other: panel words, eaves around roof panels through MarkEaves, spans running in one
 * direction, then panels that need support in both. The span passes share WalkSpan, which reads
 * the map and not the panel grid. Errors raise CalcAbort, warnings PlanWarningCount. The outside
 * marks must be in place before it runs, since the roof tests and the eaves read them.
 */
#include "calc/driver/joist_supports.h"
#include "calc/driver/outside_region.h"

#include <algorithm>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/plan_messages.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace q = core::kind_question;

// Added to the panel words of a special-floor span that is held at one end only; the other bits of
// the word stay.
constexpr int32_t kOneSideSpan = 0x4000000;
constexpr int16_t kAuto = 0x80;
// Bits of a panel word: ceiling, roof, floor, special kind; and the eave bit.
constexpr int32_t kPanelKindBits = 0x1700;
// Tells an eave point from a panel point, because an eave word also carries the kind bits of its
// roof.
constexpr int32_t kEaveBit = 0x800;

constexpr char kOneSide[] = "根太を支える部材が片側のみです。";
constexpr char kNoSupport[] = "根太を支える部材が有りません。追加して下さい";
constexpr char kRoofIndoors[] = "根太は屋内に屋根が使用されています。";

int32_t& Cell(int level, int x, int y) {
    return core::plan().GridCellMap(level, x, y);
}

bool Is(int16_t code, int32_t word) {
    return core::MemberKindIs(code, word) != 0;
}

bool OutsideAt(int level, int x, int y) {
    return core::MemberClassIs(kOutside, Cell(level, x, y)) != 0;
}

// Cell i lies between the grid lines at quarter points 4i and 4i + 4, so its inner points are at
// offsets 1 and 3: cell 2 gets 9 and 11. The lines themselves are not overwritten.
void WriteInner(int level, int i, int j, int32_t word) {
    Cell(level, 4 * i + 1, 4 * j + 1) = word;
    Cell(level, 4 * i + 3, 4 * j + 1) = word;
    Cell(level, 4 * i + 1, 4 * j + 3) = word;
    Cell(level, 4 * i + 3, 4 * j + 3) = word;
}

// Result of the walks of one span: its last cell and how many of its ends are unsupported.
struct Span {
    // Only the forward walk moves these; callers take their own start cell as the beginning of the
    // span.
    int lastI = 0;
    int lastJ = 0;
    int unsupported = 0;
};

// Walks from cell (i, j) along Y (alongY) or X while the continuation code holds, looking for
// the supporting-line code at the cell edges. `visit(i, j)` is called for every further cell.
template <class Visit>
Span WalkSpan(int level, int i, int j, bool alongY, int16_t support, int16_t continuation,
              Visit visit) {
    Span span{i, j, 0};
    const int px = 4 * i + 1;
    const int py = 4 * j + 1;
    // Forward.
    for (int k = alongY ? py : px;;) {
        const int32_t edge = alongY ? Cell(level, px, k + 3) : Cell(level, k + 3, py);
        // The edge is tested before the step, so a panel of the same kind beyond a supporting line
        // belongs to another span.
        if (Is(support, edge)) break;
        k += 4;
        const int32_t next = alongY ? Cell(level, px, k) : Cell(level, k, py);
        if (!Is(continuation, next)) {
            span.unsupported = 1;
            break;
        }
        if (alongY)
            span.lastJ = (k - 1) / 4;
        else
            span.lastI = (k - 1) / 4;
        visit(alongY ? i : (k - 1) / 4, alongY ? (k - 1) / 4 : j);
    }
    // Backward.
    for (int k = alongY ? py : px;;) {
        const int32_t edge = alongY ? Cell(level, px, k - 1) : Cell(level, k - 1, py);
        if (Is(support, edge)) break;
        k -= 4;
        // From cell 0 the step goes from 1 to -3, off the grid. That counts as a missing support
        // and must be caught before the map is read there.
        if (k < 0) {
            ++span.unsupported;
            break;
        }
        const int32_t next = alongY ? Cell(level, px, k) : Cell(level, k, py);
        if (!Is(continuation, next)) {
            ++span.unsupported;
            break;
        }
        visit(alongY ? i : (k - 1) / 4, alongY ? (k - 1) / 4 : j);
    }
    return span;
}

}  // namespace

// Each of the four corners of the cell gets up to three eave points: one beyond the X side, one
// beyond the Y side and the diagonal one between them. Nothing is written when the cell itself is
// not a roof.
void MarkEaves(int16_t level, int16_t x0, int16_t y0, bool eavesX, bool eavesY, int32_t kindBits) {
    if (!eavesX && !eavesY) return;
    if (!Is(q::kRoof, Cell(level, x0, y0))) return;
    const auto& cover = planCheck().PanelCoverMap;
    // From the top storey up, the point one quarter further out need not be open; below it, an
    // eave is marked only where that point is open too.
    const bool top = level >= core::plan().TopStorey;
    const int32_t b = kindBits | kEaveBit;
    // Eaves go on open points only: a point of a panel (a roof running on past the storey's
    // extent, where the cover map marks the open air around the storey) is counted with its
    // panel already. Eave words of other roof cells may be written again.
    auto out = [&](int x, int y) {
        const int32_t word = Cell(level, x, y);
        if ((word & kPanelKindBits) != 0 && (word & kEaveBit) == 0) return false;
        return core::MemberClassIs(kOutside, cover(level, x, y)) != 0;
    };
    // Per corner: the side point, the edge point where the supporting line must lie and the
    // point one quarter further out, for the X side and the Y side, then the diagonal point
    // and the one beyond it.
    struct Corner {
        int xs[2], xl[2], xo[2];
        int ys[2], yl[2], yo[2];
        int d[2], dOut[2];
    };
    // Offsets count from the lower-left inner point. For cell 2, x0 is 9: the first corner writes
    // at 7, looks for the line at 8 and for open air at 6, all in cell 1.
    const Corner corners[4] = {
        {{-2, 0}, {-1, 0}, {-3, 0}, {0, -2}, {0, -1}, {0, -3}, {-2, -2}, {-3, -3}},
        {{-2, 2}, {-1, 2}, {-3, 2}, {0, 4}, {0, 3}, {0, 5}, {-2, 4}, {-3, 5}},
        {{4, 0}, {3, 0}, {5, 0}, {2, -2}, {2, -1}, {2, -3}, {4, -2}, {5, -3}},
        {{4, 2}, {3, 2}, {5, 2}, {2, 4}, {2, 3}, {2, 5}, {4, 4}, {5, 5}},
    };
    for (const Corner& c : corners) {
        bool sideX = false, sideY = false;
        if (eavesX && out(x0 + c.xs[0], y0 + c.xs[1]) &&
            Is(q::kLineOrCantileverAlongY, Cell(level, x0 + c.xl[0], y0 + c.xl[1])) &&
            (top || out(x0 + c.xo[0], y0 + c.xo[1]))) {
            Cell(level, x0 + c.xs[0], y0 + c.xs[1]) = b;
            sideX = true;
        }
        if (eavesY && out(x0 + c.ys[0], y0 + c.ys[1]) &&
            Is(q::kLineOrCantileverAlongX, Cell(level, x0 + c.yl[0], y0 + c.yl[1])) &&
            (top || out(x0 + c.yo[0], y0 + c.yo[1]))) {
            Cell(level, x0 + c.ys[0], y0 + c.ys[1]) = b;
            sideY = true;
        }
        // The diagonal point is filled only when both sides of this corner got an eave, so a roof
        // edge that runs straight on gets none there.
        if (sideX && sideY && out(x0 + c.d[0], y0 + c.d[1]) &&
            (top || out(x0 + c.dOut[0], y0 + c.dOut[1])))
            Cell(level, x0 + c.d[0], y0 + c.d[1]) = b;
    }
}

void CheckJoistSupports(int16_t level) {
    auto& plan = core::plan();
    auto& d = driver();
    const auto& cells = plan.JoistPanelGrid;
    // Clamped to the panel grid, because the used extent may be larger than the table.
    const int lastI =
        std::min<int>(d.UsedGridExtentX[level], static_cast<int>(cells.Extent(1)) - 1);
    const int lastJ =
        std::min<int>(d.UsedGridExtentY[level], static_cast<int>(cells.Extent(2)) - 1);
    auto code = [&](int i, int j) -> int16_t { return cells(level, i, j).FloorCode; };
    auto error = [&](int i0, int j0, int i1, int j1, const std::string& text) {
        LogPlanLine(CellRangeMessage(kErrorPrefix, level, static_cast<int16_t>(i0),
                                     static_cast<int16_t>(j0), static_cast<int16_t>(i1),
                                     static_cast<int16_t>(j1), text));
        ++d.CalcAbort;
    };
    auto warning = [&](int i0, int j0, int i1, int j1, const std::string& text) {
        LogPlanLine(CellRangeMessage(kWarningPrefix, level, static_cast<int16_t>(i0),
                                     static_cast<int16_t>(j0), static_cast<int16_t>(i1),
                                     static_cast<int16_t>(j1), text));
        ++d.PlanWarningCount;
    };

    // Panel words; an Auto panel takes a definite kind here (the panel grid keeps Auto).
    for (int i = 1; i <= lastI; ++i) {
        for (int j = 1; j <= lastJ; ++j) {
            const int16_t c = code(i, j);
            if (c == 0) continue;
            // The mask drops the Auto bit and the eave bit, so a panel word can't be mistaken for
            // an eave.
            int32_t w = c & 0x177B;
            if ((c & kAuto) != 0) {
                // Auto becomes 0x300, which includes the roof bit, on the top storey or where the
                // level above is outside at the cell's centre. It becomes 0x400 under an indoor
                // region and on the level just below the lowest storey, which is decided before
                // the level above is looked at.
                if (level >= plan.TopStorey)
                    w |= 0x300;
                else if (level == plan.LowestStorey - 1)
                    w |= 0x400;
                else if (OutsideAt(level + 1, 4 * i + 2, 4 * j + 2))
                    w |= 0x300;
                else
                    w |= 0x400;
            }
            WriteInner(level, i, j, w);
        }
    }

    // Roof panels: eaves where they are open, a warning where a roof lies indoors.
    const auto& overhangs = core::general().EaveOverhangs;
    const bool eavesX = overhangs[0] > 0.0001f;
    const bool eavesY = overhangs[1] > 0.0001f;
    // A separate pass, because MarkEaves takes a point without panel bits for open: all panel
    // words must be written first, or eaves would land on panels not yet entered, and WriteInner
    // would then overwrite them.
    for (int i = 1; i <= lastI; ++i) {
        for (int j = 1; j <= lastJ; ++j) {
            if (code(i, j) == 0) continue;
            const int32_t w = Cell(level, 4 * i + 1, 4 * j + 1);
            if ((w & 0x200) == 0) continue;
            if (level >= plan.TopStorey || OutsideAt(level + 1, 4 * i + 2, 4 * j + 2)) {
                MarkEaves(level, static_cast<int16_t>(4 * i + 1), static_cast<int16_t>(4 * j + 1),
                          eavesX, eavesY, w & 0x700);
            } else {
                warning(i, j, i + 1, j + 1, kRoofIndoors);
            }
        }
    }

    // Spans along one direction.
    core::Table<int16_t, 2> toVisit;
    toVisit.Dimension(lastI + 1, lastJ + 1);
    // Codes whose two low bits equal 2 are left for the two-way pass below.
    for (int i = 1; i <= lastI; ++i)
        for (int j = 1; j <= lastJ; ++j)
            if (code(i, j) != 0 && (code(i, j) & 3) != 2) toVisit(i, j) = code(i, j);
    auto unmark = [&](int i, int j) {
        // The walks follow the words on the map and may pass the scan limits, so cells outside
        // this table are ignored.
        if (i >= 0 && j >= 0 && i <= lastI + 1 && j <= lastJ + 1) toVisit(i, j) = 0;
    };
    for (int i = 1; i <= lastI; ++i) {
        for (int j = 1; j <= lastJ; ++j) {
            if (toVisit(i, j) == 0) continue;
            // The start cell is cleared here and the rest of its span by the walks, so a span of
            // several cells is reported once and not once per cell.
            toVisit(i, j) = 0;
            const int32_t p = Cell(level, 4 * i + 1, 4 * j + 1);
            Span span{i, j, 0};
            if (Is(q::kInsideFloorJoistsVertical, p))
                span = WalkSpan(level, i, j, true, q::kLineOrCantileverAlongX,
                                q::kInsideFloorJoistsVertical, unmark);
            else if (Is(q::kInsideFloorJoistsHorizontal, p))
                span = WalkSpan(level, i, j, false, q::kLineOrCantileverAlongY,
                                q::kInsideFloorJoistsHorizontal, unmark);
            if (span.unsupported == 1) {
                // A special floor may be held at one end: its cells are flagged and a warning is
                // written. Other panels get an error. With both ends free it is an error for
                // either kind.
                if (core::MemberKindIs(q::kSpecialFloorNumber, p) != 0) {
                    for (int m = i; m <= span.lastI; ++m)
                        for (int n = j; n <= span.lastJ; ++n) {
                            for (int dx : {1, 3})
                                for (int dy : {1, 3})
                                    Cell(level, 4 * m + dx, 4 * n + dy) |= kOneSideSpan;
                        }
                    warning(i, j, span.lastI + 1, span.lastJ + 1, kOneSide);
                } else {
                    error(i, j, span.lastI + 1, span.lastJ + 1, kOneSide);
                }
            } else if (span.unsupported == 2) {
                error(i, j, span.lastI + 1, span.lastJ + 1, kNoSupport);
            }
        }
    }

    // Two-way spans: each cell walks in both directions; shortfalls are gathered per cell.
    core::Table<int16_t, 2> shortfall;
    shortfall.Dimension(lastI + 1, lastJ + 1);
    auto none = [](int, int) {};
    for (int i = 1; i <= lastI; ++i) {
        for (int j = 1; j <= lastJ; ++j) {
            if (code(i, j) == 0 || (code(i, j) & 3) != 2) continue;
            const Span y = WalkSpan(level, i, j, true, q::kLineOrCantileverAlongX,
                                    q::kInsideFloorNoJoists, none);
            // Bit 2 stands for a shortfall along Y, bit 1 for one along X. A single free end is
            // enough. Cells behind the start need no mark from here, as they make their own walks.
            if (y.unsupported != 0)
                for (int n = j; n <= std::min(y.lastJ, lastJ + 1); ++n) shortfall(i, n) |= 2;
            const Span x = WalkSpan(level, i, j, false, q::kLineOrCantileverAlongY,
                                    q::kInsideFloorNoJoists, none);
            if (x.unsupported != 0)
                for (int m = i; m <= std::min(x.lastI, lastI + 1); ++m) shortfall(m, j) |= 1;
        }
    }
    for (int i = 1; i <= lastI + 1; ++i) {
        for (int j = 1; j <= lastJ + 1; ++j) {
            const int16_t f = shortfall(i, j);
            if (f == 0) continue;
            int li = i, lj = j;
            if ((f & 2) != 0) {
                while (lj + 1 <= lastJ + 1 && (shortfall(i, lj + 1) & 2) != 0)
                    shortfall(i, ++lj) = 0;
            } else {
                while (li + 1 <= lastI + 1 && (shortfall(li + 1, j) & 1) != 0)
                    shortfall(++li, j) = 0;
            }
            error(i, j, li + 1, lj + 1, kNoSupport);
        }
    }
}

}  // namespace calc
