#include "calc/floors/diaphragm_grid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

DiaphragmGridState& diaphragmGrid() {
    static DiaphragmGridState state;
    return state;
}

void ResetDiaphragmGrid() {
    diaphragmGrid() = DiaphragmGridState{};
}

void InitDiaphragmGrid(int16_t storey) {
    auto& plan = core::plan();
    const auto& g = core::general();
    auto& grid = diaphragmGrid().DiaphragmCellGrid;
    const int16_t level = storey;
    const int16_t maxGrid = plan.MaxGrid;
    grid.Dimension(maxGrid, maxGrid);
    grid.Fill(-1);
    const auto clearWork = [](core::JoistPanelCell& cell) {
        cell.RegionIndex = 0;
        if (cell.FloorCode == 0) cell.ShearStrength = 0;
    };
    const auto side = static_cast<std::size_t>(maxGrid) + 1;
    if (maxGrid >= 0 && plan.JoistPanelGrid.Extent(1) == side &&
        plan.JoistPanelGrid.Extent(2) == side) {
        // The level's cells are its whole row of the table: cells never written are left alone
        // when the clearing would not change them.
        plan.JoistPanelGrid.ForEachWithFirst(
            level, clearWork, [](const core::JoistPanelCell& a, const core::JoistPanelCell& b) {
                return a.RegionIndex == b.RegionIndex &&
                       std::bit_cast<uint32_t>(a.ShearStrength) ==
                           std::bit_cast<uint32_t>(b.ShearStrength);
            });
    } else {
        for (int i = 0; i <= maxGrid; ++i)
            for (int j = 0; j <= maxGrid; ++j) clearWork(plan.JoistPanelGrid(level, i, j));
    }
    // The cells up to the used extent of the grid, within the tables.
    const int lastX = std::min<int>(plan.UsedGridExtent[0], maxGrid);
    const int lastY = std::min<int>(plan.UsedGridExtent[1], maxGrid);
    for (int i = 0; i <= lastX; ++i) {
        for (int j = 0; j <= lastY; ++j) {
            const core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            if (cell.ShearStrength == -1) {
                const int32_t word = plan.GridCellMap(level, 4 * i + 1, 4 * j + 1);
                const int32_t kind =
                    core::MemberKindIs(core::kind_question::kSpecialFloorNumber, word);
                bool roofLike = false;
                if (kind >= 1) {
                    roofLike =
                        kind <= 14 && g.OtherFloorOutdoor[static_cast<std::size_t>(kind)] != 0;
                } else {
                    roofLike = core::MemberKindIs(core::kind_question::kCeilingOrRoof, word) != 0;
                }
                grid(i, j) = roofLike ? g.RoofShearStrength : g.FloorShearStrength;
            } else if (cell.FloorCode > 0) {
                grid(i, j) = cell.ShearStrength;
            }
        }
    }
}

}  // namespace calc
