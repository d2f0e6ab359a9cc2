/*
 * Builds the roof outline seen along each grid direction and compares its points, positions in mm
 * and heights above the eaves in mm, with values worked out by hand. SetUp lays a walled rectangle
 * on storey 2 and sets the eaves and maximum heights; Roof then writes the shape into the shared
 * general items, rebuilds the line tables and builds the profile from them. Positions and Heights
 * read the result back from the shared horizontal state. Walls and heights that a test changes
 * must therefore be set before it calls Roof.
 */
#include <gtest/gtest.h>

#include <vector>

#include "calc/horizontal/line_tables.h"
#include "calc/horizontal/roof_profile.h"
#include "calc/horizontal/tests/horizontal_fixture.h"

namespace {

using horizontaltest::HorizontalFixture;

// Grid lines 0.91 m apart with line 1 at 0: line k at 910 (k - 1) mm.
int32_t Mm(int k) {
    return 910 * (k - 1);
}

class RoofProfile : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        // The top storey (2) walled from X1 to X5 and Y1 to Y3.
        AddWall(2, 1, 1, 5, 1);
        AddWall(2, 1, 3, 5, 3);
        AddWall(2, 1, 1, 1, 3);
        AddWall(2, 5, 1, 5, 3);
        auto& g = core::general();
        g.EaveHeight = 6.0f;
        g.MaxHeight = 8.0f;
    }
    static void Roof(int shape, float slopeX, float slopeY, float eaveX = 0, float eaveY = 0) {
        // The line tables are rebuilt here and not in SetUp, so walls added by the test body count
        // too. The profile comes last because it needs both the tables and the roof items.
        auto& g = core::general();
        g.RoofShape = static_cast<int16_t>(shape);
        g.RoofSlopes = {slopeX, slopeY};
        g.EaveOverhangs = {eaveX, eaveY};
        horizontaltest::BuildLineTables();
        calc::BuildRoofProfile();
    }
    static std::vector<int32_t> Positions(int d) {
        const auto& h = calc::horizontal();
        const auto& p = h.RoofProfilePositions[static_cast<std::size_t>(d)];
        // Only the first RoofProfileCount entries belong to the current profile, so the copy stops
        // there and not at the end of the array.
        return {p.begin(), p.begin() + h.RoofProfileCount[static_cast<std::size_t>(d)]};
    }
    static std::vector<int32_t> Heights(int d) {
        const auto& h = calc::horizontal();
        const auto& p = h.RoofProfileHeights[static_cast<std::size_t>(d)];
        return {p.begin(), p.begin() + h.RoofProfileCount[static_cast<std::size_t>(d)]};
    }
};

using V = std::vector<int32_t>;

TEST_F(RoofProfile, FlatRoofStandsAtTheFullRiseWithItsEaves) {
    // The 0.6 m overhang in X adds a point 600 mm outside each end line, while Y has no overhang
    // and gets none. The height is the 8 m maximum less the 6 m eaves, 2000 mm.
    Roof(0, 0, 0, 0.6f, 0);
    EXPECT_EQ(Positions(0), (V{-600, Mm(1), Mm(2), Mm(3), Mm(4), Mm(5), Mm(5) + 600}));
    EXPECT_EQ(Heights(0), V(7, 2000));
    EXPECT_EQ(Positions(1), (V{Mm(1), Mm(2), Mm(3)}));
    EXPECT_EQ(Heights(1), V(3, 2000));
}

TEST_F(RoofProfile, GableBelowTheMaximumHeightHasOneRidge) {
    // Slope 4/10 across X: half width 1820 mm, rise 728 mm.
    Roof(1, 4, 0);
    EXPECT_EQ(Positions(0), (V{Mm(1), Mm(2), Mm(3), Mm(4), Mm(5)}));
    EXPECT_EQ(Heights(0), (V{0, 364, 728, 364, 0}));
}

TEST_F(RoofProfile, GableCutOffAtTheMaximumHeight) {
    // Rise 2 * 1820 = 3640 mm against 1000 mm available: the cut lies 500 mm in from each end.
    core::general().MaxHeight = 7.0f;
    Roof(1, 20, 0);
    // 1000 mm of rise at 20/10 takes 500 mm, so the new points fall at 500, between X1 and X2
    // (910), and at 3640 - 500 = 3140, between X4 (2730) and X5.
    EXPECT_EQ(Positions(0), (V{Mm(1), 500, Mm(2), Mm(3), Mm(4), Mm(5) - 500, Mm(5)}));
    EXPECT_EQ(Heights(0), (V{0, 1000, 1000, 1000, 1000, 1000, 0}));
}

TEST_F(RoofProfile, ShedRoofsFallTowardsOneSide) {
    // Full width 3640 mm at 2/10: 728 mm.
    Roof(3, 2, 0);
    EXPECT_EQ(Heights(0), (V{728, 546, 364, 182, 0}));
    Roof(4, 2, 0);
    EXPECT_EQ(Heights(0), (V{0, 182, 364, 546, 728}));
}

TEST_F(RoofProfile, DirectionWithoutWallsHasOnePoint) {
    auto& plan = core::plan();
    // Setting the count to 0 before AddWall drops the walls of SetUp, so the single wall on Y1 is
    // left and the Y direction knows one position.
    plan.WallCount[1] = 0;
    AddWall(2, 1, 1, 5, 1);  // only along X
    Roof(0, 0, 0);
    EXPECT_EQ(Positions(1), (V{Mm(1)}));
}

TEST_F(RoofProfile, PenthouseSpansAreTakenOutOfTheRoof) {
    auto& plan = core::plan();
    plan.PenthouseOn = -1;
    core::SetStoreyNames(false);
    ASSERT_EQ(plan.TopStorey, 3);
    // Penthouse walls from X2 to X3.
    AddWall(plan.TopStorey, 2, 1, 3, 1);
    Roof(0, 0, 0);
    // Each penthouse edge appears twice at the same position, once with the roof height and once
    // with 0, which makes a vertical step down at X2 and up again at X3.
    EXPECT_EQ(Positions(0), (V{Mm(1), Mm(2), Mm(2), Mm(3), Mm(3), Mm(4), Mm(5)}));
    EXPECT_EQ(Heights(0), (V{2000, 2000, 0, 0, 2000, 2000, 2000}));
}

TEST_F(RoofProfile, PenthouseEdgeOffTheProfileLeavesThatRunAlone) {
    auto& plan = core::plan();
    plan.PenthouseOn = -1;
    core::SetStoreyNames(false);
    // Penthouse walls from X5 to X7: X7 is no point of the profile.
    AddWall(plan.TopStorey, 5, 1, 7, 1);
    Roof(0, 0, 0);
    EXPECT_EQ(Positions(0), (V{Mm(1), Mm(2), Mm(3), Mm(4), Mm(5)}));
    EXPECT_EQ(Heights(0), V(5, 2000));
}

TEST_F(RoofProfile, InsertionKeepsTheOrderAndIgnoresEqualAndOuterPoints) {
    Roof(0, 0, 0);
    // Tried in turn: 910 is already a point, 1000 lies between X2 and X3 (1820), and 3641 is 1 mm
    // past the last point. Only 1000 goes in.
    calc::InsertProfilePoint(0, Mm(2));
    calc::InsertProfilePoint(0, 1000);
    calc::InsertProfilePoint(0, Mm(5) + 1);
    EXPECT_EQ(Positions(0), (V{Mm(1), Mm(2), 1000, Mm(3), Mm(4), Mm(5)}));
}

}  // namespace
