#include "app/shell_utils.h"

#include "app/shell_hooks.h"
#include "edit/grid_edit.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

#include <algorithm>

namespace app {

std::string SectionNumberText(int16_t code) {
    std::string text;
    int32_t divisor = 100;
    int32_t rest = code;
    for (int i = 0; i < 3; ++i) {
        const int32_t digit = rest / divisor;  // truncates toward zero
        text += std::to_string(digit) + ".";
        rest -= digit * divisor;
        if (rest == 0) break;
        divisor /= 10;
    }
    return text;
}

std::string StoreyLabel(int level, const std::function<std::string(int)>& storeyName) {
    if (level > 4) return storeyName(level - 4) + "小屋";
    return storeyName(level);
}

void PurgeUnusedGridLines(const GridAccess& grid) {
    grid.updateExtents();
    // From the top down: a deletion only moves lines already visited, so the in-use flags of
    // the lines still to visit stay valid.
    for (int direction = 0; direction <= 1; ++direction) {
        for (int k = grid.usedExtent(direction) - 1; k >= 1; --k) {
            if (!grid.lineInUse(k, direction)) grid.deleteLine(direction, k);
        }
    }
}

namespace {

GridAccess PlanGridAccess() {
    GridAccess g;
    g.maxGrid = core::plan().MaxGrid;
    g.updateExtents = [] { calculationHooks().updateStoreyExtents(); };
    g.usedExtent = [](int direction) {
        return int{core::plan().UsedGridExtent[static_cast<std::size_t>(direction)]};
    };
    g.lineInUse = [](int line, int direction) {
        return core::plan().GridLineInUse(direction, line) != 0;
    };
    g.deleteLine = [](int direction, int line) {
        core::DeleteGridLine(static_cast<int16_t>(direction), static_cast<int16_t>(line));
    };
    return g;
}

}  // namespace

std::string StoreyLabel(int level) {
    return StoreyLabel(level, [](int k) { return core::plan().StoreyNames[k]; });
}

void PurgeUnusedGridLines() {
    PurgeUnusedGridLines(PlanGridAccess());
    core::GridNameText();
}

}  // namespace app
