/*
 * Checks the shared building model behind core::plan() and the number codes used in its member
 * records. The PlanModel tests start from a fresh core::AllocateDataModel(), then probe the table
 * bounds and show that allocating again wipes what FillBuilding wrote. The tests reach the same
 * model through core::plan(), so the allocation in the fixture is what keeps one test's records
 * out of the next. The MemberCodes tests work on plain numbers without a fixture.
 */
#include <gtest/gtest.h>

#include "core/plan.h"
#include "core/run_error.h"

namespace {

class PlanModel : public ::testing::Test {
  protected:
    void SetUp() override { core::AllocateDataModel(); }
};

// Writes something into every table kind, so that a reset has something to remove.
void FillBuilding() {
    // Many writes go to the last entry of a table while its count stays small: BeamTable[4][5000]
    // is filled although BeamCount[4] is 3. A reset that cleared only the counted entries would
    // leave such records behind and be caught.
    auto& plan = core::plan();
    plan.StoreyCount = 2;
    plan.GridModule = 91000;
    plan.GridSpacingTable(0, 1) = 91000;
    plan.GridNamesTyped(1, 3) = "Y3";
    plan.GridBends[0] = {3, 2, 3, 4, 45500};
    plan.GridBendCount = 1;
    plan.JoistPanelGrid(2, 5, 5).FloorCode = 1024;
    plan.JoistPanelGrid(2, 5, 5).Note = "note";
    plan.GridCellMap(3, 700, 12) = 0x4000;
    plan.OccupancyMap(8, 728, 728) = 7;
    plan.ColumnNodeMap(0, 4, 4) = 12;
    plan.BeamTable[4][5000].Kind = core::beam_kind::kSill;
    plan.BeamTable[4][5000].ExchangeRef = "link";
    plan.BeamCount[4] = 3;
    plan.ColumnTable[7][4000].Through = -1;
    plan.ColumnCount[7] = 2;
    plan.BearingWallTable[4][2000].BracingCode = 0x0202;
    plan.BearingWallCount[3] = 9;
    plan.WallTable[1][2000].Note = "wall note";
    plan.WallCount[0] = 1;
    plan.LineLoadTable[30].Load = 5;
    plan.LineLoadCount = 31;
    plan.FloorSegmentTable[3].Level = 2;
    plan.FloorPanelTable[20].VertexCount = 5;
    plan.CheckBeamList[30].Level = 7;
    plan.HardwareTable(4, 181, 181, 1, 1) = 10005;
    plan.PieceList[181].X2 = 9;
}

TEST_F(PlanModel, CapacitiesFollowTheGrid) {
    const auto& plan = core::plan();
    EXPECT_EQ(plan.MaxGrid, 181);
    EXPECT_EQ(plan.GridCapacity, 181);
    // 728 is 4 * 182, one whole grid step beyond 4 * 181 = 724, so the quarter maps reach past the
    // last grid line.
    EXPECT_EQ(plan.QuarterGridCapacity, 728);
    EXPECT_EQ(plan.QuarterMapCapacity, 728);
    EXPECT_EQ(plan.ColumnCapacity, 4000);
    EXPECT_EQ(plan.CapacityLimits[0], 5000);
    EXPECT_EQ(plan.CapacityLimits[1], 2000);
    EXPECT_EQ(plan.WallCapacity, 2000);
    EXPECT_EQ(plan.GridCount[0], 180);
    EXPECT_EQ(plan.GridCount[1], 180);
}

TEST_F(PlanModel, TablesHoldEntriesUpToTheirCapacityAndNoFurther) {
    auto& plan = core::plan();
    EXPECT_NO_THROW(plan.BeamTable[8][5000].Kind = 1);
    EXPECT_NO_THROW(plan.ColumnTable[0][4000].X = 1);
    EXPECT_NO_THROW(plan.BearingWallTable[1][2000].X1 = 1);
    EXPECT_NO_THROW(plan.WallTable[4][2000].X1 = 1);
    EXPECT_NO_THROW(plan.GridCellMap(8, 728, 728) = 1);

    // True only for a RunError carrying the subscript number. A RunError with another number gives
    // false, and any other exception type escapes and fails the test.
    auto outOfRange = [](auto&& access) {
        try {
            access();
        } catch (const core::RunError& e) {
            return e.number == core::errors::kSubscriptOutOfRange;
        }
        return false;
    };
    EXPECT_TRUE(outOfRange([&] { plan.BeamTable[8][5001].Kind = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.ColumnTable[0][4001].X = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.ColumnTable[9][0].X = 1; }));
    // Bearing walls and walls have no level 0, unlike beams and columns, so index 0 must throw
    // here rather than reach an unused row.
    EXPECT_TRUE(outOfRange([&] { plan.BearingWallTable[0][0].X1 = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.WallTable[5][0].X1 = 1; }));
    // The bearing wall counts run from 0 to 3 while the tables run from 1 to 4: the walls in
    // BearingWallTable[s] are counted in BearingWallCount[s - 1].
    EXPECT_TRUE(outOfRange([&] { plan.BearingWallCount[4] = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.GridCellMap(8, 729, 0) = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.GridCellMap(8, 0, -1) = 1; }));
    EXPECT_TRUE(outOfRange([&] { plan.GridSpacingTable(2, 0) = 1; }));
    // Entry 30 is the last valid one. Entries start at 0, so a full table has a count of 31, as
    // FillBuilding sets it.
    EXPECT_TRUE(outOfRange([&] { plan.LineLoadTable[31].Load = 1; }));
}

TEST_F(PlanModel, ASecondAllocationLeavesNoTraceOfTheFirstBuilding) {
    FillBuilding();
    core::AllocateDataModel();
    core::AllocateDataModel();  // twice: the in-place clearing must hold on repeat too
    const auto& plan = core::plan();
    EXPECT_EQ(plan.StoreyCount, 0);
    EXPECT_EQ(plan.GridModule, 0);
    EXPECT_EQ(plan.GridSpacingTable(0, 1), 0);
    EXPECT_EQ(plan.GridNamesTyped(1, 3), "");
    EXPECT_EQ(plan.GridBends[0].Offset, 0);
    EXPECT_EQ(plan.GridBendCount, 0);
    EXPECT_EQ(plan.JoistPanelGrid(2, 5, 5).FloorCode, 0);
    EXPECT_EQ(plan.JoistPanelGrid(2, 5, 5).Note, "");
    EXPECT_EQ(plan.GridCellMap(3, 700, 12), 0);
    EXPECT_EQ(plan.OccupancyMap(8, 728, 728), 0);
    EXPECT_EQ(plan.ColumnNodeMap(0, 4, 4), 0);
    EXPECT_EQ(plan.BeamTable[4][5000].Kind, 0);
    EXPECT_EQ(plan.BeamTable[4][5000].ExchangeRef, "");
    EXPECT_EQ(plan.BeamCount[4], 0);
    EXPECT_EQ(plan.ColumnTable[7][4000].Through, 0);
    EXPECT_EQ(plan.ColumnCount[7], 0);
    EXPECT_EQ(plan.BearingWallTable[4][2000].BracingCode, 0);
    EXPECT_EQ(plan.BearingWallCount[3], 0);
    EXPECT_EQ(plan.WallTable[1][2000].Note, "");
    EXPECT_EQ(plan.WallCount[0], 0);
    // A capacity has to survive the reset that zeroes the counts, otherwise the next line could
    // not read entry 30.
    EXPECT_EQ(plan.LineLoadCapacity, 30);
    EXPECT_EQ(plan.LineLoadTable[30].Load, 0);
    EXPECT_EQ(plan.LineLoadCount, 0);
    EXPECT_EQ(plan.FloorSegmentTable[3].Level, 0);
    EXPECT_EQ(plan.FloorPanelTable[20].VertexCount, 0);
    EXPECT_EQ(plan.CheckBeamList[30].Level, 0);
    EXPECT_EQ(plan.HardwareTable(4, 181, 181, 1, 1), 0);
    EXPECT_EQ(plan.PieceList[181].X2, 0);
}

TEST_F(PlanModel, ColumnTableAllocationClearsRecordsBeyondTheCount) {
    auto& plan = core::plan();
    plan.ColumnTable[2][10].ExternalCorner = 1;
    plan.ColumnTable[2][10].LoadName = "old";
    // With a count of 0, entry 10 lies outside the used part of the level. The allocation must
    // still clear it, so it cannot rely on ColumnCount.
    plan.ColumnCount[2] = 0;
    core::AllocateColumnTable();
    EXPECT_EQ(plan.ColumnTable[2][10].ExternalCorner, 0);
    EXPECT_EQ(plan.ColumnTable[2][10].LoadName, "");
}

}  // namespace

namespace {

TEST(MemberCodes, BracingCodes) {
    struct Case {
        int16_t code;
        int16_t n, z;
        bool crossed;
    };
    // The low byte is the N kind and the high byte the Z kind: 0x0503 gives N 3 and Z 5. Having
    // both kinds is not enough to be crossed, as that row shows; 0x0202, with equal kinds, is.
    const Case cases[] = {{0x0202, 2, 2, true},
                          {0x0200, 0, 2, false},
                          {0x0002, 2, 0, false},
                          {0x0503, 3, 5, false},
                          {0, 0, 0, false}};
    for (const auto& c : cases) {
        const auto kinds = core::DecodeBracingCode(c.code);
        EXPECT_EQ(kinds.NKind, c.n) << c.code;
        EXPECT_EQ(kinds.ZKind, c.z) << c.code;
        EXPECT_EQ(kinds.Crossed, c.crossed) << c.code;
        // Encoding the expected kinds must give back the same number, so the two functions cannot
        // drift apart in byte order.
        EXPECT_EQ(core::EncodeBracingCode(c.n, c.z), c.code);
    }
}

TEST(MemberCodes, FloorKindOptionsAndJoistDirections) {
    // Position in this list is the option number. Options 1 to 4 run downwards from 1024 to 256,
    // and from option 5 on the special floors start at 4096 and rise in steps of 8.
    const int16_t expected[] = {128, 1024, 768, 512, 256, 4096, 4104};
    for (int option = 0; option < 7; ++option)
        EXPECT_EQ(core::FloorKindCode(option), expected[option]);
    // Option 18 is 13 steps after option 5: 4096 + 13 * 8 = 4200. It is the last option, so 19
    // throws.
    EXPECT_EQ(core::FloorKindCode(18), 4200);  // s14
    EXPECT_THROW(core::FloorKindCode(19), core::RunError);
    // s14 without joists
    EXPECT_EQ(core::FloorKindOption(4202), 18);
    // 4202 is 4200 + 2: the two low bits carry the joist direction, and the rest is the floor
    // kind. The option lookup has to ignore those bits, just as 1025 is still option 1.
    EXPECT_EQ(core::JoistDirectionOf(4202), core::joist_direction::kNone);
    EXPECT_EQ(core::FloorKindOf(4202), core::floor_kind::Special(14));
    EXPECT_EQ(core::FloorKindOption(1025), 1);
    // An empty code is not option 0, whose code is 128; it matches no option and gives -1 instead
    // of throwing.
    EXPECT_EQ(core::FloorKindOption(0), -1);
    EXPECT_EQ(core::FloorKindOption(4100), -1);  // between two special floors
}

}  // namespace
