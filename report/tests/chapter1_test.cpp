/*
 * Checks the text that the writers of report chapter 1 produce. A test fills the global
 * calculation and project state, runs one writer in a file run or a printer run, and compares the
 * lines with literal text, mostly by whole line, by prefix or by order. File runs go through
 * FileOutput, or through StartFileRun where the raw bytes matter; printer runs start with
 * StartPrinter and read the texts back from the pages. Because the state is global and the writers
 * read it when called, each test sets its values before the call, and tables of cases set them
 * again on each pass. Writers that fill the report block need FlushReportBlock before the printed
 * pages are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapters.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"
#include "report/tests/chapter1_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

class ChapterOne : public ChapterOneFixture {
  protected:
    // The texts of every page of a printer run as one list.
    Lines PrintedTexts() const {
        Lines all;
        // Pages are joined in print order, so an index into the result can be compared across a
        // page break.
        for (const Lines& page : Pages()) all.insert(all.end(), page.begin(), page.end());
        return all;
    }
    // Adds ticks without taking any away, so a test that runs several cases must clear the items
    // itself between them. The numbers index PrintItems directly and must lie inside it.
    static void TickItems(std::initializer_list<int> items) {
        for (int i : items) {
            eng::printChoices().PrintItems[static_cast<size_t>(i)].Enabled = true;
            eng::printChoices().PrintItems[static_cast<size_t>(i)].Ticked = true;
        }
    }
};

// Works on the raw file instead of FileOutput, because the encoding and the blank in front of
// every line are part of what is checked.
TEST_F(ChapterOne, GoldenLinesAreWrittenByteForByte) {
    auto& g = core::general();
    auto& l = calc::loads();
    l.BuildingHeight = 7.0f;
    // 0.03 × 7.0 gives the 0.210 at the end of the golden line for the natural period; the height
    // of 7.0 appears there as 7.000.
    l.NaturalPeriod = 0.03f * 7.0f;
    g.BaseShearCoefficient = 0.2f;
    g.SeismicGrade = 1;
    g.PerformanceGradeMode = 0;
    g.RoofSlopes = {4, 4};
    // Index 37 is the same number that WriteContentsEntry gets below, and the 3 stored here is the
    // page number that must end the entry.
    eng::pageReferences().SummaryPageRefs[37] = 3;
    eng::lineEngine().PrintOptions[2] = 1;

    StartFileRun();
    report::WriteSeismicForce();
    report::WriteBuildingOutline();
    report::WriteContentsEntry(" １．１  建物概要等 ", 37);
    // The pending block is flushed first and the files are closed next; only then can RawFileLines
    // see the whole output.
    eng::FlushReportBlock();
    eng::CloseReportFiles(false);
    const Lines raw = RawFileLines();
    // The contents entry has a fixed width: its text takes 20 bytes in CP932, the 69 dashes fill
    // up to 89, and the page number takes five more.
    for (const std::string& golden :
         {std::string("  振動特性係数 :  Ｒt =    1.00"),
          std::string("  一次固有周期 :  Ｔ  =    0.03Ｈ = 0.03 × 7.000 =    0.210"),
          std::string("  せん断力係数 :  Ｃ0 =    0.20"),
          " １．１  建物概要等 " + std::string(69, '-') + "    3",
          std::string("          勾配Ｘ  4.00 / 10")}) {
        // The literals here are UTF-8 while the file holds CP932, so each golden line is converted
        // before the search, with the leading blank of a file line put in front.
        const std::string bytes = " " + core::Utf8ToCp932(golden);
        EXPECT_NE(std::find(raw.begin(), raw.end(), bytes), raw.end()) << golden;
    }
}

// Looks for the rows as an ordered subsequence: other lines may stand between them, but a storey
// written above a higher one fails.
TEST_F(ChapterOne, OutlineFollowsTheStoreysOfTheBuilding) {
    struct Case {
        const char* name;
        int16_t storeys, structure, penthouse;
        Lines expected;  // in this order, not necessarily adjacent
        Lines absent;
    };
    // The storey rows run from the top down. With structure 2 the ground storey is concrete, so
    // the timber rows of a three-storey building end at storey 2 and nothing may name storey 1. A
    // penthouse is switched on with -1.
    const Case cases[] = {
        {"two storeys",
         2,
         1,
         0,
         {"        用途     ２階  居室", "                 １階  居室",
          "        階高     ２階     0.000 (m)", "                             ２階梁天端との差",
          "                 １階     0.000 (m)", "                               土台天端との差",
          "           １階床高さ     0.000 (m)", "        床面積   ２階      0.00 (m~A2~B)",
          "                 １階      0.00 (m~A2~B)"},
         {"PH"}},
        {"penthouse",
         2,
         1,
         -1,
         {"        用途     PH", "                 ２階  居室",
          "        階高     PH階     3.500 (m)", "                 ２階     0.000 (m)",
          "        床面積   PH階      6.50 (m~A2~B)", "                 ２階      0.00 (m~A2~B)"},
         {"PH階梁"}},
        {"concrete ground storey",
         3,
         2,
         0,
         {"        用途     ３階  居室", "                 ２階  居室",
          "        構造     ＲＣ＋木造"},
         {"１階", "基礎天端高さ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStoreys(c.storeys, c.structure, c.penthouse);
        // Both values are set in every case, so the first one also shows that a height and an area
        // alone bring no PH row when the penthouse flag is 0.
        core::general().PenthouseHeight = 3.5f;
        core::general().PenthouseFloorArea = 6.5f;
        const Lines lines = FileOutput([] { report::WriteBuildingOutline(); });
        int at = -1;
        for (const std::string& e : c.expected) {
            int found = -1;
            // Searching only after the last match matters because the same storey label opens rows
            // in several groups, such as use, height and floor area.
            for (size_t i = static_cast<size_t>(at + 1); i < lines.size(); ++i)
                if (lines[i].compare(0, e.size(), e) == 0) {
                    found = static_cast<int>(i);
                    break;
                }
            // An entry that was not found leaves found at -1, which is never greater than at, so
            // one comparison covers both a lost line and a wrong order.
            EXPECT_GT(found, at) << e;
            // After a miss the position stays at the last match, so the remaining entries are
            // still searched from a sensible place and report their own failures.
            at = std::max(at, found);
        }
        for (const std::string& a : c.absent) EXPECT_FALSE(Contains(lines, a)) << a;
    }
}

// A code without a name must leave its label standing alone, not borrow the name of a neighbouring
// entry or read beyond the table.
TEST_F(ChapterOne, NamesOutsideTheirTablesAreLeftEmpty) {
    auto& g = core::general();
    g.UserLiveLoadNames[0] = "倉庫";  // use 21, the first user-defined use
    struct Case {
        int16_t use, roof, soil;
        const char* useText;
        const char* roofText;
        const char* soilText;
    };
    // Use 21 leads to UserLiveLoadNames[0]. Soil 13 and soil 3 share the name ３種 but differ in the
    // bracketed value, 1.0 against 1.5. The two middle rows hold codes too high, zero or negative,
    // and each of these must give an empty text.
    const Case cases[] = {
        {21, 1, 13, "  倉庫", "切妻", "３種 (1.0)"},
        {25, 9, 0, "", "", ""},
        {-3, -1, 20, "", "", ""},
        {4, 4, 3, "  居室の半分", "片流れ", "３種 (1.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        g.StoreyUses[2] = c.use;
        g.RoofShape = c.roof;
        g.SoilKind = c.soil;
        const Lines lines = FileOutput([] { report::WriteBuildingOutline(); });
        // The two blanks in front of a name belong to useText, so with an empty name the whole
        // line has to end right after ２階.
        EXPECT_EQ(lines[1], std::string("        用途     ２階") + c.useText);
        // The label ends in a blank, and the written line carries none at its end when the name is
        // empty; trimming the expected text covers both cases.
        EXPECT_TRUE(
            Contains(lines, core::TrimRight(std::string("        屋根形状 ") + c.roofText)));
        EXPECT_TRUE(
            Contains(lines, core::TrimRight(std::string("        地盤種別 ") + c.soilText)));
    }
}

TEST_F(ChapterOne, KindsOutOfRangeLeaveEveryBoxEmpty) {
    auto& g = core::general();
    // The section with the boxes needs a summary text that is not blank; with blanks only, its
    // heading is left out, as WithoutSummaryTextsOnlyTheRouteIsNumbered shows.
    g.StructuralFeaturesText = "特徴";
    struct Case {
        int16_t kind, scale;
        Lines marks;  // kinds 1..3 then the three scales
    };
    // The kinds count from 1 and the scales from 0: kind 2 fills the second box of its group, and
    // scale 1 fills the second of the three scales. That makes kind 0 out of range, just like 9,
    // and scale -1 just like 5.
    const Case cases[] = {
        {2, 1, {"□保有", "■許容", "□令第82条", "□大規模", "■中規模", "□小規模"}},
        {9, 5, {"□保有", "□許容", "□令第82条", "□大規模", "□中規模", "□小規模"}},
        {0, -1, {"□保有", "□許容", "□令第82条", "□大規模", "□中規模", "□小規模"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g.CalculationKind = c.kind;
        calc::driver().BuildingScaleClass = c.scale;
        const Lines lines = FileOutput([] { report::WriteDesignPolicy(); });
        for (const std::string& m : c.marks) EXPECT_TRUE(Contains(lines, "  " + m)) << m;
    }
}

TEST_F(ChapterOne, WithoutSummaryTextsOnlyTheRouteIsNumbered) {
    // Blanks and line breaks count as no text. The two summary headings then drop out and the
    // route moves up to number 1.2.1.
    core::general().StructuralFeaturesText = " \r\n ";
    const Lines lines = FileOutput([] { report::WriteDesignPolicy(); });
    EXPECT_TRUE(Contains(lines, "1.2.1. 計算ルート"));
    EXPECT_FALSE(Contains(lines, "適用する構造計算"));
    EXPECT_FALSE(Contains(lines, "使用プログラム概要"));
}

TEST_F(ChapterOne, TimberTableShowsBaseStrengthsInNewtonPerSquareMillimetre) {
    auto& kinds = core::general().TimberStrengthTable;
    kinds[1].Name = "すぎ";
    // Strengths are stored as whole numbers a hundred times the printed value: 2220 becomes 22.20.
    // The sixth entry, the modulus, is divided in the same way but printed without decimals, so
    // 1000000 becomes 10000.
    kinds[1].Strengths = {2220, 1740, 2820, 180, 600, 1000000, 0, 0, 0};
    // A kind named "-" is an empty place in the table and gets no row, which the search for "│-"
    // below confirms.
    kinds[2].Name = "-";
    kinds[3].Name = "集成材";
    // The last three entries are the width-direction values and go to the lower row. Zeros among
    // the first five still print as 0.00, while zeros in the width direction leave their cells
    // blank.
    kinds[3].Strengths = {3000, 0, 0, 0, 0, 1200000, 0, 0, 900000};
    // Only kind 1 is flagged as used, so its row carries the 〇 and the row of kind 3 has a blank
    // in that cell.
    report::reportRun().UsedTimberKinds[1] = -1;
    const Lines lines = FileOutput([] { report::WriteTimberStressTables(); });
    EXPECT_EQ(lines[0], "許容応力度表（木材）  下段は幅方向");
    const int row = IndexOf(lines, "│すぎ");
    ASSERT_GE(row, 0);
    const std::string expected =
        "│すぎ            │ 〇 │    22.20 │    17.40 │    28.20 │     1.80 │     6.00 │        "
        "10000 │";
    EXPECT_EQ(lines[static_cast<size_t>(row)], expected);
    EXPECT_FALSE(Contains(lines, "│-"));
    const int glulam = IndexOf(lines, "│集成材");
    ASSERT_GE(glulam, 0);
    EXPECT_EQ(lines[static_cast<size_t>(glulam)],
              "│集成材          │    │    30.00 │     0.00 │     0.00 │     0.00 │     0.00 │      "
              "  12000 │");
    // Only the width-direction modulus is set: blank width cells for Fb and Fs.
    EXPECT_EQ(lines[static_cast<size_t>(glulam + 1)],
              "│                │    │          │          │          │          │          │      "
              "   9000 │");
}

// The number of load groups is read from the table widths. A building has one group for the roof,
// one for each storey and one more for a penthouse.
TEST_F(ChapterOne, DesignLoadGroupsGoThreeToATable) {
    struct Case {
        int16_t storeys, penthouse;
        std::vector<int32_t> widths;
    };
    // A table is 18 bytes wide plus 24 for each group. One storey gives two groups, 18 + 48 = 66.
    // Two storeys with a penthouse and three storeys without one both give four groups: a full
    // table of 90, then one of 18 + 24 = 42.
    const Case cases[] = {{1, 0, {66}}, {2, -1, {90, 42}}, {3, 0, {90, 42}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeys);
        SetStoreys(c.storeys, 1, c.penthouse);
        const Lines lines = FileOutput([] { report::WriteDesignLoadTable(); });
        std::vector<int32_t> widths;
        // Each table has one line that opens with ┌, which is three bytes in UTF-8, hence the
        // compare length. ByteLength counts such a character as two, the width it has in the
        // printed columns.
        for (const std::string& l : lines)
            if (l.compare(0, 3, "┌") == 0) widths.push_back(core::ByteLength(l));
        EXPECT_EQ(widths, c.widths);
    }
    // The penthouse group follows the roof.
    SetStoreys(2, 1, -1);
    const Lines lines = FileOutput([] { report::WriteDesignLoadTable(); });
    EXPECT_TRUE(Contains(
        lines,
        "│              │      屋      根      │      PH  階  床      │      ２  階  床      │"));
    EXPECT_FALSE(Contains(lines, "短 期 鉛 直 用"));
}

// The same dead loads go to two places with different unit marks: the report lines carry the print
// marks ~A2~B, and the summary list has the character ㎡ instead.
TEST_F(ChapterOne, DeadLoadsGoToTheSummaryWithSquareMetres) {
    auto& prep = core::generalPrep();
    prep.RoofDeadLoad.Name = "瓦";
    // Parts are numbered from 1, so a count of 2 covers PartNames[1] and PartNames[2]; element 0
    // is not filled.
    prep.RoofDeadLoad.PartCount = 2;
    prep.RoofDeadLoad.PartNames[1] = "瓦";
    prep.RoofDeadLoad.PartValues[1] = 640;
    prep.RoofDeadLoad.PartNames[2] = "野地板";
    // The second part has a name but no value. Its line must then show the name alone, without a
    // 0, and the total stays at the 640 of the first part.
    prep.RoofDeadLoad.Total = 640;
    // Many parts on every floor, wall and other kind: the list grows past 301 lines.
    auto tenParts = [](core::DeadLoadParts& r) {
        r.PartCount = 10;
        for (int j = 1; j <= 10; ++j)
            r.PartNames[static_cast<size_t>(j)] = "部材", r.PartValues[static_cast<size_t>(j)] = 10;
        r.Total = 100;
    };
    for (int s = 1; s <= 2; ++s) {
        tenParts(prep.FloorDeadLoads[static_cast<size_t>(s)]);
        tenParts(prep.OuterWallDeadLoads[static_cast<size_t>(s)]);
        tenParts(prep.InnerWallDeadLoads[static_cast<size_t>(s)]);
    }
    for (int k = 1; k <= 14; ++k) {
        auto& r = prep.OtherDeadLoads[static_cast<size_t>(k)];
        r.Name = "その他" + std::to_string(k);
        r.PartCount = 10;
        for (int j = 1; j <= 10; ++j)
            r.PartNames[static_cast<size_t>(j)] = "部材", r.PartValues[static_cast<size_t>(j)] = 10;
        r.Total = 100;
        // A kind of the other loads has to be flagged as used as well as filled. All 14 are
        // flagged, so the last one must turn up in the output.
        calc::driver().UsedOtherLoadKinds[k] = -1;
    }
    const Lines lines = FileOutput([] { report::WriteDeadLoads(); });
    EXPECT_EQ(lines[0], "1.4. 仮定荷重");
    EXPECT_EQ(lines[2], "        屋根 : 瓦");
    EXPECT_EQ(lines[3], "              瓦                     640");
    EXPECT_EQ(lines[4], "              野地板");
    EXPECT_EQ(lines[6],
              "              計                     640 (N/m~A2~B)    水平見付け面積当たり      0 "
              "(N/m~A2~B)");
    const auto& summary = report::reportRun().SummaryTextLines;
    EXPECT_GT(summary.size(), 301u);
    EXPECT_EQ(summary[0], ";page");
    // Searched by whole line: apart from the unit, the summary line has to keep the same columns
    // as the report line checked above.
    EXPECT_NE(std::find(summary.begin(), summary.end(),
                        "              計                     640 (N/㎡)    水平見付け面積当たり   "
                        "   0 (N/㎡)"),
              summary.end());
    EXPECT_TRUE(Contains(lines, "      その他14"));
}

TEST_F(ChapterOne, SnowSectionOfAZeroDepth) {
    core::general().SnowDepth = 0;
    calc::loads().SnowUnitLoad = 20;
    const Lines lines = FileOutput([] { report::WriteSnowLoad(); });
    // The whole output is compared, so a load formula written for a depth of 0 would fail here;
    // only the heading, the two inputs and a closing blank line may remain.
    EXPECT_EQ(lines, (Lines{"1.4.3. 積雪荷重", "        垂直積雪量       : 0 (cm)",
                            "        単位荷重         : 20 (N/cm/m~A2~B)", ""}));
}

TEST_F(ChapterOne, SnowLinesOutsideAHeavySnowArea) {
    core::general().SnowDepth = 30;
    auto& l = calc::loads();
    l.SnowUnitLoad = 20;
    // The short-term load is 30 × 20 = 600. The writer takes it from SnowLoad, so the three values
    // have to agree for the printed formula to be true.
    l.SnowLoad = 600;
    const Lines lines = FileOutput([] { report::WriteSnowLoad(); });
    const int at = IndexOf(lines, "        短期             : 30 × 20 × μb →  600 (N/m~A2~B)");
    ASSERT_GE(at, 0);
    const std::string longTerm = lines[static_cast<size_t>(at + 1)];
    // Outside a heavy snow area the long-term load is 0, yet its line is padded to the width of
    // the short-term one so that the units stand below each other.
    EXPECT_EQ(core::ByteLength(longTerm), core::ByteLength(lines[static_cast<size_t>(at)]));
    // The tail " 0 (N/m~A2~B)" is plain ASCII, so its 13 characters are 13 bytes and the cut
    // cannot split a wide character.
    EXPECT_EQ(longTerm.substr(longTerm.size() - 13), " 0 (N/m~A2~B)");
}

TEST_F(ChapterOne, WindFormulaLayouts) {
    struct Case {
        int16_t mode, grade;
        const char* gf;
        const char* factor;  // after "Ｖ0~A2~B "; empty: no factor
    };
    // The factor is left out only for mode 0 with grade 1. Mode 1 prints it even for grade 1, as ×
    // 1.0, and a printed factor moves the equals sign of the Ｇｆ line to the right.
    const Case cases[] = {
        {0, 1, "          Ｇｆ                         = ", ""},
        {0, 2, "          Ｇｆ                               = ", "× 1.2"},
        {1, 1, "          Ｇｆ                               = ", "× 1.0"},
        // A grade the law does not have is calculated as grade 1, and the line says so.
        {0, 3, "          Ｇｆ                               = ", "× 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.grade));
        auto& g = core::general();
        g.PerformanceGradeMode = c.mode;
        g.WindGrade = c.grade;
        const Lines lines = FileOutput([] { report::WriteWindSection(); });
        EXPECT_TRUE(Contains(lines, "       " + std::string(c.gf)));
        // Compares two truth values, so the multiplication sign must be there when a factor is
        // expected and must be absent when the factor text is empty.
        EXPECT_EQ(Contains(lines, "Ｖ0~A2~B × "), *c.factor != 0);
        if (*c.factor != 0) {
            EXPECT_TRUE(Contains(lines, "Ｖ0~A2~B " + std::string(c.factor) + "    "));
        }
    }
}

TEST_F(ChapterOne, PenthouseRowsComeFirstInTheWindTables) {
    SetStoreys(2, 1, -1);
    const Lines lines = FileOutput([] { report::WriteWindSection(); });
    const int kz = IndexOf(lines, "│PH屋根");
    ASSERT_GE(kz, 0);
    // The rows of the table alternate with rules, so two lines further down is the next row. A
    // find result of 0 means that the line begins with the text.
    EXPECT_EQ(lines[static_cast<size_t>(kz + 2)].find("│PH "), 0u);
    // The direction mark stands in the roof row, the third of the direction's group.
    const int cf = IndexOf(lines, "│    │PH屋根");
    ASSERT_GE(cf, 0);
    EXPECT_EQ(lines[static_cast<size_t>(cf + 4)].find("│ Ｘ │屋根"), 0u);
}

TEST_F(ChapterOne, SeismicLinesOfAGradeAndAMixedStructure) {
    auto& g = core::general();
    auto& l = calc::loads();
    g.SeismicGrade = 2;
    g.BaseShearCoefficient = 0.2f;
    l.EffectiveShearCoefficient = 0.25f;
    l.BuildingHeight = 8.0f;
    l.TimberPartHeight = 5.5f;
    // The period agrees with the formula that is printed: 8.0 × (0.02 + 0.01 × 5.5 / 8.0) = 8.0 ×
    // 0.026875 = 0.215. Likewise the coefficient is 0.2 × 1.25 = 0.25 for grade 2.
    l.NaturalPeriod = 0.2150f;
    // With structure 2 the timber part begins at storey 2, which is why the explanation of α adds
    // up the heights of storeys 2 and 3 and not that of storey 1.
    SetStoreys(3, 2, 0);
    const Lines lines = FileOutput([] { report::WriteSeismicForce(); });
    EXPECT_TRUE(Contains(lines, "  せん断力係数 :  Ｃ0 =    0.20 × 1.25 = 0.25"));
    EXPECT_TRUE(Contains(
        lines,
        "  木造部分高さ :  α  =   5.500 (m)  （２階階高 ＋ ３階階高 ＋ (最高高さ － 軒高)／2）"));
    EXPECT_TRUE(Contains(lines,
                         "  一次固有周期 :  Ｔ  =    Ｈ×(0.02 + 0.01α) = 8.00 × (0.02 + 0.01 × "
                         "(5.500 / 8.000)) =    0.215"));
    EXPECT_FALSE(Contains(lines, "耐震等級"));
}

}  // namespace

namespace {

// Adds the reading of the contents list to the chapter fixture; its tests call StartPrinter before
// they ask for printed rows.
class ChapterOnePrinted : public ChapterOne {
  protected:
    // The contents rows written in a printer run (the rows of dashes), as printed.
    Lines ContentsRows() {
        // Drops what earlier calls have drawn. A test that asks for the rows twice would otherwise
        // find those of the first list again.
        surface_->ClearCommands();
        report::WriteContents();
        eng::FlushReportBlock();
        Lines rows;
        // The dashes between title and page number mark an entry, so headings and other texts of
        // the page fall out here.
        for (const std::string& t : PrintedTexts())
            if (t.find("----") != std::string::npos) rows.push_back(t);
        return rows;
    }
    // Compares the beginning only, because the number of dashes and the page number after the
    // title vary. A final blank in the searched text makes sure that the title ends there.
    static bool HasRowStarting(const Lines& rows, const std::string& text) {
        for (const std::string& r : rows)
            if (r.compare(0, text.size(), text) == 0) return true;
        return false;
    }
};

TEST_F(ChapterOnePrinted, ContentsFollowTheRouteAndTheTallStoreys) {
    struct Case {
        const char* name;
        int16_t route, tall, polygon;
        Lines present, absent;
    };
    // Tall storeys put a new 2.5.1 in front, so the sections behind it shift by one: the beam
    // reduction from 2.5.1 to 2.5.2 and the capacity check from 2.5.5 to 2.5.6. Polygon division
    // allows no row that begins with six blanks, although axial force titles are set below.
    const Case cases[] = {
        {"wall-quantity route",
         0,
         0,
         0,
         {" ２．４  水平力", "３．  各部の設計 ", " ３．１．１  水平力による耐力壁の応力 "},
         {" ２．５", " ２．６", " ３．１．１  耐力壁の応力 "}},
        {"allowable stresses",
         1,
         0,
         0,
         {" ２．５．１  梁上低減計算 ", " ２．５．５  許容耐力の検定 ",
          " ３．１．１  耐力壁の応力 "},
         {" ２．５．６", "階高が高い"}},
        {"tall storeys",
         1,
         -1,
         0,
         {" ２．５．１  階高が高い建築物における筋かい耐力壁の低減", " ２．５．２  梁上低減計算 ",
          " ２．５．６  許容耐力の検定 "},
         {}},
        {"polygon division",
         1,
         0,
         -1,
         {" ３．１．２  鉛直荷重 ", " ３．２  柱の設計 "},
         {"      "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& g = core::general();
        g.Routes.AllowableStressRoute = c.route;
        g.Routes.PolygonFloorDivision = c.polygon;
        calc::loads().AnyTallStoreyBraceReduction = c.tall;
        report::reportRun().AxialForceSectionTitles = {"   (1) 柱の長期軸力",    "", "", "", "", "",
                                                       "   (2) 柱の鉛直軸力一覧"};
        report::reportRun().AxialForceSections = {1, 0, 0, 0, 0, 0};
        StartPrinter();
        const Lines rows = ContentsRows();
        for (const std::string& p : c.present) EXPECT_TRUE(HasRowStarting(rows, p)) << p;
        for (const std::string& a : c.absent) EXPECT_FALSE(HasRowStarting(rows, a)) << a;
    }
}

TEST_F(ChapterOnePrinted, AxialForceEntriesFollowThePrintItems) {
    auto& r = report::reportRun();
    r.AxialForceSectionTitles = {"   (1) 柱の長期軸力",    "", "", "   (2) 柱の積雪時軸力", "", "",
                                 "   (3) 柱の鉛直軸力一覧"};
    // The first and fourth flags belong to the first and fourth titles. The seventh title, the
    // list, has no flag of its own.
    r.AxialForceSections = {1, 0, 0, 1, 0, 0};
    StartPrinter();
    TickItems({13, 16});  // the long-term table and the list; the snow table (item 14) is not
    Lines rows = ContentsRows();
    EXPECT_TRUE(HasRowStarting(rows, "         (1) 柱の長期軸力 "));
    // The snow table is not ticked, yet the list behind it keeps its (3): the numbers come with
    // the titles and do not close up over a table left out.
    EXPECT_FALSE(HasRowStarting(rows, "         (2) 柱の積雪時軸力"));
    EXPECT_TRUE(HasRowStarting(rows, "         (3) 柱の鉛直軸力一覧 "));
    // The list printed alone is number 1.
    eng::printChoices().PrintItems[13].Ticked = false;
    rows = ContentsRows();
    EXPECT_FALSE(HasRowStarting(rows, "         (1) 柱の長期軸力"));
    EXPECT_TRUE(HasRowStarting(rows, "         (1) 柱の鉛直軸力一覧 "));
}

// The parts whose body is the sub program's result are listed only when they print: unticked,
// or passed over at the print dialog's check of their file (Ignore), they print nothing.
TEST_F(ChapterOnePrinted, SubProgramPartsAreListedOnlyWhenTheyPrint) {
    constexpr const char* kMembers = " ３．４  たる木・母屋・根太・他の設計 ";
    constexpr const char* kGround = " ３．６  地盤と基礎の設計 ";
    struct Case {
        const char* name;
        std::vector<int> items;
        int16_t membersFile, groundFile;  // the print dialog's check: -1 passed, 0 passed over
        int16_t structure;
        bool members, ground;
    };
    // Item 34 is the members part and item 40 the sub program's ground part; both also need -1
    // from the file check. Item 38 lists the ground section without any file. With structure 2 the
    // ground section is left out although 38 and 40 are ticked and the checks passed.
    const Case cases[] = {
        {"both sub parts printed", {34, 40}, -1, -1, 1, true, true},
        {"both files passed over", {34, 40}, 0, 0, 1, false, false},
        {"the main program's ground checks", {34, 38}, 0, 0, 1, false, true},
        {"sub parts not ticked", {}, -1, -1, 1, false, false},
        {"no timber ground storey", {38, 40}, -1, -1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter();
        // TickItems only adds, so the ticks of the case before have to be taken away first.
        for (auto& item : eng::printChoices().PrintItems) item.Enabled = item.Ticked = false;
        for (int i : c.items) TickItems({i});
        eng::printChoices().SubReportParts = {c.membersFile, c.groundFile, 0};
        core::plan().StructureKind = c.structure;
        const Lines rows = ContentsRows();
        // This section is listed in every case, which shows that the list was written at all and
        // that an absent row below is a real result.
        EXPECT_TRUE(HasRowStarting(rows, " ３．５  接合部の設計 "));
        EXPECT_EQ(HasRowStarting(rows, kMembers), c.members);
        EXPECT_EQ(HasRowStarting(rows, kGround), c.ground);
    }
}

TEST_F(ChapterOnePrinted, CoverTitleAndProjectLines) {
    SetStoreys(1);
    auto& g = core::general();
    // The mark // splits a project text into lines. The second line is indented by 17 columns, the
    // width of the label with its colon, so it stands below the first.
    g.ProjectTexts[0] = "山田邸//新築工事";
    std::string many;
    for (int i = 1; i <= 13; ++i)
        many += (i > 1 ? "//" : "") + std::string("行") + std::to_string(i);
    g.ProjectTexts[9] = many;  // more than eleven lines
    core::app().ProductName = "TARMELIN";
    // A fixed clock keeps the cover line with year and month independent of the day on which the
    // test runs.
    report::clockHooks().CurrentYearMonth = [] { return std::pair<int, int>(2026, 7); };
    StartPrinter();
    report::PrintCoverPage();
    Lines texts;
    // Empty texts are skipped, so the indices below count visible lines only.
    for (const std::string& t : PrintedTexts())
        if (!t.empty()) texts.push_back(t);
    EXPECT_EQ(texts[0], "平屋建て木造建築　構造計算書");
    EXPECT_EQ(texts[1], "2026年7月");
    EXPECT_EQ(texts[2], "物件名         : 山田邸");
    EXPECT_EQ(texts[3], std::string(17, ' ') + "新築工事");
    EXPECT_EQ(texts[4], "建設場所       : ");
    const int address = IndexOf(texts, "所在地         : 行1");
    ASSERT_GE(address, 0);
    EXPECT_EQ(texts[static_cast<size_t>(address + 12)], std::string(17, ' ') + "行13");
    EXPECT_EQ(texts.back(), "TARMELIN  Ver 8.14 ");
}

TEST_F(ChapterOnePrinted, FramingPlanHeadingsPerPlane) {
    std::vector<int16_t> drawn;
    // Stands in for the drawing service and records the levels in call order, so the drawings can
    // be compared with the order of the titles.
    eng::figureServices().DrawStoreyPlan = [&drawn](int16_t level, int16_t kind, int16_t, int16_t,
                                                    int16_t flag) {
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(flag, -1);
        drawn.push_back(level);
    };
    auto& d = calc::driver();
    // Planes are taken in the order stored, not sorted. In this two-storey building 6 and 5 are
    // the roof spaces of storeys 2 and 1, 2 and 1 are the beam planes above those storeys, and 0
    // is the ground floor.
    const int16_t planes[] = {6, 2, 5, 1, 0};
    d.PlaneCount = 5;
    for (int i = 0; i < 5; ++i) d.PlaneLevels[i] = planes[i];
    core::app().PageNumbering = 0;  // no page marks among the texts

    // In file mode, or with the item off, nothing at all.
    StartFileRun();
    report::WriteFramingPlanHeadings();
    EXPECT_TRUE(eng::lineEngine().ReportBlockLines.empty());
    eng::CloseReportFiles(false);
    StartPrinter();
    report::WriteFramingPlanHeadings();
    EXPECT_TRUE(PrintedTexts().empty());

    TickItems({2});
    report::WriteFramingPlanHeadings();
    EXPECT_EQ(PrintedTexts(), (Lines{"1.5. 略伏図", "２階小屋（母屋・屋根梁）略伏図",
                                     "２階（小屋梁）略伏図", "１階小屋（母屋・屋根梁）略伏図",
                                     "１階（２階床梁）略伏図", "Ｆ階（１階床梁）略伏図"}));
    // Five entries in all: the two calls that wrote nothing did not draw anything either.
    EXPECT_EQ(drawn, (std::vector<int16_t>{6, 2, 5, 1, 0}));

    SetStoreys(2, 1, -1);
    d.PlaneCount = 2;
    // Level 3 lies one above the two storeys, so with a penthouse it takes the PH title.
    d.PlaneLevels[0] = 3;
    d.PlaneLevels[1] = 2;
    surface_->ClearCommands();
    report::WriteFramingPlanHeadings();
    EXPECT_EQ(PrintedTexts(),
              (Lines{"1.5. 略伏図", "PH階（PH小屋梁）略伏図", "２階（小屋梁）略伏図"}));
}

TEST_F(ChapterOnePrinted, WithoutAFigureServiceTheSectionSaysSo) {
    TickItems({2});
    calc::driver().PlaneCount = 1;
    calc::driver().PlaneLevels[0] = 2;
    StartPrinter();
    // With no drawing service set, the call must end in a RunError that names the service, not in
    // a heading without its figure. FAIL is reached only if nothing was thrown.
    try {
        report::WriteFramingPlanHeadings();
        FAIL();
    } catch (const core::RunError& err) {
        EXPECT_EQ(err.text, "not implemented: DrawStoreyPlan");
    }
}

TEST_F(ChapterOnePrinted, AdditionalLoadsOfColumnsPerPlane) {
    auto& plan = core::plan();
    auto& d = calc::driver();
    d.AdditionalLoadsPresent = {-1, -1};
    d.PlaneCount = 2;
    d.PlaneLevels[0] = 2;
    d.PlaneLevels[1] = 1;
    // Record 1 gets loads and record 2 stays empty, while the count covers both.
    plan.ColumnTable[2].Redimension(2);
    plan.ColumnCount[2] = 2;
    auto& c = plan.ColumnTable[2][1];
    c.X = 1;
    c.Y = 2;
    c.AddLoadG = 1500;
    c.AddLoadS = 250;
    c.LoadName = "水槽//架台";
    StartPrinter();
    report::WriteAdditionalLoadTables();
    eng::FlushReportBlock();
    const Lines texts = PrintedTexts();
    EXPECT_EQ(texts[0], "２階柱");
    const int row = IndexOf(texts, "水槽");
    ASSERT_GE(row, 0);
    // The columns are fixed in CP932 bytes, so the row is converted before it is cut; in UTF-8 the
    // wide characters would shift the positions.
    const std::string first = core::Utf8ToCp932(texts[static_cast<size_t>(row)]);
    // Loads are stored a thousand times larger than printed: 1500 becomes 1.500 and 250 becomes
    // 0.250, each in a cell of eight bytes.
    EXPECT_EQ(first.substr(66, 8), "   1.500");
    EXPECT_EQ(first.substr(96, 8), "   0.250");
    EXPECT_EQ(texts[static_cast<size_t>(row + 1)].find("│            │  架台"), 0u);
    EXPECT_FALSE(Contains(texts, "１階柱"));  // no loads there: no title either
}

}  // namespace

namespace {

// The text holds every heading, but the list for the viewer takes just three of them, each the
// start of a larger stretch of the chapter.
TEST_F(ChapterOne, TheChapterInAFileListsItsHeadingsForTheViewer) {
    const Lines lines = FileOutput([] { report::WriteChapter1(); });
    EXPECT_EQ(lines[0], "1. 一般事項");
    for (const char* h : {"1.1. 建物概要", "1.2. 設計方針", "1.3. 使用材料・仕様および許容応力度表",
                          "1.4. 仮定荷重", "1.4.2. 設計荷重表 (N/m~A2~B)", "1.4.3. 積雪荷重",
                          "1.4.4. 速度圧の計算", "1.4.5. 地震力"})
        EXPECT_TRUE(Contains(lines, h)) << h;
    const auto& a = core::app();
    // An assertion that ends the test, since the entries read next are meaningful only when the
    // count is right.
    ASSERT_EQ(a.ContentsCount, 3);
    EXPECT_EQ(a.ContentsHeadings[0], "1. 一般事項");
    EXPECT_EQ(a.ContentsHeadings[1], "1.4.1. 固定荷重");
    EXPECT_EQ(a.ContentsHeadings[2], "1.4.4. 速度圧の計算");
    EXPECT_EQ(a.ContentsLines[0], 1);
}

TEST_F(ChapterOnePrinted, AnUntickedChapterPrintsNothingAndDiagramsComeBeforeTheAdditionalLoads) {
    StartPrinter();
    // Set to 0 on purpose: an unticked chapter must return before it touches the page marks,
    // whereas a printed one leaves them at -1, as checked at the end.
    eng::lineEngine().PageMarksEnabled = 0;
    report::WriteChapter1();
    EXPECT_TRUE(PrintedTexts().empty());
    EXPECT_EQ(eng::lineEngine().PageMarksEnabled, 0);

    TickItems({1});
    Lines calls;
    auto& h = report::diagramProgramHooks();
    h.RenderDiagramPages = [&calls](int16_t kind) {
        calls.push_back("diagrams " + std::to_string(kind));
    };
    h.CloseDiagramPage = [&calls] { calls.push_back("close"); };
    // The second entry of DiagramSections is passed to the hook as kind 2, so the index from 0
    // becomes a kind counted from 1.
    eng::printChoices().DiagramSections[1] = -1;
    eng::printChoices().DiagramsRequested = -1;
    calc::driver().AdditionalLoadsPresent = {-1, 0};  // G loads only: no table after the pages
    report::WriteChapter1();
    // The open diagram page is closed before new ones are rendered, and the closing takes place
    // even when no diagrams were requested, as the second run shows.
    EXPECT_EQ(calls, (Lines{"close", "diagrams 2"}));
    // Without the outside program started for this print: no pages.
    calls.clear();
    eng::printChoices().DiagramsRequested = 0;
    report::WriteChapter1();
    EXPECT_EQ(calls, (Lines{"close"}));
    EXPECT_EQ(eng::lineEngine().PageMarksEnabled, -1);
    // Printing the chapter also notes its page for the contents list; it began on page 1.
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[36], 1);
}

}  // namespace
