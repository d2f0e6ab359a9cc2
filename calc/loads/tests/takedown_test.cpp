// The vertical load takedown on small hand-drawn framings: the load cases, the node sums down
// the storeys, line loads along beams, the hand-down of column forces across beams and onto
// sills, and the sill list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/loads/load_takedown.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "core/general_prep.h"
#include "core/message_log.h"

namespace {

using takedowntest::TakedownFixture;

calc::SixLoads SixOf(float v) {
    calc::SixLoads s;
    s.fill(v);
    return s;
}

void ExpectSixCases(const calc::SixLoads& actual, const calc::SixLoads& expected) {
    for (int n = 0; n < 6; ++n)
        EXPECT_NEAR(actual[n], expected[n], 1e-3f * (1 + std::abs(expected[n]))) << "case " << n;
}

// ---- Additional point loads and the six load cases ----

class TakedownPointLoads : public TakedownFixture {};

TEST_F(TakedownPointLoads, HeavySnowFactorsGiveTheSixCases) {
    calc::loads().SnowFactorLongTerm = 0.7f;
    calc::loads().SnowFactorShortTerm = 0.35f;
    const int16_t k = Column(2, 2, 2);
    auto& c = core::plan().ColumnTable[2][k];
    c.AddLoadG = 1000, c.AddLoadP = 500, c.AddLoadPe = 300, c.AddLoadS = 2000;
    c.LoadName = "   ";
    calc::AddColumnPointLoads();
    const auto chain = ColumnChain(2, k);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].source, 49);
    EXPECT_EQ(chain[0].name, "追加荷重");
    const calc::SixLoads expected{2900, 2200, 1500, 3500, 2700, 1300};
    ExpectSixCases(chain[0].unitLoads, expected);
    ExpectSixCases(chain[0].loads, expected);
}

TEST_F(TakedownPointLoads, OnlyLoadsAboveTheZeroLimitMakeRecordsAdditionalFirst) {
    auto& plan = core::plan();
    const int16_t tiny = Column(1, 1, 1);
    plan.ColumnTable[1][tiny].AddLoadG = 0.0001f;
    plan.ColumnTable[1][tiny].AddLoadS = -0.0001f;
    const int16_t corrected = Column(1, 2, 1);
    plan.ColumnTable[1][corrected].CorrectionLoadG = 250;
    plan.ColumnTable[1][corrected].CorrectionNote = "補正";
    const int16_t both = Column(5, 3, 1);  // a roof strut
    plan.ColumnTable[5][both].AddLoadP = 100;
    plan.ColumnTable[5][both].LoadName = " 物置";
    plan.ColumnTable[5][both].CorrectionLoadPe = 40;
    calc::AddColumnPointLoads();
    EXPECT_TRUE(ColumnChain(1, tiny).empty());
    const auto one = ColumnChain(1, corrected);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "補正");
    ExpectSixCases(one[0].loads, SixOf(250));
    const auto two = ColumnChain(5, both);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].name, " 物置");  // leading blanks are kept
    ExpectSixCases(two[0].loads, {100, 100, 100, 100, 0, 0});
    EXPECT_EQ(two[1].name, "追加荷重");
    ExpectSixCases(two[1].loads, {0, 0, 0, 0, 40, 40});
}

// ---- Node sums down the storeys ----

class TakedownNodeSums : public TakedownFixture {
  protected:
    static void PointLoad(int level, int16_t k, float g) {
        core::plan().ColumnTable[level][k].AddLoadG = g;
    }
};

TEST_F(TakedownNodeSums, AColumnOnAColumnAddsItsForceWithoutARecord) {
    const int16_t top = Column(2, 2, 2);
    const int16_t below = Column(1, 2, 2);
    const int16_t strut = Column(0, 2, 2);  // floor strut of the base level under both
    PointLoad(2, top, 1000);
    PointLoad(1, below, 300);
    calc::AddColumnPointLoads();
    calc::TakeDownStoreyLoads(0);
    EXPECT_FLOAT_EQ(Node(2, 2, 2, 2), 1000);
    EXPECT_FLOAT_EQ(Node(2, 1, 2, 2), 1300);
    EXPECT_FLOAT_EQ(Node(2, 0, 2, 2), 1300);
    EXPECT_FLOAT_EQ(calc::takedown().NodeLoadTable2(2, 1, 2, 2), 300);
    EXPECT_EQ(ColumnChain(1, below).size(), 1u);  // its own load only
    EXPECT_TRUE(ColumnChain(0, strut).empty());
}

TEST_F(TakedownNodeSums, ARoofStrutOnAStoreyColumnIsAddedAtTheNode) {
    const int16_t strut = Column(5, 2, 2);
    const int16_t column = Column(1, 2, 2);
    PointLoad(5, strut, 500);
    calc::AddColumnPointLoads();
    calc::TakeDownStoreyLoads(0);
    EXPECT_FLOAT_EQ(Node(0, 5, 2, 2), 500);
    EXPECT_FLOAT_EQ(Node(0, 1, 2, 2), 500);
    EXPECT_TRUE(ColumnChain(1, column).empty());
}

TEST_F(TakedownNodeSums, OnlyTheLongTermCaseDecidesTheHandDown) {
    // Storey-2 column on a level-1 beam between two storey-1 columns.
    Column(1, 1, 1);
    Column(1, 3, 1);
    Beam(1, 1, 1, 3, 1);
    const int16_t top = Column(2, 2, 1);
    auto& c = core::plan().ColumnTable[2][top];
    c.AddLoadPe = 800;  // cases 4 and 5 only
    calc::AddColumnPointLoads();
    calc::TakeDownStoreyLoads(0);
    EXPECT_FLOAT_EQ(Node(5, 2, 2, 1), 800);
    EXPECT_EQ(ColumnChain(2, top).size(), 1u);  // no hand-over records
    EXPECT_FLOAT_EQ(Node(5, 1, 1, 1), 0);
}

TEST_F(TakedownNodeSums, WithoutABaseLevelTheLowestStoreyIsNotHandedDown) {
    calc::driver().BaseLevelInUse = 0;
    calc::driver().LowestPlaneStorey = 1;
    const int16_t sill = Sill(1, 1, 4, 1);
    const int16_t column = Column(1, 2, 1);
    PointLoad(1, column, 700);
    calc::AddColumnPointLoads();
    calc::TakeDownStoreyLoads(0);
    EXPECT_FLOAT_EQ(Node(0, 1, 2, 1), 700);
    EXPECT_TRUE(SillChain(sill).empty());
}

// The N-value run's reduced mode: nothing is laid, the roof levels are left out, the sill list
// is not rebuilt; what is registered on the storey columns still goes down through the beams.
TEST_F(TakedownNodeSums, TheReducedModeCarriesOnlyWhatIsRegisteredOnStoreyColumns) {
    const int16_t left = Column(1, 1, 1);
    Column(1, 5, 1);
    Beam(1, 1, 1, 5, 1);
    const int16_t top = Column(2, 2, 1);
    const int16_t strut = Column(6, 2, 1);
    const calc::SixLoads pull = SixOf(-4000);
    calc::AddLoadPathRecord(2, top, 0, 32, 2, 1, {}, pull, "");
    calc::AddLoadPathRecord(6, strut, 0, 32, 2, 1, {}, pull, "");
    auto& plan = core::plan();
    auto& line = plan.LineLoadTable;
    line.Redimension(1);
    line[0] = core::LineLoadRecord{1, 1, 5, 1, 1, 1000, "A", ""};
    plan.LineLoadCount = 1;
    calc::takedown().SillLoadCount = 7;  // left from an earlier run
    calc::TakeDownStoreyLoads(1);
    EXPECT_FLOAT_EQ(Node(0, 6, 2, 1), 0);
    EXPECT_FLOAT_EQ(Node(0, 2, 2, 1), -4000);
    const auto l = ColumnChain(1, left);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].source, 9);
    ExpectSixCases(l[0].loads, SixOf(-3000));
    EXPECT_EQ(calc::takedown().SillLoadCount, 7);
}

// ---- Line loads along beams ----

class TakedownLineLoads : public TakedownFixture {
  protected:
    static void AddLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            float load, const std::string& name) {
        auto& plan = core::plan();
        if (plan.LineLoadCount >= static_cast<int16_t>(plan.LineLoadTable.size()))
            plan.LineLoadTable.Redimension(plan.LineLoadCount + 30);
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = level, r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2, r.Load = load, r.Name = name;
    }
};

// A 1000 N/m load over the segment y = 2..3 of a beam run from y = 1 to y = 5 at 0.91 m
// spacing: 910 N acting 1.365 m from the lower end.
TEST_F(TakedownLineLoads, ASegmentLoadIsSplitByTheLeverRule) {
    const int16_t lower = Column(1, 1, 1);
    const int16_t upper = Column(1, 1, 5);
    Beam(1, 1, 1, 1, 5);
    AddLineLoad(1, 1, 2, 1, 3, 1000, "");
    calc::TakeDownStoreyLoads(0);
    const auto low = ColumnChain(1, lower);
    const auto up = ColumnChain(1, upper);
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(low[0].source, 48);
    EXPECT_EQ(low[0].name, "線荷重");
    ExpectSixCases(low[0].loads, SixOf(568.75f));
    ExpectSixCases(low[0].unitLoads, SixOf(568.75f));
    ExpectSixCases(up[0].loads, SixOf(341.25f));
    EXPECT_NEAR(Node(0, 1, 1, 1) + Node(0, 1, 1, 5), 910, 1e-3);
}

TEST_F(TakedownLineLoads, AReversedLineIsTheSameLine) {
    const int16_t lower = Column(1, 1, 1);
    Column(1, 1, 5);
    Beam(1, 1, 1, 1, 5);
    AddLineLoad(1, 1, 3, 1, 2, 1000, "");
    calc::TakeDownStoreyLoads(0);
    const auto low = ColumnChain(1, lower);
    ASSERT_EQ(low.size(), 1u);
    ExpectSixCases(low[0].loads, SixOf(568.75f));
}

TEST_F(TakedownLineLoads, GroupsFollowTheFirstOccurrenceOfEachName) {
    const int16_t a1 = Column(1, 1, 1);
    Column(1, 3, 1);
    Beam(1, 1, 1, 3, 1);
    const int16_t a2 = Column(2, 1, 1);
    Column(2, 3, 1);
    Beam(2, 1, 1, 3, 1);
    AddLineLoad(1, 1, 1, 3, 1, 100, "A");
    AddLineLoad(1, 1, 1, 3, 1, 10, "B");
    AddLineLoad(2, 1, 1, 3, 1, 1000, "A");
    AddLineLoad(1, 1, 1, 3, 1, 1, "A ");    // a trailing blank makes another name
    AddLineLoad(3, 1, 1, 3, 1, 5000, "A");  // level 3 is not in use in two storeys
    calc::TakeDownStoreyLoads(0);
    const auto storey1 = ColumnChain(1, a1);
    ASSERT_EQ(storey1.size(), 3u);
    EXPECT_EQ(storey1[0].name, "A");
    ExpectSixCases(storey1[0].loads, SixOf(91));  // 100 N/m over 1.82 m, half to each end
    EXPECT_EQ(storey1[1].name, "B");
    EXPECT_EQ(storey1[2].name, "A ");
    const auto storey2 = ColumnChain(2, a2);
    ASSERT_EQ(storey2.size(), 1u);
    EXPECT_EQ(storey2[0].name, "A");
    ExpectSixCases(storey2[0].loads, SixOf(910));
}

TEST_F(TakedownLineLoads, ALoadOnASillGoesWhollyToTheSill) {
    const int16_t sill = Sill(1, 1, 1, 6);
    AddLineLoad(0, 1, 2, 1, 3, 1000, "土台");
    calc::TakeDownStoreyLoads(0);
    const auto chain = SillChain(sill);
    ASSERT_EQ(chain.size(), 1u);
    ExpectSixCases(chain[0].loads, SixOf(910));
    EXPECT_EQ(calc::takedown().SillLoadCount, 1);
    EXPECT_NEAR(calc::takedown().SillLoadTotal, 910, 1e-3);
}

TEST_F(TakedownLineLoads, ACantileverHandsItsLoadToItsRoot) {
    const int16_t root = Column(1, 2, 1);
    // A cantilever along X from its root (2, 1) to its free end (4, 1).
    for (int q = 9; q <= 16; ++q) Cell(1, q, 4) = core::cell_bit::kCantileverXFreeEnd;
    AddLineLoad(1, 3, 1, 4, 1, 1000, "");
    calc::TakeDownStoreyLoads(0);
    const auto chain = ColumnChain(1, root);
    ASSERT_EQ(chain.size(), 1u);
    ExpectSixCases(chain[0].loads, SixOf(910));
}

TEST_F(TakedownLineLoads, WallWeightsGoHalfToTheLevelBelowOnTheAllowableStressRoute) {
    auto& prep = core::generalPrep();
    prep.OuterWallDeadLoads[2].Total = 600;
    prep.InnerWallDeadLoads[2].Total = 200;
    const int16_t left = Column(1, 1, 1);
    const int16_t right = Column(1, 3, 1);
    Beam(1, 1, 1, 3, 1);
    auto& outer = core::plan().BearingWallTable[2][core::plan().BearingWallCount[1]++];
    outer = core::BearingWallRecord{};
    outer.X1 = 1, outer.Y1 = 1, outer.X2 = 3, outer.Y2 = 1, outer.SideCode = 1;
    auto& inner = core::plan().WallTable[2][core::plan().WallCount[1]++];
    inner = core::WallRecord{};
    inner.X1 = 1, inner.Y1 = 1, inner.X2 = 3, inner.Y2 = 1, inner.PartitionFlag = 1;
    calc::TakeDownStoreyLoads(0);
    const auto chain = ColumnChain(1, left);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].source, 64);
    ExpectSixCases(chain[0].loads, SixOf(600 * 2.8f * 0.5f * 0.91f));  // half the wall over 1.82 m
    EXPECT_EQ(chain[1].source, 65);
    ExpectSixCases(chain[1].loads, SixOf(200 * 2.8f * 0.5f * 0.91f));
    EXPECT_EQ(ColumnChain(1, right).size(), 2u);
}

// With the ordinary method only partition walls are laid here, at full height; bearing walls
// carry no weight in this step.
TEST_F(TakedownLineLoads, TheOrdinaryMethodLaysOnlyPartitionWalls) {
    calc::driver().WallLoadHeightMode = 1;
    core::generalPrep().InnerWallDeadLoads[2].Total = 200;
    core::generalPrep().OuterWallDeadLoads[2].Total = 600;
    const int16_t left = Column(1, 1, 1);
    Column(1, 3, 1);
    Beam(1, 1, 1, 3, 1);
    auto& plan = core::plan();
    auto& bearing = plan.BearingWallTable[2][plan.BearingWallCount[1]++];
    bearing = core::BearingWallRecord{};
    bearing.X1 = 1, bearing.Y1 = 1, bearing.X2 = 3, bearing.Y2 = 1, bearing.SideCode = 1;
    auto& wall = plan.WallTable[2][plan.WallCount[1]++];
    wall = core::WallRecord{};
    wall.X1 = 1, wall.Y1 = 1, wall.X2 = 3, wall.Y2 = 1;  // not a partition wall
    auto& partition = plan.WallTable[2][plan.WallCount[1]++];
    partition = core::WallRecord{};
    partition.X1 = 1, partition.Y1 = 1, partition.X2 = 3, partition.Y2 = 1,
    partition.PartitionFlag = 1;
    calc::TakeDownStoreyLoads(0);
    const auto chain = ColumnChain(1, left);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].source, 65);
    ExpectSixCases(chain[0].loads, SixOf(200 * 2.8f * 0.91f));
}

TEST_F(TakedownLineLoads, ASegmentWithNothingUnderItIsReportedAndLost) {
    const int16_t column = Column(1, 1, 1);
    AddLineLoad(1, 1, 1, 1, 2, 1000, "");
    AddLineLoad(1, 1, 1, 2, 1, 1000, "");
    calc::TakeDownStoreyLoads(0);
    EXPECT_TRUE(ColumnChain(1, column).empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"致命的エラー F752", "致命的エラー F753"}));
}

// ---- Loads at sill junctions ----

class TakedownSillJunctions : public TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        calc::takedown().SillGroupLoads.Dimension(core::plan().CapacityLimits[0]);
        calc::takedown().ColumnGroupLoads.Dimension(8, core::plan().ColumnCapacity);
    }
};

TEST_F(TakedownSillJunctions, ATJunctionGivesTheThroughSillTwoThirds) {
    const int16_t through = Sill(1, 1, 5, 1);
    const int16_t branch = Sill(3, 1, 3, 4);
    calc::TransferPointLoad(0, 3, 1, 900);
    EXPECT_FLOAT_EQ(calc::takedown().SillGroupLoads[through], 600);
    EXPECT_FLOAT_EQ(calc::takedown().SillGroupLoads[branch], 300);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TakedownSillJunctions, ACrossJunctionIsReportedAndSplitInFour) {
    const int16_t alongX = Sill(1, 2, 5, 2);
    const int16_t alongY = Sill(3, 1, 3, 4);
    calc::SplitSillJunctionLoad(0, 12, 8, 1000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F725"});
    EXPECT_FLOAT_EQ(calc::takedown().SillGroupLoads[alongX], 500);
    EXPECT_FLOAT_EQ(calc::takedown().SillGroupLoads[alongY], 500);
}

// A side whose node-map code names no sill is reported and left out; the load goes to the
// true sills and nothing is written outside the sill table.
TEST_F(TakedownSillJunctions, ASideThatNamesNoSillIsLeftOut) {
    const int16_t through = Sill(1, 1, 5, 1);
    Sill(3, 1, 3, 4);
    core::plan().ColumnNodeMap(0, 12, 5) = 26003;  // the branch's first point
    calc::SplitSillJunctionLoad(0, 12, 4, 900);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F724"});
    EXPECT_FLOAT_EQ(calc::takedown().SillGroupLoads[through], 900);
}

// ---- Column forces carried down ----

class TakedownCarryDown : public TakedownFixture {
  protected:
    static void PointLoad(int level, int16_t k, float g) {
        core::plan().ColumnTable[level][k].AddLoadG = g;
    }
    static void Run() {
        calc::AddColumnPointLoads();
        calc::TakeDownStoreyLoads(0);
    }
};

// A storey-2 column 0.91 m from the left end of a 3.64 m level-1 beam whose ends stand on
// storey-1 columns.
TEST_F(TakedownCarryDown, AColumnOnABeamGivesThreeQuartersToTheNearEnd) {
    const int16_t left = Column(1, 1, 1);
    const int16_t right = Column(1, 5, 1);
    Beam(1, 1, 1, 5, 1);
    const int16_t top = Column(2, 2, 1);
    PointLoad(2, top, 4000);
    Run();
    const auto l = ColumnChain(1, left);
    const auto r = ColumnChain(1, right);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(l[0].source, 9);
    EXPECT_EQ(l[0].measureA, 2);
    EXPECT_EQ(l[0].measureB, 1);
    ExpectSixCases(l[0].unitLoads, SixOf(0));
    ExpectSixCases(l[0].loads, SixOf(3000));
    ExpectSixCases(r[0].loads, SixOf(1000));
    const auto origin = ColumnChain(2, top);
    ASSERT_EQ(origin.size(), 3u);  // its own load, then the two hand-overs
    EXPECT_EQ(origin[1].source, 11);
    EXPECT_EQ(origin[1].measureA, 1);
    ExpectSixCases(origin[1].unitLoads, SixOf(3000));
    ExpectSixCases(origin[1].loads, SixOf(0));
    EXPECT_EQ(origin[2].measureA, 5);
    ExpectSixCases(origin[2].unitLoads, SixOf(1000));
    EXPECT_FLOAT_EQ(Node(0, 1, 1, 1), 3000);
    EXPECT_FLOAT_EQ(Node(0, 1, 5, 1), 1000);
}

// The beam's right end rests on a girder along Y: the girder hands that share to its own ends;
// only the final receivers get records.
TEST_F(TakedownCarryDown, AShareOnAGirderGoesOnToTheGirdersEnds) {
    const int16_t left = Column(1, 1, 2);
    const int16_t low = Column(1, 3, 1);
    const int16_t high = Column(1, 3, 3);
    Beam(1, 1, 2, 3, 2);
    Beam(1, 3, 1, 3, 3);  // the girder, whose word the node (3, 2) carries
    const int16_t top = Column(2, 2, 2);
    PointLoad(2, top, 4000);
    Run();
    ExpectSixCases(ColumnChain(1, left).at(0).loads, SixOf(2000));
    ExpectSixCases(ColumnChain(1, low).at(0).loads, SixOf(1000));
    ExpectSixCases(ColumnChain(1, high).at(0).loads, SixOf(1000));
    const auto origin = ColumnChain(2, top);
    ASSERT_EQ(origin.size(), 4u);
    EXPECT_EQ(origin[1].source, 11);
    EXPECT_EQ(std::vector<float>(
                  {origin[2].measureA, origin[2].measureB, origin[3].measureA, origin[3].measureB}),
              std::vector<float>({3, 1, 3, 3}));
}

TEST_F(TakedownCarryDown, AStoreyOneColumnOnASillJunctionLoadsTheSills) {
    const int16_t through = Sill(1, 1, 5, 1);
    const int16_t branch = Sill(3, 1, 3, 4);
    const int16_t column = Column(1, 3, 1);
    PointLoad(1, column, 900);
    Run();
    const auto t = SillChain(through);
    const auto b = SillChain(branch);
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(t[0].source, 9);
    EXPECT_EQ(t[0].measureA, 3);
    ExpectSixCases(t[0].loads, SixOf(600));
    ExpectSixCases(b[0].loads, SixOf(300));
    EXPECT_EQ(ColumnChain(1, column).size(), 1u);  // no record 11 or 12
    EXPECT_NEAR(calc::takedown().SillLoadTotal, 900, 1e-3);
}

TEST_F(TakedownCarryDown, ABeamEndOnASillGivesRecordTwelve) {
    const int16_t leftSill = Sill(1, 1, 1, 4);
    const int16_t rightSill = Sill(3, 1, 3, 4);
    Beam(0, 1, 2, 3, 2);
    const int16_t column = Column(1, 2, 2);  // the beam's ends are interior points of the sills
    PointLoad(1, column, 1000);
    Run();
    ExpectSixCases(SillChain(leftSill).at(0).loads, SixOf(500));
    ExpectSixCases(SillChain(rightSill).at(0).loads, SixOf(500));
    const auto origin = ColumnChain(1, column);
    ASSERT_EQ(origin.size(), 3u);
    EXPECT_EQ(origin[1].source, 12);
    EXPECT_EQ(origin[1].measureA, 1);
    EXPECT_EQ(origin[2].source, 12);
    EXPECT_EQ(origin[2].measureA, 3);
}

// Four beams each resting on the middle of the next (a pinwheel), their outer ends on columns:
// the share that goes round shrinks by 1/16 a turn, and every newton arrives.
TEST_F(TakedownCarryDown, APinwheelOfBeamsHandsEverythingToItsColumns) {
    const int16_t c12 = Column(1, 1, 2), c31 = Column(1, 3, 1), c43 = Column(1, 4, 3),
                  c24 = Column(1, 2, 4);
    Beam(1, 1, 2, 3, 2);                         // B1, its end (3, 2) on the middle of B2
    Beam(1, 3, 1, 3, 3);                         // B2, its end (3, 3) on the middle of B3
    Beam(1, 2, 3, 4, 3);                         // B3, its end (2, 3) on the middle of B4
    Beam(1, 2, 2, 2, 4);                         // B4, its end (2, 2) on the middle of B1
    Cell(1, 8, 8) = core::cell_bit::kBeam;       // (2, 2) is B1's
    Cell(1, 12, 8) = core::cell_bit::kBeam | 1;  // (3, 2) is B2's
    Cell(1, 12, 12) = core::cell_bit::kBeam;     // (3, 3) is B3's
    Cell(1, 8, 12) = core::cell_bit::kBeam | 1;  // (2, 3) is B4's
    const int16_t top = Column(2, 2, 2);
    PointLoad(2, top, 15000);
    Run();
    EXPECT_NEAR(Node(0, 1, 1, 2), 8000, 0.01);
    EXPECT_NEAR(Node(0, 1, 3, 1), 4000, 0.01);
    EXPECT_NEAR(Node(0, 1, 4, 3), 2000, 0.01);
    EXPECT_NEAR(Node(0, 1, 2, 4), 1000, 0.01);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(calc::driver().CalcAbort, 0);
    (void)c12, (void)c31, (void)c43, (void)c24;
}

// A beam end that rests on its own beam sends the load back undiminished: the hand-over is
// stopped, the load dropped and an error counted.
TEST_F(TakedownCarryDown, ALoadThatComesBackUndiminishedIsStoppedWithAnError) {
    calc::takedown().ColumnGroupLoads.Dimension(8, core::plan().ColumnCapacity);
    calc::takedown().SillGroupLoads.Dimension(core::plan().CapacityLimits[0]);
    // (2, 2) is the last point of a beam running to +X with nothing under it.
    Beam(1, 2, 2, 4, 2);
    Cell(1, 8, 8) = core::cell_bit::kBeam;
    Column(1, 4, 2);
    core::ClearCalcMessages();
    calc::TransferPointLoad(1, 2, 2, 1000);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("    Error!    １階 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("の荷重が互いに支え合う梁を巡り、柱や土台に届きません。"),
              std::string::npos);
    EXPECT_EQ(calc::driver().CalcAbort, 1);
}

// ---- The sill list ----

class TakedownSillList : public TakedownFixture {};

TEST_F(TakedownSillList, SillsAreListedAlongXByRowThenAlongY) {
    const int16_t y3 = Sill(1, 3, 4, 3);
    const int16_t alongY = Sill(1, 1, 1, 3);
    const int16_t y1Right = Sill(5, 1, 8, 1);
    const int16_t y1Left = Sill(2, 1, 5, 1);
    core::plan().BeamTable[0][core::plan().BeamCount[0]++].Kind =
        core::beam_kind::kGeneral;  // not a sill
    calc::SummariseLoadPaths(0);
    const auto& t = calc::takedown();
    ASSERT_EQ(t.SillLoadCount, 4);
    EXPECT_EQ(std::vector<int16_t>({t.SillLoadList[0].BeamEntry, t.SillLoadList[1].BeamEntry,
                                    t.SillLoadList[2].BeamEntry, t.SillLoadList[3].BeamEntry}),
              std::vector<int16_t>({y1Left, y1Right, y3, alongY}));
    EXPECT_EQ(t.SillLoadTotal, 0);
    ExpectSixCases(t.SillLoadList[0].Loads, SixOf(0));
}

TEST_F(TakedownSillList, NoSillsGiveAnEmptyList) {
    calc::SummariseLoadPaths(1);
    EXPECT_EQ(calc::takedown().SillLoadCount, 0);
    EXPECT_EQ(calc::takedown().SillLoadTotal, 0);
}

// ---- Polygon-mode node loads ----

class TakedownPolygonNodeLoads : public TakedownFixture {
  protected:
    std::vector<calc::MemberLoadLineView> lines;
    calc::MemberLoadLineReader Reader() {
        return [this](int32_t i) { return lines.at(static_cast<std::size_t>(i)); };
    }
    void SetUp() override {
        TakedownFixture::SetUp();
        auto& d = calc::driver();
        d.PlaneCount = 3;
        d.PlaneLevels[0] = 6;
        d.PlaneLevels[1] = 2;
        d.PlaneLevels[2] = 1;
        core::ClearCalcMessages();
    }
};

TEST_F(TakedownPolygonNodeLoads, TotalsBecomeNodeLoadsAndNegativeForcesAreWarned) {
    auto& l = calc::loads();
    l.SnowLoad = 1000, l.SnowLoadLongTerm = 700, l.SnowLoadShortTerm = 350;
    lines = {{1, 5, 5, 5, 5, 1},
             {100, 1000, 500, 300, 2000, -1},  // column: a part line, then its total
             {100, -60, 50, 0, 0, -1},         // strut: G + P = -10
             {1, 1, 1, 1, 1, -1}};             // no total line at all
    auto& plan = core::plan();
    plan.ColumnTable[2][Column(2, 2, 2)].MemberLoadHead = 0;
    plan.ColumnTable[6][Column(6, 3, 3)].MemberLoadHead = 2;
    const int16_t dummy = Column(2, 4, 4);
    plan.ColumnTable[2][dummy].MemberLoadHead = 2;
    plan.ColumnTable[2][dummy].Deleted = -1;  // a generated column is not warned about
    plan.ColumnTable[1][Column(1, 5, 5)].MemberLoadHead = 3;
    calc::WarnNegativeAxialForce(Reader());
    for (int n = 0; n < 6; ++n)
        EXPECT_FLOAT_EQ(Node(n, 2, 2, 2),
                        (std::vector<float>{2900, 2200, 1500, 3500, 2700, 1300})[n]);
    EXPECT_FLOAT_EQ(Node(2, 6, 3, 3), -10);
    EXPECT_FLOAT_EQ(Node(0, 1, 5, 5), 0);
    const auto log = LogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "    Warning!  ２階" + plan.GridNamesRight(0, 3) + "," +
                          plan.GridNamesRight(1, 3) + " の束の鉛直軸力がマイナスです。");
}

TEST_F(TakedownPolygonNodeLoads, SillsTakeTheirTotalsOnlyWithABaseLevel) {
    const int16_t sill = Sill(1, 1, 4, 1);
    core::plan().BeamTable[0][sill].MemberLoadHead = 0;
    lines = {{100, 400, 100, 0, 0, -1}};
    calc::SummariseLoadPaths(0);
    calc::WarnNegativeAxialForce(Reader());
    EXPECT_FLOAT_EQ(calc::takedown().SillLoadList[0].Loads[2], 500);
    EXPECT_EQ(calc::takedown().SillLoadTotal, 500);
    calc::driver().BaseLevelInUse = 0;
    calc::SummariseLoadPaths(0);
    calc::WarnNegativeAxialForce(Reader());
    EXPECT_FLOAT_EQ(calc::takedown().SillLoadList[0].Loads[2], 0);
    EXPECT_EQ(calc::takedown().SillLoadTotal, 0);
}

}  // namespace
