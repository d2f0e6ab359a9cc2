#include "plan_geometry/plan_polygons.h"

#include <gtest/gtest.h>

#include <array>

#include "core/run_error.h"
#include "geometry/point_tests.h"
#include "plan_geometry/tests/plan_fixture.h"

namespace geometry_test {
namespace {

using geometry::Segment;

TEST(ScaleCoordinate10, TimesTenHeldAtTheTop) {
    struct Case {
        int32_t in, out;
    } const cases[] = {
        {250, 2500},
        {-500000, -5000000},
        {214748354, 2147483540},  // below the hold: as it is
        {214748355, 2147483647},  // product 2147483550 reaches the hold
        {2000000000, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(geometry::ScaleCoordinate10(c.in), c.out) << c.in;
    // Large negative values are not held: their product leaves the range.
    EXPECT_THROW(geometry::ScaleCoordinate10(-214748365), core::RunError);
}

class PlanPolygons : public PlanGeometryTest {
  protected:
    static int16_t AddPanel(std::initializer_list<std::array<int16_t, 2>> vertices) {
        auto& plan = core::plan();
        const int16_t panel = ++plan.FloorPanelCount;
        auto& record = plan.FloorPanelTable[panel];
        record.VertexCount = static_cast<int16_t>(vertices.size());
        int k = 0;
        for (const auto& v : vertices) {
            record.VertexX[k] = v[0];
            record.VertexY[k] = v[1];
            ++k;
        }
        return panel;
    }
};

TEST_F(PlanPolygons, GridIndexPolygonsMapToPositions) {
    const geometry::Ring source = geometry::MakeRing({{1, 1}, {3, 1}, {3, 2}});
    const geometry::Ring mapped = geometry::PolygonFromGrid(source);
    EXPECT_EQ(mapped.points, (std::vector<Point>{M(1, 1), M(3, 1), M(3, 2)}));
    EXPECT_EQ(mapped.box, (geometry::Box{kMetre, kMetre, 3 * kMetre, 2 * kMetre}));

    const geometry::Region set =
        geometry::MakeRegion({source, geometry::MakeRing({{5, 5}, {6, 5}, {6, 6}})});
    const geometry::Region mappedSet = geometry::PolygonSetFromGrid(set);
    ASSERT_EQ(mappedSet.rings.size(), 2u);
    EXPECT_EQ(mappedSet.rings[1].points, (std::vector<Point>{M(5, 5), M(6, 5), M(6, 6)}));
    EXPECT_EQ(mappedSet.box, (geometry::Box{kMetre, kMetre, 6 * kMetre, 6 * kMetre}));
}

TEST_F(PlanPolygons, EmptySourcesReport) {
    EXPECT_TRUE(geometry::PolygonFromGrid(geometry::Ring{}).empty());
    EXPECT_TRUE(geometry::PolygonSetFromGrid(geometry::Region{}).empty());
    // A region is read up to its first empty ring: one that starts with it is empty.
    EXPECT_TRUE(
        geometry::PolygonSetFromGrid(
            geometry::MakeRegion({geometry::Ring{}, geometry::MakeRing({{1, 1}, {2, 1}, {2, 2}})}))
            .empty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>(3, Fatal(10483))));
}

TEST_F(PlanPolygons, PanelOutlines) {
    const int16_t panel = AddPanel({{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}});
    EXPECT_EQ(geometry::FloorPanelIndexPolygon(panel, 0).points.size(), 5u);
    EXPECT_EQ(geometry::FloorPanelIndexPolygon(panel, 1).points.size(), 4u);
    const geometry::Ring lines = geometry::FloorPanelLinePolygon(panel, 1);
    EXPECT_EQ(lines.points, (std::vector<Point>{M(1, 1), M(3, 1), M(3, 3), M(1, 3)}));

    // A corner folded back onto a side goes when simplified, and the box shrinks with it.
    const int16_t spike = AddPanel({{1, 1}, {4, 1}, {3, 1}, {3, 3}, {1, 3}});
    const geometry::Ring folded = geometry::FloorPanelIndexPolygon(spike, 1);
    EXPECT_EQ(folded.points, (std::vector<Point>{{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
    EXPECT_EQ(folded.box, (geometry::Box{1, 1, 3, 3}));
    EXPECT_EQ(geometry::FloorPanelIndexPolygon(spike, 0).box, (geometry::Box{1, 1, 4, 3}));

    // No vertices, or more than a record holds: nothing.
    EXPECT_TRUE(geometry::FloorPanelLinePolygon(AddPanel({}), 1).empty());
    core::plan().FloorPanelTable[panel].VertexCount = 6;
    EXPECT_TRUE(geometry::FloorPanelIndexPolygon(panel, 0).empty());
}

TEST_F(PlanPolygons, JoistPolygonOfBowTieClockwiseAndSkewedPanels) {
    // The bow-tie crosses itself at (2, 2): its left triangle runs counter-clockwise.
    const int16_t bowTiePanel = AddPanel({{1, 1}, {3, 3}, {3, 1}, {1, 3}});
    const geometry::Ring bowTie = geometry::PolygonJoistPolygon(bowTiePanel, 1);
    ASSERT_FALSE(bowTie.empty());
    EXPECT_GT(geometry::Area(bowTie), 0);
    EXPECT_NEAR(geometry::Area(bowTie), 1.0, 1e-9);
    EXPECT_EQ(geometry::PointIn(Point{3 * kMetre / 2, 2 * kMetre}, bowTie), 1);

    // Listed clockwise: no counter-clockwise ring, nothing comes back.
    const int16_t clockwise = AddPanel({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    EXPECT_TRUE(geometry::PolygonJoistPolygon(clockwise, 1).empty());

    // Bent grid intersections are used as they stand.
    core::plan().GridPointsScaled(3, 3) = {3 * kMetre + 500000, 3 * kMetre};
    const geometry::Ring skewed =
        geometry::PolygonJoistPolygon(AddPanel({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), 1);
    EXPECT_EQ(skewed.points.size(), 4u);
    EXPECT_NEAR(geometry::Area(skewed), 4.5, 1e-9);
}

TEST_F(PlanPolygons, OutlineCheckOfTheEditor) {
    struct Case {
        std::vector<int16_t> xs, ys;
        int16_t result;
        std::vector<int16_t> xsAfter, ysAfter;
    } const cases[] = {
        // Clockwise triangle: reversed, lowest vertex first.
        {{1, 3, 3}, {3, 3, 1}, -1, {3, 3, 1}, {1, 3, 3}},
        // Counter-clockwise quadrilateral: turned to start at the lowest vertex.
        {{3, 1, 1, 3}, {3, 3, 1, 1}, -1, {1, 3, 3, 1}, {1, 1, 3, 3}},
        // Three collinear points: no area.
        {{1, 2, 3}, {1, 1, 1}, 0, {1, 2, 3}, {1, 1, 1}},
        // A dart: its diagonals do not meet.
        {{1, 3, 2, 3}, {1, 1, 2, 3}, 0, {1, 3, 2, 3}, {1, 1, 2, 3}},
        // A straight angle at one vertex: rewritten, but refused.
        {{1, 2, 3, 1}, {1, 1, 1, 3}, 0, {1, 2, 3, 1}, {1, 1, 1, 3}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> xs = c.xs, ys = c.ys;
        EXPECT_EQ(geometry::PolygonFromGridLists(xs, ys, static_cast<int16_t>(xs.size())),
                  c.result);
        EXPECT_EQ(xs, c.xsAfter);
        EXPECT_EQ(ys, c.ysAfter);
    }
    std::vector<int16_t> five{1, 2, 3, 4, 5};
    EXPECT_EQ(geometry::PolygonFromGridLists(five, five, 5), 0);
}

// A file's panel outline: a corner given twice in a row is one corner, wherever the repeat
// stands; the outline is then put counter-clockwise from its lowest corner.
TEST_F(PlanPolygons, AFilesOutlineGivesEachCornerOnce) {
    struct Case {
        const char* what;
        std::vector<int16_t> xs, ys;
        int16_t count;
        std::vector<int16_t> xsAfter, ysAfter;
    } const cases[] = {
        {"the first corner twice",
         {2, 2, 6, 6, 2},
         {1, 1, 1, 7, 7},
         4,
         {2, 6, 6, 2, 0},
         {1, 1, 7, 7, 0}},
        {"the last corner at the first one's place",
         {2, 6, 6, 2, 2},
         {1, 1, 7, 7, 1},
         4,
         {2, 6, 6, 2, 0},
         {1, 1, 7, 7, 0}},
        {"a clockwise outline with a corner twice",
         {2, 2, 2, 6, 6},
         {1, 7, 7, 7, 1},
         4,
         {2, 6, 6, 2, 0},
         {1, 1, 7, 7, 0}},
        {"a triangle with two corners twice",
         {1, 1, 3, 3, 1},
         {1, 1, 1, 1, 3},
         3,
         {1, 3, 1, 0, 0},
         {1, 1, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> xs = c.xs, ys = c.ys;
        int16_t count = static_cast<int16_t>(xs.size());
        EXPECT_EQ(geometry::OrderPanelOutline(xs, ys, count), -1);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(xs, c.xsAfter);
        EXPECT_EQ(ys, c.ysAfter);
    }
}

TEST_F(PlanPolygons, PanelTableGrowsInStepsKeepingEntries) {
    auto& plan = core::plan();
    AddPanel({{1, 1}, {2, 1}, {2, 2}});
    geometry::GrowPolygonJoists(20);  // within the capacity: nothing happens
    EXPECT_EQ(plan.FloorPanelCapacity, 20);
    geometry::GrowPolygonJoists(61);
    EXPECT_EQ(plan.FloorPanelCapacity, 80);
    EXPECT_EQ(plan.FloorPanelTable.UpperBound(), 80);
    EXPECT_EQ(plan.FloorPanelTable[1].VertexCount, 3);
    geometry::GrowPolygonJoists(32767);
    EXPECT_EQ(plan.FloorPanelCapacity, 32767);
}

TEST_F(PlanPolygons, MemberBoxStopsShortOfTheEnds) {
    const Segment horizontal = geometry::MemberBox(1, 2, 4, 2);
    EXPECT_EQ(horizontal, (Segment{{kMetre + 2, 2 * kMetre}, {4 * kMetre - 2, 2 * kMetre}}));
    const Segment reversed = geometry::MemberBox(2, 4, 2, 1);
    EXPECT_EQ(reversed, (Segment{{2 * kMetre, 4 * kMetre - 2}, {2 * kMetre, kMetre + 2}}));
    // Two members meeting end to end do not cross; a member across one does.
    EXPECT_EQ(geometry::SegmentsCross(horizontal, geometry::MemberBox(4, 2, 6, 2)), 0);
    EXPECT_EQ(
        geometry::SegmentsCross(geometry::MemberBox(1, 2, 4, 2), geometry::MemberBox(1, 2, 1, 5)),
        0);
    EXPECT_EQ(geometry::SegmentsCross(horizontal, geometry::MemberBox(2, 1, 2, 4)), -1);
}

}  // namespace
}  // namespace geometry_test
