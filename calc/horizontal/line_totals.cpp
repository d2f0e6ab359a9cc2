/*
 * Condenses GridLineTotals into storey totals and into the loads of the group-2 diaphragm lines.
 * Loads outside the outermost wall lines are first gathered onto those lines, then the load
 * between two diaphragm lines is gathered onto the lower one. The results are added to what the
 * tables already hold, so these must start at zero, and the wall and diaphragm line bounds must be
 * known before.
 */
#include "calc/horizontal/line_totals.h"

#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/torsion.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int kDiaphragmGroup = 2;

std::size_t Bound(int s, int d) {
    return static_cast<std::size_t>(WallLineBoundIndex(kDiaphragmGroup, s, d));
}

}  // namespace

void SumStoreyLineTotals() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int c = 0; c <= 1; ++c)
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int d = 0; d <= 1; ++d)
                for (int j = 0; j <= plan.UsedGridExtent[static_cast<std::size_t>(d)]; ++j)
                    for (int side = 0; side <= 1; ++side) {
                        float& total = h.StoreyTorsionValues(s, d, c);
                        total = static_cast<float>(total + h.GridLineTotals(s, d, j, side, c));
                    }
}

void ComputeDiaphragmLineWeights() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
        for (int d = 0; d <= 1; ++d) {
            const int first = h.FirstWallLine[Bound(s, d)];
            const int last = h.LastWallLine[Bound(s, d)];
            for (int side = 0; side <= 1; ++side)
                for (int j = 0; j <= plan.UsedGridExtent[static_cast<std::size_t>(d)]; ++j)
                    for (int c = 0; c <= 1; ++c) {
                        const double load = h.GridLineTotals(s, d, j, side, c);
                        if (first < j && j < last) {
                            h.ClampedLineTotals(s, d, j, side, c) = static_cast<float>(load);
                        } else {
                            float& onto =
                                h.ClampedLineTotals(s, d, j <= first ? first : last, side, c);
                            onto = static_cast<float>(onto + load);
                        }
                    }
        }
    for (int c = 0; c <= 1; ++c)
        for (int s = TopStoreyForForces(); s >= plan.LowestStorey; --s)
            for (int d = 0; d <= 1; ++d) {
                const int last = h.LastWallLine[Bound(s, d)];
                for (int l = h.FirstDiaphragmLine[Bound(s, d)];
                     l <= h.LastDiaphragmLine[Bound(s, d)]; ++l) {
                    // An unflagged line gets no weight of its own; its load is picked up by the
                    // flagged line before it.
                    if (h.DiaphragmLineFlags(kDiaphragmGroup, s, d, l) == 0) continue;
                    for (int part = 0; part <= 1; ++part)
                        h.DiaphragmLineWeights(s, d, l, part, c) +=
                            h.ClampedLineTotals(s, d, l, part, c);
                    for (int m = l + 1; m <= last; ++m) {
                        if (h.DiaphragmLineFlags(kDiaphragmGroup, s, d, m) != 0) break;
                        h.DiaphragmLineWeights(s, d, l, 1, c) +=
                            h.ClampedLineTotals(s, d, m, 0, c) + h.ClampedLineTotals(s, d, m, 1, c);
                    }
                }
            }
}

}  // namespace calc
