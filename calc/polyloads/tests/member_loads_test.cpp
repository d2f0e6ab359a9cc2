// Load lines, and the line, wall and point loads laid on the members.
#include <gtest/gtest.h>

#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/tests/poly_fixture.h"

namespace {

using calc::MemberLoadLine;
namespace line = calc::load_line;
namespace member = calc::load_member;

// Each test places its members, calls BuildMatrix once they all stand, lays the loads, then reads
// the lines back with Chain(level, member kind, index within that level). Lengths follow from the
// grid: cells are 0.91 m, so a run of 4 cells is 3.64 m.
class MemberLoadsTest : public polytest::PolyFixture {};

TEST_F(MemberLoadsTest, LinesChainPerMemberAndTheListGrowsKeepingThem) {
    AddColumn(1, 2, 2);
    AddColumn(1, 3, 2);
    BuildMatrix();
    auto& t = calc::polyLoads();
    // k % 2 deals the lines alternately to the two columns, and the load equals k. Column 0
    // therefore holds 0, 2, ... 9998 and column 1 holds 1, 3, ... 9999, so a line lost, reordered
    // or put on the wrong chain while the list grows shows in the values read below.
    for (int k = 0; k < 10000; ++k)
        PutPointLine(1, member::kColumn, static_cast<int16_t>(k % 2), line::kPointLoad, k, 2, 2);
    EXPECT_EQ(t.MemberLoadLineCount, 10000);
    EXPECT_EQ(t.MemberLoadLineCapacity, 20000);
    EXPECT_EQ(t.MemberLoadLines.UpperBound(), 20000);
    const auto first = Chain(1, member::kColumn, 0);
    ASSERT_EQ(first.size(), 5000u);
    EXPECT_EQ(first[0].LoadG, 0);
    EXPECT_EQ(first[4999].LoadG, 9998);
    EXPECT_EQ(Chain(1, member::kColumn, 1)[1].LoadG, 3);
    // The sum of the 5000 odd numbers 1 to 9999 is 5000 squared, 25,000,000, so the whole chain of
    // column 1 must still be linked.
    EXPECT_EQ(calc::SumOfChain(core::plan().ColumnTable[1][1].MemberLoadHead).G, 25000000.0);
    // -1 means that the chain holds no total line; only point loads were put on it.
    EXPECT_EQ(calc::FirstTotalLine(core::plan().ColumnTable[1][1].MemberLoadHead), -1);
}

TEST_F(MemberLoadsTest, ExteriorWallHangsHalfFromTheBeamAboveAndStandsHalfOnTheBeamBelow) {
    // Storey 2, 2.8 m high, outer walls 600 N/m2; the wall runs 3.64 m along Y on X line 2.
    core::generalPrep().OuterWallDeadLoads[2].Total = 600;
    AddBeam(1, 2, 1, 2, 5);  // something below storey 2, so the lower half is laid
    const int16_t below = AddDesignBeam(1, 2, 1, 2, 5);
    const int16_t above = AddDesignBeam(2, 2, 1, 2, 5);
    // The side code comes back as SurfaceCode 1 on both halves; the interior wall of the next test
    // leaves it unset and gets 0.
    AddWall(2, 2, 1, 2, 5).SideCode = 1;
    BuildMatrix();
    calc::AssignLineAndWallLoads();
    const auto on = Chain(1, member::kDesignBeam, below);
    const auto hung = Chain(2, member::kDesignBeam, above);
    // ASSERT rather than EXPECT, because on[0] and hung[0] are read next and an empty chain must
    // end the test first.
    ASSERT_EQ(on.size(), 1u);
    ASSERT_EQ(hung.size(), 1u);
    EXPECT_EQ(on[0].LineKind, line::kWallOn);
    EXPECT_EQ(hung[0].LineKind, line::kWallAbove);
    for (const MemberLoadLine& l : {on[0], hung[0]}) {
        EXPECT_FLOAT_EQ(l.Height, 1.4f);
        EXPECT_FLOAT_EQ(l.Length, 3.64f);
        // Half the storey height on each beam: 1.4 m x 3.64 m x 600 N/m2 = 3057.6 N. The two
        // halves together make up the whole wall.
        EXPECT_NEAR(l.LoadG, 3057.6, 0.001);
        EXPECT_EQ(l.SurfaceCode, 1);
        EXPECT_FLOAT_EQ(l.UnitLoad, 600);
        EXPECT_EQ(l.LoadP, 0);
        EXPECT_EQ(std::vector<int16_t>({l.X0, l.Y0, l.X1, l.Y1}),
                  std::vector<int16_t>({2, 1, 2, 5}));
    }
}

TEST_F(MemberLoadsTest,
       PartitionWallStandsWholeOnTheLevelBelowAndStoreyWithoutSupportsGetsUpperHalves) {
    core::generalPrep().InnerWallDeadLoads[2].Total = 400;
    core::generalPrep().InnerWallDeadLoads[1].Total = 400;
    const int16_t below = AddDesignBeam(1, 1, 2, 3, 2);
    const int16_t above = AddDesignBeam(2, 1, 2, 3, 2);
    const int16_t roof1 = AddDesignBeam(1, 1, 4, 3, 4);
    AddWall(2, 1, 2, 3, 2, 1);  // partition of storey 2
    AddWall(1, 1, 4, 3, 4);     // interior wall of storey 1: level 0 holds no beam
    BuildMatrix();
    calc::AssignLineAndWallLoads();
    const auto on = Chain(1, member::kDesignBeam, below);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].LineKind, line::kWallOn);
    EXPECT_FLOAT_EQ(on[0].Height, 2.8f);
    // The full 2.8 m goes to the beam below: 1.82 x 2.8 x 400 = 2038.4 N. Nothing may hang from
    // the beam above, or part of the partition would count twice.
    EXPECT_NEAR(on[0].LoadG, 1.82 * 2.8 * 400, 0.01);
    EXPECT_TRUE(Chain(2, member::kDesignBeam, above).empty());
    const auto upper = Chain(1, member::kDesignBeam, roof1);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0].LineKind, line::kWallAbove);
    EXPECT_EQ(upper[0].SurfaceCode, 0);
}

TEST_F(MemberLoadsTest, LineLoadIsCutAtTheMembersUnderIt) {
    auto& plan = core::plan();
    const auto addLoad = [&plan](int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                 const std::string& name) {
        // The table is enlarged before the new record is written at the old count, which is then
        // raised.
        plan.LineLoadTable.Redimension(plan.LineLoadCount + 1);
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = level;
        r.X1 = x1;
        r.Y1 = y1;
        r.X2 = x2;
        r.Y2 = y2;
        r.Load = 1000;
        r.Name = name;
    };
    const int16_t a = AddDesignBeam(1, 1, 1, 3, 1);
    const int16_t b = AddDesignBeam(1, 3, 1, 6, 1);
    const int16_t longer = AddDesignBeam(1, 1, 3, 8, 3);
    AddBeam(1, 1, 5, 4, 5, core::beam_kind::kSill);
    const int16_t afterGap = AddDesignBeam(2, 4, 7, 6, 7);
    addLoad(1, 1, 1, 5, 1, "");               // along a then b
    addLoad(1, 2, 3, 4, 3, "物置//メモ");     // inside the longer beam
    addLoad(1, 2, 5, 3, 5, "//only a note");  // on the sill
    addLoad(2, 1, 7, 6, 7, "gap");            // nothing under 1..4, then a beam
    addLoad(1, 1, 1, 3, 3, "oblique");
    addLoad(7, 1, 1, 5, 1, "unused level");
    // Only the last load is on level 7, so switching that level off must drop that load alone.
    plan.LevelUsed[7] = 0;
    BuildMatrix();
    calc::AssignLineAndWallLoads();

    const auto onA = Chain(1, member::kDesignBeam, a);
    const auto onB = Chain(1, member::kDesignBeam, b);
    ASSERT_EQ(onA.size(), 1u);
    ASSERT_EQ(onB.size(), 1u);
    EXPECT_EQ(onA[0].LineKind, line::kLineLoad);
    // An empty name gets this default. A name with text keeps what stands before "//", and one
    // that begins with "//" ends up empty without falling back to the default.
    EXPECT_EQ(onA[0].Name, "線荷重");
    // The load from 1 to 5 is cut at X 3, where a ends and b begins: 1-3 goes to a and 3-5 to b,
    // though b itself runs on to 6.
    EXPECT_EQ(std::vector<int16_t>({onA[0].X0, onA[0].X1, onB[0].X0, onB[0].X1}),
              std::vector<int16_t>({1, 3, 3, 5}));
    EXPECT_FLOAT_EQ(onA[0].Length + onB[0].Length, 3.64f);
    // Each piece carries the load per metre times its own length: 1000 x 1.82 = 1820.
    EXPECT_NEAR(onA[0].LoadG, 1820, 0.01);

    const auto onLonger = Chain(1, member::kDesignBeam, longer);
    ASSERT_EQ(onLonger.size(), 1u);
    EXPECT_FLOAT_EQ(onLonger[0].Length, 1.82f);
    EXPECT_EQ(onLonger[0].Name, "物置");

    const auto onSill = Chain(1, member::kBeam, 0);
    ASSERT_EQ(onSill.size(), 1u);
    EXPECT_EQ(onSill[0].Name, "");

    // The walk passes the empty cells and ends: one line on the beam beyond them.
    const auto beyondGap = Chain(2, member::kDesignBeam, afterGap);
    ASSERT_EQ(beyondGap.size(), 1u);
    EXPECT_EQ(beyondGap[0].X0, 4);
    EXPECT_EQ(beyondGap[0].X1, 6);

    // One line each on a, b, the longer beam, the sill and the beam past the gap. The oblique load
    // and the one on the unused level add none.
    EXPECT_EQ(calc::polyLoads().MemberLoadLineCount, 5);
}

TEST_F(MemberLoadsTest, AdditionalAndCorrectionLoadsBecomeNamedPointLines) {
    auto& tiny = AddColumn(1, 1, 1);
    // Not zero, but too small to be worth a line: this column's chain must stay empty.
    tiny.AddLoadG = 0.00005f;
    auto& both = AddColumn(1, 2, 1);
    both.AddLoadG = 100;
    both.AddLoadS = 20;
    both.LoadName = "//hidden";
    // The correction load gets a line of its own instead of being merged with the additional
    // loads, so this column ends up with two lines, the additional one first.
    both.CorrectionLoadP = -50;
    auto& notPlane = AddColumn(3, 2, 1);  // level 3 is not among the planes
    notPlane.AddLoadG = 100;
    AddBeam(0, 1, 1, 5, 1, core::beam_kind::kSill).CorrectionLoadG = 300;
    calc::driver().LowestPlaneStorey = 0;
    SetPlanes({6, 2, 1, 0});
    BuildMatrix();
    calc::AddAdditionalLoadLines();

    EXPECT_TRUE(Chain(1, member::kColumn, 0).empty());
    EXPECT_TRUE(Chain(3, member::kColumn, 0).empty());
    const auto lines = Chain(1, member::kColumn, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].LineKind, line::kPointLoad);
    // The given name is all note, so it comes out empty, while the correction line below takes a
    // fixed name.
    EXPECT_EQ(lines[0].Name, "");
    EXPECT_EQ(lines[0].LoadG, 100);
    EXPECT_EQ(lines[0].LoadS, 20);
    EXPECT_EQ(lines[1].Name, "追加荷重");
    EXPECT_EQ(lines[1].LoadP, -50);
    EXPECT_EQ(lines[1].X0, 2);
    const auto sill = Chain(0, member::kBeam, 0);
    ASSERT_EQ(sill.size(), 1u);
    EXPECT_EQ(sill[0].LoadG, 300);
    // The beam's point line has 0 here although the beam starts at X 1, whereas the column's line
    // carries the column's own X.
    EXPECT_EQ(sill[0].X0, 0);
}

TEST_F(MemberLoadsTest, SillCorrectionLoadsAreTakenOnTheBaseLevelOverAConcreteGroundStorey) {
    auto& plan = core::plan();
    plan.StoreyCount = 2;
    plan.StructureKind = 2;
    core::SetStoreyNames(false);
    // The rest depends on this: with storey 2 as the lowest, level 1 is the base level. The two
    // sills below are alike but for their level, so only the level can decide which one gets a
    // line.
    ASSERT_EQ(plan.LowestStorey, 2);
    AddBeam(1, 1, 1, 5, 1, core::beam_kind::kSill).CorrectionLoadG = 300;
    AddBeam(0, 1, 1, 5, 1, core::beam_kind::kSill).CorrectionLoadG = 300;
    SetPlanes({2, 1});
    BuildMatrix();
    calc::AddAdditionalLoadLines();
    EXPECT_EQ(Chain(1, member::kBeam, 0).size(), 1u);
    EXPECT_TRUE(Chain(0, member::kBeam, 0).empty());
}

}  // namespace
