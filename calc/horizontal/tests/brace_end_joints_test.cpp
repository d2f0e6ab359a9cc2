#include <gtest/gtest.h>

#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/brace_end_joints.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/plan.h"

namespace {

using horizontaltest::HorizontalFixture;

constexpr int16_t kXBrace45 = 0x0303;  // 45x90 N and Z braces

class BraceEndJoints : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        core::plan().ColumnNodeMap.Fill(-1);
        calc::SizeDiaphragmTables();
        auto& tn1 = calc::diaphragmTables().JointForces;
        tn1(1, 0, 2) = 111;
        tn1(1, 0, 4) = 444;
    }
    // A through column of the level at grid point (x, y).
    static void ThroughColumn(int level, int16_t x, int16_t y) {
        auto& c = AddColumn(level, x, y);
        c.Through = 1;
        core::plan().ColumnNodeMap(level, 4 * x, 4 * y) =
            static_cast<int16_t>(core::plan().ColumnCount[level] - 1);
    }
    // A 2.73 m wall of storey 1 along Y on X line 3, from Y 2 to Y 5, with through columns of
    // storey 2 at both ends.
    static core::BearingWallRecord& BracedWall(int16_t code) {
        ThroughColumn(2, 3, 2);
        ThroughColumn(2, 3, 5);
        auto& w = AddBearingWall(1, 3, 2, 3, 5);
        w.BracingCode = code;
        w.SideCode = 1;
        return w;
    }
    static const calc::HorizontalState& H() { return calc::horizontal(); }
};

// An X brace of 45x90 at two through columns: a joint at each end, the N brace's at the first
// end and the Z brace's at the second; TN2 = 2.5 x 1960 x 2.73 = 13377 N; TN1 of the perimeter
// span that starts at the first end or ends at the second.
TEST_F(BraceEndJoints, XBraceGivesAJointAtEachEnd) {
    BracedWall(kXBrace45);
    calc::CollectBraceEndJoints();
    ASSERT_EQ(H().BraceEndJointCount, 2);
    const auto& first = H().BraceEndJoints[0];
    const auto& second = H().BraceEndJoints[1];
    EXPECT_EQ(first.Storey, 1);
    EXPECT_EQ(first.Direction, 1);
    EXPECT_EQ(first.Line, 3);
    EXPECT_EQ(first.EndIndex, 2);
    EXPECT_EQ(first.Side, 1);
    EXPECT_EQ(second.EndIndex, 5);
    EXPECT_EQ(second.Side, -1);
    EXPECT_FLOAT_EQ(first.TN2, 2.5f * 1960.0f * 2.73f);
    EXPECT_NEAR(first.TN2, 13377, 0.5);
    EXPECT_FLOAT_EQ(second.TN2, first.TN2);
    EXPECT_EQ(first.TN1, 111);
    EXPECT_EQ(second.TN1, 444);
    EXPECT_EQ(first.Hardware, -999);
    EXPECT_EQ(first.HardwareKind, 0);
}

// Which walls and ends give no joint.
TEST_F(BraceEndJoints, EndsWithoutAJoint) {
    struct Case {
        const char* what;
        void (*prepare)(core::BearingWallRecord&);
        int16_t count;
        int16_t firstEnd;  // EndIndex of the first record when there is one
    };
    const Case cases[] = {
        {"N brace only", [](core::BearingWallRecord& w) { w.BracingCode = 2; }, 1, 2},
        {"steel rod", [](core::BearingWallRecord& w) { w.BracingCode = 0x0505; }, 0, 0},
        {"proprietary bracing", [](core::BearingWallRecord& w) { w.BracingSystem = 1; }, 0, 0},
        {"beam through the first end",
         [](core::BearingWallRecord&) { core::plan().OccupancyMap(1, 12, 8) = 0x1000; }, 1, 5},
        {"member past the first end", [](core::BearingWallRecord&) { SetCell(1, 12, 7, 0x2001); },
         1, 5},
        {"member past the second end", [](core::BearingWallRecord&) { SetCell(1, 12, 21, 0x2001); },
         1, 2},
        {"other member code on the node map",
         [](core::BearingWallRecord&) { core::plan().ColumnNodeMap(2, 12, 8) = 13000; }, 1, 5},
        {"column not through",
         [](core::BearingWallRecord&) { core::plan().ColumnTable[2][1].Through = 0; }, 1, 2},
        {"outline side code 0", [](core::BearingWallRecord& w) { w.SideCode = 0; }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare(BracedWall(kXBrace45));
        calc::CollectBraceEndJoints();
        ASSERT_EQ(H().BraceEndJointCount, c.count);
        if (c.count > 0) {
            EXPECT_EQ(H().BraceEndJoints[0].EndIndex, c.firstEnd);
        }
    }
    SetUp();
    BracedWall(kXBrace45).SideCode = 0;
    calc::CollectBraceEndJoints();
    EXPECT_EQ(H().BraceEndJoints[0].TN1, 0);
    EXPECT_EQ(H().BraceEndJoints[1].TN1, 0);
}

// A through strut of the roof level above stands in for the column; the top storey and a
// diagonal wall give nothing; a one-storey building has an empty list.
TEST_F(BraceEndJoints, StrutsTopStoreyAndDiagonals) {
    ThroughColumn(5, 6, 1);
    ThroughColumn(5, 8, 1);
    AddBearingWall(1, 6, 1, 8, 1).BracingCode = 0x0404;  // along X on Y line 1
    AddBearingWall(2, 6, 1, 8, 1).BracingCode = 0x0404;  // top storey
    AddBearingWall(1, 2, 2, 3, 3).BracingCode = 0x0404;  // diagonal
    calc::CollectBraceEndJoints();
    ASSERT_EQ(H().BraceEndJointCount, 2);
    EXPECT_EQ(H().BraceEndJoints[0].Direction, 0);
    EXPECT_EQ(H().BraceEndJoints[0].Line, 1);
    EXPECT_EQ(H().BraceEndJoints[0].EndIndex, 6);
    EXPECT_FLOAT_EQ(H().BraceEndJoints[0].TN2, 5.0f * 1960.0f * 1.82f);

    SetUp();
    SetStoreys(1);
    ThroughColumn(2, 3, 2);
    ThroughColumn(2, 3, 5);
    AddBearingWall(1, 3, 2, 3, 5).BracingCode = kXBrace45;
    calc::CollectBraceEndJoints();
    EXPECT_EQ(H().BraceEndJointCount, 0);
}

// The 50th record raises the capacity from 50 to 100, keeping the records; a later run starts
// empty with capacity 100.
TEST_F(BraceEndJoints, ListGrowsInStepsOf50) {
    calc::InitBraceEndJoints();
    EXPECT_EQ(H().BraceEndJointCapacity, 50);
    for (int16_t k = 0; k < 50; ++k) calc::AddBraceEndJoint(1, 0, k, 1, 1, 1.0f, 1.0f, 0);
    EXPECT_EQ(H().BraceEndJointCount, 50);
    EXPECT_EQ(H().BraceEndJointCapacity, 100);
    EXPECT_EQ(H().BraceEndJoints[0].Line, 0);
    EXPECT_EQ(H().BraceEndJoints[49].Line, 49);
    calc::CollectBraceEndJoints();
    EXPECT_EQ(H().BraceEndJointCount, 0);
    EXPECT_EQ(H().BraceEndJointCapacity, 100);
}

}  // namespace
