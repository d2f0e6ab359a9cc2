// The shipped sample houses through the calculation sequence up to the first torsion step and
// the diaphragm loads after it (sample_torsion_run.h; the balances hold whatever the left-out
// steps would change). Checked by the balances of the line forces.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/tests/sample_fixture.h"
#include "calc/horizontal/tests/line_forces_fixture.h"
#include "calc/horizontal/tests/sample_torsion_run.h"
#include "core/general_items.h"

namespace {

class SampleLineForces : public loadstest::SampleSequence {
  protected:
    static bool Run(const std::string& file, bool ownRoute = false) {
        return horizontaltest::RunSampleToFirstDiaphragmLoads(file, ownRoute);
    }
};

TEST_F(SampleLineForces, LineForcesBalanceOnBothSamples) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        const bool reached = Run(file);
        ASSERT_TRUE(reached) << ::testing::PrintToString(MessageLines());
        ASSERT_NE(core::general().Routes.AllowableStressRoute, 0);
        horizontaltest::ExpectLineForceBalances();
    }
}

// The same on the houses' own route: floors divided on their polygon panels, members and beams
// designed, the whole diaphragm check.
TEST_F(SampleLineForces, LineForcesBalanceOnTheSamplesOwnRoute) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        const bool reached = Run(file, true);
        ASSERT_TRUE(reached) << ::testing::PrintToString(MessageLines());
        ASSERT_NE(core::general().Routes.PolygonFloorDivision, 0);
        horizontaltest::ExpectLineForceBalances();
    }
}

}  // namespace
