/*
 * Holds the single HorizontalState shared by the calculation steps and sizes its tables from the
 * plan's grid capacity. After a reset the tables are empty, so they must be dimensioned again
 * before anything indexes them.
 */
#include "calc/horizontal/horizontal_state.h"

#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

HorizontalState& horizontal() {
    static HorizontalState instance;
    return instance;
}

void ResetHorizontalState() { horizontal() = HorizontalState{}; }

void DimensionHorizontalTables() {
    auto& h = horizontal();
    const int g = core::plan().GridCapacity;
    if (h.LineShears.Extent(2) == static_cast<std::size_t>(g + 1)) return;
    h.StoreyStiffness.Dimension(4, 1, 1);
    h.LineShears.Dimension(4, 1, g, 1, 1);
    h.LineStiffnessDi.Dimension(4, 1, 1, g, 1, 1);
    h.BeamNodeForceTable.Dimension(1, g, 4, g, 1);
}

void DistributeForceAlongBeams(int16_t, int16_t, int16_t, int16_t,
                               const std::array<std::array<float, 2>, 6>&, int16_t) {
    core::NotImplemented("DistributeForceAlongBeams");
}

}  // namespace calc
