// Chapter 2 on the two-storey sample house after its wall and load sequence: what the tables
// print must agree among themselves and with chapter 1 whatever the forces are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "core/cp932.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report/chapter1.h"
#include "report/chapter2.h"
#include "report_engine/run_services.h"
#include "report/tests/sample_report_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class SampleChapterTwo : public SampleReportFixture {
  protected:
    // The number after the last "=" of the first line holding `label`.
    static double ValueAfter(const Lines& lines, const std::string& label) {
        // Gives -1 when the label is missing, which fails a check for a positive value. On a line
        // without "=", rfind gives npos, and npos + 1 wraps to 0, so the whole line is parsed.
        const int i = IndexOf(lines, label);
        if (i < 0) return -1;
        const std::string& l = lines[static_cast<size_t>(i)];
        return core::ParseNumberOf(l.substr(l.rfind('=') + 1));
    }
};

// Makes a real walls-and-loads calculation, then writes single tables to files and compares the
// printed numbers with one another, so no force values are fixed here.
TEST_F(SampleChapterTwo, LayoutQuantitiesAndSeismicConstantsAgree) {
    loadstest::LoadSampleHouse("two_storey_house.Jdt");
    loadstest::UseGridDivisionWithoutDesign();
    // Must be set before RunCalculation: the calculation then leaves its results without writing a
    // report, and the test calls the writers it needs.
    report::engine::reportRunService().RunReport = [](const calc::Run&,
                                                      const report::engine::ReportRunFlags&) {};
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();
    ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    const core::Plan& plan = core::plan();
    ASSERT_EQ(plan.StoreyCount, 2);

    const Lines layout = FileOutput([] { report::WriteWallLayout("2.1."); });
    const Lines ratios = FileOutput([] { report::WriteWallRatioTable(); });
    const int ldRowX = IndexOf(ratios, "│２階│ Ld");
    ASSERT_GE(ldRowX, 0);
    int tables = 0;
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const int ldRow = IndexOf(ratios, "│" + plan.StoreyNames[s] + "│ Ld");
        ASSERT_GE(ldRow, 0);
        for (int d = 0; d <= 1; ++d) {
            SCOPED_TRACE(plan.StoreyNames[s] + std::to_string(d));
            const int title = IndexOf(layout, plan.StoreyNames[s] + (d == 0 ? "Ｘ方向" : "Ｙ方向"));
            ASSERT_GE(title, 0);
            double sum = 0;
            // The rows start four lines below the title and end at the total row. Rows with an
            // empty length cell or without a leading "│", three bytes in UTF-8, are passed over.
            size_t r = static_cast<size_t>(title) + 4;
            for (; r < layout.size() && CellText(layout[r], 3, 3) != " 計"; ++r)
                if (!core::Trim(CellText(layout[r], 29, 10)).empty() &&
                    layout[r].compare(0, 3, "│") == 0)
                    sum += Cell(layout[r], 29, 10);
            ASSERT_LT(r, layout.size());
            const double total = Cell(layout[r], 29, 10);
            const double capacity = Cell(layout[r], 45, 14);
            EXPECT_NEAR(sum, total, 0.0015);
            // The printed total may be off by 0.0005 from rounding, which 1960 turns into 0.98;
            // the added 1 covers the rounding of the capacity, so 1.98 in all.
            EXPECT_NEAR(capacity, 1960.0 * total, 1960.0 * 0.0005 + 1);
            // The ratio table has both directions in one row: X at column 15, Y at column 31.
            EXPECT_NEAR(Cell(ratios[static_cast<size_t>(ldRow)], d == 0 ? 15 : 31, 6), total,
                        0.005);
            if (total > 0) ++tables;
        }
    }
    EXPECT_EQ(tables, 4);  // every storey and direction of the sample has bearing walls

    const Lines seismic = FileOutput([] { report::WriteSeismicForceTable(); });
    const Lines outline = FileOutput([] { report::WriteSeismicForce(); });
    EXPECT_GT(ValueAfter(seismic, "一次固有周期 Ｔ"), 0);
    // Two writers print the same constant, so the parsed values must be equal without a tolerance.
    EXPECT_EQ(ValueAfter(seismic, "地震地域係数 Ｚ"), ValueAfter(outline, "地震地域係数 :"));
    EXPECT_EQ(ValueAfter(seismic, "一次固有周期 Ｔ"), ValueAfter(outline, "一次固有周期 :"));
}

}  // namespace
