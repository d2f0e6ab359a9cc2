// The torsion section of the allowable-stress route: its headings and numbering, the line on
// the torsion factor's lower bound, the torsion-correction tables and the Q/Pa tables with
// their check and error lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/torsion.h"
#include "calc/horizontal/torsion_report.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "report_engine/figure_services.h"

namespace {

using horizontaltest::ReportTablesFixture;

class TorsionReportTest : public ReportTablesFixture {
  protected:
    void SetUp() override {
        ReportTablesFixture::SetUp();
        report::engine::InstallLineEngineHooks();
        SetStoreys(1);
        core::plan().UsedGridExtent = {3, 3};
        calc::driver().UsedGridExtentMax = 3;
    }
    static std::vector<std::string> Containing(const std::vector<std::string>& lines,
                                               const std::string& part) {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) found.push_back(l);
        return found;
    }
    // Storey 1, loading X (walls on the Y grid lines, family 1), earthquake: line k of both senses
    // with a wall and the given ratio.
    static void SetXLine(int16_t k, float ratio, bool walls = true) {
        auto& h = calc::horizontal();
        for (int b = 0; b <= 1; ++b) {
            h.TorsionCorrectionFactor(1, 1, k, 1, b) = 1.0f;
            h.LineShearForces(1, 0, k, 1, b) = 1000.0f * ratio;
            h.LineCheckRatio(1, 0, k, 1, b) = ratio;
        }
        calc::loads().PointLoadTable(1, 0, k).HasWalls = walls ? -1 : 0;
    }
};

TEST_F(TorsionReportTest, QpaRowsAreCheckedAndFailuresCountOncePerStoreyAndDirection) {
    SetXLine(1, 1.0f);
    SetXLine(2, 1.25f);
    SetXLine(3, 0.5f, false);  // no wall on the line: no row
    auto& h = calc::horizontal();
    h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(1, 0, 1, 0))] =
        2750.0f;
    const auto lines = Report([] { calc::PrintLineCheckTable(1); });

    const auto x = Containing(lines, "│Y1");
    ASSERT_EQ(x.size(), 2u);  // one row per sense
    EXPECT_NE(x[0].find("1.00│ ≦ 1.0 OK"), std::string::npos) << x[0];
    const auto y2 = Containing(lines, "│Y2");
    ASSERT_EQ(y2.size(), 2u);
    EXPECT_NE(y2[0].find(" ＞ 1.0 ~RNG !!!!!~S"), std::string::npos) << y2[0];
    EXPECT_TRUE(Containing(lines, "│Y3").empty());
    EXPECT_TRUE(Contains(lines, "１階地震Ｘ方向(→)"));
    EXPECT_TRUE(Contains(lines, "１階地震Ｘ方向(←)"));
    // The total row holds the storey's total whatever rows were printed.
    const auto totals = Containing(lines, "│ 計");
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(core::Trim(Cell(totals[0], 41, 12)), "2.750");

    // Both senses of X failed: one error line, one count.
    EXPECT_EQ(
        MessageLines(),
        std::vector<std::string>{"    Error!    １階Ｘ方向の地震力に対する壁量が不足しています。"});
    EXPECT_EQ(report::engine::lineEngine().NgCount, 1);
}

TEST_F(TorsionReportTest, PrintingDirectlyMarksButNeitherCountsNorLogs) {
    SetXLine(1, 1.5f);
    StartPrinterRun();
    calc::PrintLineCheckTable(1);
    report::engine::FlushReportBlock();
    EXPECT_TRUE(MessageLines().empty());
    EXPECT_EQ(report::engine::lineEngine().NgCount, 0);
}

TEST_F(TorsionReportTest, WindTablesNameTheWindAndItsMessage) {
    SetXLine(1, 0.5f);
    auto& h = calc::horizontal();
    h.LineCheckRatio(1, 0, 1, 0, 1) = 2.0f;  // wind, negative sense
    calc::loads().PointLoadTable(1, 0, 1).HasWalls = -1;
    const auto lines = Report([] { calc::PrintLineCheckTable(0); });
    EXPECT_TRUE(Contains(lines, "１階風Ｘ方向(←)"));
    EXPECT_FALSE(Containing(lines, "Qw/Pa").empty());
    EXPECT_EQ(
        MessageLines(),
        std::vector<std::string>{"    Error!    １階Ｘ方向の風圧力に対する壁量が不足しています。"});
}

TEST_F(TorsionReportTest, SectionsAreNumberedOnFromTheCodeWithTheLineOfTheTorsionMethod) {
    struct Case {
        int16_t method;
        const char* line;  // "" none
    };
    const Case cases[] = {{0, "    令４６条１項では、ねじれ補正係数（α≧1.0）"},
                          {2, "    ねじれ補正係数（α≧1.0）"},
                          {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        core::general().TorsionMethod = c.method;
        int16_t section = 253;
        const auto lines = Report([&section] { calc::PrintTorsionSection(section); });
        EXPECT_EQ(section, 256);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "2.5.3. 重心の計算");
        std::size_t rigidity = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "2.5.4. 剛心の計算") rigidity = i;
        ASSERT_GT(rigidity, 0u);
        if (*c.line != 0)
            EXPECT_EQ(lines[rigidity + 1], c.line);
        else
            EXPECT_TRUE(Containing(lines, "α≧1.0").empty());
        EXPECT_TRUE(Contains(lines, "2.5.5. 許容耐力の検定"));
        // The earthquake tables before the wind tables.
        std::size_t quake = 0, wind = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("１階地震Ｘ方向(→)", 0) == 0 && quake == 0) quake = i;
            if (lines[i].rfind("１階風Ｘ方向(→)", 0) == 0 && wind == 0) wind = i;
        }
        EXPECT_GT(wind, quake);
        EXPECT_GT(quake, 0u);
    }
}

class TorsionTablesTest : public TorsionReportTest {
  protected:
    // Earthquake, storey s, family f, sense 0: line j of family x with stiffness d.
    static void SetLine(int16_t s, int16_t f, int16_t x, int16_t j, float d) {
        calc::horizontal().TorsionLineStiffness(s, f, x, j, 1, 0) = d;
    }
    static void SetRatio(int16_t s, int16_t f, float ratio) {
        calc::horizontal().TorsionEccentricityRatio[static_cast<std::size_t>(
            calc::TorsionStoreyIndex(s, f, 1, 0))] = ratio;
    }
};

TEST_F(TorsionTablesTest, LinesAboveTheStiffnessThresholdGetRowsAndOnlyParallelTablesTheFactor) {
    // Family 1 (Y grid lines, X loading): lines parallel to the load are family 1.
    SetLine(1, 1, 1, 1, 0.0001f);   // at the threshold: no row
    SetLine(1, 1, 1, 2, -5.0f);     // negative: no row
    SetLine(1, 1, 1, 3, 2500.0f);   // a row with α
    SetLine(1, 1, 0, 2, 0.00011f);  // just above: a row, no α column
    auto& h = calc::horizontal();
    h.TorsionCorrectionFactor(1, 1, 3, 1, 0) = 1.234f;
    const auto lines = Report([] { calc::PrintTorsionTables(1); });

    std::vector<std::string> rows;
    bool inFirst = true;
    for (const std::string& l : lines) {
        if (l.rfind("１階地震 Ｘ方向加力 剛心位置(←)", 0) == 0) inFirst = false;
        if (inFirst && (l.rfind("│Y", 0) == 0 || l.rfind("│X", 0) == 0)) rows.push_back(l);
    }
    ASSERT_EQ(rows.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(Cell(rows[0], 3, 5), "Y3   ");
    EXPECT_EQ(core::Trim(Cell(rows[0], 85, 8)), "1.234");
    EXPECT_EQ(Cell(rows[1], 3, 5), "X2   ");
    EXPECT_EQ(core::ByteLength(rows[1]), 84) << rows[1];  // variant B ends before the α column
    EXPECT_TRUE(Contains(lines, "１階地震 Ｘ方向加力 剛心位置(→)"));
    EXPECT_TRUE(Containing(lines, "（Ｒe =").empty());  // not over the limit
    EXPECT_TRUE(Contains(lines, "偏心率の計算"));
}

TEST_F(TorsionTablesTest, RatioOfExactlyTheLimitNeedsNoCorrection) {
    calc::horizontal().EccentricityOverLimit = -1;
    SetRatio(1, 1, 0.15f);
    SetRatio(1, 0, 0.1501f);
    const auto lines = Report([] { calc::PrintTorsionTables(1); });
    EXPECT_TRUE(Contains(lines, "１階地震 Ｘ方向加力 剛心位置(→)（Ｒe = 0.150 ねじれ補正なし）"));
    EXPECT_TRUE(Contains(lines, "１階地震 Ｙ方向加力 剛心位置(↑)（Ｒe = 0.150 ねじれ補正あり）"));
}

TEST_F(TorsionTablesTest, PenthouseTablesFollowTheGeneralItemsAndFiguresOnlyOnPaper) {
    SetStoreys(2, 1, 1);
    for (int16_t flag : {0, 1}) {
        core::general().PenthouseNoEccentricity = flag;
        const auto lines = Report([] { calc::PrintTorsionTables(1); });
        EXPECT_EQ(Containing(lines, "PH階地震").empty(), flag != 0) << flag;
        EXPECT_TRUE(Containing(lines, "壁倍率").empty());  // file mode: no figure, no figure title
    }

    std::vector<int16_t> figures;
    report::engine::figureServices().DrawStoreyPlan = [&figures](int16_t s, int16_t kind, int16_t a,
                                                                 int16_t b, int16_t flag) {
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 7);
        EXPECT_EQ(flag, -1);
        figures.push_back(s);
    };
    core::general().PenthouseNoEccentricity = 1;
    StartPrinterRun();
    calc::PrintTorsionTables(1);
    report::engine::FlushReportBlock();
    report::engine::ResetFigureServices();
    EXPECT_EQ(figures, (std::vector<int16_t>{2, 1}));
}

}  // namespace
