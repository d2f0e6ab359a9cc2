/*
 * Small text files of drawing commands are written into a folder of the test's own, rendered by
 * the diagram functions, and the commands left on a recording surface are compared with the
 * expected ones. WriteDrawing and WriteFile supply the input and AppFolder leads the engine to it.
 * RenderDiagramPages reads a file directly, while PrintDiagramSections and RenderDiagramFile are
 * called after BeginDiagramPages has indexed it. Engine, print choices and application state are
 * global, so a test sets its flags after SetUp. Printer() must run before Drawn() or Texts(),
 * which read the surface it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/cp932.h"
#include "core/run_error.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// A printer page of 10000 x 10000 pixels (2.5 twips each); drawing files whose page has the
// same size are drawn at scale 1, so a pixel x lies at 2.5 x twips.
constexpr float kTwips = 25000;

class DiagramPagesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        appDir_ = std::filesystem::current_path() / "diagram-pages" /
                  (std::string(info->test_suite_name()) + "_" + info->name());
        // Files left by an earlier run that was broken off would be read as this test's input, so
        // the folder is emptied before it is made.
        std::filesystem::remove_all(appDir_);
        std::filesystem::create_directories(appDir_);
        core::app().AppFolder = appDir_.string() + "/";
        // Waiting is replaced by adding up the milliseconds, so a test can assert that no wait was
        // asked for. The hook captures this and must not be called once the fixture is gone.
        eng::diagramPages().Sleep = [this](int32_t ms) { slept_ += ms; };
        core::app().PageNumbering = 0;  // no page marks among the drawn texts
    }
    void TearDown() override {
        // The base class closes the report files and resets the engine before the folder is
        // deleted.
        EngineFixture::TearDown();
        std::filesystem::remove_all(appDir_);
    }

    platform::RecordingSurface& Printer() {
        // 25000 twips at 2.5 twips per pixel give the 10000 pixels of the page. The engine gets a
        // bare pointer, so the surface must stay alive while it is in use. A second call replaces
        // the surface and leaves references from the first call dangling.
        surface_ = std::make_unique<platform::RecordingSurface>(kTwips, kTwips, 2.5f, 2.5f);
        eng::lineEngine().Printer = surface_.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        eng::BeginPrinterPages();
        return *surface_;
    }

    void WriteFile(const std::string& name, const Lines& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        // Binary mode keeps the "\r\n" as written on every platform. The text is stored as CP932,
        // so a length in a TEXTOUT line has to be counted in CP932 bytes and not in the UTF-8
        // bytes of this source.
        std::ofstream(appDir_ / name, std::ios::binary) << core::Utf8ToCp932(text);
    }
    // A drawing file: page size, STARTDOC, the body, ENDDOC.
    void WriteDrawing(const Lines& body, const std::string& name = "_print_.txt") {
        Lines lines{"PHYSICALWIDTH 10000", "PHYSICALHEIGHT 10000", "STARTDOC"};
        // The body should end with a line that may be lost, such as ENDPAGE, because the line just
        // before ENDDOC is not executed.
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("ENDDOC");
        WriteFile(name, lines);
    }

    // The drawing commands recorded since the printer run began, without set-up commands.
    Lines Drawn() const {
        Lines out;
        for (const std::string& c : surface_->Commands())
            for (const char* kind : {"text ", "line ", "arc ", "newpage"})
                if (c.rfind(kind, 0) == 0) out.push_back(c);
        // Font and pen commands are left out on purpose; tests that need them search Commands()
        // themselves.
        return out;
    }
    Lines Texts() const { return surface_->Commands("text"); }

    std::filesystem::path appDir_;
    int32_t slept_ = 0;
};

TEST_F(DiagramPagesTest, CommandsDrawOnThePrinterInItsPixels) {
    // Coordinates are multiplied by 2.5: MOVETO 10 20 and LINETO 30 40 become one line from 25 50
    // to 75 100. The circle at 50 60 with radius 5 has the box 45..55 by 55..65, thus 112.5 137.5
    // 137.5 162.5, and its arc starts and ends at the same top point, 125 137.5. The TEXTOUT
    // length cuts "abcdef" to "abcd"; after the single separating blank, further blanks belong to
    // the text and count, which gives "  ab". The unknown command and the empty line are passed
    // over.
    WriteDrawing({"STARTPAGE", "FONT 100 50 900 900 128 ＭＳ ゴシック ", "PEN 2 3 255",
                  "MOVETO 10 20", "LINETO 30 40", "CIRCLE 50 60 5", "TEXTOUT 100 200 4 abcdef",
                  "TEXTOUT 100 300 4   abcdef", "unknown 1 2", "", "ENDPAGE"});
    auto& p = Printer();
    p.ClearCommands();
    eng::printChoices().DiagramsOnly = -1;  // the first page goes on the current page
    eng::RenderDiagramPages(1);
    EXPECT_EQ(Drawn(),
              (Lines{"line 25 50 75 100", "arc 112.5 137.5 137.5 162.5 125 137.5 125 137.5",
                     "text 250 500 abcd", "text 250 750   ab"}));
    const Lines& all = p.Commands();
    // The recorded order differs from the file's: PEN 2 3 255 has the width second, while the
    // record starts with the width 3 and ends with the 2.
    EXPECT_NE(std::find(all.begin(), all.end(), "pen 3 255 2"), all.end());
    // 100 pixels of 2.5 twips are 12.5 points; the face keeps its blank.
    EXPECT_NE(std::find(all.begin(), all.end(), "font ＭＳ ゴシック 12.5 esc 900"), all.end());
    // The blank at the end of the FONT line is cut off, the one inside the name stays.
    EXPECT_EQ(eng::diagramPages().DiagramFont.Face, "ＭＳ ゴシック");
    EXPECT_EQ(eng::lineEngine().DiagramPageOpen, -1);
    EXPECT_EQ(eng::printChoices().DiagramsOnly, -1);  // not cleared
}

TEST_F(DiagramPagesTest, StartDocMustStandOnOneOfTheFirst21Lines) {
    for (int line : {21, 22}) {
        SCOPED_TRACE(line);
        Lines lines(static_cast<size_t>(line - 3), "DPI 600");
        lines.insert(lines.begin(), {"PHYSICALWIDTH 10000", "PHYSICALHEIGHT 10000"});
        lines.insert(lines.end(),
                     {"STARTDOC", "STARTPAGE", "TEXTOUT 1 1 1 x", "ENDPAGE", "ENDDOC"});
        WriteFile("_print2_.txt", lines);
        Printer().ClearCommands();
        eng::RenderDiagramPages(2);
        EXPECT_EQ(Texts().size(), line == 21 ? 1u : 0u);
    }
}

TEST_F(DiagramPagesTest, AMissingFileIsCreatedEmptyAndDrawsNothing) {
    Printer().ClearCommands();
    // The number picks the file: 1 reads "_print_.txt", 2 "_print2_.txt" and 3 "_print3_.txt".
    eng::RenderDiagramPages(3);
    EXPECT_TRUE(std::filesystem::exists(appDir_ / "_print3_.txt"));
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(slept_, 0);  // the file was free at once
}

TEST_F(DiagramPagesTest, PagesEjectExceptTheFirstOnAFlagAndEmptyPages) {
    // Three pages give two ejects: pages 1 and 3 start a new page before their text, and page 2,
    // which draws nothing, uses no paper.
    WriteDrawing({"STARTPAGE", "TEXTOUT 1 1 1 a", "ENDPAGE", "STARTPAGE", "ENDPAGE", "STARTPAGE",
                  "TEXTOUT 1 1 1 b", "ENDPAGE"});
    Printer().ClearCommands();
    eng::RenderDiagramPages(1);  // not only diagrams: the first page ejects too
    EXPECT_EQ(Drawn(), (Lines{"newpage", "text 2.5 2.5 a", "newpage", "text 2.5 2.5 b"}));
}

TEST_F(DiagramPagesTest, TheLastLineAndEverythingFromEndDocOnAreNeverExecuted) {
    // Without an ENDDOC the last line of the file is the one left out, so "b" is not drawn.
    WriteFile("_print_.txt", {"PHYSICALWIDTH 10000", "PHYSICALHEIGHT 10000", "STARTDOC",
                              "TEXTOUT 1 1 1 a", "TEXTOUT 1 1 1 b"});
    Printer().ClearCommands();
    eng::RenderDiagramPages(1);
    EXPECT_EQ(Texts(), (Lines{"text 2.5 2.5 a"}));

    // ENDDOC is recognised in small letters too. It ends the commands, and the line before it then
    // counts as the last one, so "b" is skipped along with "c" and "d".
    WriteFile("_print_.txt",
              {"PHYSICALWIDTH 10000", "PHYSICALHEIGHT 10000", "STARTDOC", "TEXTOUT 1 1 1 a",
               "TEXTOUT 1 1 1 b", "enddoc", "TEXTOUT 1 1 1 c", "TEXTOUT 1 1 1 d"});
    surface_->ClearCommands();
    eng::RenderDiagramPages(1);
    EXPECT_EQ(Texts(), (Lines{"text 2.5 2.5 a"}));
}

TEST_F(DiagramPagesTest, AHeadingOfTwoLinesDrawsTheSecondOneFontHeightHigher) {
    // The length 30 exceeds the 19 bytes of the text, so the whole text is taken. The marker
    // becomes two headings: the first stands at y = 500 x 2.5 = 1250, the second higher by the
    // font height of 100 pixels or 250 twips, at 1000.
    WriteDrawing(
        {"FONT 100 50 0 0 128 ＭＳ 明朝", "TEXTOUT 100 500 30 $$$5.2$$$断面検定表", "ENDPAGE"});
    Printer().ClearCommands();
    eng::RenderDiagramPages(1);
    EXPECT_EQ(Texts(),
              (Lines{"text 250 1250 3.3.1. 断面検定表（梁）", "text 250 1000 3.3. 梁の設計"}));
}

TEST_F(DiagramPagesTest, TheScaleFitsThePageToThePrintableAreaKeepingItsProportions) {
    struct Case {
        Lines header;
        float scale;
    };
    // A printable area of 4800 x 6800 pixels.
    const Case cases[] = {
        {{"PHYSICALWIDTH 4960", "PHYSICALHEIGHT 7016"}, std::min(4800.f / 4960.f, 6800.f / 7016.f)},
        {{"PHYSICALWIDTH 4960"}, 4800.f / 4960.f},  // one size missing: the other axis decides
        {{"PHYSICALHEIGHT 7016", "PHYSICALWIDTH 0"}, 6800.f / 7016.f},
    };
    // With both sizes the smaller ratio wins: 4800/4960 is about 0.968 and 6800/7016 about 0.969,
    // so the width decides. A size of 0 counts as missing, and the third case therefore follows
    // the height alone.
    for (const Case& c : cases) {
        Lines lines = c.header;
        lines.insert(lines.end(), {"STARTDOC", "TEXTOUT 1000 1000 1 x", "ENDDOC"});
        WriteFile("_print_.txt", lines);
        StartPrinter(4800 * 2.4f, 6800 * 2.4f);
        eng::RenderDiagramPages(1);
        EXPECT_FLOAT_EQ(eng::diagramPages().DiagramScale, c.scale);
    }
}

TEST_F(DiagramPagesTest, APageWithoutAnySizeDrawsNothingAndSaysSo) {
    auto ui = std::make_unique<platform::HeadlessUi>();
    // SetUi takes over the object, so a plain pointer is kept to read the messages; it is valid
    // while this UI stays installed.
    platform::HeadlessUi* shown = ui.get();
    platform::SetUi(std::move(ui));
    WriteFile("_print_.txt", {"DPI 600", "PHYSICALWIDTH 0", "STARTDOC", "STARTPAGE",
                              "LINETO 100000 100000", "TEXTOUT 1 1 1 x", "ENDPAGE", "ENDDOC"});
    Printer().ClearCommands();
    eng::RenderDiagramPages(1);
    EXPECT_TRUE(Drawn().empty());
    ASSERT_EQ(shown->Shown().size(), 1u);
    EXPECT_NE(shown->Shown()[0].text.find("PHYSICALWIDTH"), std::string::npos);
    EXPECT_EQ(eng::lineEngine().DiagramPageOpen, 0);
}

TEST_F(DiagramPagesTest, AMalformedNumberEndsThePrintRun) {
    // ENDPAGE follows so that MOVETO is not the skipped last line; otherwise the "x" would not be
    // read and no error raised.
    WriteDrawing({"MOVETO 10 x", "ENDPAGE"});
    Printer();
    try {
        eng::RenderDiagramPages(1);
        FAIL() << "no error";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kTypeMismatch);
    }
}

// Pages 1..13, each with a text "page n"; the six markers head pages 1, 3, 5, 8, 10 and 12.
Lines SectionedBody() {
    const std::map<int, std::string> markers{{1, "$$$4.1$$$鉛直"},  {3, "$$$4.2$$$水平"},
                                             {5, "$$$5.1$$$柱"},    {8, "$$$5.2$$$梁"},
                                             {10, "$$$5.3$$$長期"}, {12, "$$$5.4$$$短期"}};
    Lines body;
    for (int page = 1; page <= 13; ++page) {
        body.push_back("STARTPAGE");
        auto m = markers.find(page);
        // The length is that of the CP932 text: the first marker has 9 bytes of code and 2
        // characters of 2 bytes, 13 in all, where UTF-8 would give 15.
        if (m != markers.end())
            body.push_back("TEXTOUT 10 10 " + std::to_string(core::Utf8ToCp932(m->second).size()) +
                           " " + m->second);
        // A length of 7 suits both "page 1" with 6 bytes and "page 13" with 7.
        body.push_back("TEXTOUT 10 20 7 page " + std::to_string(page));
        body.push_back("ENDPAGE");
    }
    return body;
}

TEST_F(DiagramPagesTest, TheIndexGivesEachSectionItsPagesAndIsWrittenForInspection) {
    WriteDrawing(SectionedBody());
    eng::BeginDiagramPages();
    const auto& d = eng::diagramPages();
    // An entry is the page on which a section's marker stands, and the next entry is where the
    // following section begins; the last entry closes section six.
    EXPECT_EQ(d.DiagramCommandPages,
              (std::array<int32_t, 7>{1, 3, 5, 8, 10, 12, eng::kDiagramLastPage}));
    // The body has 13 x 3 + 6 = 45 lines. Each line is indexed with the page it belongs to, and
    // lines before the first STARTPAGE have page 0.
    EXPECT_EQ(d.DiagramLineIndex.size(), 3 + SectionedBody().size() + 1 + 11);
    EXPECT_EQ(d.DiagramLineIndex[2], 0);  // STARTDOC
    EXPECT_EQ(d.DiagramLineIndex[3], 1);  // the first STARTPAGE
    const Lines index = FileLines((appDir_ / "_PrintD_.txt").string());
    ASSERT_EQ(index.size(), 3 + SectionedBody().size());  // up to ENDDOC
    EXPECT_EQ(index[0], " 0   PHYSICALWIDTH 10000");
    EXPECT_EQ(index[3], " 1   STARTPAGE");
    EXPECT_EQ(index.back(), " 13   ENDPAGE");
}

TEST_F(DiagramPagesTest, OnlyTheChosenSectionsAfterChapter3AreDrawn) {
    WriteDrawing(SectionedBody());
    Printer();
    eng::BeginDiagramPages();
    auto& c = eng::printChoices();
    // Only entry 4 takes effect. Its marker is on page 10 and the next section starts on page 12,
    // so pages 10 and 11 are drawn.
    c.DiagramSectionsChosen = {0, 0, 1, 1, 1, 0};  // 2 and 3 belong to chapter 3
    c.PrintSectionGroups[2] = -1;
    surface_->ClearCommands();
    eng::PrintDiagramSections();
    Lines texts;
    // Two cuts remove the kind and both coordinates: "text 25 50 page 10" becomes "50 page 10" and
    // then "page 10".
    for (const std::string& t : Texts()) texts.push_back(t.substr(t.find(' ', 5) + 1));
    for (std::string& t : texts) t = t.substr(t.find(' ') + 1);
    EXPECT_EQ(texts, (Lines{"5.1. 長期", "5. 断面検定比図", "page 10", "page 11"}));
    EXPECT_EQ(c.PrintSectionGroups[2], 0);  // the first page went on the current page
    const Lines drawn = Drawn();
    // Two pages need one eject, since the flag set above lets the first use the current page.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "newpage"), 1);
}

TEST_F(DiagramPagesTest, ARangeDrawsItsPagesWithTheFontInForceAndRegistersItsSummaryItem) {
    WriteDrawing({"STARTPAGE", "FONT 50 25 0 0 128 A", "PEN 0 9 0", "TEXTOUT 1 1 1 a", "ENDPAGE",
                  "STARTPAGE", "FONT 100 50 0 0 128 B", "TEXTOUT 1 1 1 b", "ENDPAGE", "STARTPAGE",
                  "LINETO 1 1", "ENDPAGE"});
    Printer();
    eng::BeginDiagramPages();
    std::vector<std::string> registered;
    auto& e = eng::lineEngine();
    // Both hooks write to a local vector by reference, so they must not be called after the test
    // body ends.
    e.RegisterSummaryItemFirst = [&](int16_t item) {
        registered.push_back("first " + std::to_string(item));
    };
    e.RegisterSummaryItemLast = [&](int16_t item) {
        registered.push_back("last " + std::to_string(item));
    };
    surface_->ClearCommands();
    int16_t flag = -1;
    // The range starts at page 2, so the text "a" does not appear. The flag is passed by
    // reference: it comes in as -1 and is returned as 0.
    eng::RenderDiagramFile(1, 2, 3, flag, 67);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Texts(), (Lines{"text 2.5 2.5 b"}));
    EXPECT_EQ(eng::diagramPages().DiagramFont.Face, "B");
    EXPECT_EQ(eng::diagramPages().DiagramPen.Width, 1);  // the PEN of page 1 did not run
    EXPECT_EQ(registered, (Lines{"first 67", "last 67"}));
}

TEST_F(DiagramPagesTest, CloseDiagramPageStartsAFreshPageOnlyAfterADiagramPage) {
    Printer();
    auto& e = eng::lineEngine();
    surface_->ClearCommands();
    // An eject needs both flags. The first call lacks the request and leaves the page marked open,
    // the second ejects and clears the mark, and the third finds nothing open.
    e.DiagramPageOpen = -1;
    eng::CloseDiagramPage();  // no diagrams requested for this run
    EXPECT_TRUE(Drawn().empty());
    eng::printChoices().DiagramsRequested = -1;
    eng::CloseDiagramPage();
    EXPECT_EQ(Drawn(), (Lines{"newpage"}));
    EXPECT_EQ(e.DiagramPageOpen, 0);
    eng::CloseDiagramPage();
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(DiagramPagesTest, HeadingMarkersBecomeTheReportsHeadingsAndContentsEntries) {
    eng::lineEngine().CurrentPageNumber = 8;  // page 7 is being drawn
    struct Case {
        const char* text;
        const char* drawn;
        Lines entries;
    };
    // The numbers are mapped, not copied: 5.2 becomes 3.3.1 and 5.3 becomes 5.1. Where a marker
    // opens a chapter as well, the drawn text has the section first and the chapter after a line
    // break, while the contents list has the chapter first. Only markers of chapters 4 and 5 with
    // an entry here reach the contents; 4.1.2 is too deep for one.
    const Case cases[] = {
        {"plain", "plain", {}},
        {"$$$3.6.5$$$基礎反力図", "3.6.6. 基礎反力図", {}},
        {"$$$5$$$柱", "3.2. 柱の設計", {}},
        {"$$$5.1$$$x", "3.2.1. 断面検定表（柱）", {}},
        {"$$$5.2$$$x", "3.3.1. 断面検定表（梁）\r\n3.3. 梁の設計", {}},
        {"$$$4.1$$$鉛直荷重時応力", "4.1. 鉛直荷重時応力", {" ４．１  鉛直荷重時応力"}},
        {"$$$4$$$応力図", "4. 応力図", {"４．  応力図"}},
        {"$$$5.3$$$長期", "5.1. 長期\r\n5. 断面検定比図", {"５．断面検定比図", " ５．１  長期"}},
        {"$$$5.4$$$短期", "5.2. 短期", {" ５．２  短期"}},
        {"$$$4.1.2$$$細目", "4.1.2. 細目", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& d = eng::diagramPages();
        // The lists grow with each heading, so they are emptied before each case.
        d.DiagramTitles.clear();
        d.DiagramTitlePages.clear();
        EXPECT_EQ(eng::TranslateDiagramHeading(c.text), c.drawn);
        EXPECT_EQ(d.DiagramTitles, c.entries);
        EXPECT_EQ(d.DiagramTitlePages, std::vector<int16_t>(c.entries.size(), 7));
    }
}

TEST_F(DiagramPagesTest, TheContentsEntriesGrowBeyond31) {
    Lines body;
    // The marker's 9 bytes and "abc" make the length 12. ENDPAGE after the loop takes the place of
    // the skipped last line, so that all 40 headings count.
    for (int i = 0; i < 40; ++i) body.push_back("TEXTOUT 1 1 12 $$$4.1$$$abc");
    body.push_back("ENDPAGE");
    WriteDrawing(body);
    Printer();
    eng::RenderDiagramPages(1);
    EXPECT_EQ(eng::diagramPages().DiagramTitleCount(), 40);
    eng::BeginDiagramPages();
    EXPECT_EQ(eng::diagramPages().DiagramTitleCount(), 0);
}

TEST_F(DiagramPagesTest, AContentsLineIsTheTitleOverDashesWithThePageWhenAsked) {
    // The title has 1 + 6 + 2 + 4 = 13 bytes in CP932, so 76 dashes fill it to 89. A blank line
    // follows each entry, hence four held lines for two calls. The page number is added beyond the
    // 89 bytes when the option is set.
    eng::WriteContentsLine(" ４．１  鉛直", 12);
    eng::lineEngine().PrintOptions[2] = 1;
    eng::WriteContentsLine("x", 123);
    const Lines held = Held();
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held[0], " ４．１  鉛直" + std::string(89 - 13, '-'));
    EXPECT_EQ(core::ByteLength(held[0]), 89);
    EXPECT_EQ(core::TrimRight(held[1]), "");
    EXPECT_EQ(held[2], "x" + std::string(88, '-') + "  123");
}

}  // namespace
