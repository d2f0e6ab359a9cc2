/*
 * Computes the required wall lengths against earthquake and wind, compares them with the existing
 * lengths, and spreads the storey shears over the grid lines. ComputeWallQuantityRatios divides by
 * the results of both required-length functions, so those must run first. ComputeLineShearShares
 * is independent of them but needs the seismic and wind storey shears already in loads(). Inputs
 * come from the general items and the plan, and everything is written back to loads().
 */
#include "calc/driver/wall_quantities.h"

#include <algorithm>

#include "core/choice_lists.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Highest storey of the wall-quantity tables.
constexpr int kLastWallQuantityStorey = 3;

// The result also bounds the index into the local array of four in
// ComputeSeismicRequiredWallLengths.
int LastCheckedStorey() {
    return std::min<int>(core::plan().StoreyCount, kLastWallQuantityStorey);
}

float SoilFactor() {
    // SoilKind counts from 1, the factor list from 0.
    const auto& factors = core::choiceLists().SoilKindFactors;
    return factors[core::CheckedIndex(core::general().SoilKind - 1, factors.size())];
}

}  // namespace

void ComputeSeismicRequiredWallLengths() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    const int last = LastCheckedStorey();
    // The flags are reduced to 0 or 1 because they take part in the factor index.
    const int snow = g.HeavySnowArea != 0 ? 1 : 0;
    const int heavy = g.HeavyRoof != 0 ? 1 : 0;
    std::array<float, 4> unit{};
    // The rules hold one to three storeys; a building of more has no factor (0).
    for (int s = plan.LowestStorey; s <= last; ++s)
        l.UnitWallLengths[s] = plan.StoreyCount <= kLastWallQuantityStorey
                                   ? driver().WallQuantityFactors.at(static_cast<std::size_t>(
                                         WallQuantityFactorIndex(plan.StoreyCount, s, heavy, snow)))
                                   : 0.0f;
    for (int s = plan.LowestStorey; s <= last; ++s) {
        // The soil and guideline factors go only into the local value; UnitWallLengths keeps the
        // plain table factor. With the guideline the length grows by 1.2 x 1.1 = 1.32.
        float u = SoilFactor() * l.UnitWallLengths[s];
        if (g.ShizuokaGuideline) u = u * 1.2f * 1.1f;
        unit[static_cast<std::size_t>(s)] = u;
        // A loft counts in proportion to its height over 2.1: height 1.4 with area 6 counts as 4.
        // This loop must finish before the next one, which reads the lofts of higher storeys as
        // well.
        l.LoftEquivalentAreas[s] = g.LoftHeights[static_cast<std::size_t>(s)] / 2.1f *
                                   g.LoftAreas[static_cast<std::size_t>(s)];
    }
    for (int s = plan.LowestStorey; s <= last; ++s) {
        l.FloorAreasWithLofts[s] = g.FloorAreas[static_cast<std::size_t>(s)];
        // The lofts count once the general-items check has found one.
        if (driver().LoftPresent != 0)
            for (int j = s; j <= last; ++j) l.FloorAreasWithLofts[s] += l.LoftEquivalentAreas[j];
        // The lofts of the storey itself and of those above are included here. With floor area 50,
        // lofts of 4 and 2 and a unit length of 0.3, the result is 56 x 0.3 = 16.8.
        l.SeismicRequiredWallLength[s] =
            l.FloorAreasWithLofts[s] * unit[static_cast<std::size_t>(s)];
    }
}

void ComputeWindRequiredWallLengths() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    // Set 0 is the one ComputeWindForces reads; set 1 is used here unless the areas are shared.
    const int k = g.SharedSideAreas != 0 ? 0 : 1;
    const int n = plan.StoreyCount;
    const auto side = [&](int part, int half, int d) {
        return g.SideAreas.at(core::SideAreaIndex(k, part, half, d));
    };
    const auto penthouse = [&](int part, int half, int d) {
        return g.PenthouseSideAreas.at(static_cast<std::size_t>(part + 2 * half + 4 * d));
    };
    for (int d = 0; d <= 1; ++d) {
        for (int s = n; s >= plan.LowestStorey; --s)
            l.StoreySideAreas[StoreyDir4(s, d)] = side(s, 0, d) + side(s + 1, 1, d);
        // The penthouse areas are booked on the highest regular storey, so through the running sum
        // they reach every storey below it.
        if (plan.PenthouseOn)
            l.StoreySideAreas[StoreyDir4(n, d)] +=
                penthouse(1, 1, d) + penthouse(0, 0, d) + penthouse(0, 1, d);
        float sum = 0;
        // Runs from the top down because a storey resists the wind on everything above it too. A
        // fourth storey gets no required length but still adds its area to the sum.
        for (int s = n; s >= plan.LowestStorey; --s) {
            sum += l.StoreySideAreas[StoreyDir4(s, d)];
            l.CumulativeSideAreas[StoreyDir4(s, d)] = sum;
            if (s <= kLastWallQuantityStorey)
                l.WindRequiredWallLength[StoreyDir3(s, d)] = g.WindRequiredWallPerArea * sum;
        }
    }
}

void ComputeWallQuantityRatios() {
    auto& l = loads();
    DimensionLineTables();
    for (int s = 1; s <= kLastWallQuantityStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            const float existing = l.StoreyWallLengths(s, d, 2);
            // The wind requirement differs by direction, while the seismic one is a single value
            // per storey.
            l.WindWallRatio[StoreyDir3(s, d)] =
                core::SafeDivide(existing, l.WindRequiredWallLength[StoreyDir3(s, d)]);
            l.SeismicWallRatio[StoreyDir3(s, d)] =
                core::SafeDivide(existing, l.SeismicRequiredWallLength[s]);
        }
    }
}

void ComputeLineShearShares() {
    auto& l = loads();
    const auto& plan = core::plan();
    DimensionLineTables();
    const int lines = driver().UsedGridExtentMax;
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            const float seismic = l.SeismicDesignShear[StoreyDir4(s, d)];
            const float wind = l.StoreyWindShear[StoreyDir4(s, d)];
            for (int t = 0; t <= 1; ++t) {
                // Four storeys in two directions take eight places, so the second value of t
                // starts at offset 8.
                const int sum = StoreyDir4(s, d) + 8 * t;
                l.LineSeismicShareSums[sum] = 0;
                l.LineWindShareSums[sum] = 0;
                const float storeyLength = l.StoreyWallLengths(s, d, t);
                for (int line = 1; line <= lines; ++line) {
                    const float length = l.LineWallLengths(s, d, line, t);
                    // Each line carries shear in proportion to its wall length: 3 of 12 in a
                    // storey with shear 60 gives 15.
                    l.LineSeismicShares(s, d, line, t) =
                        core::SafeDivide(seismic * length, storeyLength);
                    l.LineWindShares(s, d, line, t) = core::SafeDivide(wind * length, storeyLength);
                    l.LineSeismicShareSums[sum] += l.LineSeismicShares(s, d, line, t);
                    l.LineWindShareSums[sum] += l.LineWindShares(s, d, line, t);
                }
            }
        }
    }
}

}  // namespace calc
