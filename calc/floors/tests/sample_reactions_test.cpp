// The foundation reactions of the two-storey sample after its load takedown: the reactions of
// the support nodes add up to the foundation weights plus the long-term loads of the storey-1
// columns, and the calculation's call and the output file's call agree.
//
// The floors are stood in as in the other sample runs (one grid cell of floor per column and
// strut), and the run stops after the takedown: the reactions need nothing that comes later.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/driver/wall_weights.h"
#include "calc/floors/slab_design.h"
#include "calc/floors/summary_reactions.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"
#include "datafile/file_channel.h"

namespace {

const char* const kReactionStopText = "the sample run stops after the takedown";

struct ReactionRouteCase {
    const char* name;
    bool allowableStressRoute;
};

class SampleReactions : public loadstest::SampleSequence,
                        public ::testing::WithParamInterface<ReactionRouteCase> {
  protected:
    void RunToTakedown() {
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
        if (!GetParam().allowableStressRoute) {
            core::general().TorsionMethod = 256;
            core::general().ColumnShareLoadPickup = -1;
        }
        auto& st = calc::calcSteps();
        st.PrepareCalculation = [](calc::Run&) {
            calc::PrepareCalculation();
            core::general().Routes.PolygonFloorDivision = 0;
        };
        st.DivideFloorLoads = [](calc::Run&) { loadstest::RegisterGridStandInFloors(600, 1300); };
        st.BuildStoreyLoadItems = [](calc::Run&) { calc::SpreadWallWeights(); };
        bool tookDown = false;
        st.TakeDownStoreyLoads = [&tookDown](calc::Run&, int16_t mode) {
            calc::TakeDownStoreyLoads(mode);
            tookDown = true;
            throw core::RunError(0, kReactionStopText);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        ASSERT_TRUE(tookDown) << ::testing::PrintToString(MessageLines());
        // The wall-end forces of the storey-1 columns come later in the run: none here.
        calc::DimensionTraceTables();
    }
};

TEST_P(SampleReactions, ReactionsAddUpToTheWeightsAndTheColumnLoads) {
    RunToTakedown();
    auto& g = core::general();
    g.FoundationWallWeight = 25000;
    g.SlabWeight = 40000;
    g.FoundationLiveLoad = 18000;
    calc::slabDesign().FoundationFloorWeight = 30000;
    const auto& plan = core::plan();
    ASSERT_EQ(plan.StructureKind, 1);
    ASSERT_GT(plan.ColumnCount[1], 0);

    for (const int16_t kind : {1, 2}) {
        SCOPED_TRACE(kind == 1 ? "strip footing" : "mat foundation");
        g.FoundationKind = kind;
        calc::WriteSummaryWallData(0);
        const core::FoundationReactionData first = core::foundationReactions();

        const std::string text = datafile::WrittenText(
            [&](datafile::FileChannel& ch) { calc::WriteSummaryWallData(1, &ch); });
        const core::FoundationReactionData& second = core::foundationReactions();

        // Wb: the long-term loads of the live storey-1 columns.
        double wb = 0;
        for (int16_t k = 0; k < plan.ColumnCount[1]; ++k) {
            const auto& c = plan.ColumnTable[1][k];
            if (c.Deleted == 0) wb += calc::takedown().NodeLoadTable(0, 1, c.X, c.Y);
        }
        EXPECT_GT(wb, 0);
        EXPECT_NEAR(first.FoundationColumnLoadSum, wb, 0.01 * 1000);

        // The reactions as the section lists them, kN.
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        ASSERT_EQ(line, ":GAIYOU03050\r");
        int n = 0;
        in >> n;
        ASSERT_EQ(n, first.FoundationSupportCount);
        ASSERT_GT(n, plan.ColumnCount[1] / 2);
        double listed = 0;
        for (int k = 0; k < n; ++k) {
            int i = 0, j = 0;
            double reaction = 0;
            in >> i >> j >> reaction;
            listed += reaction;
        }
        const double expected = (static_cast<double>(first.FoundationWeightSum) + wb) / 1000;
        EXPECT_NEAR(listed, expected, 0.01);
        EXPECT_NEAR(first.FoundationReactionSum / 1000, expected, 0.01);
        const double slab = kind == 2 ? 40000 + 18000 : 0;
        EXPECT_NEAR(first.FoundationWeightSum,
                    25000 + 30000 + slab + first.FoundationWallLoad + first.FoundationLineLoad,
                    0.1);

        // Both calls give the same values.
        EXPECT_EQ(second.FoundationReactionSum, first.FoundationReactionSum);
        EXPECT_EQ(second.FoundationWeightSum, first.FoundationWeightSum);
        EXPECT_EQ(second.FoundationSlabShare, first.FoundationSlabShare);
        for (int i = 0; i <= plan.UsedGridExtent[0]; ++i)
            for (int j = 0; j <= plan.UsedGridExtent[1]; ++j)
                ASSERT_EQ(second.FoundationReactions(i, j), first.FoundationReactions(i, j))
                    << i << ", " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, SampleReactions,
                         ::testing::Values(ReactionRouteCase{"OrdinaryRoute", false},
                                           ReactionRouteCase{"AllowableStressRoute", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
