/*
 * Shares the storey shears of wind (case 0) and earthquake (case 1) over the wall lines. The line
 * stiffnesses, their sums and the torsion correction factors must already be in horizontal(), and
 * the storey shears in loads().
 */
#include "calc/horizontal/line_shears.h"

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

void ComputeLineShears() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const auto& l = loads();
    const auto& strength = driver().LineAllowableStrengths;
    for (int c = 0; c <= 1; ++c)
        for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
            for (int f = 0; f <= 1; ++f) {
                // The shear of direction f is carried by the lines counted along the other axis,
                // so extent, stiffness and factor are read at a, while the results are stored
                // under f.
                const int a = f ^ 1;
                const float q = c == 0 ? l.StoreyWindShear[StoreyDir4(s, f)]
                                       : l.SeismicDesignShear[StoreyDir4(s, f)];
                for (int b = 0; b <= 1; ++b) {
                    float& total = h.StoreyLineShearTotals[static_cast<std::size_t>(
                        TorsionStoreyIndex(s, f, c, b))];
                    const float sumDi =
                        h.TorsionSumDi[static_cast<std::size_t>(TorsionSumIndex(s, a, a, c, b))];
                    total = 0;
                    for (int k = 1; k <= plan.UsedGridExtent[static_cast<std::size_t>(a)]; ++k) {
                        // With q = 1000, a factor of 1.1 and a Di of 2 out of 10, the line takes
                        // 220.
                        const auto share = static_cast<float>(
                            static_cast<double>(q) * h.TorsionCorrectionFactor(s, a, k, c, b) *
                            h.LineStiffnessDi(s, a, a, k, c, b));
                        const float shear = core::SafeDivide(share, sumDi);
                        h.LineShearForces(s, f, k, c, b) = shear;
                        // Factors above 1 can make this total larger than the storey shear itself.
                        total += shear;
                        h.LineCheckRatio(s, f, k, c, b) =
                            core::SafeDivide(shear, strength(s, f, k, b));
                    }
                }
            }
}

}  // namespace calc
