// The required wall lengths of the two-storey sample against a hand calculation from the
// general items read from the sample file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/choice_lists.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_quantities.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/preparation.h"
#include "core/numbers.h"

namespace {

using calc::loads;

// Required wall length per floor area of the wall-quantity rules outside heavy-snow areas,
// (storeys, storey) -> (light roof, heavy roof), m per m2.
const std::map<std::pair<int, int>, std::pair<double, double>>& OrdinaryFactors() {
    static const std::map<std::pair<int, int>, std::pair<double, double>> table = {
        {{1, 1}, {0.11, 0.15}}, {{2, 1}, {0.29, 0.33}}, {{2, 2}, {0.15, 0.21}},
        {{3, 1}, {0.46, 0.50}}, {{3, 2}, {0.34, 0.39}}, {{3, 3}, {0.18, 0.24}}};
    return table;
}
// In heavy-snow areas: (storeys, storey) -> (up to 1 m of snow, added per further metre).
const std::map<std::pair<int, int>, std::pair<double, double>>& SnowFactors() {
    static const std::map<std::pair<int, int>, std::pair<double, double>> table = {
        {{1, 1}, {0.25, 0.14}}, {{2, 1}, {0.43, 0.14}}, {{2, 2}, {0.33, 0.18}},
        {{3, 1}, {0.60, 0.14}}, {{3, 2}, {0.51, 0.17}}, {{3, 3}, {0.35, 0.20}}};
    return table;
}

// Heavy-snow areas are decided first, and there the roof weight plays no part. Outside them,
// storey 1 of two takes 0.29 under a light roof and 0.33 under a heavy one. A pair the tables lack
// makes at() throw, so it cannot pass as a factor of zero.
double Art46Factor(const core::GeneralItems& g, int storeys, int storey) {
    if (g.HeavySnowArea != 0) {
        const auto [base, perMetre] = SnowFactors().at({storeys, storey});
        // SnowDepth is in cm, and the excess over 100 cm is held between 0 and 1 m: 80 cm gives 0,
        // 150 cm gives 0.5 and 250 cm gives 1. Storey 1 of two at 150 cm then needs 0.43 + 0.14 x
        // 0.5 = 0.50 m per m2.
        const double over = std::min(std::max(g.SnowDepth - 100, 0) / 100.0, 1.0);
        return base + perMetre * over;
    }
    const auto [light, heavy] = OrdinaryFactors().at({storeys, storey});
    return g.HeavyRoof != 0 ? heavy : light;
}

using loadstest::TwoStoreySample;

TEST_F(TwoStoreySample, RequiredWallLengthsFollowTheGeneralItems) {
    auto& g = core::general();
    const auto& plan = core::plan();
    ASSERT_EQ(plan.StoreyCount, 2);
    ASSERT_EQ(plan.LowestStorey, 1);
    // The sample holds real items, so the comparison below compares real lengths.
    ASSERT_GT(g.FloorAreas[1], 0.0f);
    ASSERT_GT(g.FloorAreas[2], 0.0f);
    ASSERT_GT(g.WindRequiredWallPerArea, 0.0f);
    ASSERT_GT(g.SoilKind, 0);
    // SoilKind counts from 1 and the factor list from 0. The assertion above keeps a kind of 0
    // from turning into a huge unsigned index.
    const double soil =
        core::choiceLists().SoilKindFactors.at(static_cast<std::size_t>(g.SoilKind - 1));
    // k picks one of two neighbouring entries for the whole test, and the other terms step by
    // part, half and direction: part 2, half 1, direction 1 with k = 1 reads entry 1 + 4 + 12 + 24
    // = 41.
    const int k = g.SharedSideAreas != 0 ? 0 : 1;
    const auto side = [&](int part, int half, int d) {
        return static_cast<double>(
            g.SideAreas.at(static_cast<std::size_t>(k + 2 * part + 12 * half + 24 * d)));
    };
    for (const int16_t shizuoka : {0, -1}) {
        for (const int16_t lofts : {0, -1}) {
            SCOPED_TRACE("guideline " + std::to_string(shizuoka) + ", lofts " +
                         std::to_string(lofts));
            g.ShizuokaGuideline = shizuoka;
            calc::driver().LoftPresent = lofts;
            calc::SetWallQuantityFactors();
            calc::ComputeWindRequiredWallLengths();
            calc::ComputeSeismicRequiredWallLengths();
            for (int s = 1; s <= 2; ++s) {
                double area = g.FloorAreas[static_cast<std::size_t>(s)];
                // A storey counts the lofts from its own level up, so storey 1 takes those of
                // storeys 1 and 2, and storey 2 only its own. Area times height over 2.1 m gives
                // the equivalent floor area.
                if (lofts)
                    for (int j = s; j <= 2; ++j)
                        area += static_cast<double>(g.LoftAreas[static_cast<std::size_t>(j)]) *
                                g.LoftHeights[static_cast<std::size_t>(j)] / 2.1;
                const double seismic = area * Art46Factor(g, 2, s) * soil * (shizuoka ? 1.32 : 1.0);
                const float computed = loads().SeismicRequiredWallLength[s];
                EXPECT_GT(computed, 0.0f) << "storey " << s;
                EXPECT_EQ(core::FormatSingleFixed(computed, 2), core::FormatDoubleFixed(seismic, 2))
                    << "storey " << s;
                EXPECT_NEAR(computed, seismic, 1e-4 * (1 + seismic)) << "storey " << s;
                for (int d = 0; d <= 1; ++d) {
                    double sides = 0;
                    // Each storey from s up adds its own half 0 and half 1 of the part above it.
                    // Storey 1 sums (1, 0), (2, 1), (2, 0) and (3, 1), so half 1 of part 1 is not
                    // counted.
                    for (int j = s; j <= 2; ++j) sides += side(j, 0, d) + side(j + 1, 1, d);
                    const double wind = g.WindRequiredWallPerArea * sides;
                    EXPECT_GT(sides, 0.0) << "storey " << s << " direction " << d;
                    const float windComputed =
                        loads().WindRequiredWallLength[calc::StoreyDir3(s, d)];
                    EXPECT_EQ(core::FormatSingleFixed(windComputed, 2),
                              core::FormatDoubleFixed(wind, 2))
                        << "storey " << s << " direction " << d;
                    EXPECT_NEAR(windComputed, wind, 1e-4 * (1 + wind));
                }
            }
        }
    }
}

// The two-storey sample with a loft on storey 2: once the general-items check has seen the
// loft, the required lengths of storeys 1 and 2 count its equivalent area with the floor
// areas; without a loft nothing changes.
TEST_F(TwoStoreySample, ALoftFoundByTheGeneralCheckCountsInTheRequiredLengths) {
    auto& g = core::general();
    const double soil =
        core::choiceLists().SoilKindFactors.at(static_cast<std::size_t>(g.SoilKind - 1));
    for (const bool loft : {false, true}) {
        SCOPED_TRACE(loft ? "loft on storey 2" : "no loft");
        g.LoftAreas = {};
        g.LoftHeights = {};
        g.LoftAreas[2] = loft ? 8.0f : 0.0f;
        g.LoftHeights[2] = loft ? 1.4f : 0.0f;
        calc::PrepareCalculation();
        // LoftPresent is not written by hand in this test. If the loft went unnoticed,
        // FloorAreasWithLofts would stay at the plain floor areas and the comparison below would
        // fail.
        calc::CheckGeneralItems();
        ASSERT_EQ(calc::driver().InputErrorCount, 0);
        calc::ComputeSeismicRequiredWallLengths();
        // 8 m2 x 1.4 m / 2.1 m = 5.33 m2, added to both storeys because the loft lies at or above
        // each of them.
        const double added = loft ? 8.0 * 1.4 / 2.1 : 0.0;
        for (int s = 1; s <= 2; ++s) {
            const double area = g.FloorAreas[static_cast<std::size_t>(s)] + added;
            EXPECT_NEAR(loads().FloorAreasWithLofts[s], area, 1e-4 * area) << "storey " << s;
            // No 1.32 appears here, so the comparison relies on the sample having
            // ShizuokaGuideline off.
            const double length = area * Art46Factor(g, 2, s) * soil;
            EXPECT_NEAR(loads().SeismicRequiredWallLength[s], length, 1e-4 * length)
                << "storey " << s;
        }
    }
}

}  // namespace
