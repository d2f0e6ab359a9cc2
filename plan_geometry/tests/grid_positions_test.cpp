#include "plan_geometry/grid_positions.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/plan.h"
#include "core/run_error.h"
#include "geometry/region.h"
#include "platform/ui.h"

namespace {

// One unit is a hundredth of a millimetre, so the scaled tables count in thousandths.
constexpr int32_t kModule = 91000;  // 910 mm

class GridPositions : public ::testing::Test {
  protected:
    // The model must be allocated before SetAllSpacings writes to the plan.
    void SetUp() override {
        geometry::ResetGeometryState();
        core::AllocateDataModel();
        platform::SetUi(nullptr);
        SetAllSpacings(kModule);
    }
    // Spacing j is the gap from line j to line j + 1. Tests that need an uneven grid overwrite
    // single entries afterwards.
    static void SetAllSpacings(int32_t spacing) {
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int j = 1; j <= plan.MaxGrid - 1; ++j) plan.GridSpacingTable(d, j) = spacing;
    }
    // The order of the ends matters: the line stays put at the start and has the full offset at
    // the end. Equal sx and ex bend an X line, equal sy and ey a Y line. The tests that swap
    // entries 0 and 1 need the count to start at zero.
    static void AddBend(int16_t sx, int16_t sy, int16_t ex, int16_t ey, int32_t offset) {
        auto& plan = core::plan();
        plan.GridBends[plan.GridBendCount] = {sx, sy, ex, ey, offset};
        ++plan.GridBendCount;
    }
    static int32_t X(int i, int j) { return core::plan().GridPoints(i, j).x; }
    static int32_t Y(int i, int j) { return core::plan().GridPoints(i, j).y; }
};

TEST_F(GridPositions, EqualSpacingsGiveMultiplesOfTheModuleAndSentinels) {
    geometry::BuildGridPositions();
    const auto& plan = core::plan();
    for (int d = 0; d <= 1; ++d) {
        EXPECT_EQ(plan.GridPositions(d, 0), -500000);
        for (int k = 1; k <= 180; ++k) ASSERT_EQ(plan.GridPositions(d, k), (k - 1) * kModule) << k;
        EXPECT_EQ(plan.GridPositions(d, 181), 180 * kModule + 500000);
        EXPECT_EQ(plan.GridPositionsScaled(d, 0), -5000000);
        EXPECT_EQ(plan.GridPositionsScaled(d, 3), 1820000);
    }
    EXPECT_EQ(plan.GridPoints(4, 7), (core::GridPoint{3 * kModule, 6 * kModule}));
    EXPECT_EQ(plan.GridPointsScaled(4, 7), (core::GridPoint{30 * kModule, 60 * kModule}));
    EXPECT_EQ(plan.GridPoints(0, 181), (core::GridPoint{-500000, 180 * kModule + 500000}));
}

TEST_F(GridPositions, ZeroSpacingsAndMixedSpacings) {
    auto& plan = core::plan();
    SetAllSpacings(0);
    geometry::BuildGridPositions();
    EXPECT_EQ(plan.GridPositions(0, 0), -500000);
    EXPECT_EQ(plan.GridPositions(0, 1), 0);
    EXPECT_EQ(plan.GridPositions(0, 180), 0);
    EXPECT_EQ(plan.GridPositions(0, 181), 500000);

    plan.GridSpacingTable(1, 1) = 91000;
    plan.GridSpacingTable(1, 2) = 182000;
    geometry::BuildGridPositions();
    EXPECT_EQ(plan.GridPositions(1, 2), 91000);
    EXPECT_EQ(plan.GridPositions(1, 3), 273000);
    EXPECT_EQ(plan.GridPositions(1, 180), 273000);
    EXPECT_EQ(plan.GridPositions(1, 181), 773000);
}

TEST_F(GridPositions, ScaledValuesAreHeldAtTheLargestLong) {
    auto& plan = core::plan();
    SetAllSpacings(0);
    plan.GridSpacingTable(0, 1) = 214748354;  // times 10 stays below the clamp
    // The hold sets in a little below the 32-bit limit: 2147483550 would still fit, yet it becomes
    // 2147483647.
    plan.GridSpacingTable(1, 1) = 214748355;  // times 10 reaches it
    geometry::BuildGridPositions();
    EXPECT_EQ(plan.GridPositionsScaled(0, 2), 2147483540);
    EXPECT_EQ(plan.GridPositionsScaled(1, 2), 2147483647);
    EXPECT_EQ(plan.GridPositionsScaled(0, 181), 2147483647);
    EXPECT_EQ(plan.GridPointsScaled(2, 2), (core::GridPoint{2147483540, 2147483647}));

    // A sum of spacings beyond 32 bits is an error of the run.
    plan.GridSpacingTable(0, 2) = 2147483647;
    // Unscaled positions are not held: 214748354 + 2147483647 leaves the range, and the build
    // throws.
    EXPECT_THROW(geometry::BuildGridPositions(), core::RunError);
}

TEST_F(GridPositions, BendAlongAnXLineGrowsLinearlyThenStaysAtTheOffset) {
    auto& plan = core::plan();
    plan.GridSpacingTable(0, 3) = 30000;  // X line 4 only 0.3 m beyond line 3
    AddBend(3, 2, 3, 4, 45500);
    geometry::BuildGridPositions();
    const int32_t x3 = 2 * kModule;
    const int32_t x4 = x3 + 30000;
    EXPECT_EQ(X(3, 0), x3);
    EXPECT_EQ(X(3, 1), x3);
    EXPECT_EQ(X(3, 2), x3);
    EXPECT_EQ(X(3, 3), x3 + 22750);  // half of the run
    for (int j = 4; j <= 181; ++j) ASSERT_EQ(X(3, j), x3 + 45500) << j;
    // Line 4 is reached from row 4 on and moves with line 3; in row 3 it is not reached.
    EXPECT_EQ(X(4, 3), x4);
    EXPECT_EQ(X(4, 4), x3 + 45500);
    EXPECT_EQ(X(4, 181), x3 + 45500);
    EXPECT_EQ(X(5, 4), x4 + kModule);
    EXPECT_EQ(X(2, 4), x3 - kModule);
    // y coordinates are untouched, and the scaled table follows.
    EXPECT_EQ(Y(3, 4), 3 * kModule);
    EXPECT_EQ(plan.GridPointsScaled(3, 3).x, (x3 + 22750) * 10);
}

// Swapping the ends swaps the fixed side: the offset now carries on down to sentinel row 0.
TEST_F(GridPositions, BendDrawnTheOtherWayMovesTheRowsBelow) {
    AddBend(3, 4, 3, 2, 45500);
    geometry::BuildGridPositions();
    const int32_t x3 = 2 * kModule;
    EXPECT_EQ(X(3, 4), x3);
    EXPECT_EQ(X(3, 3), x3 + 22750);
    EXPECT_EQ(X(3, 2), x3 + 45500);
    EXPECT_EQ(X(3, 1), x3 + 45500);
    EXPECT_EQ(X(3, 0), x3 + 45500);
    EXPECT_EQ(X(3, 5), x3);
    EXPECT_EQ(X(3, 181), x3);
}

TEST_F(GridPositions, BendAlongAYLineMovesYLinesBackward) {
    AddBend(2, 5, 4, 5, -91000);  // Y line 5, from X line 2 to 4, a full module down
    geometry::BuildGridPositions();
    const int32_t y5 = 4 * kModule;
    EXPECT_EQ(Y(1, 5), y5);
    EXPECT_EQ(Y(2, 5), y5);
    EXPECT_EQ(Y(3, 5), y5 - 45500);
    EXPECT_EQ(Y(4, 5), y5 - 91000);
    EXPECT_EQ(Y(181, 5), y5 - 91000);
    // Y line 4 lies exactly at the moved position from column 4 on and is pushed with it.
    EXPECT_EQ(Y(3, 4), 3 * kModule);
    EXPECT_EQ(Y(4, 4), 3 * kModule);
    EXPECT_EQ(Y(4, 3), 2 * kModule);
    EXPECT_EQ(X(4, 5), 3 * kModule);
}

TEST_F(GridPositions, InterpolatedTargetsRoundHalvesToEven) {
    auto& plan = core::plan();
    for (int j = 1; j <= 180; ++j) plan.GridSpacingTable(1, j) = 2;  // Y lines 2 units apart
    AddBend(3, 2, 3, 4, 1);                                          // half a unit at row 3
    geometry::BuildGridPositions();
    // Rounding halves up would give 182001 here.
    EXPECT_EQ(X(3, 3), 2 * kModule);  // 182000.5 goes to the even neighbour
    EXPECT_EQ(X(3, 4), 2 * kModule + 1);
}

TEST_F(GridPositions, TwoPositiveBendsKeepTheLargerTargetInEitherOrder) {
    AddBend(3, 2, 3, 4, 45500);
    // Row 3 gets 22750 from the first bend and 30000 from this one; row 4 gets 45500 and 30000.
    // The larger stands in each row, and they are not added.
    AddBend(3, 2, 3, 3, 30000);
    geometry::BuildGridPositions();
    const int32_t x3 = 2 * kModule;
    EXPECT_EQ(X(3, 3), x3 + 30000);
    EXPECT_EQ(X(3, 4), x3 + 45500);

    auto& plan = core::plan();
    std::swap(plan.GridBends[0], plan.GridBends[1]);
    // The points still hold the first build's bends; building again must not stack on them.
    geometry::BuildGridPositions();
    EXPECT_EQ(X(3, 3), x3 + 30000);
    EXPECT_EQ(X(3, 4), x3 + 45500);
}

// Opposite offsets are not summed to 25500: the bend stored last replaces the earlier one, so
// swapping the entries changes the result.
TEST_F(GridPositions, OppositeBendsOnOneLineTheLaterWins) {
    AddBend(3, 2, 3, 4, 45500);
    AddBend(3, 2, 3, 4, -20000);
    geometry::BuildGridPositions();
    const int32_t x3 = 2 * kModule;
    EXPECT_EQ(X(3, 4), x3 - 20000);
    auto& plan = core::plan();
    std::swap(plan.GridBends[0], plan.GridBends[1]);
    geometry::BuildGridPositions();
    EXPECT_EQ(X(3, 4), x3 + 45500);
}

TEST_F(GridPositions, BendsThatCannotBeAppliedAreSkipped) {
    AddBend(3, 2, 3, 4, 0);      // zero offset: internal error 9998
    AddBend(3, 2, 5, 4, 45500);  // diagonal: ignored
    AddBend(3, 2, 3, 2, 45500);  // start equals end: ignored
    AddBend(6, 2, 6, 4, 10000);  // applied all the same
    auto& plan = core::plan();
    plan.GridSpacingTable(1, 5) = 0;
    plan.GridSpacingTable(1, 6) = 0;
    AddBend(7, 5, 7, 7, 10000);  // Y lines 5 and 7 at one position: nothing to interpolate over
    geometry::BuildGridPositions();
    // Only the zero offset shows a box; the other skipped bends are silent. This is an ASSERT
    // because the next line reads entry 0.
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F9998");
    EXPECT_EQ(X(3, 4), 2 * kModule);
    EXPECT_EQ(X(6, 4), 5 * kModule + 10000);
    EXPECT_EQ(X(7, 7), 6 * kModule);
    // Rows past the end of a skipped bend stay put too.
    EXPECT_EQ(X(7, 9), 6 * kModule);
}

}  // namespace
