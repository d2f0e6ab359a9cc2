/*
 * Holds the single LoadsState and sizes its per-line tables; a reset empties them, so
 * DimensionLineTables has to run again before they are indexed.
 */
#include "calc/driver/loads_state.h"

#include "calc/driver/driver_state.h"
#include "core/plan.h"

namespace calc {

LoadsState& loads() {
    static LoadsState instance;
    return instance;
}

void ResetLoadsState() {
    loads() = LoadsState{};
}

void DimensionLineTables() {
    auto& l = loads();
    auto& d = driver();
    const int g = core::plan().GridCapacity;
    if (d.StoreyAllowableStrengths.Empty()) {
        d.LineAllowableStrengths.Dimension(4, 1, core::plan().MaxGrid, 2);
        d.StoreyAllowableStrengths.Dimension(4, 1, 2);
    }
    // Dimension takes the last index, so capacity 30 gives an extent of 31. A match keeps the
    // tables with their values; after a reset the extent differs and they are rebuilt.
    if (l.PointLoadTable.Extent(2) == static_cast<std::size_t>(g + 1)) return;
    l.PointLoadTable.Dimension(4, 1, g);
    l.LineWallLengths.Dimension(4, 1, g, 2);
    l.StoreyWallLengths.Dimension(4, 1, 2);
    l.LineWallStrengths.Dimension(4, 1, g, 2);
    l.StoreyWallStrengths.Dimension(4, 1, 2);
    l.LineSeismicShares.Dimension(4, 1, g, 1);
    l.LineWindShares.Dimension(4, 1, g, 1);
    l.LineDrifts.Dimension(4, 1, g, 1, 1);
    l.LineInverseDriftAngles.Dimension(1, 4, 1, g, 1, 1);
}

}  // namespace calc
