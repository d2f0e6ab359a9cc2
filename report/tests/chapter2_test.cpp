// Chapter 2 of the report: the wall layout, the wall-quantity ratios, the seismic and wind
// tables with their failure counts, the zoning study on small output files, and the brace
// reduction of tall storeys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/loads_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter2.h"
#include "report/chapters.h"
#include "report_engine/figure_services.h"
#include "report_engine/run_services.h"
#include "report_engine/line_engine.h"
#include "platform/tests/heap_peak.h"
#include "report/tests/chapter1_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Shared ground for the tests of chapter 2: clean messages, dimensioned line tables, and helpers
// that read a table cell by its byte column or count lines with a given text.
class ChapterTwo : public ChapterOneFixture {
  protected:
    // The base fixture comes first, since the rest builds on the state it prepares. The line
    // tables have to be dimensioned before a test adds walls to them, and the zone ratios are
    // global, so they would carry over from one test to the next.
    void SetUp() override {
        ChapterOneFixture::SetUp();
        core::ClearCalcMessages();
        calc::DimensionLineTables();
        report::zoneRatios().fill(0);
    }

    // Turns the message log into plain lines that a test can compare as a list. A line shorter
    // than the three bytes of the link mark would make substr throw, so an empty line in the log
    // ends the test with an error.
    static Lines Messages() {
        Lines lines;
        std::istringstream in(core::app().MessageText);
        std::string line;
        while (std::getline(in, line)) {
            // The log ends its lines with CR LF and getline removes only the LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.substr(3));  // after the link mark
        }
        return lines;
    }

    // The text at 1-based byte `pos` of a line, `n` bytes (or the rest).
    static std::string BytesAt(const std::string& line, size_t pos, size_t n = std::string::npos) {
        // Table columns are laid out in CP932 bytes, where a wide character takes two. The caller
        // must start and end on whole characters, or the conversion back gets half of one.
        const std::string bytes = core::Utf8ToCp932(line);
        // A position beyond the end gives an empty text, because substr would throw there; tests
        // can thus ask short lines for cells they do not have.
        if (pos - 1 >= bytes.size()) return {};
        return core::Cp932ToUtf8(bytes.substr(pos - 1, n));
    }

    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static int Count(const Lines& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    static void SetRoute(int16_t allowable) {
        core::general().Routes.AllowableStressRoute = allowable;
    }
};

// ---------------------------------------------------------------- 2.1 wall layout

TEST_F(ChapterTwo, WallLayoutGivesOneRowPerMultiplierOfALine) {
    auto& l = calc::loads();
    auto& plan = core::plan();
    calc::driver().UsedGridExtentMax = 4;
    // Walls in the X direction stand on the Y grid lines, so the names printed in the X table come
    // from index 1 of GridNamesLeft.
    plan.GridNamesLeft(1, 2) = "Y2   ";
    plan.GridNamesLeft(1, 3) = "Y3   ";
    // Line 2: two walls of 2.5 summed into one entry, and one of 4.0.
    calc::AddPointLoad(1, 0, 2, 2, 2.5f, 0.91f);
    // The same multiplier on the same line adds up to one entry: 0.91 + 1.82 = 2.73. The 4.0 below
    // differs and therefore gets a row of its own.
    calc::AddPointLoad(1, 0, 2, 2, 2.5f, 1.82f);
    calc::AddPointLoad(1, 0, 2, 2, 4.0f, 0.91f);
    // 2.5 × 2.73 + 4.0 × 0.91 = 6.825 + 3.640 = 10.465, the value that the first row of the line
    // must show.
    l.LineWallLengths(1, 0, 2, 2) = 2.5f * 2.73f + 4.0f * 0.91f;
    l.LineWallStrengths(1, 0, 2, 2) = l.LineWallLengths(1, 0, 2, 2) * 1960;
    // Line 3: flagged, but its only multiplier is 0.
    auto& zero = l.PointLoadTable(1, 0, 3);
    zero.HasWalls = -1;
    zero.Counts[2] = 1;
    zero.Multipliers[2] = {0.0f};
    zero.Lengths[2] = {1.82f};
    l.StoreyWallLengths(1, 0, 2) = l.LineWallLengths(1, 0, 2, 2);
    l.StoreyWallStrengths(1, 0, 2) = l.LineWallStrengths(1, 0, 2, 2);

    // Diagonal walls change only how a multiplier is printed: with three decimals instead of one,
    // since such multipliers need not be round. The cell stays 15 bytes wide, so the columns
    // behind it do not move.
    for (const bool diagonal : {false, true}) {
        SCOPED_TRACE(diagonal);
        calc::driver().DiagonalWallsPresent = diagonal ? -1 : 0;
        const Lines lines = FileOutput([] { report::WriteWallLayout("2.1."); });
        const int title = IndexOf(lines, "１階Ｘ方向");
        ASSERT_GE(title, 0);
        // Title, top, header, separator, then the rows of line 2.
        const std::string& first = lines[static_cast<size_t>(title + 4)];
        const std::string& second = lines[static_cast<size_t>(title + 5)];
        EXPECT_EQ(BytesAt(first, 11, 15), diagonal ? " 2.500 × 2.730" : " 2.5  ×  2.730");
        EXPECT_EQ(BytesAt(first, 3, 5), "Y2   ");
        EXPECT_EQ(BytesAt(first, 29, 10), "    10.465");
        EXPECT_EQ(BytesAt(second, 11, 15), diagonal ? " 4.000 × 0.910" : " 4.0  ×  0.910");
        EXPECT_EQ(BytesAt(second, 3, 6), "      ");  // no name, Ld or Pi on the second row
        EXPECT_EQ(BytesAt(second, 29, 10), "          ");
        // Line 3 writes nothing; the separator of line 2 is followed by the total row.
        EXPECT_EQ(lines[static_cast<size_t>(title + 6)].compare(0, 3, "├"), 0);
        EXPECT_EQ(BytesAt(lines[static_cast<size_t>(title + 7)], 3, 3), " 計");
        EXPECT_EQ(Count(lines, "Y3"), 0);
        // A storey and direction without walls still has its frame and a zero total.
        const int empty = IndexOf(lines, "２階Ｙ方向");
        ASSERT_GE(empty, 0);
        // With no wall rows the total follows the separator directly: title, top, header and
        // separator take offsets 0 to 3, and the total stands at 4.
        EXPECT_EQ(BytesAt(lines[static_cast<size_t>(empty + 4)], 29, 10), "     0.000");
        EXPECT_EQ(BytesAt(lines[static_cast<size_t>(empty + 4)], 45, 14),
                  std::string(13, ' ') + "0");
    }
}

// ---------------------------------------------------------------- 2.2.3 ratios

TEST_F(ChapterTwo, WallRatioFailuresAreMarkedAndLoggedButNotCounted) {
    auto& l = calc::loads();
    // Six entries are three storeys in two directions, the layout that StoreyDir3 indexes.
    for (int i = 0; i < 6; ++i)
        l.WindWallRatio[i] = l.SeismicWallRatio[i] = 1.0f;  // exactly 1.0 passes
    l.WindWallRatio[calc::StoreyDir3(2, 1)] = 0.99f;
    // Storey 1 has no walls at all: four failures.
    for (int d = 0; d <= 1; ++d)
        l.WindWallRatio[calc::StoreyDir3(1, d)] = l.SeismicWallRatio[calc::StoreyDir3(1, d)] = 0;

    const Lines lines = FileOutput([] { report::WriteWallRatioTable(); });
    // The check mark stands on the Ln row, which has no storey name, so the rows are found by the
    // label at byte 9 and told apart by their order.
    const Lines lnRows = [&] {
        Lines rows;
        for (const std::string& r : lines)
            if (BytesAt(r, 9, 3) == " Ln") rows.push_back(r);
        return rows;
    }();
    ASSERT_EQ(lnRows.size(), 2u);  // storey 2, then storey 1
    // Storey 2 fails in one value and storey 1 in four, yet each row shows the same mark.
    for (const std::string& r : lnRows)
        EXPECT_NE(r.find("│ ＜ 1.0 ~RNG !!!!!~S"), std::string::npos) << r;
    const Lines log = Messages();
    // One message for each failing value: the wind ratio of 0.99 in storey 2, then two directions
    // times wind and earthquake for storey 1, 1 + 4 = 5. The higher storey is logged first.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "    Error!    ２階Ｙ方向の風圧力に対する壁量が不足しています。（４６条）");
    EXPECT_EQ(Count(log, "１階"), 4);
    // These failures are logged but must leave the report's NG count alone, unlike those of the
    // force tables in 2.4.
    EXPECT_EQ(eng::lineEngine().NgCount, 0);

    // All passing: no mark, no message.
    core::ClearCalcMessages();
    for (int i = 0; i < 6; ++i) l.WindWallRatio[i] = l.SeismicWallRatio[i] = 1.0f;
    const Lines passing = FileOutput([] { report::WriteWallRatioTable(); });
    EXPECT_EQ(Count(passing, "NG"), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ChapterTwo, ArticleFortySixParagraphTwoLeavesOutTheWallQuantities) {
    core::general().Routes.Article46Clause2 = -1;
    const Lines lines = FileOutput([] { report::WriteChapter2(); });
    EXPECT_EQ(lines.at(0), "2. 耐力壁の設計");
    EXPECT_GE(IndexOf(lines, "      令４６条２項の設計のため検証しない。"), 0);
    // IndexOf gives a negative number for a text that is not there, so a comparison below 0 checks
    // that a section was left out.
    EXPECT_LT(IndexOf(lines, "2.1."), 0);
    EXPECT_LT(IndexOf(lines, "2.2.1."), 0);
    // Only the wall quantities are dropped; the section 2.2.4 that follows them keeps its number
    // and is still written.
    EXPECT_GE(IndexOf(lines, "2.2.4."), 0);
}

TEST_F(ChapterTwo, WallQuantityTablesStopAtTheThirdStorey) {
    // The wall-quantity values exist for storeys 1 to 3 only; a fourth storey of the model
    // must not show the values of another storey or direction in its place.
    SetStoreys(3, 1, -1);
    core::plan().StoreyCount = 4;  // beyond what a project file gives
    auto& l = calc::loads();
    for (int i = 0; i < 6; ++i) l.WindRequiredWallLength[i] = 10.0f + static_cast<float>(i);
    const Lines lines = FileOutput([] {
        report::WriteWindRequiredLength();
        report::WriteWallRatioTable();
    });
    // The storey can show up in two places: as the row label at byte 3 of a table line, or at the
    // start of a title. Neither may name a fourth storey.
    for (const std::string& r : lines) {
        EXPECT_NE(BytesAt(r, 3, 2), "４") << r;
        EXPECT_NE(r.find("４階"), 0u) << r;
    }
    EXPECT_EQ(Count(lines, "│３階│ Ln"), 0);  // the Ln row carries no storey name
    EXPECT_EQ(Count(lines, "│３階│ Ld"), 1);
}

TEST_F(ChapterTwo, APrintedChapterDrawsEachStoreyPlanBeforeItsTables) {
    std::vector<std::string> order;
    eng::figureServices().DrawStoreyPlan = [&order](int16_t storey, int16_t kind, int16_t a,
                                                    int16_t b, int16_t flag) {
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(flag, -1);
        order.push_back("plan " + std::to_string(storey));
    };
    core::app().PageNumbering = 0;
    StartPrinter();
    // Enabled is set even when the tick is taken away, so the result depends on the tick alone.
    auto tick = [](int item, bool on) {
        eng::printChoices().PrintItems[static_cast<size_t>(item)].Enabled = true;
        eng::printChoices().PrintItems[static_cast<size_t>(item)].Ticked = on;
    };
    tick(3, false);
    report::WriteChapter2();
    eng::FlushReportBlock();
    // The first page exists but holds no text: with item 3 off the whole chapter writes nothing.
    EXPECT_TRUE(Pages().front().empty());

    tick(3, true);
    tick(4, false);
    report::WriteChapter2();
    report::WriteHorizontalForceSections();
    eng::FlushReportBlock();
    Lines texts;
    for (const Lines& page : Pages()) texts.insert(texts.end(), page.begin(), page.end());
    // Each storey is drawn once, from the top down, and the run with item 3 off added no drawing
    // of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"plan 2", "plan 1"}));
    const int storey2 = IndexOf(texts, "２階耐力壁の配置");
    const int storey1 = IndexOf(texts, "１階耐力壁の配置");
    ASSERT_GE(storey2, 0);
    // Compares positions across the joined pages: the heading with the plan has to come before the
    // first table of its storey.
    EXPECT_LT(storey2, IndexOf(texts, "２階Ｘ方向"));
    EXPECT_LT(storey1, IndexOf(texts, "１階Ｘ方向"));
    EXPECT_LT(IndexOf(texts, "2.4. 水平力"), 0);  // item 4 is not ticked
    EXPECT_TRUE(Messages().empty());              // a printed report logs nothing
}

// ---------------------------------------------------------------- 2.4.1 seismic table

TEST_F(ChapterTwo, SeismicChecksCountOncePerStoreyAndDirection) {
    SetRoute(1);
    auto& l = calc::loads();
    // The 24 entries are three senses of eight values each. StoreyDir4 finds a storey and
    // direction within a block, and adding 8 or 16 moves on to the next sense.
    for (int i = 0; i < 24; ++i) l.SeismicShearRatio[i] = 0.5f;
    l.SeismicShearRatio[calc::StoreyDir4(1, 0) + 0] = 1.0001f;  // both senses of storey 1 in X fail
    l.SeismicShearRatio[calc::StoreyDir4(1, 0) + 8] = 1.2f;
    l.SeismicShearRatio[calc::StoreyDir4(2, 1) + 0] = 1.0f;  // exactly 1.0 passes

    const Lines lines = FileOutput([] { report::WriteSeismicForceTable(); });
    // Two storeys, two directions and two senses make eight checks; the two that fail leave six
    // marked OK.
    EXPECT_EQ(Count(lines, " ＞ 1.0 ~RNG !!!!!~S"), 2);
    EXPECT_EQ(Count(lines, " ≦ 1.0 OK"), 6);
    // Both senses of storey 1 in X fail, but they count as one failure and give one message,
    // because the count goes by storey and direction.
    EXPECT_EQ(eng::lineEngine().NgCount, 1);
    EXPECT_EQ(Messages(), Lines{"    Error!    １階Ｘ方向の地震力に対する壁量が不足しています。"});
    // Two senses per direction and the blank third header row.
    EXPECT_EQ(Count(lines, "46"), 0);
    EXPECT_GE(
        IndexOf(
            lines,
            "│  │        │        │      │      │      │              │              │        │"),
        0);

    // The same failures in a printer-free file run of route 0: three senses, the third "46".
    SetRoute(0);
    // The count and the log are global and still hold the results of route 1, so they are cleared
    // before the second run.
    eng::lineEngine().NgCount = 0;
    core::ClearCalcMessages();
    const Lines route0 = FileOutput([] { report::WriteSeismicForceTable(); });
    EXPECT_EQ(Count(route0, "46"), 4);  // two storeys, two directions
    // Route 0 adds the third sense, so there are 2 × 2 × 3 = 12 checks, whether passed or failed.
    // Only the sum is checked here.
    EXPECT_EQ(Count(route0, " ≦ 1.0 OK") + Count(route0, " ＞ 1.0 "), 12);
}

TEST_F(ChapterTwo, UserAiSplitsTheDirectionsAndAnAddedForceIsAnnotated) {
    SetRoute(1);
    auto& l = calc::loads();
    auto& g = core::general();
    for (int d = 0; d <= 1; ++d)
        for (int s = 1; s <= 2; ++s) {
            const int e = calc::StoreyDir4(s, d);
            // Every storey and direction gets a value of its own, 1.1 and 1.2 in X, 1.3 and 1.4 in
            // Y, so that no two cells hold equal values by chance.
            l.AiValues[e] = 1.0f + 0.1f * static_cast<float>(s + 2 * d);
            l.SeismicStoreyShear[e] = 10000.0f * static_cast<float>(s);
            // Storey 2 has 20000 from the weight and 3500 added, 23500 in all. The added force
            // itself is entered as 3.5, already in the printed unit.
            l.SeismicDesignShear[e] = l.SeismicStoreyShear[e] + (s == 2 ? 3500.0f : 0.0f);
        }
    g.AddedSeismicForces[2] = 3.5f;
    g.AddedSeismicForceNames[2] = "ソーラーパネル架台";

    struct Case {
        float userAi;
        bool split;
    };
    for (const Case c : {Case{0, false}, Case{1.25f, true}}) {
        SCOPED_TRACE(c.split);
        // A user value of 0 means that none was entered. Entering it for one storey in Y is enough
        // to split the whole table by direction.
        g.AiInputs[calc::StoreyDir4(1, 1)] = c.userAi;
        const Lines lines = FileOutput([] { report::WriteSeismicForceTable(); });
        const int top = IndexOf(lines, "┌─┬");
        ASSERT_GE(top, 0);
        // Four lines of frame and headings are skipped, so that body[0] is the first row of the
        // top storey.
        Lines body(lines.begin() + top + 4, lines.end());
        // Ai values printed: storey 2 and 1 in X only, or per direction.
        int ai = 0;
        // Counts cells that hold a value: blank cells are continuation rows, and a cell that
        // starts with ─ belongs to a rule.
        for (const std::string& r : body)
            if (!core::Trim(BytesAt(r, 35, 6)).empty() && BytesAt(r, 35, 2) != "─") ++ai;
        EXPECT_EQ(ai, c.split ? 4 : 2);
        EXPECT_EQ(Count(body, "│  │        │        │      ├───┼"), c.split ? 2 : 0);
        // Under storey 2's Qi (the first body row): the added force, its name, a rule and eQi.
        EXPECT_EQ(BytesAt(body[0], 51, 14), "        20.000");
        EXPECT_EQ(BytesAt(body[1], 51, 14), "        3.500+");
        // The name has nine wide characters, 18 bytes, but the cell has only 14. With the two
        // brackets there is room for 12 bytes, so six characters are kept and none is cut in half.
        EXPECT_EQ(BytesAt(body[2], 51, 14), "(ソーラーパネ)");
        EXPECT_EQ(BytesAt(body[3], 51, 14), "    ----------");
        // The sum under the rule: 20.000 + 3.500 = 23.500.
        EXPECT_EQ(BytesAt(body[4], 51, 14), "        23.500");
        // Only the X block is annotated without user Ai; each direction with it.
        EXPECT_EQ(Count(body, "3.500+"), c.split ? 2 : 1);
    }
}

// ---------------------------------------------------------------- 2.4.2 wind table

TEST_F(ChapterTwo, AWindFailureInOneSenseCountsOnce) {
    SetRoute(1);
    auto& l = calc::loads();
    // The wind table has two senses, so 2 × 8 = 16 entries; the + 8 below picks the second sense.
    for (int i = 0; i < 16; ++i) l.WindShearRatio[i] = 0.4f;
    l.WindShearRatio[calc::StoreyDir4(2, 1) + 8] = 1.01f;
    const Lines lines = FileOutput([] { report::WriteWindForceTable(); });
    EXPECT_EQ(Count(lines, " ＞ 1.0 ~RNG !!!!!~S"), 1);
    // Eight checks in all, one failed and seven passed. The one failure also raises the NG count
    // by exactly one.
    EXPECT_EQ(Count(lines, " ≦ 1.0 OK"), 7);
    EXPECT_EQ(eng::lineEngine().NgCount, 1);
    EXPECT_EQ(Messages(), Lines{"    Error!    ２階Ｙ方向の風圧力に対する壁量が不足しています。"});
}

TEST_F(ChapterTwo, APenthouseAddsItsRowsBeforeTheTopStorey) {
    SetStoreys(2, 1, -1);
    auto& l = calc::loads();
    for (int i = 0; i < 16; ++i) l.WindShearRatio[i] = 0.4f;
    const Lines lines = FileOutput([] { report::WriteWindForceTable(); });
    // Per direction and sense: penthouse two rows, storey 2 three rows, storey 1 two rows.
    int checked = 0;
    for (const std::string& r : lines)
        if (r.find(" ≦ 1.0 OK") != std::string::npos) ++checked;
    // Four pairs of direction and sense, each with a check for the penthouse, storey 2 and storey
    // 1: 4 × 3 = 12.
    EXPECT_EQ(checked, 4 * 3);
    // With a penthouse, the mark at index TopStorey is the one its rows carry.
    const std::string mark = core::plan().StoreyMarks[core::plan().TopStorey];
    int penthouseRows = 0;
    for (const std::string& r : lines)
        if (BytesAt(r, 9, core::ByteLength(mark)) == mark) ++penthouseRows;
    // The mark stands on only one of the penthouse's two rows, so it is found once for each
    // direction and sense.
    EXPECT_EQ(penthouseRows, 4);
}

// ---------------------------------------------------------------- routes

TEST_F(ChapterTwo, TheRouteDecidesBetweenLineSharesAndPlanes) {
    SetRoute(0);
    // The writers of 2.5 and 2.6 are called here too and must decide by themselves to write
    // nothing on route 0; the caller does not choose for them.
    const Lines route0 = FileOutput([] {
        report::WriteHorizontalForceSections();
        report::WriteVerticalPlaneCheck();
        report::WriteHorizontalPlaneCheck();
    });
    EXPECT_GE(IndexOf(route0, "2.3. 短期許容せん断耐力"), 0);
    EXPECT_GE(IndexOf(route0, "2.4.1. 地震力の算定"), 0);
    EXPECT_LT(IndexOf(route0, "2.5."), 0);
    EXPECT_LT(IndexOf(route0, "2.6."), 0);

    SetRoute(1);
    const Lines route1 = FileOutput([] { report::WriteHorizontalForceSections(); });
    // On route 1 the shares per line are left out, and 2.4 changes its title although it keeps its
    // number.
    EXPECT_LT(IndexOf(route1, "2.3."), 0);
    EXPECT_GE(IndexOf(route1, "2.4. 水平力（地震・風圧）に対する耐力壁の検定"), 0);
}

TEST_F(ChapterTwo, LineSharesStandOnTheFirstRowOfTheirLine) {
    SetRoute(0);
    auto& l = calc::loads();
    calc::driver().UsedGridExtentMax = 3;
    // The last index, here the 1 before the multiplier, selects the sense that the title shows as
    // (↓). The share total for the same sense lies at + 8.
    calc::AddPointLoad(1, 1, 2, 1, 2.0f, 1.82f);
    // 2.0 × 1.82 = 3.64, kept in step with the wall added above.
    l.LineWallLengths(1, 1, 2, 1) = 3.64f;
    l.LineSeismicShares(1, 1, 2, 1) = 12345;
    l.LineWindShares(1, 1, 2, 1) = 678;
    l.LineSeismicShareSums[calc::StoreyDir4(1, 1) + 8] = 12345;
    const Lines lines = FileOutput([] { report::WriteLineShearCapacity("2.3."); });
    const int title = IndexOf(lines, "１階Ｙ方向 (↓)");
    ASSERT_GE(title, 0);
    // Four lines below the title comes the first wall row. The line has only one multiplier, so
    // the separator follows at 5 and the total at 6.
    const std::string& row = lines[static_cast<size_t>(title + 4)];
    EXPECT_EQ(BytesAt(row, 11, 15), " 2.0  ×  1.820");
    EXPECT_EQ(BytesAt(row, 67, 10), "     12345");
    EXPECT_EQ(BytesAt(row, 83, 10), "       678");
    EXPECT_EQ(BytesAt(lines[static_cast<size_t>(title + 6)], 67, 10),
              "     12345");  // the total row
}

// ---------------------------------------------------------------- 2.4.3 zoning

class Zoning : public ChapterTwo {
  protected:
    // The folder has a fixed name below the working directory and is emptied before each test, so
    // files left by an aborted run do no harm; two of these tests must not run at the same time in
    // one directory.
    void SetUp() override {
        ChapterTwo::SetUp();
        dir_ = std::filesystem::current_path() / "zoning-work";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ChapterTwo::TearDown();
    }

  public:  // the cases of a table set their files up through a reference
    std::string Project(const std::string& name) const { return (dir_ / (name + ".Jdt")).string(); }
    // Opened as binary so that the CR LF is written as it stands, and converted to CP932 like the
    // program's own text files.
    void Write(const std::string& file, const Lines& lines) const {
        std::ofstream out(dir_ / file, std::ios::binary);
        for (const std::string& l : lines) out << core::Utf8ToCp932(l) << "\r\n";
    }
    // A zone project with its output holding every ratio = `ratio`.
    void Zone(const std::string& name, float ratio,
              const std::string& version = "Version 8.12") const {
        Write(name + ".Jdt", {version});
        // to_string always writes six decimals, so a ratio of -0.6 appears as -0.600000, the form
        // that the refusal message quotes.
        const std::string r = std::to_string(ratio);
        // The ratio section follows a "::" line and the :ZONE mark: four rows of four numbers. The
        // first two rows hold the ratio, the last two are zeros.
        Write(name + ".JDO", {version, "::", ":ZONE", r + " " + r + " " + r + " " + r,
                              r + " " + r + " " + r + " " + r, "0 0 0 0", "0 0 0 0"});
    }
    // Element 0 is zone A and element 1 is zone B, the order in which messages about the two files
    // appear.
    static void Name(const std::string& a, const std::string& b) {
        core::general().ZoneFiles[0] = a;
        core::general().ZoneFiles[1] = b;
    }
    // Printing depends on the result of the reading: any value other than 0 leaves the section
    // out, and then only the messages tell why.
    Lines Study() {
        return FileOutput([] {
            if (report::ReadZoningFiles() == 0) report::PrintZoningRatios();
        });
    }

    std::filesystem::path dir_;
};

TEST_F(Zoning, QuotientsOfThreeQuartersPass) {
    Zone("a", 0.60f);
    Zone("b", 0.80f);
    // Blanks around a stored name are to be ignored; the file must still be found.
    Name(Project("a"), "  " + Project("b") + " ");
    const Lines lines = Study();
    ASSERT_GE(IndexOf(lines, "2.4.3. ゾーニング検定比（地震力）の検討"), 0);
    const int row = IndexOf(lines, "│２│Ｘ→");
    ASSERT_GE(row, 0);
    // 0.60 / 0.80 = 0.750, exactly at the limit. It has to pass although neither number has an
    // exact float form.
    EXPECT_EQ(BytesAt(lines[static_cast<size_t>(row)], 37), " 0.750 ≧ 3/4   OK~Z~Z        │");
    EXPECT_TRUE(Messages().empty());

    // 0.60 / 0.81 = 0.741 falls below 3/4. The file is written again in place, and the second
    // study has to read it afresh.
    Zone("b", 0.81f);
    const Lines failing = Study();
    const int ng = IndexOf(failing, "│２│Ｘ→");
    ASSERT_GE(ng, 0);
    EXPECT_EQ(BytesAt(failing[static_cast<size_t>(ng)], 37, 28), " 0.741 ＜ 3/4   ~RNG !!!!!~S");
    EXPECT_EQ(Messages(), Lines{"    Error!    ゾーニング検定比（地震力）を満足していません。"});
    // A failed zoning check is logged as an error but does not raise the NG count.
    EXPECT_EQ(eng::lineEngine().NgCount, 0);
}

TEST_F(Zoning, AFileThatCannotServeIsNamedAndTheStudyLeftOut) {
    struct Case {
        // Each case starts from two good zone files, and setUp changes just what the case is
        // about.
        const char* what;
        std::function<void(Zoning&)> setUp;
        Lines messages;
    };
    const std::string b = "    ゾーニング検討ファイルで [";
    const std::vector<Case> cases{
        {"zone B not named", [](Zoning& z) { Name(z.Project("a"), "   "); }, {}},
        {"zone B never calculated",
         [](Zoning& z) {
             // The project file stays and only its output goes, which is what sets a project never
             // calculated apart from one that is not there.
             std::filesystem::remove(z.dir_ / "b.JDO");
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") + "] は未計算です。"}},
        {"both missing",
         [](Zoning& z) { Name(z.Project("x"), z.Project("y")); },
         {b + Project("x") + "] が見つかりません。", b + Project("y") + "] が見つかりません。"}},
        {"8.9 is older than 8.12, 8.13 newer",
         [](Zoning& z) {
             // Version parts are compared as numbers: 9 is less than 12, so 8.9 is older than
             // 8.12, while a comparison as text or as a decimal fraction would call it newer.
             z.Zone("a", 0.5f, "Version 8.9");
             z.Zone("b", 0.5f, "Version 8.13");
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("a") +
              "] は以前のバージョンで計算されています。現在のバージョンで再計算して下さい。",
          b + Project("b") + "] は新しいバージョンで計算されています。使用出来ません。"}},
        {"no version line",
         [](Zoning& z) {
             z.Write("b.JDO", {"data", "no version"});
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") + "] に有効な計算データは在りません。"}},
        {"a ratio section cut short",
         [](Zoning& z) {
             z.Zone("b", 0.5f);
             // Only two of the four rows are there; a section that ends early must not be filled
             // up with zeros and used.
             z.Write("b.JDO", {"Version 8.12", ":ZONE", "1 1 1 1", "1 1 1 1"});
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") + "] に有効な計算データは在りません。"}},
        // Something in the place of a file is named with what it is, not taken for a file
        // never calculated or never there.
        {"zone B's output a FIFO",
         [](Zoning& z) {
             std::filesystem::remove(z.dir_ / "b.JDO");
             // Opening a FIFO for reading waits until someone writes to it, so the kind of file
             // has to be tested before it is opened. ASSERT_EQ in a lambda leaves only the lambda.
             ASSERT_EQ(::mkfifo((z.dir_ / "b.JDO").c_str(), 0644), 0);
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") +
          "] の計算結果ファイルは通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"}},
        {"zone B's output a folder",
         [](Zoning& z) {
             std::filesystem::remove(z.dir_ / "b.JDO");
             std::filesystem::create_directory(z.dir_ / "b.JDO");
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") +
          "] の計算結果ファイルは通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"}},
        {"zone B's project a folder",
         [](Zoning& z) {
             std::filesystem::remove(z.dir_ / "b.Jdt");
             // A folder under the project's name exists as far as a plain existence test goes, so
             // it needs its own message instead of "not found".
             std::filesystem::create_directory(z.dir_ / "b.Jdt");
             Name(z.Project("a"), z.Project("b"));
         },
         {b + Project("b") + "] は通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ClearCalcMessages();
        Zone("a", 0.5f);
        Zone("b", 0.5f);
        c.setUp(*this);
        const Lines lines = Study();
        EXPECT_LT(IndexOf(lines, "2.4.3."), 0);
        EXPECT_EQ(Messages(), c.messages);
        // A case may leave a folder or a FIFO under the name of a file, and the next Zone call
        // could not write a normal file over it; hence the folder is made anew.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
}

// A ratio that is no number or negative passes no check: the file is named in a Warning and
// the study is left out, where such ratios printed "≧ 3/4 OK" before. So is a ratio beyond
// what the ratio's float holds, which overflowed it before.
TEST_F(Zoning, ARatioThatIsNoNumberOrNegativeIsRefused) {
    // storeyLine replaces the second ratio row of zone B, and shown is the piece of it that the
    // message has to quote.
    const struct {
        const char* storeyLine;
        const char* shown;
    } cases[] = {{"-0.5 -0.5 -0.5 -0.5", "-0.5"},   {"0.5 abc 0.5 0.5", "abc"},
                 {"0.5 0.5 0.5x 0.5", "0.5x"},      {"0.5 0.5 0.5", "（空欄）"},
                 {"0.5 0.5 nan 0.5", "nan"},        {"0.5 1e308 0.5 0.5", "1e308"},
                 {"0.5 0.5 0.5 3.41e38", "3.41e38"}};
    // The cases go past different checks: 0.5x begins like a number, nan is one that strtod-like
    // readers accept, and three numbers leave the fourth empty. 3.41e38 lies just above the
    // largest float, about 3.403e38, although a double holds it easily.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storeyLine);
        core::ClearCalcMessages();
        // Zone A is bad in every case, so the test also shows that the reading goes on to zone B
        // and reports both files.
        Zone("a", -0.6f);
        Write("b.JDO", {"Version 8.12", "::", ":ZONE", "0.5 0.5 0.5 0.5", c.storeyLine, "0 0 0 0",
                        "0 0 0 0"});
        // The project file must exist, or the message would be that the project was not found.
        Write("b.Jdt", {"Version 8.12"});
        Name(Project("a"), Project("b"));
        const Lines lines = Study();
        EXPECT_LT(IndexOf(lines, "2.4.3."), 0);
        // All values of zone A are negative, and so are all in the first row for zone B, yet each
        // file gets one message, for its first bad value.
        EXPECT_EQ(Messages(), (Lines{"    Warning!  ゾーニング検討ファイルで [" + Project("a") +
                                         "] の検定比 -0.600000 は数値でないか負の値です。",
                                     "    Warning!  ゾーニング検討ファイルで [" + Project("b") +
                                         "] の検定比 " + c.shown + " は数値でないか負の値です。"}));
    }
}

// The outputs are read line by line: a large one never sits in memory whole, and a line beyond
// any real length makes it unusable, named as such.
TEST_F(Zoning, LargeOutputsAreReadLineByLine) {
    Zone("a", 0.60f);
    Zone("b", 0.80f);
    Lines big = {"Version 8.12"};
    // These rows come to about 4.4 million bytes with the line ends. They look like data but stand
    // before the "::" line, so they have to be read past and not kept.
    for (int i = 0; i < 300000; ++i) big.push_back(" " + std::to_string(i) + " 0 0 0");
    for (const char* line :
         {"::", ":ZONE", "0.8 0.8 0.8 0.8", "0.8 0.8 0.8 0.8", "0 0 0 0", "0 0 0 0"})
        big.push_back(line);
    Write("b.JDO", big);
    const auto size = std::filesystem::file_size(dir_ / "b.JDO");
    big.clear();
    Name(Project("a"), Project("b"));
    // Starts at the failure value, so the check for 0 below can only hold if the reading really
    // ran and succeeded.
    int16_t read = -1;
    const auto rise = heaptest::PeakRise([&] { read = report::ReadZoningFiles(); });
    EXPECT_EQ(read, 0) << testing::PrintToString(Messages());
    EXPECT_FLOAT_EQ(report::zoneRatios()[static_cast<size_t>(report::ZoneRatioIndex(2, 0, 0, 2))],
                    0.75f);
    // The measurement may give no result, in which case only the reading itself is checked.
    // Otherwise the rise must stay below a quarter of the file, some 1.1 million bytes here.
    if (rise) {
        EXPECT_LT(*rise, size / 4) << "of a file of " << size << " bytes";
    }

    // One line of 3 × 1048576 characters among rows that are otherwise complete, so its length
    // alone makes the file unusable.
    Write("b.JDO", {"Version 8.12", "::", std::string(3 << 20, 'x'), ":ZONE", "1 1 1 1", "1 1 1 1",
                    "0 0 0 0", "0 0 0 0"});
    core::ClearCalcMessages();
    EXPECT_EQ(report::ReadZoningFiles(), -1);
    EXPECT_EQ(Messages(), Lines{"    ゾーニング検討ファイルで [" + Project("b") +
                                "] に有効な計算データは在りません。"});
}

TEST_F(Zoning, RelativeNamesLieBelowTheProjectsFolder) {
    Zone("a", 0.60f);
    Zone("b", 0.80f);
    // Names without a folder are resolved from the folder of the open project. Only its path is
    // used here; the file itself is never written.
    core::app().CurrentDataPath = (dir_ / "house.Jdt").string();
    Name("a.Jdt", "b.jdt");  // as the project file stores them; the letter case of the disk differs
    const Lines lines = Study();
    EXPECT_TRUE(Messages().empty());
    EXPECT_GE(IndexOf(lines, "2.4.3. ゾーニング検定比（地震力）の検討"), 0);
}

// The ratios are global, so a second reading has to overwrite those of the first even when the new
// output has no ratio section.
TEST_F(Zoning, AnOutputWithoutRatiosKeepsNothingOfAnEarlierStudy) {
    Zone("a", 0.60f);
    Zone("b", 0.80f);
    Name(Project("a"), Project("b"));
    ASSERT_EQ(report::ReadZoningFiles(), 0);
    Write("b.JDO", {"Version 8.12", "::"});
    // An output without the section is no error: the result is 0, as for a full one.
    ASSERT_EQ(report::ReadZoningFiles(), 0);
    // The last index selects zone A, zone B or, with 2, their quotient. Zone B was 0.8 and the
    // quotient 0.75 after the first reading; both must be 0 now.
    EXPECT_EQ(report::zoneRatios()[static_cast<size_t>(report::ZoneRatioIndex(2, 0, 0, 1))], 0.0f);
    EXPECT_EQ(report::zoneRatios()[static_cast<size_t>(report::ZoneRatioIndex(2, 0, 0, 2))], 0.0f);
}

// ---------------------------------------------------------------- 2.5.1 brace reduction

TEST_F(ChapterTwo, ABraceReductionTakesTheFirstSubsectionNumber) {
    auto& l = calc::loads();
    auto& plan = core::plan();
    // The code 251 stands for 2.5.1. It is passed by reference and moved on to 252 only when the
    // section is written, so the next section takes the right number either way.
    int16_t code = 251;
    const Lines none = FileOutput([&code] { report::WriteBraceReduction(code); });
    EXPECT_EQ(code, 251);
    EXPECT_LT(IndexOf(none, "2.5.1."), 0);

    // Two flags are needed: one for the building, which lets the section be written, and one for
    // each storey that has walls to reduce.
    l.AnyTallStoreyBraceReduction = -1;
    l.TallStoreyBraceReduction[2] = -1;
    plan.GridNamesLeft(0, 3) = "X3   ";
    plan.GridNamesLeft(1, 1) = "Y1   ";
    plan.GridNamesLeft(1, 4) = "Y4   ";
    core::BearingWallRecord sheathing;
    // Equal X values make this a wall along Y on line X3, running from Y1 to Y4, which is how the
    // row must name it.
    sheathing.X1 = sheathing.X2 = 3;
    sheathing.Y1 = 1;
    sheathing.Y2 = 4;
    sheathing.SheathingMultiplier = 2.5f;
    sheathing.Length = 2.73f;
    sheathing.EffectiveHeight = 2.8f;
    sheathing.DirectionalMultiplier = {2.5f, 2.5f};
    core::BearingWallRecord diagonal = sheathing;
    // Now X and Y both differ between the two ends, so this copy is a diagonal wall.
    diagonal.X2 = 4;
    plan.BearingWallTable[2].Dimension(1);
    plan.BearingWallTable[2][0] = diagonal;
    plan.BearingWallTable[2][1] = sheathing;
    // The walls of storey 2 lie in table 2 from record 0 on, but their count is kept at index 1.
    plan.BearingWallCount[1] = 2;

    const Lines lines = FileOutput([&code] { report::WriteBraceReduction(code); });
    EXPECT_EQ(code, 252);
    EXPECT_EQ(lines.at(0), "2.5.1. 階高が高い建築物における筋かい耐力壁の低減");
    EXPECT_EQ(lines.at(3), "２階");
    // Storey 1 has no flag and no walls, but it is still named with a remark, so the reader sees
    // that it was considered.
    EXPECT_GE(IndexOf(lines, "１階（低減対象なし）"), 0);
    const int upper = IndexOf(lines, "│X3");
    ASSERT_GE(upper, 0);
    EXPECT_EQ(Count(lines, "│X3"), 1);  // the diagonal wall is left out
    const std::string& u = lines[static_cast<size_t>(upper)];
    // Each wall takes two rows, with the upper and lower values of one wall below each other; the
    // grid names stand on the first.
    const std::string& w = lines[static_cast<size_t>(upper + 1)];
    EXPECT_EQ(BytesAt(u, 11, 12), "Y1   - Y4   ");
    EXPECT_EQ(BytesAt(u, 25, 6), "      ");  // no brace
    EXPECT_EQ(BytesAt(u, 35, 6), "   2.5");
    EXPECT_EQ(BytesAt(u, 67, 6), "      ");  // no reduction
    EXPECT_EQ(BytesAt(u, 79, 6), " 2.500");
    EXPECT_EQ(BytesAt(w, 25, 6), "      ");
    EXPECT_EQ(BytesAt(w, 79, 6), " 2.500");
}

}  // namespace
