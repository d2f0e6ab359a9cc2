// The eave overhangs of a level: runs of eave cells along the roof edges become division
// strips one overhang wide; an eave cell with no roof across any edge gives an overhang square
// at its grid corner, assigned at once.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_cells.h"
#include "calc/members/beam_runs.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace q = core::kind_question;
using floor_cells::Is;
using floor_cells::kTolerance;
using floor_cells::Word;

constexpr int16_t kEaveCell = 1;
constexpr int16_t kRoofMinusX = 0x02;
constexpr int16_t kRoofPlusX = 0x04;
constexpr int16_t kRoofMinusY = 0x08;
constexpr int16_t kRoofPlusY = 0x10;
constexpr int16_t kInXRun = 0x20;

// Flag words of the half cells of one level; reads outside the map give 0, writes are dropped.
class EaveFlagMap {
  public:
    EaveFlagMap(int lastX, int lastY) : width_(lastX + 1), height_(lastY + 1) {
        flags_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }
    int16_t Get(long x, long y) const {
        if (!Inside(x, y)) return 0;
        return flags_[Offset(x, y)];
    }
    void Set(long x, long y, int16_t value) {
        if (Inside(x, y)) flags_[Offset(x, y)] = value;
    }
    void Add(long x, long y, int16_t bits) { Set(x, y, static_cast<int16_t>(Get(x, y) | bits)); }

  private:
    bool Inside(long x, long y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Offset(long x, long y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
               static_cast<std::size_t>(y);
    }
    long width_;
    long height_;
    std::vector<int16_t> flags_;
};

bool UsableRoofCell(int32_t w) {
    return (w & 0x200) != 0 && (w & floor_cells::kEaves) == 0 &&
           (w & floor_cells::kOneSideSpan) == 0 && (w & 0x1000) == 0;
}

bool CarryingEdge(int16_t level, long x, long y) {
    return Is(q::kLineMember, Word(level, x, y));
}

float EavePosX(long g) {
    return core::GridPosition(0, static_cast<int16_t>(g));
}
float EavePosY(long g) {
    return core::GridPosition(1, static_cast<int16_t>(g));
}
int16_t EaveGridRound(long quarter) {
    return QuarterToGridRound(static_cast<int16_t>(quarter));
}

// An eave cell with no usable roof across any edge: the square of overhang X by overhang Y at
// its grid corner.
void CornerSquare(int16_t level, const EaveFlagMap& flags, long x, long y, float ox, float oy) {
    const long nx = (x + 1) % 4 == 0 ? x + 1 : x - 1;
    const long ny = (y + 1) % 4 == 0 ? y + 1 : y - 1;
    const int16_t gx = EaveGridRound(nx);
    const int16_t gy = EaveGridRound(ny);
    const float px = EavePosX(gx);
    const float py = EavePosY(gy);
    const int32_t node = std::abs(Word(level, nx, ny));
    if ((node & 0x107E004) == 0) {
        core::ShowFatalError(180);
        return;
    }
    const bool left = nx == x + 1;   // the cell lies left of the corner
    const bool below = ny == y + 1;  // the cell lies below the corner
    const float x1 = left ? px - ox : px;
    const float x2 = left ? px : px + ox;
    float y1 = below ? py - oy : py;
    float y2 = below ? py : py + oy;
    const float squareY1 = y1;
    // Where an X run of a re-entrant corner hangs within one overhang of the corner, the square
    // stops at that run.
    const int16_t sideBit = left ? kRoofPlusX : kRoofMinusX;
    const auto& plan = core::plan();
    if (below) {
        for (long k = gy + 1; k <= plan.MaxGrid && py > EavePosY(k) - oy; ++k) {
            const int16_t f = flags.Get(x, 4 * k - 1);
            if ((f & kRoofPlusY) != 0 && (f & sideBit) != 0) y2 = EavePosY(k) - oy;
        }
    } else {
        for (long k = gy - 1; k >= 0 && py < EavePosY(k) + oy; --k) {
            const int16_t f = flags.Get(x, 4 * k + 1);
            if ((f & kRoofMinusY) != 0 && (f & sideBit) != 0) y1 = EavePosY(k) + oy;
        }
    }
    if ((node & floor_cells::kColumn) != 0) {
        AppendTributaryRect(
            level, x1, y1, x2, y2,
            core::NodeMemberCode(level, static_cast<int16_t>(nx), static_cast<int16_t>(ny)), 1);
    } else if ((node & 0x78000) != 0) {
        int16_t rx = 0;
        int16_t ry = 0;
        const int16_t d = FollowLoadPassingMark(level, static_cast<int16_t>(nx),
                                                static_cast<int16_t>(ny), rx, ry);
        // A word that is no pure run mark, or a run that leaves the map, finds no root (the walk
        // logged its internal error).
        if (d == kNoMarkTarget) return;
        if ((Word(level, 4L * rx, 4L * ry) & floor_cells::kColumn) != 0)
            AppendTributaryRect(level, x1, y1, x2, y2,
                                core::NodeMemberCode(level, static_cast<int16_t>(4 * rx),
                                                     static_cast<int16_t>(4 * ry)),
                                1);
        else
            AssignStrip(level, rx, ry, d, ox, oy, 0, x1, squareY1, 1);
    } else {
        AssignStrip(level, gx, gy, static_cast<int16_t>(node & 3), ox, oy, 0, x1, squareY1, 1);
    }
}

}  // namespace

void DivideEaveOverhangs(int16_t level) {
    const auto& d = driver();
    const auto& g = core::general();
    const float ox = g.EaveOverhangs[0];
    const float oy = g.EaveOverhangs[1];
    // The level's quarter extents reach past its last grid line, over the half cells of the
    // eaves beyond it.
    const long qx = d.QuarterGridExtentX[level];
    const long qy = d.QuarterGridExtentY[level];
    const long quarterX = std::max<long>(d.QuarterGridExtent[0], qx);
    EaveFlagMap flags(static_cast<int>(std::max<long>(quarterX, qx + 3) + 4),
                      static_cast<int>(std::max<long>(d.QuarterGridExtent[1], qy + 3) + 4));

    // Phase 1: eave cells and the usable roof across their carrying edges.
    for (long x = 1; x <= qx + 3; x += 2) {
        for (long y = 1; y <= qy + 3; y += 2) {
            if ((Word(level, x, y) & floor_cells::kEaves) == 0) continue;
            int16_t f = kEaveCell;
            if (CarryingEdge(level, x, y + 1)) {
                if (UsableRoofCell(Word(level, x, y + 2))) f |= kRoofPlusY;
            } else if (CarryingEdge(level, x, y - 1)) {
                if (UsableRoofCell(Word(level, x, y - 2))) f |= kRoofMinusY;
            }
            if (CarryingEdge(level, x + 1, y)) {
                if (UsableRoofCell(Word(level, x + 2, y))) f |= kRoofPlusX;
            } else if (CarryingEdge(level, x - 1, y)) {
                if (UsableRoofCell(Word(level, x - 2, y))) f |= kRoofMinusX;
            }
            flags.Set(x, y, f);
        }
    }

    // Phase 2: corner squares.
    for (long x = 1; x <= qx; x += 2) {
        for (long y = 1; y <= qy; y += 2) {
            if (flags.Get(x, y) != kEaveCell) continue;
            flags.Set(x, y, 0);
            CornerSquare(level, flags, x, y, ox, oy);
        }
    }

    // Phase 3: runs along X edges.
    for (long y = 1; y <= qy; y += 2) {
        for (long x = 1; x <= qx; x += 2) {
            const int16_t start = flags.Get(x, y);
            if ((start & (kRoofMinusY | kRoofPlusY)) == 0 || (flags.Get(x + 2, y) & kInXRun) != 0)
                continue;
            const auto f = static_cast<int16_t>(start & (kRoofMinusY | kRoofPlusY));
            const int16_t side = f == kRoofPlusY ? -1 : 1;
            const int16_t gx0 = EaveGridRound(x - 1);
            const int16_t gy = EaveGridRound(y - side);
            flags.Add(x, y, kInXRun);
            for (long j = x + 2; j <= quarterX; j += 2) {
                if ((flags.Get(j, y) & f) != 0) continue;
                const int16_t ge = EaveGridRound(j - 1);
                const float length = EavePosX(ge) - EavePosX(gx0);
                if (length > kTolerance)
                    AppendDivisionStrip(level, gx0, gy, ge, gy, 0, length, oy, side, EavePosX(gx0),
                                        side == 1 ? EavePosY(gy) : EavePosY(gy) - oy, 1);
                for (long k = x + 2; k <= j; ++k) flags.Add(k, y, kInXRun);
                break;
            }
        }
    }

    // Phase 4: runs along Y edges.
    for (long x = 1; x <= qx; x += 2) {
        for (long y = 1; y <= qy; y += 2) {
            const int16_t start = flags.Get(x, y);
            if ((start & (kRoofMinusX | kRoofPlusX)) == 0) continue;
            const auto f = static_cast<int16_t>(start & (kRoofMinusX | kRoofPlusX));
            const int16_t side = f == kRoofPlusX ? -1 : 1;
            const int16_t gx = EaveGridRound(x - side);
            int16_t gy0 = EaveGridRound(y - 1);
            flags.Set(x, y, static_cast<int16_t>(start & ~f));
            for (long w = y + 2; w <= qy; w += 2) {
                if ((flags.Get(x, w) & f) != 0) continue;
                int16_t ge = EaveGridRound(w - 1);
                float ys = EavePosY(gy0);
                float ye = EavePosY(ge);
                if ((flags.Get(x, y) & kRoofMinusY) != 0) {
                    ys = ys + oy;
                    while (gy0 + 1 <= ge && EavePosY(gy0 + 1) <= ys) ++gy0;
                }
                if ((flags.Get(x, w - 2) & kRoofPlusY) != 0) {
                    ye = ye - oy;
                    while (ge - 1 >= gy0 && EavePosY(ge - 1) >= ye) --ge;
                }
                const float length = ye - ys;
                if (length > kTolerance)
                    AppendDivisionStrip(level, gx, gy0, gx, ge, 1, ox, length, side,
                                        side == 1 ? EavePosX(gx) : EavePosX(gx) - ox, ys, 1);
                for (long k = y; k <= w; ++k) flags.Set(x, k, 0);
                break;
            }
        }
    }
}

}  // namespace calc
