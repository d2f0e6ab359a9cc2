// The line, face and outline operations on values, and the crossing test taken from the
// options alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/boolean.h"
#include "geometry/faces.h"
#include "geometry/lines.h"
#include "geometry/outlines.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using geometry::BooleanOptions;
using geometry::Region;
using geometry::Segment;
using Vertices = std::vector<Point>;

class ValueForms : public GeometryTest {};

// A square of side 10 mm and a triangle whose corner lies 0.28 mm off the square's corner:
// their union differs between the exact crossing test and the tolerant one (half a millimetre).
const geometry::Ring kLeftSquare = geometry::Rectangle(0, 0, 10000, 10000);
const geometry::Ring kNearShape =
    geometry::MakeRing({{10200, 10200}, {20000, 5000}, {20000, 20000}});

TEST_F(ValueForms, ClippingInBothCrossingTests) {
    struct Case {
        const char* what;
        geometry::Ring ring;
        Segment line;
        int16_t side;
        double area;  // m2 of the part kept
        double band;  // m2 of the part between the perpendiculars at x = 2 and x = 8
    };
    const geometry::Ring uShape = geometry::MakeRing(
        {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    const Case cases[] = {
        {"a square cut through its middle, left part",
         geometry::Rectangle(0, 0, 10, 10),
         {{5, 2}, {5, 3}},
         geometry::kLeftSide,
         50e-12,
         60e-12},
        {"the same, right part",
         geometry::Rectangle(0, 0, 10, 10),
         {{5, 2}, {5, 3}},
         geometry::kRightSide,
         50e-12,
         60e-12},
        {"a line beside the square keeps all of it",
         geometry::Rectangle(0, 0, 10, 10),
         {{20, 0}, {20, 1}},
         geometry::kLeftSide,
         100e-12,
         60e-12},
        {"a line beside the square keeps nothing on its far side",
         geometry::Rectangle(0, 0, 10, 10),
         {{20, 0}, {20, 1}},
         geometry::kRightSide,
         0,
         60e-12},
        {"a U cut across its arms keeps the ring with the lowest start",
         uShape,
         {{0, 15}, {1, 15}},
         geometry::kLeftSide,
         50e-12,
         120e-12},
        {"a triangle cut obliquely",
         geometry::MakeRing({{0, 0}, {4000, 0}, {0, 3000}}),
         {{1000, 0}, {0, 1000}},
         geometry::kRightSide,
         5.5e-6,
         17977.5e-12},
        {"a square cut 0.3 mm inside its side",
         kLeftSquare,
         {{9700, 0}, {9700, 1}},
         geometry::kLeftSide,
         97e-6,
         60000e-12},
    };
    for (const Case& c : cases) {
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (tolerant ? ", tolerant" : ", exact"));
            SetUp();
            const BooleanOptions options{.tolerant = tolerant};
            const geometry::Ring clipped = geometry::ClippedByLine(c.ring, c.line, c.side, options);
            EXPECT_NEAR(geometry::Area(clipped), c.area, 1e-6 * c.area);  // float metres

            // The band: the crossings of the triangle's hypotenuse at x = 2 and x = 8 round to
            // grid points, which moves its area by under two square units.
            const Segment strip{{2, 5}, {8, 5}};
            const geometry::Ring band = geometry::ClipToSegmentStrip(strip, c.ring, options);
            EXPECT_NEAR(geometry::Area(band), c.band, 2e-12 + 1e-6 * c.band);
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

// The operations take the crossing test from their options only: a call with the other test
// just before, whose results the operations may keep, changes nothing.
TEST_F(ValueForms, TheCrossingTestComesFromTheOptionsAlone) {
    // The shapes tell the two tests apart.
    ASSERT_NE(
        geometry::Boolean(kLeftSquare, kNearShape, geometry::kBooleanUnion, {}),
        geometry::Boolean(kLeftSquare, kNearShape, geometry::kBooleanUnion, {.tolerant = true}));
    for (const bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant ? "tolerant" : "exact");
        const BooleanOptions options{.tolerant = tolerant};
        const BooleanOptions other{.tolerant = !tolerant};
        for (const int16_t mode : {geometry::kBooleanUnion, geometry::kBooleanIntersection,
                                   geometry::kBooleanDifference}) {
            SCOPED_TRACE(mode);
            SetUp();
            const Region alone = geometry::Boolean(kLeftSquare, kNearShape, mode, options);
            SetUp();
            (void)geometry::Boolean(kLeftSquare, kNearShape, mode, other);
            EXPECT_EQ(geometry::Boolean(kLeftSquare, kNearShape, mode, options), alone);
        }
    }
}

// A ring simplified on its own takes the box of the vertices it keeps; simplified as the rings
// of a region are, it keeps its own.
TEST_F(ValueForms, SimplifiedRingsAndTheirBoxes) {
    struct Case {
        const char* what;
        Vertices ring;
        Vertices kept;
        geometry::Box ownBox;
    };
    const Case cases[] = {
        {"collinear vertices between the corners",
         {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 4}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {0, 0, 10, 10}},
        {"a spike up the left side and back",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 15}, {0, 5}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const geometry::Ring ring = geometry::MakeRing(c.ring);
        const geometry::Ring alone = geometry::SimplifiedWithItsBox(ring);
        EXPECT_EQ(alone.points, c.kept);
        EXPECT_EQ(alone.box, c.ownBox);
        EXPECT_EQ(geometry::Simplified(ring), (geometry::Ring{c.kept, ring.box}));
    }
}

// A closed ring of the points without its collinear vertices: P1 first, the box that of the
// vertices kept.
TEST_F(ValueForms, RingsWithoutCollinearVertices) {
    const struct {
        const char* what;
        Vertices points;
        Vertices kept;  // the vertices the ring keeps, P1 first
    } cases[] = {
        {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"collinear vertices on a side and at P1",
         {{5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}},
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"a repeated vertex",
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"an oblique run", {{0, 0}, {10, 10}, {20, 20}, {0, 20}}, {{0, 0}, {20, 20}, {0, 20}}},
        // The spike's tip goes, and the box shrinks to the vertices kept.
        {"a spike out of a side",
         {{0, 0}, {10, 0}, {10, 10}, {10, 15}, {10, 5}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 5}, {0, 10}}},
        {"a triangle", {{0, 0}, {7, 1}, {2, 9}}, {{0, 0}, {7, 1}, {2, 9}}},
        {"no points", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const geometry::Ring ring =
            geometry::WithoutCollinearVertices(geometry::MakeRing(c.points));
        EXPECT_EQ(ring.points, c.kept);
        EXPECT_EQ(ring.box, geometry::BoxOf(c.kept));
    }
}

// The order the slab report and the joist-panel drawing list a ring's vertices in: the last
// vertex, then the others from P1 until that point comes round again.
TEST_F(ValueForms, VerticesListedFromTheLast) {
    const struct {
        Vertices ring, listed;
    } cases[] = {
        {{}, {}},
        {{{1, 1}}, {{1, 1}}},
        {{{1, 1}, {2, 1}, {2, 2}}, {{2, 2}, {1, 1}, {2, 1}}},
        // A vertex equal to the last ends the list there.
        {{{1, 1}, {2, 2}, {2, 1}, {2, 2}}, {{2, 2}, {1, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry::VerticesFromLast(geometry::MakeRing(c.ring)), c.listed);
}

TEST_F(ValueForms, ChainingIntoOneRing) {
    struct Case {
        const char* what;
        std::vector<Segment> edges;
        Vertices ring;
        bool shortChain;  // reported as internal error 10854
    };
    const Case cases[] = {
        {"a triangle given out of order, from its lowest start",
         {{{5, 5}, {0, 5}}, {{0, 0}, {5, 0}}, {{5, 0}, {5, 5}}, {{0, 5}, {0, 0}}},
         {{0, 0}, {5, 0}, {5, 5}, {0, 5}},
         false},
        {"no edges", {}, {}, false},
        {"an edge and its way back", {{{0, 0}, {5, 0}}, {{5, 0}, {0, 0}}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const geometry::Ring ring = geometry::ChainedRing(c.edges);
        EXPECT_EQ(ring.points, c.ring);
        EXPECT_EQ(ring.box, geometry::BoxOf(c.ring));
        const std::vector<std::string> boxes =
            c.shortChain ? std::vector<std::string>{Fatal(10854)} : std::vector<std::string>{};
        EXPECT_EQ(Boxes(), boxes);
    }
}

TEST_F(ValueForms, FacesRegionsAndNestedRings) {
    // Two rooms side by side, an island in the left one and a loose end.
    std::vector<Segment> segments;
    for (const Segment& s : std::vector<Segment>{{{0, 0}, {4, 0}},
                                                 {{4, 0}, {8, 0}},
                                                 {{8, 0}, {8, 4}},
                                                 {{8, 4}, {4, 4}},
                                                 {{4, 4}, {0, 4}},
                                                 {{0, 4}, {0, 0}},
                                                 {{4, 0}, {4, 4}},
                                                 {{1, 1}, {2, 1}},
                                                 {{2, 1}, {2, 2}},
                                                 {{2, 2}, {1, 2}},
                                                 {{1, 2}, {1, 1}},
                                                 {{5, 1}, {6, 2}}})
        segments.push_back(s);
    geometry::NetworkSegments network;
    network.segments = segments;
    network.sources.assign(segments.size(), 0);

    const std::vector<geometry::Ring> faces = geometry::NetworkFaceRings(network);
    for (const geometry::Ring& face : faces) EXPECT_EQ(face.box, geometry::BoxOf(face.points));

    const std::vector<geometry::Region> regions = geometry::GroupRingsIntoRegions(faces);
    // The rooms' faces, the left one with the island cut out, and the island: 16 - 1, 16, 1.
    std::vector<double> areas;
    for (const Region& r : regions) areas.push_back(geometry::Area(r) * 1e12);
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 1, 1e-6);  // float metres
    EXPECT_NEAR(areas[1], 15, 1e-6);
    EXPECT_NEAR(areas[2], 16, 1e-6);

    std::vector<geometry::Ring> kept = faces;
    geometry::DropNestedRings(kept);
    // The island's rings lie inside the left room's and go; the rooms' faces stay.
    ASSERT_EQ(kept.size(), 2u);
    for (const geometry::Ring& r : kept) EXPECT_NEAR(geometry::Area(r) * 1e12, 16, 1e-6);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ValueForms, ContoursPlacedOrNot) {
    // Two rooms and a room apart, a diagonal across one, a loose end outside.
    std::vector<Segment> list;
    for (const auto& [x0, y0, x1, y1] :
         std::vector<std::array<int32_t, 4>>{{1, 1, 3, 3}, {3, 1, 5, 3}, {8, 1, 9, 2}}) {
        list.push_back({{x0, y0}, {x1, y0}});
        list.push_back({{x1, y0}, {x1, y1}});
        list.push_back({{x1, y1}, {x0, y1}});
        list.push_back({{x0, y1}, {x0, y0}});
    }
    list.push_back({{1, 1}, {3, 3}});
    list.push_back({{9, 2}, {11, 2}});
    const geometry::GridPlacer place = [](const Point& g) { return Point{g.x * 1000, g.y * 910}; };
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed" : "in grid indices");
        SetUp();
        std::vector<Segment> left = list;
        const Region region = geometry::TraceContourRegion(left, placed ? place : nullptr);
        EXPECT_TRUE(left.empty());  // the loose end went with the pruning after the last ring
        // The two rooms' outline and the room apart; placed, the outline loses the vertices
        // between the rooms.
        std::vector<size_t> sizes;
        for (const geometry::Ring& r : region.rings) sizes.push_back(r.points.size());
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (placed ? std::vector<size_t>{4, 4} : std::vector<size_t>{4, 6}));
        for (const geometry::Ring& r : region.rings) EXPECT_EQ(r.box, geometry::BoxOf(r.points));
        EXPECT_EQ(region.box, geometry::BoxOf(region.rings));
    }
}

}  // namespace
}  // namespace geometry_test
