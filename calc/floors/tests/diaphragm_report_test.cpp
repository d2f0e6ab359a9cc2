/*
 * Compares the printed diaphragm, brace-joint and splice tables with literal expected rows, down
 * to the box drawing and markup codes. Tests mostly write forces and capacities in N straight into
 * the calculation's shared tables, open a report run, call a printing routine and take the lines
 * back when the run closes; one fills the tables by running the check itself. Failures are counted
 * in the message log as well as in the rows, because several failed rows can share one message.
 * The tables have to be sized before a cell is written, so the fixture class does that last in its
 * set-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_force_tables.h"
#include "calc/floors/diaphragm_joint_tables.h"
#include "calc/floors/diaphragm_report.h"
#include "calc/floors/floor_checks.h"
#include "calc/floors/tests/diaphragm_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/numbers.h"
#include "core/text.h"

namespace {

using floorstest::DiaphragmFixture;

// The lines from the first equal to `from` on, `count` of them.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, const std::string& from,
                                   std::size_t count) {
    auto it = std::find(lines.begin(), lines.end(), from);
    // A missing start line gives an empty list, which then differs from the expected rows, so the
    // comparison reports it instead of reading past the end.
    if (it == lines.end()) return {};
    // Limits the count to the lines that are left: output that stops early comes back short and
    // fails the comparison.
    const auto n = std::min<std::size_t>(count, static_cast<std::size_t>(lines.end() - it));
    return {it, it + static_cast<long>(n)};
}

// Width of a table line once its markup codes ("~" and one character) take no room.
int ShownWidth(const std::string& line) {
    std::string shown;
    for (std::size_t k = 0; k < line.size(); ++k) {
        // The inner step passes the code character and the loop's own step passes the tilde, so
        // "~ZOK~Z" is measured as "OK". Each code takes two bytes in the string but no room on
        // paper, so a raw length would be too large.
        if (line[k] == '~') {
            ++k;
            continue;
        }
        shown += line[k];
    }
    // ByteLength counts a full-width or box character as two columns, although it takes three
    // bytes in the string: a border of 39 box characters measures 78.
    return core::ByteLength(shown);
}

class DiaphragmReport : public DiaphragmFixture {
  protected:
    void SetUp() override {
        DiaphragmFixture::SetUp();
        SetFrameLines(1, 0, {1, 3});
        SetFrameLines(1, 1, {1, 2});
        // Sizing comes after the frame lines and before the test body, since the tests index the
        // tables directly. A test that changes the storeys has to size them again.
        calc::SizeDiaphragmTables();
    }
    static calc::DiaphragmTables& T() { return calc::diaphragmTables(); }
    static std::string Level(int s) { return core::plan().LevelNames[s]; }
    // Counts log entries that start with the error prefix and contain the given text anywhere. As
    // the search covers the prefix too, passing "Error" counts every error in the log.
    static int ErrorLines(const std::string& tail) {
        int n = 0;
        for (const std::string& l : MessageLines())
            if (l.rfind("    Error!    ", 0) == 0 && l.find(tail) != std::string::npos) ++n;
        return n;
    }
    // One band of direction 0 from Y line 1: one strength over 1.82 m.
    static void SetBand() {
        // The figures agree with one another: 2000 N/m over 1.82 m gives 3640 N, and the tension
        // is 1/2 × 2000 N/m × 0.91 m = 910 N. They print in kN as 2.000, 3.640 and 0.910. The
        // printing routine takes them as stored, so a changed value needs its partners changed by
        // hand.
        T().DiaphragmUnitShears(1, 0, 1, 0) = 2000;
        T().DiaphragmSegmentLengths(1, 0, 1, 0) = 1.82f;
        T().DiaphragmSegmentCapacities(1, 0, 1, 0) = 3640;
        T().DiaphragmCapacity(1, 0, 1) = 3640;
        T().DiaphragmSpans(1, 0, 1) = 0.91f;
        T().DiaphragmMaxUnitShears(1, 0, 1) = 2000;
        T().JointForces(1, 0, 1) = 910;
    }
};

// Heading of the wide form, 106 columns across. Its last two columns, tension and hardware, take
// 28 of them; the narrow form without them is 78. Some rows are split into two adjacent literals
// that join into one line.
const std::vector<std::string> kUnitShearHead = {
    "┌───┬──────┬───┬─────┬─────┬───┬──────┬─────┬───────┐",
    "│      │単位長さあた│奥行き│   許容   │ 合計許容 │スパン│単位長さあた│   必要   │     金物    "
    " │",
    "│ 通り │りの許容せん│      │せん断耐力│せん断耐力│      │りの許容せん│ 引張耐力 │             "
    " │",
    "│      │断耐力      │      │          │          │      │断耐力の最大│          │             "
    " │",
    "│      │   ΔＱａ   │ Ｌ   │          │   Ｑａ   │  ｌ  │ Max(ΔＱａ)│   ＴN1   │              "
    "│",
    "│      │   (kN/m)   │ (m)  │   (kN)   │   (kN)   │  (m) │   (kN/m)   │   (kN)   │             "
    " │",
};
const std::string kUnitShearSeparator = "├───┼──────┼───┼─────┼─────┼───┼──────┼─────┼───────┤";
const std::string kUnitShearBottom = "└───┴──────┴───┴─────┴─────┴───┴──────┴─────┴───────┘";

TEST_F(DiaphragmReport, UnitShearTableWithTensionAndHardware) {
    // One piece of hardware of 5000 N covers the 910 N tension, so the band's row names it by its
    // letter Ａ and no error is logged.
    SetSpliceHardware({5000});
    SetBand();
    StartFileRun();
    calc::PrintUnitShearTable(1);
    const std::vector<std::string> lines = EndFileRun();
    std::vector<std::string> expected = {Level(1) + "Ｘ方向"};
    expected.insert(expected.end(), kUnitShearHead.begin(), kUnitShearHead.end());
    // A band's figures stand on a row of their own between the name rows of the two lines that
    // bound it.
    const std::vector<std::string> rows = {
        kUnitShearSeparator,
        "│Y1    │            │      │          │          │      │            │          │~Z~Z     "
        "         │",
        kUnitShearSeparator,
        "│      │       2.000│ 1.820│     3.640│     3.640│ 0.910│       2.000│     "
        "0.910│~Z~Z（Ａ）        │",
        kUnitShearSeparator,
        "│Y2    │            │      │          │          │      │            │          │~Z~Z     "
        "         │",
        kUnitShearBottom,
    };
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected);
    for (std::size_t k = 1; k < expected.size(); ++k)
        EXPECT_EQ(ShownWidth(expected[k]), 106) << expected[k];
    EXPECT_EQ(ErrorLines("の横架材接合部金物"), 0);
}

TEST_F(DiaphragmReport, UnitShearTableWithPullOutIs78BytesWide) {
    // With this item set the tension and hardware columns go, which is why no splice hardware is
    // given here and the rows end after the largest unit shear.
    core::general().BeamJointPullOut = 1;
    SetBand();
    StartFileRun();
    calc::PrintUnitShearTable(1);
    const std::vector<std::string> lines = EndFileRun();
    const std::vector<std::string> expected = {
        Level(1) + "Ｘ方向",
        "┌───┬──────┬───┬─────┬─────┬───┬──────┐",
        "│      │単位長さあた│奥行き│   許容   │ 合計許容 │スパン│単位長さあた│",
        "│ 通り │りの許容せん│      │せん断耐力│せん断耐力│      │りの許容せん│",
        "│      │断耐力      │      │          │          │      │断耐力の最大│",
        "│      │   ΔＱａ   │ Ｌ   │          │   Ｑａ   │  ｌ  │ Max(ΔＱａ)│",
        "│      │   (kN/m)   │ (m)  │   (kN)   │   (kN)   │  (m) │   (kN/m)   │",
        "├───┼──────┼───┼─────┼─────┼───┼──────┤",
        "│Y1    │            │      │          │          │      │            │",
        "├───┼──────┼───┼─────┼─────┼───┼──────┤",
        "│      │       2.000│ 1.820│     3.640│     3.640│ 0.910│       2.000│",
    };
    EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected);
    // These rows hold no markup codes, so the plain length is already the shown width.
    for (std::size_t k = 1; k < expected.size(); ++k) EXPECT_EQ(core::ByteLength(expected[k]), 78);
}

TEST_F(DiaphragmReport, UnitShearTableWithoutCoveringHardwareLogsOneErrorPerStorey) {
    // 500 N is below both tensions, 910 N in direction 0 and 800 N in direction 1. Both bands
    // fail, yet the storey logs a single message.
    SetSpliceHardware({500});
    SetBand();
    T().DiaphragmUnitShears(1, 1, 1, 0) = 1000;  // a second band (direction 1), also uncovered
    T().DiaphragmCapacity(1, 1, 1) = 2000;
    T().JointForces(1, 1, 1) = 800;
    StartFileRun();
    calc::PrintUnitShearTable(1);
    const std::vector<std::string> lines = EndFileRun();
    // The failed cell prints the NG mark where the covered band prints its hardware letter; the
    // other cells are the same as in the passing case.
    const std::string row =
        "│      │       2.000│ 1.820│     3.640│     3.640│ 0.910│       2.000│     0.910│  ~RNG "
        "!!!!!~S    │";
    EXPECT_EQ(CountLines(lines, row), 1);
    EXPECT_EQ(
        ErrorLines(Level(1) +
                   "の横架材接合部金物で、入力された金物の耐力を上回っている箇所があります。"),
        1);
}

TEST_F(DiaphragmReport, PrintedSegmentCapacitiesAddUpToThePrintedQa) {
    calc::horizontal().WallLineFlags.Fill(0);
    calc::horizontal().DiaphragmLineFlags.Fill(0);
    SetFrameLines(1, 0, {1, 5});
    SetFrameLines(1, 1, {1, 3, 4});
    // One spacing is made different from the rest, and the grid positions are rebuilt before the
    // check runs, so that the segment lengths follow the changed table.
    core::plan().GridSpacingTable(0, 2) = 136500;
    geometry::BuildGridPositions();
    // The four later floors lie within the range of the first, from 1 to 5 by 1 to 4, and have
    // other strengths. A band then consists of several segments whose capacities have to add up.
    SetFloor(1, 1, 1, 5, 4, 2450);
    SetFloor(1, 2, 1, 3, 2, 1370);
    SetFloor(1, 4, 1, 5, 2, 3920);
    SetFloor(1, 1, 3, 2, 4, 1960);
    SetFloor(1, 3, 3, 4, 4, 1960);
    // The tables are worked out here instead of written by hand, so the printed figures carry real
    // rounding, which is what the sum below is meant to test.
    calc::RunDiaphragmCheck(cellGrid);
    StartFileRun();
    calc::PrintUnitShearTable(1);
    const std::vector<std::string> lines = EndFileRun();
    // Group the data rows by band: rows after a separator up to the next separator or bottom.
    int bands = 0;
    double sum = 0;
    bool inBand = false;
    for (const std::string& l : lines) {
        // A border row ends the band. The next data row then starts its sum from zero.
        if (l.rfind("├", 0) == 0 || l.rfind("└", 0) == 0) {
            inBand = false;
            continue;
        }
        if (l.rfind("│", 0) != 0) continue;
        std::vector<std::string> cells;
        // The column border is three bytes long in UTF-8, hence the step of 3. The first cell is
        // the empty text before the left border, so cell 1 holds the line name, cell 4 the segment
        // capacity and cell 5 the total Qa.
        for (std::size_t from = 0, at; (at = l.find("│", from)) != std::string::npos; from = at + 3)
            cells.push_back(l.substr(from, at - from));
        // Cell 5 is read below, so a row with fewer cells has to stop the test here.
        ASSERT_GE(cells.size(), 6u) << l;
        if (!core::Trim(cells[1]).empty()) continue;  // a line's name row
        const std::string segment = core::Trim(cells[4]);
        const std::string qa = core::Trim(cells[5]);
        // Printed figures have a decimal point and headings do not. Both cells must lack one
        // before the row is skipped, because a segment row may leave the Qa cell blank.
        if (segment.find('.') == std::string::npos && qa.find('.') == std::string::npos)
            continue;  // heading
        if (!inBand) sum = 0;
        inBand = true;
        if (!segment.empty()) sum += core::ParseNumberOf(segment);
        // Qa is compared on the row where it is printed, so it has to stand on the band's last
        // segment row: segments printed after it would be missing from the sum.
        if (!qa.empty()) {
            ++bands;
            // The allowance is 0.0045 kN. A figure printed to three decimals can be off by 0.0005
            // kN, so this leaves room for nine such roundings.
            EXPECT_NEAR(sum, core::ParseNumberOf(qa), 0.0015 * 3) << l;
        }
    }
    // Lines Y1, Y3 and Y4 enclose two bands and lines X1 and X5 one more. The count also stops the
    // test from passing when the loop found no band to compare.
    EXPECT_EQ(bands, 3);
}

const std::vector<std::string> kLoadHeadX = {
    "┌───┬─────┬────┬────────┬────┬────┬──┬────┬──┐",
    "│ 通り │負担地震力│Ｗj     │ｗj・lj + ＱE上j│  Ｑa   │ Ｑ下端 │    │ Ｑ上端 │    │",
    "│      │  ＱE下j  │Ｗj,j+1 │ｗj,j+1・lj,j+1 │        │        │判定│        │判定│",
    "│      │   (kN) 　│  (kN)  │      (kN)      │  (kN)  │  (kN)  │    │  (kN)  │    │",
};
const std::string kLoadSeparator = "├───┼─────┼────┼────────┼────┼────┼──┼────┼──┤";

TEST_F(DiaphragmReport, LoadTableRowsVerdictsAndOneMessagePerTable) {
    auto& h = calc::horizontal();
    // Earthquake (case 1), load direction X, sense 0; lines of the table are Y lines 1 and 2.
    h.LineShearForces(1, 0, 1, 1, 0) = 5000;
    // The two weights have opposite signs, so the total row shows their signed sum, 2000 - 1500 =
    // 500 N, printed as 0.500.
    h.DiaphragmLineWeights(1, 1, 1, 0, 1) = 2000;
    h.DiaphragmLineWeights(1, 1, 1, 1, 1) = -1500;
    // The total row has stored values of its own, which are set here to agree with the rows: 5000
    // N of line force, 500 N of weight and 3000 - 1000 = 2000 N of load.
    h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(1, 0, 1, 0))] = 5000;
    h.StoreyTorsionValues(1, 1, 1) = 500;
    T().DiaphragmLineLoads(1, 1, 1, 0, 1, 0) = 3000;
    T().DiaphragmLineLoads(1, 1, 1, 1, 1, 0) = -1000;
    T().DiaphragmLoadTotals(1, 1, 1, 0) = 2000;
    T().DiaphragmCapacity(1, 0, 1) = 3000;
    T().DiaphragmEndShears(1, 1, 1, 1, 0, 0) = -3000;  // |Q| = Qa: OK
    T().DiaphragmEndShears(1, 1, 1, 1, 0, 1) = 3500;   // NG
    // A shear after the second line, where no capacity is set: the force is printed, but the Qa
    // cell and both verdicts stay blank.
    T().DiaphragmEndShears(1, 1, 2, 1, 0, 0) = 3500;
    StartFileRun();
    calc::PrintDiaphragmLoadTable(1, 1);
    const std::vector<std::string> lines = EndFileRun();
    const std::string heading = Level(1) + "Ｘ方向地震 (→)";
    std::vector<std::string> expected = {heading};
    expected.insert(expected.end(), kLoadHeadX.begin(), kLoadHeadX.end());
    const std::vector<std::string> rows = {
        kLoadSeparator,
        "│Y1    │     5.000│   2.000│           3.000│        │        │ ~Z  ~Z │        │ ~Z  ~Z "
        "│",
        kLoadSeparator,
        "│      │          │  -1.500│          -1.000│   3.000│  -3.000│ ~ZOK~Z │   3.500│  "
        "~RNG~S│",
        kLoadSeparator,
        "│Y2    │          │        │                │        │        │ ~Z  ~Z │        │ ~Z  ~Z "
        "│",
        kLoadSeparator,
        "│      │          │        │                │        │   3.500│ ~Z  ~Z │        │ ~Z  ~Z "
        "│",
        kLoadSeparator,
        "│  計  │     5.000│   0.500│           2.000│        │        │ ~Z  ~Z │        │ ~Z  ~Z "
        "│",
        "└───┴─────┴────┴────────┴────┴────┴──┴────┴──┘",
    };
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(LinesFrom(lines, heading, expected.size()), expected);
    // Element 5 is the first separator, after the title and four heading rows: 46 box characters
    // make 92 columns.
    EXPECT_EQ(ShownWidth(expected[5]), 92);
    EXPECT_EQ(ErrorLines(heading + "の水平構面の耐力が不足しています。"), 1);
    // Without the title in the search text this counts the message for all four tables, so it
    // shows that the other three logged none.
    EXPECT_EQ(ErrorLines("の水平構面の耐力が不足しています。"), 1);
    // The other three tables of the storey and case follow.
    EXPECT_EQ(CountLines(lines, Level(1) + "Ｘ方向地震 (←)"), 1);
    EXPECT_EQ(CountLines(lines, Level(1) + "Ｙ方向地震 (↑)"), 1);
    EXPECT_EQ(CountLines(lines, Level(1) + "Ｙ方向地震 (↓)"), 1);
}

// Case 0 is wind. The force headings change to the wind terms, and a table for load direction Y
// calls the two ends left and right where direction X has lower and upper. With no forces set, no
// failure is logged.
TEST_F(DiaphragmReport, WindTablesChangeTheirHeadings) {
    StartFileRun();
    calc::PrintDiaphragmLoadTable(1, 0);
    const std::vector<std::string> lines = EndFileRun();
    const std::vector<std::string> expected = {
        Level(1) + "Ｙ方向風 (↓)",
        "┌───┬─────┬────┬────────┬────┬────┬──┬────┬──┐",
        "│ 通り │負担風圧力│Ｗi     │ｗj・lj + ＱW上j│  Ｑa   │ Ｑ左端 │    │ Ｑ右端 │    │",
        "│      │  ＱW下j  │Ｗj,j+1 │ｗj,j+1・lj,j+1 │        │        │判定│        │判定│",
    };
    EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected);
    EXPECT_EQ(ErrorLines("の水平構面の耐力が不足しています。"), 0);
}

TEST_F(DiaphragmReport, PenthouseTablesKeepNameAndLineForce) {
    SetStoreys(1, 1, 1);
    // The indexes below rely on the added storey being number 2, so the test stops if it is not.
    ASSERT_EQ(core::plan().TopStorey, 2);
    SetFrameLines(2, 1, {1, 2, 3});
    SetFrameLines(2, 0, {1, 2});
    calc::SizeDiaphragmTables();  // storey 1 only: the penthouse is not checked
    auto& h = calc::horizontal();
    // The line force and the storey total are stored separately, and both are needed: one prints
    // on the Y1 row, the other on the total row.
    h.LineShearForces(2, 0, 1, 1, 0) = 1200;
    h.StoreyLineShearTotals[static_cast<std::size_t>(calc::TorsionStoreyIndex(2, 0, 1, 0))] = 1200;
    StartFileRun();
    calc::PrintDiaphragmLoadTable(2, 1);
    const std::vector<std::string> lines = EndFileRun();
    const std::string heading = Level(2) + "Ｘ方向地震 (→)";
    const std::vector<std::string> expected = {
        heading,
        "┌───┬─────┐",
        "│ 通り │負担地震力│",
        "│      │  ＱE下j  │",
        "│      │   (kN) 　│",
        "├───┼─────┤",
        "│Y1    │     1.200│",
        "├───┼─────┤",
        "│      │          │",
        "├───┼─────┤",
        "│Y2    │          │",
        "├───┼─────┤",
        "│      │          │",
        "├───┼─────┤",
        "│Y3    │          │",
        "├───┼─────┤",
        "│  計  │     1.200│",
        "└───┴─────┘",
    };
    EXPECT_EQ(LinesFrom(lines, heading, expected.size()), expected);
}

TEST_F(DiaphragmReport, CorrectedMomentTableRows) {
    SetSpliceHardware({5000});
    // Gives each of the four cells its own value, so an exchanged row would show: n = 1 is
    // earthquake and n = 0 wind, c = 0 is → and c = 1 is ←. For n = 1, c = 1 the value is 1000 ×
    // (1 + 1 + 2) = 4000 N·m, printed as 4.000.
    for (int n = 0; n <= 1; ++n)
        for (int c = 0; c <= 1; ++c)
            T().DiaphragmMf(1, 0, 1, n, c) = 1000.0f * static_cast<float>(1 + n + 2 * c);
    // The largest moment over the depth gives the joint force, 4000 / 2.73 = 1465.2 N. These three
    // figures and the hardware letter print once, on the band's fourth row.
    T().DiaphragmMfMax(1, 0, 1) = 4000;
    T().DiaphragmDepths(1, 0, 1) = 2.73f;
    T().JointForces(1, 0, 1) = 1465.2f;
    T().JointForces(1, 1, 1) = 9000;  // direction Y: not covered
    StartFileRun();
    calc::PrintCorrectedMomentTable(1);
    const std::vector<std::string> lines = EndFileRun();
    const std::string gap(7, ' '), blank18(18, ' ');
    const std::vector<std::string> expected = {
        "├───┼───┼─────────┼─────────┼─────┼───────┤",
        "│      │      │→地震" + gap + "2.000│" + blank18 + "│          │~Z~Z              │",
        "│      │      │←地震" + gap + "4.000│" + blank18 + "│          │~Z~Z              │",
        "│      │      │→風圧" + gap + "1.000│" + blank18 + "│          │~Z~Z              │",
        "│      │ 2.730│←風圧" + gap + "3.000│" + std::string(13, ' ') +
            "4.000│     1.465│~Z~Z（Ａ）        │",
    };
    // Searches for the first data row and compares from the separator above it, so the heading is
    // not part of this test.
    const auto it = std::find(lines.begin(), lines.end(), expected[1]);
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(std::vector<std::string>(it - 1, it + 4), expected);
    // Only the 9000 N of direction Y exceeds the 5000 N hardware, which accounts for the single
    // message.
    EXPECT_EQ(ErrorLines(Level(1) + "の横架材接合部金物で"), 1);
}

const std::vector<std::string> kBraceHead = {
    "┌───┬──────┬─────┬──────────────────────┬─────┬─────┐",
    "│ 通り │    符号    │ TN1 (kN) │                   金物                     │  Ta(kN)  │   "
    "判定   │",
    "│      │            │ TN2 (kN) │                                            │          │      "
    "    │",
};
const std::string kBraceSeparator = "├───┼──────┼─────┼──────────────────────┼─────┼─────┤";

// Builds a joint at line Y2 and grid line X3 of storey 1. The ratio is given, not worked out: 1500
// / 2940 would be about 0.51, while a record here may carry 1.2. The verdict can thus be tested
// apart from the printed forces.
calc::BraceEndJointRecord BraceRecord(int16_t hardware, int16_t kind, float ratio,
                                      float tn1 = 1500) {
    calc::BraceEndJointRecord r;
    r.Storey = 1;
    r.Direction = 0;
    r.Line = 2;
    r.EndIndex = 3;
    r.Side = 1;
    r.TN1 = tn1;
    r.TN2 = 2940;
    r.Hardware = hardware;
    r.HardwareKind = kind;
    r.AllowableForce = 2940;
    r.CheckRatio = ratio;
    return r;
}

// Replaces the whole record list. The array is dimensioned one larger than the list, so an empty
// list still asks for one element; the count, not the array size, says how many records are in
// use.
void SetBraceRecords(const std::vector<calc::BraceEndJointRecord>& records) {
    auto& h = calc::horizontal();
    h.BraceEndJoints.Dimension(static_cast<long>(records.size()) + 1);
    for (std::size_t k = 0; k < records.size(); ++k)
        h.BraceEndJoints[static_cast<long>(k)] = records[k];
    h.BraceEndJointCount = static_cast<int16_t>(records.size());
}

TEST_F(DiaphragmReport, BraceTopTableVerdictsAndHardwareCells) {
    calc::driver().BeamLevelNames[1] = "２階梁";
    auto& jh = core::general().JointHardwareTable;
    // Hardware 2 of kind 1 prints as （い）. The double slash in the name breaks the legend entry
    // into two lines.
    jh[2][1].Name = "羽子板//ボルト";
    // The ratios 1.0 and 1.2 lie on either side of the limit. Code 0 needs hardware and leaves TN1
    // blank at zero force, though its verdict is still OK; code -999 prints as the bare number 999
    // and logs nothing.
    SetBraceRecords({BraceRecord(2, 1, 1.0f), BraceRecord(0, 0, 0.5f, 0),
                     BraceRecord(-999, 0, 0.2f), BraceRecord(3, 1, 1.2f), BraceRecord(-1, 2, 0.1f),
                     BraceRecord(4, 9, 0.1f)});
    StartFileRun();
    calc::PrintBraceJointSection();
    const std::vector<std::string> lines = EndFileRun();
    const std::string blank44(44, ' ');
    // Rows of the first four records. The last two are tested only through the messages they log.
    const std::vector<std::string> rows = {
        kBraceSeparator,
        "│Y2    │X3   -      │   1.500  │~Z~Z（い）" + std::string(38, ' ') +
            "│   2.940  │    ~ZOK~Z    │",
        "│      │            │   2.940  │" + blank44 + "│          │          │",
        kBraceSeparator,
        "│Y2    │X3   -      │          │~R金物が必要です~S" + std::string(30, ' ') +
            "│   2.940  │    ~ZOK~Z    │",
        "│      │            │   2.940  │" + blank44 + "│          │          │",
        kBraceSeparator,
        "│Y2    │X3   -      │   1.500  │~Z~Z999" + std::string(41, ' ') +
            "│   2.940  │    ~ZOK~Z    │",
        "│      │            │   2.940  │" + blank44 + "│          │          │",
        kBraceSeparator,
        "│Y2    │X3   -      │   1.500  │~R（う）~S" + std::string(38, ' ') +
            "│   2.940  │    ~RNG~S    │",
    };
    std::vector<std::string> expected = {Level(1)};
    expected.insert(expected.end(), kBraceHead.begin(), kBraceHead.end());
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(LinesFrom(lines, Level(1), expected.size()), expected);
    EXPECT_EQ(ShownWidth(rows[1]), 106);
    EXPECT_EQ(ShownWidth(rows[2]), 106);
    // The legend names the column-beam hardware in use, over two lines.
    EXPECT_EQ(CountLines(lines, "  金物"), 1);
    EXPECT_EQ(CountLines(lines, "   （い）：羽子板"), 1);
    EXPECT_EQ(CountLines(lines, "           ボルト"), 1);
    const std::string where = "２階梁 Y2   通り X3    -       （筋交い上端）";
    EXPECT_EQ(ErrorLines(where + "に金物が必要です。"), 3);  // code 0, splice -1, unknown kind
    EXPECT_EQ(ErrorLines(where + "の耐力が不足しています。"), 1);
    // Three messages about missing hardware and one about strength make up the whole log, so the
    // record with code -999 added none.
    EXPECT_EQ(ErrorLines("Error"), 4);
}

// A ratio against the usual sense (a force turned round) is judged by its size: -1.2 fails,
// -0.5 passes (-1.2 once read "OK").
TEST_F(DiaphragmReport, BraceTopTableJudgesARatioByItsSize) {
    calc::driver().BeamLevelNames[1] = "２階梁";
    core::general().JointHardwareTable[2][1].Name = "羽子板";
    SetBraceRecords({BraceRecord(2, 1, -1.2f), BraceRecord(2, 1, -0.5f)});
    StartFileRun();
    calc::PrintBraceJointSection();
    const std::vector<std::string> lines = EndFileRun();
    // A failed row puts the ~R and ~S codes round the hardware letter as well as the verdict; a
    // passing row has ~Z codes there.
    EXPECT_EQ(CountLines(lines, "│Y2    │X3   -      │   1.500  │~R（い）~S" +
                                    std::string(38, ' ') + "│   2.940  │    ~RNG~S    │"),
              1);
    EXPECT_EQ(CountLines(lines, "│Y2    │X3   -      │   1.500  │~Z~Z（い）" +
                                    std::string(38, ' ') + "│   2.940  │    ~ZOK~Z    │"),
              1);
    EXPECT_EQ(ErrorLines("２階梁 Y2   通り X3    -       （筋交い上端）の耐力が不足しています。"),
              1);
}

// An empty result means that the section title and table heading are left out too, not just the
// rows.
TEST_F(DiaphragmReport, NoBraceRecordsPrintNothing) {
    SetBraceRecords({});
    StartFileRun();
    calc::PrintBraceJointSection();
    EXPECT_TRUE(EndFileRun().empty());
}

const std::string kSpliceSeparator = "├───┼──────┼─────┼──────────────┼─────┼───────────┤";

// A tension equal to the capacity is a ratio of 1.00 and passes like every ratio check; a
// splice without hardware fails whatever its tension.
TEST_F(DiaphragmReport, SpliceCheckTensionEqualToTaPasses) {
    SetSpliceHardware({2000});
    auto& c = AddColumn(1, 3, 2);
    // Each bit of the side prints a row of its own: 1 is right, 4 left and 8 down.
    c.JointSide = 1 | 8;  // right and down: two rows
    c.JointKind = 1;
    auto& bare = AddColumn(1, 5, 2);
    bare.JointSide = 4;
    bare.JointKind = 0;  // no splice kind given: no hardware
    // The side decides which tension is read, by the number of the lower line of the band: right
    // of X3 takes index 3 of direction 1, left of X5 takes index 4, and down from Y2 takes index 1
    // of direction 0.
    T().JointForces(1, 1, 3) = 2000;
    T().JointForces(1, 0, 1) = 500;
    T().JointForces(1, 1, 4) = 300;
    StartFileRun();
    calc::PrintSpliceCheckSection();
    const std::vector<std::string> lines = EndFileRun();
    // 2000 / 2000 gives 1.00 and 500 / 2000 gives 0.25. With no hardware the capacity is 0, so the
    // ratio prints as asterisks and the row fails.
    const std::vector<std::string> expected = {
        "横架材継ぎ手の検定",
        Level(1),
        "┌───┬──────┬─────┬──────────────┬─────┬───────────┐",
        "│ 通り │    符号    │ TN1 (kN) │            金物            │  Ta (kN) │    判定 TN1 / Ta "
        "    │",
        kSpliceSeparator,
        "│Y2    │X3   -      │     2.000│（Ａ）                      │     2.000│ 1.00~Z~Z ≦ 1.0 "
        "OK       │",
        kSpliceSeparator,
        "│X3    │     - Y2   │     0.500│（Ａ）                      │     2.000│ 0.25~Z~Z ≦ 1.0 "
        "OK       │",
        kSpliceSeparator,
        "│Y2    │     - X5   │     0.300│                            │     0.000│***** ＞ 1.0 ~RNG "
        "!!!!!~S │",
    };
    EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected);
    EXPECT_EQ(ShownWidth(expected[5]), 102);
    EXPECT_EQ(ErrorLines("   X3,   Y2 の継ぎ手の耐力が不足しています。"), 0);
    EXPECT_EQ(ErrorLines("   X5,   Y2 の継ぎ手の耐力が不足しています。"), 1);
}

TEST_F(DiaphragmReport, SpliceCheckWithoutSplicesPrintsNothing) {
    AddColumn(1, 3, 2);
    StartFileRun();
    calc::PrintSpliceCheckSection();
    EXPECT_TRUE(EndFileRun().empty());
}

TEST_F(DiaphragmReport, SectionBodyLegendNoteAndTablesInOrder) {
    // The middle hardware has a capacity of 0 but keeps its letter and its place in the legend,
    // between the two usable ones.
    SetSpliceHardware({5000, 0, 8000});
    core::general().SpliceHardwareTable[0].Name = "短冊//金物";
    // The hardware tables are sorted again after the name has been changed and before anything is
    // printed.
    core::SortHardwareTables();
    SetBand();
    // A note of blanks and line ends counts as empty. In the printed one the tilde comes out as
    // the full-width ～, so it cannot act as a markup code, and the line end in the text starts a
    // second indented line.
    const struct {
        const char* note;
        bool printed;
    } notes[] = {{"注記~R一行目\r\n二行目", true}, {" \r\n ", false}, {"", false}};
    for (const auto& n : notes) {
        core::general().ReferenceBookTexts[1] = n.note;
        StartFileRun();
        // The load section's weight tables come from the torsion step's report; whatever they
        // do here, everything before them is in the block.
        try {
            calc::PrintDiaphragmReport("2.6.");
        } catch (const core::RunError&) {
        }
        const std::vector<std::string> lines = EndFileRun();
        const std::vector<std::string> expected = {
            "2.6.1. 構面の単位せん断耐力・許容せん断力表",
            "",
            "  TN1 : 水平構面外周横架材端部の必要引張耐力(kN)",
            "      = 1/2 × Max(単位長さ当たりの許容せん断耐力ΔＱａ)(kN/m) × スパンl(m)",
            "",
            "  金物",
            "   （Ａ）：短冊",
            "           金物",
            "            5.000 (kN)",
            "   （Ｂ）：H1",
            "            0.000 (kN)",
            "   （Ｃ）：H2",
            "            8.000 (kN)",
            "",
            "",
        };
        EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected) << n.note;
        const auto note = std::find(lines.begin(), lines.end(), "  注記～R一行目");
        EXPECT_EQ(note != lines.end(), n.printed) << n.note;
        if (note != lines.end()) {
            EXPECT_EQ(*(note + 1), "  二行目");
            EXPECT_EQ(*(note + 2), "");
            EXPECT_EQ(*(note + 3), Level(1) + "Ｘ方向");
        } else {
            // Without a note the first table follows the legend block directly, so its title
            // stands at the index equal to the block's length.
            EXPECT_EQ(lines.at(expected.size()), Level(1) + "Ｘ方向") << n.note;
        }
    }
}

TEST_F(DiaphragmReport, NoUsableSpliceHardwareLeavesTheLegendOut) {
    SetBand();
    StartFileRun();
    try {
        calc::PrintDiaphragmReport("2.6.");
    } catch (const core::RunError&) {
    }
    const std::vector<std::string> lines = EndFileRun();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2.6.1. 構面の単位せん断耐力・許容せん断力表");
    // With no hardware the explanation of TN1 is left out together with the legend, and the table
    // title comes straight after the section title.
    EXPECT_EQ(lines[1], Level(1) + "Ｘ方向");
    EXPECT_EQ(CountLines(lines, "  金物"), 0);
}

TEST_F(DiaphragmReport, DiagramPagesFollowTheLoadTablesOnPaperWithPullOut) {
    for (const int16_t pullOut : {0, 1}) {
        core::general().BeamJointPullOut = pullOut;
        StartPrinterRun();
        calc::PrintDiaphragmLoadTable(1, 1);
        int pages = 0;
        // Diagram pages are recognized by a drawn text that ends in " Ｑ図".
        for (const std::string& c : surface_->Commands("text"))
            if (c.size() >= std::string("Ｑ図").size() &&
                c.compare(c.size() - std::string(" Ｑ図").size(), std::string::npos, " Ｑ図") == 0)
                ++pages;
        EXPECT_EQ(pages, pullOut != 0 ? 4 : 0);  // one per direction and sense
        // Resets the line engine before the next pass begins a printer run on a new recording
        // surface.
        report::engine::ResetLineEngine();
    }
}

}  // namespace
