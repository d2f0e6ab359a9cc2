#include "calc/members/beam_runs.h"

#include <gtest/gtest.h>

#include "calc/driver/tests/plan_fixture.h"
#include "core/plan.h"

namespace {

class BeamRuns : public plantest::PlanFixture {};

TEST_F(BeamRuns, SpanEndsOfABeamRunningThroughNodes) {
    // A beam along X from node 2 to node 6 on row 1.
    for (int x = 9; x <= 23; ++x) core::plan().GridCellMap(2, x, 4) = 4;
    int16_t minus = 0, plus = 0;
    float minusLength = 0, plusLength = 0;
    calc::FindBeamSpanEnds(2, 0, 16, 4, minus, plus, minusLength, plusLength);
    EXPECT_EQ(minus, 8);
    EXPECT_EQ(plus, 24);
    EXPECT_FLOAT_EQ(minusLength, 1.82f);
    EXPECT_FLOAT_EQ(plusLength, 1.82f);
    minus = plus = -7;
    calc::FindBeamSpanEnds(2, 2, 16, 4, minus, plus, minusLength, plusLength);
    EXPECT_EQ(minus, -7);
    EXPECT_EQ(plantest::LogLines().back(), "致命的エラー F470");
}

TEST_F(BeamRuns, LoadPassingMarksLeadToTheirRoot) {
    auto& map = core::plan().GridCellMap;
    for (int x = 9; x <= 12; ++x) map(2, x, 4) = 0x40000;    // free toward +X, root at node 2
    for (int y = 16; y <= 19; ++y) map(2, 8, y) = 0x8000;    // free toward -Y, root at node 5
    for (int x = 13; x <= 15; ++x) map(2, x, 12) = 0x20000;  // toward +X, root at node 4
    int16_t x = 0, y = 0;
    EXPECT_EQ(calc::FollowLoadPassingMark(2, 12, 4, x, y), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(calc::FollowLoadPassingMark(2, 8, 16, x, y), 0);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(calc::FollowLoadPassingMark(2, 13, 12, x, y), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
}

TEST_F(BeamRuns, PointsThatLeadNowhere) {
    auto& map = core::plan().GridCellMap;
    const int16_t last = core::plan().QuarterGridCapacity;
    map(2, 30, 30) = 0x20000 | 0x400;  // a mark together with another bit is no mark
    for (int x = 5; x <= last; ++x) map(2, x, 40) = 0x20000;  // a run to the map's edge
    for (int y = 0; y <= 7; ++y) map(2, 44, y) = 0x10000;     // a run through y = 0
    struct Case {
        int16_t qx, qy;
    };
    for (const Case c : {Case{30, 30}, Case{30, 31}, Case{5, 40}, Case{44, 7}}) {
        SCOPED_TRACE(c.qx * 1000 + c.qy);
        core::app().MessageText.clear();
        int16_t x = -3, y = -3;
        EXPECT_EQ(calc::FollowLoadPassingMark(2, c.qx, c.qy, x, y), calc::kNoMarkTarget);
        EXPECT_EQ(x, -3);
        EXPECT_EQ(y, -3);
        EXPECT_EQ(plantest::LogLines(), std::vector<std::string>{"致命的エラー F410"});
    }
}

}  // namespace
