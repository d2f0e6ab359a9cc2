#include "print/force_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "platform/ui.h"
#include "print/figure_frame.h"
#include "print/tests/printed_figure_fixture.h"
#include "report_engine/figure_services.h"

namespace {

// A two-storey house on grid lines 1..5 of both directions (3.64 m square).
class ForcePlanFigure : public figuretest::PrintedFigureFixture {
  protected:
    void SetUp() override {
        PrintedFigureFixture::SetUp();
        auto& plan = core::plan();
        plan.UsedGridExtent = {5, 5};
        calc::driver().UsedGridExtentMax = 5;
        const int16_t g = plan.GridCapacity;
        calc::takedown().NodeLoadTable.Dimension(5, 8, g, g);
        calc::DimensionTraceTables();
        calc::CreateHardwareForceTable();
        calc::tieDown().ColumnUpliftForces.Dimension(2, 1, 4, g, g, 1);
    }

    // Draws and returns the texts the figure printed within a label's reach of node (i, j).
    std::vector<figuretest::PrintedText> Draw(int16_t level, int16_t kind, int16_t direction = -1,
                                              int16_t sense = -1, int16_t marks = 0) {
        from_ = Surface().Commands().size();
        print::DrawForcePlan(level, kind, marks, -1, direction, sense);
        return Texts(from_);
    }
    std::vector<figuretest::PrintedText> NearNode(const std::vector<figuretest::PrintedText>& texts,
                                                  int16_t i, int16_t j) const {
        const float u = print::GridNodePaperX(-1, i, j), v = print::GridNodePaperY(-1, i, j);
        std::vector<figuretest::PrintedText> out;
        for (const auto& t : texts)
            if (std::abs(t.x - u) < 400 && std::abs(t.y - v) < 500) out.push_back(t);
        return out;
    }
    // Label anchors at node (i, j) with the 8-point figure font: "00.00" is 400 twips wide and
    // 160 high, "→/00.00" 640 wide.
    static float AnchorA(int16_t i, int16_t j) {
        return std::nearbyint(print::GridNodePaperX(-1, i, j) - 200);
    }
    static float AnchorB(int16_t i, int16_t j) {
        return std::nearbyint(print::GridNodePaperX(-1, i, j) - 320);
    }
    static float LineBelow(int16_t i, int16_t j) {
        return std::nearbyint(print::GridNodePaperY(-1, i, j) + 52);
    }
    static float LineAbove(int16_t i, int16_t j, int n) {
        return std::nearbyint(print::GridNodePaperY(-1, i, j) - 52 -
                              160.0f * static_cast<float>(n));
    }

    size_t from_ = 0;
};

TEST_F(ForcePlanFigure, VerticalKindsShowEveryColumnEvenAtZero) {
    AddColumn(1, 2, 2);
    AddColumn(1, 4, 2);
    calc::takedown().NodeLoadTable(3, 1, 2, 2) = 12340;
    // Drawn as the calculation's report pages ask for it.
    print::InstallForcePlanService();
    from_ = Surface().Commands().size();
    report::engine::figureServices().DrawForcePlan(1, 3, 0, -1, -1, -1);
    const auto texts = Texts(from_);
    const auto at = NearNode(texts, 2, 2);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].text, "12.34");
    EXPECT_EQ(at[0].x, AnchorA(2, 2));
    EXPECT_EQ(at[0].y, LineBelow(2, 2));
    const auto zero = NearNode(texts, 4, 2);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].text, "0.00");
    // Both columns are black dots.
    EXPECT_EQ(CommandsFrom(from_, "ellipse").size(), 2u);
    for (const std::string& e : CommandsFrom(from_, "ellipse"))
        EXPECT_NE(e.find(" fill 0"), std::string::npos) << e;
    // The print position: six report lines below grid line Y1.
    EXPECT_FLOAT_EQ(Surface().CurrentY,
                    static_cast<float>(print::figureFrame().FigureOriginY) + 6 * kReportLine);
}

TEST_F(ForcePlanFigure, OnlyTheVerticalLongTermPlanIsHeldToAThousandTwipsPerMetre) {
    // The small house would take about 2400 twips per metre across the page.
    Surface().CurrentY = 400;
    Draw(1, 0);
    EXPECT_FLOAT_EQ(print::figureFrame().FigureScale, 1000);
    for (int16_t kind : {1, 5, 8, 33}) {
        Surface().CurrentY = 400;
        Draw(1, kind);
        EXPECT_GT(print::figureFrame().FigureScale, 2000) << "kind " << kind;
    }
}

TEST_F(ForcePlanFigure, PrintPositionLowOnThePageStartsANewPage) {
    // Below 80 % of the page height there is no room left for the plan: it goes on a new page,
    // scaled to that page, never upside down above the print position.
    Surface().CurrentY = 0.85f * 16838;
    Draw(1, 1);
    const float scale = print::figureFrame().FigureScale;
    EXPECT_GT(scale, 0);
    EXPECT_EQ(CommandsFrom(from_, "newpage").size(), 1u);
    EXPECT_LT(print::figureFrame().FigureOriginY, 0.8f * 16838 + 1);
}

// A plan started just above 80 % of the page whose heading would carry it below that line:
// heading, legend and plan all go to the next page together.
TEST_F(ForcePlanFigure, HeadingLegendAndPlanMoveToTheNextPageTogether) {
    AddColumn(1, 2, 2);
    Surface().CurrentY = 0.79f * 16838;
    report::engine::EndReportLine("長期鉛直軸力（kN）");
    Draw(1, 1, -1, -1, print::kForcePlanMarkCentreOfGravity);
    const std::vector<std::string>& c = Surface().Commands();
    const auto page = std::find(c.begin() + static_cast<long>(from_), c.end(), "newpage");
    ASSERT_NE(page, c.end());
    auto firstWith = [&](const std::string& text) {
        return std::find_if(
            c.begin() + static_cast<long>(from_), c.end(),
            [&](const std::string& x) { return x.find(text) != std::string::npos; });
    };
    EXPECT_GT(firstWith("長期鉛直軸力（kN）"), page);
    EXPECT_GT(firstWith("◎＝重心"), page);
    EXPECT_GT(firstWith("ellipse "), page);
    EXPECT_LT(print::figureFrame().FigureOriginY, 0.8f * 16838 + 1);
}

TEST_F(ForcePlanFigure, HorizontalForcesShowTheLargerPositiveSenseOfEachDirection) {
    AddColumn(2, 2, 3);
    AddColumn(2, 4, 3);
    struct Case {
        int16_t kind;
        int16_t forceCase;
    };
    for (const Case c : {Case{8, 0}, Case{9, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.kind);
        auto& f = calc::traceTables().NodeWallForces;
        f.Fill(0);
        // X direction (frames on Y line 3): 5 kN in one sense, -7 kN in the other.
        f(c.forceCase, 1, 3, 2, 2, 0) = 5000;
        f(c.forceCase, 1, 3, 2, 2, 1) = -7000;
        // Y direction (frame on X line 2): pulled in both senses, so nothing shows.
        f(c.forceCase, 0, 2, 2, 3, 0) = -2000;
        f(c.forceCase, 0, 2, 2, 3, 1) = -1000;
        // Y direction only at the other column.
        f(c.forceCase, 0, 4, 2, 3, 1) = 2500;
        const auto texts = Draw(2, c.kind);
        const auto first = NearNode(texts, 2, 3);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].text, "5.00");
        EXPECT_EQ(first[0].x, AnchorA(2, 3));
        EXPECT_EQ(first[0].y, LineAbove(2, 3, 1));
        const auto second = NearNode(texts, 4, 3);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(second[0].text, "2.50");
        EXPECT_EQ(second[0].y, LineBelow(4, 3));
    }
}

TEST_F(ForcePlanFigure, SeismicPlanOfOneDirectionAndSenseKeepsTheSign) {
    AddColumn(2, 2, 3);
    auto& f = calc::traceTables().NodeWallForces;
    f(1, 1, 3, 2, 2, 1) = -7000;
    f(1, 0, 2, 2, 3, 0) = 0.00005f;
    auto texts = NearNode(Draw(2, 9, 1, 1), 2, 3);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "-7.00");
    EXPECT_EQ(texts[0].y, LineAbove(2, 3, 1));
    EXPECT_TRUE(NearNode(Draw(2, 9, 0, 0), 2, 3).empty());
}

TEST_F(ForcePlanFigure, PullOutPlansWithHardware) {
    auto& general = core::general();
    general.ShowHardwareInUpliftTable = 1;
    general.TieDownHardwareKinds[0].Name = "通し柱";
    general.TieDownHardwareKinds[3].Name = "HD-15";
    const int16_t c = calc::TieDownHardwareCase();
    auto& plan = core::plan();
    auto& force = calc::tieDown().HardwareForceTable;
    auto& uplift = calc::tieDown().ColumnUpliftForces;
    for (int16_t s : {1, 2}) {
        AddColumn(s, 2, 2);
        AddColumn(s, 4, 2).DiagonalWallCount = 2;
        for (int16_t e : {0, 1}) {
            force(e, c, s, 2, 2) = -8000;
            force(e, c, s, 4, 2) = -8000;
            plan.HardwareTable(s, 2, 2, c, e) = 2;
        }
    }
    // The base of storey 1, per direction and sense; Y direction is pressed in both senses.
    uplift(2, 1, 1, 2, 2, 0) = -3000;
    uplift(2, 1, 1, 2, 2, 1) = -4500;
    uplift(2, 0, 1, 2, 2, 0) = 100;
    uplift(2, 0, 1, 2, 2, 1) = 200;

    const auto base = NearNode(Draw(1, 33), 2, 2);
    ASSERT_EQ(base.size(), 3u);
    EXPECT_EQ(base[0].text, "→/4.50");
    EXPECT_EQ(base[0].x, AnchorB(2, 2));
    EXPECT_EQ(base[0].y, LineAbove(2, 2, 1));
    EXPECT_EQ(base[1].text, "↑/―");
    EXPECT_EQ(base[1].y, LineAbove(2, 2, 2));
    EXPECT_EQ(base[2].text, "HD-15");
    EXPECT_EQ(base[2].y, LineBelow(2, 2));

    for (int16_t kind : {32, 33}) {
        const auto upper = NearNode(Draw(2, kind), 2, 2);
        ASSERT_EQ(upper.size(), 2u) << kind;
        EXPECT_EQ(upper[0].text, "8.00");
        EXPECT_EQ(upper[0].x, AnchorA(2, 2));
        EXPECT_EQ(upper[0].y, LineAbove(2, 2, 1));
    }
    // A column with two oblique walls ending at it shows its dot only.
    EXPECT_TRUE(NearNode(Draw(2, 32), 4, 2).empty());

    // A through column, and hardware that could not carry the force.
    plan.HardwareTable(2, 2, 2, c, 0) = -1;
    EXPECT_EQ(NearNode(Draw(2, 32), 2, 2).back().text, "通し柱");
    plan.HardwareTable(2, 2, 2, c, 0) = 10003;
    EXPECT_EQ(NearNode(Draw(2, 32), 2, 2).back().text, "******");
    general.ShowHardwareInUpliftTable = 0;
    EXPECT_EQ(NearNode(Draw(2, 32), 2, 2).size(), 1u);
}

TEST_F(ForcePlanFigure, RefusedKindsReportOnceForEachColumnAndDrawNoValue) {
    AddColumn(1, 2, 2);
    AddColumn(1, 3, 2);
    for (int16_t kind : {16, 17}) {
        platform::headless()->Clear();
        const auto texts = Draw(1, kind);
        EXPECT_TRUE(NearNode(texts, 2, 2).empty());
        ASSERT_EQ(platform::headless()->Shown().size(), 2u);
        EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F500");
    }
}

TEST_F(ForcePlanFigure, CentreOfGravityInsideTheGridOnly) {
    AddColumn(2, 1, 1);
    auto& g = calc::horizontal().CentreOfGravity;
    struct Case {
        float x, y;
        size_t circles;
    };
    for (const Case c : {Case{1.5f, 1.2f, 2}, Case{0, 1.2f, 0}, Case{5.0f, 1.0f, 0}}) {
        g[2] = {c.x, c.y};
        const auto texts = Draw(2, 4, -1, -1, print::kForcePlanMarkCentreOfGravity);
        // One column dot, then the centre's two rings.
        EXPECT_EQ(CommandsFrom(from_, "ellipse").size(), 1 + c.circles) << c.x;
        bool legend = false;
        for (const auto& t : texts) legend = legend || t.text == " ◎＝重心 ";
        EXPECT_TRUE(legend);
    }
}

TEST_F(ForcePlanFigure, BearingWallsOnTheHorizontalPlansOnly) {
    AddColumn(1, 1, 1);
    AddBearingWall(1, 1, 1, 1, 3);
    AddBearingWall(1, 1, 1, 3, 3);  // oblique: not drawn
    core::app().PrinterFigureLine[1] = 0;
    Draw(1, 8);
    ASSERT_EQ(CommandsFrom(from_, "line").size(), 1u);
    const auto l = Numbers(CommandsFrom(from_, "line")[0]);
    EXPECT_FLOAT_EQ(l[0], l[2]);  // along Y line 1, 40 twips short of each node
    EXPECT_NEAR(l[1] - l[3], print::GridNodePaperY(-1, 1, 1) - print::GridNodePaperY(-1, 1, 3) - 80,
                1);
    core::app().PrinterFigureLine[1] = 1;
    Draw(1, 8);
    EXPECT_GT(CommandsFrom(from_, "line").size(), 5u);  // dashed
    Draw(1, 1);
    EXPECT_TRUE(CommandsFrom(from_, "line").empty());
}

TEST_F(ForcePlanFigure, SillLoadsOnTheLevelBelowTheLowestStorey) {
    AddColumn(0, 1, 1);
    AddBeam(0, 1, 1, 4, 1, core::beam_kind::kSill);
    AddBeam(0, 1, 1, 1, 4, core::beam_kind::kSill);
    auto& t = calc::takedown();
    t.SillLoadList.Redimension(1);
    t.SillLoadCount = 2;
    t.SillLoadList[0].BeamEntry = 0;
    t.SillLoadList[0].Loads[2] = 15040;
    t.SillLoadList[1].BeamEntry = 1;
    t.SillLoadList[1].Loads[2] = 2000;
    core::general().Routes.PolygonFloorDivision = -1;
    const auto texts = Draw(0, 2);
    // A box 60 twips wide about each sill, its load beside its end node.
    EXPECT_EQ(CommandsFrom(from_, "line").size(), 8u);
    const float u = print::GridNodePaperX(-1, 4, 1), v = print::GridNodePaperY(-1, 4, 1);
    const float w = print::GridNodePaperX(-1, 1, 4), h = print::GridNodePaperY(-1, 1, 4);
    bool alongX = false, alongY = false;
    for (const auto& p : texts) {
        alongX = alongX || (p.text == "15.0" && p.x == u - 320 - 40 && p.y == v - 160 - 40);
        alongY = alongY || (p.text == "2.0" && p.x == w - 240 - 80 && p.y == h + 40);
    }
    EXPECT_TRUE(alongX);
    EXPECT_TRUE(alongY);
}

}  // namespace
