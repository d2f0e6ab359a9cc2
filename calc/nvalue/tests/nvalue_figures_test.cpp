// The figures of the N-value chapter on a recording printer: the legend, the frame-line
// elevations and the pull-out plans of hand-built houses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/nvalue/nvalue_output.h"
#include "calc/nvalue/tests/nvalue_report_fixture.h"
#include "core/numbers.h"
#include "report_engine/tests/recorded_figure.h"

namespace {

using nvaluetest::NValueReportFixture;

using FigureLine = enginetest::RecordedLine;
using FigureText = enginetest::RecordedText;

bool HasText(const std::vector<FigureText>& texts, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const FigureText& t) { return t.text == text; });
}

// Two storeys with columns at X1, X3 and X5 on Y1, a wall X1-X3 in storey 1 and X3-X5 in
// storey 2: bearing walls along Y grid line 1 only.
class NValueFigures : public NValueReportFixture {
  protected:
    void Build() {
        for (int s : {1, 2})
            for (int16_t x : {1, 3, 5}) Post(s, x, 1);
        Wall(1, 1, 1, 3, 1, 2.5f, 2.0f);
        Wall(2, 3, 1, 5, 1, 1.5f, 1.5f);
        ComputeAll();
    }
    // Paper x of X grid line k of an elevation drawn at 1000 twips per metre: line 1 sixteen
    // report columns of 96 twips from the edge, 910 twips a grid.
    static float ElevationX(int k) { return static_cast<float>(1536 + 910 * (k - 1)); }
};

TEST_F(NValueFigures, TheLegendNamesTheValueRowsToTheByte) {
    Prepare();
    calc::PrintNValueLegend();
    const std::vector<std::string> expected = {"  上から　壁倍率 α", "        　壁倍率差 Ａi",
                                               "          Ｂi",      "          Ｌ",
                                               "          Ｎ値",     "          "};
    // Each held line is the text followed by the blanks of the rest of the line buffer.
    auto& held = report::engine::lineEngine().ReportBlockLines;
    ASSERT_EQ(held.size(), expected.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].substr(0, expected[i].size()), expected[i]);
        EXPECT_EQ(held[i].find_first_not_of(' ', expected[i].size()), std::string::npos) << held[i];
    }
    held.clear();
}

TEST_F(NValueFigures, WallPanelDiagonalsByBracing) {
    struct Case {
        int16_t system, code, high, low, orientation, diagonals;
    };
    const int16_t both = calc::kDiagonalFalling | calc::kDiagonalRising;
    const Case cases[] = {
        {0, 0, 0, 0, 0, both},
        {0, 3, 0, 0, 0, calc::kDiagonalFalling},     // the low byte only
        {0, 0x200, 0, 0, 0, calc::kDiagonalRising},  // the high byte only
        {0, 0x203, 0, 0, 0, both},
        {1, 5, 25, 25, 1, both},
        {1, 5, 25, 15, 1, calc::kDiagonalFalling},
        {1, 5, 25, 15, -1, calc::kDiagonalRising},
        {1, 5, 25, 15, 0, 0},
        {2, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        calc::ColumnEndRecord r;
        r.WallBracingSystem = c.system;
        r.WallBracingCode = c.code;
        r.WallHighMultiplier = c.high;
        r.WallLowMultiplier = c.low;
        r.WallOrientation = c.orientation;
        EXPECT_EQ(calc::WallPanelDiagonals(r), c.diagonals)
            << c.system << " " << c.code << " " << c.orientation;
    }
}

// The scale is capped at 1000 twips per metre (a zero extent included); storeys lower than
// 2.7 m are drawn 2.7 m high; the heading names the line and the sense.
TEST_F(NValueFigures, ElevationScalesHeadingAndPanels) {
    Build();
    T().Settings.StoreyHeights[1] = 3.0f;
    T().Settings.StoreyHeights[2] = 2.0f;
    R(1, 1, 1, 1).WallBracingSystem = 0;
    R(1, 1, 1, 1).WallBracingCode = 3;  // one diagonal, falling from the top of X1
    StartPrinterRun();
    auto& s = Surface();
    s.ClearCommands();
    calc::PrintFrameLineElevation(1, 1, 1, 0);
    const std::vector<FigureText> texts = enginetest::RecordedTexts(s);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const FigureText& t) {
        return t.text.find("Y1通り ←") != std::string::npos;
    }));
    const std::vector<FigureLine> lines = enginetest::RecordedLines(s);
    // The column at X1 in both storeys: 1104 twips for 3.0 m, round(2.7 x 368) = 994 for 2.0 m.
    std::vector<FigureLine> atX1;
    for (const FigureLine& l : lines)
        if (l.x0 == ElevationX(1) && l.x1 == ElevationX(1)) atX1.push_back(l);
    ASSERT_FALSE(atX1.empty());
    std::vector<float> heights;
    for (const FigureLine& l : atX1) heights.push_back(l.y1 - l.y0);
    EXPECT_NE(std::find(heights.begin(), heights.end(), 1104.0f), heights.end());
    EXPECT_NE(std::find(heights.begin(), heights.end(), 994.0f), heights.end());
    // The storey-1 panel X1-X3 with the falling diagonal only.
    const float yT = atX1.front().y0;
    float top1 = 0;
    for (const FigureLine& l : atX1)
        if (l.y1 - l.y0 == 1104.0f) top1 = l.y0;
    ASSERT_GT(top1, yT - 1);
    const FigureLine falling{ElevationX(1), top1, ElevationX(3), top1 + 1104};
    const FigureLine rising{ElevationX(1), top1 + 1104, ElevationX(3), top1};
    EXPECT_NE(std::find(lines.begin(), lines.end(), falling), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), rising), lines.end());
    // Position names turned upwards under the figure, report font back at the end.
    EXPECT_TRUE(HasText(texts, "X1"));
    EXPECT_TRUE(HasText(texts, "X5"));
    EXPECT_FALSE(HasText(texts, "X6"));
    EXPECT_EQ(s.CurrentFont().size, report::engine::lineEngine().ReportFontSize);
}

TEST_F(NValueFigures, ValueRowsAndCornerColumns) {
    Build();
    for (int st : {1, 2})
        for (int k = 1; k <= 8; ++k) {
            R(1, 1, st, k).NValueFlag = 0;
            R(1, 1, st, k).CornerFlag = 0;
        }
    auto& flagged = R(1, 1, 1, 3);
    flagged.NValueFlag = -1;
    flagged.StartingWall = -1;  // the far end of the storey-1 wall
    flagged.MultiplierDifference = {0.5f, 0.5f};
    flagged.CoefficientB = 80;
    flagged.CoefficientL = 1.0f;
    flagged.NValue = {1.234f, 0.4f};
    R(1, 1, 1, 1).CornerFlag = -1;
    StartPrinterRun();
    auto& s = Surface();
    s.ClearCommands();
    calc::PrintFrameLineElevation(1, 1, 0, 0);
    const std::vector<FigureText> texts = enginetest::RecordedTexts(s);
    // Figure font 8 pt on the recording surface: text 160 twips high, "W" 80 wide.
    std::vector<std::string> rows;
    float top = 0;
    for (const FigureText& t : texts)
        if (t.x == ElevationX(3) + 40) {
            if (rows.empty()) top = t.y;
            rows.push_back(t.text);
            EXPECT_EQ(t.y, top + 160 * static_cast<float>(rows.size() - 1)) << t.text;
        }
    // Rows 1 to 4 only: no wall starts here.
    EXPECT_EQ(rows, (std::vector<std::string>{"0.5", "0.8", "1.0", "1.23"}));

    // The corner column is drawn 4/300 inch wide (8 pixels at 600 dpi), the others 1/300.
    const std::vector<std::string>& commands = s.Commands();
    int corner = 0, plain = 0;
    std::string pen;
    for (const std::string& c : commands) {
        if (c.rfind("pen ", 0) == 0) pen = c;
        FigureLine l{};
        if (std::sscanf(c.c_str(), "line %f %f %f %f", &l.x0, &l.y0, &l.x1, &l.y1) != 4 ||
            l.x0 != l.x1)
            continue;
        if (l.x0 == ElevationX(1) && pen.rfind("pen 8 ", 0) == 0) ++corner;
        if (l.x0 == ElevationX(5) && pen.rfind("pen 2 ", 0) == 0) ++plain;
    }
    EXPECT_EQ(corner, 1);  // storey 1 only
    EXPECT_GE(plain, 2);
}

// With a concrete ground storey the figure starts at storey 2, yet the page must hold storey 1.
TEST_F(NValueFigures, TheFitTestCountsEveryStorey) {
    Build();
    T().Settings.LowestStorey = 2;
    for (const float y : {14000.0f, 13000.0f}) {
        StartPrinterRun();
        auto& s = Surface();
        s.CurrentY = y;  // 16838 - 14000 is below 2 x 994 + 7 x 192; 16838 - 13000 is not
        s.ClearCommands();
        calc::PrintFrameLineElevation(1, 1, 0, 0);
        EXPECT_EQ(s.Commands("newpage").size(), y == 14000.0f ? 1u : 0u) << y;
    }
}

// A result file of another project may hold positions past the used extent: an index outside
// the positions the figure placed draws nothing.
TEST_F(NValueFigures, IndexesOutsideThePlacedPositionsDrawNothing) {
    Build();
    T().Settings.UsedGridExtent[0] = 4;  // X5 lies past the positions of this elevation
    R(1, 1, 1, 1).WallOtherEnd = 40;
    StartPrinterRun();
    auto& s = Surface();
    s.ClearCommands();
    ASSERT_NO_THROW(calc::PrintFrameLineElevation(1, 1, 0, 0));
    for (const FigureLine& l : enginetest::RecordedLines(s)) {
        EXPECT_GE(std::min(l.x0, l.x1), ElevationX(1));
        EXPECT_LE(std::max(l.x0, l.x1), ElevationX(4));
    }
    s.ClearCommands();
    T().Settings.UsedGridExtent[0] = 8;
    R(0, 1, 1, 1).WallOtherEnd = 40;
    ASSERT_NO_THROW(calc::PrintPullOutPlan(1, 32));
}

TEST_F(NValueFigures, PullOutPlansFromTheTopHeadBeforeBaseAPageEach) {
    Build();
    T().Settings.CalcMode = calc::calc_mode::kNValueBuilding;
    StartPrinterRun();
    auto& s = Surface();
    for (int i = 0; i < 10; ++i) report::engine::EndReportLine("前の本文");
    report::engine::FlushReportBlock();
    s.ClearCommands();
    calc::PrintPullOutPlans();
    std::vector<std::string> order;
    for (const std::string& c : s.Commands()) {
        if (c == "newpage") order.emplace_back("|");
        for (const char* mark : {"柱頭引き抜き力（kN）", "柱脚引き抜き力（kN）", "２階", "１階"})
            if (c.size() >= std::string(mark).size() && c.find(mark) != std::string::npos)
                order.emplace_back(mark);
    }
    const std::vector<std::string> expected = {
        "|", "柱頭引き抜き力（kN）", "２階", "|", "柱脚引き抜き力（kN）", "２階",
        "|", "柱頭引き抜き力（kN）", "１階", "|", "柱脚引き抜き力（kN）", "１階"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(s.Commands("ellipse").size(), 12u);  // three dots per plan
}

TEST_F(NValueFigures, PlanValuesHardwareNamesAndDots) {
    Build();
    // X1: 1234 N on the Y-line record, less on the X-line one; X3: 0.05 N only, a dot alone.
    R(1, 1, 1, 1).MaxTotalTension = 1234;
    R(0, 1, 1, 1).MaxTotalTension = 300;
    R(1, 1, 1, 3).MaxTotalTension = 0.05f;
    R(0, 3, 1, 1).MaxTotalTension = 0;
    R(1, 1, 1, 5).MaxTotalTension = 0;
    R(0, 5, 1, 1).MaxTotalTension = 0;
    for (int k : {1, 3, 5})
        R(1, 1, 1, k).HardwareName = {"頭" + std::to_string(k), "脚" + std::to_string(k)};
    for (const int16_t show : {0, 1}) {
        T().Settings.ShowHardwareOnPlan = show;
        StartPrinterRun();
        auto& s = Surface();
        s.ClearCommands();
        calc::PrintPullOutPlan(1, 33);
        const std::vector<FigureText> texts = enginetest::RecordedTexts(s);
        EXPECT_TRUE(HasText(texts, "1.23"));
        EXPECT_FALSE(HasText(texts, "0.00"));
        EXPECT_EQ(s.Commands("ellipse").size(), 3u);
        EXPECT_EQ(HasText(texts, "脚1"), show != 0);
        EXPECT_FALSE(HasText(texts, "頭1"));
        run_.Finish();
    }
}

}  // namespace
