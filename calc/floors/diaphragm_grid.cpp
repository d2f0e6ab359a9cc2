#include "calc/floors/diaphragm_grid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/floors/panel_cells.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace cb = core::cell_bit;

// The default strength of a floor whose plan-check word is `word`: outdoor special floors,
// roofs and ceilings take the roof default, all others the floor default.
float DefaultShearStrength(int32_t word) {
    const auto& g = core::general();
    const int32_t kind = core::MemberKindIs(core::kind_question::kSpecialFloorNumber, word);
    bool roofLike = false;
    if (kind >= 1) {
        roofLike = kind <= 14 && g.OtherFloorOutdoor[static_cast<std::size_t>(kind)] != 0;
    } else {
        roofLike = core::MemberKindIs(core::kind_question::kCeilingOrRoof, word) != 0;
    }
    return roofLike ? g.RoofShearStrength : g.FloorShearStrength;
}

// The plan-check word a floor code `code` would have in cell (i, j) of the level: its kind
// bits, an Auto kind settled as the plan check settles it for a cell (a roof and ceiling on
// the top storey's level and where the storey above does not cover the cell, else a floor).
int32_t CellWordOfCode(int16_t level, int16_t code, int i, int j) {
    const auto& plan = core::plan();
    int32_t word = code & (cb::kSubKind | cb::kSpecialFloorNumber | cb::kCeiling | cb::kRoof |
                           cb::kFloor | cb::kSpecialFloor);
    if ((code & core::floor_kind::kAuto) == 0) return word;
    bool roof = false;
    if (level >= plan.TopStorey) {
        roof = true;
    } else if (level != plan.LowestStorey - 1) {
        const int32_t above = std::as_const(plan.GridCellMap)(level + 1, 4 * i + 2, 4 * j + 2);
        roof = core::MemberClassIs(cb::kOutside, above) != 0;
    }
    return word | (roof ? cb::kCeiling | cb::kRoof : cb::kFloor);
}

// Lays the level's polygon panels into the cells 0..lastX, 0..lastY that have no floor code.
void LayFloorPanels(DiaphragmGridState& state, int16_t level, int lastX, int lastY) {
    const PanelCellCover cover(level);
    cover.ForEachCoveredCell(
        level, lastX, lastY, [&](int i, int j, const std::vector<std::size_t>& touching) {
            float strength = 0;
            for (std::size_t n = 0; n < touching.size(); ++n) {
                const CoveringPanel& p = cover.Panels()[touching[n]];
                const float own = p.strength == -1
                                      ? DefaultShearStrength(CellWordOfCode(level, p.code, i, j))
                                      : p.strength;
                if (n == 0 || own < strength) strength = own;
            }
            state.DiaphragmCellGrid(i, j) = strength;
            state.PanelFloorCells(i, j) = 1;
        });
}

}  // namespace

void InitDiaphragmGrid(DiaphragmGridState& state, int16_t storey) {
    auto& plan = core::plan();
    auto& grid = state.DiaphragmCellGrid;
    const int16_t level = storey;
    const int16_t maxGrid = plan.MaxGrid;
    grid.Dimension(maxGrid, maxGrid);
    grid.Fill(-1);
    state.PanelFloorCells.Dimension(maxGrid, maxGrid);
    state.PanelFloorCells.Fill(0);
    state.PanelLevel = level;
    state.CellRegions.Dimension(maxGrid, maxGrid);
    state.CellRegions.Fill(0);
    const auto clearWork = [](core::JoistPanelCell& cell) {
        if (cell.FloorCode == 0) cell.ShearStrength = 0;
    };
    const auto side = static_cast<std::size_t>(maxGrid) + 1;
    if (maxGrid >= 0 && plan.JoistPanelGrid.Extent(1) == side &&
        plan.JoistPanelGrid.Extent(2) == side) {
        // The level's cells are its whole row of the table: cells never written are left alone
        // when the clearing would not change them.
        plan.JoistPanelGrid.ForEachWithFirst(
            level, clearWork, [](const core::JoistPanelCell& a, const core::JoistPanelCell& b) {
                return std::bit_cast<uint32_t>(a.ShearStrength) ==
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
                grid(i, j) = DefaultShearStrength(plan.GridCellMap(level, 4 * i + 1, 4 * j + 1));
            } else if (cell.FloorCode > 0) {
                grid(i, j) = cell.ShearStrength;
            }
        }
    }
    LayFloorPanels(state, level, lastX, lastY);
}

bool DiaphragmCellHasFloor(const DiaphragmGridState& state, int16_t level, int i, int j) {
    const auto& plan = core::plan();
    if (std::as_const(plan.JoistPanelGrid)(level, i, j).FloorCode != 0) return true;
    return state.PanelLevel == level && std::as_const(state.PanelFloorCells)(i, j) != 0;
}

}  // namespace calc
