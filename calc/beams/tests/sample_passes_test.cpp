// The design passes on the shipped sample houses, run by the calculation sequence with the floors
// stood in (the grid floor division is replaced by one cell of floor per column, as in the other
// sample runs): every span's design records carry one section after each pass.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/beams/beam_design_run.h"
#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/wall_weights.h"
#include "calc/driver/tests/sample_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

constexpr float kFloorDead = 600;   // N/m2
constexpr float kFloorLive = 1300;  // N/m2
const char* const kStopText = "the sample run stops after the design passes";

struct SampleCase {
    const char* file;
};

class SamplePasses : public loadstest::SampleSequence,
                     public ::testing::WithParamInterface<SampleCase> {
  protected:
    void SetUp() override {
        SampleSequence::SetUp();
        loadstest::LoadSampleHouse(GetParam().file);
    }

    // Runs the sequence in grid mode with stand-in floors; `afterPass` sees every pass's result
    // and the run stops after `passes` passes. Returns the message lines.
    std::vector<std::string> RunPasses(int passes,
                                       const std::function<void(int16_t, int16_t)>& afterPass) {
        auto& st = calc::calcSteps();
        loadstest::UseGridStandInFloors(kFloorDead, kFloorLive);
        int done = 0;
        st.DesignBeamsPass = [&](calc::Run&, int16_t pass) {
            const int16_t result = calc::DesignBeamsPass(pass);
            afterPass(pass, result);
            if (++done == passes) throw core::RunError(0, kStopText);
            return result;
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        EXPECT_EQ(done, passes) << ::testing::PrintToString(MessageLines());
        return MessageLines();
    }
};

TEST_P(SamplePasses, EveryRecordOfASpanCarriesTheSpansSection) {
    int checked = 0;
    RunPasses(1, [&](int16_t pass, int16_t result) {
        EXPECT_EQ(pass, 0);
        EXPECT_EQ(result, -1);
        const auto& d = calc::beamDesign();
        for (int16_t level = 0; level <= 8; ++level) {
            for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
                const auto& r = d.DesignBeamTable[level][e];
                const auto& span = d.BeamSpanTable[level][r.SpanIndex];
                SCOPED_TRACE("level " + std::to_string(level) + " record " + std::to_string(e));
                EXPECT_EQ(r.TimberKind, span.TimberKind);
                EXPECT_EQ(r.Width, span.Width);
                EXPECT_EQ(r.Depth, span.Depth);
                EXPECT_EQ(r.PrevDepth, r.Depth);
                if (r.Excluded == 0 && r.AutoSize != 0) {
                    EXPECT_GE(r.Depth, 105);
                    EXPECT_LE(r.Depth, core::general().MaxBeamDepth);
                }
                ++checked;
            }
        }
    });
    EXPECT_GT(checked, 10);
    for (const auto& line : MessageLines()) {
        if (line == std::string("    Error!    ") + kStopText) continue;
        EXPECT_EQ(line.rfind("    Error!", 0), std::string::npos) << line;
    }
}

// A sawn, un-notched, automatically sized beam whose span kept one timber kind and stays below its
// depth caps passes bending at its decided depth under the loads it was sized for.
TEST_P(SamplePasses, SizedSawnBeamsPassBendingAtTheirDepth) {
    int checked = 0;
    RunPasses(1, [&](int16_t, int16_t) {
        const auto& d = calc::beamDesign();
        const auto& g = core::general();
        for (int16_t level = 0; level <= 8; ++level) {
            for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
                const auto& r = d.DesignBeamTable[level][e];
                const auto& span = d.BeamSpanTable[level][r.SpanIndex];
                const int16_t kind =
                    r.InputTimberKind != 0 ? r.InputTimberKind : d.BeamUpgradeList[0];
                const int16_t cap =
                    g.TimberStrengthTable[static_cast<size_t>(r.TimberKind)].DepthLimits[1];
                if (r.Excluded != 0 || r.AutoSize == 0 || r.NotchesGiven != 0 || r.Kind == 8)
                    continue;
                if (g.TimberMaterialClass[static_cast<size_t>(r.TimberKind)] != 0 ||
                    span.TimberKind != kind)
                    continue;
                if (r.Depth >= g.MaxBeamDepth || (cap > 0 && r.Depth >= cap)) continue;
                int16_t used = 0;
                calc::DesignBeam(level, e, 1, used, 0, 0);
                const float ratio = calc::currentBeamBlock().BendingRatioMax[2];
                EXPECT_LE(ratio, 1.0001f)
                    << "level " << level << " record " << e << " depth " << r.Depth;
                ++checked;
            }
        }
    });
    EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SamplePasses,
    ::testing::Values(SampleCase{"two_storey_house.Jdt"}, SampleCase{"three_storey_penthouse.Jdt"}),
    [](const auto& info) {
        return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
    });

}  // namespace
