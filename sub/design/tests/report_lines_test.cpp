/*
 * Checks how report lines travel from text to output: buffered in the run's report state, then
 * sent to a recording printer or to an in-memory file channel. The tests choose the target with
 * StartPrinter or StartFile, add lines through the sub functions, and call OutputReportPage when
 * the buffered lines have to reach the target. Printer results are read back as recorded commands,
 * file results as split channel text, and intermediate results straight from the report state.
 * Page breaks, cancelling, the wording and verdict of limit checks and the heading list are
 * covered on the same shared run_.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/message_log.h"
#include "core/text.h"
#include "sub/design/report_lines.h"
#include "sub/design/tests/design_test_util.h"

namespace {

using designtest::DesignFixture;
using designtest::Texts;

class SubReportLines : public DesignFixture {};

// Lines of a memory channel.
std::vector<std::string> ChannelLines(const datafile::FileChannel& c) {
    // Relies on the last line ending in CR LF like the others, because the next start is taken as
    // two characters past the terminator found. An empty channel gives an empty list.
    std::vector<std::string> lines;
    const std::string& t = c.Text();
    size_t at = 0;
    while (at < t.size()) {
        const size_t end = t.find("\r\n", at);
        lines.push_back(t.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(SubReportLines, RaisedTextTakesOneCellOnPaperAndKeepsItsCodesInTheFile) {
    platform::RecordingSurface& p = StartPrinter();
    ASSERT_EQ(run_->report.PrintCellWidth, 96);  // half of "文" at 9.6 points
    p.ClearCommands();
    // The codes ~A and ~B split the line into three drawn pieces but take no cells themselves.
    // With 96 per cell the pieces start at 10 * 96 = 960, 11 * 96 = 1056 and 12 * 96 = 1152.
    sub::ReportLine(*run_, "m~A2~Bz");
    sub::OutputReportPage(*run_);
    const auto texts = Texts(p);
    ASSERT_EQ(texts.size(), 3u);
    // Cells 11, 12 and 13 after the margin of ten cells.
    EXPECT_EQ(texts[0], std::make_pair(std::string("960"), std::string("m")));
    EXPECT_EQ(texts[1], std::make_pair(std::string("1056"), std::string("2")));
    EXPECT_EQ(texts[2], std::make_pair(std::string("1152"), std::string("z")));

    datafile::FileChannel& file = StartFile();
    // The file keeps the codes as typed, puts one blank before the line and drops the three
    // trailing ones.
    sub::ReportLine(*run_, "m~A2~B   ");
    sub::OutputReportPage(*run_);
    EXPECT_EQ(ChannelLines(file), (std::vector<std::string>{sub::kPageMarker, " m~A2~B"}));
    EXPECT_EQ(std::string(sub::kPageMarker).size(), 77u);
}

TEST_F(SubReportLines, ColourCodesLeaveNoGapAndAStrayCloserIsReported) {
    platform::RecordingSurface& p = StartPrinter();
    p.ClearCommands();
    // The colour codes vanish without splitting the text, so the line arrives as one piece with
    // its two leading blanks intact.
    sub::ReportLine(*run_, "  ~RNG !!!!!~S");
    // A ~B with no ~A before it still splits the text: y lands one cell after x, at 960 + 96 =
    // 1056, and the error is shown as one box.
    sub::ReportLine(*run_, "x~By");
    sub::OutputReportPage(*run_);
    const auto texts = Texts(p);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].second, "  NG !!!!!");
    EXPECT_EQ(texts[1], std::make_pair(std::string("960"), std::string("x")));
    EXPECT_EQ(texts[2], std::make_pair(std::string("1056"), std::string("y")));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"致命的エラー F9999"});

    // While the report file is written the same line goes to the messages instead.
    StartFile();
    sub::RenderSubMarkupLine(*run_, "a~Bb");
    EXPECT_EQ(MessageLines(), std::vector<std::string>{"致命的エラー F9999"});
}

TEST_F(SubReportLines, LinesAreCutAtTheLastPositionWhileTheColumnGoesOn) {
    StartFile();
    // The column counts characters, 118 + 3 = 121, but only 120 are stored, so the third kana is
    // lost. The later "z" falls beyond the limit as well, and ReportLine then closes the line and
    // moves the line number to 2.
    sub::AppendReportText(*run_, std::string(118, '.'));
    sub::AppendReportText(*run_, "あいう");
    EXPECT_EQ(run_->report.ReportColumn, 121);
    sub::ReportLine(*run_, "z");
    ASSERT_EQ(run_->report.PageBuffer.size(), 1u);
    EXPECT_EQ(run_->report.PageBuffer[0], std::string(118, '.') + "あい");
    EXPECT_EQ(run_->report.ReportLineNumber, 2);
}

TEST_F(SubReportLines, TheHundredthLineFlushesBehindOneMarkerAndAnEmptyBufferWritesNone) {
    datafile::FileChannel& file = StartFile();
    for (int i = 1; i <= 100; ++i) sub::ReportLine(*run_, "line " + std::to_string(i));
    // The buffer is already empty here because the hundredth line flushed it. The explicit output
    // that follows must add nothing, which leaves 1 marker + 100 lines = 101.
    EXPECT_TRUE(run_->report.PageBuffer.empty());
    sub::OutputReportPage(*run_);
    const auto lines = ChannelLines(file);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], sub::kPageMarker);
    EXPECT_EQ(lines[1], " line 1");
    EXPECT_EQ(lines[100], " line 100");
    sub::ReportLine(*run_);
    sub::OutputReportPage(*run_);
    EXPECT_EQ(ChannelLines(file).back(), " ");  // a blank line is one blank
}

TEST_F(SubReportLines, ABlockThatDoesNotFitMovesWholeAndALongOneIsSplitWhereThePageEnds) {
    platform::RecordingSurface& p = StartPrinter();
    const float lh = run_->report.PrintLineHeight;
    // Leaves room for 20 lines, so the block of 30 cannot fit on the rest of the page.
    p.CurrentY = p.ScaleHeight() - 20 * lh;
    p.ClearCommands();
    for (int i = 0; i < 30; ++i) sub::ReportLine(*run_, "row" + std::to_string(i));
    sub::OutputReportPage(*run_);
    const auto& all = p.Commands();
    // The blank before the name is the separator inside the recorded command. Searching for "
    // row0" cannot hit row10 or row20, whose digits differ right after "row".
    auto firstRow = std::find_if(all.begin(), all.end(), [](const std::string& c) {
        return c.find(" row0") != std::string::npos;
    });
    auto lastRow = std::find_if(all.begin(), all.end(), [](const std::string& c) {
        return c.find(" row29") != std::string::npos;
    });
    ASSERT_NE(firstRow, all.end());
    ASSERT_NE(lastRow, all.end());
    // One page change before the first row and none between the first and last rows show that the
    // block moved as a whole.
    EXPECT_EQ(std::count(all.begin(), firstRow, std::string("newpage")), 1);
    EXPECT_EQ(std::count(firstRow, lastRow, std::string("newpage")), 0);

    // A block taller than a page goes out line by line, each page holding what fits.
    p.ClearCommands();
    // The cast drops a partly fitting line; ten lines more than this cannot share one page.
    const int perPage = static_cast<int>(p.ScaleHeight() / lh);
    for (int i = 0; i < perPage + 10; ++i) sub::ReportLine(*run_, "long" + std::to_string(i));
    sub::OutputReportPage(*run_);
    EXPECT_GE(p.Commands("newpage").size(), 1u);
    // Every page change adds one text of its own to the block's lines, hence the second term.
    EXPECT_EQ(p.Commands("text").size(),
              static_cast<size_t>(perPage + 10) + p.Commands("newpage").size());
}

TEST_F(SubReportLines, PageMarksFollowTheModeAndNoEmptyPageIsMade) {
    struct Case {
        int16_t mode;
        std::vector<std::string> marks;
    };
    // Mode 0 prints no mark, mode 1 the bare letter, and mode 2 the letter with a number counting
    // up from the CurrentPageNumber set below: 5, then 6.
    const Case cases[] = {{0, {}}, {1, {"Ｐ", "Ｐ"}}, {2, {"Ｐ5", "Ｐ6"}}};
    for (const Case& c : cases) {
        core::app().PageNumbering = c.mode;
        platform::RecordingSurface& p = StartPrinter();
        run_->report.CurrentPageNumber = 5;
        p.ClearCommands();
        // A page change on a page where nothing was printed since its set-up does nothing.
        run_->report.PageContentTop = core::ToLong(p.CurrentY);
        sub::CheckPageBreak(*run_, 0);
        EXPECT_TRUE(p.Commands().empty()) << c.mode;
        sub::ReportLine(*run_, "first page");
        sub::OutputReportPage(*run_);
        sub::CheckPageBreak(*run_, 0);
        sub::ReportLine(*run_, "second page");
        sub::OutputReportPage(*run_);
        // With 1 the check closes the document instead of starting another page, so two printed
        // pages give one newpage and one enddoc.
        sub::CheckPageBreak(*run_, 1);
        std::vector<std::string> marks;
        for (const auto& t : Texts(p))
            if (t.second.rfind("Ｐ", 0) == 0) marks.push_back(t.second);
        EXPECT_EQ(marks, c.marks) << c.mode;
        EXPECT_EQ(p.Commands("newpage").size(), 1u) << c.mode;
        EXPECT_EQ(p.Commands("enddoc").size(), 1u) << c.mode;
    }
}

TEST_F(SubReportLines, ARunOutOfSpoolSpaceEndsTheDocumentAndWaits) {
    platform::RecordingSurface& p = StartPrinter();
    int asked = 0;
    // The first two answers are too small and the third is enough, so the wait ends after exactly
    // three queries.
    run_->report.FreeSpace = [&asked] {
        ++asked;
        return std::optional<uint64_t>(asked < 3 ? 1000 : 7000000);
    };
    sub::ReportLine(*run_, "text");
    sub::OutputReportPage(*run_);
    p.ClearCommands();
    sub::CheckPageBreak(*run_, 0);
    EXPECT_EQ(p.Commands("enddoc").size(), 1u);
    EXPECT_TRUE(p.Commands("newpage").empty());
    EXPECT_EQ(asked, 3);
}

TEST_F(SubReportLines, ACancelledRunStopsAtTheNextLine) {
    StartPrinter();
    // A cleared flag makes ReportLine throw; IsPrintCancel tells this RunError apart from a real
    // failure.
    core::app().PrintRunActive = 0;
    try {
        sub::ReportLine(*run_, "x");
        FAIL() << "no cancel";
    } catch (const core::RunError& e) {
        EXPECT_TRUE(core::IsPrintCancel(e));
    }
}

TEST_F(SubReportLines, CheckLinesTakeLimitsBelowOneMillionthAsAbsent) {
    StartFile();
    struct Case {
        float value, limit;
        const char* text;
        int16_t failed;
    };
    // A limit of 5e-7 counts as absent, giving an empty line and no failure, while 5e-5 is still
    // checked although it prints as 0.00. A value equal to its limit passes.
    const Case limits[] = {
        {1e-5f, 5e-5f, " ≦ 0.00 OK", 0},  // the main program would take this limit as absent
        {1, 5e-7f, "", 0},
        {0, 2, " ≦ 2.00 OK", 0},  // no deflection is within the limit
        {2.5f, 2, " ＞ 2.00 ~RNG !!!!!~S", 1},
        {2, 2, " ≦ 2.00 OK", 0},
    };
    for (const Case& c : limits) {
        EXPECT_EQ(sub::SubCheckLimitLine(*run_, c.value, c.limit), c.failed) << c.text;
        EXPECT_EQ(core::TrimRight(run_->report.PageBuffer.back()), c.text);
    }
    // The value is the n of l/n, so larger is better: 400 passes against 300 and 299 fails. The
    // sign is ignored, and 0 fails with no comparison printed.
    const Case spans[] = {
        {400, 300, " ≦ l/300 OK", 0},
        {-400, 300, " ≦ l/300 OK", 0},
        {299, 300, " ＞ l/300 ~RNG !!!!!~S", 1},
        {0, 300, "  ~RNG !!!!!~S", 1},
        {10, 5e-7f, "", 0},
    };
    for (const Case& c : spans) {
        EXPECT_EQ(sub::SubCheckSpanRatioLine(*run_, c.value, c.limit), c.failed) << c.text;
        EXPECT_EQ(core::TrimRight(run_->report.PageBuffer.back()), c.text);
    }
    // Exactly 1.0 still passes; 1.01 is over.
    EXPECT_EQ(sub::SubCheckRatioLine(*run_, 1.0f), 0);
    EXPECT_EQ(sub::SubCheckRatioLine(*run_, 1.01f), 1);
    EXPECT_EQ(core::TrimRight(run_->report.PageBuffer.back()), " ＞ 1.0 ~RNG !!!!!~S");
    // A ratio of an upward load counts by its size, in the verdict as in the text.
    EXPECT_EQ(sub::SubCheckRatioLine(*run_, -1.5f), 1);
    EXPECT_EQ(core::TrimRight(run_->report.PageBuffer.back()), " ＞ 1.0 ~RNG !!!!!~S");
    EXPECT_EQ(sub::SubCheckRatioLine(*run_, -0.5f), 0);
    EXPECT_EQ(core::TrimRight(run_->report.PageBuffer.back()), " ≦ 1.0 OK");
}

TEST_F(SubReportLines, HeadingsAreListedWithTheirLineNumbersInFileModeOnly) {
    StartFile();
    sub::ReportLine(*run_, "a");
    sub::ReportHeadingLine(*run_, "3.4. head");
    EXPECT_EQ(run_->report.HeadingCount, 1);
    EXPECT_EQ(run_->report.HeadingTexts[0], "3.4. head");
    // The heading is the second line written, after "a", so its recorded number is 2.
    EXPECT_EQ(run_->report.HeadingLines[0], 2);
    StartPrinter();
    sub::ReportHeadingLine(*run_, "3.6. other");
    // The count stays at 1: the switch to the printer keeps the earlier entry, and the heading
    // printed there is not listed.
    EXPECT_EQ(run_->report.HeadingCount, 1);
}

}  // namespace
