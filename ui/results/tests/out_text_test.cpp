#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "print/beam_figure.h"
#include "print/metafile.h"
#include "report/report_run.h"
#include "report_engine/line_engine.h"
#include "ui/results/out_text.h"

namespace fs = std::filesystem;

namespace {

using ui::results::OutTextView;
namespace keys = ui::results::keys;

// A canvas of 400 × 200 pixels that records: 12 points give rows of 16 pixels and columns
// of 8. The window's client area is then 417 × 257 (bars of 17 pixels, 40 above the canvas).
constexpr int kClientWidth = 417, kClientHeight = 257;

// The folder is made once, on the first call, and is shared by the tests; a file in it stays until
// a later WriteReport or WriteFigure replaces it.
fs::path Folder() {
    static const fs::path f = [] {
        fs::path p = fs::temp_directory_path() / "out_text_test";
        fs::create_directories(p);
        return p;
    }();
    return f;
}

// Writes report lines as the report run does: CP932, CR LF, three empty lines at the end.
void WriteReport(const fs::path& path, const std::vector<std::string>& lines, bool closing = true) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << core::Utf8ToCp932(l) << "\r\n";
    // The view does not count these lines as content: 30 numbered lines give a scroll maximum of
    // 30, and no lines at all give 0.
    if (closing) out << "\r\n\r\n\r\n";
}

std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// A loaded and painted view with its files and its user interface. The canvas must be declared
// before the view, which is constructed on it. SetUi takes ownership of the headless interface, so
// `ui` is only a borrowed pointer, good until the next Viewer installs another one.
struct Viewer {
    platform::RecordingSurface canvas{400 * 15.0f, 200 * 15.0f, 15, 15};
    OutTextView view{canvas};
    platform::HeadlessUi* ui = nullptr;

    explicit Viewer(const std::vector<std::string>& lines,
                    const std::vector<std::string>& large = {}) {
        // This comes first because it also clears values such as WidestReportLine: whatever a test
        // needs in the report state or the figure table has to be set after the Viewer is
        // constructed.
        report::ResetReportState();
        print::beamFigureTable() = {};
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        ui = platform::headless();
        auto& e = report::engine::lineEngine();
        e.ReportFilePath = (Folder() / "PRINT.TMP").string();
        e.LargeRatioFilePath = (Folder() / "PRINTK.TMP").string();
        core::app().WorkFolder = Folder().string() + "/";
        WriteReport(e.ReportFilePath, lines);
        WriteReport(e.LargeRatioFilePath, large);
        view.Load(kClientWidth, kClientHeight);
        view.Paint();
    }
    // The texts drawn since the last Clear(), with the colour in force for each:
    // "x y colour text".
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // A text recorded before any "textcolor" counts as colour 0. After Clear() a colour set
        // earlier is no longer known here, even if the canvas still uses it.
        std::string colour = "0";
        for (const std::string& c : canvas.Commands()) {
            if (c.rfind("textcolor ", 0) == 0) colour = c.substr(10);
            if (c.rfind("text ", 0) != 0) continue;
            std::istringstream in(c.substr(5));
            std::string x, y, rest;
            in >> x >> y;
            // The rest keeps its leading blank, which serves as the separator after the colour:
            // "text 8 0 b" under "textcolor 255" becomes "8 0 255 b". Blanks inside the text
            // survive too.
            std::getline(in, rest);
            out.push_back(x + " " + y + " " + colour + rest);
        }
        return out;
    }
    void Clear() { canvas.ClearCommands(); }
};

using Strings = std::vector<std::string>;

// `act` runs once on the freshly painted viewer, then `check` gets the same viewer and may go on
// acting on it.
struct EdgeCase {
    const char* what;
    Strings lines;
    std::function<void(Viewer&)> act;
    std::function<void(Viewer&)> check;
};

// A one-box metafile, the size of a beam figure.
void WriteFigure(const fs::path& path) {
    print::WmfWriter w;
    w.SetScale(-20, -120, 220, 120);
    w.Line(0, 0, 200, 0);
    w.Save(path.string());
}

// Each case on a viewer of its lines (and a one-line large-ratio report), painted afresh with
// the record cleared before it acts.
void RunEdgeCases(std::initializer_list<EdgeCase> cases) {
    for (const EdgeCase& k : cases) {
        SCOPED_TRACE(k.what);
        // A new Viewer for each case resets the shared state, so headings, figures or scroll
        // positions from one case do not reach the next.
        Viewer v(k.lines, {"ratio"});
        v.Clear();
        v.view.Paint();
        k.act(v);
        k.check(v);
    }
}

// The marks themselves take no width. ~A starts a raised run and ~C a lowered one, ~B ends the
// run, ~V draws a root sign, ~R turns the text red and ~S ends that.
TEST(OutTextView, TheMarkupOfRaisedLoweredRootAndRedRuns) {
    RunEdgeCases({
        {"raised runs advance by characters, plain text by bytes",
         {"x~A2~By", "~A二乗~B後", "二乗後"},
         [](Viewer&) {},
         [](Viewer& v) {
             // A raised run sits 0.07 of a row up: 16 × 0.07 = 1.12, hence −1.12 in row 0 and
             // 14.88 in row 1. The raised 二乗 moves 後 by two columns, 2 × 8 = 16, although it takes
             // four bytes in CP932.
             EXPECT_EQ(v.Texts(), (Strings{"0 0 0 x", "8 -1.12 0 2", "16 0 0 y", "0 14.88 0 二乗",
                                           "16 16 0 後", "0 32 0 二乗後"}));
             // Raised text is set at 0.8 of the 12 points: 9.6.
             EXPECT_EQ(v.canvas.Commands("font")[0], "font ＭＳ 明朝 9.6 esc 0");
         }},
        {"a lowered run sits 0.18 rows down; an unclosed one runs to the end",
         {"a~Cx", "~Bq"},
         [](Viewer&) {},
         [](Viewer& v) {
             EXPECT_EQ(v.Texts(), (Strings{"0 0 0 a", "8 2.88 0 x", "0 16 0 q"}));
             EXPECT_TRUE(v.ui->Shown().empty());  // the box waits for the paint to end
             v.view.ReportMarkupFaults();
             v.view.ReportMarkupFaults();
             // Two calls give one box, so faults already reported are not shown again. ASSERT
             // guards the access to element 0 below; its failure leaves only this lambda, and the
             // remaining cases still run.
             ASSERT_EQ(v.ui->Shown().size(), 1u);
             EXPECT_NE(v.ui->Shown()[0].text.find("9999"), std::string::npos);
         }},
        {"a root sign without its start starts at x = 0",
         {"ab~V"},
         [](Viewer&) {},
         [](Viewer& v) {
             // In columns of 8 and rows of 16 the corners are (0, 0.7), (0.3, 0.5), (0.5, 0.9),
             // (1, −0.1) and (2.5, −0.1). The bar thus ends at 20, half a column past the 16
             // pixels of "ab".
             EXPECT_EQ(v.canvas.Commands("polyline"),
                       Strings{"polyline 0 11.2 2.4 8 4 14.4 8 -1.6 20 -1.6"});
         }},
        {"red stays until ~S or a one-line scroll",
         {"a~Rb", "c", "~Sd", "e", "f~Rg"},
         [](Viewer&) {},
         [](Viewer& v) {
             // The line "c" has no mark of its own and is still drawn in 255: the colour carries
             // over from line to line, so how a line looks depends on the lines painted before it.
             EXPECT_EQ(v.Texts(), (Strings{"0 0 0 a", "8 0 255 b", "0 16 255 c", "0 32 0 d",
                                           "0 48 0 e", "0 64 0 f", "8 64 255 g"}));
             v.Clear();
             v.view.ScrollVertically(1);  // one line down: the scroll resets the colour
             EXPECT_EQ(v.canvas.Commands("textcolor").front(), "textcolor 0");
         }},
    });
}

TEST(OutTextView, ScrollingThePagesAndTheWheel) {
    RunEdgeCases({
        {"a file of only the closing lines is empty",
         {},
         [](Viewer&) {},
         [](Viewer& v) {
             EXPECT_EQ(v.view.VScroll().Max(), 0);
             EXPECT_TRUE(v.Texts().empty());
             EXPECT_TRUE(v.view.ErrLines().empty());
         }},
        {"at Max the last content line is in the top row", Numbered(30),
         [](Viewer& v) {
             // Setting the value repaints by itself; clearing first leaves only that paint in the
             // record.
             v.Clear();
             v.view.VScroll().SetValue(v.view.VScroll().Max());
         },
         [](Viewer& v) {
             EXPECT_EQ(v.view.VScroll().Max(), 30);
             EXPECT_EQ(v.Texts(), Strings{"0 0 0 line 30"});
         }},
        {"the wheel counts notches of 120", Numbered(60),
         [](Viewer& v) {
             v.view.VScroll().SetValue(10);
             v.view.Wheel(40, true);
             v.view.Wheel(40, true);
         },
         [](Viewer& v) {
             // 40 + 40 = 80 is short of a notch, so nothing moves. The call from outside adds
             // nothing, the next 40 completes 120 and goes up three lines, and −240 is two
             // notches, 7 + 6 = 13.
             EXPECT_EQ(v.view.TopLine(), 10);
             v.view.Wheel(40, false);  // outside the window
             EXPECT_EQ(v.view.WheelAccumulator(), 80);
             v.view.Wheel(40, true);
             EXPECT_EQ(v.view.TopLine(), 7);  // three lines a notch
             EXPECT_EQ(v.view.WheelAccumulator(), 0);
             v.view.Wheel(-240, true);
             EXPECT_EQ(v.view.TopLine(), 13);
         }},
        {"a page outside both buffers replaces the lower one", Numbered(300),
         [](Viewer& v) { v.view.DrawViewLine(249, false); },
         [](Viewer& v) {
             // Pages hold 100 lines, so index 249 is in page 2. Of the held pages 0 and 1 the
             // lower gives way, in its own slot. Index 49 then needs page 0 again, and page 1, now
             // the lower, is replaced.
             EXPECT_EQ(v.view.PageNumbers(), (std::array<int32_t, 2>{2, 1}));
             EXPECT_EQ(v.view.LineText(249), "line 250");
             v.view.DrawViewLine(49, false);
             EXPECT_EQ(v.view.PageNumbers(), (std::array<int32_t, 2>{2, 0}));
             EXPECT_EQ(v.view.LineText(49), "line 50");
             EXPECT_EQ(v.view.HeldLineCount(), 200u);
         }},
    });
}

TEST(OutTextView, FindingNgLinesHeadingsAndTheLargeRatios) {
    RunEdgeCases({
        {"F3 searches from the second row",
         {"a", "b", "c", "d", "~Re", "f", "g", "~Rh"},
         [](Viewer& v) {
             v.view.VScroll().SetValue(5);  // index 4 in the top row
             // The second argument 0 searches forward, 1 backward. Index 4 is an NG line too, but
             // it is in the top row and is passed over; the search stops at index 7, entry 1 of
             // ErrLines().
             v.view.KeyDown(keys::kF3, 0);
         },
         [](Viewer& v) {
             EXPECT_EQ(v.view.ErrLines(), (std::vector<int32_t>{4, 7}));
             EXPECT_EQ(v.view.CurrentErrLine(), 1);
             v.view.KeyDown(keys::kF3, 0);  // no further NG line: a beep, the mark stays
             EXPECT_EQ(v.ui->Beeps(), 1);
             EXPECT_EQ(v.view.CurrentErrLine(), 1);
             v.Clear();
             v.view.KeyDown(keys::kF3, 1);  // back to index 4, out of view: centred
             EXPECT_EQ(v.view.CurrentErrLine(), 0);
             // Centring index 4 would need a top line before the first, so it stops at 1. Index 4
             // is then the fifth row, from 4 × 16 = 64 to 79, and its box changes fill with the
             // mark.
             EXPECT_EQ(v.view.TopLine(), 1);
             EXPECT_EQ(v.canvas.Commands("box").back(), "box 0 64 400 79 fill 16777145");
             v.view.KeyDown(keys::kEscape, 0);
             EXPECT_EQ(v.view.CurrentErrLine(), -1);
             EXPECT_EQ(v.canvas.Commands("box").back(), "box 0 64 400 79 fill 16777215");
         }},
        {"headings put their line in the third row", Numbered(60),
         [](Viewer& v) {
             auto& a = core::app();
             a.ContentsCount = 3;
             a.ContentsHeadings[0] = "1. 一般事項";
             a.ContentsLines[0] = 2;
             a.ContentsHeadings[1] = "2. 壁量";
             a.ContentsLines[1] = 40;
             a.ContentsHeadings[2] = "3. 柱";
             a.ContentsLines[2] = 64;  // would need top line 62, past Max
             // Without this flag the activation would have no reason to rebuild the list;
             // Activate() sets it back to 0 when it has done so.
             report::reportRun().ResultTextReload = -1;
             v.view.VScroll().SetValue(20);
             v.view.Activate();
         },
         [](Viewer& v) {
             EXPECT_EQ(v.view.JumpList(), (Strings{"1. 一般事項", "2. 壁量", "3. 柱"}));
             EXPECT_EQ(v.view.TopLine(), 20);  // the rebuild keeps the view
             EXPECT_EQ(report::reportRun().ResultTextReload, 0);
             v.view.ChooseHeading(0);
             EXPECT_EQ(v.view.TopLine(), 1);
             v.Clear();
             v.view.ChooseHeading(1);
             EXPECT_EQ(v.view.TopLine(), 38);
             EXPECT_EQ(v.Texts()[2], "0 32 0 line 40");
             v.view.ChooseHeading(2);
             EXPECT_EQ(v.view.TopLine(), 38);
         }},
        {"the large ratios have no jump list and no figures, and their own top line", Numbered(60),
         [](Viewer& v) {
             // The file and the table entry must both be in place before SetValue() below paints,
             // and after the Viewer was constructed, since its constructor empties the table.
             WriteFigure(Folder() / "hr0.WMF");
             auto& t = print::beamFigureTable();
             t.BeamFigureLines = {12};
             t.BeamFigureCount = 1;
             v.Clear();
             v.view.VScroll().SetValue(9);
         },
         [](Viewer& v) {
             EXPECT_FALSE(v.canvas.Commands("line").empty());  // the figure
             EXPECT_EQ(v.canvas.Commands("box").back(), "box 0 48 192 176 fill 16777215");
             v.view.OptionClick(1);
             EXPECT_FALSE(v.view.JumpListEnabled());
             EXPECT_EQ(v.view.TopLine(), 1);
             v.Clear();
             v.view.Paint();
             EXPECT_TRUE(v.canvas.Commands("line").empty());
             EXPECT_EQ(v.Texts(), (Strings{"0 0 0 ratio"}));
             v.view.OptionClick(0);
             EXPECT_TRUE(v.view.JumpListEnabled());
             EXPECT_EQ(v.view.TopLine(), 9);
         }},
    });
}

TEST(OutTextView, LayoutAndTheViewRange) {
    report::ResetReportState();
    report::engine::lineEngine().WidestReportLine = 80;
    Viewer v(Numbered(100));
    const ui::results::OutTextLayout& l = v.view.Layout();
    EXPECT_FLOAT_EQ(v.view.LineHeight(), 16);
    EXPECT_FLOAT_EQ(v.view.CharWidth(), 8);
    EXPECT_EQ((std::vector<int>{l.canvasX, l.canvasY, l.canvasWidth, l.canvasHeight}),
              (std::vector<int>{0, 40, 400, 200}));
    EXPECT_EQ((std::vector<int>{l.vbarX, l.vbarY, l.vbarWidth, l.vbarHeight}),
              (std::vector<int>{400, 40, 17, 200}));
    EXPECT_EQ((std::vector<int>{l.hbarX, l.hbarY, l.hbarWidth, l.hbarHeight}),
              (std::vector<int>{0, 240, 400, 17}));
    // The combo box gets what the fixed widths leave over, 66 of the 417 pixels, and the frame
    // begins 10 pixels after it, at 148.
    EXPECT_EQ(l.comboWidth, 417 - 72 - 30 - 249);
    EXPECT_EQ(l.frameX, 72 + l.comboWidth + 10);
    EXPECT_EQ(v.view.VScroll().LargeChange(), 12);  // 200 div 16
    EXPECT_EQ(v.view.HMax(), 0);                    // the fixture's reset cleared the widest line

    report::engine::lineEngine().WidestReportLine = 80;
    // The widest line takes effect only when the layout is worked out again: (80 × 8 − 400) / 8 =
    // 30 columns.
    v.view.Resize(kClientWidth, kClientHeight);
    EXPECT_EQ(v.view.HMax(), 30);  // 80 columns of 8 pixels beside 400 pixels
    v.Clear();
    v.view.KeyDown(keys::kEnd, 0);
    EXPECT_EQ(v.view.HValue(), 30);
    EXPECT_EQ(v.Texts().front(), "-240 0 0 line 1");
    v.view.KeyDown(keys::kLeft, 0);
    EXPECT_EQ(v.view.HValue(), 29);
    v.view.KeyDown(keys::kHome, 0);
    EXPECT_EQ(v.view.HValue(), 0);

    v.view.VScroll().SetValue(10);
    // In view: rows from the top line to (200 − 7) / 16 + v − 2, rounded.
    EXPECT_FALSE(v.view.IsLineInView(9));
    EXPECT_TRUE(v.view.IsLineInView(10));
    // With v = 10 the limit is 193 / 16 + 8 = 20.06, rounded to 20.
    EXPECT_TRUE(v.view.IsLineInView(20));
    EXPECT_FALSE(v.view.IsLineInView(21));
    v.view.CentreLineInView(80);
    EXPECT_EQ(v.view.TopLine(), 74);  // 80 − round(6.25)
    // 3 − 6 lies before the first line, so the top line becomes 1.
    v.view.CentreLineInView(3);
    EXPECT_EQ(v.view.TopLine(), 1);

    v.view.KeyDown(keys::kPageDown, 0);
    EXPECT_EQ(v.view.TopLine(), 13);
    v.view.SetJumpListFocus(true);
    // While the jump list has the focus the view leaves the key unhandled and returns false; a
    // click on the canvas takes the focus back.
    EXPECT_FALSE(v.view.KeyDown(keys::kPageDown, 0));
    EXPECT_EQ(v.view.TopLine(), 13);
    v.view.CanvasClick();
    EXPECT_TRUE(v.view.KeyDown(keys::kUp, 0));
    EXPECT_EQ(v.view.TopLine(), 12);
}

// A one-line scroll moves the 200 − 16 = 184 pixels that stay visible and draws only the rows at
// the open edge. Going down that must be two rows: the canvas holds 12.5, so the row that was cut
// off at the bottom arrives in row 11 with only its upper half.
TEST(OutTextView, OneLineScrollsCopyTheCanvasAndDrawTwoRows) {
    Viewer v(Numbered(100));
    v.view.VScroll().SetValue(5);
    v.Clear();
    v.view.ScrollVertically(1);
    EXPECT_EQ(v.canvas.Commands("copyarea"), Strings{"copyarea 0 16 400 184 0 0"});
    // k = 200 div 16 = 12 full rows: rows 11 and 12 (lines 17 and 18) are drawn.
    EXPECT_EQ(v.Texts(), (Strings{"0 176 0 line 17", "0 192 0 line 18"}));
    v.Clear();
    v.view.ScrollVertically(-1);
    EXPECT_EQ(v.canvas.Commands("copyarea"), Strings{"copyarea 0 0 400 184 0 16"});
    EXPECT_EQ(v.Texts(), (Strings{"0 0 0 line 5", "0 16 0 line 6"}));
}

TEST(OutTextView, ANewReportIsTakenAtTheNextActivationAndAMissingFileIsEmpty) {
    Viewer v(Numbered(50));
    v.view.VScroll().SetValue(7);
    // Rewriting the file is not enough for Activate(); it reloads once ReloadResultText() has
    // announced a new report.
    WriteReport(report::engine::lineEngine().ReportFilePath, Numbered(80));
    v.view.Activate();
    EXPECT_EQ(v.view.VScroll().Max(), 50);  // nothing new was announced
    report::ReloadResultText();
    v.view.Activate();
    EXPECT_EQ(v.view.VScroll().Max(), 80);
    EXPECT_EQ(v.view.TopLine(), 7);
    EXPECT_EQ(report::reportRun().ResultTextNew, 0);

    // After an N-value run only the full report is offered.
    v.view.OptionClick(1);
    // The large ratios are still chosen at this point, so the activation has to switch back to
    // option 0 as well as hide the frame.
    report::reportRun().Flags.RunMode = 2;
    v.view.Activate();
    EXPECT_FALSE(v.view.OptionFrameVisible());
    EXPECT_EQ(v.view.Option(), 0);
    EXPECT_EQ(v.view.ViewFilePath(), report::engine::lineEngine().ReportFilePath);
    report::reportRun().Flags.RunMode = 1;
    v.view.Activate();
    EXPECT_TRUE(v.view.OptionFrameVisible());

    fs::remove(report::engine::lineEngine().ReportFilePath);
    // Option 0 is already chosen, yet the click loads the file again and so finds it gone.
    v.view.OptionClick(0);
    EXPECT_EQ(v.view.VScroll().Max(), 0);
    EXPECT_EQ(v.view.LineCount(), 0);

    EXPECT_EQ(core::app().ResultTextWindowOpen, -1);
    v.view.Unload();
    EXPECT_EQ(core::app().ResultTextWindowOpen, 0);
    // Unloading leaves the flag set that makes an activation rebuild the heading list.
    EXPECT_EQ(report::reportRun().ResultTextReload, -1);
}

// The report file is read as a linked file is: its lines end in CR LF, LF or CR alone as its
// first line end has them, each page is found again where its first line begins, and a line
// beyond any report line's length (here 2 MB) ends the text there instead of being held whole.
TEST(OutTextView, LinesOfAnyEndingArePagedAndALineBeyondAnyReportLineEndsTheText) {
    Viewer v(Numbered(3));
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(end)));
        std::string bytes;
        for (int i = 1; i <= 250; ++i) bytes += "line " + std::to_string(i) + end;
        bytes += std::string(2u << 20, 'x') + end + "after" + end;
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before the view reads it.
        std::ofstream(report::engine::lineEngine().ReportFilePath, std::ios::binary) << bytes;
        report::ReloadResultText();
        v.view.Activate();
        EXPECT_EQ(v.view.LineCount(), 250);
        // The order crosses the page borders at 100 and 200 and then goes back: by index 5 page 0
        // has given way to page 2 and must be found again from its stored start.
        for (int i : {0, 1, 2, 99, 100, 101, 199, 200, 249, 150, 5})
            EXPECT_EQ(v.view.LineText(i), "line " + std::to_string(i + 1)) << i;
    }
}

TEST(OutTextView, AFileRewrittenSinceLoadingIsReadAgainBeforeAPage) {
    Viewer v(Numbered(400));
    std::vector<std::string> changed = Numbered(400);
    for (std::string& l : changed) l = "new " + l;
    changed.push_back("one more");  // a different size
    WriteReport(report::engine::lineEngine().ReportFilePath, changed);
    // Nothing is announced or activated here. Index 350 is in a page not yet held, and fetching it
    // reveals the change. Each line grew by four bytes, so the old start of the page at index 300
    // would be 1200 bytes off.
    EXPECT_EQ(v.view.LineText(350), "new line 351");
    EXPECT_EQ(v.view.VScroll().Max(), 401);
}

}  // namespace
