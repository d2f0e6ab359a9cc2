// Section 3.9 of the report, the sill anchor bolts: the sill data and the capacity table with
// the case in use marked, the bolt numbers of each wall line on both routes, and a species
// group the table does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "report/chapter3_bolts.h"
#include "report/chapters.h"
#include "report_engine/line_engine.h"
#include "report/report_run.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Baseline for these tests: stress route on, species group 2, sill 105 mm thick, bolt diameter 12
// and storey 1 as the lowest. A test changes only the values its own case needs, so altering a
// default here shifts the expected text in several of them.
class AnchorBolts : public ChapterThreeFixture {
  protected:
    // The base set-up runs first. The line tables are dimensioned here because Walls and the tests
    // index them directly afterwards.
    void SetUp() override {
        ChapterThreeFixture::SetUp();
        calc::DimensionLineTables();
        core::ClearCalcMessages();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        g.SillSpeciesGroup = 2;
        g.SillThickness = 105;
        g.AnchorBoltDiameter = 12;
        core::plan().LowestStorey = 1;
        calc::driver().UsedGridExtentMax = 3;
        // An empty callable, so closing a diagram page does nothing during these tests.
        report::diagramProgramHooks().CloseDiagramPage = [] {};
    }
    // Flags a wall line on storey 1 and gives its force in newtons for both senses. Direction 0
    // prints as Ｘ with lines named Y1, Y3 and arrows → ←; direction 1 prints as Ｙ with lines named
    // X2 and arrows ↑ ↓.
    static void Walls(int d, int16_t line, float sense0, float sense1) {
        auto& l = calc::loads();
        l.PointLoadTable(1, d, line).HasWalls = -1;
        l.LineWallStrengths(1, d, line, 0) = sense0;
        l.LineWallStrengths(1, d, line, 1) = sense1;
    }
    // The mark ○ takes three bytes in UTF-8, hence the comparison of the last three bytes; the
    // size test keeps the start position from wrapping on shorter lines.
    static Lines MarkedRows(const Lines& out) {
        Lines marked;
        for (const std::string& l : out)
            if (l.size() >= 3 && l.compare(l.size() - 3, 3, "○") == 0) marked.push_back(l);
        return marked;
    }
    // Drops the heading row and the rule beneath it, and keeps everything to the end, closing
    // border included. Without a heading the result is empty.
    static Lines TableRows(const Lines& out) {
        const int head = IndexOf(out, "│方向│");
        if (head < 0) return {};
        return Lines(out.begin() + head + 2, out.end());
    }
};

TEST_F(AnchorBolts, SillDataCapacityTableAndTheCaseInUse) {
    const Lines out = FileOutput([] { report::WriteAnchorBolts(); });
    // Stops the test before the fixed indexes below could read past the end.
    ASSERT_GE(out.size(), 27u);
    EXPECT_EQ(Lines(out.begin(), out.begin() + 6),
              (Lines{
                  "3.9. 土台アンカーボルトの設計",
                  "",
                  "      土台の樹種グループ    : Ｊ２",
                  "      土台材厚           L  = 105 (mm)",
                  "      基準圧縮強度       Fc = 22.4 (N/mm~A2~B)",
                  "      アンカーボルト径   d  = 12 (mm)",
              }));
    // The 16 lines of the table are one width (the head's markup takes no place on paper).
    for (size_t i = 6; i < 22; ++i) {
        std::string line = out[i];
        // The mark stands outside the frame, so it is cut from the copy before the width is
        // measured.
        if (line.size() >= 3 && line.compare(line.size() - 3, 3, "○") == 0)
            line.resize(line.size() - 3);
        // Of the five characters in ~A2~B only the 2 is printed, which leaves four bytes to
        // discount.
        const size_t markup = line.find("~A2~B") != std::string::npos ? 4 : 0;
        // In CP932 a full-width character is two bytes and a half-width one is one, so the byte
        // count equals the printed width.
        EXPECT_EQ(core::Utf8ToCp932(line).size() - markup, 100u) << line;
    }
    EXPECT_EQ(out[6].rfind("┌", 0), 0u);
    EXPECT_EQ(out[21].rfind("└", 0), 0u);
    EXPECT_EQ(Cell(out[10], 51, 20), "25.4");
    EXPECT_EQ(Cell(out[10], 83, 16), "9.18");
    EXPECT_EQ(Cell(out[12], 83, 16), "16.32");
    EXPECT_EQ(Cell(out[11], 3, 8), "Ｊ１");
    EXPECT_EQ(Cell(out[18], 83, 16), "8.02");
    EXPECT_EQ(Cell(out[20], 83, 16), "14.26");
    // Group 2 with diameter 12 must mark row 14 and no other.
    EXPECT_EQ(MarkedRows(out), (Lines{out[14]}));
    EXPECT_EQ(Cell(out[14], 73, 8), "M12");
    EXPECT_EQ(Cell(out[14], 83, 16), "8.62");
    EXPECT_EQ(out[22], "      Pa = 8.62 (kN)");

    // Only the diameter changes: the mark moves from row 14 to row 16 and Pa rises from 8.62 to
    // 15.33 kN.
    core::general().AnchorBoltDiameter = 16;
    const Lines m16 = FileOutput([] { report::WriteAnchorBolts(); });
    EXPECT_EQ(MarkedRows(m16), (Lines{m16[16]}));
    EXPECT_EQ(Cell(m16[16], 73, 8), "M16");
    EXPECT_EQ(m16[22], "      Pa = 15.33 (kN)");
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(AnchorBolts, BoltNumbersPerSenseAndTheRequiredNumberOfTheLine) {
    const float pa = report::AnchorBoltCapacity(2, 12);
    ASSERT_EQ(pa, 8620.0f);
    struct Case {
        float force;
        int16_t bolts;
    };
    // The count rounds up: 25860 / 8620 is exactly 3, one newton more needs 4, and even 1 N needs
    // a bolt. These forces are whole numbers a float holds exactly, so the boundary is sharp.
    for (const Case& c :
         {Case{0, 0}, Case{3 * 8620.0f, 3}, Case{3 * 8620.0f + 1, 4}, Case{1, 1}, Case{8620, 1}})
        EXPECT_EQ(report::AnchorBoltCount(c.force, pa), c.bolts) << c.force;
    // With zero capacity any force gives the int16_t maximum instead of a division by zero, while
    // zero force still needs no bolts.
    EXPECT_EQ(report::AnchorBoltCount(1000, 0), 32767);
    EXPECT_EQ(report::AnchorBoltCount(0, 0), 0);

    Walls(0, 1, 3 * 8620.0f, 3 * 8620.0f + 1);
    Walls(0, 3, 1000, 0);
    Walls(1, 2, 0, 0);
    const Lines rows = TableRows(FileOutput([] { report::WriteAnchorBolts(); }));
    // Forces print in kN. The last column is filled only on the second row of a line, with the
    // larger of its two counts: 3 and 4 give 4.
    const Lines expected = {
        "│ Ｘ │Y1    →│                         25.860 │    3 │        │",
        "│    │      ←│                         25.861 │    4 │      4 │",
        "│    ├────┼────────────────┼───┼────┤",
        "│    │Y3    →│                          1.000 │    1 │        │",
        "│    │      ←│                          0.000 │    0 │      1 │",
        "├──┼────┼────────────────┼───┼────┤",
        "│ Ｙ │X2    ↑│                          0.000 │    0 │        │",
        "│    │      ↓│                          0.000 │    0 │      0 │",
        "└──┴────┴────────────────┴───┴────┘",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(AnchorBolts, WallQuantityRouteTakesTheLargerOfTheSeismicAndWindNumbers) {
    // Off the stress route the forces come from the seismic and wind shares, not from the
    // strengths that Walls sets.
    core::general().Routes.AllowableStressRoute = 0;
    auto& l = calc::loads();
    l.PointLoadTable(1, 0, 2).HasWalls = -1;
    l.LineSeismicShares(1, 0, 2, 0) = 9000;
    l.LineWindShares(1, 0, 2, 0) = 20000;
    l.LineSeismicShares(1, 0, 2, 1) = 9000;
    l.LineWindShares(1, 0, 2, 1) = 100;
    const Lines rows = TableRows(FileOutput([] { report::WriteAnchorBolts(); }));
    // 9000 / 8620 rounds up to 2, 20000 / 8620 to 3 and 100 / 8620 to 1, so the line requires 3.
    // Direction 1 has no walls, yet the rule that ends the Ｘ block still prints just before the
    // bottom border.
    const Lines expected = {
        "│ Ｘ │Y2    →│        9.000 │    2 │       20.000 │    3 │        │",
        "│    │      ←│        9.000 │    2 │        0.100 │    1 │      3 │",
        "├──┼────┼───────┼───┼───────┼───┼────┤",
        "└──┴────┴───────┴───┴───────┴───┴────┘",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(AnchorBolts, AGroupOutsideTheTableHasNoCapacity) {
    Walls(0, 1, 5000, 0);
    for (int16_t group : {0, 4, -1, 11}) {
        SCOPED_TRACE(group);
        // Each group must raise exactly one message, so those of the previous pass are cleared.
        core::ClearCalcMessages();
        core::general().SillSpeciesGroup = group;
        const Lines out = FileOutput([] { report::WriteAnchorBolts(); });
        // Groups 0 and 4 print as a full-width digit; -1 and 11 leave nothing after Ｊ.
        EXPECT_EQ(out[2], "      土台の樹種グループ    : Ｊ" + std::string(group == 0   ? "０"
                                                                           : group == 4 ? "４"
                                                                                        : ""));
        EXPECT_EQ(out[4], "      基準圧縮強度       Fc = 0.0 (N/mm~A2~B)");
        EXPECT_TRUE(MarkedRows(out).empty());
        EXPECT_EQ(out[22], "      Pa = 0.00 (kN) ~RNG !!!!!~S");
        const Lines rows = TableRows(out);
        ASSERT_GE(rows.size(), 2u);
        // 5000 N on zero capacity cannot give a usable count, so asterisks fill both the sense's
        // count and the line's required number.
        EXPECT_EQ(Cell(rows[0], 53, 6), "*****");
        EXPECT_EQ(Cell(rows[1], 61, 8), "*******");
        const Lines messages = MessageLines();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("    Error!    土台の樹種グループ", 0), 0u);
    }
}

TEST_F(AnchorBolts, PrintedReportWritesTheSectionOnlyWithItsItem) {
    StartPrinter();
    report::WriteAnchorBolts();
    // Flushing before the texts are read keeps the absence check from passing merely because
    // output is still held in the block.
    eng::FlushReportBlock();
    EXPECT_FALSE(Contains(PrintedTexts(), "土台アンカーボルトの設計"));
    TickItems({43});
    report::WriteAnchorBolts();
    eng::FlushReportBlock();
    EXPECT_TRUE(Contains(PrintedTexts(), "土台アンカーボルトの設計"));
}

}  // namespace
