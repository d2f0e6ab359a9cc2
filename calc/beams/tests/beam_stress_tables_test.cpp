/*
 * Checks the text of the beam stress table and the ratio table line by line against expected
 * reports. Each test puts beam records into the shared design table through the fixture, sets what
 * it needs in the general items, and calls PrintBeamStressTables with 0 for forces or 1 for
 * ratios. The report is then read back as lines, or from a recording surface in the printer test.
 * Records and general items must be filled before the print call, which takes no beam data as
 * arguments.
 */
#include "calc/beams/beam_stress_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "calc/beams/tests/beam_design_report_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/text.h"
#include "platform/printer_surface.h"

namespace {

using beamreporttest::Lines;
namespace eng = report::engine;

// Frame and heading of the force table. Spaces and frame characters are part of the expected
// output, so a change of column width has to be made in the five strings together and in the row
// texts of the tests.
const std::string kStressTop = "┌───┬──────┬───────┬────┬────┬──────┬──────┬──────┐";
const std::string kStressHead1 =
    "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │ せん断 Ｑa │ せん断 Ｑb │ 曲げ Ｍmax │";
const std::string kStressHead2 =
    "│      │            │              │  (cm)  │  (cm)  │    (N)     │    (N)     │   (N・cm)  │";
const std::string kStressSeparator = "├───┼──────┼───────┼────┼────┼──────┼──────┼──────┤";
const std::string kStressBottom = "└───┴──────┴───────┴────┴────┴──────┴──────┴──────┘";
// The ratio table has narrower size and force columns than the force table and a ninth column for
// creep, so it needs its own set of strings.
const std::string kRatioTop = "┌───┬──────┬───────┬───┬───┬─────┬─────┬─────┬──────┐";
const std::string kRatioHead1 =
    "│ 通り │    符号    │     材種     │ 梁幅 │梁せい│せん断 Ｑa│せん断 Ｑb│曲げ "
    "Ｍmax│ｸﾘｰﾌﾟδ'x2.0│";
const std::string kRatioHead2 =
    "│      │            │              │ (cm) │ (cm) │  検定比  │   検定比 │  検定比  │   検定比  "
    " │";
const std::string kRatioSeparator = "├───┼──────┼───────┼───┼───┼─────┼─────┼─────┼──────┤";
const std::string kRatioBottom = "└───┴──────┴───────┴───┴───┴─────┴─────┴─────┴──────┘";
// A lower row of a beam without loads: every ratio cell filled, the creep cell empty.
const std::string kRatioZeroRow =
    "│      │            │              │      │      │~Z      0.00~Z│~Z      0.00~Z│~Z      "
    "0.00~Z│~Z ~Z           │";

class BeamStressTables : public beamreporttest::BeamReportFixture {
  protected:
    // Beam from X1 to X5 on grid line Y`line`; the defaults give the rows that begin with Y3 under
    // the level heading ２階梁. The returned reference is the stored record, so a test can go on
    // filling it before it prints.
    static calc::DesignBeamRecord& AlongX(int16_t level = 1, int16_t line = 3) {
        return Beam(level, 1, line, 5, line);
    }
};

// The short-term row shows the larger of the wind and seismic cases, not the stored case 3.
TEST_F(BeamStressTables, StressTableOutsideHeavySnowAreas) {
    auto& a = AlongX();
    // The index is the load case. The long-term row takes case 0 (100), the short-term row the
    // larger of cases 1 and 2 (300), the snow row case 5 (500). The 900 of case 3 and the 400 of
    // case 4 must not appear.
    a.ShearStart = {100, 200, 300, 900, 400, 500, 600};
    a.ShearEnd = {50, 60, 70, 80, 90, 95, 0};
    // The same choice for the moment gives 12345, then 2 from cases 1 and 2, then 5 from case 5.
    a.MaxMoment = {12345, 1, 2, 3, 4, 5, 6};
    calc::PrintBeamStressTables(0);
    const Lines expected = {
        "     梁の応力表",
        "２階梁",
        "上から",
        "長期",
        "短期",
        "積雪時",
        kStressTop,
        kStressHead1,
        kStressHead2,
        kStressSeparator,
        "│Y3    │X1   - X5   │スギ          │    12.0│    24.0│~Z         100~Z│~Z          "
        "50~Z│~Z       12345~Z│",
        "│      │            │              │        │        │~Z         300~Z│~Z          "
        "70~Z│~Z           2~Z│",
        "│      │            │              │        │        │~Z         500~Z│~Z          "
        "95~Z│~Z           5~Z│",
        kStressBottom,
    };
    EXPECT_EQ(Report(), expected);
    // The ruled lines and headings must be equally wide or the frame breaks. ByteLength counts a
    // frame character as two: 51 characters give 102.
    for (const std::string& l :
         {kStressTop, kStressHead1, kStressHead2, kStressSeparator, kStressBottom})
        EXPECT_EQ(core::ByteLength(l), 102);
    // The marks ~Z take no room on paper but count as bytes: three marked cells with two marks of
    // two bytes each add 12 to the 102.
    EXPECT_EQ(core::ByteLength(expected[11]), 114);
}

// In a heavy-snow area four rows; a ratio of 1.00 is red; the creep ratio of a floor beam (floor
// and roof flags 3) on its first row only, a roof beam's creep cell empty.
TEST_F(BeamStressTables, RatioTableInAHeavySnowArea) {
    auto& g = core::general();
    // This switch adds the 長期 row, which takes case 4, between the short-term and the snow row,
    // and names the first row 中長期.
    g.HeavySnowArea = 1;
    g.DeflectionIncreaseFactor = 2;
    auto& a = AlongX();
    // The four rows read 1.00 from case 0, 0.30 as the larger of 0.2 and 0.3, 0.40 from case 4 and
    // 0.50 from case 5. The 0.9 of case 3 would show up as a wrong short-term value.
    a.ShearRatioStart = {1.0f, 0.2f, 0.3f, 0.9f, 0.4f, 0.5f, 0};
    a.ShearRatioEnd.fill(0.1f);
    a.BendingRatio.fill(0.2f);
    a.DeflectionRatio[6] = 0.7f;
    a.FloorSideFlags = 3;
    // The roof beam gets the same creep ratio as the floor beam, so its empty cell shows that the
    // flags decide and not the value. Its other ratios stay 0.
    auto& roof = AlongX(1, 4);
    roof.FloorSideFlags = 2;
    roof.DeflectionRatio[6] = 0.7f;
    calc::PrintBeamStressTables(1);
    const Lines expected = {
        "     梁の検定比表",
        "２階梁",
        "上から",
        "中長期",
        "短期",
        "長期",
        "積雪時",
        kRatioTop,
        kRatioHead1,
        kRatioHead2,
        kRatioSeparator,
        "│Y3    │X1   - X5   │スギ          │  12.0│  24.0│~R      1.00~S│~Z      0.10~Z│~Z      "
        "0.20~Z│~Z        0.70~Z│",
        "│      │            │              │      │      │~Z      0.30~Z│~Z      0.10~Z│~Z      "
        "0.20~Z│~Z ~Z           │",
        "│      │            │              │      │      │~Z      0.40~Z│~Z      0.10~Z│~Z      "
        "0.20~Z│~Z ~Z           │",
        "│      │            │              │      │      │~Z      0.50~Z│~Z      0.10~Z│~Z      "
        "0.20~Z│~Z ~Z           │",
        kRatioSeparator,
        "│Y4    │X1   - X5   │スギ          │  12.0│  24.0│~Z      0.00~Z│~Z      0.00~Z│~Z      "
        "0.00~Z│~Z ~Z           │",
        kRatioZeroRow,
        kRatioZeroRow,
        kRatioZeroRow,
        kRatioBottom,
    };
    EXPECT_EQ(Report(), expected);
    for (const std::string& l :
         {kRatioTop, kRatioHead1, kRatioHead2, kRatioSeparator, kRatioBottom})
        EXPECT_EQ(core::ByteLength(l), 106);
    // Four marked cells, the blank creep cell among them, add 16 bytes to the 106 of the frame.
    EXPECT_EQ(core::ByteLength(kRatioZeroRow), 122);
}

// A ratio of a force against the usual sense is marked by its size, and the short-term row
// takes the larger in size of its two cases: -1.30 of case 2 over 0.30 of case 1 (it once
// showed 0.30 unmarked).
TEST_F(BeamStressTables, ARatioAgainstTheUsualSenseIsMarkedAndMergedByItsSize) {
    auto& a = AlongX();
    // Compared with their sign, -1.2 would pass as below 1 and 0.3 would win over -1.3. By size,
    // -1.2 and -1.3 are marked red and -0.5 stays plain.
    a.ShearRatioStart = {-1.2f, 0.3f, -1.3f, 0, 0, -0.5f, 0};
    a.ShearRatioEnd.fill(0.1f);
    a.BendingRatio.fill(0.2f);
    calc::PrintBeamStressTables(1);
    const Lines report = Report();
    // Counts the report lines that hold the cell. The searched text includes the frame and the
    // marks, so a wrong colour or width gives 0.
    const auto rowWith = [&](const std::string& cell) {
        return std::count_if(report.begin(), report.end(), [&](const std::string& l) {
            return l.find(cell) != std::string::npos;
        });
    };
    EXPECT_EQ(rowWith("│~R     -1.20~S│"), 1);  // long-term
    EXPECT_EQ(rowWith("│~R     -1.30~S│"), 1);  // short-term
    EXPECT_EQ(rowWith("│~Z     -0.50~Z│"), 1);  // snow
    // The other ratios are 0.1 and 0.2, so any 0.30 could only be the smaller short-term case.
    EXPECT_EQ(rowWith("0.30"), 0);
}

// A log shows the word 丸太 in place of its depth. A beam along neither axis has no single grid
// line, so its first cell stays blank and its end points take two rows, X1,Y1 and then X3,Y2.
TEST_F(BeamStressTables, LogAndObliqueBeamCells) {
    AlongX().Kind = core::beam_kind::kLog;
    Beam(1, 1, 1, 3, 2);
    calc::PrintBeamStressTables(0);
    const Lines lines = Report();
    EXPECT_EQ(Starting(lines, "│Y3    │X1   - X5   │スギ          │    12.0│丸太    │").size(), 1u);
    EXPECT_EQ(Starting(lines, "│      │X1   ,Y1   -│スギ          │    12.0│    24.0│").size(), 1u);
    EXPECT_EQ(Starting(lines, "│      │X3   ,Y2    │              │        │        │").size(), 1u);
}

// With its only beam excluded the level prints no rows and no separator either: the bottom line
// follows the headings directly.
TEST_F(BeamStressTables, LevelOfExcludedBeamsKeepsItsLabelsHeadAndBottom) {
    AlongX().Excluded = -1;
    calc::PrintBeamStressTables(0);
    EXPECT_EQ(Report(), (Lines{"     梁の応力表", "２階梁", "上から", "長期", "短期", "積雪時",
                               kStressTop, kStressHead1, kStressHead2, kStressBottom}));
}

// On the printer only the stress table, and only with its item ticked.
TEST_F(BeamStressTables, PrinterRunPrintsTheStressTableOnly) {
    platform::RecordingSurface surface(11906, 16838);
    StartPrinterRun(surface);
    // Reads the surface anew at each call, so the same helper serves before and after the second
    // pair of print calls.
    auto printed = [&surface] { return Printed(surface); };
    AlongX();
    // Everything else is switched on, which leaves the tick of item 50 as the one thing that
    // decides whether the table prints.
    for (auto& item : eng::printChoices().PrintItems) item.Enabled = item.Ticked = true;
    eng::printChoices().PrintItems[50].Ticked = false;
    calc::PrintBeamStressTables(0);
    calc::PrintBeamStressTables(1);
    // Both table titles begin with these characters, so one search covers both calls.
    EXPECT_EQ(printed().find("梁の"), std::string::npos);

    eng::printChoices().PrintItems[50].Ticked = true;
    calc::PrintBeamStressTables(0);
    calc::PrintBeamStressTables(1);
    const std::string all = printed();
    EXPECT_NE(all.find("梁の応力表"), std::string::npos);
    EXPECT_NE(all.find("X1   - X5"), std::string::npos);
    // The ratio table was asked for with item 50 ticked and still must not reach the printer.
    EXPECT_EQ(all.find("梁の検定比表"), std::string::npos);
}

}  // namespace
