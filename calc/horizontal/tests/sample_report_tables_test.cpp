// The report tables of the horizontal forces on the shipped sample houses, run up to the first
// torsion step and the diaphragm loads after it (sample_torsion_run.h): the tables must agree
// with themselves, and what the wall, gravity and Q/Pa pages print must add up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_drifts.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "calc/horizontal/line_weight_tables.h"
#include "calc/horizontal/secondary_design_report.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/tests/sample_torsion_run.h"
#include "calc/horizontal/torsion_report.h"
#include "calc/horizontal/wall_stiffness_report.h"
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
    static bool Run(const std::string& file) {
        return horizontaltest::RunSampleToFirstDiaphragmLoads(file);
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
        ASSERT_EQ(totals.size(),
                  static_cast<std::size_t>(2 * (plan.TopStorey - plan.LowestStorey + 1)));
        for (std::size_t n = 0; n + 1 < totals.size(); n += 2) {
            EXPECT_GT(totals[n], 0.0f);
            EXPECT_NEAR(totals[n], totals[n + 1], 0.001f) << "table pair " << n / 2;
        }

        // Every checked eccentricity row: Re = |e| / re as printed.
        const auto eccentricity = Report([] {
            calc::PrintEccentricityTableByCase("2.2.4.", {1, 1}, -1);
        });
        int checked = 0;
        for (const std::string& row : eccentricity) {
            if (row.rfind("│", 0) != 0 ||
                (row.find(" OK") == std::string::npos && row.find("~RNG") == std::string::npos))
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
            if (row.find(" ≧ 0.6 OK") == std::string::npos &&
                row.find(" ＜ 0.6 ") == std::string::npos)
                continue;
            if (Cell(row, 3, 4) != "    ") blocks.emplace_back();
            ASSERT_FALSE(blocks.empty()) << row;
            blocks.back().push_back(Number(row, 73, 6));
        }
        ASSERT_EQ(blocks.size(), 4u);
        for (const auto& b : blocks) {
            ASSERT_EQ(b.size(), static_cast<std::size_t>(plan.StoreyCount -
                                                         calc::StiffnessRatioFirstStorey() + 1));
            float sum = 0;
            for (float r : b) sum += r;
            EXPECT_NEAR(sum / static_cast<float>(b.size()), 1.0f, 0.005f + 1e-6f);
        }
    }
}

bool StartsWithBox(const std::string& s, const std::string& box) {
    return s.rfind(box, 0) == 0;
}

// One Q/Pa table as printed: the title, the Q of its rows and of its total row.
struct QpaTable {
    std::string Title;
    std::vector<float> RowQ;
    float TotalQ = 0;
};

std::vector<QpaTable> ReadQpaTables(const std::vector<std::string>& lines) {
    std::vector<QpaTable> tables;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (StartsWithBox(l, "┌")) {
            tables.push_back({i > 0 ? lines[i - 1] : "", {}, 0});
            continue;
        }
        if (tables.empty() || !StartsWithBox(l, "│") || l.find("通り") != std::string::npos)
            continue;
        const std::string q = core::Trim(core::MidBytes(l, 41, 12));
        if (q.empty() || q.find("kN") != std::string::npos) continue;
        const float value = static_cast<float>(core::ParseNumberOf(q));
        if (core::MidBytes(l, 3, 6).find("計") != std::string::npos)
            tables.back().TotalQ = value;
        else
            tables.back().RowQ.push_back(value);
    }
    return tables;
}

TEST_F(SampleReportTables, QpaRowsAddUpAndGravityWeightsAgree) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(horizontaltest::RunSampleToFirstDiaphragmLoads(file))
            << ::testing::PrintToString(MessageLines());
        const auto& plan = core::plan();

        for (int16_t c = 0; c <= 1; ++c) {
            const auto lines = Report([c] { calc::PrintLineCheckTable(c); });
            const auto tables = ReadQpaTables(lines);
            ASSERT_EQ(tables.size(),
                      static_cast<std::size_t>(4 * (plan.TopStorey - plan.LowestStorey + 1)));
            std::size_t n = 0;
            for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s)
                for (int f = 0; f <= 1; ++f)
                    for (int b = 0; b <= 1; ++b, ++n) {
                        const QpaTable& t = tables[n];
                        SCOPED_TRACE(t.Title);
                        float sum = 0;
                        for (float q : t.RowQ) sum += q;
                        EXPECT_NEAR(sum, t.TotalQ, 0.001f * static_cast<float>(t.RowQ.size() + 1));
                        if (c == 0) {
                            const float wind =
                                calc::loads().StoreyWindShear[calc::StoreyDir4(s, f)] / 1000.0f;
                            EXPECT_NEAR(t.TotalQ, wind, 0.0011f)
                                << "storey " << s << " direction " << f;
                        }
                    }
        }

        // Gravity tables: the same total weight for x and y in every storey.
        const auto gravity = Report([] { calc::PrintGravityCentreTables("2.5.3.", -1); });
        std::vector<float> totals;
        for (const std::string& row : gravity)
            if (StartsWithBox(row, "│ 計")) totals.push_back(Number(row, 11, 14));
        ASSERT_EQ(totals.size(),
                  static_cast<std::size_t>(2 * (plan.TopStorey - plan.LowestStorey + 1)));
        for (std::size_t i = 0; i + 1 < totals.size(); i += 2) {
            EXPECT_GT(totals[i], 0.0f);
            // The two tables sum the same weights in another order; each total is printed
            // rounded to 3 decimals, so the printed pair may differ by one unit of the last
            // place (0.001, read back as a float a little above it).
            EXPECT_NEAR(totals[i], totals[i + 1], 0.0011f) << "storey table pair " << i / 2;
        }

        // The whole pages run through on the sample.
        int16_t section = 251;
        const auto pages = Report([&section] {
            calc::PrintWallStiffness(section);
            calc::PrintTorsionSection(section);
        });
        EXPECT_EQ(section, 256);
        EXPECT_TRUE(Contains(pages, "2.5.5. 許容耐力の検定"));
        // Every table line keeps the width of its frame: the values never shift a border.
        int tableLines = 0;
        for (const std::string& l : pages) {
            if (!StartsWithBox(l, "│") && !StartsWithBox(l, "┌") && !StartsWithBox(l, "├") &&
                !StartsWithBox(l, "└"))
                continue;
            ++tableLines;
            std::string frame = l;
            for (const char* end : {" ≦ 1.0 OK", " ＞ 1.0 ~RNG !!!!!~S"})
                if (frame.size() > std::strlen(end) &&
                    frame.compare(frame.size() - std::strlen(end), std::string::npos, end) == 0)
                    frame.erase(frame.size() - std::strlen(end));
            for (const char* markup : {"~A4~B", "~A2~B"})
                for (auto at = frame.find(markup); at != std::string::npos; at = frame.find(markup))
                    frame.replace(at, 5, "2");  // the codes take no place
            const int32_t width = core::ByteLength(frame);
            EXPECT_TRUE(width == 104 || width == 106 || width == 64 || width == 82 || width == 84 ||
                        width == 94)
                << width << " " << l;
        }
        EXPECT_GT(tableLines, 0);
    }
}

}  // namespace
