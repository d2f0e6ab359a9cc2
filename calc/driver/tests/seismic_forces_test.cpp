/*
 * Checks the seismic force step against hand calculations on small models. The fixture sets
 * heights, coefficients and storey weights; most tests change a few items, run
 * ComputeSeismicForces and read the results from the state that loads() returns. The shear ratios
 * are a second step that divides the design shears by wall strengths, so it needs the forces
 * first. The zone section only rearranges those ratios and is tested on ratios written by hand.
 */
#include "calc/driver/seismic_forces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/numbers.h"

namespace {

using calc::loads;
using calc::StoreyDir4;
using calc::WeightIndex;

class Seismic : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& g = core::general();
        g.EaveHeight = 5.5f;
        g.MaxHeight = 6.5f;  // H = 6 m
        g.BaseShearCoefficient = 0.2f;
        g.SeismicZoneFactor = 1.0f;
        g.SeismicGrade = 1;
        SetWeights(1, 60000);
        SetWeights(2, 40000);
    }
    static void SetWeights(int storey, float seismic) {
        auto& w = loads().StoreyWeights;
        w[WeightIndex(storey, 0, 0)] = w[WeightIndex(storey, 0, 1)] = seismic;
    }
};

TEST_F(Seismic, NaturalPeriodOfATimberBuilding) {
    calc::ComputeSeismicForces();
    EXPECT_EQ(loads().BuildingHeight, 6.0f);
    EXPECT_EQ(core::FormatSingleFixed(loads().NaturalPeriod, 3), "0.180");
}

TEST_F(Seismic, NaturalPeriodOfAMixedStructure) {
    SetStoreys(2, 2);  // concrete first storey, timber storey 2
    auto& g = core::general();
    g.EaveHeight = 8.0f;
    g.MaxHeight = 10.0f;                     // H = 9 m, roof half 1 m
    calc::driver().StoreyHeights[2] = 5.0f;  // timber part 5 + 1 = 6 m
    calc::ComputeSeismicForces();
    EXPECT_EQ(loads().TimberPartHeight, 6.0f);
    // The period is 0.02 s per metre of the whole height plus 0.01 s per metre of the timber part:
    // 0.02 x 9 + 0.01 x 6 = 0.24 s.
    EXPECT_EQ(core::FormatSingleFixed(loads().NaturalPeriod, 3), "0.240");
}

TEST_F(Seismic, LowestStoreyHasAiOfOne) {
    EXPECT_EQ(calc::AiDistribution(1.0f, 0.18f), 1.0f);
    calc::ComputeSeismicForces();
    const auto& l = loads();
    EXPECT_EQ(l.WeightRatioAlpha[1], 1.0f);
    EXPECT_EQ(l.AiValues[StoreyDir4(1, 0)], 1.0f);
    // Storey 2 holds 40000 of the 100000 N. The 0.36 / 1.54 below is 2T / (1 + 3T) for T = 0.18 s,
    // which gives an Ai of about 1.276.
    EXPECT_NEAR(l.WeightRatioAlpha[2], 0.4f, 1e-6);
    // 1 + (1 / sqrt 0.4 - 0.4) x 0.36 / 1.54
    EXPECT_NEAR(l.AiValues[StoreyDir4(2, 1)], 1.0 + (1.0 / std::sqrt(0.4) - 0.4) * 0.36 / 1.54,
                1e-5);
    EXPECT_NEAR(l.SeismicStoreyShear[StoreyDir4(1, 0)], 100000 * 0.2, 1e-2);
}

TEST_F(Seismic, UserAiAboveTheThresholdIsUsed) {
    struct Case {
        float input;
        bool used;
    };
    // The limit itself does not count as input: 0.0001 falls back to the computed Ai, as a
    // negative value does, while 0.00011 is taken.
    for (const Case c :
         {Case{0.0001f, false}, Case{0.00011f, true}, Case{-2.0f, false}, Case{1.3f, true}}) {
        core::general().AiInputs[StoreyDir4(2, 0)] = c.input;
        calc::ComputeSeismicForces();
        const auto& l = loads();
        if (c.used)
            EXPECT_EQ(l.AiValues[StoreyDir4(2, 0)], c.input);
        else
            EXPECT_EQ(l.AiValues[StoreyDir4(2, 0)], l.ComputedAiValues[StoreyDir4(2, 0)])
                << c.input;
    }
}

TEST_F(Seismic, PenthouseTakesTheZoneFactor) {
    SetStoreys(2, 1, -1);
    SetWeights(3, 5000);
    auto& g = core::general();
    g.SeismicZoneFactor = 0.9f;
    g.BaseShearCoefficient = 0.3f;
    calc::ComputeSeismicForces();
    // The base shear coefficient of 0.3 plays no part for a penthouse without a user Ai. With the
    // Ai of 2.0 set below, the product becomes 0.3 x 0.9 x 2.0 = 0.54.
    EXPECT_EQ(loads().SeismicShearCoefficient[StoreyDir4(3, 0)], 0.9f);
    EXPECT_EQ(loads().SeismicShearCoefficient[StoreyDir4(3, 1)], 0.9f);
    g.AiInputs[StoreyDir4(3, 1)] = 2.0f;  // a user Ai keeps the ordinary coefficient
    calc::ComputeSeismicForces();
    EXPECT_NEAR(loads().SeismicShearCoefficient[StoreyDir4(3, 1)], 0.3 * 0.9 * 2.0, 1e-6);
}

TEST_F(Seismic, AddedForcesRaiseTheDesignShear) {
    // The input is in kN and the shears in N, so 2.0 adds 2000. The force stays on storey 2 and
    // does not pass down into the design shear of storey 1.
    core::general().AddedSeismicForces[2] = 2.0f;
    calc::ComputeSeismicForces();
    const auto& l = loads();
    EXPECT_EQ(l.SeismicDesignShear[StoreyDir4(2, 0)] - l.SeismicStoreyShear[StoreyDir4(2, 0)],
              2000.0f);
    EXPECT_EQ(l.SeismicDesignShear[StoreyDir4(1, 0)], l.SeismicStoreyShear[StoreyDir4(1, 0)]);
}

TEST_F(Seismic, ShearRatiosUseAllowableStrengthsFromTheSecondPassOnTheRoute) {
    calc::ComputeSeismicForces();
    calc::DimensionLineTables();
    auto& l = loads();
    for (int k = 0; k <= 2; ++k) {
        l.StoreyWallStrengths(1, 0, k) = 40000;
        calc::driver().StoreyAllowableStrengths(1, 0, k) = 20000;
    }
    const float q = l.SeismicDesignShear[StoreyDir4(1, 0)];
    core::general().Routes.AllowableStressRoute = 1;
    calc::ComputeSeismicShearRatios(0);
    EXPECT_EQ(l.SeismicShearRatio[StoreyDir4(1, 0)], q / 40000);
    calc::ComputeSeismicShearRatios(1);
    EXPECT_EQ(l.SeismicShearRatio[StoreyDir4(1, 0)], q / 20000);
    // Ratios lie in blocks of eight, four storeys by two directions, one block per kind. Kind 2
    // stays on the wall strengths even in the second pass.
    EXPECT_EQ(l.SeismicShearRatio[StoreyDir4(1, 0) + 16], q / 40000);  // design multiplier kind
    core::general().Routes.AllowableStressRoute = 0;
    calc::ComputeSeismicShearRatios(1);
    EXPECT_EQ(l.SeismicShearRatio[StoreyDir4(1, 0) + 8], q / 40000);
}

// The zoning section's rows: storey by storey the two senses of X, then of Y; the design
// multiplier's ratios are not among them.
TEST_F(Seismic, ZoneSectionListsBothSensesOfEachDirectionPerStorey) {
    auto& l = loads();
    // Each value spells its own indices, so storey 2 must read 200, 201, 210, 211, and a 202 or
    // 212 would show a ratio of kind 2 slipping in.
    for (int s = 1; s <= 4; ++s)
        for (int d = 0; d <= 1; ++d)
            for (int k = 0; k <= 2; ++k)
                l.SeismicShearRatio[StoreyDir4(s, d) + 8 * k] =
                    static_cast<float>(100 * s + 10 * d + k);
    const datafile::ZoneRatioRows rows = calc::ZoneSectionRatios();
    for (int s = 1; s <= 4; ++s) {
        const float b = static_cast<float>(100 * s);
        EXPECT_EQ(rows[static_cast<std::size_t>(s - 1)],
                  (std::array<float, 4>{b, b + 1, b + 10, b + 11}))
            << s;
    }
}

}  // namespace
