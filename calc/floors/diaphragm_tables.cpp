/*
 * Keeps the results of the diaphragm check in one shared instance, created on first use and
 * reached by reference. Sizing reads the top storey and grid limit of the current plan, so it has
 * to run again when either changes, and before results are stored.
 */
#include "calc/floors/diaphragm_tables.h"

#include "calc/horizontal/diaphragm_loads.h"
#include "core/plan.h"

namespace calc {

DiaphragmTables& diaphragmTables() {
    static DiaphragmTables instance;
    return instance;
}

void ResetDiaphragmTables() {
    diaphragmTables() = DiaphragmTables{};
}

void SizeDiaphragmTables() {
    auto& t = diaphragmTables();
    const int16_t top = TopStoreyForForces();
    const int16_t maxGrid = core::plan().MaxGrid;
    // The bounds given to Dimension are last indices, not counts: 31 slots means 0..30.
    constexpr int lastSlot = kDiaphragmUnitShearSlots - 1;
    t.DiaphragmLineLoads.Dimension(top, 1, maxGrid, 1, 1, 1);
    t.DiaphragmLoadTotals.Dimension(top, 1, 1, 1);
    t.DiaphragmEndShears.Dimension(top, 1, maxGrid, 1, 1, 1);
    t.JointForces.Dimension(top, 1, maxGrid);
    t.DiaphragmCapacity.Dimension(top, 1, maxGrid);
    t.DiaphragmUnitShears.Dimension(top, 1, maxGrid, lastSlot);
    t.DiaphragmSegmentLengths.Dimension(top, 1, maxGrid, lastSlot);
    t.DiaphragmSegmentCapacities.Dimension(top, 1, maxGrid, lastSlot);
    t.DiaphragmSpans.Dimension(top, 1, maxGrid);
    t.DiaphragmMaxUnitShears.Dimension(top, 1, maxGrid);
    t.DiaphragmMf.Dimension(top, 1, maxGrid, 1, 1);
    t.DiaphragmMfMax.Dimension(top, 1, maxGrid);
    t.DiaphragmDepths.Dimension(top, 1, maxGrid);
    const auto storeys = static_cast<std::size_t>(top < 0 ? 1 : top + 1);
    // Regions count from 1, so each storey starts with one blank entry. A top storey of 3 gives
    // four lists; a negative one still gives one.
    t.DiaphragmRegions.assign(storeys, std::vector<DiaphragmRegion>(1));
    t.DiaphragmRegionCount.assign(storeys, 0);
    t.FrameLinesX.clear();
    t.FrameLinesY.clear();
}

}  // namespace calc
