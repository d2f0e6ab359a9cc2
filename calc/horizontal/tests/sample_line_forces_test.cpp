// The shipped sample houses through the calculation sequence up to the first torsion step and
// the diaphragm loads after it, with the floors divided on the grid (the polygon division of
// the allowable-stress route is not part of this run) and the steps of the member and beam
// design left out (so the wall-end forces and the beams under the walls are only roughly those
// of a full run; the balances hold whatever they are). Checked by the balances of the line forces.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/horizontal/tests/line_forces_fixture.h"
#include "core/general_items.h"
#include "core/run_error.h"

namespace {

const char* const kSampleStop = "the test stops after the first diaphragm loads";

class SampleLineForces : public loadstest::SampleSequence {
  protected:
    bool Run(const std::string& file) {
        calc::ResetCalcState();
        core::ClearCalcMessages();
        loadstest::LoadSampleHouse(file);
        bool reached = false;
        loadstest::UseGridDivisionWithoutDesign();
        auto& st = calc::calcSteps();
        st.RunDiaphragmCheck = [] {
            calc::SizeDiaphragmTables();
            calc::ComputeDiaphragmLineLoads();
        };
        st.UpdateBeamsAfterTorsion = [&reached] {
            reached = true;
            throw core::RunError(0, kSampleStop);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        return reached;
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

}  // namespace
