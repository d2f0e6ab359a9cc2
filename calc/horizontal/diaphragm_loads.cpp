/*
 * Builds the loads and shears of each floor diaphragm from the wall-line shears of the torsion
 * pass. ComputeDiaphragmLineLoads first moves shears from above that miss the diaphragm onto its
 * end lines; StoreyDiaphragm then adds the storey's own share, sums the totals and carries the
 * shear from line to line. Both steps add into diaphragmTables(), so those tables must start at
 * zero for each pass, and the first step must come before the totals are summed.
 */
#include "calc/horizontal/diaphragm_loads.h"

#include <vector>

#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int kDiaphragmLineGroup = 2;

std::size_t LineBound(int s, int f) {
    return static_cast<std::size_t>(WallLineBoundIndex(kDiaphragmLineGroup, s, f));
}

float StoreyShearTotal(int s, int direction, int c, int b) {
    return horizontal()
        .StoreyLineShearTotals[static_cast<std::size_t>(TorsionStoreyIndex(s, direction, c, b))];
}

// The shears of the storey above's diaphragm lines beyond this storey's diaphragm, onto its end
// lines.
void AddShearsBeyondDiaphragm() {
    const auto& h = horizontal();
    const auto& plan = core::plan();
    auto& t = diaphragmTables();
    for (int c = 0; c <= 1; ++c)
        for (int e = plan.TopStorey - 1; e >= plan.LowestStorey; --e)
            for (int f = 0; f <= 1; ++f) {
                const int first = h.FirstDiaphragmLine[LineBound(e, f)];
                const int last = h.LastDiaphragmLine[LineBound(e, f)];
                for (int j = 0; j <= plan.UsedGridExtent[static_cast<std::size_t>(f)]; ++j) {
                    if (h.DiaphragmLineFlags(kDiaphragmLineGroup, e + 1, f, j) == 0) continue;
                    for (int b = 0; b <= 1; ++b) {
                        const float shear = h.LineShearForces(e + 1, 1 - f, j, c, b);
                        if (j < first)
                            t.DiaphragmLineLoads(e, f, first, 0, c, b) += shear;
                        else if (j > last)
                            t.DiaphragmLineLoads(e, f, last, 0, c, b) += shear;
                    }
                }
            }
}

void StoreyDiaphragm(int c, int s, int f) {
    const auto& h = horizontal();
    const auto& plan = core::plan();
    auto& t = diaphragmTables();
    const int first = h.FirstDiaphragmLine[LineBound(s, f)];
    const int last = h.LastDiaphragmLine[LineBound(s, f)];
    std::vector<int> lines;
    for (int j = first; j <= last; ++j)
        if (h.DiaphragmLineFlags(kDiaphragmLineGroup, s, f, j) != 0) lines.push_back(j);
    const int direction = 1 - f;
    const bool belowTop = s < plan.TopStorey;
    const float weight = h.StoreyTorsionValues(s, f, c);
    for (int b = 0; b <= 1; ++b) {
        float share = StoreyShearTotal(s, direction, c, b);
        // The total of a storey includes what comes from above, so the difference is the force
        // entering at this level. Totals of 50000 and 30000 leave 20000, of which a line with
        // weight 3 out of 12 takes 5000.
        if (belowTop) share = share - StoreyShearTotal(s + 1, direction, c, b);
        for (int j : lines) {
            const auto product = static_cast<float>(static_cast<double>(share) *
                                                    h.DiaphragmLineWeights(s, f, j, 0, c));
            float& load = t.DiaphragmLineLoads(s, f, j, 0, c, b);
            load += core::SafeDivide(product, weight);
            if (belowTop) load += h.LineShearForces(s + 1, direction, j, c, b);
        }
        // Part 1 is the load on the span from a line to the next one in the list, so the last line
        // has none.
        for (std::size_t g = 0; g + 1 < lines.size(); ++g) {
            const int j = lines[g];
            const auto product = static_cast<float>(static_cast<double>(share) *
                                                    h.DiaphragmLineWeights(s, f, j, 1, c));
            t.DiaphragmLineLoads(s, f, j, 1, c, b) = core::SafeDivide(product, weight);
        }
        float& total = t.DiaphragmLoadTotals(s, f, c, b);
        for (int j : lines)
            for (int part = 0; part <= 1; ++part)
                total += t.DiaphragmLineLoads(s, f, j, part, c, b);
        // The line's reaction plus the shear carried from the previous index, less the line load,
        // gives end 0; taking off the span load gives end 1. Reaction 8000 with loads 2000 and
        // 9000 gives 6000 and -3000, and a last line with reaction 7000 and load 4000 closes at 0.
        // Unflagged indices are visited too, since each step reads the one before.
        for (int o = first; o <= last; ++o) {
            const double before = o > 0 ? t.DiaphragmEndShears(s, f, o - 1, c, b, 1) : 0.0;
            const double low = static_cast<double>(h.LineShearForces(s, direction, o, c, b)) +
                               before - static_cast<double>(t.DiaphragmLineLoads(s, f, o, 0, c, b));
            t.DiaphragmEndShears(s, f, o, c, b, 0) = low;
            t.DiaphragmEndShears(s, f, o, c, b, 1) =
                low - static_cast<double>(t.DiaphragmLineLoads(s, f, o, 1, c, b));
        }
    }
}

}  // namespace

int16_t TopStoreyForForces() {
    const auto& plan = core::plan();
    return core::general().PenthouseDiaphragmCheck != 0 ? plan.TopStorey : plan.StoreyCount;
}

void ComputeDiaphragmLineLoads() {
    const auto& plan = core::plan();
    AddShearsBeyondDiaphragm();
    for (int c = 0; c <= 1; ++c)
        for (int s = TopStoreyForForces(); s >= plan.LowestStorey; --s)
            for (int f = 0; f <= 1; ++f) StoreyDiaphragm(c, s, f);
}

}  // namespace calc
