// Random wall and sill networks on a small grid, with repeated, reversed, zero-length and
// crossing members mixed in: the outline and face builds must end, and what they return must
// be well formed.
#include <gtest/gtest.h>

#include <random>

#include "plan_geometry/beam_network.h"
#include "geometry/lines.h"
#include "geometry/region.h"
#include "plan_geometry/storey_outlines.h"
#include "geometry/point_tests.h"
#include "plan_geometry/tests/plan_fixture.h"

namespace geometry_test {
namespace {

class RandomNetworks : public PlanGeometryTest {};

TEST_F(RandomNetworks, BuildsEndWithWellFormedRings) {
    std::mt19937 random(20261216);
    auto index = [&random] { return static_cast<int16_t>(1 + random() % 6); };
    for (int round = 0; round < 150; ++round) {
        SetUp();
        const int members = 4 + static_cast<int>(random() % 14);
        for (int k = 0; k < members; ++k) {
            int16_t x1 = index(), y1 = index(), x2 = index(), y2 = index();
            // Mostly along grid lines, like real walls and sills.
            if (random() % 4 != 0) (random() % 2 == 0 ? x2 : y2) = (random() % 2 == 0 ? x1 : y1);
            if (random() % 2 == 0) {
                AddBearingWall(1, x1, y1, x2, y2);
            } else {
                AddWall(1, x1, y1, x2, y2, static_cast<int16_t>(random() % 3 == 0));
            }
            AddBeam(0, core::beam_kind::kSill, x1, y1, x2, y2);
        }
        const int16_t column = AddColumn(1, index(), index());
        geometry::BuildStoreyOutlines(static_cast<int16_t>(round % 2));

        for (const geometry::Ring& ring : geometry::StoreyOutlines()[0].rings) {
            EXPECT_GE(ring.points.size(), 3u) << "round " << round;
            EXPECT_GE(geometry::Area(ring), 0) << "round " << round;
        }
        const int16_t cls = OutlineClass(1, column);
        EXPECT_TRUE(cls >= 0 && cls <= 2) << "round " << round;

        geometry::NetworkSegments network;
        for (const geometry::Ring& ring : geometry::BuildOutline(0, network))
            EXPECT_GE(ring.points.size(), 3u) << "round " << round;
        EXPECT_EQ(network.segments.size(), network.sources.size());

        // The same members as design beams: every region starts with a counter-clockwise ring
        // and its holes run clockwise.
        geometry::BeamNetworkInput input;
        const auto& sills = core::plan().BeamTable[0];
        for (int16_t e = 0; e < core::plan().BeamCount[0]; ++e)
            input.designBeams.push_back(
                {sills[e].StartX, sills[e].EndX, sills[e].StartY, sills[e].EndY});
        for (const geometry::Region& region : geometry::OutlineRegions(1, input, network)) {
            const auto& members = region.rings;
            ASSERT_FALSE(members.empty());
            EXPECT_GT(geometry::Area(members[0]), 0) << "round " << round;
            for (size_t k = 1; k < members.size(); ++k)
                EXPECT_LT(geometry::Area(members[k]), 0) << "round " << round;
        }
    }
}

// A convex polygon cut by a line falls into one piece on each side whose areas add up to the
// whole (up to the rounding of the crossing points).
TEST_F(RandomNetworks, ConvexClipsAddUp) {
    std::mt19937 random(7);
    auto coordinate = [&random] { return static_cast<int32_t>(random() % 2000001) - 1000000; };
    for (int round = 0; round < 300; ++round) {
        Point a{coordinate(), coordinate()}, b{coordinate(), coordinate()},
            c{coordinate(), coordinate()};
        if (geometry::QorAnaccw64(a, b, c) == 0) continue;
        if (geometry::QorAnaccw64(a, b, c) < 0) std::swap(b, c);
        const geometry::Ring triangle = geometry::MakeRing({a, b, c});
        const geometry::Segment line{{coordinate(), coordinate()}, {coordinate(), coordinate()}};
        if (line.start == line.end) continue;
        const geometry::Ring left = geometry::ClippedByLine(triangle, line, geometry::kLeftSide);
        const geometry::Ring right = geometry::ClippedByLine(triangle, line, geometry::kRightSide);
        const double whole = geometry::Area(triangle);
        const double sum = geometry::Area(left) + geometry::Area(right);
        EXPECT_NEAR(sum, whole, 1e-5 + 1e-6 * whole) << "round " << round;
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace geometry_test
