// The report pages of the wall strength and stiffness: the reduction of walls on beams with the
// loaded beams' nodes, and the line tables of every wall with their sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/torsion.h"
#include "calc/horizontal/wall_stiffness.h"
#include "calc/horizontal/wall_stiffness_report.h"
#include "core/plan.h"

namespace {

using horizontaltest::ReportTablesFixture;

class WallStiffnessReportTest : public ReportTablesFixture {
  protected:
    void SetUp() override {
        ReportTablesFixture::SetUp();
        report::engine::InstallLineEngineHooks();
        SetStoreys(2);
        auto& h = calc::horizontal();
        h.LoadedBeamFlags.Dimension(1, 4, 1, 4);
        h.BeamDeflectionTable.Dimension(1, core::plan().MaxGrid, 4, core::plan().MaxGrid, 1, 2);
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& lines,
                                             const std::string& start) {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) found.push_back(l);
        return found;
    }
    // A wall of storey s on X grid line x (running along Y) with the same values in both senses.
    static core::BearingWallRecord& YWall(int storey, int16_t x, int16_t y1, int16_t y2, float ka) {
        auto& w = AddBearingWall(storey, x, y1, x, y2);
        w.Length = 0.91f * static_cast<float>(y2 - y1);
        w.EffectiveHeight = 2.7f;
        w.EffectiveStiffnessFactor = 150;
        for (int u = 0; u <= 1; ++u) {
            w.DirectionalMultiplier[u] = 2.5f;
            w.Stiffness[u] = ka;
            w.StiffnessWork[u] = ka;
            w.ReducedStiffness[u] = ka;
            w.RotationalStiffness[u] = ka * w.EffectiveHeight;
            w.BeamReductionFactor[u] = 1.0f;
            w.ShearCapacity[u] = 4000.0f;
        }
        return w;
    }
};

TEST_F(WallStiffnessReportTest, WithoutWallsOnBeamsBothSectionsFollowTheCode) {
    calc::SumLineStiffness();
    int16_t section = 251;
    const auto lines = Report([&section] { calc::PrintWallStiffness(section); });
    EXPECT_EQ(section, 253);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "2.5.1. 梁上低減計算");
    EXPECT_EQ(lines[1], "   低減係数Ｃが １．０ を超える場合は １．０ とする。");
    EXPECT_EQ(lines[2], "    低減が必要な耐力壁はありません。");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "2.5.2. 許容耐力と剛性");
    // Eight line tables (two storeys, two directions, two senses) with nothing but their sums.
    EXPECT_EQ(Starting(lines, "│ 計").size(), 8u);
    EXPECT_EQ(Starting(lines, "└").size(), 8u);
}

TEST_F(WallStiffnessReportTest, BeamsAddedAfterTheFlagsWereSizedCarryNoForces) {
    auto& h = calc::horizontal();
    h.LoadedBeamFlags.Dimension(1, 4, 1, 0);
    h.StoreyBeamReductionFlags[1] = -1;
    DesignBeam(1, 1, 2, 12, 2);
    DesignBeam(1, 1, 3, 12, 3);
    int16_t section = 251;
    const auto lines = Report([&section] { calc::PrintBeamReductionPages(section); });
    EXPECT_TRUE(Contains(lines, "    低減が必要な耐力壁はありません。"));
}

TEST_F(WallStiffnessReportTest, LineTableListsTheWallsOfEachLineWithTheLineSums) {
    YWall(1, 2, 1, 3, 5000.0f);
    YWall(1, 2, 4, 5, 3000.0f);
    auto& zero = YWall(1, 4, 1, 3, 2000.0f);
    zero.Stiffness[0] = zero.StiffnessWork[0] = zero.ReducedStiffness[0] =
        zero.RotationalStiffness[0] = 0;
    // No Ka in the positive sense: left out of that sense only.
    calc::driver().LineAllowableStrengths(1, 1, 2, 0) = 7500.0f;
    calc::SumLineStiffness();

    const auto positive = Report([] { calc::PrintLineStiffnessTable(1, 1, 0); });
    EXPECT_EQ(positive.front(), "１階Ｙ方向 ↑");
    const auto names = Starting(positive, "│X");
    ASSERT_EQ(names.size(), 1u);  // the line's name on its first wall only
    const std::string& first = names[0];
    EXPECT_EQ(Cell(first, 11, 12), "Y1   - Y3   ");
    EXPECT_EQ(core::Trim(Cell(first, 25, 6)), "2.5");
    EXPECT_EQ(core::Trim(Cell(first, 43, 6)), "150");
    EXPECT_EQ(core::Trim(Cell(first, 51, 10)), "5.000");
    std::vector<std::string> sums;
    for (const std::string& l : positive)
        if (core::Trim(Cell(l, 75, 10)) == "8.000") sums.push_back(l);
    ASSERT_EQ(sums.size(), 2u);  // the line's row B and the storey's total row
    EXPECT_EQ(core::Trim(Cell(sums[0], 97, 8)), "7.500");
    EXPECT_TRUE(Starting(positive, "│X4").empty());

    const auto negative = Report([] { calc::PrintLineStiffnessTable(1, 1, 1); });
    EXPECT_EQ(Starting(negative, "│X4").size(), 1u);
}

TEST_F(WallStiffnessReportTest, LoadedBeamShowsAtMostEightNodesAndTheReducedWalls) {
    // Storey 2 wall on Y grid line 2 (along X) reduced on the level-1 beam along X from X1 to
    // X12, which carries its forces; columns of storey 2 stand on nodes X2..X11.
    auto& h = calc::horizontal();
    h.StoreyBeamReductionFlags[1] = -1;  // storey 2, wall direction 0
    DesignBeam(1, 1, 2, 12, 2);
    h.LoadedBeamFlags(1, 1, 0, 0) = 1;
    for (int16_t x = 2; x <= 11; ++x) {
        SetCell(2, 4 * x, 8, core::cell_bit::kColumn);
        h.BeamNodeForceTable(1, 2, 1, x, 0) = 1000.0f * x;
        h.BeamDeflectionTable(1, 2, 1, x, 0, 1) = 0.01f * x;
    }
    auto& wall = AddBearingWall(2, 3, 2, 5, 2);
    wall.OnBeamFlag = -1;
    wall.BeamReductionFactor[0] = 0.875f;

    int16_t section = 251;
    const auto lines = Report([&section] { calc::PrintBeamReductionPages(section); });
    EXPECT_TRUE(Contains(lines, "２階Ｘ方向 (→)"));
    EXPECT_TRUE(Contains(lines, "   １次梁"));
    EXPECT_FALSE(Contains(lines, "   ２次梁"));
    EXPECT_TRUE(Contains(lines, "   壁の剛性低下"));
    const auto beams = Starting(lines, "│Y2");
    ASSERT_EQ(beams.size(), 2u);  // the beam's first row and the reduced wall
    const std::string& nodes = beams[0];
    EXPECT_EQ(Cell(nodes, 11, 12), "X1   - X12  ");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(core::Trim(Cell(nodes, 25 + 10 * i, 8)), "X" + std::to_string(i + 2)) << i;
    EXPECT_EQ(nodes.find("X10"), std::string::npos);
    EXPECT_EQ(core::Trim(Cell(beams[1], 95, 8)), "0.875");
    // The sense without loaded beams prints nothing.
    EXPECT_FALSE(Contains(lines, "２階Ｘ方向 (←)"));
}

TEST_F(WallStiffnessReportTest, CrossingBeamShowsNodesWithAColumnAboveOrABeamFromTheSide) {
    // A crossing beam of family 1 runs along Y (on X grid line 3, Y1 to Y6).
    auto& h = calc::horizontal();
    DesignBeam(1, 3, 1, 3, 6);
    h.LoadedBeamFlags(1, 1, 0, 0) = 2;
    SetCell(1, 4 * 3 - 1, 4 * 3, core::cell_bit::kBeam);  // a beam along X meets Y3
    SetCell(2, 4 * 3, 4 * 4, core::cell_bit::kColumn);    // a column above Y4
    const auto lines = Report([] { calc::PrintBeamForceTable(1, 1, 1, 0); });
    const auto rows = Starting(lines, "│X3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(core::Trim(Cell(rows[0], 25, 8)), "Y3");
    EXPECT_EQ(core::Trim(Cell(rows[0], 35, 8)), "Y4");
    EXPECT_EQ(core::Trim(Cell(rows[0], 45, 8)), "");
}

}  // namespace
