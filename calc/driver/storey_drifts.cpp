/*
 * Turns the shear ratios in loads() and the line shears and stiffnesses in horizontal() into
 * drifts and inverse drift angles, per storey and per grid line. Both inputs must be up to date
 * before the call, since nothing here recomputes them. Storey and line results share one grade
 * factor, which scales the stiffness side of each division.
 */
#include "calc/driver/storey_drifts.h"

#include "core/choice_lists.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

void PrepareStoreyDrifts() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    const auto& h = horizontal();
    DimensionLineTables();
    DimensionHorizontalTables();

    l.StiffnessFactorXY = {g.WallStiffnessFactor, g.WallStiffnessFactor};
    const int grade = g.SeismicGrade;
    const float gradeFactor =
        grade >= 1 && grade <= 3 ? core::choiceLists().SeismicGradeFactors[grade] : 0.0f;

    // Presets storey 1 from the entered displacement and height. The loop below overwrites this
    // when it reaches storey 1, so the preset lasts only where the lowest storey is higher.
    if (plan.StructureKind != 1) {
        for (int m = 0; m <= 1; ++m)
            for (int d = 0; d <= 1; ++d)
                for (int k = 0; k <= 2; ++k)
                    l.StoreyDrifts[DriftIndex(m, 1, d, k)] = g.SeismicDisplacement[d];
        l.DriftStoreyHeights[1] = g.FirstStoreyHeight;
    }
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        const float height = driver().BeamTopHeights[s];
        l.DriftStoreyHeights[s] = height;
        for (int d = 0; d <= 1; ++d) {
            for (int m = 0; m <= 1; ++m) {
                const float n = static_cast<float>(l.StiffnessFactorXY[m]) * gradeFactor;
                for (int k = 0; k <= 2; ++k) {
                    const int e = DriftIndex(m, s, d, k);
                    // Despite its name the entry holds the shear ratio, not a force.
                    l.StoreyShears[e] = l.SeismicShearRatio[StoreyDir4(s, d) + 8 * k];
                    l.StoreyDrifts[e] = core::SafeDivide(l.StoreyShears[e] * height, n);
                    // Height cancels out of height over drift, leaving n over the ratio. With
                    // ratio 0.8, height 2800 and n = 150 the drift is about 14.9 and the inverse
                    // angle 187.5.
                    l.InverseDriftAngles[e] = core::SafeDivide(n, l.StoreyShears[e]);
                }
            }
        }
        for (int j = 0; j <= 1; ++j) {
            for (int d = 0; d <= 1; ++d) {
                for (int ll = 0; ll <= 1; ++ll) {
                    // Lines count from 1 along the other axis, hence the extent of 1 - d for
                    // direction d.
                    for (int line = 1; line <= plan.UsedGridExtent[1 - d]; ++line) {
                        const float k =
                            h.LineStiffnessDi(s, 1 - d, 1 - d, line, j, ll) * gradeFactor;
                        const float drift =
                            core::SafeDivide(h.LineShearForces(s, d, line, j, ll), k);
                        l.LineDrifts(s, d, line, j, ll) = drift;
                        // Both entries of v receive the same angle: a drift of 14 over a height of
                        // 2800 gives 200.
                        for (int v = 0; v <= 1; ++v)
                            l.LineInverseDriftAngles(v, s, d, line, j, ll) =
                                core::SafeDivide(height, drift);
                    }
                }
            }
        }
    }
}

}  // namespace calc
