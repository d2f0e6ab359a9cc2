/*
 * Report lines are followed from the calls that build them to the place where they end up.
 * PutReportText and EndReportLine fill the held block, and FlushReportBlock sends it to a work
 * file or to the printer, where RenderMarkupLine turns the "~" codes into fonts and strokes. Tests
 * accordingly look at Held(), at the lines of the closed file, or at the commands on the recording
 * surface. The engine is one global object that the fixture resets around each test. StartFileRun
 * or StartPrinter has to come before the first output that is meant to reach a file or paper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "core/message_log.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

class LineEngineTest : public EngineFixture {};

TEST_F(LineEngineTest, TextsArePlacedByCharacterAndClippedAtTheLastColumn) {
    eng::PutReportText("abc");
    eng::PutReportText("日本");
    // The column counts characters, not bytes or printed width: 3 letters and 2 wide characters
    // make 5.
    EXPECT_EQ(eng::lineEngine().ReportColumn, 5);
    eng::EndReportLine("x");
    EXPECT_EQ(Held(), Lines{"abc日本x"});
    EXPECT_EQ(core::app().ReportLineNumber, 2);

    // Past the last column nothing is placed and nothing is raised.
    eng::PutReportText(std::string(198, '.'));
    // After 198 dots two places are left, so "あい" takes characters 199 and 200 and "う" is dropped,
    // as are the texts after it.
    eng::PutReportText("あいう");
    eng::PutReportText("far beyond");
    eng::EndReportLine("more");
    const std::string line = eng::lineEngine().ReportBlockLines.back();
    EXPECT_EQ(core::CharCount(line), 200);
    EXPECT_EQ(core::TrimRight(line), std::string(198, '.') + "あい");
}

// A line given whole to EndReportLine is the line built by placing the same text first: cut
// after the last column by characters, whatever their sizes, and filled with blanks.
TEST_F(LineEngineTest, ALineGivenWholeIsTheLineBuiltByPlacingItsText) {
    const std::string lone = "\x80";              // a continuation byte standing alone
    const std::string cut = "\xE6\x97";           // a three-byte character missing its last byte
    const std::string four = "\xF0\x9F\x98\x80";  // a four-byte character
    // The lengths lie around the limit of 200 characters: after 199 letters one wide character
    // still fits and a second is cut, after 200 none fits. The broken byte sequences are there
    // because both ways must also agree on what counts as one character when the UTF-8 is not
    // valid.
    const std::vector<std::string> texts = {
        "",
        "abc",
        "  indented ~A2~B markup",
        std::string(199, 'x') + "日",
        std::string(200, 'x') + "日",
        std::string(199, 'x') + "日本",
        std::string(201, 'y'),
        std::string(197, ' ') + "│─┼",
        "│" + std::string(40, ' ') + "12.345│" + std::string(160, '-') + "│ tail",
        std::string(100, ' ') + "表の見出し" + std::string(100, ' '),
        "a" + lone + "b" + four + "c" + lone + lone,
        std::string(15, 'z') + cut,
        four + four + std::string(198, 'w'),
        "ｱｲｳ half-width kana ≦ 1.0 OK",
    };
    for (const std::string& text : texts) {
        eng::EndReportLine(text);
        // The raw line is taken instead of Held(), which trims the end and would hide a difference
        // in the filling blanks.
        const std::string whole = eng::lineEngine().ReportBlockLines.back();
        eng::PutReportText(text);
        eng::EndReportLine("");
        EXPECT_EQ(whole, eng::lineEngine().ReportBlockLines.back()) << text;
        EXPECT_EQ(eng::lineEngine().ReportColumn, 0);
    }
}

TEST_F(LineEngineTest, FileLinesKeepTheirMarkupAndTheWidestLineCountsNoCodes) {
    StartFileRun();
    eng::EndReportLine("m~A2~B");
    eng::EndReportLine("ab   ");
    eng::FlushReportBlock();
    // Both lines measure 3: "m2" without its codes and "ab" without its trailing blanks, each with
    // the leading blank that a file line gets.
    EXPECT_EQ(eng::lineEngine().WidestReportLine, 3);
    eng::WriteToFile3("large");
    // Closing with true adds three empty lines to the two files that were written to, while the
    // unused third stays empty. Closing with false adds nothing.
    eng::CloseReportFiles(true);
    EXPECT_EQ(FileLines(eng::lineEngine().ReportFilePath), (Lines{" m~A2~B", " ab", "", "", ""}));
    EXPECT_EQ(FileLines(eng::lineEngine().LargeRatioFilePath), (Lines{" large", "", "", ""}));
    EXPECT_TRUE(FileLines(eng::lineEngine().ReportFilePathT).empty());
}

// The widest line is counted in columns: wide characters of three bytes count two, codes none.
TEST_F(LineEngineTest, TheWidestLineIsCountedInColumnsWhateverTheBytes) {
    StartFileRun();
    // The value is a running maximum, so the order of the steps matters: "~A~B~C~Dab" measures 3
    // and leaves 9 standing, "│ab" measures 5 and leaves 11. The last text has six wide
    // characters, 12 columns and the leading blank, thus 13.
    const std::vector<std::pair<std::string, int16_t>> steps = {
        {"│││", 7},          // nine bytes, six columns (with the leading blank, seven)
        {"abcdefgh", 9},     // fewer bytes than the frame line, more columns
        {"~A~B~C~Dab", 9},   // more bytes, but the codes take no column
        {"ｱｲｳｴｵｶｷｸｹｺ", 11},  // thirty bytes, ten one-column characters
        {"│ab", 11},        {"全角全角全角", 13},
    };
    for (const auto& [text, widest] : steps) {
        eng::EndReportLine(text);
        // The width is read after a flush, for which reason each step sends its line to the file
        // first.
        eng::FlushReportBlock();
        EXPECT_EQ(eng::lineEngine().WidestReportLine, widest) << text;
    }
    eng::CloseReportFiles(false);
}

TEST_F(LineEngineTest, AFullBlockGoesToTheFileAtOnce) {
    StartFileRun();
    for (int i = 0; i < 300; ++i) eng::EndReportLine("line " + std::to_string(i));
    // The test itself does not flush, so the empty block shows that the engine wrote it out when
    // it was full.
    EXPECT_TRUE(eng::lineEngine().ReportBlockLines.empty());
    eng::CloseReportFiles(false);
    const Lines lines = FileLines(eng::lineEngine().ReportFilePath);
    ASSERT_EQ(lines.size(), 300u);
    EXPECT_EQ(lines.back(), " line 299");
}

TEST_F(LineEngineTest, CheckLinesEndTheLineWithTheirStandardText) {
    struct Case {
        // The check is stored as a function because it ends the current line; it may run only
        // after "v" has been placed.
        std::function<int16_t()> check;
        std::string text;
        int16_t failed;
    };
    // A value equal to its limit passes. A limit of 0 means that there is nothing to judge: the
    // line ends without text and counts as passed. In the span ratio the number is the divisor, so
    // l/400 satisfies l/300 and l/250 does not, the sign is ignored, and a ratio of 0 fails
    // without naming the limit.
    const std::vector<Case> cases{
        {[] { return eng::CheckRatioLine(1.0f); }, "≦ 1.0 OK", 0},
        {[] { return eng::CheckRatioLine(1.01f); }, "＞ 1.0 ~RNG !!!!!~S", 1},
        // A ratio of a force against the usual sense (an upward load) is judged by its size.
        {[] { return eng::CheckRatioLine(-1.0f); }, "≦ 1.0 OK", 0},
        {[] { return eng::CheckRatioLine(-8.2f); }, "＞ 1.0 ~RNG !!!!!~S", 1},
        {[] { return eng::CheckLimitLine(3, 0); }, "", 0},
        // A deflection of nothing is within its limit.
        {[] { return eng::CheckLimitLine(0, 2.5f); }, "≦ 2.50 OK", 0},
        {[] { return eng::CheckLimitLine(2.6f, 2.5f); }, "＞ 2.50 ~RNG !!!!!~S", 1},
        {[] { return eng::CheckLimitLine(2.5f, 2.5f); }, "≦ 2.50 OK", 0},
        {[] { return eng::CheckSpanRatioLine(-400, 300); }, "≦ l/300 OK", 0},
        {[] { return eng::CheckSpanRatioLine(250, 300); }, "＞ l/300 ~RNG !!!!!~S", 1},
        {[] { return eng::CheckSpanRatioLine(0, 300); }, "~RNG !!!!!~S", 1},
        {[] { return eng::CheckSpanRatioLine(250, 0); }, "", 0},
        {[] { return eng::CheckMinRatioLine(1.0f); }, "≧ 1.0 OK", 0},
        {[] { return eng::CheckMinRatioLine(0.99f); }, "＜ 1.0 ~RNG !!!!!~S", 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        eng::PutReportText("v");
        EXPECT_EQ(cases[i].check(), cases[i].failed) << i;
        // The last held line is "v" and the verdict; the "v" is cut off, then the blanks between
        // them.
        EXPECT_EQ(core::Trim(core::TrimRight(Held().back()).substr(1)), cases[i].text) << i;
    }
    // The figure-text twin collects its text instead of ending a line.
    EXPECT_EQ(eng::CheckRatioFigureText(2), 1);
    // The text goes into the figure list with a leading blank, and the next call starts an entry
    // of its own.
    EXPECT_EQ(eng::lineEngine().FigureTextList[0], " ＞ 1.0 ~RNG !!!!!~S");
    EXPECT_EQ(eng::CheckRatioFigureText(-9.52f), 1);
    EXPECT_EQ(eng::lineEngine().FigureTextList[1], " ＞ 1.0 ~RNG !!!!!~S");
}

TEST_F(LineEngineTest, FigureTextsCollectGrowAndComeOutOneBlockEach) {
    // AppendFigureText extends the entry being built and AddReportFigureRef adds its text and
    // completes it, so these three calls give the single entry "abc". The loop adds 200 more, 201
    // in all.
    eng::AppendFigureText("a");
    eng::AppendFigureText("b");
    eng::AddReportFigureRef("c");
    for (int i = 1; i < 201; ++i) eng::AddReportFigureRef(std::to_string(i));
    auto& e = eng::lineEngine();
    EXPECT_EQ(e.FigureTextCount, 201);
    EXPECT_EQ(e.FigureTextList[0], "abc");
    EXPECT_EQ(e.FigureTextList[200], "200");
    // Collecting needs no open file; the run is started just before the texts are put out.
    StartFileRun();
    eng::EmitFigureText();
    // Emitting empties the list and leaves no line held, since each text was flushed as its own
    // block.
    EXPECT_EQ(e.FigureTextCount, 0);
    EXPECT_TRUE(e.ReportBlockLines.empty());
    eng::CloseReportFiles(false);
    EXPECT_EQ(FileLines(e.ReportFilePath).size(), 201u);
}

TEST_F(LineEngineTest, UserTextCannotCarryMarkup) {
    StartFileRun();
    // The 2 is the indent. A "~" in the text becomes the wide "～", which the renderer does not
    // take for a code, and the tab becomes four blanks.
    core::OutputTextLines("a~Ab~R\tc", 2);
    EXPECT_EQ(Held(), Lines{"  a～Ab～R    c"});
    EXPECT_EQ(eng::EscapeMarkup("~~"), "～～");
}

// ---- on paper

TEST_F(LineEngineTest, MarkupIsRenderedAtByteColumns) {
    auto& p = StartPrinter();
    const float margin = 10 * eng::lineEngine().PrintCharWidth[1];
    EXPECT_EQ(eng::lineEngine().PrintLineHeight, kLine);
    EXPECT_EQ(eng::lineEngine().PrintCharWidth[0], kColumn);
    // The position is noted before rendering because the line moves CurrentY on by its height.
    const float y = p.CurrentY;
    p.ClearCommands();
    eng::RenderMarkupLine("m~A2~B x");
    const Lines texts = p.Commands("text");
    ASSERT_EQ(texts.size(), 3u);
    using platform::FormatRecorded;
    // With a column of 96 twips, "m" stands at the margin, the exponent at margin + 96 and 19.2
    // twips higher in 0.7 x 9.6 = 6.72 points, and the rest at margin + 192. The small exponent
    // still takes a full column, so that columns of a table stay aligned.
    EXPECT_EQ(texts[0], "text " + FormatRecorded(margin) + " " + FormatRecorded(y) + " m");
    EXPECT_EQ(texts[1], "text " + FormatRecorded(margin + kColumn) + " " +
                            FormatRecorded(y - 0.1f * kLine) + " 2");
    // The text after the exponent continues one column after "m" and its exponent.
    EXPECT_EQ(texts[2],
              "text " + FormatRecorded(margin + 2 * kColumn) + " " + FormatRecorded(y) + "  x");
    EXPECT_NE(std::find(p.Commands().begin(), p.Commands().end(),
                        "font ＭＳ ゴシック " + FormatRecorded(9.6f * 0.7f) + " esc 0"),
              p.Commands().end());
    // The raised text must not shift the next line: the position is exactly one pitch lower and
    // the font is back at 9.6 points.
    EXPECT_EQ(p.CurrentY, y + kLine);
    EXPECT_EQ(p.CurrentFont().size, 9.6f);
}

// A table's vertical rules run on from line to line: each box character's vertical arm is a
// rule over its glyph reaching the edge of the line's cell (the line pitch), so that the rules
// of consecutive lines meet; the texts are printed as they were, where they were.
TEST_F(LineEngineTest, BoxDrawingRulesOfConsecutiveLinesMeet) {
    auto& p = StartPrinter();
    const float margin = 10 * eng::lineEngine().PrintCharWidth[1];
    const float y = p.CurrentY;
    p.ClearCommands();
    const Lines table = {"┌─┬─┐", "│ａ│ｂ│", "├─┼─┤", "│ｃ│ｄ│", "└─┴─┘"};
    for (const std::string& line : table) eng::RenderMarkupLine(line);
    EXPECT_EQ(Pages()[0], table);
    using platform::FormatRecorded;
    EXPECT_EQ(p.Commands("text")[1],
              "text " + FormatRecorded(margin) + " " + FormatRecorded(y + kLine) + " │ａ│ｂ│");
    // The rules by their column: the spans they cover, which must join into one from the
    // middle of the first line to the middle of the last.
    std::map<std::string, std::vector<std::pair<float, float>>> rules;
    for (const std::string& c : p.Commands("line")) {
        std::istringstream in(c.substr(5));
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        in >> x0 >> y0 >> x1 >> y1;
        // Only vertical arms are drawn as rules. The horizontal strokes come from the glyphs in
        // the printed text.
        ASSERT_EQ(x0, x1) << c << " is no vertical";
        // The position as text is the key, which matches the recorded form and avoids comparing
        // floats.
        rules[FormatRecorded(x0)].push_back({y0, y1});
    }
    ASSERT_EQ(rules.size(), 3u) << "one rule per column of box characters";
    const float cell = 2 * kColumn;
    // Box characters and letters are two byte columns wide, so the rules stand at columns 0, 4 and
    // 8, each in the middle of its cell, 96 twips to the right of the column.
    for (int column : {0, 4, 8}) {
        // operator[] makes an empty entry when no rule lies at this position; the check that
        // follows reports that before front() is used.
        auto& spans = rules[FormatRecorded(margin + column * kColumn + cell / 2)];
        ASSERT_FALSE(spans.empty()) << column;
        std::sort(spans.begin(), spans.end());
        // The corners have one arm: "┌" runs from its middle down, at y + 96, and "└" from its top
        // to its middle, at y + 768 + 96 = y + 864. In between, a span must begin where the one
        // before it ended.
        EXPECT_FLOAT_EQ(spans.front().first, y + kLine / 2);
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_FLOAT_EQ(spans[i].first, spans[i - 1].second);
        EXPECT_FLOAT_EQ(spans.back().second, y + 4 * kLine + kLine / 2);
    }
    EXPECT_EQ(p.CurrentY, y + 5 * kLine);
}

TEST_F(LineEngineTest, ColourCodesAndStrayCodesPrintNothingAndNeverStopTheRun) {
    auto& p = StartPrinter();
    p.ClearCommands();
    eng::RenderMarkupLine("＞ 1.0 ~RNG !!!!!~S");
    eng::RenderMarkupLine("~ZOK~Z");
    eng::RenderMarkupLine("a~Ab");      // an opener without its closing code
    eng::RenderMarkupLine("x~By~Qz~");  // a closing code alone, an unknown code, a last "~"
    // Colour codes vanish without splitting the text, as the first line shows. An opener that is
    // not closed is printed as it stands, "~A", and the run goes on. Lone closing codes, unknown
    // codes and a final "~" only divide the text.
    EXPECT_EQ(Pages()[0], (Lines{"＞ 1.0 NG !!!!!", "OK", "a", "~A", "b", "x", "y", "z"}));
    // Four lines give one message: the unclosed opener is reported, the other stray codes are not.
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F9999");
    EXPECT_EQ(p.CurrentFont().size, 9.6f);
}

TEST_F(LineEngineTest, ARootSignIsDrawnInFourStrokes) {
    auto& p = StartPrinter();
    p.ClearCommands();
    // "~U" and "~V" enclose what stands under the root. The sign is a single polyline and the
    // blanks in front of the text, over which it is drawn, are kept.
    eng::RenderMarkupLine("~U  cos~V");
    ASSERT_EQ(p.Commands("polyline").size(), 1u);
    EXPECT_EQ(Pages()[0], Lines{"  cos"});
}

TEST_F(LineEngineTest, AFontSizeControlLineLastsUntilTheNextOne) {
    auto& p = StartPrinter();
    p.ClearCommands();
    // "~!" with a number sets the size and "~!" alone ends it. These control lines take no space
    // on paper.
    for (const char* line : {"~!7.5", "one", "two", "~!", "three"}) eng::EndReportLine(line);
    eng::FlushReportBlock();
    EXPECT_EQ(Pages()[0], (Lines{"one", "two", "three"}));
    const Lines fonts = p.Commands("font");
    // Two settings of 7.5 points belong to the two lines printed under it; "three" is back at the
    // report size with the full line pitch.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "font ＭＳ ゴシック 7.5 esc 0"), 2);
    EXPECT_EQ(eng::lineEngine().PrintLineHeight, kLine);
    EXPECT_EQ(eng::lineEngine().FontOverrideActive, 0);
}

TEST_F(LineEngineTest, ABlockStartsANewPageOnlyWhenItDoesNotFit) {
    // The block of 5 lines needs 960 twips, yet 6 line heights (1152) are too few and 8 (1536) are
    // enough: room at the foot of the page has to stay free as well.
    for (float left : {6.0f, 8.0f}) {
        auto& p = StartPrinter();
        p.CurrentY = eng::lineEngine().PrintPageHeight - left * kLine;
        p.ClearCommands();
        for (int i = 0; i < 5; ++i) eng::EndReportLine("row");
        eng::FlushReportBlock();
        const auto pages = Pages();
        if (left == 6.0f) {
            ASSERT_EQ(pages.size(), 2u) << left;
            // The old page is left empty, because the whole block moves and is not split.
            EXPECT_TRUE(pages[0].empty());
            EXPECT_EQ(pages[1].size(), 5u);
        } else {
            ASSERT_EQ(pages.size(), 1u) << left;
            EXPECT_EQ(pages[0].size(), 5u);
        }
    }
}

TEST_F(LineEngineTest, ABlockLongerThanAPageBreaksLineByLine) {
    StartPrinter(11906, 10 * kLine);
    for (int i = 0; i < 20; ++i) eng::EndReportLine("row " + std::to_string(i));
    eng::FlushReportBlock();
    const auto pages = Pages();
    // With at most 7 lines on a page of 10 line heights, 20 lines need at least three pages (7 + 7
    // + 6).
    ASSERT_GE(pages.size(), 3u);
    size_t printed = 0;
    for (const auto& page : pages) {
        EXPECT_LE(page.size(), 7u);  // one line height and more stays free at the foot
        printed += page.size();
    }
    EXPECT_EQ(printed, 20u);
}

TEST_F(LineEngineTest, NoPageIsStartedOnAPageThatHasJustBegun) {
    auto& p = StartPrinter();
    eng::EndReportLine("x");
    eng::NewPrinterPage(false);  // a page with a line on it ends
    ASSERT_EQ(p.Commands("newpage").size(), 1u);
    eng::NewPrinterPage(false);  // nothing printed since: nothing happens
    eng::CheckReportPageBreak();
    EXPECT_EQ(p.Commands("newpage").size(), 1u);
    // Above 5 line heights a page break is not worth a page either.
    eng::EndReportLine("y");
    eng::CheckReportPageBreak();
    // A page break is ignored while the position is above 5 x 192 = 960 twips.
    EXPECT_LT(p.CurrentY, 5 * kLine);
    EXPECT_EQ(p.Commands("newpage").size(), 1u);
}

TEST_F(LineEngineTest, PageMarksNumberPagesInModeTwoOnly) {
    auto& a = core::app();
    auto& e = eng::lineEngine();
    for (int16_t mode : {int16_t{2}, int16_t{1}}) {
        a.PageNumbering = mode;
        a.PageNumberPosition = 1;
        // On pages of 10 line heights the 12 rows spread over three pages, which is why three
        // marks are expected in both modes.
        auto& p = StartPrinter(11906, 10 * kLine);
        e.PageMarksEnabled = -1;
        e.PrintOptions[1] = 1;
        e.CurrentPageNumber = 5;
        std::vector<int16_t> lastPages;
        // The hook refers to this pass's vector and is set anew in the next pass, before anything
        // is printed.
        e.StampLastPages = [&](int16_t page) { lastPages.push_back(page); };
        for (int i = 0; i < 12; ++i) eng::EndReportLine("row");
        eng::FlushReportBlock();
        eng::NewPrinterPage(true);
        const Lines texts = p.Commands("text");
        // The mark is the part after the last blank of a recorded text, so the coordinates drop
        // out.
        Lines marks;
        for (const std::string& t : texts)
            if (t.find("Ｐ") != std::string::npos) marks.push_back(t.substr(t.rfind(' ') + 1));
        if (mode == 2) {
            EXPECT_EQ(marks, (Lines{"Ｐ5", "Ｐ6", "Ｐ7"}));
            // In mode 2 the hook is told the number of each page as it ends, and counting starts
            // from the 5 set above.
            EXPECT_EQ(lastPages, (std::vector<int16_t>{5, 6, 7}));
        } else {
            EXPECT_EQ(marks, (Lines{"Ｐ", "Ｐ", "Ｐ"}));
            EXPECT_EQ(e.CurrentPageNumber, 5);
        }
        // The fixture's hook supplies a fixed date and time, so the stamp can be searched for
        // literally; it appears once per page.
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) {
                                    return t.find("2026/01/02  03:04:05") != std::string::npos;
                                }),
                  3);
        EXPECT_EQ(p.Commands().back(), "enddoc");
    }
}

TEST_F(LineEngineTest, LinesHeldAtTheEndArePrintedBeforeTheLastMarks) {
    auto& p = StartPrinter();
    eng::lineEngine().PageMarksEnabled = -1;
    core::app().PageNumbering = 1;
    eng::NewPrinterPage(false);  // not fresh at the start: a new page begins
    eng::EndReportLine("last line");
    // The eject above is cleared from the record, so that Pages()[0] is the page it began.
    p.ClearCommands();
    // Ending the document first prints the held line, then the page mark, and sends "enddoc" last.
    // In another order the line would be lost or stand below the mark.
    eng::NewPrinterPage(true);
    EXPECT_EQ(Pages()[0], (Lines{"last line", "Ｐ"}));
    EXPECT_EQ(p.Commands().back(), "enddoc");
}

TEST_F(LineEngineTest, ACancelledRunStopsAtTheNextLine) {
    StartPrinter();
    // This must follow StartPrinter, which sets the run active. The next EndReportLine then raises
    // the error that IsPrintCancel tells apart from real failures.
    core::app().PrintRunActive = 0;
    try {
        eng::EndReportLine("x");
        FAIL();
    } catch (const core::RunError& err) {
        EXPECT_TRUE(core::IsPrintCancel(err));
    }
}

TEST_F(LineEngineTest, LowSpoolSpaceEndsTheDocumentAndWaitsForRoom) {
    auto& p = StartPrinter();
    // The first two answers are too low and the third suffices, so the engine asks three times.
    // The limit thus lies above 5000000 and not above 7000000 bytes.
    std::vector<uint64_t> free{1000, 5000000, 7000000};
    size_t asked = 0;
    eng::lineEngine().SpoolFreeSpace = [&] {
        // The last answer is repeated if the engine asks more often, which keeps the index in
        // range and the wait finite.
        return std::optional<uint64_t>(free[std::min(asked++, free.size() - 1)]);
    };
    eng::EndReportLine("x");
    eng::FlushReportBlock();
    eng::NewPrinterPage(false);
    EXPECT_EQ(asked, 3u);
    // Ending the document takes the place of the page eject, so there is no "newpage" besides it.
    EXPECT_EQ(p.Commands("enddoc").size(), 1u);
    EXPECT_TRUE(p.Commands("newpage").empty());
}

TEST_F(LineEngineTest, FigureTextSizeIsTheLargestHalfPointThatFits) {
    auto& p = StartPrinter();
    core::plan().MaxGrid = 181;  // two columns fewer are measured on a large grid
    // Ten blanks are 100 twips per point wide.
    eng::FitTextScale(12, 850, 1, 9, 6, 10);
    EXPECT_EQ(p.CurrentFont().size, 8.0f);
    // Nothing fits into 10 twips, so the lower bound of 6 points is used.
    eng::FitTextScale(12, 10, 1, 9, 6, 10);
    EXPECT_EQ(p.CurrentFont().size, 6.0f);
    // With the third argument 0 the width is not looked at and the upper size of 9 points is set.
    eng::FitTextScale(12, 10, 0, 9, 6, 10);
    EXPECT_EQ(p.CurrentFont().size, 9.0f);
    EXPECT_EQ(eng::lineEngine().ReportFontSize, 9.0f);
}

TEST_F(LineEngineTest, WithoutAPrinterNothingIsPrinted) {
    EXPECT_FALSE(eng::CheckPrinter());
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "プリンタに問題があります。");
    // The same check passes once a printer is installed, so the message above came from its
    // absence.
    StartPrinter();
    EXPECT_TRUE(eng::CheckPrinter());
}

// ---- wrapped free text on paper. A page 25 letters wide leaves 10 bytes per line.

TEST_F(LineEngineTest, WrappedTextFollowsTheLineBreakRules) {
    StartPrinter(25 * kColumn);
    // The full stop would begin the second line, so it is left hanging after 10 bytes and the
    // first line has 12.
    eng::OutputWrappedText("あいうえお。かきく", 0);
    EXPECT_EQ(Held(), (Lines{"あいうえお。", "かきく"}));
    // This also drops the held lines, so that Held() shows just the text that follows.
    eng::ClearReportLine();
    // The opening bracket would fit as bytes 9 and 10 but may not end a line, so it moves on with
    // the text after it.
    eng::OutputWrappedText("あいうえ「かきく", 0);
    EXPECT_EQ(Held(), (Lines{"あいうえ", "「かきく"}));
    eng::ClearReportLine();
    // The indent counts against the limit: 10 - 2 leaves 8 letters for the first line.
    eng::OutputWrappedText("abcdefghijklmn", 2);
    EXPECT_EQ(Held(), (Lines{"  abcdefgh", "  ijklmn"}));
}

TEST_F(LineEngineTest, WrappingAlwaysEndsWhenTheIndentLeavesNoRoom) {
    StartPrinter(25 * kColumn);
    // The indent of 12 is beyond the limit of 10. Each line still takes one character, without
    // which the wrapping would make no progress and never end.
    eng::OutputWrappedText("あいう", 12);
    EXPECT_EQ(Held(), (Lines{"            あ", "            い", "            う"}));
    eng::ClearReportLine();
    StartPrinter(5 * kColumn);  // a limit below zero
    eng::OutputWrappedText("abc", 0);
    EXPECT_EQ(Held(), (Lines{"a", "b", "c"}));
}

// ---- paged tables on a page of 30 line heights

class PagedTable : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartPrinter(11906, 30 * kLine);
    }
    // Header "TOP", "HEAD" and the separator, which the first row group brings again.
    static void Begin() { eng::OutputTextRange({"TOP", "HEAD", "SEP", "END"}, 0, 2, 2, 3); }
    static void Group(int g, int rows) {
        // Each group starts with the separator. For the first one the header has already brought
        // it, and the tests expect it once, not twice.
        eng::OutputHeading("SEP");
        for (int r = 0; r < rows; ++r)
            eng::OutputHeading("row " + std::to_string(g) + "." + std::to_string(r));
    }
    // Header, separator and foot lines are left out, so that rows can be counted across pages.
    static Lines Rows(const Lines& page) {
        Lines rows;
        for (const std::string& t : page)
            if (t.compare(0, 4, "row ") == 0) rows.push_back(t);
        return rows;
    }
};

TEST_F(PagedTable, AFirstGroupThatDoesNotFitMovesToTheNextPageWithTheHeader) {
    surface_->CurrentY = eng::lineEngine().PrintPageHeight - 5 * kLine;
    eng::EndReportLine("before");
    // The line must be on paper before the table begins, as the table decides by the position
    // reached. Of the 5 line heights 4 are then left, too few for the header, the separator, two
    // rows and the closing rule.
    eng::FlushReportBlock();
    Begin();
    Group(1, 2);
    eng::OutputHeading("END");
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], Lines{"before"});
    EXPECT_EQ(pages[1], (Lines{"TOP", "HEAD", "SEP", "row 1.0", "row 1.1", "END"}));
}

TEST_F(PagedTable, EveryPageOfALongTableHasTheHeaderAtTheTopAndTheRuleAtTheFoot) {
    Begin();
    for (int g = 0; g < 30; ++g) Group(g, 2);
    eng::OutputHeading("END");
    eng::NewPrinterPage(true);
    // Pages() opens a new entry at "enddoc" too, so empty entries at the end are no printed pages
    // and are removed before the checks.
    auto pages = Pages();
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    ASSERT_GE(pages.size(), 3u);
    size_t rows = 0;
    for (const Lines& page : pages) {
        ASSERT_GE(page.size(), 4u);
        EXPECT_EQ(page[0], "TOP");
        EXPECT_EQ(page[1], "HEAD");
        EXPECT_EQ(page[2], "SEP");
        EXPECT_EQ(page.back(), "END");
        EXPECT_LE(page.size(), 28u);
        rows += Rows(page).size();
    }
    // 30 groups of 2 rows: the sum shows that no page change loses a row or repeats one.
    EXPECT_EQ(rows, 60u);
}

TEST_F(PagedTable, AGroupTallerThanAPageIsPrintedAnyway) {
    Begin();
    // 70 rows cannot fit on a page of 30 line heights, so this group has to be split, and its rows
    // must still come out in order.
    Group(1, 70);
    Group(2, 2);
    eng::OutputHeading("END");
    eng::NewPrinterPage(true);
    Lines rows;
    for (const Lines& page : Pages())
        for (const std::string& r : Rows(page)) rows.push_back(r);
    ASSERT_EQ(rows.size(), 72u);
    for (int r = 0; r < 70; ++r)
        EXPECT_EQ(rows[static_cast<size_t>(r)], "row 1." + std::to_string(r));
    // The held lines stay bounded even for such a group: rows are printed before the group is
    // complete.
    EXPECT_LE(eng::lineEngine().TableHeldLines.size(), 40u);
}

TEST_F(PagedTable, InAFileTheTableIsWrittenAsItComes) {
    // SetUp has started a printer run, so the mode is switched afterwards. No work file is open;
    // the lines simply stay in the block, with no header repeated and the separator there once.
    core::app().PrintMode = 0;
    Begin();
    Group(1, 1);
    eng::OutputHeading("END");
    EXPECT_EQ(Held(), (Lines{"TOP", "HEAD", "SEP", "row 1.0", "END"}));
}

}  // namespace
