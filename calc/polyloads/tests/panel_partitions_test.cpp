// Partitions of a level with polygon floor panels: panel checks, the Auto kind, the roof edges,
// the level's floor area and the members inside a partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/panel_partitions.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "geometry/boolean.h"
#include "geometry/region.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/plan_polygons.h"
#include "platform/ui.h"

namespace {

using geometry::Segment;

constexpr double kPanelCell = 0.91 * 0.91;

class PanelPartitionsTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        calc::driver().LowestPlaneStorey = 0;
        core::general().JoistSpacing = 0.3f;
    }
    // Design beams around the cells x0..x1, y0..y1 of a level.
    void BeamRing(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddDesignBeam(level, x0, y0, x1, y0);
        AddDesignBeam(level, x1, y0, x1, y1);
        AddDesignBeam(level, x0, y1, x1, y1);
        AddDesignBeam(level, x0, y0, x0, y1);
    }
    // Sills around the cells x0..x1, y0..y1 of the base level, as the foundation holds them.
    void SillRing(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddBeam(0, x0, y0, x1, y0, core::beam_kind::kSill);
        AddBeam(0, x1, y0, x1, y1, core::beam_kind::kSill);
        AddBeam(0, x0, y1, x1, y1, core::beam_kind::kSill);
        AddBeam(0, x0, y0, x0, y1, core::beam_kind::kSill);
    }
    // The members of the level, the base level's on sills.
    void Ring(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        if (level == 0) {
            SillRing(x0, y0, x1, y1);
        } else {
            BeamRing(level, x0, y0, x1, y1);
        }
    }
    static void Panel(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t kind,
                      int16_t direction) {
        auto& plan = core::plan();
        geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
        auto& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p = core::FloorPanelRecord{};
        p.Level = level;
        p.FloorKind = kind;
        p.JoistDirection = direction;
        p.VertexCount = 4;
        p.VertexX = {x0, x1, x1, x0, 0};
        p.VertexY = {y0, y0, y1, y1, 0};
    }
    // A panel of any corners, listed counter-clockwise.
    static void Polygon(int16_t level, std::initializer_list<std::pair<int16_t, int16_t>> corners,
                        int16_t kind, int16_t direction) {
        Panel(level, 0, 0, 0, 0, kind, direction);
        auto& p = core::plan().FloorPanelTable[core::plan().FloorPanelCount - 1];
        p.VertexCount = static_cast<int16_t>(corners.size());
        std::size_t k = 0;
        for (const auto& [x, y] : corners) {
            p.VertexX[k] = x;
            p.VertexY[k] = y;
            ++k;
        }
    }
    // The boxes the run showed.
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : platform::headless()->Shown()) texts.push_back(box.text);
        return texts;
    }
    static double LoadArea() {
        double total = 0;
        const auto& t = calc::polyLoads();
        for (int32_t k = 0; k < t.LoadAreaCount; ++k)
            for (const geometry::Region& set : t.LoadAreaList[k].SideAreas)
                total += geometry::Area(set);
        return total;
    }
    static double FloorArea(int level) {
        return geometry::Area(calc::polyLoads().LevelFloorAreas[level]);
    }
    static int16_t Divide(int16_t level) {
        roofEdges.assign(1, Segment{});
        roofRefs.assign(1, 0);
        roofCount = 0;
        core::ClearCalcMessages();
        return calc::DividePanelPartitions(level, roofEdges, roofRefs, roofCount);
    }
    // The storey outline of `storey` as the rectangle of grid lines x0..x1, y0..y1.
    static void Outline(int storey, int x0, int y0, int x1, int y1) {
        const auto& plan = core::plan();
        geometry::StoreyOutlines()[storey - 1] = geometry::MakeRegion({geometry::Rectangle(
            plan.GridPositionsScaled(0, x0), plan.GridPositionsScaled(1, y0),
            plan.GridPositionsScaled(0, x1), plan.GridPositionsScaled(1, y1))});
    }
    static inline std::vector<Segment> roofEdges;
    static inline std::vector<int16_t> roofRefs;
    static inline int16_t roofCount = 0;
};

TEST_F(PanelPartitionsTest, OutlineRegionsCarryTheDesignBeamOfEverySegment) {
    BeamRing(1, 1, 1, 4, 3);
    const int16_t inner = AddDesignBeam(1, 3, 1, 3, 2);  // ends inside: no region of its own
    BuildMatrix();
    std::vector<Segment> segments;
    std::vector<int16_t> refs;
    std::vector<geometry::Region> regions = calc::LevelOutlineRegions(1, segments, refs);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].box.xMin, 1);
    EXPECT_EQ(regions[0].box.yMax, 3);
    ASSERT_EQ(segments.size(), refs.size());
    bool innerFound = false;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const auto& b = calc::beamDesign().DesignBeamTable[1][refs[k]];
        const bool alongX = b.StartY == b.EndY;
        // Every piece lies on the line of the beam its reference names.
        if (alongX) {
            EXPECT_EQ(segments[k].start.y, b.StartY);
            EXPECT_EQ(segments[k].end.y, b.StartY);
        } else {
            EXPECT_EQ(segments[k].start.x, b.StartX);
            EXPECT_EQ(segments[k].end.x, b.StartX);
        }
        if (refs[k] == inner) innerFound = true;
    }
    EXPECT_TRUE(innerFound);
}

// The one error line of a partition on level 1 whose lower-left corner is grid point (1, 1).
void ExpectOneNonUniformLine() {
    const auto lines = plantest::LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "    Error!    １階 X1   ,Y1    ～ の区画内の根太種別が均一でありません。");
}

TEST_F(PanelPartitionsTest, APartitionCoveredByPanelsOfOneKindIsDividedOnce) {
    // A square and a triangle whose corner lies 0.28 mm off the square's: their union differs
    // between the exact crossing test and the tolerant one the division of panels takes.
    const geometry::Ring square = geometry::Rectangle(0, 0, 10000, 10000);
    const geometry::Ring near = geometry::MakeRing({{10200, 10200}, {20000, 5000}, {20000, 20000}});
    const geometry::Region exact = geometry::Boolean(square, near, geometry::kBooleanUnion);
    ASSERT_NE(exact, geometry::Boolean(square, near, geometry::kBooleanUnion,
                                       geometry::BooleanOptions{.tolerant = true}));
    BeamRing(1, 1, 1, 4, 3);
    BuildMatrix();
    Panel(1, 1, 1, 3, 3, 1024, 0);
    Panel(1, 3, 1, 4, 3, 1024, 0);
    EXPECT_EQ(Divide(1), 0);
    EXPECT_NEAR(LoadArea(), 6 * kPanelCell, 1e-5);
    EXPECT_NEAR(FloorArea(1), 6 * kPanelCell, 1e-5);
    EXPECT_EQ(roofCount, 0);
    EXPECT_TRUE(plantest::LogLines().empty());
    // The tolerant test was the division's alone: an operation asked for nothing after it is
    // exact.
    EXPECT_EQ(geometry::Boolean(square, near, geometry::kBooleanUnion), exact);
}

TEST_F(PanelPartitionsTest, MixedOrMissingPanelsAreReportedAndNotDivided) {
    struct Case {
        const char* what;
        void (*panels)();
    };
    const Case cases[] = {
        {"a panel of another joist direction",
         [] {
             Panel(1, 1, 1, 3, 3, 1024, 0);
             Panel(1, 3, 1, 4, 3, 1024, 1);
         }},
        {"a panel of another floor kind",
         [] {
             Panel(1, 1, 1, 3, 3, 1024, 0);
             Panel(1, 3, 1, 4, 3, 4096, 0);
         }},
        {"a gap the panels leave", [] { Panel(1, 1, 1, 3, 3, 1024, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        BeamRing(1, 1, 1, 4, 3);
        BuildMatrix();
        c.panels();
        EXPECT_EQ(Divide(1), 1);
        EXPECT_EQ(calc::driver().FloorDivisionAbort, 1);
        EXPECT_EQ(calc::polyLoads().LoadAreaCount, 0);
        EXPECT_EQ(FloorArea(1), 0);
        ExpectOneNonUniformLine();
    }
}

TEST_F(PanelPartitionsTest, AutoKindIsSettledFromTheLevelAndTheStoreyAbove) {
    struct Case {
        const char* what;
        int16_t level;
        void (*outline)();
        int16_t errors;
        double floorArea;  // cells
        int16_t roofEdges;
    };
    const Case cases[] = {
        {"level 0 under the lowest storey: a floor", 0, [] {}, 0, 6, 0},
        {"the top storey's level: a roof", 2, [] {}, 0, 0, 4},
        {"under the storey above: a floor", 1, [] { Outline(2, 0, 0, 6, 5); }, 0, 6, 0},
        {"outside the storey above: a roof", 1, [] { Outline(2, 5, 0, 8, 5); }, 0, 0, 4},
        {"partly under the storey above: divided, then reported", 1, [] { Outline(2, 0, 0, 2, 5); },
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Ring(c.level, 1, 1, 4, 3);
        BuildMatrix();
        c.outline();
        Panel(c.level, 1, 1, 4, 3, 128, 0);
        EXPECT_EQ(Divide(c.level), c.errors);
        if (c.errors != 0) ExpectOneNonUniformLine();
        EXPECT_NEAR(FloorArea(c.level), c.floorArea * kPanelCell, 1e-5);
        EXPECT_NEAR(LoadArea(), 6 * kPanelCell, 1e-5);
        ASSERT_EQ(roofCount, c.roofEdges);
        if (c.roofEdges == 0) continue;
        EXPECT_EQ(roofEdges[1], (Segment{{1, 1}, {4, 1}}));
        EXPECT_EQ(roofRefs[1], 0);
        EXPECT_EQ(roofEdges[4], (Segment{{1, 3}, {1, 1}}));
        EXPECT_EQ(roofRefs[4], 3);
    }
}

TEST_F(PanelPartitionsTest, AMemberInsideThePartitionReceivesLoadAreas) {
    BeamRing(1, 1, 1, 4, 3);
    const int16_t inner = AddDesignBeam(1, 3, 1, 3, 2);  // from the bottom side into the partition
    BuildMatrix();
    Panel(1, 1, 1, 4, 3, 1024, 0);
    EXPECT_EQ(Divide(1), 0);
    double innerArea = 0;
    const auto& t = calc::polyLoads();
    for (int32_t k = 0; k < t.LoadAreaCount; ++k)
        if (t.LoadAreaList[k].MemberRef == inner)
            for (const geometry::Region& set : t.LoadAreaList[k].SideAreas)
                innerArea += geometry::Area(set);
    EXPECT_GT(innerArea, 0.5 * kPanelCell);
    EXPECT_NEAR(LoadArea(), 6 * kPanelCell, 1e-5);
}

// The base level's panels lie on the sills, as its grid cells do: every square metre goes to
// a sill, whichever way the joists run.
TEST_F(PanelPartitionsTest, ABaseLevelPanelOnSillsIsCarriedByTheSills) {
    struct Case {
        const char* what;
        int16_t direction;
        bool middleSill;
    };
    const Case cases[] = {
        {"joists along X", 0, false},
        {"joists along Y", 1, false},
        {"two-way", 2, false},
        {"joists along X, a sill across the middle", 0, true},
        {"two-way, a sill across the middle", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SillRing(1, 1, 4, 3);
        if (c.middleSill) AddBeam(0, 3, 1, 3, 3, core::beam_kind::kSill);
        BuildMatrix();
        Panel(0, 1, 1, 4, 3, 1024, c.direction);
        EXPECT_EQ(Divide(0), 0);
        EXPECT_TRUE(plantest::LogLines().empty());
        EXPECT_NEAR(LoadArea(), 6 * kPanelCell, 1e-5);
        EXPECT_NEAR(FloorArea(0), 6 * kPanelCell, 1e-5);
        const auto& t = calc::polyLoads();
        ASSERT_GT(t.LoadAreaCount, 0);
        std::vector<bool> loaded(static_cast<std::size_t>(core::plan().BeamCount[0]), false);
        for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
            const int32_t sill = t.LoadAreaList[k].MemberRef - calc::support_ref::kBeamBase;
            ASSERT_GE(sill, 0);
            ASSERT_LT(sill, core::plan().BeamCount[0]);
            loaded[static_cast<std::size_t>(sill)] = true;
        }
        // Each sill takes a share (the middle one from both sides).
        for (std::size_t k = 0; k < loaded.size(); ++k) EXPECT_TRUE(loaded[k]) << "sill " << k;
    }
}

// A panel, or a part of one, that no members enclose would carry its load to nothing: the
// level stops with a line naming the panel's corners.
TEST_F(PanelPartitionsTest, APanelNoMembersEncloseIsReportedWithItsCorners) {
    struct Case {
        const char* what;
        int16_t level;
        bool ring;
        int16_t x1;  // the panel runs from (1, 1) to (x1, 3)
        const char* line;
    };
    const Case cases[] = {
        {"no members on level 1", 1, false, 4,
         "    Error!    １階 X1   ,Y1    ～ X4   ,Y1    ～ X4   ,Y3    ～ X1   ,Y3    "
         "のポリゴン床を囲む部材がありません。"},
        {"no sills on the base level", 0, false, 4,
         "    Error!    Ｆ階 X1   ,Y1    ～ X4   ,Y1    ～ X4   ,Y3    ～ X1   ,Y3    "
         "のポリゴン床を囲む部材がありません。"},
        {"a panel reaching past the members", 1, true, 5,
         "    Error!    １階 X1   ,Y1    ～ X5   ,Y1    ～ X5   ,Y3    ～ X1   ,Y3    "
         "のポリゴン床を囲む部材がありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.ring) Ring(c.level, 1, 1, 4, 3);
        BuildMatrix();
        Panel(c.level, 1, 1, c.x1, 3, 1024, 0);
        EXPECT_EQ(Divide(c.level), 1);
        EXPECT_EQ(calc::driver().FloorDivisionAbort, 1);
        const auto lines = plantest::LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
    }
}

// An internal error of the polygon library during the division (here the copy of nothing that
// a panel whose corners all lie on one line leads to, as a file may hold one) is an Error line
// naming the level and the region, and the run stops; no box is shown.
TEST_F(PanelPartitionsTest, AnInternalErrorOfTheGeometryIsAnErrorLineThatStopsTheRun) {
    BeamRing(1, 1, 1, 4, 3);
    BuildMatrix();
    Panel(1, 1, 1, 4, 3, 1024, 0);
    Polygon(1, {{1, 1}, {2, 1}, {4, 1}}, 1024, 0);
    const int16_t errors = Divide(1);
    EXPECT_GE(errors, 1);
    EXPECT_EQ(calc::driver().FloorDivisionAbort, errors);
    EXPECT_TRUE(Boxes().empty());
    const auto lines = plantest::LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "    Error!    １階 X1   ,Y1    ～ "
                        "の区画の荷重を分割できません。致命的エラー F10483"),
              lines.end());
}

// The crossing of two members is one point however it is worked: from either stretch of the
// kept member's line, with either member turned round. Where the kept line has a point a unit
// or two from the next, the crossing is on it; where it has none near, the crossing is rounded.
TEST(MemberCrossingPointTest, IsOnePointFromEveryStretchAndDirection) {
    using geometry::Point;
    struct Row {
        const char* what;
        Segment keep, longer;  // two stretches of one line
        Segment other;
        Point expected;
    };
    const Row rows[] = {
        // (3,3)-(4,5) crossed by (5,5)-(3,4) at (2426666.7, 3033333.3): the plain rounding,
        // (2426667, 3033333), is off the line of (3,3)-(4,5); the nearest point on it is taken.
        {"a member between grid points, its line points a unit apart",
         {{1820000, 1820000}, {2730000, 3640000}},
         {{1820000, 1820000}, {3640000, 5460000}},
         {{3640000, 3640000}, {1820000, 2730000}},
         {2426667, 3033334}},
        // Half way between two points of the kept line: the one with the smaller X, whichever
        // way the line runs.
        {"half way between two points of a grid line",
         {{0, 0}, {10, 0}},
         {{-20, 0}, {40, 0}},
         {{2, 1}, {3, -1}},
         {2, 0}},
        // A line whose points lie far apart: the crossing (500000, 499998.000006) rounded.
        {"a line with no point near the crossing",
         {{0, 0}, {1000003, 999999}},
         {{-1000003, -999999}, {2000006, 1999998}},
         {{500000, -10}, {500000, 2000000}},
         {500000, 499998}},
    };
    auto reversed = [](const Segment& s) { return Segment{s.end, s.start}; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Segment& keep :
             {row.keep, reversed(row.keep), row.longer, reversed(row.longer)}) {
            for (const Segment& other : {row.other, reversed(row.other)}) {
                Point p{-1, -1};
                ASSERT_TRUE(calc::MemberCrossingPoint(keep, other, p));
                EXPECT_EQ(p.x, row.expected.x);
                EXPECT_EQ(p.y, row.expected.y);
            }
        }
    }
    // Parallel lines have no crossing.
    Point p{-1, -1};
    EXPECT_FALSE(calc::MemberCrossingPoint({{0, 0}, {10, 20}}, {{5, 0}, {15, 20}}, p));
}

}  // namespace
