#include "geometry/faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "geometry/outlines.h"
#include "geometry/point_tests.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using geometry::Point;
using geometry::Segment;

// Networks of segments in grid indices, with no plan behind them.
class NetworkFacesTest : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        markers_.clear();
        geometry::HookObserver() = [this](int32_t marker) { markers_.push_back(marker); };
    }
    std::vector<int32_t> markers_;

    using Vertices = std::vector<Point>;
};

// Members on one line sharing a stretch: each is cut at the other's ends, and the stretch is
// one segment, with the source of the member the floor division's support matrix holds there
// (the last of grid-line members, as the matrix is filled in the list's order) or of the
// first oblique one.
TEST_F(NetworkFacesTest, AStretchTwoMembersShareIsOneSegment) {
    struct Case {
        const char* what;
        std::vector<Segment> segments;
        std::vector<int16_t> sources;
        std::vector<Segment> noded;
        std::vector<int16_t> nodedSources;
    };
    const Case cases[] = {
        {"a beam under a dummy roof beam cut where its joist span changes",
         {{{2, 3}, {5, 3}}, {{1, 3}, {2, 3}}, {{2, 3}, {3, 3}}, {{3, 3}, {5, 3}}},
         {7, 20003, 20003, 20004},
         {{{1, 3}, {2, 3}}, {{2, 3}, {3, 3}}, {{3, 3}, {5, 3}}},
         {20003, 20003, 20004}},
        {"two beams over one stretch, one of them backwards",
         {{{6, 3}, {6, 4}}, {{6, 4}, {6, 3}}, {{6, 4}, {6, 5}}},
         {3, 9, 4},
         {{{6, 4}, {6, 3}}, {{6, 4}, {6, 5}}},
         {9, 4}},
        {"three beams over one stretch",
         {{{1, 1}, {3, 1}}, {{1, 1}, {3, 1}}, {{1, 1}, {3, 1}}},
         {1, 2, 3},
         {{{1, 1}, {3, 1}}},
         {3}},
        {"two oblique beams sharing a stretch",
         {{{1, 1}, {4, 4}}, {{2, 2}, {5, 5}}},
         {1, 2},
         {{{1, 1}, {2, 2}}, {{2, 2}, {4, 4}}, {{4, 4}, {5, 5}}},
         {1, 1, 2}},
        {"beams end to end on one line",
         {{{1, 1}, {3, 1}}, {{3, 1}, {5, 1}}},
         {1, 2},
         {{{1, 1}, {3, 1}}, {{3, 1}, {5, 1}}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        geometry::NetworkSegments network;
        network.segments = c.segments;
        network.sources = c.sources;
        geometry::NodeNetworkCrossings(network);
        EXPECT_EQ(network.segments, c.noded);
        EXPECT_EQ(network.sources, c.nodedSources);
        EXPECT_EQ(network.scale, 1);
    }
}

// Members crossing between grid points are all cut at one network point, the nearest to the
// crossing, and the crossing is listed once, by the pair that stands for it (one along a grid
// line first, then the least by ends) whatever order the list gives the members in.
TEST_F(NetworkFacesTest, MembersCrossingBetweenGridPointsAreCutAtOnePointInAnyOrder) {
    const Segment a{{1, 1}, {3, 2}}, b{{1, 2}, {3, 1}}, c{{2, 0}, {2, 3}};
    const int32_t s = geometry::kNetworkFineScale;
    const Point at{2 * s, 3 * s / 2};  // (X2, Y1.5)
    std::vector<Segment> members{a, b, c};
    std::sort(members.begin(), members.end(), [](const Segment& l, const Segment& r) {
        return std::tie(l.start.x, l.start.y, l.end.x, l.end.y) <
               std::tie(r.start.x, r.start.y, r.end.x, r.end.y);
    });
    do {
        geometry::NetworkSegments network;
        network.segments = members;
        network.sources = {0, 1, 2};
        geometry::NodeNetworkCrossings(network);
        EXPECT_EQ(network.scale, s);
        ASSERT_EQ(network.crossings.size(), 1u);
        EXPECT_EQ(network.crossings[0].at, at);
        EXPECT_EQ(network.crossings[0].first, a);
        EXPECT_EQ(network.crossings[0].second, c);
        // Each member in two pieces meeting there.
        ASSERT_EQ(network.segments.size(), 6u);
        for (const Segment& piece : network.segments)
            EXPECT_TRUE(piece.start == at || piece.end == at);
    } while (std::next_permutation(members.begin(), members.end(),
                                   [](const Segment& l, const Segment& r) {
                                       return std::tie(l.start.x, l.start.y, l.end.x, l.end.y) <
                                              std::tie(r.start.x, r.start.y, r.end.x, r.end.y);
                                   }));
}

TEST_F(NetworkFacesTest, FacesTakeTheLeftmostTurn) {
    // Two unit squares side by side, every segment both ways: the two faces counter-clockwise
    // and the boundary around both clockwise.
    const std::vector<Segment> segments{{{1, 1}, {2, 1}}, {{2, 1}, {3, 1}}, {{3, 1}, {3, 2}},
                                        {{2, 2}, {3, 2}}, {{1, 2}, {2, 2}}, {{1, 1}, {1, 2}},
                                        {{2, 1}, {2, 2}}};
    std::vector<Segment> edges;
    for (const Segment& s : segments) {
        edges.push_back(s);
        edges.push_back({s.end, s.start});
    }
    const auto rings = geometry::TraceFaceRings(edges);
    ASSERT_EQ(rings.size(), 3u);
    // The first walk turns left at (2, 1) rather than going on to (3, 1).
    EXPECT_EQ(rings[0].points, (std::vector<Point>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    int positive = 0, negative = 0;
    for (const geometry::Ring& ring : rings) (geometry::Area(ring) > 0 ? positive : negative)++;
    EXPECT_EQ(positive, 2);
    EXPECT_EQ(negative, 1);
    EXPECT_TRUE(markers_.empty());
}

TEST_F(NetworkFacesTest, DeadEndsAndEdgesOfNoLengthEndTheirWalks) {
    // Nothing leaves (1, 0): the walk ends without a ring and the next one starts.
    const std::vector<Segment> edges{{{0, 0}, {1, 0}}, {{5, 5}, {5, 5}}};
    EXPECT_TRUE(geometry::TraceFaceRings(edges).empty());
    EXPECT_EQ(markers_, std::vector<int32_t>{geometry::hook_markers::kFaceDeadEnd});
    // Members crossing without a shared node.
    markers_.clear();
    const auto rings = geometry::TraceFaceRings(
        {{{0, 0}, {2, 2}}, {{2, 2}, {0, 0}}, {{0, 2}, {2, 0}}, {{2, 0}, {0, 2}}});
    EXPECT_TRUE(rings.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetworkFacesTest, NestedRingsAndRegions) {
    std::vector<geometry::Ring> rings{Square(0, 0, 10), Square(10, 0, 10), Square(2, 2, 3)};
    geometry::DropNestedRings(rings);
    // The rings sharing an edge stay; the one inside goes.
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[1].box.xMin, 10);

    const geometry::Ring big = Square(0, 0, 10);
    const geometry::Ring small = Square(2, 2, 4);
    const geometry::Ring hole = Ring({{3, 3}, {3, 4}, {4, 4}, {4, 3}});
    const geometry::Ring stray = Ring({{20, 20}, {20, 21}, {21, 21}, {21, 20}});
    const geometry::Ring flat = Ring({{0, 0}, {5, 0}, {9, 0}});
    std::vector<int16_t> errors;
    std::vector<geometry::Region> regions;
    {
        geometry::InternalErrorCapture capture;
        regions = geometry::GroupRingsIntoRegions({big, hole, small, stray, flat});
        errors = capture.Take();
    }
    // A hole that lies in no ring is an internal error, and no region loses its area.
    EXPECT_EQ(errors, std::vector<int16_t>{geometry::geometry_errors::kRingInNoRegion});
    ASSERT_EQ(regions.size(), 2u);
    const auto first = regions[0].rings;
    const auto second = regions[1].rings;
    EXPECT_EQ(first.size(), 1u);
    EXPECT_DOUBLE_EQ(geometry::Area(regions[0]), geometry::Area(big));
    ASSERT_EQ(second.size(), 2u);  // the hole goes to the smallest ring around it
    EXPECT_EQ(second[1], hole);
    EXPECT_EQ(regions[1].box.xMax, 6);

    // A hole pinched to the outline of its ring at its first vertex (the ring is read from
    // the last point given), which lies on the ring beside too: it goes to the ring its other
    // vertices are inside.
    const geometry::Ring left = Square(0, 0, 4);
    const geometry::Ring right = Square(4, 0, 10);
    const geometry::Ring pinched = Ring({{6, 4}, {6, 2}, {4, 2}});
    const auto sides = geometry::GroupRingsIntoRegions({left, right, pinched});
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].rings.size(), 1u);
    const auto rightMembers = sides[1].rings;
    ASSERT_EQ(rightMembers.size(), 2u);
    EXPECT_EQ(rightMembers[1], pinched);
}

}  // namespace
}  // namespace geometry_test
