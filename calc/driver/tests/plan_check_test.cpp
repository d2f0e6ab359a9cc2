/*
 * Runs the framing-plan check on small hand-built plans and compares the exact message lines, the
 * marks in the cell map, the side codes written into walls and the driver's counters. A typical
 * test places members, calls Run and reads the findings back; a few call single steps where the
 * full run would get in the way. Map cells use quarter-grid coordinates, so grid line n lies at 4
 * * n. Members are looked up by the order in which they were added, so reordering the helper calls
 * changes what a test looks at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calc/driver/beam_support_check.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/plan_checks.h"
#include "calc/driver/wall_marks.h"
#include "calc/driver/tests/plan_fixture.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace {

using Texts = std::vector<std::string>;

class PlanCheck : public plantest::PlanFixture {};

const std::string kNoIndoor1 = "    Warning!  １階に屋内（壁で囲まれた空間）がありません。";
// Storeys are reported from the top down, so expected lists name this line before the one for
// storey 1.
const std::string kNoIndoor2 = "    Warning!  ２階に屋内（壁で囲まれた空間）がありません。";

TEST_F(PlanCheck, EmptyPlanMarksNothingAndHasNoIndoor) {
    SetStoreys(1);
    Run();
    // A storey without an indoor region is only a warning, so the closing line still follows.
    EXPECT_EQ(Lines(), (Texts{"伏図のチェックを行います。", kNoIndoor1, "    ＯＫ！"}));
    EXPECT_EQ(calc::planCheck().HasIndoor[1], 0);
    EXPECT_EQ(Cell(1, 3, 3), 0);
}

TEST_F(PlanCheck, RingOfWallsWithCornerColumnsEnclosesAnIndoorRegion) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    Run();
    EXPECT_EQ(Lines(), (Texts{"伏図のチェックを行います。", "    ＯＫ！"}));
    EXPECT_EQ(calc::planCheck().HasIndoor[1], -1);
    EXPECT_EQ(Cell(1, 8, 8), 0);          // inside stays unmarked
    EXPECT_EQ(Cell(1, 2, 8), 0x2000000);  // outside
    EXPECT_EQ(Cell(1, 8, 4), 0x1000000);  // wall along X
    EXPECT_EQ(Cell(1, 4, 8), 0x1000001);  // wall along Y
    EXPECT_EQ(Cell(1, 4, 4), 0x4000);     // corner column
    // One side of every wall is outside, recorded in the wall.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(core::plan().WallTable[1][k].SideCode, 1) << k;
}

TEST_F(PlanCheck, RingWithoutOneCornerColumnReportsItsTwoWalls) {
    SetStoreys(1);
    // The column left out is the one at X3, Y3, where the wall on Y3 meets the wall on X3. Each of
    // the two walls is reported and counted once, which makes CalcAbort 2.
    Ring(1, 1, 1, 3, 3, false);
    AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    AddColumn(1, 1, 3);
    Run();
    // The walls still close the region at quarter-grid resolution: the empty corner node
    // touches only wall points, so the fill stays out.
    EXPECT_EQ(Findings(), (Texts{
                              "    Error!    １階    Y3通り    X1 -    X3 "
                              "の壁を支える柱が有りません。 追加して下さい。",
                              "    Error!    １階    X3通り    Y1 -    Y3 "
                              "の壁を支える柱が有りません。 追加して下さい。",
                          }));
    EXPECT_FALSE(EndsOk());
    EXPECT_EQ(calc::driver().CalcAbort, 2);
}

TEST_F(PlanCheck, RingClosedByBeamsOnlyHasNoIndoor) {
    SetStoreys(1);
    AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    AddColumn(1, 1, 3);
    AddColumn(1, 3, 3);
    AddBeam(1, 1, 1, 3, 1);
    AddBeam(1, 1, 3, 3, 3);
    AddBeam(1, 1, 1, 1, 3);
    AddBeam(1, 3, 1, 3, 3);
    Run();
    EXPECT_EQ(Lines(), (Texts{"伏図のチェックを行います。", kNoIndoor1, "    ＯＫ！"}));
    EXPECT_EQ(Cell(1, 8, 4), 4);  // accepted beam along X
    EXPECT_EQ(Cell(1, 4, 8), 5);
    // The outside fill passes the beams and reaches the middle of the ring, which is why no indoor
    // region is found.
    EXPECT_EQ(Cell(1, 8, 8), 0x2000000);
}

TEST_F(PlanCheck, PartitionWallsCloseTheRegionButLeaveTheMap) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    for (int k = 0; k < 4; ++k) core::plan().WallTable[1][k].PartitionFlag = 1;
    Run();
    EXPECT_EQ(calc::planCheck().HasIndoor[1], -1);
    // Partition walls stop the fill but leave no mark of their own; an ordinary wall would put
    // 0x1000000 here.
    EXPECT_EQ(Cell(1, 8, 4), 0);
    EXPECT_TRUE(EndsOk());
}

TEST_F(PlanCheck, JoistSpanSupportedAtOneEnd) {
    struct Case {
        const char* name;
        // The low two bits hold the joist direction and the higher bits the floor kind: 1024 | 1
        // is a floor with joists in direction 1.
        int16_t code;
        std::string line;
        int32_t abort;
    };
    const Case cases[] = {
        {"floor", 1024 | 1,
         "    Error!    １階    X1,   Y1 -    X2,   Y4 の根太を支える部材が片側のみです。", 1},
        {"special kind", 4096 | 1,
         "    Warning!  １階    X1,   Y1 -    X2,   Y4 の根太を支える部材が片側のみです。", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand so that each case starts from an empty plan; otherwise the second
        // case would still hold the columns, beam and panels of the first.
        SetUp();
        AddColumn(1, 1, 1);
        AddColumn(1, 2, 1);
        AddBeam(1, 1, 1, 2, 1);
        // Three panels in a row along Y join into one span from Y1 to Y4, so a single line is
        // expected. The only beam lies on Y1, which leaves the Y4 end open.
        for (int j = 1; j <= 3; ++j) SetPanel(1, 1, j, c.code);
        Run();
        EXPECT_EQ(Findings(), (Texts{kNoIndoor2, kNoIndoor1, c.line}));
        EXPECT_EQ(calc::driver().CalcAbort, c.abort);
        const int32_t oneSide = c.abort == 0 ? 0x4000000 : 0;
        // Rows 7, 11 and 15 lie inside panels 1, 2 and 3. The one-side bit is expected only for
        // the special kind, whose finding is a warning; the floor's finding is an error and leaves
        // the bit unset.
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(Cell(1, 7, 4 * j + 3) & 0x4000000, oneSide) << j;
    }
}

TEST_F(PlanCheck, JoistSpanWithoutSupportsAndTwoWaySpans) {
    SetPanel(1, 2, 2, 1024 | 1);
    SetPanel(1, 4, 2, 1024 | 2);
    SetPanel(1, 6, 2, 1024 | 3);  // no joists: never checked
    Run();
    EXPECT_EQ(Findings(), (Texts{kNoIndoor2, kNoIndoor1,
                                 "    Error!    １階    X2,   Y2 -    X3,   Y3 "
                                 "の根太を支える部材が有りません。追加して下さい",
                                 "    Error!    １階    X4,   Y2 -    X5,   Y3 "
                                 "の根太を支える部材が有りません。追加して下さい"}));
}

TEST_F(PlanCheck, AutoPanelKinds) {
    SetStoreys(2);
    // Storey 2 encloses cell (2, 2) only; an Auto panel of level 1 under it is a floor, one
    // beside it a roof with ceiling, and on level 2 (the top storey) a roof with ceiling.
    Ring(2, 2, 2, 3, 3);
    // The larger ring makes storey 1 indoor around both of its panels, so what differs between
    // them is the storey above.
    Ring(1, 1, 1, 5, 5);
    SetPanel(1, 2, 2, 128 | 3);
    SetPanel(1, 4, 4, 128 | 3);
    SetPanel(2, 2, 2, 128 | 3);
    Run();
    // (9, 9) is the first point inside cell (2, 2), as 4 * 2 + 1 = 9. The direction bits 3 are
    // kept while the Auto kind 128 gives way to 0x400.
    EXPECT_EQ(Cell(1, 9, 9), 0x400 | 3);
    EXPECT_EQ(Cell(1, 17, 17), 0x300 | 3);
    EXPECT_EQ(Cell(2, 9, 9), 0x300 | 3);
    // The resolved kind goes into the map only; the panel keeps Auto as it was entered.
    EXPECT_EQ(core::plan().JoistPanelGrid(1, 2, 2).FloorCode, 128 | 3);
}

TEST_F(PlanCheck, RoofPanelUnderAnIndoorRegionIsWarnedOnce) {
    SetStoreys(2);
    Ring(2, 2, 2, 3, 3);
    Ring(1, 1, 1, 5, 5);
    SetPanel(1, 2, 2, 512 | 3);
    // This roof panel has no indoor region above it, so it adds nothing to the warning count.
    SetPanel(1, 4, 4, 512 | 3);
    Run();
    const auto lines = Findings();
    EXPECT_EQ(
        std::count(
            lines.begin(), lines.end(),
            "    Warning!  １階    X2,   Y2 -    X3,   Y3 の根太は屋内に屋根が使用されています。"),
        1);
    EXPECT_EQ(calc::driver().PlanWarningCount, 1);
}

TEST_F(PlanCheck, EavesBeyondAnOpenRoofPanel) {
    SetStoreys(1);
    Ring(1, 1, 1, 2, 2);
    // Level 5 is the roof level of storey 1, just as level 6 is that of storey 2.
    AddColumn(5, 1, 1);
    AddColumn(5, 2, 1);
    AddColumn(5, 1, 2);
    AddColumn(5, 2, 2);
    AddBeam(5, 1, 1, 2, 1);
    AddBeam(5, 1, 2, 2, 2);
    AddBeam(5, 1, 1, 1, 2);
    AddBeam(5, 2, 1, 2, 2);
    SetPanel(5, 1, 1, 768 | 3);
    core::general().EaveOverhangs = {0.6f, 0.45f};
    Run();
    // An eave cell carries the panel's roof kind 0x300 plus 0x800, without the direction bits.
    // Panel (1, 1) spans quarter points 4 to 8 both ways, so 3 and 9 are the first points beyond
    // it.
    const int32_t eave = 0x300 | 0x800;
    EXPECT_EQ(Cell(5, 3, 5), eave);  // beyond the left edge
    EXPECT_EQ(Cell(5, 5, 3), eave);  // below the lower edge
    EXPECT_EQ(Cell(5, 3, 3), eave);  // the corner
    EXPECT_EQ(Cell(5, 9, 7), eave);  // beyond the right edge
    // Brings back the default general items, which drops the overhangs set above.
    SetUp();
    SetStoreys(1);
    Ring(1, 1, 1, 2, 2);
    SetPanel(5, 1, 1, 768 | 3);
    Run();
    EXPECT_EQ(Cell(5, 3, 5), 0x2000000);  // no overhangs: no eaves
}

TEST_F(PlanCheck, BeamSupportLines) {
    struct Case {
        const char* name;
        int16_t storeys;
        int level;
        Texts findings;
    };
    const Case cases[] = {
        {"one end on nothing",
         1,
         1,
         {"    Error!    １階    Y1通り    X1 -    X3 の梁を支える部材が有りません。 "
          "追加して下さい。",
          kNoIndoor1}},
        {"roof level",
         2,
         6,
         {"    Error!    ２階小屋    Y1通り    X1 -    X3 の梁を支える部材が有りません。 "
          "追加して下さい。",
          kNoIndoor2, kNoIndoor1,
          "    Error!    ２階    X1,   Y1 の束を支える部材が有りません。 追加して下さい。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetStoreys(c.storeys);
        // On level 6 this is a roof post that needs a member beneath it too, hence the additional
        // last line of the second case. On level 1 nothing is asked for below the column.
        AddColumn(c.level, 1, 1);
        // The start at X1 rests on the column while the end at X3 has nothing under it; one open
        // end is enough for the error.
        AddBeam(c.level, 1, 1, 3, 1);
        Run();
        EXPECT_EQ(Findings(), c.findings);
        EXPECT_FALSE(EndsOk());
    }
}

TEST_F(PlanCheck, SecondaryBeamFramingIntoAGeneralBeamIsCarried) {
    SetStoreys(1);
    AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    AddColumn(1, 2, 3);
    AddBeam(1, 1, 1, 3, 1);
    // A beam of kind 2. Its start meets the first beam at X2, between that beam's columns, and its
    // end rests on the column at X2, Y3.
    AddBeam(1, 2, 1, 2, 3, 2);
    Run();
    EXPECT_EQ(Findings(), (Texts{kNoIndoor1}));
    EXPECT_TRUE(EndsOk());
    EXPECT_EQ(Cell(1, 8, 6), 5);
}

// The occupancy rebuild already drops most members that overlap; what reaches the check is
// taken out there, and each removal is named.
TEST_F(PlanCheck, RemovedMembersAreNamed) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    // Repeats the first wall of the ring, making five walls until one is removed. The two beams
    // below repeat each other; one of them stays, although it runs along a wall.
    AddWall(1, 1, 1, 3, 1);
    AddBeam(1, 1, 1, 3, 1);
    AddBeam(1, 1, 1, 3, 1);
    calc::UpdateStoreyExtents();
    calc::ResetPointMap();
    core::ClearCalcMessages();
    calc::RemoveDuplicateColumns(1);
    calc::MarkWallsAndCheckSupports(1);
    calc::CheckBeamSupports(1);
    EXPECT_EQ(
        Lines(),
        (Texts{
            "    Warning!  １階    Y1通り    X1 -    X3 の壁は他の部材と重なるため削除しました。",
            "    Warning!  １階    Y1通り    X1 -    X3 の梁は他の部材と重なるため削除しました。",
        }));
    EXPECT_EQ(core::plan().WallCount[0], 4);
    EXPECT_EQ(core::plan().BeamCount[1], 1);
    EXPECT_EQ(calc::driver().CalcAbort, 0);
}

TEST_F(PlanCheck, DiagonalBeamNeedsColumnsAtBothEnds) {
    // Only the start of the beam has a column. That column has nothing under it in storey 1
    // either, which gives the last line of the findings.
    AddColumn(2, 1, 1);
    AddBeam(2, 1, 1, 3, 2);
    Run();
    EXPECT_EQ(Findings(), (Texts{"    Error!    ２階        X1 ,    Y1 -    X3 ,    Y2 "
                                 "の梁を支える部材が有りません。 追加して下さい。(束が必要です)",
                                 kNoIndoor2, kNoIndoor1,
                                 "    Error!    ２階    X1,   Y1 "
                                 "の柱を支える部材が下の階に有りません。 追加して下さい。"}));
}

TEST_F(PlanCheck, FloorKindOnTheTopStoreyStopsTheCheck) {
    SetStoreys(1);
    SetPanel(1, 1, 1, 1024);
    // A second floor panel, yet the message is expected once.
    SetPanel(1, 2, 1, 1024);
    Ring(1, 1, 1, 3, 3, false);  // would be reported, but the check stops first
    Run();
    EXPECT_EQ(Lines(), (Texts{"伏図のチェックを行います。",
                              "    Error!    最上階の根太種類に［床］は使用出来ません"}));
}

// A floor given as a polygon panel where no floor may lie is refused as floor cells there are,
// however little of a cell it covers.
TEST_F(PlanCheck, AFloorPanelOnTheTopStoreyOrARoofLevelStopsTheCheckAsFloorCellsDo) {
    using Corners = std::vector<std::pair<int16_t, int16_t>>;
    const struct {
        const char* what;
        int16_t level;
        int16_t kind;
        Corners corners;
        Texts lines;
    } cases[] = {
        {"a floor over the top storey",
         1,
         core::floor_kind::kFloor,
         {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
         {"伏図のチェックを行います。", "    Error!    最上階の根太種類に［床］は使用出来ません"}},
        {"a floor triangle within one cell",
         1,
         core::floor_kind::kFloor,
         {{1, 1}, {2, 1}, {1, 2}},
         {"伏図のチェックを行います。", "    Error!    最上階の根太種類に［床］は使用出来ません"}},
        {"a floor on the roof level",
         5,
         core::floor_kind::kFloor,
         {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
         {"伏図のチェックを行います。",
          "    Error!    小屋組みの根太種類に［床］は使用出来ません"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetStoreys(1);
        plantest::AddPolygonPanel(c.level, c.kind, c.corners);
        Ring(1, 1, 1, 3, 3, false);  // would be reported, but the check stops first
        Run();
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(PlanCheck, AutomaticJointHardwareWithoutHardwareIsACheckError) {
    SetStoreys(1);
    AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    // The fixture gives beams kNone at both ends, so this one end is the only request for
    // automatic hardware.
    AddBeam(1, 1, 1, 3, 1).StartHardware = core::beam_hardware::kAuto;
    core::general().HardwareBeamKinds[0] = -1;
    Run();
    EXPECT_EQ(
        Findings(),
        (Texts{"    Error!    仕口金物の算定が指定されていますが、仕口金物が入力されていません。",
               kNoIndoor1}));
    // This error has its own counter: CheckErrorCount rises while CalcAbort, which counts framing
    // errors, stays at 0.
    EXPECT_EQ(calc::driver().CheckErrorCount, 1);
    EXPECT_EQ(calc::driver().CalcAbort, 0);
    // The error stops the run after the check, so the check's "ＯＫ！" would close a calculation
    // that logged an error: it is left out.
    EXPECT_FALSE(EndsOk());
}

// An error the general items logged before stops the run after this check too: a check that
// finds nothing then ends without its "ＯＫ！".
TEST_F(PlanCheck, AnErrorOfTheGeneralItemsLeavesOutTheClosingOk) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    calc::UpdateStoreyExtents();
    calc::ResetPointMap();
    core::ClearCalcMessages();
    // Added after ClearCalcMessages, which would wipe it. Run clears the log just before the
    // check, so its steps are written out here.
    core::AddMessageLine("    Error!    支持力の値が不正です。");
    calc::RunPlanCheckWithMap(-1);
    EXPECT_EQ(Lines(),
              (Texts{"    Error!    支持力の値が不正です。", "伏図のチェックを行います。"}));
}

TEST_F(PlanCheck, WallsOutsideAndTheirSideCodes) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    AddColumn(1, 5, 1);
    AddColumn(1, 5, 3);
    // The ring took walls 0 to 3, so this is wall 4 and the partition below is wall 5. This wall
    // gets columns at its ends; the partition has none and is not reported for it.
    AddWall(1, 5, 1, 5, 3);
    AddWall(1, 4, 1, 4, 3, 1);  // a partition wall standing free
    for (int16_t record : {-1, 0}) {
        SCOPED_TRACE(record);
        // Both passes use the same plan without a new SetUp. Wall 4 holds side code 2 after the
        // first, so the 0 expected after the second shows that a run with record 0 clears the code
        // rather than leaving it alone.
        Run(record);
        EXPECT_EQ(Findings(),
                  (Texts{"    Warning!  １階    X5通り    Y1 -    Y3 の壁の両側が建物の外です。",
                         "    Warning!  １階    X4通り    Y1 -    Y3 の壁の両側が建物の外です。"}));
        EXPECT_EQ(core::plan().WallTable[1][4].SideCode, record == -1 ? 2 : 0);
        EXPECT_EQ(core::plan().WallTable[1][5].SideCode, 0);
    }
}

TEST_F(PlanCheck, ThroughColumnWarnings) {
    Ring(1, 1, 1, 3, 3);
    Ring(2, 1, 1, 3, 3);
    auto& up = core::plan().ColumnTable[2][0];
    // Ring gives the columns of both storeys grade 1 and size 105, so the two changes below each
    // differ from the column beneath and each draw a warning of their own.
    up.Through = -1;
    up.Grade = 2;
    up.Size = 120;
    Run();
    EXPECT_EQ(
        Findings(),
        (Texts{
            "    Warning!  ２階    X1,   Y1 の柱は通し柱属性ですが、下の階の柱と材種が異なります。",
            "    Warning!  ２階    X1,   Y1 "
            "の柱は通し柱属性ですが、下の階の柱と材寸が異なります。"}));
}

TEST_F(PlanCheck, ColumnTimberKindOutsideTheTable) {
    SetStoreys(1);
    Ring(1, 1, 1, 3, 3);
    // Index 1 is the second corner that Ring adds, X3, Y1, which is the position named in the
    // message.
    core::plan().ColumnTable[1][1].Grade = 13;
    Run();
    EXPECT_EQ(Findings(), (Texts{"    Error!    １階    X3,   Y1 の柱の材種が不正です。"}));
}

}  // namespace

namespace {

class LineLoads : public plantest::PlanFixture {
  protected:
    static void AddLineLoad(int16_t level, float load) {
        auto& plan = core::plan();
        // One table and one count serve all levels; the level is kept in the record instead of
        // choosing a row.
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r.Level = level;
        r.X1 = 1;
        r.Y1 = 1;
        r.X2 = 3;
        r.Y2 = 1;
        r.Load = load;
    }
};

TEST_F(LineLoads, ZeroLoadsAreWarnedWithAnEightByteStoreyField) {
    AddLineLoad(6, 0);
    AddLineLoad(2, 0);
    // Only a load of exactly zero is warned about, so this negative one gives no line.
    AddLineLoad(2, -1);
    core::ClearCalcMessages();
    calc::WarnZeroLineLoads();
    // Full-width characters count as two: ２階小屋 fills the eight places, while ２階 takes four and is
    // padded with four spaces before the usual gap.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "    Warning!  ２階小屋    Y1通り    X1 -    X3 の線荷重の値が０です。",
                  "    Warning!  ２階        Y1通り    X1 -    X3 の線荷重の値が０です。"}));
}

TEST_F(LineLoads, LoadWithoutAHorizontalMemberUnderIt) {
    AddColumn(2, 1, 1);
    AddColumn(2, 3, 1);
    AddLineLoad(2, 1000);
    AddLineLoad(2, 500);
    // Moves only the second load to Y2. The first stays on Y1, where the beam added next carries
    // it.
    core::plan().LineLoadTable[1].Y1 = core::plan().LineLoadTable[1].Y2 = 2;
    AddBeam(2, 1, 1, 3, 1);
    Run();
    const auto lines = Findings();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "    Error!    ２階    Y2通り    X1 -    X3 "
                         "の線荷重を支える横架材が有りません。 追加して下さい。"),
              1);
    // One for the load on Y2 and one for each of the two columns.
    EXPECT_EQ(calc::driver().CalcAbort, 3);  // and the two columns on nothing below
}

}  // namespace
