// The report tables of the horizontal forces on the shipped sample houses, run up to the first
// torsion step and the diaphragm loads after it (sample_torsion_run.h): the tables must agree
// with themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_drifts.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "calc/horizontal/line_weight_tables.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/tests/sample_torsion_run.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/text.h"

namespace {

class SampleReportTables : public horizontaltest::ReportTablesFixture {
  protected:
    void SetUp() override {
        ReportTablesFixture::SetUp();
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        ReportTablesFixture::TearDown();
    }
    static bool Run(const std::string& file) { return horizontaltest::RunSampleToFirstDiaphragmLoads(file); }
    template <class Print>
    std::vector<std::string> Report(Print print) {
        StartFileRun();
        print();
        return EndFileRun();
    }
    static float Number(const std::string& row, int32_t from, int32_t width) {
        return static_cast<float>(core::ParseNumberOf(core::Trim(Cell(row, from, width))));
    }
};

TEST_F(SampleReportTables, TablesAgreeWithThemselvesOnBothSamples) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Run(file)) << ::testing::PrintToString(MessageLines());
        ASSERT_NE(core::general().Routes.AllowableStressRoute, 0);

        // The weights of a storey are the same seen from either family of lines.
        const auto weights = Report([] { calc::PrintLineWeightTable(); });
        std::vector<float> totals;
        for (const std::string& row : weights)
            if (row.rfind("│  計  │", 0) == 0) totals.push_back(Number(row, 69, 10));
        const auto& plan = core::plan();
        ASSERT_EQ(totals.size(), static_cast<std::size_t>(2 * (plan.TopStorey - plan.LowestStorey + 1)));
        for (std::size_t n = 0; n + 1 < totals.size(); n += 2) {
            EXPECT_GT(totals[n], 0.0f);
            EXPECT_NEAR(totals[n], totals[n + 1], 0.001f) << "table pair " << n / 2;
        }

        // Every checked eccentricity row: Re = |e| / re as printed.
        const auto eccentricity = Report([] { calc::PrintEccentricityTableByCase("2.2.4.", {1, 1}, -1); });
        int checked = 0;
        for (const std::string& row : eccentricity) {
            if (row.rfind("│", 0) != 0 || (row.find(" OK") == std::string::npos && row.find("~RNG") == std::string::npos))
                continue;
            ++checked;
            const float e = Number(row, 37, 8);
            const float re = Number(row, 67, 8);
            const float ratio = Number(row, 77, 8);
            ASSERT_GT(re, 0.0f) << row;
            // Within 0.5 %, or the rounding of the three printed decimals where that is more.
            const float rounding = 0.0005f / re + 0.0005f * e / (re * re) + 0.0005f;
            EXPECT_NEAR(ratio, e / re, std::fmax(0.005f * ratio, rounding)) << row;
        }
        EXPECT_EQ(checked, 4 * plan.StoreyCount);  // both directions and senses

        // The stiffness ratios of the storeys of the mean average 1.
        calc::PrepareStoreyDrifts();
        core::general().Route2 = {-1, -1};
        calc::ComputeStiffnessRatios();
        const auto stiffness = Report([] { calc::PrintStiffnessRatio("3.8.3."); });
        std::vector<std::vector<float>> blocks;
        for (const std::string& row : stiffness) {
            if (row.find(" ≧ 0.6 OK") == std::string::npos && row.find(" ＜ 0.6 ") == std::string::npos) continue;
            if (Cell(row, 3, 4) != "    ") blocks.emplace_back();
            ASSERT_FALSE(blocks.empty()) << row;
            blocks.back().push_back(Number(row, 73, 6));
        }
        ASSERT_EQ(blocks.size(), 4u);
        for (const auto& b : blocks) {
            ASSERT_EQ(b.size(), static_cast<std::size_t>(plan.StoreyCount - calc::StiffnessRatioFirstStorey() + 1));
            float sum = 0;
            for (float r : b) sum += r;
            EXPECT_NEAR(sum / static_cast<float>(b.size()), 1.0f, 0.005f + 1e-6f);
        }
    }
}

}  // namespace
