// The secondary-design section: its subsections on both routes, the centre-of-gravity and
// centre-of-rigidity tables, and the figures that only a printed report gets.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/secondary_design_report.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "report_engine/figure_services.h"
#include "report_engine/run_services.h"

namespace {

using horizontaltest::ReportTablesFixture;

// Runs the section with the storey drift writer replaced by a recorder, so the tests see which
// section number it was handed without printing its tables.
class SecondaryDesignReportTest : public ReportTablesFixture {
  protected:
    void SetUp() override {
        ReportTablesFixture::SetUp();
        SetStoreys(2);
        core::plan().UsedGridExtent = {4, 4};
        calc::driver().UsedGridExtentMax = 4;
        // The hook holds a pointer to this fixture, so it may only be called while the fixture
        // lives.
        report::engine::storeyDriftHooks().WriteSecondaryDesign = [this](const std::string& section,
                                                                         int16_t mode) {
            driftCalls_.emplace_back(section, mode);
        };
    }
    void TearDown() override {
        // Done before the base class closes the report files, because the drawing functions a test
        // installs refer to local variables that are gone by now.
        report::engine::ResetFigureServices();
        ReportTablesFixture::TearDown();
    }
    static std::vector<std::string> Headings(const std::vector<std::string>& lines) {
        std::vector<std::string> found;
        // The drift subsection never shows up here, since the recorder takes its place and writes
        // no heading.
        for (const std::string& l : lines)
            if (l.rfind("3.8.", 0) == 0) found.push_back(l);
        return found;
    }
    // Loaded nodes of storey 2 given by (x, y, case-4 weight); the case-0 load marks them.
    static void ComputeGravity(const std::vector<std::tuple<int16_t, int16_t, float>>& nodes) {
        // The callback stands in for the node loads. Case 0 answers 1 for a listed node, other
        // cases its weight in N, and everything else 0, so storey 1 stays unloaded. If a node is
        // listed twice, the first entry wins.
        calc::ComputeCentreOfGravityFrom(
            [&nodes](int16_t loadCase, int16_t level, int16_t x, int16_t y) {
                for (const auto& [nx, ny, w] : nodes)
                    if (level == 2 && nx == x && ny == y) return loadCase == 0 ? 1.0f : w;
                return 0.0f;
            });
    }

    std::vector<std::pair<std::string, int16_t>> driftCalls_;
};

TEST_F(SecondaryDesignReportTest, SubsectionsOfEachRoute) {
    core::general().Route2 = {-1, -1};
    struct Case {
        int16_t route;
        std::vector<std::string> headings;
        std::string drift;
    };
    // The drift number is the gap in each list of headings: 3.8.4 on route 0, and 3.8.2 on route
    // 1, where the centre tables are left out and the numbers move up.
    const std::vector<Case> cases = {
        {0,
         {"3.8. 二次設計", "3.8.1. 重心の計算", "3.8.2. 剛心の計算", "3.8.3. 偏心率の計算",
          "3.8.5. 剛性率"},
         "3.8.4."},
        {1, {"3.8. 二次設計", "3.8.1. 偏心率の計算", "3.8.3. 剛性率"}, "3.8.2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        core::general().Routes.AllowableStressRoute = c.route;
        // Both cases run in one fixture, so without this the second would find two recorded calls.
        driftCalls_.clear();
        const auto lines = Report([] { calc::PrintSecondaryDesign(); });
        EXPECT_EQ(Headings(lines), c.headings);
        ASSERT_EQ(driftCalls_.size(), 1u);
        EXPECT_EQ(driftCalls_[0], std::make_pair(c.drift, int16_t{1}));
    }
}

TEST_F(SecondaryDesignReportTest, BentLineGetsOneGravityRowPerCoordinateInAscendingOrder) {
    core::general().Routes.AllowableStressRoute = 0;
    auto& plan = core::plan();
    // Grid points are in 1/100 mm: 300000 is 3 m. The three nodes of line X3 thus lie at 3.0, 2.0
    // and 2.5 m, out of order on purpose so that the sorting shows.
    plan.GridPoints(3, 1).x = 300000;
    plan.GridPoints(3, 2).x = 200000;
    plan.GridPoints(3, 3).x = 250000;
    ComputeGravity({{3, 1, 1000.0f}, {3, 2, 2000.0f}, {3, 3, 4000.0f}});
    const auto lines = Report([] { calc::PrintGravityCentreTables("3.8.1.", 0); });

    std::vector<std::string> rows;
    bool inX = false;
    // Collects the rows of the first Gx table of storey 2. The heading row is recognised by its
    // unit kN, and partial separators also begin with a vertical border, so they are dropped by
    // their ├. The bottom border ends the table.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "２階重心位置 Ｇx") inX = true;
        if (inX && lines[i].rfind("│", 0) == 0 && lines[i].find("kN") == std::string::npos &&
            lines[i].find("├") == std::string::npos)
            rows.push_back(lines[i]);
        if (inX && lines[i].rfind("└", 0) == 0) break;
    }
    ASSERT_EQ(rows.size(), 4u);  // three items and the total
    // The line name stands only in the first of its rows; the following ones leave the cell blank.
    EXPECT_EQ(Cell(rows[0], 3, 5), "X3   ");
    EXPECT_EQ(Cell(rows[1], 3, 5), "     ");
    // In order of the coordinate, the weights become 2000 N at 2.0 m, 4000 N at 2.5 m and 1000 N
    // at 3.0 m, printed in kN. The moments are 4 + 10 + 3 = 17, and 17 / 7 = 2.429 m.
    const char* coordinates[] = {"2.000", "2.500", "3.000"};
    const char* weights[] = {"2.000", "4.000", "1.000"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(core::Trim(Cell(rows[i], 27, 14)), coordinates[i]) << i;
        EXPECT_EQ(core::Trim(Cell(rows[i], 11, 14)), weights[i]) << i;
    }
    EXPECT_EQ(core::Trim(Cell(rows[3], 11, 14)), "7.000");
    // A full separator before the line's first item, partial ones before the others.
    std::size_t first = 0;
    // Finds the first item again among all lines, since the separators around it were left out of
    // rows.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == rows[0]) first = i;
    EXPECT_EQ(lines[first - 1].rfind("├", 0), 0u);
    EXPECT_EQ(lines[first + 1].rfind("│      ├", 0), 0u);
    EXPECT_TRUE(Contains(lines, "Ｇx = Σ(Ｗi・Ｌxi)／ΣＷi = 17.000 ／ 7.000 = 2.429(m)"));

    // Storey 1 has no loaded nodes: borders, the total row of zeros and a centre of 0.
    EXPECT_TRUE(Contains(lines, "Ｇy = Σ(Ｗi・Ｌyi)／ΣＷi = 0.000 ／ 0.000 = 0.000(m)"));
    // Two titles, one for x and one for y: an unloaded storey still gets both tables.
    EXPECT_EQ(CountStarting(lines, "１階重心位置 Ｇ"), 2);
}

// The result line under a total row quotes that row's sums. A weight of 152530.49 N is
// 152.530 kN to three decimals; worked out again in single precision it read 152.531.
TEST_F(SecondaryDesignReportTest, ResultLineQuotesTheSumsOfTheTotalRow) {
    struct Case {
        int16_t route;
        const char* section;
        const char* result;
    };
    const Case cases[] = {
        {0, "3.8.1.", "Ｇx = Σ(Ｗi・Ｌxi)／ΣＷi = 152.530 ／ 152.530 = 1.000(m)"},
        {1, "2.5.3.", "Ｏx = Σ(Ｗj・xj)／ΣＷj = 152.530 ／ 152.530 = 1.000(m)"},
    };
    // With the only load at 1 m, the moment equals the weight, so both sums must print the same
    // 152.530 and the centre is exactly 1.000 m.
    core::plan().GridPoints(2, 2).x = 100000;  // 1 m
    ComputeGravity({{2, 2, 152530.49f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        core::general().Routes.AllowableStressRoute = c.route;
        const auto lines = Report([&c] { calc::PrintGravityCentreTables(c.section, 0); });
        std::string total;
        // The outer loop finds the x title of storey 2, the inner one the first total row after
        // it. Both stop once total is filled, so later tables cannot overwrite it.
        for (std::size_t i = 0; i < lines.size() && total.empty(); ++i)
            if (lines[i].rfind("２階重心位置 ", 0) == 0 && lines[i].back() == 'x')
                for (std::size_t j = i; j < lines.size() && total.empty(); ++j)
                    if (lines[j].rfind("│ 計", 0) == 0) total = lines[j];
        ASSERT_FALSE(total.empty());
        EXPECT_EQ(core::Trim(Cell(total, 11, 14)), "152.530");
        EXPECT_EQ(core::Trim(Cell(total, 43, 20)), "152.530");
        EXPECT_TRUE(Contains(lines, c.result));
    }
}

TEST_F(SecondaryDesignReportTest, PenthouseOnlyWhenAskedAndTorsionRouteLabels) {
    SetStoreys(2, 1, 1);
    core::general().Routes.AllowableStressRoute = 1;
    // The same state is printed twice and only the last argument differs: 0 leaves the penthouse
    // out, -1 adds its x and y tables.
    const auto without = Report([] { calc::PrintGravityCentreTables("2.5.3.", 0); });
    const auto with = Report([] { calc::PrintGravityCentreTables("2.5.3.", -1); });
    EXPECT_EQ(CountStarting(without, "PH階重心位置 Ｏ"), 0);
    EXPECT_EQ(CountStarting(with, "PH階重心位置 Ｏ"), 2);
    EXPECT_FALSE(
        Contains(with, "2.5.3. 重心の計算"));  // the torsion section writes its own heading
}

TEST_F(SecondaryDesignReportTest, RigidityRowsAndResultLine) {
    SetStoreys(1);
    auto& w = AddBearingWall(1, 1, 2, 3, 2);  // on Y grid line 2, X1 to X3: 1.82 m
    // The multiplier of 2 turns 1.82 m into a stiffness of 3.640. At y = 0.910 m that gives a
    // moment of 3.3124, printed as 3.312, and the quotient is 0.910 m again.
    w.WallMultiplier = 2.0f;
    calc::ComputeCentreOfRigidity();
    const auto lines = Report([] { calc::PrintRigidityCentreTables("3.8.2."); });
    EXPECT_EQ(lines.front(), "3.8.2. 剛心の計算");
    EXPECT_TRUE(Contains(lines, "１階Ｘ方向加力 剛心位置 →,←"));
    const auto rows = CountStarting(lines, "│Y2");
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(Contains(lines, "Ｋy = Σ(αili・Ｌy)／Σαili = 3.312 ／ 3.640 = 0.910(m)"));
}

TEST_F(SecondaryDesignReportTest, PrintedReportDrawsTheFiguresWhenItsItemIsTicked) {
    std::vector<std::string> figures;
    auto& services = report::engine::figureServices();
    // The recorders turn each call into a line of its arguments, so one comparison checks the
    // order of the calls as well as their values.
    services.DrawForcePlan = [&figures](int16_t s, int16_t kind, int16_t marks, int16_t grid,
                                        int16_t d, int16_t u) {
        figures.push_back("force " + std::to_string(s) + " " + std::to_string(kind) + " " +
                          std::to_string(marks) + " " + std::to_string(grid) + " " +
                          std::to_string(d) + " " + std::to_string(u));
    };
    services.DrawStoreyPlan = [&figures](int16_t s, int16_t kind, int16_t a, int16_t b,
                                         int16_t flag) {
        figures.push_back("plan " + std::to_string(s) + " " + std::to_string(kind) + " " +
                          std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(flag));
    };
    core::general().Routes.AllowableStressRoute = 0;
    report::engine::InstallLineEngineHooks();
    StartPrinterRun();
    // On a printer run the ticked item decides whether the section prints at all. The file runs of
    // the other tests print it without ticking anything.
    calc::PrintSecondaryDesign();  // item not ticked: nothing
    EXPECT_TRUE(figures.empty());
    EXPECT_TRUE(driftCalls_.empty());

    auto& item = report::engine::printChoices().PrintItems[42];
    // Both flags are set for the second pass, which runs on the same printer surface.
    item.Enabled = item.Ticked = true;
    calc::PrintSecondaryDesign();
    report::engine::FlushReportBlock();
    // All force plans come before the storey plans, and within each group the upper storey is
    // drawn first.
    EXPECT_EQ(figures, (std::vector<std::string>{"force 2 4 2 -1 -1 -1", "force 1 4 2 -1 -1 -1",
                                                 "plan 2 0 0 6 -1", "plan 1 0 0 6 -1"}));
}

}  // namespace
