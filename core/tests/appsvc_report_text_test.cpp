/*
 * Checks the services around the text report and the main window: title and recent files, the
 * contents table, text and line-break helpers, window centring, wheel lines and tool tips. Report
 * output goes through hooks that the fixture replaces, so written lines end up in a vector instead
 * of a report. Most results are read from core::app(), and the recent files also from the settings
 * store, where UpdateMainTitle writes them.
 */
#include "core/app_services.h"
#include "core/report_text.h"
#include "core/tests/appsvc_test_env.h"
#include "platform/settings.h"

namespace {

using core::planEditorHooks;
using core::reportLineHooks;
using core::screenHooks;

class ReportText : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        core::InitProductNameAndFonts();
        // The hook also advances the report line number, because the contents table notes the
        // number at which a heading stands.
        reportLineHooks().EndReportLine = [this](const std::string& t) -> int16_t {
            lines.push_back(t);
            ++core::app().ReportLineNumber;
            return 0;
        };
        // The indent becomes leading blanks, so one string comparison checks text and indent
        // together.
        reportLineHooks().OutputWrappedText = [this](const std::string& t, int16_t indent) {
            lines.push_back(std::string(indent, ' ') + t);
        };
    }
    std::vector<std::string> lines;
};

TEST_F(ReportText, CaptionShowsPathProductAndLargeGrid) {
    core::app().CurrentDataPath = "C:\\data\\a.Jdt";
    core::UpdateMainTitle();
    EXPECT_EQ(core::app().MainCaption, " (C:\\data\\a.Jdt) - TARMELIN");
    // The caption shows the grid limit less one: 251 appears as (250).
    core::plan().MaxGrid = 251;
    core::UpdateMainTitle();
    EXPECT_EQ(core::app().MainCaption, " (C:\\data\\a.Jdt) - TARMELIN (250)");
    core::app().CurrentDataPath = "無題";
    core::UpdateMainTitle();
    EXPECT_EQ(core::app().MainCaption, " (無題) - TARMELIN (250)");
}

TEST_F(ReportText, RecentFilesDropCaseInsensitiveDuplicatesAndTheOldest) {
    auto& a = core::app();
    // Slot 0 is not used; slots 1 to 4 run from the newest file to the oldest.
    a.RecentFiles = {"", "C:\\data\\a.Jdt", "B", "C", "D"};
    a.CurrentDataPath = "c:\\DATA\\A.JDT";
    core::UpdateMainTitle();
    // The same path in other letter case moves nothing out: the entry takes the new spelling and
    // the list keeps its length. A new path, as with "E" below, pushes the last entry off.
    EXPECT_EQ(a.RecentFiles, (std::array<std::string, 5>{"", "c:\\DATA\\A.JDT", "B", "C", "D"}));
    a.CurrentDataPath = "E";
    core::UpdateMainTitle();
    EXPECT_EQ(a.RecentFiles, (std::array<std::string, 5>{"", "E", "c:\\DATA\\A.JDT", "B", "C"}));
    EXPECT_TRUE(a.RecentMenuVisible[0]);
    EXPECT_EQ(a.RecentMenuCaptions[2], "&2 c:\\DATA\\A.JDT");
    // The list is in the store at once.
    EXPECT_EQ(platform::Settings("TARMELIN_V7").Get("StartUp", "RecentFile1", ""), "E");
}

TEST_F(ReportText, UntitledLeavesTheListButRefreshesMenuAndStore) {
    auto& a = core::app();
    a.RecentFiles = {"", "X", "", "", ""};
    a.RecentMenuVisible[3] = true;
    core::UpdateMainTitle();
    EXPECT_EQ(a.RecentFiles[1], "X");
    EXPECT_TRUE(a.RecentMenuVisible[1]);
    // An empty slot hides its menu entry, even one that was visible before.
    EXPECT_FALSE(a.RecentMenuVisible[3]);
    EXPECT_EQ(platform::Settings("TARMELIN_V7").Get("StartUp", "RecentFile1", ""), "X");
}

TEST_F(ReportText, ShortListIsFilledFromTheFront) {
    auto& a = core::app();
    a.RecentFiles = {"", "A", "", "", ""};
    a.CurrentDataPath = "B";
    core::UpdateMainTitle();
    EXPECT_EQ(a.RecentFiles, (std::array<std::string, 5>{"", "B", "A", "", ""}));
    EXPECT_FALSE(a.RecentMenuVisible[3]);
}

TEST_F(ReportText, ContentsTableInFileModeOnly) {
    auto& a = core::app();
    a.ReportLineNumber = 10;
    core::AddContentsEntry("1. 建物概要", 1);
    // The 0 notes the heading without writing it as a line, so only the first heading reaches the
    // report.
    core::AddContentsEntry("2. 荷重", 0);
    EXPECT_EQ(a.ContentsCount, 2);
    EXPECT_EQ(a.ContentsLines[0], 10);
    EXPECT_EQ(a.ContentsLines[1], 11);  // the first heading was written as a line
    EXPECT_EQ(lines, (std::vector<std::string>{"1. 建物概要"}));
    // On the printer the heading is still written, but the contents table no longer grows.
    a.PrintMode = 1;
    core::AddContentsEntry("3. 印刷", 1);
    EXPECT_EQ(a.ContentsCount, 2);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ReportText, ContentsTableStopsAtItsCapacity) {
    for (int i = 0; i < 60; ++i) core::AddContentsEntry("h" + std::to_string(i), 1);
    // The table holds entries 0 to 50, so h51 to h59 are missing from it.
    EXPECT_EQ(core::app().ContentsCount, 51);
    EXPECT_EQ(core::app().ContentsHeadings[50], "h50");
    EXPECT_EQ(lines.size(), 60u);  // every heading still reaches the report
}

// A tilde with a capital letter is a mark without width: "~R12.5~S" leaves the 4 columns of
// "12.5". A tilde before a small letter, before another tilde or at the end counts as text, and a
// kanji takes 2 columns.
TEST_F(ReportText, MarkupWidth) {
    const std::pair<const char*, int16_t> cases[] = {
        {"~R12.5~S", 4}, {"a~", 2}, {"ab  ", 4}, {"~~A", 3},
        {"木造~B", 4},   {"~a", 2}, {"~Z  ", 2},  // trailing blanks count in the width
    };
    for (auto& [line, width] : cases) EXPECT_EQ(core::MarkupWidth(line), width) << line;
}

TEST_F(ReportText, TextAndNumberedLines) {
    core::OutputNumberedLines("x\r\ny", 3, 9);
    // The number is set right-aligned in two columns after the indent of 3, so 9 gets four blanks
    // before it and 10 gets three.
    EXPECT_EQ(lines, (std::vector<std::string>{"    9. x", "   10. y"}));
    lines.clear();
    core::OutputTextLines("a\r\n", 0);
    core::OutputTextLines("a\r\n\r\nb", 2);
    // A closing CR LF adds no line, but an empty line in the middle is kept and carries the
    // indent.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "  a", "  ", "  b"}));
    lines.clear();
    core::OutputNumberedLines("p\r\nq\r\n", 0, 100);  // a 3-digit number is cut to 2 bytes
    EXPECT_EQ(lines, (std::vector<std::string>{"10. p", "10. q"}));
}

TEST_F(ReportText, LineBreakRules) {
    // With 0 the closing marks are caught, which may not begin a line in Japanese text; with 1 the
    // opening bracket, which may not end one. An empty text gives true for both.
    EXPECT_TRUE(core::LineBreakRules("」", 0));
    EXPECT_TRUE(core::LineBreakRules("「", 1));
    EXPECT_FALSE(core::LineBreakRules("「", 0));
    EXPECT_TRUE(core::LineBreakRules("ー", 0));
    EXPECT_TRUE(core::LineBreakRules("。", 0));
    EXPECT_FALSE(core::LineBreakRules("木", 0));
    EXPECT_FALSE(core::LineBreakRules("木", 1));
    EXPECT_TRUE(core::LineBreakRules("", 0));
    EXPECT_TRUE(core::LineBreakRules("", 1));
}

TEST_F(ReportText, CenterForm) {
    core::WindowGeometry dialog{0, 0, 6000, 4000, 0};
    core::CenterForm(dialog, 15360, 11520);
    EXPECT_FLOAT_EQ(dialog.Left, 4680);
    // Vertically the form is centred in the upper 85 % of the screen: 9792 / 2 - 2000 = 2896. For
    // the tall form this gives 4896 - 5500 = -604, which is raised to 0.
    EXPECT_FLOAT_EQ(dialog.Top, 11520 * 0.85f / 2 - 2000);
    core::WindowGeometry tall{0, 0, 20000, 11000, 0};
    core::CenterForm(tall, 15360, 11520);
    EXPECT_EQ(tall.Top, 0);
    EXPECT_FLOAT_EQ(tall.Left, -2320);  // not limited
    EXPECT_EQ(core::app().BusyCount, 0);
}

TEST_F(ReportText, WheelScrollLines) {
    for (auto [system, expected] : {std::pair{0, 3}, {5, 5}, {-1, -1}, {-7, 3}}) {
        // The value is copied into a capture of its own because a lambda cannot portably capture a
        // structured binding in C++17.
        screenHooks().SystemWheelScrollLines = [s = system] { return s; };
        // -1 is passed through, as Windows uses it for scrolling a page at a time; 0 and other
        // negative values fall back to 3 lines.
        EXPECT_EQ(core::WheelScrollLines(), expected);
    }
}

TEST_F(ReportText, TimberKindTipsOnlyWithThePlanEditorOpen) {
    std::vector<std::string> tips;
    planEditorHooks().TimberKindName = [](int i) { return "kind" + std::to_string(i); };
    planEditorHooks().SetToolTip = [&](const std::string& c, int i, const std::string& tip) {
        tips.push_back(c + "(" + std::to_string(i) + ")=" + tip);
    };
    core::SetTimberKindTips();
    EXPECT_TRUE(tips.empty());
    core::app().PlanWindowOpen = -1;
    core::SetTimberKindTips();
    // Twelve kinds for two controls give 24 tips. The first control counts from 0 and the second
    // from 1, so kind 1 sits at ZaisyuSelect(0) and ZaisyuSelect2(1).
    ASSERT_EQ(tips.size(), 24u);
    EXPECT_EQ(tips[0], "ZaisyuSelect(0)=kind1");
    EXPECT_EQ(tips[1], "ZaisyuSelect2(1)=kind1");
    EXPECT_EQ(tips[23], "ZaisyuSelect2(12)=kind12");
}

}  // namespace
