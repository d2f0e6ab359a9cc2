// Chapter 3 of the report: the driver's order and section numbers, the takedown and sill
// tables, the axial-force list with its CSV, the figures of a printed report, the column blocks
// and the uplift tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/file_channel.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report_engine/line_engine.h"
#include "report/report_run.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Returns the text in front of each CRLF, empty lines included. Whatever follows the last CRLF is
// dropped, so a final line without its line end would be missing from the result and show up as a
// wrong line count.
Lines SplitCrLf(const std::string& text) {
    Lines lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

Lines CsvLines() {
    auto out = datafile::FileChannel::ForWritingText();
    report::WriteAxialForceCsv(*out);
    return SplitCrLf(out->TakeText());
}

class ChapterThree : public ChapterThreeFixture {};

// ---- axial-force CSV

TEST_F(ChapterThree, CsvHeaderAndRoofStrutLine) {
    // Level 6 is the roof level that goes with storey 2. The CSV gives it as 12, storey 2 plus the
    // 10 its heading announces for roofs, while the list shows the same level as 2R.
    Planes({6, 2, 1});
    Column(6, 1, 1);
    // Cases 0 to 4 get 1000 N and case 5 stays at zero. The expected line therefore holds five
    // times 1.0 kN and then 0.0, which shows both the division by 1000 and that the uplift case
    // fills the last force column.
    for (int16_t c = 0; c <= 4; ++c) calc::takedown().NodeLoadTable(c, 6, 1, 1) = 1000;
    const Lines lines = CsvLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "\"柱の鉛直軸力一覧\"");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(
        lines[3],
        ",\"x\",\"y\",\"名称x\",\"名称y\",\"階(屋根は+10)\",\"中長期(kN)\",\"短  期(kN)\",\"長  "
        "期(kN)\","
        "\"積 雪 時(kN)\",\"たわみ用(kN)\",\"引き抜き用(kN)\",\"外周(0=内内/1=内外/2=外外)\"");
    // The line opens with an empty field and ends with an empty outline field, because a roof
    // strut has no outline position. That makes 13 fields, with the value of load case c in field
    // 6 + c counted from zero.
    EXPECT_EQ(lines[4], ",1,1,\"X1\",\"Y1\",12,1.0,1.0,1.0,1.0,1.0,0.0,");
}

// A quotation mark inside a grid name must be doubled, or the quoted field would end early and
// shift all later fields. The same name appears on both lines, while the outline field is filled
// for the storey column and left empty for the strut of level 0.
TEST_F(ChapterThree, CsvQuotesGridNamesAndGivesTheOutlineOfStoreyColumns) {
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 2) = "A\"B";
    core::GridNameText();
    Planes({2, 1, 0});
    const int16_t k = Column(1, 2, 1);
    plan.ColumnTable[1][k].OutlinePosition = 1;
    Column(0, 2, 1);  // a strut of the base level: no outline
    // Given as a negative load, the uplift keeps its sign in the CSV: -2500 N becomes -2.5. The
    // uplift tables further down turn the sign round.
    calc::takedown().NodeLoadTable(5, 1, 2, 1) = -2500;
    const Lines lines = CsvLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], ",2,1,\"A\"\"B\",\"Y1\",1,0.0,0.0,0.0,0.0,0.0,-2.5,1");
    EXPECT_EQ(lines[5], ",2,1,\"A\"\"B\",\"Y1\",0,0.0,0.0,0.0,0.0,0.0,0.0,");
}

// ---- takedown tables

// Cells of a data row of the column table: 符号, 階, 項目, product, Ｐ0, Ｐ, ΣＰ.
using TakedownRow = std::array<std::string, 7>;

class Takedown : public ChapterThree {
  protected:
    // Builds the plan that the takedown tests share. The chains of records supply the rows, and
    // the two node tables supply the totals. The totals are set by hand and partly disagree with
    // the records on purpose, so that a cell taken from the wrong source gives a different number.
    void SetUp() override {
        ChapterThree::SetUp();
        auto& d = calc::driver();
        d.StoreyHeights[1] = 2.9f;
        d.StoreyHeights[2] = 2.8f;
        auto& t = calc::takedown();
        // (1,1): a column on both storeys; storey 2 under a roof.
        const int16_t top = Column(2, 1, 1);
        // The record carries a unit weight of 1000 N, the quantity 10 and the finished load of
        // 10000 N. The table turns this into the product 1.000 × 10.000 and a Ｐ0 of 10.000.
        Record(2, top, 1, 10, 0, 1000, 10000);
        // NodeLoadTable2 supplies the Ｐ of a node and NodeLoadTable its ΣＰ. Keeping the two apart
        // is what lets the tests tell the columns from each other.
        t.NodeLoadTable2(0, 2, 1, 1) = 10000;
        t.NodeLoadTable(0, 2, 1, 1) = 12000;  // differs, but never shown at the top storey
        const int16_t low = Column(1, 1, 1);
        // For a load from above, the two numbers after the source are the grid position it comes
        // from, not quantities. The row reads X1 Y1 より, has no product and shows 12.000 as Ｐ0.
        Record(1, low, calc::load_source::kFromAbove, 1, 1, 0, 12000);
        Record(1, low, 2, 5, 0, 2000, 10000);
        Record(1, low, calc::kUpliftSource, 2, 2, -5000, -5000);  // ends the chain, never shown
        // 22000 N is the sum of the two loads recorded as arriving here, 12000 and 10000. ΣＰ is
        // set to 25000 N so that it differs from Ｐ and has to be shown.
        t.NodeLoadTable2(0, 1, 1, 1) = 22000;
        t.NodeLoadTable(0, 1, 1, 1) = 25000;
        // (1,2): an outer wall without load and an inner wall.
        const int16_t walls = Column(1, 1, 2);
        // The outer wall has a length and a unit weight but a load of zero, and no wall mode gives
        // it a row. The inner wall on the next line has the same figures with a load of 3000 N and
        // is the one that can appear.
        Record(1, walls, calc::kOuterWallSource, 1, 0.5f, 1000, 0);
        Record(1, walls, calc::kInnerWallSource, 1, 0.5f, 1000, 3000);
        // Ｐ and ΣＰ are equal here, and the expected rows then leave the ΣＰ cell blank instead of
        // repeating the value.
        t.NodeLoadTable2(0, 1, 1, 2) = t.NodeLoadTable(0, 1, 1, 2) = 3000;
        // (2,1): hands its load over to (1,1).
        const int16_t over = Column(1, 2, 1);
        // Only the first case gets a load. The pair 1, 1 in the record names the receiving column,
        // so the row shows X1 Y1 へ in place of Ｐ and the 5.000 handed over in the ΣＰ cell.
        calc::SixLoads handed{};
        handed[0] = 5000;
        calc::AddLoadPathRecord(1, over, 0, calc::load_source::kHandedToColumn, 1, 1, handed, {},
                                "");
        // (2,2): no records at all.
        Column(1, 2, 2);
        // With no records there is no row to take a load from, so the single row of this node must
        // get 1.000 and 4.000 straight from the two node tables.
        t.NodeLoadTable2(0, 1, 2, 2) = 1000;
        t.NodeLoadTable(0, 1, 2, 2) = 4000;
    }

    // Runs the table for one load case and cuts each data row into its seven cells by column
    // position. The heading row also counts as a data row and is recognised by the word 符号. A
    // change to the column layout of the table has to be followed here and in the other Cell
    // calls.
    std::vector<TakedownRow> Rows(int16_t loadCase) {
        const Lines lines = FileOutput([loadCase] { report::WriteTakedownTable(loadCase); });
        std::vector<TakedownRow> rows;
        for (const std::string& l : lines)
            if (IsDataRow(l) && l.find("符号") == std::string::npos)
                rows.push_back({Cell(l, 3, 10), Cell(l, 15, 2), Cell(l, 19, 14), Cell(l, 35, 24),
                                Cell(l, 61, 8), Cell(l, 71, 12), Cell(l, 85, 8)});
        return rows;
    }
};

// The wall mode changes just the rows of node (1,2); the other nodes must come out the same in all
// three passes. Nodes are listed with y running inside x, which is why the wall rows are inserted
// between those of (1,1) and (2,1).
TEST_F(Takedown, RowsTotalsAndHandOversByWallMode) {
    struct Case {
        int16_t wallMode;
        std::vector<TakedownRow> walls;
    };
    // Mode 3 multiplies by half the storey height, 2.9 / 2 = 1.450, and mode 1 by the full 2.900
    // on a row of its own below the node. Mode 2 drops the wall row and keeps Ｐ. The length is 1 +
    // 0.5 = 1.500. Ｐ0 is 3.000 in both products because it is the recorded load, not the product
    // worked out again.
    const std::vector<Case> cases = {
        {3, {{"X1   Y2", "１", "内壁１階", "1.000 × 1.500 × 1.450", "3.000", "3.000", ""}}},
        {1,
         {{"X1   Y2", "１", "", "", "", "", ""},
          {"", "", "内壁１階", "1.000 × 1.500 × 2.900", "3.000", "3.000", ""}}},
        {2, {{"X1   Y2", "１", "", "", "", "3.000", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallMode);
        calc::driver().WallLoadHeightMode = c.wallMode;
        // The node name stands on the first row of a node and the level on the first row of a
        // level. Ｐ comes on the last row of a level, so the load from above leaves it blank and
        // the floor row below shows 22.000.
        std::vector<TakedownRow> expected = {
            {"X1   Y1", "２", "屋根", "1.000 × 10.000", "10.000", "10.000", ""},
            {"", "１", "X1   Y1   より", "", "12.000", "", ""},
            {"", "", "床", "2.000 × 5.000", "10.000", "22.000", "25.000"},
        };
        expected.insert(expected.end(), c.walls.begin(), c.walls.end());
        expected.push_back({"X2   Y1", "１", "", "", "", "X1   Y1   へ", "5.000"});
        expected.push_back({"", "", "", "", "", "", ""});  // the end of a chain that handed over
        expected.push_back({"X2   Y2", "１", "", "", "", "1.000", "4.000"});
        EXPECT_EQ(Rows(0), expected);
    }
}

TEST_F(Takedown, EachNodeBeginsWithAFullDividerAndFurtherLevelsLeaveTheNameCellOpen) {
    const Lines lines = FileOutput([] { report::WriteTakedownTable(0); });
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("┌", 0), 0u);
    EXPECT_NE(lines[1].find("符号"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("├", 0), 0u);  // before (1,1)
    EXPECT_EQ(Cell(lines[3], 3, 10), "X1   Y1");
    EXPECT_EQ(lines[4].rfind("│          ├", 0), 0u);  // before the second level of (1,1)
    // The divider between two levels starts after the name cell but must still measure the same 94
    // as the full one, or the right edge of the table would not line up.
    EXPECT_EQ(core::ByteLength(lines[2]), 94);
    EXPECT_EQ(core::ByteLength(lines[4]), 94);
    EXPECT_EQ(lines.back().rfind("└", 0), 0u);
}

TEST_F(Takedown, OtherLoadKindsAreNamedByTheKindTheyCarry) {
    core::generalPrep().OtherDeadLoads[1].Name = "瓦屋根";  // kind 1 registers as code 128
    const int16_t k = Column(2, 2, 2);
    // The product is 0.500 × 4.000 = 2.000 and appears as Ｐ0. Ｐ is still 0.000, because it comes
    // from NodeLoadTable2, which has no value for this node on storey 2, and not from adding up
    // the records.
    Record(2, k, 128, 4, 0, 500, 2000);
    const std::vector<TakedownRow> rows = Rows(0);
    const TakedownRow expected = {"X2   Y2", "２", "瓦屋根", "0.500 × 4.000", "2.000", "0.000", ""};
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end());
}

class SillTables : public Takedown {
  protected:
    // Adds two sills to the plan of the takedown tests: one on line X1 from Y1 to Y2, and one on
    // line Y2 from X1 to X2. Their rows come from load records, while their totals come from
    // SillLoadList, so the two have to be kept in step by hand.
    void SetUp() override {
        Takedown::SetUp();
        auto& plan = core::plan();
        auto& t = calc::takedown();
        calc::driver().BaseLevelInUse = -1;
        // Takes the next free beam of level 0 and returns its index. The record is reset before it
        // is filled, so nothing left in that slot from earlier use can reach the table. The load
        // records are chained to it afterwards.
        auto sill = [&plan](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
            const int16_t k = plan.BeamCount[0]++;
            auto& b = plan.BeamTable[0][k];
            b = core::BeamRecord{};
            b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
            b.Kind = core::beam_kind::kSill;
            b.LoadPathHead = -1;
            return k;
        };
        const int16_t alongY = sill(1, 1, 1, 2);
        // Columns and beams share one receiver argument. Adding kBeamReceiverBase to the beam
        // index marks the receiver as a sill; without it the load would go to the column with that
        // index.
        Record(0, calc::kBeamReceiverBase + alongY, 2, 2, 0, 1000, 2000);
        const int16_t alongX = sill(1, 2, 2, 2);
        Record(0, calc::kBeamReceiverBase + alongX, calc::load_source::kFromAbove, 1, 2, 0, 3000);
        // A grouped wall load has no unit weight or length of its own, so its row shows the name
        // 外壁１階 and 0.500 with an empty product cell. With the 3000 N from above it makes up the
        // 3500 N of this sill.
        Record(0, calc::kBeamReceiverBase + alongX, calc::load_source::kOuterWallGroup, 0, 0, 0,
               500);
        // The argument is the highest index and not the number of entries: entries 0 and 1 are
        // both filled below. SillLoadTotal is 2000 + 3500 = 5500 N.
        t.SillLoadList.Dimension(1);
        t.SillLoadList[0] = {alongY, {2000, 0, 0, 0, 0, 0}};
        t.SillLoadList[1] = {alongX, {3500, 0, 0, 0, 0, 0}};
        t.SillLoadCount = 2;
        t.SillLoadTotal = 5500;
    }
    // The sill table follows the column table in the same output. Rows count from the first line
    // with 単位重量 onwards, a heading that belongs to the sill table, so the rows of the columns are
    // left out.
    std::vector<std::array<std::string, 5>> SillRows(int16_t loadCase) {
        const Lines lines = FileOutput([loadCase] { report::WriteTakedownTable(loadCase); });
        std::vector<std::array<std::string, 5>> rows;
        bool inSills = false;
        for (const std::string& l : lines) {
            if (l.find("単位重量") != std::string::npos) inSills = true;
            if (inSills && IsDataRow(l) && l.find("符号") == std::string::npos)
                rows.push_back({Cell(l, 3, 14), Cell(l, 19, 14), Cell(l, 35, 24), Cell(l, 61, 8),
                                Cell(l, 85, 8)});
        }
        return rows;
    }
};

// Each sill takes at least two rows, the line it lies on and then its span, with the total on the
// last one. The sill on X1 has a single record and so gets an extra row for the span, while the
// one on Y2 puts its second record there. The 合計 row belongs to the first case alone.
TEST_F(SillTables, NamesSpansAndTheTotalOfTheFirstCase) {
    using Row = std::array<std::string, 5>;
    const std::vector<Row> sills = {
        {"X1    通り", "床", "1.000 × 2.000", "2.000", ""},
        {"Y1    - Y2", "", "", "", "2.000"},
        {"Y2    通り", "X1   Y2   より", "", "3.000", ""},
        {"X1    - X2", "外壁１階", "", "0.500", "3.500"},
    };
    std::vector<Row> withTotal = sills;
    withTotal.push_back({"合計", "", "", "", "5.500"});
    EXPECT_EQ(SillRows(0), withTotal);
    std::vector<Row> snow = sills;
    // Row 1 is left out because it has no record and its load cell stays blank. In the other rows
    // the load and the unit weight fall to zero in the snow case, while the quantity 2.000 stays
    // as it is.
    for (size_t i : {size_t{0}, size_t{2}, size_t{3}}) snow[i][3] = "0.000";
    snow[0][2] = "0.000 × 2.000";
    snow[1][4] = snow[3][4] = "0.000";
    EXPECT_EQ(SillRows(3), snow);
    EXPECT_TRUE(SillRows(5).empty());  // the uplift case has no sill table
}

// ---- axial-force list

TEST_F(ChapterThree, ListRowsPerNodeAndLevelWithArrowsOutsideHeavySnowAreas) {
    Planes({6, 2, 1});
    Column(6, 1, 1);
    Column(2, 1, 1);
    Column(1, 2, 2);
    auto& t = calc::takedown();
    // Each case gets its own value, 1.000 to 6.000 kN, so a number in a cell tells which load case
    // was printed there.
    for (int16_t c = 0; c < 6; ++c) t.NodeLoadTable(c, 2, 1, 1) = 1000.0f * (c + 1);
    report::reportRun().AxialForceSectionTitles[6] = "   (4) 柱の鉛直軸力一覧";
    for (int heavy : {0, -1}) {
        SCOPED_TRACE(heavy);
        // The setting decides the columns. With heavy snow all six cases are printed, from
        // position 19 in steps of 12. Otherwise case 2 has no column, which makes the row 12
        // shorter, 78 instead of 90, and moves case 3 from position 55 to 43.
        core::general().HeavySnowArea = static_cast<int16_t>(heavy);
        const Lines lines = FileOutput([] { report::WriteAxialForceList(0); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "   (4) 柱の鉛直軸力一覧");
        Lines rows;
        for (const std::string& l : lines)
            if (IsDataRow(l) && l.find("符号") == std::string::npos &&
                l.find("(kN)") == std::string::npos)
                rows.push_back(l);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(Cell(rows[0], 3, 10), "X1   Y1");
        EXPECT_EQ(Cell(rows[0], 15, 2), "2R");
        EXPECT_EQ(Cell(rows[1], 3, 10), "");
        EXPECT_EQ(Cell(rows[1], 15, 2), "２");
        EXPECT_EQ(Cell(rows[2], 3, 10), "X2   Y2");
        EXPECT_EQ(Cell(rows[1], 19, 10), "1.000");
        if (heavy != 0) {
            EXPECT_EQ(Cell(rows[1], 31, 10), "2.000");
            EXPECT_EQ(Cell(rows[1], 79, 10), "6.000");
            EXPECT_EQ(core::ByteLength(rows[1]), 90);
        } else {
            // The arrow stands here whatever the value is: case 1 holds 2.000 and its left
            // neighbour 1.000, yet the number is not printed. The same goes for the uplift case at
            // position 67.
            EXPECT_EQ(Cell(rows[1], 31, 10), "←");
            EXPECT_EQ(Cell(rows[1], 43, 10), "4.000");
            EXPECT_EQ(Cell(rows[1], 55, 10), "5.000");
            EXPECT_EQ(Cell(rows[1], 67, 10), "←");
            EXPECT_EQ(core::ByteLength(rows[1]), 78);
        }
    }
}

// The prepared titles count the figures first and give the list number 4. When the list is the
// only ticked item, its title must be renumbered to (1), and none of the figure titles may appear.
TEST_F(ChapterThree, PrintedListAloneIsNumberOne) {
    auto& r = report::reportRun();
    r.AxialForceSectionTitles = {"   (1) 柱の長期軸力",
                                 "",
                                 "",
                                 "   (2) 柱の積雪時軸力",
                                 "   (3) 長期床梁たわみ検討用軸力",
                                 "",
                                 "   (4) 柱の鉛直軸力一覧"};
    r.AxialForceSections = {1, 0, 0, 1, 1, 0};
    StartPrinter();
    TickItems({16});
    report::WriteVerticalLoadSection();
    // The block has to be flushed before the printed texts are read, as in the other tests that
    // print.
    eng::FlushReportBlock();
    const Lines texts = PrintedTexts();
    EXPECT_TRUE(Contains(texts, "3.1.2. 鉛直荷重"));
    EXPECT_TRUE(Contains(texts, "   (1) 柱の鉛直軸力一覧"));
    EXPECT_FALSE(Contains(texts, "柱の長期軸力"));
}

// ---- figures of a printed report

TEST_F(ChapterThree, AxialForceFiguresInPrintOrder) {
    Planes({6, 2, 1, 0});
    std::vector<std::array<int16_t, 4>> calls;
    // Replaces the drawing by a recorder, so the test checks which plans are asked for and in what
    // order. Marks and grid are the same for every plan and are checked inside the hook to keep
    // the expected list short.
    report::chapterThreeFigureHooks().DrawForcePlan = [&calls](int16_t level, int16_t kind,
                                                               int16_t marks, int16_t grid,
                                                               int16_t direction, int16_t sense) {
        EXPECT_EQ(marks, 0);
        EXPECT_EQ(grid, -1);
        calls.push_back({level, kind, direction, sense});
    };
    // Nothing on file.
    FileOutput([] { report::WriteAxialForceFigures(); });
    EXPECT_TRUE(calls.empty());

    StartPrinter();
    TickItems({20, 21, 24});  // long-term, snow, earthquake (outside heavy-snow areas)
    report::WriteAxialForceFigures();
    eng::FlushReportBlock();
    // 17 plans in all. The long-term case draws the four levels, and the snow case leaves out
    // level 0, which makes three. The earthquake case draws storeys 2 and 1 only, with five plans
    // each: two senses in direction 1, two in direction 0, and one with -1, -1 for the maximum,
    // which makes ten.
    const std::vector<std::array<int16_t, 4>> expected = {
        {6, 0, -1, -1},
        {2, 0, -1, -1},
        {1, 0, -1, -1},
        {0, 0, -1, -1},  // level 0 in the first
                         // case only
        {6, 3, -1, -1},
        {2, 3, -1, -1},
        {1, 3, -1, -1},
        {2, 9, 1, 0},
        {2, 9, 1, 1},
        {2, 9, 0, 0},
        {2, 9, 0, 1},
        {2, 9, -1, -1},
        {1, 9, 1, 0},
        {1, 9, 1, 1},
        {1, 9, 0, 0},
        {1, 9, 0, 1},
        {1, 9, -1, -1},
    };
    EXPECT_EQ(calls, expected);
    const Lines texts = PrintedTexts();
    EXPECT_TRUE(Contains(texts, "２階小屋"));
    EXPECT_TRUE(Contains(texts, "１階（←）"));
    EXPECT_TRUE(Contains(texts, "地震時の水平力による軸力（最大値）（kN）"));
}

// ---- driver

// The sections written elsewhere record their calls; the N-value report also its number.
// Gives the chapter's own sections as stand-ins that record theirs.
report::ChapterThreeSections RecordSections(std::vector<std::string>& calls, int16_t& nvalueCode) {
    // Both reference arguments are captured by the hooks and by the returned sections, so the
    // caller's variables must outlive every chapter written with them. Three of the sections are
    // replaced through global hooks and a fourth through subProgramResultHooks; the remaining
    // three are handed over in the returned value.
    auto& s = report::calcReportPageHooks();
    auto rec = [&calls](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    s.ColumnCheckTable = rec("columns");
    s.PrintBeamDesignSummary = rec("beam summary");
    s.PrintFramingPlanHeading = rec("framing plans");
    report::subProgramResultHooks().PrintSecondaryMemberResults = rec("sub program");
    s.PrintNValueReportFromFile = [&calls, &nvalueCode](int16_t code) {
        calls.push_back("nvalue");
        nvalueCode = code;
    };
    return {.BeamDesignReport = rec("beams"),
            .WriteFoundationChapter = rec("foundation"),
            .WriteOtherChecks = rec("other")};
}

// The section code holds the number in its hex digits: 0x3520 is 3.5.2. The wall-quantity route
// adds the column-head table as 3.5.2, which moves the N-value report on to 3.5.3, code 0x3530.
// The order of the sections is the same on both routes.
TEST_F(ChapterThree, DriverOrderAndTheSectionNumberOfTheNValueReport) {
    std::vector<std::string> calls;
    int16_t nvalueCode = 0;
    const report::ChapterThreeSections sections = RecordSections(calls, nvalueCode);
    const std::vector<std::string> all = {"columns", "beam summary", "beams", "framing plans",
                                          "nvalue",  "foundation",   "other"};
    struct Case {
        const char* name;
        int16_t allowableRoute;
        int16_t code;
    };
    for (const Case& c :
         {Case{"allowable-stress route", 1, 0x3520}, Case{"wall-quantity route", 0, 0x3530}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        core::general().Routes.AllowableStressRoute = c.allowableRoute;
        const Lines lines = FileOutput([&sections] { report::WriteChapter3(sections); });
        EXPECT_EQ(calls, all);
        EXPECT_EQ(nvalueCode, c.code);
        EXPECT_EQ(lines[0], "3. 各部の設計");
        EXPECT_EQ(lines[1], "3.1. 軸力の算出");
        EXPECT_TRUE(Contains(lines, "3.5. 接合部の設計"));
        EXPECT_TRUE(Contains(lines, "3.5.1. 浮上がりの検討"));
        EXPECT_EQ(Contains(lines, "3.5.2. 浮上がりの検討（柱頭）"), c.allowableRoute == 0);
        EXPECT_EQ(report::chapterThreeUnits().UnitTextNPerCm2, " (N/cm~A2~B)");
    }
}

TEST_F(ChapterThree, PrintedChapterFollowsTheItemsAndTheMemberDesign) {
    std::vector<std::string> calls;
    int16_t nvalueCode = 0;
    const report::ChapterThreeSections sections = RecordSections(calls, nvalueCode);
    StartPrinter();
    // Only the slab design: nothing of the chapter.
    TickItems({39});
    report::WriteChapter3(sections);
    EXPECT_TRUE(calls.empty());
    // The sub program's members and the N-value report, no member design: 3.5.1 is the N-value
    // report's, and nothing of section 3.1.
    TickItems({13, 34, 37});
    // The flag is cleared explicitly because it decides, together with the ticked items, which
    // sections run. Without member design neither the column nor the beam sections may be called,
    // even though the chapter itself is being written.
    report::reportRun().Flags.MemberDesignDone = 0;
    report::WriteChapter3(sections);
    eng::FlushReportBlock();
    EXPECT_EQ(calls, (std::vector<std::string>{"sub program", "nvalue", "foundation"}));
    EXPECT_EQ(nvalueCode, 0x3510);
    EXPECT_FALSE(Contains(PrintedTexts(), "3. 各部の設計"));
    // With member design but the joint design's item off, the number stays 3.5.1; section 3.1
    // needs item 7 enabled.
    calls.clear();
    // The ticked items are those of the run before; the flag is the one thing that changes. This
    // shows that the number of the N-value report does not depend on the member design alone.
    report::reportRun().Flags.MemberDesignDone = -1;
    report::WriteChapter3(sections);
    eng::FlushReportBlock();
    EXPECT_EQ(nvalueCode, 0x3510);
    EXPECT_FALSE(Contains(PrintedTexts(), "3.1.2. 鉛直荷重"));
}

// ---- bearing-wall stress figures

TEST_F(ChapterThree, WallStressFiguresFollowTheItemsAndTheCapacityCase) {
    auto& plan = core::plan();
    // Two lines in direction 0 and one in direction 1. The unequal counts would reveal a swap of
    // the two directions.
    plan.UsedGridExtent = {2, 1};
    std::vector<std::array<int16_t, 4>> calls;  // kind, direction, line, pass
    report::chapterThreeFigureHooks().DrawWallElevation =
        [&calls](int16_t kind, int16_t direction, int16_t line, int16_t& first, int16_t pass) {
            calls.push_back({kind, direction, line, pass});
            first = 0;
        };
    // On file only the two headings.
    const Lines file = FileOutput([] { report::WriteBearingWallStresses(); });
    EXPECT_EQ(file, (Lines{"3. 各部の設計", "3.1. 軸力の算出"}));

    auto& g = core::general();
    g.Routes.BearingWallCapacityChecks = 0;
    calc::loads().DirectionalMultipliersUsed = -1;
    StartPrinter();
    TickItems({8, 9});  // seismic, and the capacity kind that this route does not compute
    report::WriteBearingWallStresses();
    eng::FlushReportBlock();
    // Item 8 gives kind 1. Each of the three lines is drawn in two passes, 0 and 1, while the
    // directional multipliers are in use, which makes six calls. Item 9 adds none, because the
    // capacity checks are switched off above.
    const std::vector<std::array<int16_t, 4>> expected = {{1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 2, 0},
                                                          {1, 0, 2, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    EXPECT_EQ(calls, expected);
    const Lines texts = PrintedTexts();
    EXPECT_TRUE(Contains(texts, "地震力による応力"));
    EXPECT_TRUE(Contains(texts, "  下段：柱軸力     （kN）"));
    EXPECT_FALSE(Contains(texts, "3. 各部の設計"));
    EXPECT_FALSE(Contains(texts, "3.1.1."));
}

// ---- column blocks

class ColumnBlocks : public ChapterThree {
  protected:
    void SetUp() override {
        ChapterThree::SetUp();
        calc::DimensionTraceTables();
        auto& g = core::general();
        // Grade 5 is the link between the settings: the strength table, the sill grade of storey 1
        // and the column all use index 5. Changing one of them alone would make the checks read an
        // entry that this setup does not fill.
        g.TimberStrengthTable[5].Strengths = {2200, 1700, 2800, 240, 600, 1000000, 0, 0, 0};
        g.TimberStrengthTable[5].Name = "すぎ";
        g.TenonSize = {30, 90};
        g.Routes.AllowableStressRoute = 1;
        g.ShortTermEmbedmentCheck = 1;
        g.StrictLowestStoreyEmbedment = 1;
        auto& d = calc::driver();
        d.StoreyHeights[1] = 2.9f;
        d.CaseStressFactors = {1.0f, 1.1f, 1.0f, 2.0f, 1.0f, 1.1f, 0.8f, 2.0f};
        d.EmbedmentCaseFactors = {1.5f, 2.0f, 1.5f, 2.0f};
        d.LoadCaseSuffixes = {" (長期)", " (短期)", "", " (積雪時)", "", ""};
        d.StoreySillGrades[1] = 5;
        k_ = Column(1, 2, 2);
        auto& c = core::plan().ColumnTable[1][k_];
        c.Size = 105, c.Grade = 5, c.TenonWidth = 30, c.TenonDepth = 90;
        c.OutputResult = -1;
        // The messages are shared state. They are cleared last so that the test of the failed
        // column counts its own entries and nothing left from before.
        core::ClearCalcMessages();
    }
    static void Loads(float n) {
        for (int16_t c = 0; c < 4; ++c) calc::takedown().NodeLoadTable(c, 1, 2, 2) = n;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static int Count(const Lines& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    int16_t k_ = 0;
};

// Outside heavy-snow areas case 2 is skipped, which leaves three case groups instead of four, with
// one bearing row each. A through column keeps its case groups but has neither bearing rows nor an
// Fcv line.
TEST_F(ColumnBlocks, CaseGroupsBearingRowsAndTheFigureReference) {
    struct Case {
        const char* name;
        int16_t heavySnow, through;
        int caseGroups, bearingRows;
        const char* n0;
    };
    for (const Case& c :
         {Case{"ordinary", 0, 0, 3, 3,
               "鉛直軸力 N0 = 10000 (長期), 10000 (短期), 10000 (積雪時) (N)"},
          Case{"heavy snow", -1, 0, 4, 4,
               "鉛直軸力 N0 = 10000 (中長期), 10000 (短期), 10000 (長期), 10000 (積雪時) (N)"},
          Case{"through column", 0, 1, 3, 0, "鉛直軸力 N0 = 10000 (長期)"}}) {
        SCOPED_TRACE(c.name);
        core::general().HeavySnowArea = c.heavySnow;
        calc::driver().LoadCaseSuffixes =
            c.heavySnow != 0
                ? std::array<std::string, 6>{" (中長期)", " (短期)", " (長期)", " (積雪時)", "", ""}
                : std::array<std::string, 6>{" (長期)", " (短期)", "", " (積雪時)", "", ""};
        core::plan().ColumnTable[1][k_].Through = c.through;
        Loads(10000);
        report::reportRun().ColumnFigureList.clear();
        core::app().ReportLineNumber = 1;
        const Lines lines = FileOutput([] {
            report::chapterThreeUnits() = {" (N)",   " (N/m)",  " (N/cm)",
                                           " (N･m)", " (N･cm)", " (N/cm~A2~B)"};
            report::ColumnDesignReport();
        });
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[0], "3.2.2. 柱の設計（個別）");
        EXPECT_EQ(lines[1], "  １階  X2 Y2");
        EXPECT_EQ(Count(lines, " N = "), c.caseGroups);
        EXPECT_EQ(Count(lines, "/(Ae×fcv)"), c.bearingRows);
        EXPECT_EQ(Count(lines, "Fcv = "), c.through != 0 ? 0 : 1);
        EXPECT_TRUE(Contains(lines, c.n0));
        EXPECT_EQ(Count(lines, "fb  = "), 0);  // no wind on this column
        // The figure belongs to the line after the block's second line.
        const auto& figures = report::reportRun().ColumnFigureList;
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].Kind, 0);
        EXPECT_EQ(figures[0].Line, 4);
    }
}

TEST_F(ColumnBlocks, AFailedColumnCountsOnceAndIsLoggedOnce) {
    Loads(2.0e6f);
    // WriteChapter3 fills in the units when the whole chapter is written. This test calls the
    // column report directly and has to set them itself.
    report::chapterThreeUnits() = {" (N)",   " (N/m)",  " (N/cm)",
                                   " (N･m)", " (N･cm)", " (N/cm~A2~B)"};
    eng::lineEngine().NgCount = 0;
    const Lines lines = FileOutput([] { report::ColumnDesignReport(); });
    EXPECT_GE(Count(lines, "~RNG !!!!!~S"), 4);  // every case fails, several rows each
    EXPECT_EQ(eng::lineEngine().NgCount, 1);
    int logged = 0;
    for (const std::string& m : MessageLines())
        if (m.find("の柱の耐力が不足しています。(個別)") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 1);
}

// Adds five references more than there can be columns, so a list sized by the column capacity
// would overflow. Line numbers run from 1 and kinds alternate between 0 and 1, so the last entry
// shows whether the end of the list was stored correctly.
TEST_F(ChapterThree, ColumnFigureListGrowsBeyondTheColumnCapacity) {
    auto& r = report::reportRun();
    const int32_t many = core::plan().ColumnCapacity + 5;
    for (int32_t i = 0; i < many; ++i) {
        core::app().ReportLineNumber = i + 1;
        report::AddColumnFigureRef(static_cast<int16_t>(i % 2));
    }
    ASSERT_EQ(r.ColumnFigureCount, many);
    EXPECT_EQ(r.ColumnFigureList.back().Line, many);
    EXPECT_EQ(r.ColumnFigureList.back().Kind, (many - 1) % 2);
}

// ---- uplift tables

class Uplift : public ChapterThree {
  protected:
    void SetUp() override {
        ChapterThree::SetUp();
        calc::DimensionTraceTables();
        calc::CreateHardwareForceTable();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 0;
        g.ShowHardwareInUpliftTable = 1;
        // A code n in HardwareTable shows the name of kind n + 1: code 2 gives HD3. Code -1
        // therefore reaches kind 0, 通し柱. Code 10 names nothing although kind 11 has a name here.
        for (int k = 1; k <= 11; ++k)
            g.TieDownHardwareKinds[static_cast<size_t>(k)].Name = "HD" + std::to_string(k);
        g.TieDownHardwareKinds[0].Name = "通し柱";
        // Sets every cell to kNone first, so that hardware appears only where a test enters a
        // code. The last index is 0 for the column head and 1 for the base, and the one before it
        // is 0 on the wall-quantity route and 1 on the allowable-stress route.
        core::plan().HardwareTable.Fill(calc::tie_down_code::kNone);
        core::ClearCalcMessages();
    }
    static Lines DataRows(const Lines& lines) {
        Lines rows;
        for (const std::string& l : lines)
            if (IsDataRow(l) && l.find("符号") == std::string::npos &&
                l.find("(kN)") == std::string::npos && l.find("風圧時") == std::string::npos &&
                l.find("Vsw") == std::string::npos && l.find("VT  ") == std::string::npos)
                rows.push_back(l);
        return rows;
    }
};

// A column takes four rows, one per direction and sense, with name and level on the first. The
// base hardware stands on the fourth, so HD3 of the second column is in row 7 and row 6 is still
// blank. The uplift of 1500 N is shown as 1.50.
TEST_F(Uplift, WallRouteGivesFourRowsPerColumnWithTheBaseHardwareLast) {
    Column(1, 1, 1);
    Column(1, 2, 2);
    auto& plan = core::plan();
    plan.HardwareTable(1, 1, 1, 0, 1) = 10;  // no name: the kinds are 0..9
    plan.HardwareTable(1, 2, 2, 0, 1) = 2;
    calc::takedown().NodeLoadTable(5, 1, 1, 1) = 1500;
    const Lines lines = FileOutput([] { report::UpliftTable(0, 0x3510); });
    EXPECT_EQ(lines[0], "3.5.1. 浮上がりの検討（柱脚）");
    const Lines rows = DataRows(lines);
    ASSERT_EQ(rows.size(), 8u);
    const std::array<const char*, 4> labels = {"x →", "x ←", "y ↑", "y ↓"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Cell(rows[i], 19, 4), labels[i % 4]) << i;
    EXPECT_EQ(Cell(rows[0], 3, 10), "X1   Y1");
    EXPECT_EQ(Cell(rows[0], 15, 2), "１");
    EXPECT_EQ(Cell(rows[0], 31, 6), "1.50");
    EXPECT_EQ(Cell(rows[1], 15, 2), "");
    EXPECT_NE(rows[3].find("~Z ~Z"), std::string::npos);  // code 10 names nothing
    EXPECT_EQ(Cell(rows[4], 3, 10), "X2   Y2");
    EXPECT_NE(rows[7].find("~ZHD3~Z"), std::string::npos);
    EXPECT_NE(rows[6].find("~Z ~Z"), std::string::npos);
}

// The first column has no uplift, but its base hardware is chosen by hand, and that is enough for
// two rows, head and base. An overloaded code shows the NG mark and writes one message naming the
// column base. The second column, with automatic kinds, gives neither a row nor a message.
TEST_F(Uplift, AllowableRouteHardwareOnlyColumnTakesTwoRowsAndOverloadsAreLogged) {
    core::general().Routes.AllowableStressRoute = 1;
    const int16_t k = Column(1, 1, 1);
    auto& plan = core::plan();
    plan.ColumnTable[1][k].BaseHardware = 3;
    plan.HardwareTable(1, 1, 1, 1, 0) = 1;
    plan.HardwareTable(1, 1, 1, 1, 1) = 3 + calc::tie_down_code::kOverloaded;
    const int16_t plain = Column(1, 2, 2);  // no uplift, automatic kinds: no row
    plan.ColumnTable[1][plain].HeadHardware = plan.ColumnTable[1][plain].BaseHardware = -1;
    const Lines lines = FileOutput([] { report::UpliftTable(1, 0x3510); });
    const Lines rows = DataRows(lines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(rows[0], 15, 2), "１");
    EXPECT_EQ(Cell(rows[0], 31, 8), "");  // the hardware-only row has no N
    EXPECT_NE(rows[0].find("~ZHD2~Z"), std::string::npos);
    EXPECT_NE(rows[1].find("~RNG !!!!!~S"), std::string::npos);
    const Lines messages = MessageLines();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "    Error!    １階    X1,   Y1 の柱の引抜き力が大きすぎます。（柱脚）");
}

TEST_F(Uplift, ColumnHeadListsGrowWithTheRecordsFromAbove) {
    const int16_t k = Column(1, 1, 1);
    constexpr int kAbove = 205;  // more columns above than the lists once held
    for (int i = 0; i < kAbove; ++i) {
        // Each direction has its own values, ten times larger in y than in x, so the rows show
        // which set was read: 0.10 from x in the first group and 1.00 from y in the third. The
        // signs are reversed, with uplift shown as positive.
        calc::SixLoads y{-1000, -2000, -3000, -4000, 0, 0};
        calc::SixLoads x{-100, -200, -300, -400, 0, 0};
        calc::AddLoadPathRecord(1, k, 0, calc::kUpliftSource, 2, 2, y, x, "");
    }
    calc::tieDown().HardwareForceTable(0, 0, 1, 1, 1) = -7000;
    core::plan().HardwareTable(1, 1, 1, 0, 0) = -1;
    const Lines lines = FileOutput([] { report::ColumnHeadUpliftTable(0x3520); });
    EXPECT_EQ(lines[0], "3.5.2. 浮上がりの検討（柱頭）");
    const Lines rows = DataRows(lines);
    // The 205 records are listed once for each of the four directions, which makes 820 rows. The
    // second group starts at row 205 and the third at row 410, and three inner dividers separate
    // the four groups.
    ASSERT_EQ(rows.size(), 4u * kAbove);
    EXPECT_EQ(Cell(rows[0], 19, 4), "x →");
    EXPECT_EQ(Cell(rows[0], 25, 10), "X2   Y2");
    EXPECT_EQ(Cell(rows[0], 37, 8), "0.10");
    EXPECT_EQ(Cell(rows[0], 77, 12), "7.00");
    EXPECT_NE(rows[0].find("~Z通し柱~Z"), std::string::npos);
    EXPECT_EQ(Cell(rows[kAbove], 19, 4), "x ←");
    EXPECT_EQ(Cell(rows[2 * kAbove], 37, 8), "1.00");
    int groups = 0;
    for (const std::string& l : lines)
        if (l.rfind("│          │  ├", 0) == 0) ++groups;
    EXPECT_EQ(groups, 3);
}

// With no records from above there is nothing to list by direction, but a head force and a kind
// must still appear, on a single row. -2500 N is shown as 2.50. The second column has neither, and
// must not leave an empty row.
TEST_F(Uplift, ThroughColumnWithoutRecordsShowsItsHeadForce) {
    Column(1, 1, 1);
    Column(1, 2, 2);  // no force, no kind: nothing
    calc::tieDown().HardwareForceTable(0, 0, 1, 1, 1) = -2500;
    core::plan().HardwareTable(1, 1, 1, 0, 0) = -1;
    const Lines rows = DataRows(FileOutput([] { report::ColumnHeadUpliftTable(0x3520); }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Cell(rows[0], 3, 10), "X1   Y1");
    EXPECT_EQ(Cell(rows[0], 77, 12), "2.50");
    EXPECT_NE(rows[0].find("~Z通し柱~Z"), std::string::npos);
}

}  // namespace
