// The shipped sample houses through the calculation sequence up to the first floor-diaphragm
// check, run for real (floors divided on the grid, member and beam design left out, as in the
// line-force sample test). Checked by what must hold whatever the forces are: every band's Qa
// is the sum of its listed section capacities, TN1 follows its rule, no internal error is
// logged, and the joint list holds one entry per pair of diaphragm lines. The samples keep the
// default unit shear strengths at 0, so the test gives them values.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/floors/floor_checks.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/run_error.h"
#include "datafile/output_file.h"

namespace {

const char* const kDiaphragmSampleStop = "the test stops after the first diaphragm check";

class SampleDiaphragm : public loadstest::SampleSequence {
  protected:
    bool Run(const std::string& file) {
        calc::ResetCalcState();
        core::ClearCalcMessages();
        loadstest::LoadSampleHouse(file);
        bool reached = false;
        // The samples leave the default unit shear strengths of floors and roofs at 0.
        core::general().FloorShearStrength = 1960;
        core::general().RoofShearStrength = 980;
        loadstest::UseGridDivisionWithoutDesign();
        auto& st = calc::calcSteps();
        st.ComputeLineValuesForDiaphragm = [&reached](calc::Run&) {
            reached = true;
            throw core::RunError(0, kDiaphragmSampleStop);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        return reached;
    }
};

TEST_F(SampleDiaphragm, BandsAndJointsHoldOnBothSamples) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Run(file)) << ::testing::PrintToString(MessageLines());
        for (const std::string& l : MessageLines())
            EXPECT_EQ(l.find("致命的エラー"), std::string::npos) << l;
        const auto& plan = core::plan();
        const auto& h = calc::horizontal();
        const auto& t = calc::diaphragmTables();
        const bool pullOut = core::general().BeamJointPullOut != 0;
        std::size_t pairs = 0;
        int bands = 0;
        for (int16_t s = plan.LowestStorey; s <= calc::TopStoreyForForces(); ++s)
            for (int16_t d = 0; d <= 1; ++d) {
                const auto e = static_cast<int16_t>(1 - d);
                int16_t previous = -1;
                for (int16_t i = calc::DiaphragmFirstLine(s, e); i <= calc::DiaphragmLastLine(s, e);
                     ++i) {
                    if (h.DiaphragmLineFlags(2, s, e, i) != 0) {
                        if (previous >= 0 && s <= plan.StoreyCount) ++pairs;
                        previous = i;
                    }
                    if (!calc::DiaphragmWallLineSet(s, e, i) || t.DiaphragmSpans(s, d, i) == 0)
                        continue;
                    ++bands;
                    float sum = 0;
                    for (int k = 0; k < calc::kDiaphragmUnitShearSlots &&
                                    t.DiaphragmUnitShears(s, d, i, k) > 0;
                         ++k)
                        sum += t.DiaphragmSegmentCapacities(s, d, i, k);
                    EXPECT_FLOAT_EQ(t.DiaphragmCapacity(s, d, i), sum) << s << " " << d << " " << i;
                    EXPECT_GT(t.DiaphragmCapacity(s, d, i), 0.0f) << s << " " << d << " " << i;
                    if (!pullOut) {
                        EXPECT_FLOAT_EQ(
                            t.JointForces(s, d, i),
                            t.DiaphragmSpans(s, d, i) * t.DiaphragmMaxUnitShears(s, d, i) / 2);
                    }
                }
            }
        EXPECT_GT(bands, 0);
        EXPECT_EQ(datafile::outputResults().Joints.size(), pairs);
    }
}

}  // namespace
