/*
 * Checks the snow loads and the design unit loads built from them against hand-worked values.
 * ComputeSnowLoads turns depth, unit load, percentages and roof slope into snow loads in the
 * loads() state, and BuildDesignUnitLoads combines these with the dead loads and the uses of the
 * floors. Tests that read design loads therefore run both in that order. The last index of a
 * design load is 1 for live load with snow and 2 for the same plus dead load.
 */
#include "calc/driver/snow_loads.h"

#include <gtest/gtest.h>

#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"

namespace {

using calc::DesignLoadIndex;
using calc::loads;
using calc::OtherDesignLoadIndex;

class SnowLoads : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        core::general().Routes.PolygonFloorDivision = 0;  // grid division: values rounded up to ten
    }
};

TEST_F(SnowLoads, OrdinaryAreaCarriesSnowOnlyInTheSnowPurpose) {
    auto& g = core::general();
    g.HeavySnowArea = 0;
    g.SnowDepth = 30;
    g.SnowRoofSlope = 0;
    g.StoreyUses[0] = 3;  // a roof without live load
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    const auto& l = loads();
    EXPECT_EQ(l.SnowUnitLoad, 20);
    EXPECT_EQ(l.SnowFlatFull, 600);  // S0 = 30 cm x 20
    EXPECT_EQ(l.SnowLoad, 600);      // flat roof: shape factor 1
    EXPECT_EQ(l.SnowLoadLongTerm, 0);
    EXPECT_EQ(l.SnowLoadSeismic, 0);
    EXPECT_EQ(l.SnowLoadShortTerm, 0);
    // The roof has the row above the top storey. Its use has no live load, so the 600 in purpose 5
    // is the snow alone.
    const int roof = core::plan().TopStorey + 1;
    for (int p = 0; p < calc::kLoadPurposes; ++p)
        EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(roof, p, 1)], p == 5 ? 600 : 0)
            << "purpose " << p;
}

TEST_F(SnowLoads, HeavySnowAreaWithoutUnitLoadTakesThirty) {
    auto& g = core::general();
    g.HeavySnowArea = -1;
    g.SnowUnitLoadInput = 0;
    g.SnowDepth = 100;
    g.SnowLongTermPercent = 70;
    g.SnowSeismicPercent = 35;
    g.SnowGrade = 1;
    calc::ComputeSnowLoads();
    const auto& l = loads();
    EXPECT_EQ(l.SnowUnitLoad, 30);
    EXPECT_EQ(l.SnowFlatFull, 3000);
    // 70 % of the 3000 is 2100 and 35 % is 1050. Only flat-roof values are read, so the roof slope
    // does not matter here.
    EXPECT_EQ(l.SnowFlatLongTerm, 2100);
    EXPECT_EQ(l.SnowFlatSeismic, 1050);
    EXPECT_EQ(l.SnowFlatShortTerm, 1050);  // one percentage serves both
}

TEST_F(SnowLoads, RoofShapeFactorFromTheSnowSlope) {
    auto& g = core::general();
    // The slope is a rise over ten, and the factor is the square root of the cosine of 1.5 times
    // the angle: the root of 0.3827 is 0.6186. A rise of 20 is 63.4 degrees.
    g.SnowRoofSlope = 10;  // 45 degrees: cos 67.5 degrees
    calc::ComputeSnowLoads();
    EXPECT_NEAR(loads().SnowShapeFactor, 0.6186, 0.00005);
    EXPECT_NEAR(loads().SnowRoofAngle, 45.0, 1e-4);
    g.SnowRoofSlope = 20;  // above 60 degrees: no snow stays
    calc::ComputeSnowLoads();
    EXPECT_EQ(loads().SnowShapeFactor, 0);
}

TEST_F(SnowLoads, RoofLoadPerHorizontalAreaRoundsUpToTen) {
    auto& w = core::generalPrep();
    w.RoofDeadLoad.Total = 900;
    w.CeilingDeadLoad.Total = 200;
    // Only the first slope enters the value checked: the root of 1 + 0.4 x 0.4 is 1.0770, where a
    // slope of 2 would end at 920. The ceiling adds its 200 without a slope factor.
    core::general().RoofSlopes = {4, 2};
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    EXPECT_EQ(loads().RoofDeadLoadHorizontal, 970);  // 900 x 1.0770... = 969.3
    EXPECT_EQ(loads().RoofCeilingDeadLoad, 1170);
    // Rounding to the nearest ten would give 960 here, so this value tells rounding up apart from
    // it.
    w.RoofDeadLoad.Total = 892.3f;  // 961.0...: also up to the next ten
    calc::BuildDesignUnitLoads();
    EXPECT_EQ(loads().RoofDeadLoadHorizontal, 970);
    core::general().Routes.PolygonFloorDivision = -1;  // polygon division keeps the value
    w.RoofDeadLoad.Total = 900;
    calc::BuildDesignUnitLoads();
    EXPECT_NEAR(loads().RoofDeadLoadHorizontal, 969.33, 0.01);
}

TEST_F(SnowLoads, FloorsTakeTheLiveLoadsOfTheirUse) {
    auto& g = core::general();
    auto& w = core::generalPrep();
    w.FloorDeadLoads[1].Total = 650;
    w.FloorDeadLoads[2].Total = 800;
    g.StoreyUses = {3, 0, 1, 0, 0};  // roof none, storey 1 room, storey 2 office
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    const auto& l = loads();
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(1, 0, 1)], 1800);
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(1, 1, 1)], 1300);
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(1, 2, 1)], 600);
    // Purpose 2 takes the smallest of the three live loads: 650 + 600 = 1250 on storey 1 and 800 +
    // 800 = 1600 on storey 2.
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(1, 2, 2)], 1250);
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(2, 2, 2)], 1600);
    EXPECT_EQ(l.LevelUnitLoads[2], 800);
    EXPECT_EQ(l.LevelUnitLoads[2 + 6], 1800);
    EXPECT_EQ(l.LevelUnitLoads[2 + 12], 800);
}

TEST_F(SnowLoads, PenthouseStoreyCarriesNoLiveLoadAndTheItemsStayAsEntered) {
    SetStoreys(2, 1, -1);
    auto& g = core::general();
    core::generalPrep().FloorDeadLoads[3].Total = 500;
    g.StoreyUses = {3, 0, 0, 0, 0};  // every storey a habitable room
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    const auto& l = loads();
    ASSERT_EQ(core::plan().TopStorey, 3);
    // Storey 3 has the same room use as storey 2, yet its live load is 0 in every purpose, and its
    // total is the bare dead load of 500.
    for (int p = 0; p < calc::kLoadPurposes; ++p)
        EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(3, p, 1)], 0) << "purpose " << p;
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(3, 1, 2)], 500);
    EXPECT_EQ(l.DesignUnitLoads[DesignLoadIndex(2, 1, 1)], 1300);
    EXPECT_EQ(g.StoreyUses[3], 0);  // the user's choice is kept
}

TEST_F(SnowLoads, OtherFloorKinds) {
    auto& g = core::general();
    auto& w = core::generalPrep();
    g.HeavySnowArea = -1;
    g.SnowUnitLoadInput = 30;
    g.SnowDepth = 100;
    g.SnowLongTermPercent = 70;
    g.SnowSeismicPercent = 35;
    // The items count these floors from 1 and the result tables from 0, so OtherDeadLoads[1] is
    // read back as floor 0 and OtherDeadLoads[2] as floor 1.
    w.OtherDeadLoads[1].Total = 0;  // no dead load: no live load in the table
    g.OtherFloorUses[1] = 0;
    w.OtherDeadLoads[2].Total = 400;  // an outdoor balcony
    g.OtherFloorUses[2] = 0;
    g.OtherFloorOutdoor[2] = -1;
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    const auto& l = loads();
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(0, 1, 1)], 0);
    EXPECT_EQ(l.OtherLevelUnitLoads[0 + 14], 1300);  // the use's frame load all the same
    // The outdoor floor adds snow to its live load: 2100 is 70 % of 3000, 1050 is 35 %, and
    // purpose 5 takes all 3000. Purpose 7 keeps its 600 without snow.
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(1, 1, 1)], 1300 + 2100);
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(1, 2, 1)], 600 + 1050);
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(1, 5, 1)], 1300 + 3000);
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(1, 7, 1)], 600);
    EXPECT_EQ(l.OtherDesignUnitLoads[OtherDesignLoadIndex(1, 5, 2)], 400 + 1300 + 3000);
    EXPECT_EQ(l.OtherLevelUnitLoads[1 + 42], l.SnowLoad);
}

}  // namespace
