// The sub program's result viewer without a window, on a recording canvas of 16-pixel lines
// and 8-pixel cells: the viewer file's lines and pages, scrolling, the heading list, the
// failed-check lines (F3), the wheel and the figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "platform/tests/read_bounds.h"
#include "sub/design/ground_design.h"
#include "sub/design/sub_out_text.h"
#include "sub/design/tests/design_test_util.h"

namespace fs = std::filesystem;

namespace {

class SubViewer : public designtest::DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        platform::headless()->Clear();
        core::screenHooks().SystemWheelScrollLines = [] { return 3; };
        sub::subShell().PrintTempFile = Work() + "prints.tmp";
    }
    void TearDown() override {
        core::screenHooks().SystemWheelScrollLines = nullptr;
        DesignFixture::TearDown();
    }
    void WriteViewerFile(const std::vector<std::string>& lines) {
        std::ofstream out(sub::subShell().PrintTempFile, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines) out << core::Utf8ToCp932(l) << "\r\n";
    }
    static std::vector<std::string> Numbered(int n, int errorEvery = 0) {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back("line " + std::to_string(i) +
                            (errorEvery && i % errorEvery == 0 ? " ~RNG~S" : ""));
        return lines;
    }
    // The report's headings and their lines, the list to be filled at the next activation.
    void SetHeadings(const std::vector<std::pair<std::string, int16_t>>& headings) {
        auto& e = run_->report;
        for (std::size_t i = 0; i < headings.size(); ++i) {
            e.HeadingTexts[i] = headings[i].first;
            e.HeadingLines[i] = headings[i].second;
        }
        e.HeadingCount = static_cast<int16_t>(headings.size());
        sub::subShell().ViewerResetPending = -1;
    }
    // A viewer of 10 visible lines (160 pixels) and 600 pixels of canvas.
    sub::SubOutTextView& Open() {
        canvas_ = std::make_unique<platform::RecordingSurface>(600 * 15, 400 * 15, 15, 15);
        view_ = std::make_unique<sub::SubOutTextView>(*canvas_, [this] { return run_.get(); });
        view_->Load();
        view_->Resize(617, 40 + 160 + 17, 17, 17);
        view_->Activate();
        return *view_;
    }
    // The texts drawn since the commands were last cleared.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const auto& t : designtest::Texts(*canvas_)) out.push_back(t.second);
        return out;
    }
    std::unique_ptr<platform::RecordingSurface> canvas_;
    std::unique_ptr<sub::SubOutTextView> view_;
};

TEST_F(SubViewer, MeasuresAndTheHorizontalRange) {
    WriteViewerFile(Numbered(5));
    sub::SubOutTextView& v = Open();
    EXPECT_FLOAT_EQ(v.LineHeight(), 16);
    EXPECT_FLOAT_EQ(v.CellWidth(), 8);
    EXPECT_EQ(v.CanvasHeight(), 160);
    EXPECT_EQ(v.VLargeChange(), 10);
    // 120 cells of 8 pixels, 600 shown: 45 cells hidden.
    EXPECT_EQ(v.HMax(), 45);
    EXPECT_EQ(sub::subShell().OutTextOpen, -1);
}

TEST_F(SubViewer, MarkerLinesAreSkippedTheTrailerEndsTheTextAndLongLinesAreCut) {
    std::vector<std::string> lines = {
        ";PageV", "first",     ";F-anything", std::string(130, 'x') + "end",
        "third",  ":USEBUZAI", "not shown"};
    WriteViewerFile(lines);
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.LineCount(), 3);
    EXPECT_EQ(v.LineText(0), "first");
    EXPECT_EQ(v.LineText(1), std::string(120, 'x'));
    EXPECT_EQ(v.LineText(2), "third");
    EXPECT_EQ(v.LineText(3), "");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"first", std::string(120, 'x'), "third"}));
}

// A FIFO in the place of the viewer file is not opened: the viewer shows nothing at once
// instead of waiting for a writer for ever.
TEST_F(SubViewer, AViewerFileThatIsNoRegularFileShowsNothingAtOnce) {
    std::filesystem::remove(sub::subShell().PrintTempFile);
    const platformtest::FifoRelease fifo(sub::subShell().PrintTempFile);
    ASSERT_TRUE(std::filesystem::is_fifo(sub::subShell().PrintTempFile));
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(fifo.ReadersLetGo(), 0) << "the viewer waited on the FIFO";
    EXPECT_EQ(v.LineCount(), 0);
    EXPECT_EQ(v.LineText(0), "");
}

// The viewer file is read as a linked file is: its lines end in CR LF, LF or CR alone as its
// first line end has them (in a CR LF file a lone CR or LF is a character of its line), each
// page is found again where its first line begins, and a line beyond any report line's length
// (here 2 MB) ends the text there instead of being held whole.
TEST_F(SubViewer, LinesOfAnyEndingArePagedAndALineBeyondAnyReportLineEndsTheText) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(end)));
        std::string bytes;
        for (int i = 0; i < 250; ++i) {
            if (i % 7 == 3) bytes += std::string(";PageV") + end;
            bytes += "line " + std::to_string(i) + end;
        }
        bytes += std::string(2u << 20, 'x') + end + "after" + end;
        std::ofstream(sub::subShell().PrintTempFile, std::ios::binary | std::ios::trunc) << bytes;
        sub::SubOutTextView& v = Open();
        EXPECT_EQ(v.LineCount(), 250);
        for (int i : {0, 1, 2, 99, 100, 101, 199, 200, 249, 150, 5})
            EXPECT_EQ(v.LineText(i), "line " + std::to_string(i)) << i;
        EXPECT_EQ(v.LineText(250), "");
    }
}

TEST_F(SubViewer, AHundredLinesFillOnePageAndPagesAreReadOnDemand) {
    WriteViewerFile(Numbered(100));
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.LineCount(), 100);
    EXPECT_EQ(v.LineText(99), "line 99");
    EXPECT_EQ(v.LineText(100), "");
    canvas_->ClearCommands();
    v.SetTopLine(95);
    // Rows below the last line stay blank: lines 94..99 only.
    EXPECT_EQ(Drawn().size(), 6u);
    EXPECT_EQ(Drawn().back(), "line 99");

    WriteViewerFile(Numbered(350));
    sub::subShell().ReportRenewed = -1;
    v.Activate();
    EXPECT_EQ(v.LineCount(), 350);
    EXPECT_EQ(v.TopLine(), 95);  // kept within the new length
    EXPECT_EQ(v.LineText(250), "line 250");
    EXPECT_EQ(v.CachedPages(), (std::array<int32_t, 2>{2, 1}));  // the lower page made room
    EXPECT_EQ(v.LineText(349), "line 349");
    EXPECT_EQ(v.LineText(120), "line 120");
}

TEST_F(SubViewer, OneLineScrollsMoveThePictureAndDrawTwoLines) {
    WriteViewerFile(Numbered(50));
    sub::SubOutTextView& v = Open();
    canvas_->ClearCommands();
    v.ScrollVertically(1);
    EXPECT_EQ(v.TopLine(), 2);
    EXPECT_EQ(canvas_->Commands("copyarea").size(), 1u);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"line 10", "line 11"}));
    canvas_->ClearCommands();
    v.ScrollVertically(-1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"line 0", "line 1"}));
    v.ScrollVertically(2);
    EXPECT_EQ(v.TopLine(), 11);
    v.ScrollVertically(-2);
    v.ScrollVertically(-2);
    EXPECT_EQ(v.TopLine(), 1);  // clamped
}

TEST_F(SubViewer, HeadingsJumpSoThatTheHeadingStandsOnTheThirdRow) {
    WriteViewerFile(Numbered(60));
    SetHeadings({{"3.4. 母屋", 1}, {"3.6. 基礎", 30}, {"beyond", 500}});
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.Headings(), (std::vector<std::string>{"3.4. 母屋", "3.6. 基礎", "beyond"}));
    EXPECT_EQ(v.HeadingSelection(), 0);
    EXPECT_EQ(v.TopLine(), 1);
    v.ChooseHeading(1);
    EXPECT_EQ(v.TopLine(), 28);
    v.ChooseHeading(0);
    EXPECT_EQ(v.TopLine(), 1);
    v.ChooseHeading(2);  // past the end: the view stays
    EXPECT_EQ(v.TopLine(), 1);
    // Closing and opening again shows the list again, at the top.
    v.Unload();
    EXPECT_EQ(sub::subShell().ViewerResetPending, -1);
    sub::SubOutTextView& again = Open();
    EXPECT_EQ(again.Headings().size(), 3u);
    EXPECT_EQ(again.TopLine(), 1);
}

// The heading list names the section of the top line whatever moved the view: the bar, the
// keys, the wheel, an F3 step; the heading counts from the third row, where a choice puts it.
TEST_F(SubViewer, TheHeadingListFollowsTheTopLine) {
    WriteViewerFile(Numbered(80, 45));  // lines 0 and 45 hold "~R"
    SetHeadings({{"3.4. 母屋", 1}, {"3.6. 基礎", 30}, {"3.7. 土台", 60}});
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.HeadingSelection(), 0);
    v.SetTopLine(27);
    EXPECT_EQ(v.HeadingSelection(), 0);
    v.SetTopLine(28);  // heading 1 on the third row
    EXPECT_EQ(v.HeadingSelection(), 1);
    v.KeyDown(34, 0);  // Page Down
    EXPECT_EQ(v.HeadingSelection(), 1);
    v.SetTopLine(65);
    EXPECT_EQ(v.HeadingSelection(), 2);
    v.Wheel(120 * 20, true);  // up by 60 lines
    EXPECT_EQ(v.TopLine(), 5);
    EXPECT_EQ(v.HeadingSelection(), 0);
    ASSERT_TRUE(v.KeyDown(114, 0));  // F3 to line 45, brought into view
    EXPECT_GT(v.TopLine(), 28);
    EXPECT_EQ(v.HeadingSelection(), 1);
    v.ChooseHeading(2);
    EXPECT_EQ(v.HeadingSelection(), 2);
}

TEST_F(SubViewer, FailedLinesAreSteppedThroughWithF3) {
    WriteViewerFile(Numbered(60, 25));  // lines 0, 25, 50 hold "~R"
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.ErrorLines(), (std::vector<int32_t>{0, 25, 50}));
    v.SetTopLine(2);
    ASSERT_TRUE(v.KeyDown(114, 0));  // from the top line on: 25, outside the view
    EXPECT_EQ(v.MarkedErrorLine(), 1);
    EXPECT_EQ(v.TopLine(), 20);  // brought to the middle
    ASSERT_TRUE(v.KeyDown(114, 0));
    EXPECT_EQ(v.MarkedErrorLine(), 2);
    EXPECT_EQ(platform::headless()->Beeps(), 0);
    v.KeyDown(114, 0);  // the last one: a beep, the mark stays
    EXPECT_EQ(platform::headless()->Beeps(), 1);
    EXPECT_EQ(v.MarkedErrorLine(), 2);
    v.KeyDown(114, 1);  // Shift: back
    EXPECT_EQ(v.MarkedErrorLine(), 1);
    EXPECT_EQ(v.TopLine(), 20);
    v.KeyDown(27, 0);  // Esc
    EXPECT_EQ(v.MarkedErrorLine(), -1);
    // A line already in view is marked without scrolling; its row gets the highlight.
    v.SetTopLine(20);
    canvas_->ClearCommands();
    v.KeyDown(114, 0);
    EXPECT_EQ(v.MarkedErrorLine(), 1);
    EXPECT_EQ(v.TopLine(), 20);
    bool highlighted = false;
    for (const auto& c : canvas_->Commands("box"))
        highlighted = highlighted ||
                      c.find(std::to_string(sub::SubOutTextView::kHighlight)) != std::string::npos;
    EXPECT_TRUE(highlighted);
    v.CanvasClick();
    EXPECT_EQ(v.MarkedErrorLine(), -1);
}

TEST_F(SubViewer, F3WithoutFailedLinesBeeps) {
    WriteViewerFile(Numbered(20));
    sub::SubOutTextView& v = Open();
    v.KeyDown(114, 0);
    EXPECT_EQ(platform::headless()->Beeps(), 1);
    EXPECT_EQ(v.MarkedErrorLine(), -1);
}

TEST_F(SubViewer, WheelNotchesAndKeysLeftToTheHeadingList) {
    WriteViewerFile(Numbered(60));
    sub::SubOutTextView& v = Open();
    v.Wheel(-60, true);
    EXPECT_EQ(v.TopLine(), 1);
    v.Wheel(-60, true);
    EXPECT_EQ(v.TopLine(), 4);  // one notch of three lines
    v.Wheel(-240, false);       // outside the window
    EXPECT_EQ(v.TopLine(), 4);
    v.Wheel(120, true);
    EXPECT_EQ(v.TopLine(), 1);
    v.SetFocusTarget(1);
    EXPECT_FALSE(v.KeyDown(40, 0));
    EXPECT_EQ(v.TopLine(), 1);
    v.SetFocusTarget(0);
    EXPECT_TRUE(v.KeyDown(40, 0));
    EXPECT_EQ(v.TopLine(), 2);
    EXPECT_TRUE(v.KeyDown(35, 0));
    EXPECT_EQ(v.HValue(), 45);
    EXPECT_TRUE(v.KeyDown(37, 0));
    EXPECT_EQ(v.HValue(), 44);
    EXPECT_TRUE(v.KeyDown(36, 0));
    EXPECT_EQ(v.HValue(), 0);
}

TEST_F(SubViewer, FiguresComeFromTheWorkFolderOrThePrograms) {
    WriteViewerFile(Numbered(60));
    const std::string app = Work() + "app/";
    fs::create_directories(app);
    core::app().AppFolder = app;
    sub::subData().Members.Create(1);
    core::app().PrintRunActive = -1;
    sub::DrawSlabFigureMetafile(0);                        // BETA0.WMF beside the program
    fs::copy_file(app + "BETA0.WMF", Work() + "hs0.WMF");  // a calculated figure
    auto& r = run_->state;
    r.FigureNames = {"hs0", "BETA0", "NUNO1"};  // NUNO1 is missing: nothing drawn
    r.FigureLines = {3, 5, 6};
    sub::SubOutTextView& v = Open();
    EXPECT_EQ(v.FiguresDrawn(), (std::vector<std::string>{Work() + "hs0.WMF", app + "BETA0.WMF"}));
    v.SetTopLine(40);
    EXPECT_TRUE(v.FiguresDrawn().empty());
}

TEST_F(SubViewer, AStrayCloserIsToldOncePerText) {
    WriteViewerFile({"plain", "broken~B here"});
    sub::SubOutTextView& v = Open();
    v.Paint();
    v.Paint();
    EXPECT_EQ(Boxes().size(), 1u);
    sub::subShell().ReportRenewed = -1;
    v.Activate();  // a new report: told again when it holds one
    EXPECT_EQ(Boxes().size(), 2u);
}

}  // namespace
