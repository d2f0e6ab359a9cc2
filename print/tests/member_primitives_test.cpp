/*
 * Checks the line shapes drawn for plan members against paper coordinates worked out by hand, and
 * with them the rounding to paper units, the search for members to print on a level, and the
 * labels of kind codes. The shape tests build a MemberOutline from grid line numbers and pass it
 * to ExpectOutline with the wanted segments in drawing order. The figure frame and the plan are
 * global state that the code under test reads: the fixture sets the frame before each test, and
 * single tests then change the frame or grid points in place. Paper y grows down the page, so a
 * larger plan y gives a smaller paper y.
 */
#include "print/member_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/driver/tests/plan_fixture.h"
#include "core/kind_code_label.h"
#include "print/figure_frame.h"

namespace {

// Direction counts: start and end are compared separately, so a segment drawn the other way round
// fails.
struct ExpectedSegment {
    double x1, y1, x2, y2;
};

// A wrong segment count ends only this helper, before any segment is indexed, and the calling test
// goes on with its next case.
void ExpectOutline(const print::MemberOutline& o, const std::vector<ExpectedSegment>& want) {
    ASSERT_EQ(o.SegmentCount, static_cast<int16_t>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE("segment " + std::to_string(k));
        EXPECT_NEAR(o.X1[k], want[k].x1, 0.01);
        EXPECT_NEAR(o.Y1[k], want[k].y1, 0.01);
        EXPECT_NEAR(o.X2[k], want[k].x2, 0.01);
        EXPECT_NEAR(o.Y2[k], want[k].y2, 0.01);
    }
    // Slots past the count must be exactly zero, so that a short outline carries no stray
    // coordinates.
    for (size_t k = want.size(); k < o.X1.size(); ++k)
        EXPECT_TRUE(o.X1[k] == 0 && o.Y1[k] == 0 && o.X2[k] == 0 && o.Y2[k] == 0);
}

// Grid lines 0.91 m apart; one metre is 1000 twips and plan (0, 0) lies at paper (1000, 10000).
class MemberPrimitives : public plantest::PlanFixture {
  protected:
    void SetUp() override {
        PlanFixture::SetUp();
        print::figureFrame() = {1000, 10000, 1000.0f};
    }
};

using print::MemberOutline;
struct ShapeCase {
    const char* name;
    MemberOutline outline;
    std::vector<ExpectedSegment> want;
};

// A member on Y line 2 from Y1 to Y3: start (1910, 10000) low on the page, end (1910, 8180).
TEST_F(MemberPrimitives, ShapesOnAYLine) {
    // One third of the way from the start node to the end node, about 9393.33, where the triangle
    // has its tip.
    const double m = 10000 - 1820.0 / 3;
    // The first length insets the ends: 10000 - 40 = 9960 and 8180 + 40 = 8220. The box uses its
    // 30 both as inset and as half width, and the bar uses its 80 as inset and as half the cross
    // stroke, 1830 to 1990. The 52 runs past the far node: 8180 - 52 = 8128 from the start, 10000
    // + 52 = 10052 from the end.
    const std::vector<ShapeCase> cases = {
        {"axis", print::MemberAxisLine(-1, 40, 2, 1, 2, 3), {{1910, 9960, 1910, 8220}}},
        {"double",
         print::MemberDoubleLine(-1, 40, 20, 2, 1, 2, 3),
         {{1930, 9960, 1930, 8220}, {1890, 8220, 1890, 9960}}},
        {"box",
         print::MemberBox(-1, 30, 2, 1, 2, 3),
         {{1880, 9970, 1940, 9970},
          {1940, 9970, 1940, 8210},
          {1940, 8210, 1880, 8210},
          {1880, 8210, 1880, 9970}}},
        {"trapezoid",
         print::MemberSideTrapezoid(-1, 40, 60, 2, 1, 2, 3),
         {{1910, 9960, 1850, 9900},
          {1850, 9900, 1850, 8280},
          {1850, 8280, 1910, 8220},
          {1910, 8220, 1910, 9960}}},
        {"wedge at start",
         print::MemberWedge(-1, 40, 60, 52, 2, 1, 2, 3, 1),
         {{1910, 9960, 1850, 9960}, {1850, 9960, 1910, 8128}, {1910, 8128, 1910, 9960}}},
        {"wedge at end",
         print::MemberWedge(-1, 40, 60, 52, 2, 1, 2, 3, 2),
         {{1910, 8220, 1850, 8220}, {1850, 8220, 1910, 10052}, {1910, 10052, 1910, 8220}}},
        {"bar at start",
         print::MemberEndBarLine(-1, 80, 52, 2, 1, 2, 3, 1),
         {{1910, 9920, 1910, 8128}, {1830, 9920, 1990, 9920}}},
        {"bar at end",
         print::MemberEndBarLine(-1, 80, 52, 2, 1, 2, 3, 0),
         {{1910, 10052, 1910, 8260}, {1990, 8260, 1830, 8260}}},
        {"triangle",
         print::MemberThirdPointTriangle(-1, 40, 60, 2, 1, 2, 3),
         {{1910, 9960, 1850, m}, {1850, m, 1910, 8220}, {1910, 8220, 1910, 9960}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutline(c.outline, c.want);
    }
}

// A member on X line 2 from X1 to X3: start (1000, 9090), end (2820, 9090).
TEST_F(MemberPrimitives, ShapesOnAnXLine) {
    const double n = 1000 + 1820.0 / 3;
    // The same shapes turned: trapezoid, wedge and triangle now reach up the page, 9090 - 60 =
    // 9030, where on a Y line they reach left. Side 1 means the start, while the other values used
    // here and above, 2, 0 and -1, mean the end.
    const std::vector<ShapeCase> cases = {
        {"axis", print::MemberAxisLine(-1, 40, 1, 2, 3, 2), {{1040, 9090, 2780, 9090}}},
        {"double",
         print::MemberDoubleLine(-1, 40, 20, 1, 2, 3, 2),
         {{1040, 9110, 2780, 9110}, {2780, 9070, 1040, 9070}}},
        {"box",
         print::MemberBox(-1, 30, 1, 2, 3, 2),
         {{1030, 9120, 2790, 9120},
          {2790, 9120, 2790, 9060},
          {2790, 9060, 1030, 9060},
          {1030, 9060, 1030, 9120}}},
        {"trapezoid",
         print::MemberSideTrapezoid(-1, 40, 60, 1, 2, 3, 2),
         {{1040, 9090, 2780, 9090},
          {2780, 9090, 2720, 9030},
          {2720, 9030, 1100, 9030},
          {1100, 9030, 1040, 9090}}},
        {"wedge at start",
         print::MemberWedge(-1, 40, 60, 52, 1, 2, 3, 2, 1),
         {{1040, 9090, 2872, 9090}, {2872, 9090, 1040, 9030}, {1040, 9030, 1040, 9090}}},
        {"wedge at end (side -1)",
         print::MemberWedge(-1, 40, 60, 52, 1, 2, 3, 2, -1),
         {{948, 9090, 2780, 9090}, {2780, 9090, 2780, 9030}, {2780, 9030, 948, 9090}}},
        {"bar at start",
         print::MemberEndBarLine(-1, 80, 52, 1, 2, 3, 2, 1),
         {{1080, 9090, 2872, 9090}, {1080, 9010, 1080, 9170}}},
        {"bar at end (side 2)",
         print::MemberEndBarLine(-1, 80, 52, 1, 2, 3, 2, 2),
         {{948, 9090, 2740, 9090}, {2740, 9010, 2740, 9170}}},
        {"triangle",
         print::MemberThirdPointTriangle(-1, 40, 60, 1, 2, 3, 2),
         {{1040, 9090, 2780, 9090}, {2780, 9090, n, 9030}, {n, 9030, 1040, 9090}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutline(c.outline, c.want);
    }
}

// Start and end share neither grid line. The axis line still reports one segment, with all
// coordinates zero, while the other shapes report none.
TEST_F(MemberPrimitives, ObliqueMembersGetNoShape) {
    ExpectOutline(print::MemberAxisLine(-1, 40, 1, 1, 3, 2), {{0, 0, 0, 0}});
    EXPECT_EQ(print::MemberDoubleLine(-1, 40, 20, 1, 1, 3, 2).SegmentCount, 0);
    EXPECT_EQ(print::MemberBox(-1, 30, 1, 1, 3, 2).SegmentCount, 0);
    EXPECT_EQ(print::MemberSideTrapezoid(-1, 40, 60, 1, 1, 3, 2).SegmentCount, 0);
    EXPECT_EQ(print::MemberWedge(-1, 40, 60, 52, 1, 1, 3, 2, 1).SegmentCount, 0);
    EXPECT_EQ(print::MemberEndBarLine(-1, 80, 52, 1, 1, 3, 2, 1).SegmentCount, 0);
    EXPECT_EQ(print::MemberThirdPointTriangle(-1, 40, 60, 1, 1, 3, 2).SegmentCount, 0);
}

// A bent member is built straightened and turned back: its axis still stops the inset short of
// both nodes along the slanted member, and the double line stays parallel to it.
TEST_F(MemberPrimitives, BentMembersFollowTheSlantedLine) {
    auto& points = core::plan().GridPoints;
    points(2, 3).x += 20000;  // the upper node moved 0.2 m to the right
    points(3, 2).y += 10000;  // the right node moved 0.1 m up
    struct Bent {
        int16_t sx, sy, ex, ey;
    };
    // The first member leans across a Y line and the second across an X line, so both
    // straightening directions are covered.
    for (const Bent b : {Bent{2, 1, 2, 3}, Bent{1, 2, 3, 2}}) {
        const double x0 = print::GridNodePaperX(-1, b.sx, b.sy),
                     y0 = print::GridNodePaperY(-1, b.sx, b.sy);
        const double x1 = print::GridNodePaperX(-1, b.ex, b.ey),
                     y1 = print::GridNodePaperY(-1, b.ex, b.ey);
        // The expected ends come from the unit vector between the nodes as they now lie. The first
        // member runs 200 twips across and 1820 up, about 1831 long, so the inset of 40 must be
        // measured along the slope and not along y.
        const double len = std::hypot(x1 - x0, y1 - y0);
        const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
        const MemberOutline a = print::MemberAxisLine(-1, 40, b.sx, b.sy, b.ex, b.ey);
        ExpectOutline(a, {{x0 + 40 * ux, y0 + 40 * uy, x1 - 40 * ux, y1 - 40 * uy}});
        const MemberOutline d = print::MemberDoubleLine(-1, 40, 20, b.sx, b.sy, b.ex, b.ey);
        ASSERT_EQ(d.SegmentCount, 2);
        // The cross product with the unit vector gives the distance from the axis; the absolute
        // value is needed because the two lines lie on opposite sides.
        for (int k = 0; k < 2; ++k) {
            // Distance of each end from the axis line: the half width.
            for (auto [px, py] : {std::pair{d.X1[k], d.Y1[k]}, std::pair{d.X2[k], d.Y2[k]}})
                EXPECT_NEAR(std::fabs((px - x0) * uy - (py - y0) * ux), 20, 0.01);
        }
    }
    // Only the coordinate across the member decides: moving the upper node along the Y line
    // leaves the member straight and unturned.
    points(2, 3).x -= 20000;
    // 5000 units are 0.05 m, or 50 twips: the end node moves from 8180 to 8130 and the inset
    // brings the line to 8170.
    points(2, 3).y += 5000;
    ExpectOutline(print::MemberAxisLine(-1, 40, 2, 1, 2, 3), {{1910, 9960, 1910, 8170}});
}

TEST_F(MemberPrimitives, ZeroLengthMemberIsAYLineMember) {
    // The node lies at (1910, 9090). Both insets are still applied along y, so the ends cross
    // over: the start goes to 9050 and the end to 9130.
    ExpectOutline(print::MemberAxisLine(-1, 40, 2, 2, 2, 2), {{1910, 9050, 1910, 9130}});
}

TEST_F(MemberPrimitives, WorldToPaperRoundsHalvesToEven) {
    // With a scale of 1 and even origins the halves survive to the rounding step: 100 + 1.5 goes
    // up to 102, while 100 + 2.5 goes down to 102.
    print::figureFrame() = {100, 5000, 1.0f};
    struct Case {
        float x, y;
        int32_t px, py;
    };
    for (const Case c : {Case{0, 0, 100, 5000}, Case{0.5f, 0.5f, 100, 5000},
                         Case{1.5f, 1.5f, 102, 4998}, Case{2.5f, -2.5f, 102, 5002}}) {
        // Start values that no case expects, so an output left unwritten is noticed.
        int32_t px = -1, py = -1;
        print::WorldToPaper(c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
    }
}

TEST_F(MemberPrimitives, LevelHasOutputMembersSeesLiveMarkedColumnsAndMarkedSpans) {
    EXPECT_EQ(print::LevelHasOutputMembers(1), 0);
    auto& c = AddColumn(1, 1, 1);
    c.OutputResult = 1;
    c.Deleted = 1;
    EXPECT_EQ(print::LevelHasOutputMembers(1), 0);
    c.Deleted = 0;
    EXPECT_EQ(print::LevelHasOutputMembers(1), -1);
    // With the column unmarked again, only the span record can account for the -1 that follows.
    c.OutputResult = 0;
    const int16_t e = calc::AppendSpanRecord(1);
    calc::beamDesign().BeamSpanTable[1][e].OutputCount = 2;
    EXPECT_EQ(print::LevelHasOutputMembers(1), -1);
    EXPECT_EQ(print::LevelHasOutputMembers(2), 0);
}

TEST(KindCodeLabel, LabelsOfHardwareCodes) {
    // Codes 101 to 110 give their number less 100 and 11 to 16 give kana; 201 and 1203 give
    // letters. Codes outside the known groups, negative ones included, give an empty label and no
    // error.
    struct Case {
        int16_t code;
        const char* label;
    };
    for (const Case c : {Case{101, "１"}, Case{105, "５"}, Case{110, "１０"}, Case{11, "あ"},
                         Case{16, "か"}, Case{201, "Ａ"}, Case{1203, "Ｃ"}, Case{300, ""},
                         Case{5, ""}, Case{150, ""}, Case{-101, ""}})
        EXPECT_EQ(core::KindCodeLabel(c.code), c.label) << c.code;
}

}  // namespace
