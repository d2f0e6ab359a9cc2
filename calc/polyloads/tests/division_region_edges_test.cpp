// The edge lists of a polygon-panel region: outer edges, then hole edges, each with the member
// that carries it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calc/polyloads/division_region_edges.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "geometry/faces.h"
#include "geometry/region.h"

namespace {

using geometry::Point;
using geometry::Segment;

class RegionEdgesTest : public polytest::PolyFixture {
  protected:
    // A region of grid-index rings, in order.
    static geometry::Region Region(const std::vector<std::vector<Point>>& rings) {
        std::vector<geometry::Ring> made;
        for (const auto& ring : rings) made.push_back(geometry::MakeRing(ring));
        return geometry::MakeRegion(std::move(made));
    }

    static Point Scaled(Point index) {
        const auto& p = core::plan().GridPointsScaled(index.x, index.y);
        return {p.x, p.y};
    }

    static std::vector<Segment> GridEdges(const calc::PartitionEdges& e) {
        return {e.GridEdges.begin() + 1, e.GridEdges.end()};
    }
};

TEST_F(RegionEdgesTest, RectangleTakesItsCarriersFromTheMatrixAtTheFirstIntervalsMiddle) {
    const int16_t bottom = AddDesignBeam(1, 1, 1, 3, 1);
    const int16_t right = AddDesignBeam(1, 3, 1, 3, 2);
    BuildMatrix();
    calc::PartitionEdges e;
    calc::RegionEdges(1, Region({{{1, 1}, {3, 1}, {3, 2}, {1, 2}}}), {}, {}, e);
    EXPECT_EQ(e.OuterCount, 4);
    EXPECT_EQ(e.Count, 4);
    const std::vector<Segment> expected = {
        {{1, 1}, {3, 1}}, {{3, 1}, {3, 2}}, {{3, 2}, {1, 2}}, {{1, 2}, {1, 1}}};
    EXPECT_EQ(GridEdges(e), expected);
    EXPECT_EQ(e.MemberRefs, (std::vector<int16_t>{0, bottom, right, -1, -1}));
    EXPECT_EQ(calc::SupportAt(1, 3, 2), bottom);
    EXPECT_EQ(calc::SupportAt(1, 6, 3), right);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(e.Edges[k].start, Scaled(e.GridEdges[k].start));
        EXPECT_EQ(e.Edges[k].end, Scaled(e.GridEdges[k].end));
    }
}

TEST_F(RegionEdgesTest, HoleEdgesFollowTheOuterEdges) {
    BuildMatrix();
    calc::PartitionEdges e;
    // The hole is listed first in the set; its edges still come after the outer ones.
    calc::RegionEdges(
        1, Region({{{2, 2}, {2, 4}, {4, 4}, {4, 2}}, {{0, 0}, {6, 0}, {6, 6}, {0, 6}}}), {}, {}, e);
    EXPECT_EQ(e.OuterCount, 4);
    EXPECT_EQ(e.Count, 8);
    EXPECT_EQ(e.GridEdges[1], (Segment{{0, 0}, {6, 0}}));
    EXPECT_EQ(e.GridEdges[5], (Segment{{2, 2}, {2, 4}}));
    EXPECT_EQ(e.GridEdges[8], (Segment{{4, 2}, {2, 2}}));
}

TEST_F(RegionEdgesTest, ObliqueEdgeMatchesAMemberEitherWayRoundOrHasNone) {
    BuildMatrix();
    const std::vector<Segment> members = {{{0, 0}, {9, 9}}, {{1, 1}, {4, 3}}};
    const std::vector<int16_t> refs = {3, 7};
    calc::PartitionEdges e;
    calc::RegionEdges(1, Region({{{1, 1}, {4, 1}, {4, 3}}}), members, refs, e);
    ASSERT_EQ(e.Count, 3);
    EXPECT_EQ(e.GridEdges[3], (Segment{{4, 3}, {1, 1}}));  // from its upper end
    EXPECT_EQ(e.MemberRefs[3], 7);
    // Without a member segment on it the edge has no carrier (not design beam 0).
    AddDesignBeam(1, 5, 5, 6, 5);
    BuildMatrix();
    calc::RegionEdges(1, Region({{{1, 1}, {4, 1}, {4, 3}}}), {members[0]}, {refs[0]}, e);
    EXPECT_EQ(e.MemberRefs[3], -1);
    EXPECT_EQ(calc::SegmentCarrier(1, {4, 3}, {1, 1}, {}, {}), -1);
}

TEST_F(RegionEdgesTest, RepeatedPointGivesNoEdgeAndZeroAreaRingsNone) {
    BuildMatrix();
    calc::PartitionEdges e;
    calc::RegionEdges(
        1, Region({{{1, 1}, {3, 1}, {3, 1}, {3, 2}, {1, 2}}, {{5, 5}, {7, 5}, {9, 5}}}), {}, {}, e);
    EXPECT_EQ(e.OuterCount, 4);
    EXPECT_EQ(e.Count, 4);
    EXPECT_EQ(e.GridEdges[2], (Segment{{3, 1}, {3, 2}}));
    EXPECT_EQ(e.Edges.size(), 5u);
}

TEST_F(RegionEdgesTest, RegionsOfManyRingsAreListedWhole) {
    // 400 square holes: more rings and hole edges than a fixed work list would hold.
    std::vector<std::vector<Point>> rings = {{{0, 0}, {42, 0}, {42, 42}, {0, 42}}};
    for (int i = 1; i <= 20; ++i)
        for (int j = 1; j <= 20; ++j)
            rings.push_back(
                {{2 * i, 2 * j}, {2 * i, 2 * j + 1}, {2 * i + 1, 2 * j + 1}, {2 * i + 1, 2 * j}});
    BuildMatrix();
    calc::PartitionEdges e;
    calc::RegionEdges(1, Region(rings), {}, {}, e);
    EXPECT_EQ(e.OuterCount, 4);
    EXPECT_EQ(e.Count, 4 + 1600);
    EXPECT_EQ(e.GridEdges[e.Count], (Segment{{41, 40}, {40, 40}}));
}

// Regions come in the order the grid-cell scan meets them: by the lowest corner on each one's
// leftmost grid line, X first; regions with the same corner keep their order, and each region
// keeps its holes.
TEST_F(RegionEdgesTest, RegionsAreOrderedByTheirFirstScannedCorner) {
    const std::vector<Point> hole{{4, 2}, {4, 3}, {5, 3}, {5, 2}};
    const geometry::Region right = Region({{{3, 1}, {6, 1}, {6, 4}, {3, 4}}, hole});
    const geometry::Region upper = Region({{{1, 3}, {3, 3}, {3, 5}, {1, 5}}});
    const geometry::Region lower = Region({{{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
    // The same corner as `lower`, its first vertex elsewhere.
    const geometry::Region sameCorner = Region({{{2, 2}, {1, 2}, {1, 1}, {2, 1}}});
    const struct {
        const char* what;
        std::vector<geometry::Region> given, ordered;
    } cases[] = {
        {"by X, then by Y", {right, upper, lower}, {lower, upper, right}},
        {"already in order", {lower, upper, right}, {lower, upper, right}},
        {"one corner keeps the order given",
         {sameCorner, right, lower},
         {sameCorner, lower, right}},
        {"the other way", {lower, right, sameCorner}, {lower, sameCorner, right}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<geometry::Region> regions = c.given;
        calc::OrderRegionsAsPartitions(regions);
        EXPECT_EQ(regions, c.ordered);
    }
}

// A network point of the finer lattice maps to its grid point's position or to its listed
// crossing; one that is neither (the network cuts members nowhere else) is an internal error,
// never a point at the origin.
TEST_F(RegionEdgesTest, LatticePointsMapToGridPointsOrTheirCrossing) {
    calc::NetworkLattice lattice;
    lattice.Scale = geometry::kNetworkFineScale;
    const int32_t s = lattice.Scale;
    lattice.Crossings.push_back({{2 * s, 3 * s / 2}, {1234, 5678}, {4321, 8765}});
    std::vector<int16_t> errors;
    {
        geometry::InternalErrorCapture capture;
        EXPECT_EQ(calc::LatticePolygonPoint(lattice, {2 * s, 3 * s}), Scaled({2, 3}));
        EXPECT_EQ(calc::LatticePolygonPoint(lattice, {2 * s, 3 * s / 2}), (Point{1234, 5678}));
        EXPECT_EQ(calc::LatticeAxisPoint(lattice, {2 * s, 3 * s / 2}), (Point{4321, 8765}));
        EXPECT_TRUE(capture.Take().empty());
        calc::LatticePolygonPoint(lattice, {2 * s + 1, 3 * s / 2});
        errors = capture.Take();
    }
    EXPECT_EQ(errors, std::vector<int16_t>{geometry::geometry_errors::kCrossingUnplaced});
}

}  // namespace
