/*
 * Runs the column check table on a plan with a single column and compares what it leaves behind:
 * the printed list, the list of large ratios, the text records, the log messages and the failure
 * count. The table writes to memory channels of the global line engine, and the CSV tests feed the
 * resulting records, whole or altered, back through the CSV writer. Plan, general items, log and
 * engine are shared state, so tests that run the table for several cases call SetUp and TearDown
 * around each case. Options and loads are changed after SetUp, which resets them, and before the
 * table is made.
 */
#include "calc/members/column_check_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tests/column_fixture.h"
#include "calc/members/column_design.h"
#include "calc/members/column_result_record.h"
#include "calc/members/tie_down_hardware.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"
#include "core/fields.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "geometry/outlines.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "report_engine/beam_sizing.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Returns complete lines only: text behind the last CR LF is dropped, and a text without one gives
// no lines. Expected lists therefore need no empty last entry.
Lines SplitCrLf(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// The one column of the column fixture (timber kind 5 named "ベイマツ") at grid ("X2", "Y2") of
// storey 1; storey 2 has no column. The report's work files are memory channels.
class ColumnTable : public columntest::OneColumnFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first because the lines below adjust the plan and the tables it
        // sets up.
        OneColumnFixture::SetUp();
        eng::ResetLineEngine();
        eng::InstallLineEngineHooks();
        core::app().PrintMode = 0;
        auto& e = eng::lineEngine();
        e.ReportFile = datafile::FileChannel::ForWritingText();
        e.LargeRatioFile = datafile::FileChannel::ForWritingText();
        e.ResultFileT = datafile::FileChannel::ForWritingText();
        core::ClearCalcMessages();
        auto& g = core::general();
        g.TimberStrengthTable[5].Name = "ベイマツ";
        g.HeavySnowArea = 0;
        g.Notice1791Bracing = 0;
        g.ColumnRatioLimits = {1.0f, 1.0f, 1.0f};
        auto& plan = core::plan();
        // With no hardware chosen at either end the record shows 999 twice, as the record test
        // expects.
        plan.HardwareTable.Fill(calc::tie_down_code::kNone);
        plan.GridNamesTyped(0, 2) = "X2";
        plan.GridNamesTyped(1, 2) = "Y2";
        // Called after both names are typed in, so that it works on them.
        core::GridNameText();
    }
    void TearDown() override {
        eng::ResetLineEngine();
        // The printer test switches to print mode 1. The switch is global, so it is put back for
        // the tests that follow.
        core::app().PrintMode = 0;
    }

    // The axial capacity A x fk of load case c of the column.
    float Capacity(int c) {
        // Area is in cm² and Fk in N/cm², so the product is a force in N. For the fixture's column
        // in case 0 that is 110.25 x 277.8006 = 30627.5 N, and a load of 10000 N gives the ratio
        // 0.3265.
        const calc::CurrentColumnBlock b = calc::DesignColumn(1, k_);
        return b.Area * b.Fk[static_cast<std::size_t>(c)];
    }

    // Flushes first, because lines may still wait in the report block. The first character of each
    // line and the blanks at its end are removed, so expected lines are written without them.
    // LargeRatioLines() keeps both, which is why its expected lines begin with a blank.
    static Lines Report() {
        eng::FlushReportBlock();
        Lines out;
        for (const std::string& l : SplitCrLf(eng::lineEngine().ReportFile->Text()))
            out.push_back(core::TrimRight(l.empty() ? l : l.substr(1)));
        return out;
    }
    static Lines LargeRatioLines() { return SplitCrLf(eng::lineEngine().LargeRatioFile->Text()); }
    static Lines RecordLines() { return SplitCrLf(eng::lineEngine().ResultFileT->Text()); }
    // Index of the last line beginning with `start` (the fixture column's first row), or -1.
    static int LineStarting(const Lines& lines, const std::string& start = "│X2") {
        int at = -1;
        // rfind with position 0 can match only at the start of the line, so this is a test for a
        // prefix. Callers check for -1 before they use the result as an index.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) at = static_cast<int>(i);
        return at;
    }
    // Counts the lines that contain the text; a line that holds it twice counts once.
    static int Count(const Lines& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// The empty row of the table and the rows of the fixture's column.
const std::string kEmptyRow =
    "│          │          │              │      │      │        │~Z ~Z     │~Z ~Z     │~Z ~Z     "
    "│~Z ~Z     │~Z ~Z   │";
// The ratios come from 10000 N in case 0 and 12000 N in case 1: 10000 / 30627.5 = 0.33, 12000 /
// (110.25 x 505.0919) = 0.22, and for bearing 10000 / (83.25 x 220) = 0.55. The "~Z" pairs are
// marks inside the text and count in its byte positions.
const std::string kRow1 =
    "│X2   Y2   │ 10.5     │ベイマツ      │ 10000│ 12000│     0.0│~Z  0.33~Z│~Z  0.22~Z│~Z ~Z     "
    "│~Z  0.55~Z│  ~ZOK~Z│";
const std::string kHead3 =
    "│          │          │ 座屈長さ (m) │      │      │        │      │      │      │      │    "
    "│";
const std::string kSeparator = "├─────┼─────┼───────┼───┼───┼────┼───┼───┼───┼───┼──┤";
const std::string kBottom = "└─────┴─────┴───────┴───┴───┴────┴───┴───┴───┴───┴──┘";

TEST(ColumnCheckTemplate, SevenLinesAndTheirCellStops) {
    const calc::ColumnTableLines expected = {
        "┌─────┬─────┬───────┬───┬───┬────┬───┬───┬───┬───┬──┐",
        "│   符号   │ 材寸     │    柱の材種  │  Nl  │  Ns  │   Ms   │ 長期 │ 短期 │軸力＋│ めり "
        "│判定│",
        "│          │ ほぞ (cm)│  土台の材種  │  (N) │  (N) │  (N･m) │ 軸力 │ 軸力 │曲げ  │ 込み │ "
        "   │",
        kHead3,
        kSeparator,
        kEmptyRow,
        kBottom,
    };
    const auto& t = calc::ColumnCheckTemplate();
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(t[i], expected[i]) << i;
        // Lengths are bytes with two for a full-width character. The empty row is longer by its
        // marks: five cells with two marks of two bytes each, 106 + 5 x 4 = 126.
        EXPECT_EQ(core::ByteLength(t[i]), i == 5 ? 126 : 106) << i;
    }
    const calc::ColumnTableStops stops = {0, 3, 8, 15, 27, 43, 51, 59, 69, 81, 93, 105, 117};
    EXPECT_EQ(calc::ColumnCheckStops(), stops);
    // Every cell but the y name begins just behind a "│" of the empty row.
    for (std::size_t i = 1; i <= 12; ++i)
        if (i != 2) {
            // MidBytes counts from 1 and "│" takes two bytes, so the border stands at stop - 2:
            // stop 3 has it in bytes 1 and 2. Stop 2 is left out since the y name shares the first
            // cell with the x name.
            EXPECT_EQ(core::MidBytes(t[5], stops[i] - 2, 2), "│") << i;
        }
}

TEST_F(ColumnTable, RowsLegendsAndBorders) {
    struct Case {
        const char* what;
        int16_t heavySnow;
        std::vector<std::string> legends;
        std::string row2;
    };
    const Case cases[] = {
        {"outside a heavy-snow area",
         0,
         {"１階柱   (Ns, 短期軸力   は  上段：地震時または風圧時   下段：積雪時)",
          "         (Ms, 軸力＋曲げ は  上段：風上               中下段：風下)",
          "         (めり込み       は  上段：長期                 "
          "下段：地震時または風圧時または積雪時)"},
         "│          │  9.0x 3.0│ベイマツ      │      │ 11000│        │~Z ~Z     │~Z  0.25~Z│~Z ~Z "
         "    │~Z  0.41~Z│~Z ~Z   │"},
        {"in a heavy-snow area",
         1,
         {"１階柱   (Nl, 長期軸力   は  上段：中長期               下段：長期)",
          "         (Ns, 短期軸力   は  上段：地震時または風圧時   下段：積雪時)",
          "         (Ms, 軸力＋曲げ は  上段：風上               中下段：風下)",
          "         (めり込み       は  上段：長期または中長期     "
          "下段：地震時または風圧時または積雪時)"},
         "│          │  9.0x 3.0│ベイマツ      │  9000│ 11000│        │~Z  0.29~Z│~Z  0.25~Z│~Z ~Z "
         "    │~Z  0.41~Z│~Z ~Z   │"},
    };
    const auto& t = calc::ColumnCheckTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case from a fresh plan, log and set of channels; otherwise its report would
        // follow that of the case before. The snow setting comes after it, because SetUp puts it
        // back to 0.
        SetUp();
        core::general().HeavySnowArea = c.heavySnow;
        calc::ColumnCheckTable();
        Lines expected = {"3.2.   柱の設計", "3.2.1. 柱の設計（一覧）"};
        for (const std::string& l : c.legends) expected.push_back(l);
        for (std::size_t i = 0; i <= 2; ++i) expected.push_back(t[i]);
        for (const std::string& l : {kSeparator, kRow1, c.row2, kBottom}) expected.push_back(l);
        Lines report = Report();
        // The report goes on with storey 2, so it is cut to the expected length. Taking the
        // smaller size avoids padding a short report with empty lines.
        report.resize(std::min(report.size(), expected.size()));
        EXPECT_EQ(report, expected);
        TearDown();
    }
}

TEST_F(ColumnTable, OptionalHeadLines) {
    auto& g = core::general();
    g.Notice1791Bracing = 1;
    g.StrictLowestStoreyEmbedment = 0;
    g.ShortTermEmbedmentCheck = 0;
    calc::ColumnCheckTable();
    const Lines report = Report();
    ASSERT_GE(report.size(), 6u);
    // The two optional lines follow the two titles and push the legends down: index 4 is the Ns
    // legend, 5 the Ms legend, and the table head follows at 6 because the bearing legend is
    // missing.
    EXPECT_EQ(report[2], "【告示第１７９１号1項により  地震力応力×1.5倍】");
    EXPECT_EQ(report[3], "【最下階の少量のめり込みを許容する】");
    // Without the short-term bearing check the bearing legend goes and the cell shows Bmax.
    EXPECT_EQ(report[5], "         (Ms, 軸力＋曲げ は  上段：風上               中下段：風下)");
    EXPECT_EQ(report[6], calc::ColumnCheckTemplate()[0]);
    EXPECT_EQ(Count(report, "(めり込み"), 0);
}

// A storey without columns: head lines and bottom border only, a record section with count 0,
// and the same frame in the large-ratio list.
TEST_F(ColumnTable, StoreyWithoutColumns) {
    calc::ColumnCheckTable();
    const auto& t = calc::ColumnCheckTemplate();
    const Lines report = Report();
    // Storey 2 is written last, so its empty frame is the end of the report: three head lines and
    // the border, with no separator between them. The large-ratio list has one line more, the
    // storey's name.
    const Lines tail(report.end() - 4, report.end());
    EXPECT_EQ(tail, (Lines{t[0], t[1], t[2], kBottom}));
    const Lines large = LargeRatioLines();
    const Lines largeTail(large.end() - 5, large.end());
    EXPECT_EQ(largeTail, (Lines{" ２階柱", " " + t[0], " " + t[1], " " + t[2], " " + kBottom}));
    EXPECT_EQ(large.front(), " 検定比の大きい柱一覧");
    const Lines records = RecordLines();
    const Lines recordTail(records.end() - 2, records.end());
    EXPECT_EQ(recordTail, (Lines{":WHASHIRA2", " 0 "}));
    EXPECT_EQ(records[0], ":WHASHIRA1");
    EXPECT_EQ(records[1], " 1 ");
}

// Red marks follow the user's limits, the judgement the fixed limit 1.0; a column without load in
// case 0 is OK whatever its ratios.
TEST_F(ColumnTable, JudgementRedMarksAndMessages) {
    struct Case {
        const char* what;
        float loadFactor0, loadFactor1;  // N0, N1 as parts of the case's capacity
        std::array<float, 3> limits;
        const char* cell;  // the ratio cell expected in row 1 (stop 8 or 9)
        bool ng;
        const char* logged;  // the message after its link prefix, "" for none
    };
    // Two limits work apart here. A ratio of 0.95 with a user limit of 0.9 is red and logs a
    // warning but stays OK, while 1.01 with a user limit of 1.2 is not red and still fails,
    // because the judgement compares with 1.0. Negative ratios run through the same pairs by their
    // size.
    const Case cases[] = {
        {"0.95 over a limit of 0.9",
         0.95f,
         0.5f,
         {0.9f, 1, 1},
         "~R  0.95~S",
         false,
         "    Warning!  １階   X2,   Y2 の柱の耐力が指定値以上です。(一覧)"},
        {"1.01 under a limit of 1.2",
         0.5f,
         1.01f,
         {1, 1.2f, 1},
         "~Z  1.01~Z",
         true,
         "    Error!    １階   X2,   Y2 の柱の耐力が不足しています。(一覧)"},
        // A column without load in case 0 is judged by its ratios like any other.
        {"no load in case 0, short-term ratio 3.00",
         0.0f,
         3.0f,
         {1, 1, 1},
         "~R  3.00~S",
         true,
         "    Error!    １階   X2,   Y2 の柱の耐力が不足しています。(一覧)"},
        {"no load in case 0, short-term ratio 0.50",
         0.0f,
         0.5f,
         {1, 1, 1},
         "~Z  0.50~Z",
         false,
         ""},
        {"within every limit", 0.5f, 0.5f, {1, 1, 1}, "~Z  0.50~Z", false, ""},
        // A force against the usual sense (an upward load) gives a negative ratio: judged and
        // marked by its size, as the column's own check judges it (it once read "OK" however
        // large).
        {"upward, short-term ratio -3.00",
         0.0f,
         -3.0f,
         {1, 1, 1},
         "~R -3.00~S",
         true,
         "    Error!    １階   X2,   Y2 の柱の耐力が不足しています。(一覧)"},
        {"upward, short-term ratio -0.95 over a limit of 0.9",
         0.0f,
         -0.95f,
         {1, 0.9f, 1},
         "~R -0.95~S",
         false,
         "    Warning!  １階   X2,   Y2 の柱の耐力が指定値以上です。(一覧)"},
        {"upward, short-term ratio -0.50", 0.0f, -0.5f, {1, 1, 1}, "~Z -0.50~Z", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        core::general().ColumnRatioLimits = c.limits;
        // The usual area is 83.25 cm². With 1000 cm² even the largest load here, three times the
        // capacity in case 1 or about 167000 N, gives a bearing ratio of only 167000 / (1000 x
        // 400) = 0.42, so the axial ratio alone decides.
        Col().BearingArea = 1000;  // bearing stays far from its limit
        // The capacities are read before the loads are set, so that each load can be given as a
        // part of its capacity and comes back from the table as that ratio.
        const float cap0 = Capacity(0), cap1 = Capacity(1);
        SetLoads(c.loadFactor0 * cap0, c.loadFactor1 * cap1, 0, 0);
        calc::ColumnCheckTable();
        const Lines report = Report();
        const int at = LineStarting(report);
        ASSERT_GE(at, 0);
        const std::string& row = report[static_cast<std::size_t>(at)];
        EXPECT_NE(row.find(c.cell), std::string::npos) << row;
        // Both endings are ten bytes long: two marks of two bytes, two letters, two blanks and the
        // border of two bytes. Only the place of the blanks and the kind of mark differ.
        EXPECT_EQ(core::RightBytes(row, 10), c.ng ? "~RNG~S  │" : "  ~ZOK~Z│");
        EXPECT_EQ(eng::lineEngine().NgCount, c.ng ? 1 : 0);
        const Lines log = LogLines();
        Lines messages;
        // Other steps may log as well, so only messages with the suffix of this table are
        // compared.
        for (const std::string& l : log)
            if (l.find("(一覧)") != std::string::npos) messages.push_back(l);
        EXPECT_EQ(messages, std::string(c.logged).empty() ? Lines{} : Lines{c.logged});
        // The record carries the judgement (line 4, field 15).
        const Lines records = RecordLines();
        // Index 5 is the column's fourth line behind the two head lines of the storey. Fields are
        // counted from 0, so the judgement is the sixteenth value.
        ASSERT_GE(records.size(), 6u);
        std::vector<std::string> fields;
        std::string rest;
        core::SplitFields(records[5], fields, 99, rest);
        EXPECT_EQ(fields[15], c.ng ? "1" : "0");
        TearDown();
    }
}

// Only a leeward-y moment: its "y" cell, the lower entries and the y ratio share row 3; row 2
// stays empty and is left out of the table but written in the large-ratio list.
TEST_F(ColumnTable, OnlyALeewardYMomentSharesRowThree) {
    calc::AddLoadPathRecord(1, k_, 0, calc::kOuterWallSource, 1.8f, 0.0f, {}, {}, "");
    const calc::CurrentColumnBlock b = calc::DesignColumn(1, k_);
    // Entry 1 is the leeward moment in x and entry 2 the one in y. These checks make sure that the
    // outer-wall load gives just the combination under test before the layout is examined.
    ASSERT_EQ(b.WindMoments[1], 0);
    ASSERT_GT(b.WindMoments[2], 0);
    EXPECT_EQ(calc::ColumnSecondRow(b), 3);
    calc::ColumnCheckTable();
    const Lines report = Report();
    const int at = LineStarting(report);
    ASSERT_GE(at, 0);
    const std::string& row1 = report[static_cast<std::size_t>(at)];
    const std::string& next = report[static_cast<std::size_t>(at) + 1];
    EXPECT_EQ(core::MidBytes(row1, 59, 8), "  1892.3");  // windward: 2.9² x 1000 x 1.8 / 8
    // The leeward moment is 0.4 of the windward one: 1892.25 x 0.4 = 756.9.
    EXPECT_EQ(core::MidBytes(next, 59, 8), "y  756.9");
    EXPECT_EQ(core::MidBytes(next, 15, 10), "  9.0x 3.0");
    EXPECT_EQ(core::MidBytes(next, 51, 6), " 11000");
    // The border follows directly, so the column takes two printed rows although its lower entries
    // belong to row 3.
    EXPECT_EQ(report[static_cast<std::size_t>(at) + 2], kBottom);

    const Lines large = LargeRatioLines();
    // The large-ratio lines keep their leading blank, so the default prefix would never match
    // here.
    const int k = LineStarting(large, " │X2");
    ASSERT_GE(k, 0);
    EXPECT_EQ(large[static_cast<std::size_t>(k) + 1], " " + kEmptyRow);
    EXPECT_EQ(large[static_cast<std::size_t>(k) + 2], " " + next);
}

TEST_F(ColumnTable, ThroughColumn) {
    Col().Through = 1;
    calc::ColumnCheckTable();
    const Lines report = Report();
    const int at = LineStarting(report);
    ASSERT_GE(at, 0);
    // The text takes the place of the ratio in the bearing cell, which begins at stop 105.
    EXPECT_EQ(core::MidBytes(report[static_cast<std::size_t>(at)], 105, 10), "~Z通し柱~Z");
    // No tenon, bearing area or sill name in the second row.
    const std::string& row2 = report[static_cast<std::size_t>(at) + 1];
    // The 26 bytes from 15 on cover the tenon cell, the border and the sill name cell: 10 + 2 +
    // 14.
    EXPECT_EQ(core::MidBytes(row2, 15, 26), core::MidBytes(kEmptyRow, 15, 26));

    // Bearing feeds the fourth top-ratio list only where it is examined.
    auto& lists = eng::topRatioLists();
    for (int16_t through : {1, 0}) {
        Col().Through = through;
        // The lists are global and keep their entries, so the list is emptied before each pass.
        // Its count then shows whether this one column was entered.
        eng::InitTopRatios(lists.TopRatios4);
        calc::AddColumnTopRatios(calc::DesignColumn(1, k_), 1, k_);
        EXPECT_EQ(lists.TopRatios4.Count, through != 0 ? 0 : 1);
    }
}

TEST_F(ColumnTable, BucklingLengthHeadLineOnlyWhenAColumnHasOne) {
    calc::ColumnCheckTable();
    EXPECT_EQ(Count(Report(), "座屈長さ"), 0);
    EXPECT_EQ(Count(LargeRatioLines(), "座屈長さ"), 0);
    // The first run has already filled the channels. A new fixture makes the counts below belong
    // to the second run alone.
    TearDown();

    SetUp();
    Col().BucklingLength = 2700;
    calc::ColumnCheckTable();
    const Lines report = Report();
    // Storey 2 has the extra head line too although it has no column, so the one column with its
    // own length decides for the whole table.
    EXPECT_EQ(Count(report, kHead3), 2);  // once per storey
    EXPECT_EQ(Count(report, "         (座屈長さの表記無き柱は階高  2.900(m))"), 1);
    EXPECT_EQ(Count(report, "         (座屈長さの表記無き柱は階高  2.800(m))"), 1);
    const int at = LineStarting(report);
    ASSERT_GE(at, 0);
    // Without leeward moments the buckling length takes row 4 (row 3 stays empty and is left out).
    const std::string& row = report[static_cast<std::size_t>(at) + 2];
    EXPECT_EQ(core::MidBytes(row, 27, 14), "         2.700");
    EXPECT_EQ(Count(LargeRatioLines(), kHead3), 2);
}

TEST_F(ColumnTable, MissingSillKindIsAnInternalErrorAndTheCellStaysEmpty) {
    calc::driver().StoreySillGrades[1] = 0;
    calc::ColumnCheckTable();
    // The error is logged but does not stop the table, whose rows are still examined below. At
    // least one message is asked for, since the sill may be looked up more than once.
    EXPECT_GE(Count(LogLines(), "致命的エラー F517"), 1);
    const Lines report = Report();
    const int at = LineStarting(report);
    ASSERT_GE(at, 0);
    EXPECT_EQ(core::MidBytes(report[static_cast<std::size_t>(at) + 1], 27, 14), core::Blanks(14));
}

TEST_F(ColumnTable, RecordOfOneColumn) {
    Col().OutputResult = -1;
    Col().AddLoadG = 1500;
    calc::ColumnCheckTable();
    const Lines records = RecordLines();
    // The numbers follow from a 10.5 cm square column: radius of gyration 10.5 / 3.46 = 3.034682
    // cm, slenderness 290 / 3.034682 = 95.56191, and case 0 gets fk = 806.6667 x (1.3 - 0.01 x
    // 95.56191) = 277.8006 N/cm². The bearing area is the section less the tenon, 110.25 - 3 x 9 =
    // 83.25 cm². The last five lines of the column are its load cases.
    const Lines expected = {
        ":WHASHIRA1",
        " 1 ",
        " 2  2 ",
        "",
        " 1  0  0  1  1  105  105  5  5  30.0  90.0  2.9  1500.0 ",
        " 110.25  192.9375  -1.0  3.034682  95.56191  2.903762  22.0  28.0  6.0  0  83.25  0.0  "
        "0.0  0.0  1000.0  0  0.0  0.0 ",
        " 0.0  0.0  0.0  0.0  0.0  0.0  999  999 ",
        " 0.0  1.0  0.0  0.0  0.2154925  0.0  0.0 ",
        " 0.0  0.4  0.0  0.0  0.2154925  0.0  0.0 ",
        " 0.0  0.4  0.0  0.0  0.2154925  0.0  0.0 ",
        " 10000.0  10000.0  1.0  1.1  1.5  806.6667  1026.667  220.0  277.8006  0.3265038  "
        "0.5460005  0.0  0.0 ",
        " 12000.0  12000.0  1.0  2.0  2.0  1466.667  1866.667  400.0  505.0919  0.2154925  "
        "0.3603604  0.0  0.0 ",
        " 12000.0  12000.0  1.0  2.0  2.0  1466.667  1866.667  400.0  505.0919  0.2154925  "
        "0.3603604  0.0  0.0 ",
        " 9000.0  9000.0  1.0  1.1  1.5  806.6667  1026.667  220.0  277.8006  0.2938535  0.4914005 "
        " 0.0  0.0 ",
        " 11000.0  11000.0  0.8  2.0  2.0  1173.333  1493.333  320.0  404.0735  0.2469185  "
        "0.4129129  0.0  0.0 ",
        ":WHASHIRA2",
        " 0 ",
    };
    EXPECT_EQ(records, expected);
}

// The tie-down hardware of the column's ends as the record shows it.
TEST_F(ColumnTable, RecordHardwareLine) {
    struct Case {
        const char* what;
        int16_t headCode, baseCode;
        float headForce, baseForce;
        const char* line;
    };
    const int16_t overloaded = calc::tie_down_code::kOverloaded;
    // Uplift is negative in the force table and positive in the record. Kind 3 holds 10000 N, so
    // 12000 N gives the ratio 1.2 and the code turns into -2; 8000 N gives 0.8 and keeps code 3. A
    // chosen "なし" reads 999 without uplift and -2 when it is marked as overloaded. Where no kind
    // holds, capacity and ratio are written as 0.
    const Case cases[] = {
        {"kind 3 too weak at the head, none needed at the base",
         static_cast<int16_t>(3 + overloaded), 999, -12000, 0,
         " 12000.0  0.0  10000.0  0.0  1.2  0.0 -2  999 "},
        {"kind 3 at the head, no kind strong enough at the base", 3, -2, -8000, -50000,
         " 8000.0  50000.0  10000.0  0.0  0.8  0.0  3 -2 "},
        {"\"なし\" chosen at both ends, one with uplift", -3, static_cast<int16_t>(-3 + overloaded),
         0, -500, " 0.0  500.0  0.0  0.0  0.0  0.0  999 -2 "},
        {"through column at the head", -1, 999, 0, 0, " 0.0  0.0  0.0  0.0  0.0  0.0 -1  999 "},
    };
    // The table of kinds is shifted by one, so kind 3 stands at index 4.
    core::general().TieDownHardwareKinds[4].Tension = 10000;  // kind 3
    calc::CreateHardwareForceTable();
    const int16_t c = calc::TieDownHardwareCase();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto& plan = core::plan();
        plan.HardwareTable(1, 2, 2, c, 0) = k.headCode;
        plan.HardwareTable(1, 2, 2, c, 1) = k.baseCode;
        calc::tieDown().HardwareForceTable(0, c, 1, 2, 2) = k.headForce;
        calc::tieDown().HardwareForceTable(1, c, 1, 2, 2) = k.baseForce;
        // A new channel for each case, so that index 4 is the hardware line of this case. The
        // record is written directly here, without the two head lines of a storey.
        eng::lineEngine().ResultFileT = datafile::FileChannel::ForWritingText();
        calc::WriteColumnResultRecord(calc::DesignColumn(1, k_), 1, k_, 0);
        const Lines records = RecordLines();
        ASSERT_EQ(records.size(), 13u);
        EXPECT_EQ(records[4], k.line);
    }
}

// A load name is a record line as typed, a section's name too (the record's layout makes it a
// text to every reader); only its line breaks become blanks.
TEST(ColumnRecordLoadName, ALoadNameIsWrittenAsTypedWithoutLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"普通の荷重", "普通の荷重"},
        {":WHARI3", ":WHARI3"},
        {"：全角", "：全角"},
        {"a\r\nb", "a  b"},
        {":X\nY", ":X Y"},
    };
    // CR and LF are replaced one by one, so "\r\n" becomes two blanks. The name must stay on one
    // line, because a column's record has a fixed number of lines.
    for (const auto& [in, out] : cases) EXPECT_EQ(calc::ColumnRecordLoadName(in), out) << in;
}

// The CSV of the fixture's column, read back from its record in an output file's text.
TEST_F(ColumnTable, CsvHeaderAndRow) {
    calc::ColumnCheckTable();
    // Other sections stand before and behind the records, one with a heading much like theirs. The
    // reader has to find the start and the end of its own section among them.
    const std::string text = "::\r\n:VHASHIRA1\r\n 0 \r\n" + eng::lineEngine().ResultFileT->Text() +
                             ":TSUGITE\r\n 0 \r\n";
    auto csv = datafile::FileChannel::ForWritingText();
    calc::WriteColumnCsvFromText(text, *csv);
    const Lines rows = SplitCrLf(csv->Text());
    // Strengths change from N/cm² in the record to N/mm² here, 277.8006 to 2.778006. Without
    // moments the three ratios for axial force with bending equal the short-term axial ratio, and
    // the bearing field holds the largest value of the load cases, 0.5460005.
    const Lines expected = {
        ",\"階\",\"x\",\"y\",\"名称x\",\"名称y\",\"材寸(cm)\",\"材寸(cm)\",\"ほぞ(cm)\",\"ほぞ(cm)"
        "\",\"材種\","
        "\"土台材種\",\"材種名称\",\"土台材種名称\",\"中長期鉛直(N)\",\"長期鉛直(N)\",\"短期軸力(N)"
        "\","
        "\"積雪時軸力(N)\",\"λ\",\"長期fk(N/mm2)\",\"短期fk(N/"
        "mm2)\",\"長期検定比\",\"中長期検定比\","
        "\"短期検定比\",\"積雪時検定比\",\"風上Ms(N・m)\",\"風下xMs(N・m)\",\"風下yMs(N・m)\","
        "\"軸力＋曲げ検定比風上\",\"軸力＋曲げ検定比風下x\",\"軸力＋曲げ検定比風下y\","
        "\"めり込み検定比\","
        "\"柱頭引き抜き力(N)\",\"柱脚引き抜き力(N)\",\"判定(0=OK)\",\"外周(0=内内/1=内外/2=外外)\"",
        ",1,2,2,\"X2\",\"Y2\",10.5,10.5,3.0,9.0,5,5,\"ベイマツ\",\"ベイマツ\",10000.0,9000.0,12000."
        "0,11000.0,"
        "95.56191,2.778006,5.050919,0.3265038,0.2938535,0.2154925,0.2469185,0.0,0.0,0.0,0.2154925,"
        "0.2154925,"
        "0.2154925,0.5460005,0.0,0.0,0,0",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ColumnTable, CsvReadsOnlyWhatTheFileHolds) {
    calc::ColumnCheckTable();
    const Lines records = RecordLines();
    const Lines one(records.begin() + 2, records.begin() + 15);  // the column's 13 lines
    auto join = [](const Lines& lines) {
        std::string t;
        for (const std::string& l : lines) t += l + "\r\n";
        return t;
    };
    auto rowsOf = [](const std::string& text) {
        auto csv = datafile::FileChannel::ForWritingText();
        calc::WriteColumnCsvFromText(text, *csv);
        return SplitCrLf(csv->Text());
    };
    // Indexes outside the plan's tables must not be used to look up a name. The numbers are
    // written as they were read, the names stay empty, and the last field is empty because the
    // outline position comes from the plan's own column.
    Lines far = one;
    far[0] = " 999  2 ";  // an x grid index beyond the grid
    far[2] =
        " 1  0  0  1  1  105  105  99  -4  30.0  90.0  2.9  0.0 ";  // timber kinds beyond the table
    const Lines farRow = rowsOf(":WHASHIRA1\r\n 1 \r\n" + join(far));
    ASSERT_EQ(farRow.size(), 2u);
    EXPECT_EQ(farRow[1].substr(0, 33), ",1,999,2,,\"Y2\",10.5,10.5,3.0,9.0,");
    EXPECT_NE(farRow[1].find(",99,-4,,,10000.0,"), std::string::npos) << farRow[1];
    EXPECT_EQ(farRow[1].back(), ',');  // no column stands there

    struct Case {
        const char* what;
        std::string text;
        std::size_t lines;   // header included
        const char* prefix;  // of every data line
    };
    // Seven of the 13 lines stand for a file that breaks off within a column. Such a part gives no
    // row: of the three columns announced in the case below, one is complete, which makes two
    // lines with the header.
    const Lines cut(one.begin(), one.begin() + 7);
    const Case cases[] = {
        {"no section", "::\r\n:TSUGITE\r\n 0 \r\n", 0, ""},
        {"count 0, then a storey with one column",
         ":WHASHIRA1\r\n 0 \r\n:WHASHIRA2\r\n 1 \r\n" + join(one), 2, ",2,2,"},
        {"a count beyond the records", ":WHASHIRA1\r\n 3 \r\n" + join(one) + join(cut), 2, ",1,2,"},
        {"a negative count", ":WHASHIRA1\r\n-3 \r\n" + join(one), 0, ""},
        {"a section without its count", ":WHASHIRA1", 0, ""},
        {"a load name that looks like a section",
         ":WHASHIRA1\r\n 2 \r\n" + join(one) +
             [&] {
                 Lines named = one;
                 named[1] = calc::ColumnRecordLoadName(":WHASHIRA9");
                 return join(named);
             }(),
         3, ",1,2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines rows = rowsOf(c.text);
        EXPECT_EQ(rows.size(), c.lines);
        if (!rows.empty()) {
            // Seven bytes, because the storey's character takes three in UTF-8 beside two commas
            // and two quotes.
            EXPECT_EQ(rows[0].substr(0, 7), ",\"階\",");
        }
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].substr(0, 5), c.prefix);
    }
}

// A ratio beyond any capacity reads as what the record holds, as written now (its number) and
// as earlier releases wrote it (stars): never as 0, a pass. A counted text of the project
// ahead of the records that holds a line ":WHASHIRA1" is no section.
TEST_F(ColumnTable, CsvReadsARatioBeyondAnyCapacity) {
    calc::ColumnCheckTable();
    const Lines records = RecordLines();
    Lines one(records.begin() + 2, records.begin() + 15);
    std::vector<std::string> items;
    std::string rest;
    core::SplitFields(one[8], items, 99, rest);
    ASSERT_GT(items.size(), 9u);
    // The count 3 covers the three lines up to "::", so the heading among them is plain text. Read
    // as a section, it would be taken for the start of a column at grid 5, 5.
    const std::string data = ":GAIYOU01060\r\n 3 \r\n:WHASHIRA1\r\n 1 \r\n 5  5 \r\n::\r\n";
    for (const std::string& written :
         {core::Trim(geometry::FormatSingleSpaced(1e30f)), std::string("*****")}) {
        SCOPED_TRACE(written);
        items[9] = written;
        one[8].clear();
        for (const std::string& item : items) one[8] += " " + item + " ";
        std::string text = data + ":WHASHIRA1\r\n 1 \r\n";
        for (const std::string& l : one) text += l + "\r\n";
        auto csv = datafile::FileChannel::ForWritingText();
        calc::WriteColumnCsvFromText(text, *csv);
        const Lines rows = SplitCrLf(csv->Text());
        ASSERT_EQ(rows.size(), 2u);
        std::vector<std::string> fields;
        std::size_t at = 0;
        // The search begins behind the comma that opens the row, so the empty first field is
        // missing and indexes are one lower than in the file: the ratio of case 0 is field 20
        // instead of 21. A plain split is enough as long as no name contains a comma.
        for (std::size_t next; (next = rows[1].find(',', at + 1)) != std::string::npos; at = next)
            fields.push_back(rows[1].substr(at + 1, next - at - 1));
        fields.push_back(rows[1].substr(at + 1));
        ASSERT_GT(fields.size(), 21u);
        EXPECT_EQ(fields[0], "1");                              // the storey of the records
        // Both spellings must end up as the same huge number, so stars read as a ratio far above
        // any limit.
        EXPECT_EQ(fields[20], core::FormatRealTrimmed(1e30f));  // 長期検定比
    }
}

TEST_F(ColumnTable, CsvDoublesQuotesInNames) {
    core::general().TimberStrengthTable[5].Name = "米\"松";
    calc::ColumnCheckTable();
    auto csv = datafile::FileChannel::ForWritingText();
    calc::WriteColumnCsvFromText(eng::lineEngine().ResultFileT->Text(), *csv);
    // The name appears twice because column and sill are both of kind 5. The record holds only the
    // number of the kind; the name is looked up and quoted when the CSV is written.
    EXPECT_NE(csv->Text().find(",\"米\"\"松\",\"米\"\"松\","), std::string::npos) << csv->Text();
}

TEST_F(ColumnTable, CsvFromAMissingOutputFileIsEmpty) {
    // An empty path and a path to no file are both accepted: the call returns normally and writes
    // not even the header.
    for (const std::string& path : {std::string(), std::string("/nonexistent/folder/none.JDO")}) {
        calc::driver().ResultDataPath = path;
        auto csv = datafile::FileChannel::ForWritingText();
        calc::WriteColumnCsv(*csv);
        EXPECT_EQ(csv->Text(), "") << path;
    }
}

// On the printer the table comes only when its print item is ticked and the list form chosen;
// nothing is logged, counted or recorded.
TEST_F(ColumnTable, PrinterModeFollowsThePrintItem) {
    auto& e = eng::lineEngine();
    e.SpoolFreeSpace = [] { return std::optional<uint64_t>(uint64_t{1} << 40); };
    e.PageFootDateTime = [] { return std::string("2026/01/02  03:04:05"); };
    platform::RecordingSurface surface(11906, 16838);
    e.Printer = &surface;
    // Printing must do without this channel. The table is made below while it is empty.
    e.ResultFileT.reset();
    core::app().PrintMode = 1;
    core::app().PrintRunActive = -1;
    eng::BeginPrinterPages();
    // Returns everything drawn since the surface was made, not just the last call. The missing
    // title in the earlier checks thus means that nothing of the table has been printed so far,
    // and the final match can come only from the last run.
    auto printed = [&surface] {
        std::string all;
        for (const std::string& c : surface.Commands()) all += c + "\n";
        return all;
    };
    // The short-term ratio of the column is 0.22, so a limit of 0.1 is exceeded and the checks at
    // the end have a message to miss.
    core::general().ColumnRatioLimits = {1, 0.1f, 1};  // a red cell: a warning in file mode

    calc::ColumnCheckTable();  // item 29 not ticked
    eng::FlushReportBlock();
    EXPECT_EQ(printed().find("柱の設計"), std::string::npos);

    auto& item = eng::printChoices().PrintItems[29];
    item.Enabled = item.Ticked = true;
    // The item is ticked but no form hook is set yet. The error shows that the choice is asked
    // for, and reaching the line behind the call counts as a failure.
    try {
        calc::ColumnCheckTable();
        ADD_FAILURE() << "the form choice is asked";
    } catch (const core::RunError& err) {
        EXPECT_EQ(err.text, "not implemented: ColumnTableForm");
    }

    // Form 1 is not the list, so the table must leave the page as it is; form 0 below chooses the
    // list.
    eng::tableFormHooks().ColumnTableForm = [] { return int16_t{1}; };
    calc::ColumnCheckTable();
    eng::FlushReportBlock();
    EXPECT_EQ(printed().find("柱の設計"), std::string::npos);

    eng::tableFormHooks().ColumnTableForm = [] { return int16_t{0}; };
    calc::ColumnCheckTable();
    eng::FlushReportBlock();
    const std::string all = printed();
    EXPECT_NE(all.find("3.2.1. 柱の設計（一覧）"), std::string::npos);
    EXPECT_NE(all.find("│X2   Y2   │"), std::string::npos);
    EXPECT_EQ(core::app().MessageText.find("(一覧)"), std::string::npos);
    EXPECT_EQ(e.NgCount, 0);
    EXPECT_EQ(e.LargeRatioFile->Text(), "");
}

}  // namespace
