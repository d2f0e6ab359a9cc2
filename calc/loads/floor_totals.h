#pragma once
// Per-storey totals of the floor division: the areas loaded with each floor kind, summed over
// the planes of a storey. The grid floor division fills them through ResetStoreyFloorTotals,
// the polygon floor division while it distributes the loads.
#include <array>
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct FloorTotals {
    // Per storey 0..4, m2.
    core::Indexed<float, 0, 4> StoreyFloorAreas;     // loaded with the storey's floor load
    core::Indexed<float, 0, 4> StoreyRoofAreas;      // roof carried with the ceiling
    core::Indexed<float, 0, 4> StoreyCeilingAreas;   // ceiling
    core::Indexed<float, 0, 4> StoreyDivisionTotal;  // roof carried without the ceiling
    // Per other floor kind 1..14 and storey 0..4, m2: indoor and outdoor kinds.
    std::array<core::Indexed<float, 0, 4>, 15> OtherFloorAreas;
    std::array<core::Indexed<float, 0, 4>, 15> OutdoorFloorAreas;
};

FloorTotals& floorTotals();
// Back to all zero.
void ResetFloorTotals();

// Zeroes the totals and adds the areas of the grid floor division of every plane to the totals
// of the plane's storey, with the load-path records of the receiving members.
void ResetStoreyFloorTotals();
// Adds the loads of one plane's tributary rectangles: per receiver, its areas by floor kind as
// load-path records, and the areas to the totals of the storey.
void SumPlaneFloorLoads(int16_t level, int16_t storey);

}  // namespace calc
