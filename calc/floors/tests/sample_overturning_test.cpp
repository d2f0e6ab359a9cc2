// The overturning moments of the two-storey sample against a hand calculation: the moment at
// the base is the sum of the storey forces times their heights above the base.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run.h"
#include "calc/driver/seismic_forces.h"
#include "calc/driver/snow_loads.h"
#include "calc/driver/storey_loads.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wind_forces.h"
#include "calc/floors/overturning.h"
#include "calc/floors/tests/floors_fixture.h"
#include "calc/loads/floor_totals.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "plan_geometry/grid_positions.h"

namespace {

using calc::StoreyDir4;

class TwoStoreySampleOverturning : public floorstest::FloorsFixture {
  protected:
    void SetUp() override {
        FloorsFixture::SetUp();
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
    }
};

// Storey forces of the seismic and wind steps from the sample's storey weights. The floor and
// roof areas are those typed in the general items (the upper floor carried by storey 1, the
// lower roof the part of storey 1 the upper storey does not cover), handed to the load items
// as a polygon floor division hands its totals.
TEST_F(TwoStoreySampleOverturning, BaseMomentIsTheSumOfStoreyForcesTimesHeights) {
    auto& g = core::general();
    const auto& plan = core::plan();
    ASSERT_EQ(plan.StoreyCount, 2);
    ASSERT_EQ(plan.LowestStorey, 1);
    ASSERT_EQ(plan.TopStorey, 2);
    g.Routes.PolygonFloorDivision = -1;
    if (!(g.OverturningFootingEmbedment > 0)) g.OverturningFootingEmbedment = 0.35f;

    calc::PrepareCalculation();
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    geometry::BuildGridPositions();
    auto& areas = calc::floorTotals();
    areas.StoreyFloorAreas[1] = g.FloorAreas[2];
    areas.StoreyRoofAreas[2] = g.FloorAreas[2];
    areas.StoreyRoofAreas[1] = g.FloorAreas[1] - g.FloorAreas[2];
    calc::BuildStoreyLoadItems();
    calc::ComputeSeismicForces();
    calc::ComputeWindForces(0);
    calc::Run run;
    calc::ComputeOverturning(run.Overturning);

    const auto& l = calc::loads();
    const auto& o = run.Overturning;
    // Heights of the two force levels above the base: the first floor above ground and the
    // embedment below it, then the storeys.
    const double z1 = static_cast<double>(g.StoreyHeights[0]) + g.OverturningFootingEmbedment +
                      g.StoreyHeights[1];
    const double z2 = z1 + g.StoreyHeights[2];
    ASSERT_GT(g.StoreyHeights[0], 0.0f);
    ASSERT_GT(g.StoreyHeights[2], 0.0f);
    for (int d = 0; d <= 1; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d));
        for (const bool seismic : {true, false}) {
            const auto& shear = seismic ? l.SeismicDesignShear : l.StoreyWindShear;
            const double q1 = shear[StoreyDir4(1, d)];
            const double q2 = shear[StoreyDir4(2, d)];
            ASSERT_GT(q2, 0.0);
            ASSERT_GT(q1, q2);  // the storey shears are cumulative from the top
            const double p1 = q1 - q2, p2 = q2;
            const double expected = p1 * z1 + p2 * z2;
            const float moment = seismic ? o.SeismicOverturningMoment[static_cast<size_t>(d)]
                                         : o.WindOverturningMoment[static_cast<size_t>(d)];
            EXPECT_NEAR(moment, expected, 1e-6 * expected) << (seismic ? "seismic" : "wind");
        }
    }
}

}  // namespace
