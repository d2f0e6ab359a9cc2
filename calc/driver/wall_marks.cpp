/*
 * Enters the walls of one storey into the grid cell map, drops those that overlap something
 * already there, and reports walls without a column at both ends. Ordinary walls go first, then
 * partition marks are wiped, then bearing walls follow, so a bearing wall may share cells with a
 * partition but not with another wall. Each missing support raises CalcAbort.
 */
#include "calc/driver/wall_marks.h"

#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/plan_messages.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int32_t kWallAlongX = 0x1000000;
constexpr int32_t kWallAlongY = 0x1000001;

enum class Axis { kX, kY, kDiagonal };

Axis AxisOf(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2) return Axis::kY;
    if (y1 == y2) return Axis::kX;
    return Axis::kDiagonal;
}

bool InteriorFree(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Looks at the same cells that Mark writes, which is how a wall entered earlier blocks a later
    // one.
    const auto& map = core::plan().GridCellMap;
    bool free = true;
    ForSegmentInterior(x1, y1, x2, y2, [&](int x, int y) {
        if (map(storey, x, y) != 0) free = false;
    });
    return free;
}

void Mark(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clear) {
    auto& map = core::plan().GridCellMap;
    const int32_t word = clear ? 0 : (x1 == x2 ? kWallAlongY : kWallAlongX);
    ForSegmentInterior(x1, y1, x2, y2, [&](int x, int y) { map(storey, x, y) = word; });
}

int16_t PartitionOf(const core::WallRecord& w) {
    return w.PartitionFlag;
}
int16_t PartitionOf(const core::BearingWallRecord&) {
    return 0;
}

bool ColumnAt(int16_t storey, int16_t x, int16_t y) {
    // The map has four cells to a grid step: grid point (3, 2) is cell (12, 8).
    return core::MemberClassIs(0x4000, core::plan().GridCellMap(storey, 4 * x, 4 * y)) != 0;
}

// Enters the walls of one table, removing duplicates in place.
template <class ListT>
void EnterWalls(int16_t storey, ListT& walls, int16_t& count, const std::string& word,
                bool partitionExempt) {
    const std::string missing = "壁を支える柱が有りません。 追加して下さい。";
    int16_t i = 0;
    while (i < count) {
        const auto w = walls[i];
        // Diagonal walls stay in the table, neither marked nor checked for columns.
        if (AxisOf(w.X1, w.Y1, w.X2, w.Y2) == Axis::kDiagonal) {
            ++i;
            continue;
        }
        const LineNames names = LineNamesOf(w.X1, w.Y1, w.X2, w.Y2);
        if (!InteriorFree(storey, w.X1, w.Y1, w.X2, w.Y2)) {
            // The record goes from the table, and a later save keeps it gone: say so.
            LogPlanLine(LineMessage(kWarningPrefix, storey, names,
                                    word + "は他の部材と重なるため削除しました。"));
            // Closes the gap in order and leaves i where it is, since the next record has moved
            // into this slot. The count is the plan's own, so the removal lasts.
            for (int16_t k = i; k + 1 < count; ++k) walls[k] = walls[k + 1];
            --count;
            continue;
        }
        // Marked before the column check, so an unsupported wall still occupies its cells.
        Mark(storey, w.X1, w.Y1, w.X2, w.Y2, false);
        if (!(partitionExempt && PartitionOf(w) != 0) &&
            !(ColumnAt(storey, w.X1, w.Y1) && ColumnAt(storey, w.X2, w.Y2))) {
            LogPlanLine(LineMessage(kErrorPrefix, storey, names, missing));
            ++driver().CalcAbort;
        }
        ++i;
    }
}

}  // namespace

void MarkWallsAndCheckSupports(int16_t storey) {
    auto& plan = core::plan();
    auto& walls = plan.WallTable[storey];
    EnterWalls(storey, walls, plan.WallCount[storey - 1], "壁", true);
    for (int16_t k = 0; k < plan.WallCount[storey - 1]; ++k) {
        const auto& w = walls[k];
        // Done after the whole table, so partitions still collide with ordinary walls.
        if (w.PartitionFlag == 1) Mark(storey, w.X1, w.Y1, w.X2, w.Y2, true);
    }
    EnterWalls(storey, plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1], "耐力壁",
               false);
}

}  // namespace calc
