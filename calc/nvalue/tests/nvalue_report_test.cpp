/*
 * Checks the three printed tables of the N-value report against exact text: the N values, the
 * pull-out carried down, and the totals. Each test builds a tiny plan, computes it, sometimes
 * overwrites single computed records, and then prints into a work file or onto a recording printer
 * surface. Overwrites come after the computation and before the printing, because the printers
 * read the shared plan, column-end and load-path state. Tests that loop over cases call SetUp and
 * TearDown themselves, so that neither state nor messages pass from one case to the next.
 */
#include "calc/nvalue/nvalue_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/nvalue/column_end_tension.h"
#include "calc/nvalue/tests/nvalue_report_fixture.h"
#include "core/text.h"

namespace {

using nvaluetest::NValueReportFixture;

// N is the sum of each A times its B, less L. X3 on storey 2 gives 2.50 x 0.5 - 0.6 = 0.65 towards
// →, and X5 on storey 1 gives 0.00 x 0.5 + 2.50 x 0.5 - 1.6 = -0.35 towards ←. Tn is printed for
// positive N only, here 0.65 x 1.96 x 2.8 = 3.567. X1 meets no wall, so its rows stay blank after
// the labels.
const std::vector<std::string> kColumnOnABeamNValueTable = {
    "２階階高　2.800 (m)",
    "１階階高　2.900 (m)",
    "┌─┬───┬──┬──┬──┬──┬──┬──┬──┬──┬───┬───┬────────┐",
    "│階│ 符号 │方向│ A1 │ B1 │ A2 │ B2 │ A3 │ B3 │  L │  N   │  Tn  │                │",
    "│  │      │    │    │    │    │    │    │    │    │      │ (kN) │                │",
    "├─┼───┼──┼──┼──┼──┼──┼──┼──┼──┼───┼───┼────────┤",
    "│２│X3    │x →│2.50│ 0.5│    │    │    │    │ 0.6│  0.65│ 3.567│~Z下階柱抜け~Z      │",
    "│  │Y1    │x ←│0.00│    │    │    │    │    │    │ -0.60│      │~Z ~Z               │",
    "├─┼───┼──┼──┼──┼──┼──┼──┼──┼──┼───┼───┼────────┤",
    "│２│X5    │x →│0.00│ 0.5│    │    │    │    │ 0.6│ -0.60│      │~Z ~Z               │",
    "│  │Y1    │x ←│2.50│    │    │    │    │    │    │  0.65│ 3.567│~Z ~Z               │",
    "├─┼───┼──┼──┼──┼──┼──┼──┼──┼──┼───┼───┼────────┤",
    "│１│X1    │    │    │    │    │    │    │    │    │      │      │~Z ~Z               │",
    "│  │Y1    │    │    │    │    │    │    │    │    │      │      │~Z ~Z               │",
    "├─┼───┼──┼──┼──┼──┼──┼──┼──┼──┼───┼───┼────────┤",
    "│１│X5    │x →│0.00│ 0.5│0.00│ 0.5│    │    │ 1.6│ -1.60│      │~Z ~Z               │",
    "│  │Y1    │x ←│0.00│    │2.50│    │    │    │    │ -0.35│      │~Z ~Z               │",
    "└─┴───┴──┴──┴──┴──┴──┴──┴──┴──┴───┴───┴────────┘",
};

// X3 stands midway between X1 and X5, so each support takes half of 3.567, which is 1.7835 and
// prints as 1.784. The printed halves therefore add up to 3.568, not 3.567.
const std::vector<std::string> kColumnOnABeamCarriedTable = {
    "下階柱抜け分 (→)",
    "┌─────┬─┬───────┬────┬────────────┬─────┐",
    "│   符号   │階│     項目     │  Tn(kN)│         Tn2(kN)        │ ΣTn2(kN)│",
    "├─────┼─┼───────┼────┼────────────┼─────┤",
    "│X1   Y1   │１│X3   Y1   より│   1.784│       1.784            │     1.784│",
    "├─────┼─┼───────┼────┼────────────┼─────┤",
    "│X3   Y1   │２│  引き抜き力  │   3.567│       3.567            │          │",
    "│          │  │              │        │X1   Y1   へ       1.784│          │",
    "│          │  │              │        │X5   Y1   へ       1.784│          │",
    "├─────┼─┼───────┼────┼────────────┼─────┤",
    "│X5   Y1   │１│X3   Y1   より│   1.784│       1.784            │     1.784│",
    "└─────┴─┴───────┴────┴────────────┴─────┘",
};

// Both storey-1 columns have no Tn of their own, so their total is the carried 1.784 alone. The
// 3.567 of X5 on storey 2 is not added to the storey below it.
const std::vector<std::string> kColumnOnABeamTotalTable = {
    "合計引き抜き力",
    "┌─────┬─┬──┬──────┬──────┬──────┬────────┐",
    "│   符号   │階│方向│     Tn     │   ΣTn2    │ Tn + ΣTn2 │    柱頭金物    │",
    "│          │  │    │    (kN)    │    (kN)    │    (kN)    │    柱脚金物    │",
    "├─────┼─┼──┼──────┼──────┼──────┼────────┤",
    "│X1   Y1   │１│x →│            │       1.784│       1.784│~Z ~Z               │",
    "│          │  │    │            │            │            │~Z ~Z               │",
    "├─────┼─┼──┼──────┼──────┼──────┼────────┤",
    "│X3   Y1   │２│x →│       3.567│            │       3.567│~Z ~Z               │",
    "│          │  │    │            │            │            │~Z ~Z               │",
    "├─────┼─┼──┼──────┼──────┼──────┼────────┤",
    "│X5   Y1   │２│x ←│       3.567│            │       3.567│~Z ~Z               │",
    "│          │  │    │            │            │            │~Z ~Z               │",
    "│          ├─┼──┼──────┼──────┼──────┼────────┤",
    "│          │１│x →│            │       1.784│       1.784│~Z ~Z               │",
    "│          │  │    │            │            │            │~Z ~Z               │",
    "└─────┴─┴──┴──────┴──────┴──────┴────────┘",
};

// Gives the tests two ready plans and hides the long output parameter lists of the table printers.
class NValueTables : public NValueReportFixture {
  protected:
    // Takes what a table printer hands back: the template lines, their number, and the indexes of
    // the first line, the header end, the separator and the last line.
    struct Frame {
        std::vector<std::string> lines;
        int16_t count = 0, first = 0, headerEnd = 0, separator = 0, last = 0;
    };
    // Asks for the empty template of one table: 0 for the N values, 1 for the carried pull-out, 2
    // for the totals. The carried table also wants a direction number, and 0 is passed because no
    // rows are printed.
    static Frame FrameOf(int table) {
        Frame f;
        if (table == 0)
            calc::PrintNValueTable(calc::kTableFrameOnly, f.lines, f.count, f.first, f.headerEnd,
                                   f.separator, f.last);
        if (table == 1)
            calc::PrintCarriedPullOutTable(0, calc::kTableFrameOnly, f.lines, f.count, f.first,
                                           f.headerEnd, f.separator, f.last);
        if (table == 2)
            calc::PrintTotalPullOutTable(calc::kTableFrameOnly, f.lines, f.count, f.first,
                                         f.headerEnd, f.separator, f.last);
        return f;
    }
    // The column on a beam with the storey heights given (Tn by formula).
    static void ColumnOnABeamComputed() {
        auto& d = calc::driver();
        // Heights must be in place before ComputeAll, which freezes the settings. SetUp leaves
        // them at 0, and Tn would then come from the table instead of the formula.
        d.StoreyHeights[1] = 2.9f;
        d.StoreyHeights[2] = 2.8f;
        ColumnOnABeam();
        ComputeAll();
    }
    // One storey, a wall from X1 to X3 on Y1 with columns at both ends.
    static void OneWall() {
        // Replaces the two storeys set by SetUp, so that only storey 1 is reported.
        Storeys(1);
        Post(1, 1, 1);
        Post(1, 3, 1);
        Wall(1, 1, 1, 3, 1, 2.5f, 2.5f);
        ComputeAll();
        // Set after ComputeAll, because that call freezes the settings anew.
        T().Settings.ShowHardwareInPullOutTable = 1;
    }
    // Prints into the run that is open, so a file or printer run must be started first. The frame
    // is needed only to satisfy the parameter list.
    static void PrintNValues() {
        Frame f;
        calc::PrintNValueTable(calc::kTablePrint, f.lines, f.count, f.first, f.headerEnd,
                               f.separator, f.last);
    }
    // Prints in report order: N values, then the carried table for each of the four directions,
    // then the totals. The expected text of a whole report has to be joined in the same order.
    static void PrintAll() {
        Frame f;
        PrintNValues();
        for (int16_t k = 1; k <= 4; ++k)
            calc::PrintCarriedPullOutTable(k, calc::kTablePrint, f.lines, f.count, f.first,
                                           f.headerEnd, f.separator, f.last);
        calc::PrintTotalPullOutTable(calc::kTablePrint, f.lines, f.count, f.first, f.headerEnd,
                                     f.separator, f.last);
    }
    // The rows of the first node of a printed N-value table (the lines between its first two
    // separators).
    static std::vector<std::string> FirstNodeRows(const std::vector<std::string>& lines) {
        std::vector<std::string> rows;
        // The first line starting with ├ closes the heading, so the rows begin just after it. A
        // table with a single node has no second separator, which is why └ ends the loop too.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("├", 0) == 0; });
        for (++it; it != lines.end() && it->rfind("├", 0) != 0 && it->rfind("└", 0) != 0; ++it)
            rows.push_back(*it);
        return rows;
    }
};

// The H column always goes, A4 and B4 below four storeys, and the hardware headings when the
// pull-out tables show the hardware instead.
TEST_F(NValueTables, FramesDropColumnsByStoreysAndPullOut) {
    struct Case {
        int16_t top;
        int16_t carried;
        int bytes;       // every line but the empty row
        int emptyBytes;  // the empty row, with its two fillers
        const char* heading;
    };
    // Byte lengths count a full-width or box character as two. A4 and B4 take 4 bytes each plus a
    // 2-byte rule, so dropping them shortens a line by 12, from 108 to 96. The two fillers add 4
    // bytes to the empty row.
    const Case cases[] = {
        {4, 0, 108, 112,
         "│階│ 符号 │方向│ A1 │ B1 │ A2 │ B2 │ A3 │ B3 │ A4 │ B4 │  L │  N   │  Tn  │    柱頭金物  "
         "  │"},
        {3, 0, 96, 100,
         "│階│ 符号 │方向│ A1 │ B1 │ A2 │ B2 │ A3 │ B3 │  L │  N   │  Tn  │    柱頭金物    │"},
        {3, -1, 96, 100,
         "│階│ 符号 │方向│ A1 │ B1 │ A2 │ B2 │ A3 │ B3 │  L │  N   │  Tn  │                │"},
    };
    for (const Case& c : cases) {
        // No plan is computed here: the template depends on these two values, so they are written
        // straight into the tables.
        T().Settings.TopStorey = c.top;
        T().PullOutCarried = c.carried;
        const Frame f = FrameOf(0);
        ASSERT_EQ(f.lines.size(), 7u) << c.top;
        EXPECT_EQ(f.count, 7);
        EXPECT_EQ(f.lines[1], c.heading);
        for (std::size_t i = 0; i < f.lines.size(); ++i)
            EXPECT_EQ(core::ByteLength(f.lines[i]), i == 5 ? c.emptyBytes : c.bytes)
                << c.top << " line " << i;
        // The heading ends on the separator line itself, so both indexes are 3, and the bottom
        // border is the last of seven lines.
        EXPECT_EQ((std::vector<int16_t>{f.first, f.headerEnd, f.separator, f.last}),
                  (std::vector<int16_t>{0, 3, 3, 6}));
    }
    // These two frames have no storey or hardware variants under test, so one check of each is
    // enough. The carried table has a single heading line, which puts its separator at 2 instead
    // of 3.
    const Frame carried = FrameOf(1), total = FrameOf(2);
    EXPECT_EQ(carried.lines.size(), 6u);
    EXPECT_EQ(
        (std::vector<int16_t>{carried.first, carried.headerEnd, carried.separator, carried.last}),
        (std::vector<int16_t>{0, 2, 2, 5}));
    EXPECT_EQ(total.lines.size(), 7u);
    EXPECT_EQ((std::vector<int16_t>{total.first, total.headerEnd, total.separator, total.last}),
              (std::vector<int16_t>{0, 3, 3, 6}));
    // The top borders hold 41 and 42 box characters of two bytes each.
    EXPECT_EQ(core::ByteLength(carried.lines[0]), 82);
    EXPECT_EQ(core::ByteLength(total.lines[0]), 84);
}

// Pull-out carried down: the storey heights over the N-value table without hardware headings,
// the column on the beam marked, one carried table (only → has an own pull-out) and the totals.
TEST_F(NValueTables, AColumnOnABeamGivesEveryTable) {
    ColumnOnABeamComputed();
    // The marked column and the blank hardware heading depend on this flag, so a wrong value stops
    // the test before the long text comparison.
    ASSERT_EQ(T().PullOutCarried, -1);
    StartFileRun();
    PrintAll();
    const std::vector<std::string> lines = EndFileRun();
    std::vector<std::string> expected = kColumnOnABeamNValueTable;
    expected.insert(expected.end(), kColumnOnABeamCarriedTable.begin(),
                    kColumnOnABeamCarriedTable.end());
    expected.insert(expected.end(), kColumnOnABeamTotalTable.begin(),
                    kColumnOnABeamTotalTable.end());
    // Stops on a differing line count, since the loop indexes both lists together.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_TRUE(MessageLines().empty());
}

// The hardware cells of a column (head on its first row, base on its last) and the error line
// of a failing column end. A failing end is marked on paper as in the work file, and only the
// work-file run writes the error line.
TEST_F(NValueTables, HardwareCellsAndErrorLines) {
    struct Case {
        const char* what;
        int16_t printMode;
        std::array<int16_t, 2> status;
        const char* head;  // the first row's hardware cell (16 bytes from byte 79, fillers kept)
        const char* base;
        const char* log;  // empty: none
    };
    // A nonzero status marks its end as failing. One error line covers the column and names the
    // failing ends in brackets. With a status of 1 present it says that the pull-out is too large,
    // and with -2 alone that it exceeds the capacity of the hardware entered.
    const Case cases[] = {
        {"names", 0, {0, 0}, "~ZHD-A~Z", "~Zホールダウン金物~Z", ""},
        {"both fail",
         0,
         {1, -2},
         "~RNG !!!!!~S",
         "~RNG !!!!!~S",
         "    Error!    １階    X1,   Y1 の柱の引抜き力が大きすぎます。（柱頭、柱脚）"},
        {"base too weak",
         0,
         {0, -2},
         "~ZHD-A~Z",
         "~RNG !!!!!~S",
         "    Error!    １階    X1,   Y1 "
         "の柱の引抜き力は、入力された金物の耐力を上回っています。（柱脚）"},
        {"on paper", 1, {1, 0}, "NG !!!!!", "ホールダウン金物", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OneWall();
        // Overwrites the computed hardware of the column at X1, so the cells under test do not
        // depend on what the calculation selected.
        auto& r0 = R(0, 1, 1, 1);
        r0.HardwareCode = {2, 3};
        r0.HardwareStatus = c.status;
        // The base name is cut to 16 bytes.
        r0.HardwareName = {"HD-A", "ホールダウン金物ＡＢ"};
        if (c.printMode == 0) {
            StartFileRun();
            PrintNValues();
            const std::vector<std::string> rows = FirstNodeRows(EndFileRun());
            ASSERT_EQ(rows.size(), 2u);
            // The six A and B columns, L, N and Tn end at byte 78, so the hardware cell starts at
            // 79. Only the start of the cell is compared, which leaves its padding out.
            EXPECT_EQ(core::MidBytes(rows.front(), 79).rfind(c.head, 0), 0u) << rows.front();
            EXPECT_EQ(core::MidBytes(rows.back(), 79).rfind(c.base, 0), 0u) << rows.back();
        } else {
            StartPrinterRun();
            PrintNValues();
            // Sends the rows still held in the report block to the surface, before the printed
            // texts are read.
            report::engine::FlushReportBlock();
            std::string printed;
            for (const std::string& t : PrintedTexts()) printed += t + "\n";
            // Tn is 3.400 because the storey heights are 0 and the table is used. The fillers do
            // not appear on paper, so the head cell follows the Tn cell directly.
            EXPECT_NE(
                printed.find("│１│X1    │x →│2.50│ 0.5│    │    │    │    │ 0.6│  0.65│ 3.400│" +
                             std::string(c.head)),
                std::string::npos)
                << printed;
            EXPECT_NE(printed.find(c.base), std::string::npos);
        }
        const std::vector<std::string> log = MessageLines();
        if (*c.log == 0)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_EQ(log, std::vector<std::string>{c.log});
        TearDown();
    }
}

// Tn goes on the row of the larger sense, on the second row when both are equal; a column end
// without flags still gets its two rows with storey mark and labels.
TEST_F(NValueTables, TensionRowAndUnflaggedColumns) {
    OneWall();
    // Equal senses of 1500 must print as 1.500 on the second row and leave the first one blank.
    R(1, 1, 1, 1).Tension = {1500, 1500};
    // The column at X3, Y1 belongs to two grid lines, one in each direction, so both of its
    // records have to lose the flag.
    R(1, 1, 1, 3).NValueFlag = 0;
    R(0, 3, 1, 1).NValueFlag = 0;
    StartFileRun();
    PrintNValues();
    const std::vector<std::string> lines = EndFileRun();
    const std::vector<std::string> first = FirstNodeRows(lines);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(core::MidBytes(first[0], 71, 6), "      ");
    EXPECT_EQ(core::MidBytes(first[1], 71, 6), " 1.500");
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("│１│X3", 0) == 0; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(core::LeftBytes(*it, 24), "│１│X3    │    │    ");
    EXPECT_EQ(core::LeftBytes(*(it + 1), 12), "│  │Y1    ");
}

// The 項目 cell of a column's own pull-out: a long name cut to 14 bytes, a short one moved
// right towards 7 characters by at most three blanks.
TEST_F(NValueTables, CarriedLoadNames) {
    struct Case {
        const char* name;
        const char* cell;
    };
    // Five full-width characters are moved by 7 - 5 = 2 blanks. For "Tn" the difference is 5,
    // which the limit brings down to 3. The nine-character name keeps its first seven characters,
    // 14 bytes.
    const Case cases[] = {
        {"引き抜き力", "  引き抜き力  "},
        {"柱の引き抜き力です", "柱の引き抜き力"},
        {"Tn", "   Tn         "},
    };
    for (const Case& c : cases) {
        SetUp();
        ColumnOnABeamComputed();
        const auto& plan = core::plan();
        // Index 0 is the column at X3, the first one placed on storey 2. The head of its load-path
        // list must be its own pull-out, which the two assertions confirm before the name is
        // replaced.
        const int32_t head = plan.ColumnTable[2][0].LoadPathHead;
        ASSERT_GE(head, 0);
        auto& own = calc::loadPaths().LoadPathList[head];
        ASSERT_EQ(own.SourceCode, calc::kPullOutSource);
        own.Name = c.name;
        StartFileRun();
        Frame f;
        // Direction 1 is →, the only one in which this column has a pull-out of its own.
        calc::PrintCarriedPullOutTable(1, calc::kTablePrint, f.lines, f.count, f.first, f.headerEnd,
                                       f.separator, f.last);
        const std::vector<std::string> lines = EndFileRun();
        const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("│X3   Y1   │２│", 0) == 0;
        });
        ASSERT_NE(row, lines.end()) << c.name;
        // The symbol and storey cells with their rules fill 18 bytes, so the name cell begins at
        // byte 19.
        EXPECT_EQ(core::MidBytes(*row, 19, 14), c.cell) << c.name;
        TearDown();
    }
}

}  // namespace
