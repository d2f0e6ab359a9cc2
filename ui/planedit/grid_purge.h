#pragma once
// Deleting every grid line that nothing uses ("未使用グリッドを全て削除"): the lines below the
// highest line in use that no member of any level stands on, highest first, per direction.
#include "core/grid_defaults.h"

namespace ui::planedit {

// Over any grid tables: refreshes the use, then deletes from the top down.
void PurgeUnusedGridLines(const core::GridAccess& grid);

// On the plan model: the use from the member tables (calc::UpdateStoreyExtents and
// UpdateStoreyExtents2), lines deleted with core::DeleteGridLine (which renumbers every
// member), the shown names rebuilt.
void PurgeUnusedGridLines();

}  // namespace ui::planedit
