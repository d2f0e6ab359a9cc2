#include "calc/driver/loads_state.h"

#include "core/general_items.h"
#include "core/plan.h"

namespace calc {

LoadsState& loads() {
    static LoadsState instance;
    return instance;
}

void ResetLoadsState() { loads() = LoadsState{}; }

float StoreyHeightOf(int storey) {
    const auto& plan = core::plan();
    const auto& g = core::general();
    if (plan.PenthouseOn && storey == plan.TopStorey) return g.PenthouseHeight;
    if (storey < 0 || storey >= static_cast<int>(g.StoreyHeights.size())) return 0;
    return g.StoreyHeights[static_cast<std::size_t>(storey)];
}

void DimensionLineTables() {
    auto& l = loads();
    const int g = core::plan().GridCapacity;
    if (l.PointLoadTable.Extent(2) == static_cast<std::size_t>(g + 1)) return;
    l.PointLoadTable.Dimension(4, 1, g);
    l.LineWallLengths.Dimension(4, 1, g, 2);
    l.StoreyWallLengths.Dimension(4, 1, 2);
    l.LineWallStrengths.Dimension(4, 1, g, 2);
    l.StoreyWallStrengths.Dimension(4, 1, 2);
    l.LineAllowableStrengths.Dimension(4, 1, g, 2);
    l.StoreyAllowableStrengths.Dimension(4, 1, 2);
    l.LineSeismicShares.Dimension(4, 1, g, 1);
    l.LineWindShares.Dimension(4, 1, g, 1);
    l.LineDrifts.Dimension(4, 1, g, 1, 1);
    l.LineInverseDriftAngles.Dimension(1, 4, 1, g, 1, 1);
}

}  // namespace calc
