// The split of a polygon by a line into the parts on its two sides.
#include <gtest/gtest.h>

#include <vector>

#include "calc/polyloads/partition_division.h"
#include "calc/polyloads/polygon_split.h"
#include "geometry/boolean.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Segment;
using geometry_test::m;

class PolygonSplitTest : public geometry_test::GeometryTest {
  protected:
    struct Parts {
        Region first, second;
        Segment line;
    };
    static Parts Split(const geometry::Ring& polygon, Segment line, int16_t side) {
        Parts parts;
        parts.line = line;
        calc::LineSplit split = calc::SplitPolygonByLine(polygon, parts.line, side);
        parts.first = std::move(split.first);
        parts.second = std::move(split.second);
        return parts;
    }
    static double Area(const Region& set) { return geometry::Area(set); }
    static int Rings(const Region& set) { return static_cast<int>(set.rings.size()); }
    static geometry::Ring Polygon(std::vector<Point> points) {
        return geometry::MakeRing(std::move(points));
    }
    static geometry::Ring Square4() { return geometry::Rectangle(0, 0, 4 * m, 4 * m); }
    // (0,0)-(4,0)-(4,2)-(2,2)-(2,4)-(0,4): the inner corner at (2,2).
    static geometry::Ring LShape() {
        return Polygon(
            {{0, 0}, {4 * m, 0}, {4 * m, 2 * m}, {2 * m, 2 * m}, {2 * m, 4 * m}, {0, 4 * m}});
    }
    // Whether the centroid of every ring of the set lies on the given side of the line (the
    // vertices on the line are rounded crossing points, a unit either way).
    static bool AllOnSide(const Region& set, const Segment& line, int side) {
        for (const geometry::Ring& ring : set.rings)
            if (geometry::QorAnaccw64(line.start, line.end, geometry::Centroid(ring)) != side)
                return false;
        return true;
    }
};

TEST_F(PolygonSplitTest, SquareByAVerticalLineGivesTheAskedSideFirst) {
    struct Case {
        int16_t side;
        int32_t firstXMin, firstXMax;
    } const cases[] = {{1, 0, 2 * m}, {-1, 2 * m, 4 * m}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const Parts parts = Split(Square4(), {{2 * m, -1 * m}, {2 * m, 5 * m}}, c.side);
        ASSERT_EQ(Rings(parts.first), 1);
        ASSERT_EQ(Rings(parts.second), 1);
        EXPECT_NEAR(Area(parts.first), 8.0, 1e-9);
        EXPECT_NEAR(Area(parts.second), 8.0, 1e-9);
        EXPECT_EQ(parts.first.box.xMin, c.firstXMin);
        EXPECT_EQ(parts.first.box.xMax, c.firstXMax);
        EXPECT_EQ(parts.first.box.yMin, 0);
        EXPECT_EQ(parts.first.box.yMax, 4 * m);
        // Four corners each: the cut leaves no vertex in the middle of an edge.
        EXPECT_EQ(parts.first.rings[0].points.size(), 4u);
        // The caller's line holds its extension beyond the square's box, same direction.
        EXPECT_EQ(parts.line.start.x, 2 * m);
        EXPECT_EQ(parts.line.end.x, 2 * m);
        EXPECT_LT(parts.line.start.y, 0);
        EXPECT_GT(parts.line.end.y, 4 * m);
        EXPECT_EQ((parts.line.end.y - parts.line.start.y) % (6 * m), 0);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, AnUncutPolygonGoesWholeToTheSideItLiesOn) {
    struct Case {
        const char* what;
        Segment line;
        int16_t side;
        bool toFirst;
    } const cases[] = {
        // The square lies right of the upward line x = -1.
        {"missing line, asked side -1", {{-1 * m, -1 * m}, {-1 * m, 5 * m}}, -1, true},
        {"missing line, asked side +1", {{-1 * m, -1 * m}, {-1 * m, 5 * m}}, 1, false},
        // Along the left edge: that edge's piece does not decide, the next one does.
        {"line along an edge, side -1", {{0, -1 * m}, {0, 5 * m}}, -1, true},
        {"line along an edge, side +1", {{0, -1 * m}, {0, 5 * m}}, 1, false},
        // Along the bottom edge, run leftwards: the square lies right of it.
        {"line along the bottom edge", {{6 * m, 0}, {5 * m, 0}}, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const geometry::Ring square = Square4();
        const Parts parts = Split(square, c.line, c.side);
        const Region& whole = c.toFirst ? parts.first : parts.second;
        const Region& none = c.toFirst ? parts.second : parts.first;
        EXPECT_TRUE(none.empty());
        ASSERT_EQ(Rings(whole), 1);
        // The polygon itself, its first vertex and direction as they were.
        EXPECT_EQ(whole.rings[0], square);
        EXPECT_EQ(whole.box.xMax, 4 * m);
        EXPECT_EQ(whole.box.yMax, 4 * m);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, LineAlongTheInnerEdgeOfAnLSplitsOnlyThroughTheInside) {
    // Downward along x = 2: over the inner edge (2,4)-(2,2), then through the inside.
    const Parts parts = Split(LShape(), {{2 * m, 5 * m}, {2 * m, -1 * m}}, 1);
    ASSERT_EQ(Rings(parts.first), 1);
    ASSERT_EQ(Rings(parts.second), 1);
    // Left of the downward line is +x: the square (2,0)-(4,2); the rest the strip x <= 2.
    EXPECT_NEAR(Area(parts.first), 4.0, 1e-9);
    EXPECT_NEAR(Area(parts.second), 8.0, 1e-9);
    EXPECT_EQ(parts.first.box.xMin, 2 * m);
    EXPECT_EQ(parts.first.box.yMax, 2 * m);
    EXPECT_EQ(parts.second.box.xMax, 2 * m);
    EXPECT_EQ(parts.second.box.yMax, 4 * m);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, APartThatFallsApartKeepsEveryPieceAndObliqueCutsKeepTheArea) {
    // A U open at the top, cut across both arms by y = 3: two arm tops above, the base below.
    const geometry::Ring u = Polygon({{0, 0},
                                      {6 * m, 0},
                                      {6 * m, 4 * m},
                                      {4 * m, 4 * m},
                                      {4 * m, 2 * m},
                                      {2 * m, 2 * m},
                                      {2 * m, 4 * m},
                                      {0, 4 * m}});
    const Segment across{{-1 * m, 3 * m}, {7 * m, 3 * m}};
    const Parts parts = Split(u, across, 1);
    EXPECT_EQ(Rings(parts.first), 2);
    EXPECT_NEAR(Area(parts.first), 4.0, 1e-9);
    EXPECT_EQ(Rings(parts.second), 1);
    EXPECT_NEAR(Area(parts.second), 16.0, 1e-9);

    // An oblique line through the square: both parts on their sides, the area kept.
    const Segment oblique{{0, 1 * m}, {3 * m, 4 * m + 1}};
    const Parts cut = Split(Square4(), oblique, -1);
    EXPECT_NEAR(Area(cut.first) + Area(cut.second), 16.0, 1e-6);
    EXPECT_GT(Area(cut.first), Area(cut.second));
    EXPECT_TRUE(AllOnSide(cut.first, cut.line, -1));
    EXPECT_TRUE(AllOnSide(cut.second, cut.line, 1));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, APieceAFewUnitsLongBesideTheLineBoundsThePartOnItsSide) {
    // The line y = x from a corner crosses the edge U-V five units from V, which lies just
    // above it: the piece from the crossing to V is a few units long, and the test point
    // under its middle falls on the line itself. The piece still bounds the upper part.
    const Point u{611579, 575360}, v{590552, 590557};
    const geometry::Ring polygon = Polygon({{0, 0}, {700000, 0}, u, v, {0, 700000}});
    const double whole = geometry::Area(polygon);
    const Parts parts = Split(polygon, {{0, 0}, {1000000, 1000000}}, 1);
    ASSERT_EQ(Rings(parts.first), 1);
    ASSERT_EQ(Rings(parts.second), 1);
    EXPECT_NEAR(Area(parts.first) + Area(parts.second), whole, 1e-6);
    EXPECT_TRUE(AllOnSide(parts.first, parts.line, 1));
    EXPECT_TRUE(AllOnSide(parts.second, parts.line, -1));
    // The upper part keeps V and the corner on the Y axis.
    EXPECT_EQ(parts.first.box.xMin, 0);
    EXPECT_EQ(parts.first.box.yMax, 700000);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, APieceAUnitLongOffTheLineBoundsThePartOnItsSide) {
    // The slab between two obliques whose crossing was rounded a unit beside its edge: that
    // edge runs a unit below and a unit above the line, each piece's middle on the line.
    const geometry::Ring slab =
        Polygon({{2647273, 4053636}, {2730000, 4094999}, {2730000, 4095001}, {2647273, 4136364}});
    const double whole = geometry::Area(slab);
    const Parts parts = Split(slab, {{2647273, 4095000}, {2730000, 4095000}}, -1);
    ASSERT_EQ(Rings(parts.first), 1);
    ASSERT_EQ(Rings(parts.second), 1);
    EXPECT_NEAR(Area(parts.first) + Area(parts.second), whole, 1e-7);
    EXPECT_NEAR(Area(parts.first), Area(parts.second), 1e-7);
    EXPECT_TRUE(AllOnSide(parts.first, parts.line, -1));
    EXPECT_TRUE(AllOnSide(parts.second, parts.line, 1));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, APieceAUnitLongAcrossASlopingLineBoundsThePartOnItsSide) {
    // A slab piece between two edges that come within two units of each other at its top:
    // the line between them crosses the top edge at its middle, and the two pieces of it are
    // a unit long each, their middles on the line. The test point under the right one falls
    // left of the sloping line; that piece still bounds the right part.
    const geometry::Ring slab =
        Polygon({{1365000, 910000}, {1820000, 910000}, {1516668, 1213333}, {1516666, 1213333}});
    const double whole = geometry::Area(slab);
    const Parts parts = Split(slab, {{1592500, 910000}, {1516667, 1213333}}, 1);
    ASSERT_EQ(Rings(parts.first), 1);
    ASSERT_EQ(Rings(parts.second), 1);
    EXPECT_NEAR(Area(parts.first) + Area(parts.second), whole, 1e-6);
    // The line joins the middles of the two parallel sides: the halves are equal.
    EXPECT_NEAR(Area(parts.first), Area(parts.second), 1e-6 * whole);
    EXPECT_TRUE(AllOnSide(parts.first, parts.line, 1));
    EXPECT_TRUE(AllOnSide(parts.second, parts.line, -1));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, SideZeroIsReportedAndTakenAsTheRightSide) {
    const Parts parts = Split(Square4(), {{2 * m, -1 * m}, {2 * m, 5 * m}}, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10381)});
    EXPECT_EQ(parts.first.box.xMin, 2 * m);
    EXPECT_EQ(parts.second.box.xMax, 2 * m);

    // Uncut: a boundary piece on the line puts the polygon into the first output.
    const Parts along = Split(Square4(), {{0, -1 * m}, {0, 5 * m}}, 0);
    EXPECT_FALSE(along.first.empty());
    EXPECT_TRUE(along.second.empty());
}

TEST_F(PolygonSplitTest, APieceOfNeitherTheBoundaryNorTheLineIsReportedAndLeftOut) {
    const geometry::Ring square = Square4();
    const Segment line{{2 * m, -1 * m}, {2 * m, 5 * m}};
    std::vector<Segment> cut;
    std::vector<int16_t> tags;
    const std::vector<Segment> edges{{{0, 0}, {4 * m, 0}},
                                     {{4 * m, 0}, {4 * m, 4 * m}},
                                     {{4 * m, 4 * m}, {0, 4 * m}},
                                     {{0, 4 * m}, {0, 0}},
                                     line};
    geometry::SplitEdgesAtIntersections(edges, 4, 1, false, cut, tags);
    // A stray piece across the left part, tagged as from a third operand.
    cut.push_back({{0, 1 * m}, {2 * m, 1 * m}});
    tags.push_back(3);
    const calc::SplitSides sides = calc::ChainSplitPieces(cut, tags, line, square);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(10389)});
    EXPECT_EQ(Rings(sides.left), 1);
    EXPECT_NEAR(Area(sides.left), 8.0, 1e-9);
    EXPECT_NEAR(Area(sides.right), 8.0, 1e-9);
}

TEST_F(PolygonSplitTest, ARingOfHundredsOfEdgesSplitsWithoutALimit) {
    // A staircase of 200 steps: 402 edges, more than any fixed list of a few hundred holds.
    constexpr int kSteps = 200;
    constexpr int32_t kStep = 10000;
    std::vector<Point> points{{0, 0}, {kSteps * kStep, 0}};
    for (int k = kSteps; k >= 1; --k) {
        points.push_back({k * kStep, (kSteps - k + 1) * kStep});
        points.push_back({(k - 1) * kStep, (kSteps - k + 1) * kStep});
    }
    const geometry::Ring stairs = Polygon(points);
    const double whole = geometry::Area(stairs);
    const Parts parts =
        Split(stairs, {{kSteps * kStep / 2 + 1, -1}, {kSteps * kStep / 2 + 1, 1}}, -1);
    EXPECT_NEAR(Area(parts.first) + Area(parts.second), whole, 1e-9);
    EXPECT_EQ(Rings(parts.first), 1);
    EXPECT_EQ(Rings(parts.second), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PolygonSplitTest, NothingToSplitOrNoLineToSplitBy) {
    // An empty polygon: both outputs empty.
    const Parts empty = Split(geometry::Ring{}, {{0, 0}, {1, 1}}, 1);
    EXPECT_TRUE(empty.first.empty());
    EXPECT_TRUE(empty.second.empty());
    // A line of no length has no sides: the polygon is all the rest.
    const geometry::Ring square = Square4();
    const Parts point = Split(square, {{2 * m, 2 * m}, {2 * m, 2 * m}}, 1);
    EXPECT_TRUE(point.first.empty());
    ASSERT_EQ(Rings(point.second), 1);
    EXPECT_EQ(point.second.rings[0], square);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
