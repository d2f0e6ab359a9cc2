// The tables the polygon floor division carries from step to step: the member at each
// half-grid node, the edge list of the merged load areas, and the member load lines.
#include <gtest/gtest.h>

#include "calc/loads/load_takedown.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/tests/poly_fixture.h"

namespace {

namespace line = calc::load_line;
namespace member = calc::load_member;

class DivisionTablesTest : public polytest::PolyFixture {};

TEST_F(DivisionTablesTest, EdgeListGrowsAtItsFiveHundredAndFirstEdgeAndKeepsItsCapacity) {
    auto& t = calc::polyLoads();
    EXPECT_EQ(t.LoadAreaEdgeCapacity, 0);
    calc::ClearLoadAreaEdges();
    EXPECT_EQ(t.LoadAreaEdgeCapacity, 500);
    for (int k = 0; k < 500; ++k) calc::AddLoadAreaEdge(3, {k, 2 * k}, {k + 1, 2 * k});
    EXPECT_EQ(t.LoadAreaEdgeCapacity, 500);
    calc::AddLoadAreaEdge(4, {-1, -2}, {-3, -4});
    EXPECT_EQ(t.LoadAreaEdgeCount, 501);
    EXPECT_EQ(t.LoadAreaEdgeCapacity, 1000);
    EXPECT_EQ(t.LoadAreaEdges.UpperBound(), 1000);
    EXPECT_EQ(t.LoadAreaEdges[0].Level, 3);
    EXPECT_EQ(t.LoadAreaEdges[499].Y0, 998);
    EXPECT_EQ(t.LoadAreaEdges[500].X1, -3);
    EXPECT_EQ(t.LoadAreaEdges[500].Level, 4);
    // A later division starts again at entry 0.
    calc::ClearLoadAreaEdges();
    EXPECT_EQ(t.LoadAreaEdgeCount, 0);
    EXPECT_EQ(t.LoadAreaEdgeCapacity, 1000);
}

TEST_F(DivisionTablesTest, SillOverridesADesignBeamAtASharedNodeAndAColumnOverridesBoth) {
    // A design beam on Y line 2 through grid point (3, 2); a sill on X line 3.
    AddDesignBeam(1, 1, 2, 4, 2);
    AddBeam(1, 3, 1, 3, 4, core::beam_kind::kSill);
    BuildMatrix();
    EXPECT_EQ(calc::SupportAt(1, 5, 4), 0);
    EXPECT_EQ(calc::SupportAt(1, 6, 4), 15000);
    AddColumn(1, 3, 2);
    BuildMatrix();
    EXPECT_EQ(calc::SupportAt(1, 6, 4), 5000);
    EXPECT_EQ(calc::SupportAt(1, 6, 5), 15000);
}

TEST_F(DivisionTablesTest, LoadLinesStartAgainAfterTheResetWithHeadsCleared) {
    AddColumn(1, 2, 2);
    AddColumn(1, 3, 2);
    AddDesignBeam(1, 2, 2, 3, 2);
    BuildMatrix();
    auto& t = calc::polyLoads();
    // A member without lines has no chain.
    EXPECT_EQ(calc::MemberLoadHeadOf(1, member::kColumn, 1), -1);
    EXPECT_TRUE(Chain(1, member::kColumn, 1).empty());
    for (int k = 0; k < 10001; ++k) PutPointLine(1, member::kColumn, 0, line::kPointLoad, k, 2, 2);
    PutPointLine(1, member::kDesignBeam, 0, line::kBeamReaction, 7, 2, 2);
    EXPECT_EQ(t.MemberLoadLineCapacity, 20000);
    EXPECT_EQ(calc::MemberLoadHeadOf(1, member::kDesignBeam, 0), 10001);

    calc::ResetLoadPathTables();
    EXPECT_EQ(t.MemberLoadLineCount, 0);
    EXPECT_EQ(t.MemberLoadLineCapacity, 20000);
    EXPECT_EQ(calc::MemberLoadHeadOf(1, member::kColumn, 0), -1);
    EXPECT_EQ(calc::MemberLoadHeadOf(1, member::kDesignBeam, 0), -1);
    PutPointLine(1, member::kColumn, 1, line::kPointLoad, 5, 3, 2);
    EXPECT_EQ(calc::MemberLoadHeadOf(1, member::kColumn, 1), 0);
    const auto chain = Chain(1, member::kColumn, 1);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].LoadG, 5);
    EXPECT_EQ(chain[0].Next, -1);
    EXPECT_TRUE(Chain(1, member::kColumn, 0).empty());
}

}  // namespace
