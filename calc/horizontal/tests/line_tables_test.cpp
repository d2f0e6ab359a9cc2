#include <gtest/gtest.h>

#include "calc/horizontal/line_tables.h"
#include "calc/horizontal/tests/horizontal_fixture.h"

namespace {

using horizontaltest::HorizontalFixture;

class LineTables : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        core::general().FloorShearStrength = 1960;
        core::general().RoofShearStrength = 980;
    }
    static bool Wall(int g, int s, int d, int k) {
        return calc::horizontal().WallLineFlags(g, s, d, k) != 0;
    }
    static bool Any(int g, int s, int d, int k) {
        return calc::horizontal().AnyStoreyWallLineFlags(g, s, d, k) != 0;
    }
    static bool Diaphragm(int g, int s, int d, int k) {
        return calc::horizontal().DiaphragmLineFlags(g, s, d, k) != 0;
    }
    static int16_t First(int g, int s, int d) {
        return calc::horizontal().FirstWallLine[calc::WallLineBoundIndex(g, s, d)];
    }
    static int16_t Last(int g, int s, int d) {
        return calc::horizontal().LastWallLine[calc::WallLineBoundIndex(g, s, d)];
    }
    static int16_t FirstDia(int g, int s, int d) {
        return calc::horizontal().FirstDiaphragmLine[calc::WallLineBoundIndex(g, s, d)];
    }
    static int16_t LastDia(int g, int s, int d) {
        return calc::horizontal().LastDiaphragmLine[calc::WallLineBoundIndex(g, s, d)];
    }
    // A floor cell with its own diaphragm strength.
    static void Floor(int level, int x, int y, float strength) {
        auto& cell = core::plan().JoistPanelGrid(level, x, y);
        cell.FloorCode = core::floor_kind::kFloor;
        cell.ShearStrength = strength;
    }
};

TEST_F(LineTables, BearingWallsMarkTheirLinesBoundsAndSpans) {
    AddBearingWall(1, 2, 1, 2, 4);  // X line 2, spans Y1..Y3
    AddBearingWall(1, 6, 2, 6, 3);  // X line 6
    AddBearingWall(1, 2, 4, 6, 4);  // Y line 4, spans X2..X5
    AddBearingWall(1, 3, 3, 4, 5);  // diagonal: nothing
    AddBearingWall(2, 4, 1, 4, 3);  // storey 2: X line 4
    horizontaltest::BuildLineTables();
    for (int g = 0; g <= 2; ++g) {
        EXPECT_TRUE(Wall(g, 1, 0, 2));
        EXPECT_TRUE(Wall(g, 1, 0, 6));
        EXPECT_FALSE(Wall(g, 1, 0, 4));
        EXPECT_EQ(First(g, 1, 0), 2);
        EXPECT_EQ(Last(g, 1, 0), 6);
        EXPECT_EQ(First(g, 1, 1), 4);
        EXPECT_EQ(Last(g, 1, 1), 4);
        // The storey above's wall line enters storey 1's any-storey and diaphragm lines.
        EXPECT_TRUE(Any(g, 1, 0, 4));
        EXPECT_TRUE(Diaphragm(g, 1, 0, 4));
        // Storey 1's lines enter storey 2's any-storey lines but not its diaphragm lines.
        EXPECT_TRUE(Any(g, 2, 0, 2));
        EXPECT_FALSE(Diaphragm(g, 2, 0, 2));
    }
    const auto& spans = calc::horizontal().WallSpanFlags;
    for (int k = 1; k <= 3; ++k) EXPECT_NE(spans(1, 1, k), 0) << k;
    EXPECT_EQ(spans(1, 1, 4), 0);
    for (int k = 2; k <= 5; ++k) EXPECT_NE(spans(1, 0, k), 0) << k;
    EXPECT_EQ(spans(1, 0, 6), 0);
    EXPECT_EQ(spans(1, 0, 1), 0);
}

TEST_F(LineTables, FamilyWithoutWallsKeepsEmptyBounds) {
    AddBearingWall(1, 2, 1, 2, 4);  // only X lines
    horizontaltest::BuildLineTables();
    const int16_t maxGrid = core::plan().MaxGrid;
    EXPECT_EQ(First(1, 1, 1), maxGrid);
    EXPECT_EQ(Last(1, 1, 1), 0);
    EXPECT_TRUE(Wall(1, 1, 1, 0));
    EXPECT_TRUE(Wall(1, 1, 1, maxGrid));
    EXPECT_TRUE(Diaphragm(1, 1, 1, 0));
    EXPECT_TRUE(Diaphragm(1, 1, 1, maxGrid));
    EXPECT_FALSE(Any(1, 1, 1, 0));
    EXPECT_FALSE(Any(1, 1, 1, maxGrid));
}

TEST_F(LineTables, NonPartitionWallsWidenOnlyGroupZero) {
    AddBearingWall(1, 3, 1, 3, 4);
    AddBearingWall(1, 5, 1, 5, 4);
    AddWall(1, 7, 1, 7, 4);                    // outside the bearing walls
    AddWall(1, 1, 1, 1, 4).PartitionFlag = 1;  // a partition: nothing
    horizontaltest::BuildLineTables();
    EXPECT_EQ(Last(0, 1, 0), 7);
    EXPECT_TRUE(Wall(0, 1, 0, 7));  // flagged as the outermost line
    EXPECT_EQ(First(0, 1, 0), 3);
    EXPECT_EQ(Last(1, 1, 0), 5);
    EXPECT_EQ(Last(2, 1, 0), 5);
    EXPECT_FALSE(Wall(1, 1, 0, 7));
}

TEST_F(LineTables, GroupTwoReachesTheOutermostFloorsWithStrength) {
    AddBearingWall(1, 3, 2, 3, 5);
    AddBearingWall(1, 6, 2, 6, 5);
    // Storey 1's plane (level 1): floors from X1 to X8, the cell at X1 without strength.
    Floor(1, 1, 3, 0);
    Floor(1, 2, 3, 1500);
    Floor(1, 7, 3, -1);  // the floor default
    horizontaltest::BuildLineTables();
    EXPECT_EQ(First(2, 1, 0), 2);
    EXPECT_EQ(FirstDia(2, 1, 0), 2);
    EXPECT_EQ(Last(2, 1, 0), 8);
    EXPECT_EQ(LastDia(2, 1, 0), 8);
    EXPECT_TRUE(Wall(2, 1, 0, 2));
    EXPECT_TRUE(Any(2, 1, 0, 8));
    EXPECT_TRUE(Diaphragm(2, 1, 0, 8));
    // The other groups stay at the walls.
    EXPECT_EQ(First(1, 1, 0), 3);
    EXPECT_EQ(Last(0, 1, 0), 6);
}

TEST_F(LineTables, FloorAtTheLastWallLineSpanMovesTheBoundOneLineOut) {
    AddBearingWall(1, 3, 2, 3, 5);
    AddBearingWall(1, 6, 2, 6, 5);
    Floor(1, 6, 3, 1500);
    horizontaltest::BuildLineTables();
    EXPECT_EQ(Last(2, 1, 0), 7);
}

}  // namespace
