#include "plan_geometry/beam_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "geometry/outlines.h"
#include "geometry/point_tests.h"
#include "plan_geometry/tests/plan_fixture.h"

namespace geometry_test {
namespace {

using geometry::Point;
using geometry::Segment;

class BeamFaces : public PlanGeometryTest {
  protected:
    void SetUp() override {
        PlanGeometryTest::SetUp();
        markers_.clear();
        geometry::HookObserver() = [this](int32_t marker) { markers_.push_back(marker); };
    }
    std::vector<int32_t> markers_;

    static void AddSill(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        AddBeam(0, core::beam_kind::kSill, x1, y1, x2, y2);
    }
    static void AddSillBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddSill(x0, y0, x1, y0);
        AddSill(x1, y0, x1, y1);
        AddSill(x0, y1, x1, y1);
        AddSill(x0, y0, x0, y1);
    }
    static void AddBeamBox(std::vector<geometry::MemberEnds>& beams, int16_t x0, int16_t y0,
                           int16_t x1, int16_t y1) {
        beams.push_back({x0, x1, y0, y0});
        beams.push_back({x1, x1, y0, y1});
        beams.push_back({x0, x1, y1, y1});
        beams.push_back({x0, x0, y0, y1});
    }
    using Vertices = std::vector<Point>;
};

TEST_F(BeamFaces, SillPanelsOfARectangleWithASillAcross) {
    AddSillBox(1, 1, 5, 3);
    AddSill(3, 1, 3, 3);
    AddSill(5, 2, 7, 2);  // leaves the network and ends free
    geometry::NetworkSegments network;
    const auto rings = geometry::BuildOutline(0, network);
    EXPECT_EQ(Normalised(rings), (std::vector<Vertices>{{{1, 1}, {3, 1}, {3, 3}, {1, 3}},
                                                        {{3, 1}, {5, 1}, {5, 3}, {3, 3}}}));
    for (const geometry::Ring& ring : rings) EXPECT_GT(geometry::Area(ring), 0);
    // The free sill belongs to no panel but is handed back, with its place among the sills.
    ASSERT_FALSE(network.segments.empty());
    EXPECT_EQ(network.segments.back(), (Segment{{5, 2}, {7, 2}}));
    EXPECT_EQ(network.sources.back(), 5);
    EXPECT_EQ(network.segments.size(), network.sources.size());
    EXPECT_TRUE(markers_.empty());
}

// Sills round five rooms in a plus whose middle room has its corners on the outline: a slab
// panel per room.
TEST_F(BeamFaces, SillPanelsOfACrossRoundAMiddleRoom) {
    // The outline, then the middle room's sills.
    const std::vector<Point> outline{{3, 1}, {5, 1}, {5, 3}, {7, 3}, {7, 5}, {5, 5},
                                     {5, 7}, {3, 7}, {3, 5}, {1, 5}, {1, 3}, {3, 3}};
    for (size_t k = 0; k < outline.size(); ++k) {
        const Point a = outline[k], b = outline[(k + 1) % outline.size()];
        AddSill(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x),
                static_cast<int16_t>(b.y));
    }
    AddSillBox(3, 3, 5, 5);
    geometry::NetworkSegments network;
    const auto panels = geometry::BuildOutline(0, network);
    EXPECT_EQ(Normalised(panels), (std::vector<Vertices>{{{3, 1}, {5, 1}, {5, 3}, {3, 3}},
                                                         {{1, 3}, {3, 3}, {3, 5}, {1, 5}},
                                                         {{3, 3}, {5, 3}, {5, 5}, {3, 5}},
                                                         {{5, 3}, {7, 3}, {7, 5}, {5, 5}},
                                                         {{3, 5}, {5, 5}, {5, 7}, {3, 7}}}));
    for (const geometry::Ring& panel : panels) EXPECT_GT(geometry::Area(panel), 0);
    EXPECT_TRUE(markers_.empty());
}

TEST_F(BeamFaces, IslandDroppedAsSlabPanelAndAHoleAsRegion) {
    AddSillBox(1, 1, 7, 7);
    AddSillBox(3, 3, 5, 5);
    geometry::NetworkSegments network;
    const auto panels = geometry::BuildOutline(0, network);
    EXPECT_EQ(Normalised(panels), (std::vector<Vertices>{{{1, 1}, {7, 1}, {7, 7}, {1, 7}}}));

    geometry::BeamNetworkInput input;
    AddBeamBox(input.designBeams, 1, 1, 7, 7);
    AddBeamBox(input.designBeams, 3, 3, 5, 5);
    const auto regions = geometry::OutlineRegions(1, input, network);
    ASSERT_EQ(regions.size(), 2u);
    std::vector<double> areas;
    for (const geometry::Region& region : regions) areas.push_back(geometry::Area(region));
    std::sort(areas.begin(), areas.end());
    // In grid-index units (areas in 1e-12 of the polygon unit's square metres, summed in
    // single-precision coordinates) the island's own face is 4 and the big face 36 less its hole.
    EXPECT_NEAR(areas[0] * 1e12, 4, 1e-4);
    EXPECT_NEAR(areas[1] * 1e12, 32, 1e-4);
    for (const geometry::Region& region : regions) {
        if (region.rings.size() == 2) {
            EXPECT_EQ(geometry::PointIn({4, 4}, region), -1);  // in the hole
            EXPECT_EQ(geometry::PointIn({2, 2}, region), 1);
        }
    }
}

// A room and a triangle beside it, the triangle holding a smaller one of members that hangs
// from the corner the two share: the outside of the small triangle is a hole of the big one,
// though the node it starts from lies on the room's edge too. Drawn as it stands and mirrored.
TEST_F(BeamFaces, TriangleHangingFromASharedCornerIsAHoleOfTheFaceItLiesIn) {
    for (const int16_t mirror : {0, 1}) {
        SCOPED_TRACE(mirror ? "mirrored" : "as drawn");
        auto x = [mirror](int16_t v) { return static_cast<int16_t>(mirror ? 10 - v : v); };
        auto at = [&x](int16_t v, int16_t y) { return Point{x(v), y}; };
        geometry::BeamNetworkInput input;
        // The shared side, the room's sides, the big triangle's slope, then the small one.
        for (const auto& [a, b] : std::vector<std::pair<Point, Point>>{{at(4, 3), at(4, 8)},
                                                                       {at(3, 3), at(7, 3)},
                                                                       {at(4, 8), at(7, 3)},
                                                                       {at(3, 3), at(3, 8)},
                                                                       {at(3, 8), at(4, 8)},
                                                                       {at(5, 6), at(5, 5)},
                                                                       {at(4, 8), at(5, 6)},
                                                                       {at(4, 8), at(5, 5)}})
            input.designBeams.push_back({static_cast<int16_t>(a.x), static_cast<int16_t>(b.x),
                                         static_cast<int16_t>(a.y), static_cast<int16_t>(b.y)});
        geometry::NetworkSegments network;
        const auto regions = geometry::OutlineRegions(1, input, network);
        ASSERT_EQ(regions.size(), 3u);
        std::vector<double> areas;
        for (const geometry::Region& region : regions)
            areas.push_back(geometry::Area(region) * 1e12);
        std::sort(areas.begin(), areas.end());
        // The small triangle, the room, the big triangle less the small one.
        const std::vector<double> expected{0.5, 5, 7};
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(areas[k], expected[k], 1e-4);
    }
}

TEST_F(BeamFaces, ColumnOnABeamCutsIt) {
    AddSillBox(1, 1, 3, 3);
    AddColumn(0, 2, 1);
    const int16_t deleted = AddColumn(0, 2, 3);
    core::plan().ColumnTable[0][deleted].Deleted = -1;
    geometry::NetworkSegments network;
    const auto panels = geometry::BuildOutline(0, network);
    // The slab panel drops the node as collinear ...
    EXPECT_EQ(Normalised(panels), (std::vector<Vertices>{{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}));
    EXPECT_EQ(network.segments.size(), 5u);  // the bottom sill in two, the top one whole

    // ... the regions keep it.
    geometry::BeamNetworkInput input;
    AddBeamBox(input.designBeams, 1, 1, 3, 3);
    AddColumn(1, 2, 1);
    const auto regions = geometry::OutlineRegions(1, input, network);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(Normalised(regions[0].rings),
              (std::vector<Vertices>{{{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}}}));
}

TEST_F(BeamFaces, DummyRoofBeamSplitWhereTheJoistSpanChanges) {
    AddBeam(5, core::beam_kind::kDummyRoof, 4, 1, 1, 1);  // stored backwards
    AddBeam(5, core::beam_kind::kDummyRoof, 1, 1, 3, 3);  // oblique: passed over
    geometry::BeamNetworkInput input;
    // Span 10 left of x = 2, 20 beyond.
    input.joistSpan = [](int32_t hx, int32_t) -> int16_t { return hx < 4 ? 10 : 20; };
    const geometry::NetworkSegments network = geometry::CollectBeamSegments(5, 0, input);
    EXPECT_EQ(network.segments, (std::vector<Segment>{{{1, 1}, {2, 1}}, {{2, 1}, {4, 1}}}));
    EXPECT_EQ(network.sources, (std::vector<int16_t>{10, 20}));
    EXPECT_EQ(markers_, std::vector<int32_t>{geometry::hook_markers::kUnexpected});
    // Not on a storey level: dummy roof beams are not collected there.
    AddBeam(2, core::beam_kind::kDummyRoof, 1, 1, 4, 1);
    EXPECT_TRUE(geometry::CollectBeamSegments(2, 0, input).segments.empty());
    // The slab variant takes sills on level 0 only.
    AddBeam(1, core::beam_kind::kSill, 1, 1, 4, 1);
    EXPECT_TRUE(geometry::CollectBeamSegments(1, 1, input).segments.empty());
}

// Every region is a face of the network: no member bounding faces runs through it, and
// together the regions cover what the network encloses once. Members running inside the
// outline from one point of it to another (a chevron from a column on a side to the ends of a
// beam, obliques from a corner or from the corners of a stem, the sides of a middle room whose
// corners lie on the outline) must bound the faces on both their sides, not be taken for an
// outline of their own.
TEST_F(BeamFaces, RegionsAreTheFacesOfTheNetwork) {
    struct Case {
        const char* what;
        std::vector<geometry::MemberEnds> beams;  // {x1, x2, y1, y2}
        std::vector<Point> columns;
        double area;  // enclosed by the network, in grid cells
    };
    const Case cases[] = {
        {"a chevron from a column on a side to both ends of a beam across",
         {{5, 8, 7, 7},
          {5, 5, 4, 7},
          {5, 8, 4, 4},
          {8, 8, 4, 7},
          {6, 6, 4, 7},
          {5, 6, 6, 4},
          {6, 5, 7, 6}},
         {{5, 6}, {6, 4}, {6, 7}, {8, 4}},
         9},
        {"obliques from a corner, one through a grid point of the beam between two rooms",
         {{6, 6, 2, 4},
          {6, 8, 4, 4},
          {8, 8, 2, 4},
          {4, 9, 2, 2},
          {4, 9, 1, 1},
          {9, 9, 1, 2},
          {4, 4, 1, 2},
          {9, 6, 1, 2},
          {9, 7, 1, 3}},
         {{9, 1}, {6, 2}, {7, 3}},
         9},
        {"obliques from the corners of a stem to a corner of the bar",
         {{4, 8, 5, 5},
          {5, 5, 2, 5},
          {5, 6, 2, 2},
          {6, 6, 2, 5},
          {4, 4, 5, 6},
          {4, 8, 6, 6},
          {8, 8, 5, 6},
          {5, 8, 5, 6},
          {6, 8, 5, 6}},
         {{5, 5}, {8, 6}, {6, 5}, {7, 6}},
         7},
        {"a cross whose middle room has its corners on the outline",
         {{3, 5, 1, 1},
          {5, 5, 1, 3},
          {5, 7, 3, 3},
          {7, 7, 3, 5},
          {5, 7, 5, 5},
          {5, 5, 5, 7},
          {3, 5, 7, 7},
          {3, 3, 5, 7},
          {1, 3, 5, 5},
          {1, 1, 3, 5},
          {1, 3, 3, 3},
          {3, 3, 1, 3},
          {3, 5, 3, 3},
          {5, 5, 3, 5},
          {3, 5, 5, 5},
          {3, 3, 3, 5}},
         {},
         20},
        {"rooms meeting at a corner, a building apart and a room round an island",
         {{1, 3, 1, 1},  {3, 3, 1, 3},   {1, 3, 3, 3},   {1, 1, 1, 3},   {3, 5, 3, 3},
          {5, 5, 3, 5},  {3, 5, 5, 5},   {3, 3, 3, 5},   {8, 10, 1, 1},  {10, 10, 1, 3},
          {8, 10, 3, 3}, {8, 8, 1, 3},   {1, 7, 8, 8},   {7, 7, 8, 14},  {1, 7, 14, 14},
          {1, 1, 8, 14}, {3, 5, 10, 10}, {5, 5, 10, 12}, {3, 5, 12, 12}, {3, 3, 10, 12},
          {3, 4, 3, 4}},
         {},
         48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const Point& p : c.columns)
            AddColumn(1, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        geometry::BeamNetworkInput input;
        input.designBeams = c.beams;
        geometry::NetworkSegments network;
        const auto regions = geometry::OutlineRegions(1, input, network);
        EXPECT_EQ(network.scale, 1);
        double total = 0;
        for (const geometry::Region& region : regions) {
            const double area = geometry::Area(region) * 1e12;
            EXPECT_GT(area, 0);
            total += area;
            // In doubled coordinates the middle of every member is a grid point.
            std::vector<geometry::Ring> doubled;
            for (const geometry::Ring& ring : region.rings) {
                std::vector<Point> points = ring.points;
                for (Point& p : points) p = {2 * p.x, 2 * p.y};
                doubled.push_back(geometry::MakeRing(std::move(points)));
            }
            const geometry::Region set = geometry::MakeRegion(std::move(doubled));
            // Members ending free inside a face (pruned before the faces are traced) may.
            for (const Segment& s : geometry::PruneDanglingSegments(network.segments)) {
                const Point middle{s.start.x + s.end.x, s.start.y + s.end.y};
                EXPECT_NE(geometry::PointIn(middle, set), 1)
                    << "the member (" << s.start.x << ", " << s.start.y << ")-(" << s.end.x << ", "
                    << s.end.y << ") runs through a region";
            }
        }
        EXPECT_NEAR(total, c.area, 1e-4);
    }
}

TEST_F(BeamFaces, AChevronAcrossARoomMakesThreeTriangles) {
    geometry::BeamNetworkInput input;
    input.designBeams = {{5, 8, 7, 7}, {5, 5, 4, 7}, {5, 8, 4, 4}, {8, 8, 4, 7},
                         {6, 6, 4, 7}, {5, 6, 6, 4}, {6, 5, 7, 6}};
    for (const Point& p : {Point{5, 6}, Point{6, 4}, Point{6, 7}, Point{8, 4}})
        AddColumn(1, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
    geometry::NetworkSegments network;
    std::vector<geometry::Ring> rings;
    for (const geometry::Region& region : geometry::OutlineRegions(1, input, network)) {
        ASSERT_EQ(region.rings.size(), 1u);
        rings.push_back(region.rings[0]);
    }
    EXPECT_EQ(Normalised(rings), (std::vector<Vertices>{{{5, 4}, {6, 4}, {5, 6}},
                                                        {{6, 4}, {6, 7}, {5, 6}},
                                                        {{6, 4}, {8, 4}, {8, 7}, {6, 7}},
                                                        {{5, 6}, {6, 7}, {5, 7}}}));
}

}  // namespace
}  // namespace geometry_test
