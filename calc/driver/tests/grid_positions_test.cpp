/*
 * Checks the conversion between grid positions and quarter-grid positions, four to a grid step,
 * and the map from a quarter-grid point to the index of the column standing there. The map test
 * works on the global plan and driver state, which the fixture resets first.
 */
#include "calc/driver/grid_positions.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

class PointMap : public ::testing::Test {
  protected:
    void SetUp() override {
        calc::ResetCalcState();
        core::AllocateDataModel();
    }
};

TEST(QuarterGrid, Conversions) {
    EXPECT_EQ(calc::GridToQuarter(12), 48);
    EXPECT_EQ(calc::GridToQuarter(-3), -12);
    // 8192 * 4 = 32768 is one more than a signed 16-bit value can hold, so the conversion throws
    // instead of wrapping.
    EXPECT_THROW(calc::GridToQuarter(8192), core::RunError);
    EXPECT_EQ(calc::QuarterToGrid(7), 1);
    EXPECT_EQ(calc::QuarterToGrid(-5), -1);
    EXPECT_EQ(calc::QuarterToGrid(-1), 0);
    EXPECT_EQ(calc::QuarterToGridRound(2), 0);
    // Halves go to the even neighbour: 6 / 4 = 1.5 and 10 / 4 = 2.5 both give 2.
    EXPECT_EQ(calc::QuarterToGridRound(6), 2);
    EXPECT_EQ(calc::QuarterToGridRound(10), 2);
    EXPECT_EQ(calc::QuarterToGridRound(-2), 0);
    EXPECT_EQ(calc::QuarterToGridRound(7), 2);
}

TEST_F(PointMap, HoldsTheColumnsOfThePlanesOnly) {
    auto& plan = core::plan();
    auto& driver = calc::driver();
    plan.ColumnTable[1][0].X = 2;
    plan.ColumnTable[1][0].Y = 3;
    plan.ColumnTable[1][1].X = 180;
    plan.ColumnTable[1][1].Y = 180;
    plan.ColumnCount[1] = 2;
    plan.ColumnTable[5][0].X = 4;
    plan.ColumnTable[5][0].Y = 4;
    plan.ColumnCount[5] = 1;
    plan.ColumnNodeMap(2, 8, 8) = 7;  // stale entry of an earlier run
    driver.PlaneCount = 1;
    driver.PlaneLevels[0] = 1;
    calc::ResetPointMap();
    EXPECT_EQ(plan.ColumnNodeMap(1, 8, 12), 0);
    EXPECT_EQ(plan.ColumnNodeMap(1, 720, 720), 1);
    // Level 5 has a column here but is not among the listed planes, so its point stays at -1.
    EXPECT_EQ(plan.ColumnNodeMap(5, 16, 16), -1);
    EXPECT_EQ(plan.ColumnNodeMap(2, 8, 8), -1);
    EXPECT_EQ(plan.ColumnNodeMap(1, 9, 12), -1);
    driver.PlaneCount = 0;
}

}  // namespace
