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
    PolygonHead source = Ring({{1, 1}, {3, 1}, {3, 2}});
    PolygonHead mapped;
    geometry::PolygonFromGrid(mapped, source);
    // Every node of the ring form is mapped, so the result is closed too.
    EXPECT_EQ(geometry::RingVertices(mapped), (std::vector<Point>{M(1, 1), M(3, 1), M(3, 2)}));
    EXPECT_EQ(mapped.XMin, kMetre);
    EXPECT_EQ(mapped.XMax, 3 * kMetre);
    EXPECT_EQ(mapped.YMax, 2 * kMetre);

    PolygonHead set = SetOf({source, Ring({{5, 5}, {6, 5}, {6, 6}})});
    PolygonHead mappedSet;
    geometry::PolygonSetFromGrid(mappedSet, set);
    ASSERT_EQ(MembersOf(mappedSet).size(), 2u);
    EXPECT_EQ(mappedSet.XMax, 6 * kMetre);
}

TEST_F(PlanPolygons, EmptySourcesReportAndLeaveTheDestination) {
    PolygonHead destination = Square(0, 0, 10);
    const PolygonHead before = destination;
    geometry::PolygonFromGrid(destination, PolygonHead{});
    geometry::PolygonFromGrid(destination, geometry::NewPolygon(1, 1));  // no second node
    geometry::PolygonSetFromGrid(destination, PolygonHead{});
    EXPECT_EQ(destination.First, before.First);
    EXPECT_EQ(Boxes(), (std::vector<std::string>(3, Fatal(10483))));
}

TEST_F(PlanPolygons, PanelOutlines) {
    const int16_t panel = AddPanel({{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}});
    PolygonHead raw, simple, lines;
    geometry::FloorPanelIndexPolygon(panel, raw, 0);
    geometry::FloorPanelIndexPolygon(panel, simple, 1);
    geometry::FloorPanelLinePolygon(panel, lines, 1);
    EXPECT_EQ(geometry::RingVertices(raw).size(), 5u);
    EXPECT_EQ(geometry::RingVertices(simple).size(), 4u);
    EXPECT_EQ(geometry::RingVertices(lines),
              (std::vector<Point>{M(1, 1), M(3, 1), M(3, 3), M(1, 3)}));
}

TEST_F(PlanPolygons, JoistPolygonOfBowTieClockwiseAndSkewedPanels) {
    // The bow-tie crosses itself at (2, 2): its left triangle runs counter-clockwise.
    PolygonHead bowTie;
    geometry::PolygonJoistPolygon(AddPanel({{1, 1}, {3, 3}, {3, 1}, {1, 3}}), bowTie, 1);
    ASSERT_NE(bowTie.First, -1);
    EXPECT_GT(geometry::PolygonArea(bowTie), 0);
    EXPECT_NEAR(geometry::PolygonArea(bowTie), 1.0, 1e-9);
    EXPECT_EQ(geometry::PointInPolygon(Point{3 * kMetre / 2, 2 * kMetre}, bowTie), 1);

    // Listed clockwise: no counter-clockwise ring, nothing comes back.
    PolygonHead clockwise;
    geometry::PolygonJoistPolygon(AddPanel({{1, 1}, {1, 3}, {3, 3}, {3, 1}}), clockwise, 1);
    EXPECT_EQ(clockwise.First, -1);

    // Bent grid intersections are used as they stand.
    core::plan().GridPointsScaled(3, 3) = {3 * kMetre + 500000, 3 * kMetre};
    PolygonHead skewed;
    geometry::PolygonJoistPolygon(AddPanel({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), skewed, 1);
    EXPECT_EQ(geometry::RingVertices(skewed).size(), 4u);
    EXPECT_NEAR(geometry::PolygonArea(skewed), 4.5, 1e-9);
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
