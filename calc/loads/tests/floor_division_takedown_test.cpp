// The real grid floor division feeding the takedown of the sample houses: the floor, roof and
// eave loads it registers all arrive at the base level.
#include <gtest/gtest.h>

#include <string>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

// Runs each sample house twice through the calculation, with the floor division and with its
// rectangles removed, and checks that the difference at the base level equals the loads the
// division registered. Run replaces three calculation steps with wrappers around the real ones.
// The last wrapper notes the loads, runs the takedown and then throws to stop the calculation,
// after which Run adds up the forces that arrived. Index 2 picks the same load case on both sides
// of the comparison.
constexpr int kDivisionCase = 2;  // G + P
const char* const kDivisionStop = "the test stops after the takedown";

class DivisionTakedown : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }
    // The takedown step set in Run holds a reference to a local variable of Run, so it must not
    // stay installed after the test.
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }

    struct Outcome {
        double floors = 0;   // case-2 loads of the division's records
        double arrived = 0;  // level-0 node forces plus the sills
        bool tookDown = false;
    };

    // One calculation up to the takedown, on the ordinary route with the grid division; with
    // divide false the division leaves every plane empty.
    Outcome Run(const std::string& file, bool divide) {
        // Results and messages of the run before are cleared first, so the second run starts
        // afresh.
        calc::ResetCalcState();
        core::ClearCalcMessages();
        loadstest::LoadSampleHouse(file);
        auto& g = core::general();
        g.TorsionMethod = 256;
        g.ColumnShareLoadPickup = -1;
        Outcome out;
        auto& st = calc::calcSteps();
        // The route flag is cleared after the real preparation, so whatever value that leaves is
        // overwritten and the grid division is used.
        st.PrepareCalculation = [](calc::Run&) {
            calc::PrepareCalculation();
            core::general().Routes.PolygonFloorDivision = 0;
        };
        // The real division runs in both cases. Setting the counts to 0 afterwards makes the later
        // steps find no rectangles, while the rest of the run stays the same.
        st.DivideFloorLoads = [divide](calc::Run&) {
            calc::DivideFloorLoads();
            if (!divide)
                for (int level = 0; level <= 8; ++level)
                    calc::floorDivision().TributaryRectCount[level] = 0;
        };
        st.TakeDownStoreyLoads = [&out](calc::Run&, int16_t mode) {
            const auto& paths = calc::loadPaths();
            // Summed before the takedown runs, so records the takedown might add are not counted
            // as floor loads.
            for (int32_t k = 0; k < paths.LoadPathCount; ++k) {
                const int16_t source = paths.LoadPathList[k].SourceCode;
                if (source == 1 || source == 2 || source == 3 || (source >= 128 && source <= 141))
                    out.floors += paths.LoadPathList[k].Loads[kDivisionCase];
            }
            calc::TakeDownStoreyLoads(mode);
            out.tookDown = true;
            // Ends the calculation here. The text comes back as an error line in the message log,
            // which the test expects.
            throw core::RunError(0, kDivisionStop);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        const auto& plan = core::plan();
        const auto& t = calc::takedown();
        // What reaches the base level is split between the nodes of the level-0 columns and the
        // sills, so both are needed for the full sum.
        for (int16_t k = 0; k < plan.ColumnCount[0]; ++k) {
            const auto& column = plan.ColumnTable[0][k];
            out.arrived += t.NodeLoadTable(kDivisionCase, 0, column.X, column.Y);
        }
        for (int16_t e = 0; e < t.SillLoadCount; ++e)
            out.arrived += t.SillLoadList[e].Loads[kDivisionCase];
        return out;
    }
};

TEST_F(DivisionTakedown, FloorLoadsOfTheDivisionReachTheBaseLevel) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        const Outcome with = Run(file, true);
        // Taken before the second run, because Run clears the messages.
        const auto lines = MessageLines();
        ASSERT_TRUE(with.tookDown) << ::testing::PrintToString(lines);
        for (const auto& line : lines) {
            // Only the line of the deliberate stop may start with the error mark.
            if (line != std::string("    Error!    ") + kDivisionStop) {
                EXPECT_EQ(line.rfind("    Error!", 0), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
        const Outcome without = Run(file, false);
        ASSERT_TRUE(without.tookDown);
        // Shows that the emptied division registers no floor loads, so the second run is a true
        // baseline.
        EXPECT_EQ(without.floors, 0);
        EXPECT_GT(with.floors, 0);
        // Loads from other sources are in both runs and cancel out in the difference. The
        // tolerance is a thousandth of the floor loads, so 0.2 for a sum of 200.
        EXPECT_NEAR(with.arrived - without.arrived, with.floors, 0.001 * with.floors);
    }
}

}  // namespace
