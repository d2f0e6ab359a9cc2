#include "calc/horizontal/torsion.h"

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
    if (h.StoreyStiffness.Empty()) h.StoreyStiffness.Dimension(4, 1, 1);
    if (h.LineShears.Extent(2) == static_cast<std::size_t>(g + 1)) return;
    h.LineShears.Dimension(4, 1, g, 1, 1);
    h.LineStiffnessDi.Dimension(4, 1, 1, g, 1, 1);
    h.BeamNodeForceTable.Dimension(1, g, 4, g, 1);
}

void RunTorsionCorrection() { core::NotImplemented("RunTorsionCorrection"); }
void ComputeLineValuesForDiaphragm() { core::NotImplemented("ComputeLineValuesForDiaphragm"); }

}  // namespace calc
