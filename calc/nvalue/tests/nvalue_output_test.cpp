#include "calc/nvalue/nvalue_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/nvalue/tests/nvalue_report_fixture.h"
#include "core/levels.h"

namespace {

using nvaluetest::NValueReportFixture;

class NValueChapter : public NValueReportFixture {};

// Outside printer mode the chapter is its title line: numbered when chapter 3 prints it, bare
// after a run, and nothing at all without a bearing wall on a grid line.
TEST_F(NValueChapter, TheTitleLineOutsidePrinterMode) {
    struct Case {
        int16_t chapter;
        int16_t directions;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, 3, {"接合部の設計（Ｎ値計算）"}},
        {0x3520, 3, {"3.5.2. 接合部の設計（Ｎ値計算）"}},
        {0x3520, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        Prepare();
        T().NValueDirections = c.directions;
        StartFileRun();
        calc::PrintNValueChapterHead(c.chapter);
        calc::PrintPullOutPlans();
        EXPECT_EQ(EndFileRun(), c.lines) << c.chapter;
        TearDown();
    }
}

// The pull-out plans exist on paper only, and in building mode only.
TEST_F(NValueChapter, PullOutPlansOnPaperInBuildingModeOnly) {
    Prepare();
    T().Settings.CalcMode = calc::calc_mode::kNValueMembers;
    StartPrinterRun();
    Surface().ClearCommands();
    calc::PrintPullOutPlans();
    EXPECT_TRUE(Surface().Commands().empty());
    T().Settings.CalcMode = calc::calc_mode::kNValueBuilding;
    calc::PrintPullOutPlans();
    const std::vector<std::string> texts = PrintedTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("柱脚引き抜き力（kN）") != std::string::npos;
    }));
}

// The common frame length: the larger grid extent when walls run both ways, else the longest
// column span among the frame lines that carry walls.
TEST_F(NValueChapter, FrameExtentByWallDirections) {
    struct Case {
        const char* what;
        std::vector<std::vector<int16_t>> walls;  // storey, x1, y1, x2, y2
        float extent;                             // m
    };
    // Columns on Y1 at X2..X6 and on X1 at Y2..Y4; the used extent is 8 both ways.
    const Case cases[] = {
        {"both ways", {{1, 2, 1, 4, 1}, {1, 1, 2, 1, 4}}, 7 * 0.91f},
        {"along Y grid lines only", {{1, 2, 1, 4, 1}}, 4 * 0.91f},
        {"along X grid lines only", {{1, 1, 2, 1, 4}}, 2 * 0.91f},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Storeys(1);
        for (int16_t x = 2; x <= 6; ++x) Post(1, x, 1);
        for (int16_t y = 2; y <= 4; ++y) Post(1, 1, y);
        for (const auto& w : c.walls) Wall(w[0], w[1], w[2], w[3], w[4], 1, 1);
        ComputeAll();
        EXPECT_NEAR(calc::ComputeNValueFrameExtent(), c.extent, 1e-5f) << c.what;
    }
}

}  // namespace
