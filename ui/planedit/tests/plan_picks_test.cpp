// The member under a point of the plan: on the 1 m grid of the plan-view fixture, X line i at
// 1500 i twips and Y line j at 6900 - 1500 j; a grid line's band reaches 117 twips each side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plan.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using ui::planedit::PickBeamAt;
using ui::planedit::PickBearingWallAt;
using ui::planedit::PickFloorSegmentAt;
using ui::planedit::PickJoistPanelAt;
using ui::planedit::PickLineLoadAt;
using ui::planedit::PickWallAt;

int32_t XAt(double line) {
    return static_cast<int32_t>(1500 * line);
}
// Y runs against the line numbers: YAt(4) is 900 and YAt(1) is 5400, so adding twips to a y moves
// down the plan, towards lower Y lines.
int32_t YAt(double line) {
    return static_cast<int32_t>(6900 - 1500 * line);
}

class PlanPicks : public planview_test::PlanViewTest {
  protected:
    void SetUp() override {
        PlanViewTest::SetUp();
        // The picks that take only a point read the level from the plan window, so it must be set
        // before any probe; two tests set it to 0 at their end to see the pick refuse.
        ui::planWindow().CurrentLevel = 1;
    }
    // One point and the table index the pick should give there, -1 for no member.
    struct Probe {
        const char* name;
        int32_t x, y;
        int16_t expected;
    };
    // Pick is a template parameter so that a bearing wall pick, which needs an extra argument, can
    // be passed in a lambda beside the plain functions.
    template <class Pick>
    static void Check(const std::vector<Probe>& probes, Pick pick) {
        for (const Probe& p : probes) EXPECT_EQ(pick(p.x, p.y), p.expected) << p.name;
    }
};

TEST_F(PlanPicks, BeamsByKindBandAndEnds) {
    // Entry 0: a general beam (kind 1) on X line 3 from Y1 to Y3; entry 1: a secondary beam
    // (kind 2) on X line 5; entry 2 overlaps entry 1; entry 3 a general beam on Y line 4.
    AddBeam(1, 3, 1, 3, 3, 1);
    AddBeam(1, 5, 1, 5, 3, 2);
    AddBeam(1, 5, 2, 5, 4, 2);
    AddBeam(1, 1, 4, 3, 4, 1);
    // A general beam is hit to one side of its line only: right of an X line, even at 150 and so
    // past the 117 band, and above a Y line. A secondary beam is hit on both sides, up to the
    // band's edge between 116 and 118.
    Check({{"general, 100 left of its line", XAt(3) - 100, YAt(1.5), -1},
           {"general, 150 right of its line", XAt(3) + 150, YAt(1.5), 0},
           {"general, on the band of its end line", XAt(3) + 150, YAt(1), -1},
           {"general, on the band of a line it passes", XAt(3) + 150, YAt(2), 0},
           {"secondary, 116 left", XAt(5) - 116, YAt(1.5), 1},
           {"secondary, 116 right", XAt(5) + 116, YAt(1.5), 1},
           {"secondary, 118 right", XAt(5) + 118, YAt(1.5), -1},
           {"secondary, 118 left", XAt(5) - 118, YAt(1.5), -1},
           {"overlap: the lower entry", XAt(5), YAt(2.5), 1},
           {"overlap: only the second", XAt(5), YAt(3.5), 2},
           {"general along X, 100 above its line", XAt(2.5), YAt(4) - 100, 3},
           {"general along X, 100 below its line", XAt(2.5), YAt(4) + 100, -1}},
          PickBeamAt);
    // The same point gave entry 0 above, so only the Deleted flag can account for the miss.
    core::plan().BeamTable[1][0].Deleted = 1;
    EXPECT_EQ(PickBeamAt(XAt(3) + 150, YAt(1.5)), -1) << "a deleted beam";
}

TEST_F(PlanPicks, ObliqueBeamsAndWalls) {
    AddBeam(1, 1, 1, 3, 3, 1);
    // Equal steps in x and y go square to this beam, which climbs one Y line per X line: 50 and 50
    // lie about 71 twips off it, 300 and 300 about 424.
    EXPECT_EQ(PickBeamAt(XAt(2) + 50, YAt(2) + 50), 0);
    EXPECT_EQ(PickBeamAt(XAt(2) + 300, YAt(2) + 300), -1);
    auto& plan = core::plan();
    plan.WallTable[1][0] = core::WallRecord{};
    auto& wall = plan.WallTable[1][0];
    wall.X1 = 2, wall.Y1 = 1, wall.X2 = 2, wall.Y2 = 3;
    // The wall table is indexed by level but its count by storey from 0, so level 1 pairs
    // WallTable[1] with WallCount[0].
    plan.WallCount[0] = 1;
    Check({{"wall on its line", XAt(2) + 100, YAt(1.5), 0},
           {"wall beside its line", XAt(2) + 130, YAt(1.5), -1},
           {"wall end band", XAt(2), YAt(3), -1}},
          PickWallAt);
    ui::planWindow().CurrentLevel = 0;
    EXPECT_EQ(PickWallAt(XAt(2), YAt(1.5)), -1) << "no walls off the storeys";
}

TEST_F(PlanPicks, LineLoadsBesideTheirLine) {
    auto& plan = core::plan();
    plan.LineLoadTable[0] = core::LineLoadRecord{};
    auto& m = plan.LineLoadTable[0];
    m.Level = 1, m.X1 = 3, m.X2 = 3, m.Y1 = 1, m.Y2 = 3;
    plan.LineLoadTable[1] = core::LineLoadRecord{};
    auto& n = plan.LineLoadTable[1];
    n.Level = 2, n.X1 = 4, n.X2 = 4, n.Y1 = 1, n.Y2 = 3;
    // One table holds the loads of all levels. The count takes in the level 2 load too, so its
    // miss below comes from its Level and not from the end of the table.
    plan.LineLoadCount = 2;
    Check({{"90 left", XAt(3) - 90, YAt(2.5), 0},
           {"150 right", XAt(3) + 150, YAt(2.5), -1},
           {"another level's", XAt(4) - 90, YAt(2.5), -1}},
          PickLineLoadAt);
}

TEST_F(PlanPicks, BearingWallsByWallAndByBraceMark) {
    auto& plan = core::plan();
    auto add = [&plan](int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t code) {
        // The old count becomes the index, so the walls are numbered 0, 1, 2 in the order of the
        // calls; the probes expect those numbers.
        const int k = plan.BearingWallCount[0]++;
        plan.BearingWallTable[1][k] = core::BearingWallRecord{};
        auto& b = plan.BearingWallTable[1][k];
        b.X1 = x1, b.Y1 = y1, b.X2 = x2, b.Y2 = y2, b.BracingCode = code;
    };
    add(1, 2, 3, 2, 0);      // 0: no brace, along X on Y line 2
    add(1, 3, 3, 3, 0x301);  // 1: X brace, along X on Y line 3
    add(1, 1, 3, 3, 0x101);  // 2: oblique
    // The mark of a wall along X stands below its line, within 200 of its middle (X line 2).
    const int32_t below3 = YAt(3) + 165;
    // With 1 as first argument the pick answers to brace marks only. The marks are probed 165
    // below the line, outside the 117 band, and the oblique wall gives nothing even on its own
    // line.
    Check({{"no brace", XAt(2), YAt(2) + 165, -1},
           {"mark, 199 right of the middle", XAt(2) + 199, below3, 1},
           {"mark, 199 left", XAt(2) - 199, below3, 1},
           {"mark, 201 right", XAt(2) + 201, below3, -1},
           {"on the oblique wall", XAt(2), YAt(2), -1}},
          [](int32_t x, int32_t y) { return PickBearingWallAt(1, x, y); });
    // With 0 it answers to the wall itself, braced or not. The points stand at X 1.5 to keep off
    // the bands of the crossing X lines.
    Check({{"wall without a brace", XAt(1.5), YAt(2), 0},
           {"braced wall", XAt(1.5), YAt(3), 1},
           {"oblique wall", XAt(1.5) + 40, YAt(1.5) + 40, 2}},
          [](int32_t x, int32_t y) { return PickBearingWallAt(0, x, y); });
    ui::planWindow().CurrentLevel = 0;
    EXPECT_EQ(PickBearingWallAt(0, XAt(1.5), YAt(2)), -1) << "level 0 is no storey";
}

TEST_F(PlanPicks, JoistCellsOffTheBands) {
    auto& plan = core::plan();
    plan.JoistPanelGrid(1, 2, 3).FloorCode = 4;
    int16_t i = -1, j = -1;
    EXPECT_TRUE(PickJoistPanelAt(XAt(2.5), YAt(3.5), i, j));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 3);
    // Just beside line 3 on its lower side still falls in cell 2.
    EXPECT_TRUE(PickJoistPanelAt(XAt(3) - 150, YAt(3.5), i, j));
    EXPECT_FALSE(PickJoistPanelAt(XAt(3), YAt(3.5), i, j)) << "on a band";
    EXPECT_FALSE(PickJoistPanelAt(XAt(3.5), YAt(3.5), i, j)) << "a cell without a floor";
}

TEST_F(PlanPicks, FloorSegmentsReachTowardsTheNextLine) {
    auto& plan = core::plan();
    plan.FloorSegmentTable[0] = core::FloorSegmentRecord{};
    auto& s = plan.FloorSegmentTable[0];
    s.Level = 1, s.X1 = 3, s.X2 = 3, s.Y1 = 1, s.Y2 = 4;
    plan.FloorSegmentCount = 1;
    // A third of a bay is 500 twips, far past the 117 band, yet it hits towards the higher line
    // and misses by the same distance towards the lower one.
    Check({{"a third towards line 4", XAt(3 + 1.0 / 3), YAt(2.5), 0},
           {"a third towards line 2", XAt(3 - 1.0 / 3), YAt(2.5), -1},
           {"on the end band", XAt(3), YAt(4), -1}},
          PickFloorSegmentAt);
}

}  // namespace
