// End reactions of the design beams in load order, and the column totals handed down.
#include <gtest/gtest.h>

#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/fatal_error.h"
#include "platform/ui.h"

namespace {

namespace line = calc::load_line;
namespace member = calc::load_member;

class BeamReactionsTest : public polytest::PolyFixture {
  protected:
    // A sill on the base level along X from x1 to x2 on Y line y: its run marked interior
    // (with its entry in the node map) and its two ends marked as sill ends.
    static void MarkSillAlongX(int16_t level, int16_t entry, int16_t x1, int16_t x2, int16_t y) {
        auto& plan = core::plan();
        for (int q = 4 * x1; q <= 4 * x2; ++q) {
            plan.GridCellMap(level, q, 4 * y) |= core::cell_bit::kSill;
            plan.ColumnNodeMap(level, q, 4 * y) = static_cast<int16_t>(13000 + entry);
        }
        plan.GridCellMap(level, 4 * x1, 4 * y) |= core::cell_bit::kSillEndX1;
        plan.GridCellMap(level, 4 * x2, 4 * y) |= core::cell_bit::kSillEndX2;
    }
    static void MarkSillAlongY(int16_t level, int16_t entry, int16_t x, int16_t y1, int16_t y2) {
        auto& plan = core::plan();
        for (int q = 4 * y1; q <= 4 * y2; ++q) {
            plan.GridCellMap(level, 4 * x, q) |= core::cell_bit::kSill;
            plan.ColumnNodeMap(level, 4 * x, q) = static_cast<int16_t>(13000 + entry);
        }
        plan.GridCellMap(level, 4 * x, 4 * y1) |= core::cell_bit::kSillEndY1;
        plan.GridCellMap(level, 4 * x, 4 * y2) |= core::cell_bit::kSillEndY2;
    }
    static const std::vector<platform::ShownBox>& Boxes() { return platform::headless()->Shown(); }
};

TEST_F(BeamReactionsTest, SimpleBeamSplitsByTheLeverRuleAndHandsEachEndToItsColumn) {
    // Span 3.64 m along X on Y line 2, columns at both ends; 10000 N of a column at 0.91 m.
    AddColumn(1, 1, 2);
    AddColumn(1, 5, 2);
    const int16_t b = AddDesignBeam(1, 1, 2, 5, 2);
    BuildMatrix();
    PutPointLine(1, member::kDesignBeam, b, line::kColumnOn, 10000, 2, 2);
    calc::ProcessBeamsInLoadOrder(1);

    const auto lines = Chain(1, member::kDesignBeam, b);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].LineKind, line::kTotal);
    EXPECT_NEAR(lines[1].LoadG, 10000, 1e-6);
    EXPECT_EQ(lines[2].LineKind, line::kHandedOn);
    EXPECT_NEAR(lines[2].LoadG, 7500, 1e-3);
    EXPECT_EQ(std::vector<int16_t>({lines[2].OtherLevel, lines[2].OtherKind, lines[2].OtherEntry}),
              std::vector<int16_t>({1, member::kColumn, 0}));
    EXPECT_EQ(lines[3].LineKind, line::kHandedOnEnd);
    EXPECT_NEAR(lines[3].LoadG, 2500, 1e-3);
    const auto atStart = Chain(1, member::kColumn, 0);
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_EQ(atStart[0].LineKind, line::kBeamReaction);
    EXPECT_NEAR(atStart[0].LoadG, 7500, 1e-3);
    EXPECT_EQ(
        std::vector<int16_t>({atStart[0].OtherLevel, atStart[0].OtherKind, atStart[0].OtherEntry}),
        std::vector<int16_t>({1, member::kDesignBeam, b}));
    EXPECT_NEAR(Chain(1, member::kColumn, 1)[0].LoadG, 2500, 1e-3);
    const auto& t = calc::polyLoads();
    EXPECT_NEAR(t.BeamEndNodeLoads(1, 1, 2, 0), 7500, 1e-2);
    EXPECT_NEAR(t.BeamEndNodeLoads(1, 5, 2, 1), 2500, 1e-2);
}

TEST_F(BeamReactionsTest, UniformPieceAndCantileverAndUnloadedBeam) {
    AddColumn(1, 1, 4);
    const int16_t simple = AddDesignBeam(1, 1, 2, 5, 2);
    const int16_t cantilever = AddDesignBeam(1, 1, 4, 3, 4, core::beam_kind::kCantileverFreeEnd);
    const int16_t idle = AddDesignBeam(1, 1, 6, 5, 6);
    BuildMatrix();
    calc::SplitLoadAlongMembers(2, 1, 1, 2, 5, 2, 0, 1000, 0, 0, "x");
    PutPointLine(1, member::kDesignBeam, cantilever, line::kPointLoad, 800, 3, 4);
    calc::ProcessBeamsInLoadOrder(1);

    const auto s = Chain(1, member::kDesignBeam, simple);
    ASSERT_EQ(s.size(), 2u);  // piece and total: nothing is handed at the empty end cells
    EXPECT_NEAR(s[1].LoadG, 3640, 1e-2);
    const auto& t = calc::polyLoads();
    // No member under the ends: handed to nobody, yet the reactions enter the node tables.
    EXPECT_NEAR(t.BeamEndNodeLoads(1, 1, 2, 0), 1820, 1e-2);
    EXPECT_NEAR(t.BeamEndNodeLoads(1, 5, 2, 0), 1820, 1e-2);

    const auto c = Chain(1, member::kDesignBeam, cantilever);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].LineKind, line::kHandedOn);
    EXPECT_NEAR(c[2].LoadG, 800, 1e-6);
    EXPECT_NEAR(t.BeamEndNodeLoads(1, 1, 4, 0), 800, 1e-3);
    EXPECT_EQ(t.BeamEndNodeLoads(1, 3, 4, 0), 0);

    EXPECT_TRUE(Chain(1, member::kDesignBeam, idle).empty());
    EXPECT_EQ(t.BeamEndNodeLoads(1, 1, 6, 0), 0);
}

TEST_F(BeamReactionsTest, BeamRestingOnAnotherIsHandledFirst) {
    AddColumn(1, 3, 1);
    AddColumn(1, 3, 5);
    AddColumn(1, 1, 3);
    // The carrier (listed first) runs along Y; the other beam ends on its inner point (3, 3).
    const int16_t carrier = AddDesignBeam(1, 3, 1, 3, 5);
    const int16_t resting = AddDesignBeam(1, 1, 3, 3, 3);
    BuildMatrix();
    PutPointLine(1, member::kDesignBeam, resting, line::kPointLoad, 1000, 2, 3);
    calc::ProcessBeamsInLoadOrder(1);

    const auto onCarrier = Chain(1, member::kDesignBeam, carrier);
    ASSERT_GE(onCarrier.size(), 2u);
    EXPECT_EQ(onCarrier[0].LineKind, line::kBeamReaction);
    EXPECT_NEAR(onCarrier[0].LoadG, 500, 1e-3);
    EXPECT_EQ(onCarrier[1].LineKind, line::kTotal);
    EXPECT_NEAR(Chain(1, member::kColumn, 0)[0].LoadG, 250, 1e-3);
    EXPECT_NEAR(Chain(1, member::kColumn, 1)[0].LoadG, 250, 1e-3);
}

// Two overlapping collinear beams carrying 1000 N each: each holds the other's end inside its
// range, so neither can hand its reaction on first. No order of handing on keeps what each
// gives the other: both are named and the run stops.
TEST_F(BeamReactionsTest, BeamsRestingOnEachOtherInARingStopTheRun) {
    AddColumn(1, 1, 2);
    AddColumn(1, 5, 2);
    const int16_t a = AddDesignBeam(1, 1, 2, 4, 2);
    const int16_t b = AddDesignBeam(1, 2, 2, 5, 2);
    BuildMatrix();
    PutPointLine(1, member::kDesignBeam, a, line::kPointLoad, 1000, 2, 2);
    PutPointLine(1, member::kDesignBeam, b, line::kPointLoad, 1000, 3, 2);
    calc::ProcessBeamsInLoadOrder(1);
    const auto log = plantest::LogLines();
    ASSERT_EQ(log.size(), 2u);
    for (const auto& l : log) {
        EXPECT_EQ(l.rfind("    Error!    １階 ", 0), 0u) << l;
        EXPECT_NE(l.find("の梁が他の梁と互いに支え合い、荷重が柱や土台に届きません。"),
                  std::string::npos)
            << l;
    }
    EXPECT_EQ(calc::driver().CalcAbort, 1);
    EXPECT_EQ(calc::FirstTotalLine(calc::beamDesign().DesignBeamTable[1][a].MemberLoadHead), -1);
    EXPECT_EQ(calc::FirstTotalLine(calc::beamDesign().DesignBeamTable[1][b].MemberLoadHead), -1);
}

TEST_F(BeamReactionsTest, SillEndsShareTheReactionAmongTheSillsMeetingThere) {
    // Base level 0: sill 0 runs along X from 1 to 5 on Y line 1; sill 1 ends on it at (3, 1)
    // coming from Y line 4; sill 2 continues sill 0's line from 5 to 8.
    auto& d = calc::driver();
    d.LowestPlaneStorey = 0;
    AddBeam(0, 1, 1, 5, 1, core::beam_kind::kSill);
    AddBeam(0, 3, 1, 3, 4, core::beam_kind::kSill);
    AddBeam(0, 5, 1, 8, 1, core::beam_kind::kSill);
    MarkSillAlongX(0, 0, 1, 5, 1);
    MarkSillAlongY(0, 1, 3, 1, 4);
    MarkSillAlongX(0, 2, 5, 8, 1);
    // The T node (3, 1) is a sill end of sill 1 only; sill 0 passes through it.
    const int16_t t1 = AddDesignBeam(0, 3, 1, 3, 6);
    const int16_t t2 = AddDesignBeam(0, 5, 1, 5, 6);
    BuildMatrix();
    PutPointLine(0, member::kDesignBeam, t1, line::kPointLoad, 3000, 3, 1);
    PutPointLine(0, member::kDesignBeam, t2, line::kPointLoad, 3000, 5, 1);
    calc::ProcessBeamsInLoadOrder(0);

    const auto s0 = Chain(0, member::kBeam, 0);
    const auto s1 = Chain(0, member::kBeam, 1);
    const auto s2 = Chain(0, member::kBeam, 2);
    ASSERT_EQ(s0.size(), 2u);
    ASSERT_EQ(s1.size(), 1u);
    ASSERT_EQ(s2.size(), 1u);
    // At the T: sill 0 seen left and right takes 2/3, sill 1 seen above takes 1/3.
    EXPECT_NEAR(s0[0].LoadG, 2000, 1e-2);
    EXPECT_NEAR(s1[0].LoadG, 1000, 1e-2);
    EXPECT_EQ(s0[0].LineKind, line::kBeamReaction);
    // At the straight joint (5, 1) of sills 0 and 2: half each.
    EXPECT_NEAR(s0[1].LoadG, 1500, 1e-2);
    EXPECT_NEAR(s2[0].LoadG, 1500, 1e-2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BeamReactionsTest, SillEndWithoutASillBesideItShowsTheInternalError) {
    calc::driver().LowestPlaneStorey = 0;
    core::plan().GridCellMap(0, 12, 4) = core::cell_bit::kSillEndX1;
    const int16_t b = AddDesignBeam(0, 3, 1, 3, 4);
    BuildMatrix();
    PutPointLine(0, member::kDesignBeam, b, line::kPointLoad, 3000, 3, 2);
    calc::ProcessBeamsInLoadOrder(0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].text, "致命的エラー F725");
    EXPECT_NEAR(calc::polyLoads().BeamEndNodeLoads(0, 3, 1, 0), 2000, 1e-2);
}

TEST_F(BeamReactionsTest, ColumnTotalsGoDownToTheMemberBelow) {
    // Storey 2 column over the inner point of a level-1 design beam; a roof strut of level 6
    // over a storey-2 column; a generated column; a level-1 column on the lowest level.
    auto& above = AddColumn(2, 3, 2);
    AddColumn(2, 5, 4);
    auto& dummy = AddColumn(2, 1, 4);
    dummy.Deleted = 1;
    AddColumn(6, 5, 4);
    AddColumn(1, 1, 2);
    const int16_t beam = AddDesignBeam(1, 1, 2, 5, 2);
    BuildMatrix();
    PutPointLine(2, member::kColumn, 0, line::kPointLoad, 1000, 3, 2);
    PutPointLine(2, member::kColumn, 2, line::kPointLoad, 700, 1, 4);
    PutPointLine(6, member::kColumn, 0, line::kPointLoad, 400, 5, 4);
    PutPointLine(1, member::kColumn, 0, line::kPointLoad, 50, 1, 2);
    calc::PassColumnLoadsDown(6);
    calc::PassColumnLoadsDown(2);
    calc::PassColumnLoadsDown(1);

    const auto col = Chain(2, member::kColumn, 0);
    ASSERT_EQ(col.size(), 3u);
    EXPECT_EQ(col[1].LineKind, line::kTotal);
    EXPECT_EQ(col[2].LineKind, line::kHandedOn);
    EXPECT_EQ(std::vector<int16_t>({col[2].OtherLevel, col[2].OtherKind, col[2].OtherEntry}),
              std::vector<int16_t>({1, member::kDesignBeam, beam}));
    const auto onBeam = Chain(1, member::kDesignBeam, beam);
    ASSERT_EQ(onBeam.size(), 1u);
    EXPECT_EQ(onBeam[0].LineKind, line::kColumnOn);
    EXPECT_EQ(onBeam[0].LoadG, 1000);

    // The strut's 400 N reached the storey-2 column, whose total includes it.
    const auto under = Chain(2, member::kColumn, 1);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].LineKind, line::kColumnOn);
    EXPECT_EQ(under[1].LoadG, 400);

    const auto gen = Chain(2, member::kColumn, 2);
    ASSERT_EQ(gen.size(), 2u);
    EXPECT_EQ(gen[1].LineKind, line::kTotal);

    const auto lowest = Chain(1, member::kColumn, 0);
    ASSERT_EQ(lowest.size(), 2u);
    EXPECT_EQ(lowest[1].LineKind, line::kTotal);
    (void)above;
}

TEST_F(BeamReactionsTest, ColumnOnASillJointHandsHalfToEachSillAndSillsCloseWithTotals) {
    calc::driver().LowestPlaneStorey = 0;
    AddBeam(0, 1, 1, 5, 1, core::beam_kind::kSill);
    AddBeam(0, 5, 1, 8, 1, core::beam_kind::kSill);
    AddBeam(0, 1, 3, 8, 3, core::beam_kind::kSill);
    MarkSillAlongX(0, 0, 1, 5, 1);
    MarkSillAlongX(0, 1, 5, 8, 1);
    AddColumn(1, 5, 1);
    BuildMatrix();
    PutPointLine(1, member::kColumn, 0, line::kPointLoad, 900, 5, 1);
    calc::PassColumnLoadsDown(1);
    calc::AppendSillTotals(0);
    for (int16_t sill : {0, 1}) {
        const auto lines = Chain(0, member::kBeam, sill);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].LineKind, line::kColumnOn);
        EXPECT_EQ(lines[0].OtherKind, member::kColumn);
        EXPECT_NEAR(lines[1].LoadG, 450, 1e-3);
        EXPECT_EQ(lines[1].LineKind, line::kTotal);
    }
    EXPECT_TRUE(Chain(0, member::kBeam, 2).empty());
}

TEST_F(BeamReactionsTest, SupportReferencesDecode) {
    struct Case {
        int16_t code;
        calc::SupportMember expected;
    };
    const Case cases[] = {{-1, {-1, -1, -1}}, {25003, {2, 1, 3}}, {20004, {2, 2, 4}},
                          {15005, {6, 3, 5}}, {5006, {6, 1, 6}},  {4999, {6, 2, 4999}}};
    for (const auto& c : cases) {
        const auto m = calc::DecodeSupportRef(6, c.code);
        EXPECT_EQ(std::vector<int16_t>({m.Level, m.Kind, m.Entry}),
                  std::vector<int16_t>({c.expected.Level, c.expected.Kind, c.expected.Entry}))
            << c.code;
    }
}

}  // namespace
