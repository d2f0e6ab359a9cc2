#include "calc/members/hold_down_factors.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "calc/members/member_checks.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace {

class HoldDownFactors : public takedowntest::TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        calc::driver().UsedGridExtentMax = 10;
    }
    static void Route(bool allowableStress) {
        core::general().Routes.AllowableStressRoute = static_cast<int16_t>(allowableStress ? 1 : 0);
    }
    // Factor of direction 0 (the line of constant X) and direction 1 at node (x, y) of the storey.
    static float AlongLineX(int storey, int x, int y) {
        return calc::traceTables().ColumnEndFactors(0, x, storey, y);
    }
    static float AlongLineY(int storey, int x, int y) {
        return calc::traceTables().ColumnEndFactors(1, y, storey, x);
    }
};

TEST_F(HoldDownFactors, DetailedRouteByCornerClass) {
    Route(true);
    const int16_t corner = Column(1, 2, 2);
    core::plan().ColumnTable[1][corner].ExternalCorner = 1;  // set as a corner wherever it stands
    Column(1, 5, 5);                                         // inside, nothing outside around it
    Column(1, 8, 1);                                         // three diagonal points outside
    for (int qx : {30, 34})
        for (int qy : {2, 6})
            if (!(qx == 34 && qy == 6)) Cell(1, qx, qy) = core::cell_bit::kOutside;
    calc::MarkWallLines();
    EXPECT_FLOAT_EQ(AlongLineX(1, 2, 2), 0.8f);
    EXPECT_FLOAT_EQ(AlongLineY(1, 2, 2), 0.8f);
    EXPECT_FLOAT_EQ(AlongLineX(1, 5, 5), 0.5f);
    EXPECT_FLOAT_EQ(AlongLineY(1, 8, 1), 0.8f);
    EXPECT_EQ(AlongLineX(1, 4, 4), 0);  // no column
    EXPECT_EQ(AlongLineY(2, 4, 4), 0);
}

TEST_F(HoldDownFactors, WallQuantityRouteGivesTheOuterEndsOfAWallLine) {
    Route(false);
    for (int16_t y = 1; y <= 9; ++y) Column(1, 1, y);
    AddBearingWall(1, 1, 2, 1, 8);
    calc::SetHoldDownFactors();
    for (int y = 1; y <= 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_FLOAT_EQ(AlongLineX(1, 1, y), y >= 4 && y <= 6 ? 0.5f : 0.8f);
        // Across the line each column stands alone on its Y line: 0.8 from the edge walks.
        EXPECT_FLOAT_EQ(AlongLineY(1, 1, y), 0.8f);
    }
    EXPECT_FLOAT_EQ(AlongLineX(1, 3, 3), 0.5f);  // no column: the route's default
}

TEST_F(HoldDownFactors, WallQuantityWalkAlongX) {
    // A line of constant Y: columns at x = 1..8 on y = 2 and a bearing wall from x = 2 to 7.
    Route(false);
    for (int16_t x = 1; x <= 8; ++x) Column(2, x, 2);
    AddBearingWall(2, 2, 2, 7, 2);
    calc::SetHoldDownFactors();
    const float expected[] = {0, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f, 0.8f, 0.8f, 0.8f};
    for (int x = 1; x <= 8; ++x) {
        SCOPED_TRACE(x);
        EXPECT_FLOAT_EQ(AlongLineY(2, x, 2), expected[x]);
    }
}

TEST_F(HoldDownFactors, UserValuesWinInEitherRoute) {
    for (const bool detailed : {true, false}) {
        SCOPED_TRACE(detailed);
        Route(detailed);
        core::plan().ColumnCount[1] = 0;
        auto& c = core::plan().ColumnTable[1][Column(1, 3, 4)];
        c.BetaY = 65;
        c.BetaX = 120;
        const int16_t gone = Column(1, 6, 6);
        core::plan().ColumnTable[1][gone].BetaY = 30;
        core::plan().ColumnTable[1][gone].Deleted = -1;
        calc::SetHoldDownFactors();
        EXPECT_FLOAT_EQ(AlongLineX(1, 3, 4), 0.65f);
        EXPECT_FLOAT_EQ(AlongLineY(1, 3, 4), 1.2f);
        EXPECT_NE(AlongLineX(1, 6, 6), 0.3f);
    }
}

}  // namespace
