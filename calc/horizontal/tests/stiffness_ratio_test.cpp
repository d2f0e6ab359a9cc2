// The stiffness ratio: computed after the storey drifts, printed as the table of the
// secondary-design section with its check against 0.6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/run.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_drifts.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"

namespace {

using horizontaltest::ReportTablesFixture;

// Traced for h = 2.9 m and Qi/Pi = 0.5: δ = 2.9 / 150 x 0.5 = 0.00967 m, shown as 0.97 cm; h / δ =
// 300. A single storey is its own mean, so the ratio is 1.00.
constexpr const char* kGoldenOneStoreyRow =
    "│Ｘ→│１│   2.900│         0.500│    0.97│     300.0│     300.0│  1.00│ ≧ 0.6 OK";

// A storey of the drift preparation: its height (m) and shear ratio Qi/Pi, the same for both
// directions and every kind.
struct DriftStorey {
    int16_t Storey;
    float Height;
    float ShearRatio;
};

// The tests follow the order of the calculation: PrepareDrifts fills the inverse drift angles,
// Route2 selects the directions, ComputeStiffnessRatios divides each angle by the mean, and
// Printed writes the table. Route2 has to be set before the computing step.
class StiffnessRatioTest : public ReportTablesFixture {
  protected:
    // Heights and shear ratios must be in place before PrepareStoreyDrifts at the end, which
    // derives the drifts from them. With grade 1 the inverse angle comes to 150 / (Qi/Pi), so the
    // height cancels out of the ratios.
    static void PrepareDrifts(const std::vector<DriftStorey>& storeys, int16_t grade = 1) {
        auto& g = core::general();
        g.WallStiffnessFactor = 150;
        g.SeismicGrade = grade;
        for (const DriftStorey& s : storeys) {
            calc::driver().BeamTopHeights[s.Storey] = s.Height;
            // Each kind occupies its own block of the shear ratios, 8 entries after the one
            // before, so the loops fill two directions in three blocks.
            for (int d = 0; d <= 1; ++d)
                for (int k = 0; k <= 2; ++k)
                    calc::loads().SeismicShearRatio[calc::StoreyDir4(s.Storey, d) + 8 * k] =
                        s.ShearRatio;
        }
        calc::PrepareStoreyDrifts();
    }
    // Unlike Report, this installs no line engine hooks of its own; those a test sets are the ones
    // the table calls.
    std::vector<std::string> Printed() {
        StartFileRun();
        calc::PrintStiffnessRatio("3.8.3.");
        return EndFileRun();
    }
    static float Ratio(int s, int d, int k) {
        return calc::stiffnessRatios().StiffnessRatios(s, d, k);
    }
    // Storey marks of the check rows, in report order.
    static std::vector<std::string> CheckedStoreys(const std::vector<std::string>& lines) {
        std::vector<std::string> marks;
        // Check rows are known by the verdict at their end, passed or failed. In CP932 the border,
        // the direction, the arrow and the next border take 2 bytes each, so the storey mark is at
        // bytes 9 and 10.
        for (const std::string& l : lines)
            if (l.find(" ≧ 0.6 OK") != std::string::npos || l.find(" ＜ 0.6 ") != std::string::npos)
                marks.push_back(Cell(l, 9, 2));
        return marks;
    }
};

TEST_F(StiffnessRatioTest, OneTimberStoreyPrintsTheGoldenRowInBothSensesAndItsFormula) {
    SetStoreys(1);
    PrepareDrifts({{1, 2.9f, 0.5f}});
    // A nonzero entry puts that direction on route 2; here X is on and Y is off.
    core::general().Route2 = {-1, 0};
    calc::ComputeStiffnessRatios();
    EXPECT_FLOAT_EQ(Ratio(1, 0, 0), 1.0f);
    const auto lines = Printed();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "3.8.3. 剛性率");
    EXPECT_TRUE(Contains(lines, "    δi  = ( hi / 150 ) × ( Qi / Pi )"));
    EXPECT_TRUE(Contains(lines, kGoldenOneStoreyRow));
    // Both senses carry the same figures, so the expected row for the other sense differs in its
    // arrow alone.
    std::string negative = kGoldenOneStoreyRow;
    negative.replace(negative.find("→"), std::string("→").size(), "←");
    EXPECT_TRUE(Contains(lines, negative));
    // Only the X blocks: no Y mark anywhere, one separator between the two blocks.
    EXPECT_EQ(CountStarting(lines, "│Ｙ"), 0);
    EXPECT_EQ(CountStarting(lines, "├──┼─┼"), 2);  // under the header, between the blocks
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(StiffnessRatioTest, GradeTwoShowsTheGradeDivisorAndName) {
    SetStoreys(1);
    // Grade 2 divides the shear ratio by 1.25: 0.5 becomes 0.4, δ = 2.9 / 150 x 0.4 = 0.00773 m or
    // 0.77 cm, and h / δ = 375. The ratio stays 1.00 because the mean grows alike.
    PrepareDrifts({{1, 2.9f, 0.5f}}, 2);
    core::general().Route2 = {-1, -1};
    calc::ComputeStiffnessRatios();
    const auto lines = Printed();
    EXPECT_TRUE(Contains(lines, "    δi  = ( hi / 150 ) × ( ( Qi / Pi ) / 1.25 )  [耐震等級２]"));
    // γ = 150 x 1.25 / 0.5; δ = 2.9 / γ.
    EXPECT_TRUE(Contains(
        lines, "│Ｘ→│１│   2.900│         0.500│    0.77│     375.0│     375.0│  1.00│ ≧ 0.6 OK"));
}

TEST_F(StiffnessRatioTest, ARatioBelowTheLimitIsMarkedAndLoggedInFileModeOnly) {
    // γ2 = 150 / 0.9 = 166.7, γ1 = 150 / 0.3 = 500: mean 333.3, Rs2 = 0.50, Rs1 = 1.50.
    SetStoreys(2);
    PrepareDrifts({{1, 2.8f, 0.3f}, {2, 2.7f, 0.9f}});
    core::general().Route2 = {-1, 0};
    calc::ComputeStiffnessRatios();
    EXPECT_NEAR(Ratio(2, 0, 0), 0.5f, 1e-5);
    EXPECT_NEAR(Ratio(1, 0, 0), 1.5f, 1e-5);
    const auto lines = Printed();
    int failed = 0;
    // The length is tested first so that taking the suffix length from a shorter line cannot wrap
    // round to a huge offset.
    for (const std::string& l : lines)
        if (l.size() > 20 && l.substr(l.size() - std::string(" ＜ 0.6 ~RNG !!!!!~S").size()) ==
                                 " ＜ 0.6 ~RNG !!!!!~S") {
            ++failed;
            EXPECT_EQ(Cell(l, 9, 2), "２");
        }
    EXPECT_EQ(failed, 2);  // both senses of storey 2
    const auto messages = MessageLines();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "    Warning!  ２階Ｘ方向(→)の剛性率が不足しています。");
    EXPECT_EQ(messages[1], "    Warning!  ２階Ｘ方向(←)の剛性率が不足しています。");
    // One count for each failing row, in step with the two messages.
    EXPECT_EQ(report::engine::lineEngine().NgCount, 2);

    // The log and the counter are emptied so that what the printer run adds can be told from the
    // file run. The same failing ratios are printed again, this time without a message or a count.
    core::ClearCalcMessages();
    report::engine::lineEngine().NgCount = 0;
    StartPrinterRun();
    calc::PrintStiffnessRatio("3.8.3.");
    report::engine::FlushReportBlock();
    EXPECT_TRUE(MessageLines().empty());
    EXPECT_EQ(report::engine::lineEngine().NgCount, 0);
}

TEST_F(StiffnessRatioTest, ExactlyTheLimitPasses) {
    SetStoreys(2);
    PrepareDrifts({{1, 2.8f, 0.5f}, {2, 2.7f, 0.5f}});
    core::general().Route2 = {0, -1};
    // γ2 = 60 and γ1 = 140: mean 100, Rs2 = 0.6 exactly.
    auto& l = calc::loads();
    // The angles are written over the prepared ones because 60 / 100 in single precision gives
    // exactly the float 0.6, whereas angles derived from shear ratios could round to either side
    // of the limit. The assertion after the computing step makes sure of this.
    for (int k = 0; k <= 2; ++k) {
        l.InverseDriftAngles[calc::DriftIndex(1, 2, 1, k)] = 60.0f;
        l.InverseDriftAngles[calc::DriftIndex(1, 1, 1, k)] = 140.0f;
    }
    calc::ComputeStiffnessRatios();
    ASSERT_EQ(Ratio(2, 1, 0), 0.6f);
    const auto lines = Printed();
    EXPECT_EQ(CountStarting(lines, "│Ｙ↑│２│"), 1);
    EXPECT_EQ(CountStarting(lines, "│Ｙ↓│２│"), 1);
    EXPECT_EQ(CountStarting(lines, "│Ｘ"), 0);
    // The storeys run from the top down within each sense, and the two senses follow one another.
    EXPECT_EQ(CheckedStoreys(lines), (std::vector<std::string>{"２", "１", "２", "１"}));
    for (const std::string& row : lines)
        if (row.find(" ＜ 0.6 ") != std::string::npos) ADD_FAILURE() << row;
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(StiffnessRatioTest, NoRouteTwoDirectionPrintsAndComputesNothing) {
    SetStoreys(1);
    PrepareDrifts({{1, 2.9f, 0.5f}});
    core::general().Route2 = {0, 0};
    // The 7 is a marker no calculation would give here; finding it unchanged shows that the entry
    // was not even reset.
    calc::stiffnessRatios().StiffnessRatios(1, 0, 0) = 7.0f;
    calc::ComputeStiffnessRatios();
    EXPECT_EQ(Ratio(1, 0, 0), 7.0f);
    std::vector<int16_t> registered;
    report::engine::lineEngine().RegisterSummaryItemFirst = [&registered](int16_t item) {
        registered.push_back(item);
    };
    // Not even the heading is written, and the summary item is not registered.
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(registered.empty());
}

TEST_F(StiffnessRatioTest, SummaryItemIsRegisteredAroundTheTable) {
    SetStoreys(1);
    PrepareDrifts({{1, 2.9f, 0.5f}});
    core::general().Route2 = {-1, -1};
    calc::ComputeStiffnessRatios();
    std::vector<std::string> registered;
    auto& e = report::engine::lineEngine();
    e.RegisterSummaryItemFirst = [&registered](int16_t item) {
        registered.push_back("first " + std::to_string(item));
    };
    e.RegisterSummaryItemLast = [&registered](int16_t item) {
        registered.push_back("last " + std::to_string(item));
    };
    Printed();
    // The item is registered once before and once after the table, although two directions with
    // two senses each are printed.
    EXPECT_EQ(registered, (std::vector<std::string>{"first 32", "last 32"}));
}

// Ground storeys of concrete or steel: which storeys form the mean and which rows show.
TEST_F(StiffnessRatioTest, GroundStoreyKindsDecideTheStoreysOfTheMean) {
    struct Case {
        int16_t Kind;
        int16_t Storeys;
        std::vector<std::string> Rows;  // storey marks of one block, top down
    };
    // With kind 2 the ground storey stays out of the mean and out of the table, leaving storeys 3
    // and 2. With kind 3 storey 1 takes part in both.
    const std::vector<Case> cases = {{2, 3, {"３", "２"}}, {3, 2, {"２", "１"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The ratios and messages are shared state, so the results of the first kind must not
        // reach the second.
        calc::ResetStiffnessRatios();
        core::ClearCalcMessages();
        SetStoreys(c.Storeys, c.Kind);
        auto& g = core::general();
        // These feed the ground storey of kind 3: 3.0 m / 0.01 m = 300 in X and 3.0 m / 0.02 m =
        // 150 in Y. The storeys above get 150 / 0.5 = 300.
        g.FirstStoreyHeight = 3.0f;
        g.SeismicDisplacement = {0.01f, 0.02f};
        std::vector<DriftStorey> storeys;
        for (int16_t s = core::plan().LowestStorey; s <= c.Storeys; ++s)
            storeys.push_back({s, 2.8f, 0.5f});
        PrepareDrifts(storeys);
        g.Route2 = {-1, -1};
        calc::ComputeStiffnessRatios();
        const auto& l = calc::loads();
        if (c.Kind == 3) {
            // Storey 1: h1 / δ, part of the mean (300 and 300 in X, 150 and 300 in Y).
            EXPECT_FLOAT_EQ(l.InverseDriftAngles[calc::DriftIndex(1, 1, 0, 0)], 300.0f);
            EXPECT_FLOAT_EQ(l.InverseDriftAngles[calc::DriftIndex(1, 1, 1, 2)], 150.0f);
            EXPECT_FLOAT_EQ(calc::stiffnessRatios().MeanInverseDriftAngles(1, 0), 225.0f);
            EXPECT_NEAR(Ratio(1, 1, 0), 150.0f / 225.0f, 1e-6);
        } else {
            // Both storeys in the mean have 300, so the mean is 300 as well.
            EXPECT_FLOAT_EQ(calc::stiffnessRatios().MeanInverseDriftAngles(0, 0), 300.0f);
        }
        const auto lines = Printed();
        const std::vector<std::string> marks = CheckedStoreys(lines);
        // The remainder in the loop below repeats the expected marks for each of the four blocks.
        EXPECT_EQ(marks.size(), 4 * c.Rows.size());  // two directions, two senses
        for (std::size_t n = 0; n < marks.size(); ++n)
            EXPECT_EQ(marks[n], c.Rows[n % c.Rows.size()]);
        // The steel ground storey's row leaves Qi/Pi empty.
        for (const std::string& row : lines)
            if (row.find("│１│") != std::string::npos) {
                // Its drift comes from the entered displacement and not from a shear ratio, so
                // there is none to show. Bytes 23 to 36 are that column.
                EXPECT_EQ(Cell(row, 23, 14), std::string(14, ' ')) << row;
            }
    }
}

// The calculation fills the ratios right after the storey drifts once route 2 is in force.
TEST_F(StiffnessRatioTest, MemberDesignStartComputesTheRatios) {
    // Neither PrepareDrifts nor ComputeStiffnessRatios is called here; StartMemberDesign has to do
    // both steps itself from the raw heights and shear ratios.
    SetStoreys(2);
    auto& g = core::general();
    g.SecondaryDesign = 1;
    g.WallStiffnessFactor = 150;
    g.SeismicGrade = 1;
    for (int16_t s = 1; s <= 2; ++s) {
        calc::driver().BeamTopHeights[s] = 2.8f;
        for (int d = 0; d <= 1; ++d)
            for (int k = 0; k <= 2; ++k)
                calc::loads().SeismicShearRatio[calc::StoreyDir4(s, d) + 8 * k] =
                    s == 1 ? 0.5f : 0.25f;
    }
    calc::Run run;
    calc::StartMemberDesign(run);
    // γ1 = 300, γ2 = 600, mean 450.
    EXPECT_NEAR(Ratio(1, 0, 0), 300.0f / 450.0f, 1e-6);
    // Direction and kind differ from the check before, so together they show that more than the
    // first entries are filled: 600 / 450 = 1.333.
    EXPECT_NEAR(Ratio(2, 1, 2), 600.0f / 450.0f, 1e-6);
}

}  // namespace
