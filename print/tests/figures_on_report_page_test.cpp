// The column, foundation and secondary-member figures inside a printer run: they write out the
// waiting report lines, draw beside them and leave every report line where it would stand
// without them; each reaches a PDF through the Qt back end with ink on its page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "platform/qt_backends.h"
#include "print/column_figure.h"
#include "print/foundation_figure.h"
#include "print/member_figure.h"
#include "print/tests/print_qt_app.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;

// linesBack has to equal the line count passed inside draw, because the bounds test works out the
// permitted height from it.
struct ReportPageFigure {
    const char* name;
    int16_t linesBack;  // how far up it reaches into the lines before it
    std::function<void()> draw;
};

// One figure of each kind, as the report and the sub program call them.
std::vector<ReportPageFigure> EveryReportPageFigure() {
    // The draw calls name no surface: they print on the line engine's Printer, so a printer must
    // be set before one of them runs. Adding an entry changes the 64 lines expected below, which
    // are 9 figures with 7 lines each and one closing line.
    return {
        {"column, axial force", 8, [] { print::DrawColumnFigure(print::kColumnFigureAxial, 8); }},
        {"column, wind", 8, [] { print::DrawColumnFigure(print::kColumnFigureAxialWind, 8); }},
        {"mat slab", 13, [] { print::DrawMatSlabFigure(13, print::kSlabTwoEdgesFixed); }},
        {"ground beam", 16, [] { print::DrawGroundBeamFigure(print::kGroundBeamContinuous, 16); }},
        {"sill", 14, [] { print::DrawSillFigure(print::kSillGeneral, 14); }},
        {"strip footing", 13, [] { print::DrawStripFootingFigure(print::kStripFootingPlain, 13); }},
        {"post", 12, [] { print::DrawPostFigure(51, 270, 120, 1, 12); }},
        {"horizontal member", 12,
         [] { print::DrawPurlinFigure(print::kPurlinBothPinnedLoaded, 364, 91, 1, 12); }},
        {"rafter", 12,
         [] { print::DrawRafterFigure(print::kRafterInnerSupport, 300, 100, 4, 12); }},
    };
}

class FiguresOnReportPage : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        core::app().PageNumbering = 0;  // no page marks among the texts
    }

    // Report lines, each figure after its block of lines when `withFigures`; returns the
    // printed report lines with their positions.
    std::vector<std::string> PrintPage(bool withFigures) {
        // Each call has to begin with an empty command list; otherwise the second page of a test
        // would also return the lines of the first.
        platform::RecordingSurface& s = StartPrinter();
        int line = 0;
        for (const ReportPageFigure& f : EveryReportPageFigure()) {
            // Seven lines are fewer than the reach of any figure here (8 to 16), so each figure
            // extends above the block printed just before it.
            for (int k = 0; k < 7; ++k) {
                // The running number makes each line's text unique, so a lost, doubled or swapped
                // line shows up in the comparison.
                eng::EndReportLine("                            行" + std::to_string(++line) +
                                   "  設計の結果 ＝ 12.3 kN");
            }
            if (withFigures) f.draw();
        }
        // This line follows the last figure and so shows whether that figure, too, left the print
        // position alone.
        eng::EndReportLine("                            最後の行");
        // Report lines wait in the block until something writes it out. Without figures nothing
        // else here asks for that, so the lines must be flushed before the commands are read.
        eng::FlushReportBlock();
        std::vector<std::string> lines;
        // Keeps the report lines, which all contain this character, and drops the figures' own
        // labels, so both runs can be compared directly.
        for (const std::string& c : s.Commands("text"))
            if (c.find("行") != std::string::npos) lines.push_back(c);
        EXPECT_TRUE(s.Commands("newpage").empty()) << "one page";
        return lines;
    }
};

TEST_F(FiguresOnReportPage, KeepEveryLineWhereItStandsWithoutThem) {
    const std::vector<std::string> plain = PrintPage(false);
    // Counted before the second run, after which the surface holds the strokes of the figures.
    const size_t plainInk = surface_->Commands("line").size() + surface_->Commands("arc").size();
    const std::vector<std::string> withFigures = PrintPage(true);
    ASSERT_EQ(plain.size(), 64u);
    EXPECT_EQ(withFigures, plain);
    EXPECT_EQ(plainInk, 0u);
    EXPECT_GT(surface_->Commands("arc").size(), 40u);
    EXPECT_GT(surface_->Commands("line").size(), 60u);
}

TEST_F(FiguresOnReportPage, WriteOutTheWaitingLinesFirstAndDrawBesideThem) {
    platform::RecordingSurface& s = StartPrinter();
    for (const ReportPageFigure& f : EveryReportPageFigure()) {
        s.ClearCommands();
        // Twenty lines are more than the furthest reach of 16, and they are deliberately not
        // flushed: the figure itself has to write them out.
        for (int k = 0; k < 20; ++k) eng::EndReportLine("    行");
        f.draw();
        EXPECT_TRUE(eng::lineEngine().ReportBlockLines.empty()) << f.name;
        // All twenty lines are printed before the first stroke of the figure.
        const auto all = s.Commands();
        // firstStroke starts at all.size(), meaning no stroke found yet, so that only the first
        // match sets it.
        size_t lastLine = 0, printed = 0, firstStroke = all.size();
        for (size_t k = 0; k < all.size(); ++k) {
            if (all[k].find("行") != std::string::npos) {
                lastLine = k;
                ++printed;
            }
            // rfind with position 0 tests for a prefix, so "line " does not match inside "polyline
            // ".
            const bool stroke = all[k].rfind("line ", 0) == 0 || all[k].rfind("polyline ", 0) == 0;
            if (stroke && firstStroke == all.size()) firstStroke = k;
        }
        EXPECT_EQ(printed, 20u) << f.name;
        EXPECT_LT(lastLine, firstStroke) << f.name;
        // The figure lies within the 16 lines above the print position and 11 below it.
        const float y = s.CurrentY;
        for (const std::string& c : s.Commands("line")) {
            float x0, y0, x1, y1;
            ASSERT_EQ(std::sscanf(c.c_str(), "line %f %f %f %f", &x0, &y0, &x1, &y1), 4);
            // The upper limit depends on the figure: a column 8 lines back may start 10.1 lines
            // above y, the ground beam with 16 lines back 18.1. Smaller y is higher on the page.
            EXPECT_GE(y0, y - (f.linesBack + 2.1f) * kLine) << f.name << ": " << c;
            EXPECT_LE(y0, y + 11 * kLine) << f.name << ": " << c;
        }
    }
}

TEST_F(FiguresOnReportPage, ReachUpPastTheTopOfThePageWithoutANewPage) {
    // Two lines on a fresh page, and a figure 21 lines back: its upper part lies above the
    // page, the print position stays under the second line.
    platform::RecordingSurface& s = StartPrinter();
    eng::EndReportLine("    行1");
    eng::EndReportLine("    行2");
    eng::FlushReportBlock();
    const float y = s.CurrentY;
    // Two printed lines leave far less than 21 lines of room, so part of the drawing must get a
    // negative y. The figure must neither clip this to the page nor move to a new one.
    print::DrawGroundBeamFigure(print::kGroundBeamContinuous, 21);
    EXPECT_EQ(s.CurrentY, y);
    EXPECT_TRUE(s.Commands("newpage").empty());
    float highest = y;
    for (const std::string& c : s.Commands("line")) {
        float x0, y0, x1, y1;
        ASSERT_EQ(std::sscanf(c.c_str(), "line %f %f %f %f", &x0, &y0, &x1, &y1), 4);
        // Both ends count, since a line may be drawn upwards or downwards.
        highest = std::min({highest, y0, y1});
    }
    EXPECT_LT(highest, 0);
}

TEST_F(FiguresOnReportPage, StoppedRunEndsEachFigureAndNoPrinterIsAnError) {
    for (const ReportPageFigure& f : EveryReportPageFigure()) {
        StartPrinter();
        // Cleared only after the printer has started, so that it is the figure that meets the
        // stopped run.
        core::app().PrintRunActive = 0;
        try {
            f.draw();
            ADD_FAILURE() << f.name << ": a stopped run must end the figure";
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.number, core::errors::kPrintCancelled) << f.name;
        }
    }
    eng::lineEngine().Printer = nullptr;
    // The run is active again, so the missing printer is the only reason left for the error.
    core::app().PrintRunActive = -1;
    for (const ReportPageFigure& f : EveryReportPageFigure()) {
        try {
            f.draw();
            ADD_FAILURE() << f.name << ": there is no printer";
        } catch (const core::RunError& e) {
            EXPECT_NE(e.number, core::errors::kPrintCancelled) << f.name;
            EXPECT_EQ(e.number, 482) << f.name;
        }
    }
}

TEST_F(FiguresOnReportPage, EachKindReachesAPdfWithInk) {
    printtest::EnsureQtApp();
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tml_figures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path pdf = dir / "figures.pdf";
    const auto figures = EveryReportPageFigure();
    {
        // The engine holds a plain pointer to this local surface, so Printer is set back to
        // nullptr before the block ends and the surface is destroyed.
        platform::QtPrinterSurface qt(pdf.string());
        eng::lineEngine().Printer = &qt;
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        eng::BeginPrinterPages();
        for (size_t i = 0; i < figures.size(); ++i) {
            // A new page before every figure but the first gives exactly one page per figure,
            // which the page count below relies on.
            if (i > 0) qt.NewPage();
            qt.CurrentX = 0;
            qt.CurrentY = 6000;
            figures[i].draw();
            EXPECT_EQ(qt.CurrentY, 6000) << figures[i].name;
        }
        // The document has to be finished before the file is read.
        qt.EndDoc();
        eng::lineEngine().Printer = nullptr;
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The shell returns 0 when the tool is found. Without it the test has still shown that the
    // figures draw and the file exists; the directory is removed first because the skip leaves the
    // test at once.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    // A low resolution is enough to tell ink from a blank page, and the quotes keep a path with
    // blanks in one piece.
    const std::string command =
        "pdftoppm -r 40 -gray '" + pdf.string() + "' '" + (dir / "page").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".pgm") pages.push_back(entry.path());
    // Directory order is unspecified; sorting by name restores page order, so that pages[i]
    // belongs to figures[i].
    std::sort(pages.begin(), pages.end());
    ASSERT_EQ(pages.size(), figures.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_GT(printtest::PdfPageDarkPixels(pages[i]), 100) << figures[i].name << " is blank";
    std::filesystem::remove_all(dir);
}

}  // namespace
