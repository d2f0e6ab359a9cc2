#include "ui/planedit/grid_purge.h"

#include "calc/driver/storey_extents.h"
#include "core/levels.h"
#include "core/plan.h"
#include "edit/grid_edit.h"

namespace ui::planedit {

void PurgeUnusedGridLines(const core::GridAccess& grid) {
    grid.updateExtents();
    // From the top down: a deletion only moves lines already visited, so the in-use flags of
    // the lines still to visit stay valid.
    for (int direction = 0; direction <= 1; ++direction) {
        for (int k = grid.usedExtent(direction) - 1; k >= 1; --k) {
            if (!grid.lineInUse(k, direction)) grid.deleteLine(direction, k);
        }
    }
}

void PurgeUnusedGridLines() {
    core::GridAccess g;
    g.maxGrid = core::plan().MaxGrid;
    g.updateExtents = [] {
        calc::UpdateStoreyExtents();
        calc::UpdateStoreyExtents2();
    };
    g.usedExtent = [](int direction) {
        return int{core::plan().UsedGridExtent[static_cast<std::size_t>(direction)]};
    };
    g.lineInUse = [](int line, int direction) {
        return core::plan().GridLineInUse(direction, line) != 0;
    };
    g.deleteLine = [](int direction, int line) {
        core::DeleteGridLine(static_cast<int16_t>(direction), static_cast<int16_t>(line));
    };
    PurgeUnusedGridLines(g);
    core::GridNameText();
}

}  // namespace ui::planedit
