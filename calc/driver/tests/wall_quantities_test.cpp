/*
 * Checks the wall quantity calculation: wall lengths required against earthquake and wind, the
 * ratios of present to required length, and the share of the storey shear that falls on a wall
 * line. The fixture sets a light building with floor areas of 100 and 60 and loads the factors.
 * Tests then change single inputs and run the step concerned on the shared state. The ratio and
 * share test writes the results of the earlier steps by hand, so it does not depend on them.
 */
#include "calc/driver/wall_quantities.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/preparation.h"
#include "core/numbers.h"

namespace {

using calc::loads;
using calc::StoreyDir3;
using calc::StoreyDir4;

class RequiredWalls : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& g = core::general();
        g.HeavySnowArea = 0;
        g.HeavyRoof = 0;
        g.SoilKind = 1;
        g.FloorAreas[1] = 100;
        g.FloorAreas[2] = 60;
        calc::SetWallQuantityFactors();
    }
};

TEST_F(RequiredWalls, SeismicLengthOfALightTwoStoreyBuilding) {
    calc::ComputeSeismicRequiredWallLengths();
    // Floor area times a factor per storey: 100 x 0.29 = 29 and 60 x 0.15 = 9.
    EXPECT_EQ(core::FormatSingleFixed(loads().SeismicRequiredWallLength[1], 2), "29.00");
    EXPECT_EQ(core::FormatSingleFixed(loads().SeismicRequiredWallLength[2], 2), "9.00");
    core::general().ShizuokaGuideline = -1;
    calc::ComputeSeismicRequiredWallLengths();
    // The guideline raises the length by a factor of 1.32: 29 x 1.32 = 38.28.
    EXPECT_EQ(core::FormatSingleFixed(loads().SeismicRequiredWallLength[1], 2), "38.28");
}

TEST_F(RequiredWalls, SoilFactorIsReadByTheSoilKind) {
    struct Case {
        int16_t soil;
        const char* length;
    };
    // Kind 3 raises the length by half, 29 x 1.5 = 43.5. Kind 13 gives the same length as kind 1.
    for (const Case c : {Case{1, "29.00"}, Case{2, "29.00"}, Case{3, "43.50"}, Case{13, "29.00"}}) {
        core::general().SoilKind = c.soil;
        // The soil kind is read here on each run, so changing it needs no new call of
        // SetWallQuantityFactors.
        calc::ComputeSeismicRequiredWallLengths();
        EXPECT_EQ(core::FormatSingleFixed(loads().SeismicRequiredWallLength[1], 2), c.length)
            << c.soil;
    }
}

TEST_F(RequiredWalls, CountedLoftsAddToTheirStoreyAndTheStoreysBelow) {
    auto& g = core::general();
    g.LoftAreas[2] = 10;
    g.LoftHeights[2] = 1.4f;
    calc::ComputeSeismicRequiredWallLengths();
    EXPECT_EQ(loads().FloorAreasWithLofts[1], 100.0f);
    // The loft counts in proportion to its height, 10 x 1.4 / 2.1 = 6.67. This equivalent area is
    // worked out even while the lofts are not counted.
    EXPECT_EQ(core::FormatSingleFixed(loads().LoftEquivalentAreas[2], 2), "6.67");
    calc::driver().LoftPresent = -1;
    calc::ComputeSeismicRequiredWallLengths();
    // Once lofts are counted, the loft of storey 2 enlarges storey 2 and storey 1 below it by the
    // same 6.67.
    EXPECT_EQ(core::FormatSingleFixed(loads().FloorAreasWithLofts[1], 2), "106.67");
    EXPECT_EQ(core::FormatSingleFixed(loads().FloorAreasWithLofts[2], 2), "66.67");
}

TEST_F(RequiredWalls, WindLengthFromTheSideAreasSummedFromTheTop) {
    auto& g = core::general();
    g.WindRequiredWallPerArea = 0.5f;
    for (int k = 0; k <= 1; ++k) {
        const float f = k == 0 ? 1.0f : 2.0f;  // the wall-quantity set twice the wind set
        SetSideArea(k, 1, 0, 0, 10 * f);
        SetSideArea(k, 2, 1, 0, 6 * f);
        SetSideArea(k, 2, 0, 0, 8 * f);
        SetSideArea(k, 3, 1, 0, 4 * f);
    }
    // With shared areas the first set is used and the doubled one ignored; at 0 the doubled set
    // applies.
    g.SharedSideAreas = -1;
    calc::ComputeWindRequiredWallLengths();
    // Storey 2 takes its own 8 and the 4 from storey 3, together 12. Storey 1 adds 10 and the 6
    // from storey 2 to that, giving 28.
    EXPECT_EQ(loads().WindRequiredWallLength[StoreyDir3(2, 0)], 0.5f * 12);
    EXPECT_EQ(loads().WindRequiredWallLength[StoreyDir3(1, 0)], 0.5f * 28);
    g.SharedSideAreas = 0;
    calc::ComputeWindRequiredWallLengths();
    EXPECT_EQ(loads().WindRequiredWallLength[StoreyDir3(1, 0)], 0.5f * 56);
}

TEST_F(RequiredWalls, PenthouseSideAreasGoToTheTopRegularStorey) {
    SetStoreys(2, 1, -1);
    auto& g = core::general();
    g.WindRequiredWallPerArea = 1;
    SetSideArea(0, 2, 0, 1, 8);
    // Four different values, 1 to 4, show in the total which entries were taken: the 2 must be
    // left out.
    for (int i = 0; i < 4; ++i) g.PenthouseSideAreas[static_cast<std::size_t>(i + 4)] = 1.0f + i;
    calc::ComputeWindRequiredWallLengths();
    // penthouse roof lower half (4) + penthouse storey upper (1) and lower half (3)
    EXPECT_EQ(loads().StoreySideAreas[StoreyDir4(2, 1)], 8 + 4 + 1 + 3);
    EXPECT_EQ(loads().WindRequiredWallLength[StoreyDir3(2, 1)], 16.0f);
}

TEST_F(RequiredWalls, FourthStoreyHasNoWallQuantity) {
    SetStoreys(4);
    core::general().WindRequiredWallPerArea = 1;
    SetSideArea(0, 4, 0, 0, 5);
    EXPECT_NO_THROW(calc::ComputeSeismicRequiredWallLengths());
    EXPECT_NO_THROW(calc::ComputeWindRequiredWallLengths());
    // The area of storey 4 still counts for storey 3 below it, although storey 4 gets no required
    // length itself.
    EXPECT_EQ(loads().WindRequiredWallLength[StoreyDir3(3, 0)], 5.0f);
}

TEST_F(RequiredWalls, RatiosAndLineSharesOfTheStoreyShears) {
    AddBearingWall(1, 1, 1, 1, 3);
    AddBearingWall(1, 3, 1, 3, 2);
    calc::UpdateStoreyExtents();
    // The line tables must be dimensioned after the extents are known and before the entries below
    // are written.
    calc::DimensionLineTables();
    auto& l = loads();
    for (int k = 0; k <= 2; ++k) {
        l.LineWallLengths(1, 1, 1, k) = 3;
        l.LineWallLengths(1, 1, 3, k) = 1;
        l.StoreyWallLengths(1, 1, k) = 4;
    }
    l.SeismicDesignShear[StoreyDir4(1, 1)] = 10000;
    l.StoreyWindShear[StoreyDir4(1, 1)] = 6000;
    l.SeismicRequiredWallLength[1] = 8;
    l.WindRequiredWallLength[StoreyDir3(1, 1)] = 2;
    calc::ComputeWallQuantityRatios();
    // Present over required length: 4 / 8 = 0.5 for the earthquake and 4 / 2 = 2 for wind.
    EXPECT_EQ(l.SeismicWallRatio[StoreyDir3(1, 1)], 0.5f);
    EXPECT_EQ(l.WindWallRatio[StoreyDir3(1, 1)], 2.0f);
    EXPECT_EQ(l.WindWallRatio[StoreyDir3(2, 1)], 0.0f);  // no walls
    calc::ComputeLineShearShares();
    // Shares follow the wall length on the line: 3 / 4 of 10000 is 7500 and 1 / 4 is 2500, which
    // add up to the whole storey shear again.
    EXPECT_EQ(l.LineSeismicShares(1, 1, 1, 0), 7500.0f);
    EXPECT_EQ(l.LineSeismicShares(1, 1, 3, 1), 2500.0f);
    EXPECT_EQ(l.LineSeismicShareSums[StoreyDir4(1, 1)], 10000.0f);
    EXPECT_EQ(l.LineWindShareSums[StoreyDir4(1, 1) + 8], 6000.0f);
}

}  // namespace
