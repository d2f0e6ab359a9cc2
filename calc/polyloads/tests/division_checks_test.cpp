// Polygon floor panels whose edges no member carries, and partitions of mixed joist kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/polyloads/division_checks.h"
#include "calc/polyloads/tests/poly_fixture.h"

namespace {

// Builds small grids of floor panels and members by hand, runs the joist check on one level at a
// time and compares its return value and the logged error lines with the expected ones. AddPanel
// writes polygon panels into the plan, the Member helpers mark cells of the level's grid map, and
// oblique beams are added with a span record that points to them. The check returns 0 when every
// edge is carried and -1 when one is not. Messages accumulate in a shared log, so a test that
// checks twice clears it in between. The last two tests call the report functions directly.
class DivisionChecksTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        for (int level = 0; level <= 8; ++level) {
            calc::driver().UsedGridExtentX[level] = 12;
            calc::driver().UsedGridExtentY[level] = 12;
        }
    }

    // Appends a panel and returns its index in the table. The vertices are grid indices in ring
    // order; the last one joins back to the first, so the closing edge is not listed. Their number
    // must fit the record's fixed vertex arrays.
    static int16_t AddPanel(int16_t level,
                            const std::vector<std::pair<int16_t, int16_t>>& vertices) {
        auto& plan = core::plan();
        const int16_t k = plan.FloorPanelCount++;
        auto& p = plan.FloorPanelTable[k];
        p = core::FloorPanelRecord{};
        p.Level = level;
        p.VertexCount = static_cast<int16_t>(vertices.size());
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            p.VertexX[v] = vertices[v].first;
            p.VertexY[v] = vertices[v].second;
        }
        // Set for the panel's own level only; a level with no panel is expected to check as 0.
        calc::driver().LevelPolygonPanelsUsed[level] = -1;
        return k;
    }

    // A member line over the grid intervals a..b - 1 of X line x (along Y) or of Y line y.
    static void MemberAlongY(int16_t level, int16_t x, int16_t a, int16_t b) {
        // The map has four cells to a grid interval, and one cell just past each interval's start
        // is marked. For x 3 and a..b of 2..3 that is the single cell (12, 9); with a equal to b
        // nothing is marked.
        for (int t = a; t < b; ++t) core::plan().GridCellMap(level, 4 * x, 4 * t + 1) = 0x4;
    }
    static void MemberAlongX(int16_t level, int16_t y, int16_t a, int16_t b) {
        for (int t = a; t < b; ++t) core::plan().GridCellMap(level, 4 * t + 1, 4 * y) = 0x4;
    }
    static void MembersAround(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        MemberAlongX(level, y0, x0, x1);
        MemberAlongX(level, y1, x0, x1);
        MemberAlongY(level, x0, y0, y1);
        MemberAlongY(level, x1, y0, y1);
    }

    static std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps lines with the error prefix, in log order.
        for (const std::string& line : plantest::LogLines())
            if (line.rfind("    Error!", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(DivisionChecksTest, LevelWithoutPanelsAndCarriedRectangleGiveNoMessage) {
    AddPanel(1, {{1, 1}, {4, 1}, {4, 3}, {1, 3}});
    EXPECT_EQ(calc::CheckPolygonJoists(2), 0);
    EXPECT_EQ(calc::CheckPolygonJoists(1), -1);
    // The failed check above has logged its edges, which would otherwise still be counted by
    // Errors below.
    core::ClearCalcMessages();
    MembersAround(1, 1, 1, 4, 3);
    EXPECT_EQ(calc::CheckPolygonJoists(1), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DivisionChecksTest, SideSharedWithAnotherPanelIsCarriedByIt) {
    AddPanel(1, {{1, 1}, {3, 1}, {3, 2}, {1, 2}});
    AddPanel(1, {{1, 2}, {3, 2}, {3, 3}, {1, 3}});
    MemberAlongY(1, 1, 1, 3);
    MemberAlongY(1, 3, 1, 3);
    EXPECT_EQ(calc::CheckPolygonJoists(1), -1);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);  // the bottom of the first, the top of the second
    EXPECT_NE(errors[0].find("X1   ,Y1    ～ X3   ,Y1   "), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("X1   ,Y3    ～ X3   ,Y3   "), std::string::npos) << errors[1];
}

TEST_F(DivisionChecksTest, UncarriedEdgeMessagesOnFloorAndRoofLevels) {
    // The edge runs from y 5 down to y 2 on X line 3; a member covers only 2..3.
    for (int16_t level : {2, 6}) {
        AddPanel(level, {{3, 5}, {3, 2}, {6, 2}, {6, 5}});
        MemberAlongX(level, 2, 3, 6);
        MemberAlongX(level, 5, 3, 6);
        MemberAlongY(level, 6, 2, 5);
        // One of the three intervals is covered, yet the message names the whole edge, with its
        // lower end first although the edge runs downwards.
        MemberAlongY(level, 3, 2, 3);
    }
    core::ClearCalcMessages();
    EXPECT_EQ(calc::CheckPolygonJoists(2), -1);
    EXPECT_EQ(calc::CheckPolygonJoists(6), -1);
    const std::vector<std::string> expected = {
        "    Error!    ２階 X3   ,Y2    ～ X3   ,Y5    のポリゴン根太を受ける部材がありません。",
        "    Error!    ２階小屋 X3   ,Y2    ～ X3   ,Y5    "
        "のポリゴン根太を受ける部材がありません。",
    };
    EXPECT_EQ(Errors(), expected);
}

TEST_F(DivisionChecksTest, ObliqueEdgeIsCarriedByALongerBeamOnItsLine) {
    AddPanel(1, {{2, 2}, {5, 2}, {2, 5}});
    MemberAlongX(1, 2, 2, 5);
    MemberAlongY(1, 2, 2, 5);
    // The slanting edge from (5, 2) to (2, 5) has no beam yet; the message starts from the end
    // with the smaller X.
    EXPECT_EQ(calc::CheckPolygonJoists(1), -1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("X2   ,Y5    ～ X5   ,Y2   "), std::string::npos) << Errors()[0];

    // A beam from (6, 1) to (1, 6), behind a span record of the level.
    AddBeam(1, 6, 1, 1, 6);
    // The edge and the beam both lie on x + y = 7, and the beam runs one grid step past each end.
    // The record's source index 0 is the beam just added.
    const int16_t span = calc::AppendSpanRecord(1);
    auto& record = calc::beamDesign().BeamSpanTable[1][span];
    record.SourceTable = calc::span_source::kBeam;
    record.SourceIndex = 0;
    core::ClearCalcMessages();
    EXPECT_EQ(calc::CheckPolygonJoists(1), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DivisionChecksTest, FiveVertexPanelIsCheckedWithoutTouchingItsRecord) {
    const int16_t k = AddPanel(1, {{1, 1}, {4, 1}, {5, 3}, {4, 5}, {1, 5}});
    MemberAlongX(1, 1, 1, 4);
    MemberAlongX(1, 5, 1, 4);
    AddBeam(1, 4, 1, 5, 3);
    AddBeam(1, 5, 3, 4, 5);
    // The source indices follow the order of the two AddBeam calls, 0 for the lower slanting edge
    // and 1 for the upper.
    for (int16_t b = 0; b < 2; ++b) {
        const int16_t span = calc::AppendSpanRecord(1);
        calc::beamDesign().BeamSpanTable[1][span].SourceTable = calc::span_source::kBeam;
        calc::beamDesign().BeamSpanTable[1][span].SourceIndex = b;
    }
    // A copy by value, so changes made by the check would show up against it.
    const core::FloorPanelRecord before = core::plan().FloorPanelTable[k];
    // Only the closing edge (1, 5) -> (1, 1) is left without a member.
    EXPECT_EQ(calc::CheckPolygonJoists(1), -1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("X1   ,Y1    ～ X1   ,Y5   "), std::string::npos) << Errors()[0];
    const core::FloorPanelRecord& after = core::plan().FloorPanelTable[k];
    EXPECT_EQ(after.VertexX, before.VertexX);
    EXPECT_EQ(after.VertexY, before.VertexY);
    EXPECT_EQ(after.VertexCount, 5);
}

TEST_F(DivisionChecksTest, NonUniformPartitionLines) {
    calc::ReportNonUniformPartition(5, 2, 3);
    calc::ReportNonUniformPartition(1, 4, 7);
    const std::vector<std::string> expected = {
        "    Error!    １階小屋 X2   ,Y3    ～ の区画内の根太種別が均一でありません。",
        "    Error!    １階 X4   ,Y7    ～ の区画内の根太種別が均一でありません。",
    };
    EXPECT_EQ(Errors(), expected);
}

// A division that could not be finished, named by the partition's lower-left grid point or by
// its level alone, with the polygon library's error number when it had one.
TEST_F(DivisionChecksTest, UndividedPartitionLines) {
    calc::ReportUndividedPartition(5, 2, 3, 10484);
    // With -1 for both grid indices the line names the level alone; in the next call error number
    // 0 drops the fatal error suffix.
    calc::ReportUndividedPartition(1, -1, -1, 10483);
    calc::ReportUndividedPartition(2, 1, 1, 0);
    const std::vector<std::string> expected = {
        "    Error!    １階小屋 X2   ,Y3    ～ の区画の荷重を分割できません。致命的エラー F10484",
        "    Error!    １階 の床の荷重を分割できません。致命的エラー F10483",
        "    Error!    ２階 X1   ,Y1    ～ の区画の荷重を分割できません。",
    };
    EXPECT_EQ(Errors(), expected);
}

}  // namespace
