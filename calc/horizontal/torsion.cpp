/*
 * Owns the one shared state of the horizontal calculation, sizes its tables and runs the torsion
 * correction as a fixed chain of steps. The steps take no arguments and hand their results on only
 * through that state, so their order carries the data flow. Wall stiffnesses per line and the
 * centres of gravity must already be in the state when the chain starts.
 */
#include "calc/horizontal/torsion.h"

#include "calc/horizontal/brace_end_joints.h"
#include "calc/horizontal/line_shears.h"
#include "calc/horizontal/line_totals.h"
#include "calc/horizontal/line_weights.h"
#include "calc/horizontal/line_wind.h"
#include "calc/horizontal/roof_profile.h"
#include "calc/horizontal/torsion_factors.h"
#include "core/plan.h"

namespace calc {

HorizontalState& horizontal() {
    static HorizontalState instance;
    return instance;
}

void ResetHorizontalState() {
    // Assigning over the static instance keeps references to the state itself valid, but
    // references to elements of its vectors do not survive.
    horizontal() = HorizontalState{};
}

void DimensionHorizontalTables() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int g = plan.GridCapacity;
    const int maxGrid = plan.MaxGrid;
    if (h.StoreyStiffness.Empty()) h.StoreyStiffness.Dimension(4, 1, 1);
    if (h.LineShearForces.Extent(2) == static_cast<std::size_t>(g + 1)) return;
    h.LineShearForces.Dimension(4, 1, g, 1, 1);
    h.LineCheckRatio.Dimension(4, 1, maxGrid, 1, 1);
    h.LineStiffnessDi.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionLineStiffness.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionLineSense.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionLineMoment.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionLineDistance.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionLineInertia.Dimension(4, 1, 1, g, 1, 1);
    h.TorsionCorrectionFactor.Dimension(4, 1, maxGrid, 1, 1);
    h.BeamNodeForceTable.Dimension(1, g, 4, g, 1);
}

void PrepareTorsionTables() {
    auto& h = horizontal();
    const int16_t maxGrid = core::plan().MaxGrid;
    DimensionHorizontalTables();
    h.WindAreas.Dimension(5, 1, maxGrid, 1);
    h.WindPartAreas.Dimension(5, 1, maxGrid, 1, 1, 1);
    h.LineWindAreas.Dimension(5, 1, maxGrid, 1, 1, 1);
    h.LineWindForces.Dimension(5, 1, maxGrid, 1, 1, 1);
    h.LineWindCoefficients.Dimension(5, 1, 1, 1);
    h.GridLineTotals.Dimension(4, 1, maxGrid, 1, 1);
    h.ClampedLineTotals.Dimension(4, 1, maxGrid, 1, 1);
    h.DiaphragmLineWeights.Dimension(4, 1, maxGrid, 1, 1);
    h.StoreyTorsionValues.Dimension(4, 1, 1);
    h.WeightItemHeads.Dimension(4, 1, maxGrid);
    // -1 marks an empty chain; a zero would point at item 0.
    h.WeightItemHeads.Fill(-1);
    h.WeightItemCount[0] = 0;
    // Storage is created only while the capacity is zero. Later runs reuse it, because resetting
    // the heads and the count already drops the old items.
    if (h.WeightItemCount[1] == 0) {
        h.WeightItems.Dimension(kWeightItemStep);
        h.WeightItemCount[1] = kWeightItemStep;
    }
}

void SetTorsionLoadCentres() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int axis = 0; axis <= 1; ++axis) {
            h.TorsionLoadCentre[static_cast<std::size_t>(TorsionCentreIndex(0, axis, s))] = 0;
            // For storey 2 along y this is element 2 - 1 + 4 + 8 = 13.
            h.TorsionLoadCentre[static_cast<std::size_t>(TorsionCentreIndex(1, axis, s))] =
                h.CentreOfGravity[s][static_cast<std::size_t>(axis)];
        }
    }
}

void RunTorsionCorrection() {
    PrepareTorsionTables();
    ComputeLineWeights();
    BuildRoofProfile();
    ComputeWindAreas();
    ComputeLineWindPressures();
    SumStoreyLineTotals();
    SetTorsionLoadCentres();
    // From here each step reads the one before: the stiffness step needs the load centres to
    // choose senses, the eccentricity needs the centres of rigidity, and the factors need the
    // ratios and J.
    ComputeAllLineStiffness();
    ComputeTorsionEccentricity();
    ComputeTorsionFactors();
    ComputeLineShears();
    ComputeDiaphragmLineWeights();
}

// After every diaphragm check the calculation lists the brace-end joints, which read the joint
// forces the check has just filled.
void ComputeLineValuesForDiaphragm() {
    CollectBraceEndJoints();
}

}  // namespace calc
