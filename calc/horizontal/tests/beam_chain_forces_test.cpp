#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/tests/horizontal_fixture.h"

namespace {

namespace nc = calc::node_code;
using horizontaltest::HorizontalFixture;

// A wall end force of 900 N downwards in sense 0 and 300 N in sense 1 (component 2), with
// components 0 and 1 that travel with it.
calc::CaseForces EndForce() {
    calc::CaseForces f{};
    f[0] = {10, 20};
    f[1] = {30, 40};
    f[2] = {900, 300};
    f[3] = {7, 7};
    return f;
}

class BeamChainForces : public HorizontalFixture {
  protected:
    // Family 0, X grid line 3, beam level 1: positions are Y indices 0.91 m apart.
    static constexpr int16_t kLine = 3;
    static constexpr int16_t kLevel = 1;
    void Codes(const std::vector<std::pair<int16_t, int16_t>>& codes) {
        for (auto [position, code] : codes) SetNodeCode(0, kLine, kLevel, position, code);
    }
    void Place(int16_t position, int16_t depth = 1) {
        calc::DistributeForceAlongBeams(0, kLine, kLevel, position, EndForce(), depth);
    }
    float At(int16_t position, int sense = 0) {
        return NodeForce(0, kLine, kLevel, position, sense);
    }
    float Total(int sense = 0) {
        float sum = 0;
        for (int16_t p = 0; p <= core::plan().GridCapacity; ++p) sum += At(p, sense);
        return sum;
    }
};

TEST_F(BeamChainForces, ColumnOrSillTakesTheForceWithoutAnyAddition) {
    for (int16_t code : {nc::kColumn, nc::kSill}) {
        calc::horizontal().BeamNodeForceTable.Fill(0);
        Codes({{4, code}});
        Place(4);
        EXPECT_EQ(Total(0), 0.0f) << code;
        EXPECT_EQ(Total(1), 0.0f) << code;
    }
}

TEST_F(BeamChainForces, CrossingBeamOrCantileverKeepsTheForceAtTheNode) {
    for (int16_t code : {nc::kCrossingBeam, nc::kCrossingFreeEnd, nc::kCrossingFreeStart}) {
        calc::horizontal().BeamNodeForceTable.Fill(0);
        Codes({{2, nc::kColumn}, {4, code}, {6, nc::kColumn}});
        Place(4);
        EXPECT_EQ(At(4, 0), 900.0f) << code;
        EXPECT_EQ(At(4, 1), 300.0f) << code;
        EXPECT_EQ(Total(0), 900.0f) << code;
    }
}

TEST_F(BeamChainForces, InnerNodeOfABeamBetweenColumnsKeepsOnlyItsOwnForce) {
    Codes({{2, nc::kColumn}, {6, nc::kColumn}});
    Place(3);
    EXPECT_EQ(At(3), 900.0f);
    EXPECT_EQ(Total(), 900.0f);
}

TEST_F(BeamChainForces, ShareReachingACrossingBeamIsAddedByTheLeverRule) {
    // Beam from a column at 2 to a crossing beam at 6; the force at 3 is 1 bay from the column
    // and 3 bays from the crossing beam, which takes a quarter.
    Codes({{2, nc::kColumn}, {6, nc::kCrossingBeam}});
    Place(3);
    EXPECT_EQ(At(3), 900.0f);
    EXPECT_FLOAT_EQ(At(6, 0), 225.0f);
    EXPECT_FLOAT_EQ(At(6, 1), 75.0f);
    EXPECT_EQ(At(2), 0.0f);
}

TEST_F(BeamChainForces, FreeEndOfACantileverPassesTheWholeForceToItsSupport) {
    // A kind-272 cantilever along the line with its free end at 5 and its support at 3, where a
    // crossing beam carries it.
    Codes({{3, nc::kCrossingBeam}, {5, nc::kFreeEndTipOnLine}, {8, nc::kColumn}});
    Place(5);
    EXPECT_EQ(At(5), 900.0f);
    EXPECT_EQ(At(3), 900.0f);
    EXPECT_EQ(At(8), 0.0f);

    calc::horizontal().BeamNodeForceTable.Fill(0);
    Codes({{3, nc::kNone}, {5, nc::kNone}, {8, nc::kNone}});
    // Kind 288 the other way round: free end at 5, support at 7.
    Codes({{1, nc::kColumn}, {5, nc::kFreeStartTipOnLine}, {7, nc::kCrossingBeam}});
    Place(5);
    EXPECT_EQ(At(5), 900.0f);
    EXPECT_EQ(At(7), 900.0f);
    EXPECT_EQ(At(1), 0.0f);
}

TEST_F(BeamChainForces, ShareSentAThirdBeamAwayIsDropped) {
    // The force at 5 splits between 3 (the free end of a cantilever supported below it) and the
    // column at 8; the share at 3 (second beam) then goes whole towards the crossing beam at 1,
    // which would be the third beam: it gets nothing.
    Codes({{1, nc::kCrossingBeam}, {3, nc::kFreeEndTipOnLine}, {8, nc::kColumn}});
    Place(5);
    EXPECT_EQ(At(5), 900.0f);
    EXPECT_FLOAT_EQ(At(3), 540.0f);  // 900 x 3 / 5
    EXPECT_EQ(At(1), 0.0f);
    // Placed at 3 directly, the same force reaches the crossing beam.
    calc::horizontal().BeamNodeForceTable.Fill(0);
    Place(3);
    EXPECT_EQ(At(1), 900.0f);
    // A call deeper than two places nothing at all.
    calc::horizontal().BeamNodeForceTable.Fill(0);
    Place(5, 3);
    EXPECT_EQ(Total(), 0.0f);
}

TEST_F(BeamChainForces, SearchStopsAtTheEndsOfTheLine) {
    // Nothing on the line holds the force: the neighbours are the first and last positions.
    Place(2);
    const int16_t last = core::plan().GridCapacity;
    EXPECT_EQ(At(2), 900.0f);
    const float d0 = core::GridDistance(1, 2, 0), d1 = core::GridDistance(1, 2, last);
    EXPECT_FLOAT_EQ(At(0), d1 * 900.0f / (d0 + d1));
    EXPECT_FLOAT_EQ(At(last), d0 * 900.0f / (d0 + d1));
    // A force at the first position keeps only its own addition on that side.
    calc::horizontal().BeamNodeForceTable.Fill(0);
    Place(0);
    EXPECT_EQ(At(0), 900.0f);
}

}  // namespace
