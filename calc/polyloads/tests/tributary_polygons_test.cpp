// Tributary polygons of the members supporting a partition: strips along the members parallel
// to the joists, the rest shared half-way between the members across them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "calc/polyloads/tributary_polygons.h"
#include "core/message_log.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace {

using geometry::Point;
using geometry::Segment;

// Hands small partitions to BuildTributaryPolygons and compares what arrives in the shared
// load-area list with areas worked out by hand. The helpers turn a ring and its member references
// into edge lists and a region, SetUp provides the members those references name, and each test
// chooses the joist spacing before it divides. The list grows with every division, so a test that
// divides twice resets it in between. In the expected values code 10 marks the strips along
// members parallel to the joists, and the other areas carry the joist direction, 0 or 1. The
// random tests compare only the total and the union with the panel.
constexpr int16_t kTributaryLevel = 1;
constexpr int16_t kTributaryFloor = 1024;
// Coordinates are whole millionths of a metre, so an int32_t reaches about 2147 m.
constexpr int32_t kTributaryMetre = 1000000;

// A partition from its outer ring (counter-clockwise) and members lying inside it.
struct TributaryPartition {
    calc::PartitionEdges edges;
    geometry::Region region;
};

// (member, side, division code) -> area in m2 of what the load-area list holds.
using TributaryAreaKey = std::tuple<int16_t, int16_t, int16_t>;

class TributaryTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        // All twelve beams lie at the same place on the grid. The rectangle tests take their
        // geometry from the partition's edges and need the beams only as valid references.
        for (int k = 0; k < 12; ++k)
            AddDesignBeam(kTributaryLevel, 1, 1, 2, 1);  // references 0..11
        // Built after the beams so that it takes them in.
        BuildMatrix();
    }

    // The spacings are global settings and stay in force until the next call, which also sets the
    // rafter spacing back to 0 unless one is given.
    static void Spacing(float joists, float rafters = 0) {
        core::general().JoistSpacing = joists;
        core::general().RafterSpacing = rafters;
    }

    // Ring points in metres; refs per ring edge (edge k from point k to k + 1).
    static TributaryPartition Partition(
        const std::vector<std::pair<double, double>>& ring, const std::vector<int16_t>& refs,
        const std::vector<std::pair<Segment, int16_t>>& inner = {}) {
        std::vector<Point> points;
        for (const auto& [x, y] : ring) points.push_back(Micro(x, y));
        return PartitionOf(points, refs, inner);
    }
    static TributaryPartition PartitionOf(
        const std::vector<Point>& points, const std::vector<int16_t>& refs,
        const std::vector<std::pair<Segment, int16_t>>& inner = {}) {
        TributaryPartition p;
        // Entry 0 of the three parallel lists is a filler, because edges are counted from 1. The
        // lists must keep the same length.
        p.edges.Edges.push_back({});
        p.edges.GridEdges.push_back({});
        p.edges.MemberRefs.push_back(0);
        for (std::size_t k = 0; k < points.size(); ++k) {
            // The remainder closes the ring: with four points the last edge runs from point 3 back
            // to point 0.
            p.edges.Edges.push_back({points[k], points[(k + 1) % points.size()]});
            // The grid edges stay zero here; the two-way test fills them in itself.
            p.edges.GridEdges.push_back({});
            // There must be a reference for every ring point; -1 stands for an edge without a
            // member.
            p.edges.MemberRefs.push_back(refs[k]);
        }
        // Edges 1 to OuterCount are the ring, and the inner members follow them up to Count. A
        // square with two inner members has OuterCount 4 and Count 6.
        p.edges.OuterCount = static_cast<int32_t>(points.size());
        for (const auto& [segment, ref] : inner) {
            p.edges.Edges.push_back(segment);
            p.edges.GridEdges.push_back({});
            p.edges.MemberRefs.push_back(ref);
        }
        p.edges.Count = static_cast<int32_t>(p.edges.Edges.size()) - 1;
        // Only the ring bounds the region; inner members do not cut it.
        p.region = geometry::MakeRegion({geometry::MakeRing(points)});
        return p;
    }
    static Point Micro(double x, double y) {
        // Rounding and not truncating: a product that falls just short of a whole number would
        // otherwise lose a unit, and edges meant to meet would not.
        return {static_cast<int32_t>(std::lround(x * kTributaryMetre)),
                static_cast<int32_t>(std::lround(y * kTributaryMetre))};
    }
    static Segment MicroSegment(double x0, double y0, double x1, double y1) {
        return {Micro(x0, y0), Micro(x1, y1)};
    }

    static std::map<TributaryAreaKey, double> Areas() {
        std::map<TributaryAreaKey, double> areas;
        const auto& t = calc::polyLoads();
        for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
            const auto& r = t.LoadAreaList[k];
            for (int side = -1; side <= 1; ++side) {
                // Sides -1, 0 and 1 are stored at indices 0, 1 and 2.
                const geometry::Region& set = r.SideAreas[side + 1];
                // Empty sides get no key, so that ExpectAreas can compare the number of entries;
                // records with the same key are added together.
                if (!set.empty())
                    areas[{r.MemberRef, static_cast<int16_t>(side), r.DivisionCode}] +=
                        geometry::Area(set);
            }
        }
        return areas;
    }
    static void ExpectAreas(const std::map<TributaryAreaKey, double>& expected) {
        const auto got = Areas();
        // The size check catches areas nobody expected, which the loop over the expected keys
        // would not see.
        EXPECT_EQ(got.size(), expected.size());
        for (const auto& [key, area] : expected) {
            const auto it = got.find(key);
            if (it == got.end()) {
                // A missing area is reported without ending the loop, so one run shows all the
                // differences.
                ADD_FAILURE() << "no area for member " << std::get<0>(key) << " side "
                              << std::get<1>(key) << " code " << std::get<2>(key);
                continue;
            }
            EXPECT_NEAR(it->second, area, 1e-6) << "member " << std::get<0>(key) << " side "
                                                << std::get<1>(key) << " code " << std::get<2>(key);
        }
    }
    // Sum of every area held, and the area of their union.
    static void TotalAndUnion(double& total, double& united) {
        total = 0;
        geometry::Region all;
        const auto& t = calc::polyLoads();
        for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
            for (const geometry::Region& set : t.LoadAreaList[k].SideAreas) {
                if (set.empty()) continue;
                total += geometry::Area(set);
                // Where areas overlap, the union stays smaller than the total. Both equal to the
                // panel's area means it is covered once and without gaps.
                all = geometry::Boolean(all, set, geometry::kBooleanUnion);
            }
        }
        united = geometry::Area(all);
    }
};

// The 3.6 m x 2.7 m rectangle with one member on each side: 0 bottom, 1 right, 2 top, 3 left.
const std::vector<std::pair<double, double>> kTributaryRectangle{
    {0, 0}, {3.6, 0}, {3.6, 2.7}, {0, 2.7}};

TEST_F(TributaryTest, RectangleWithJoistsAlongXGivesStripsToTheHorizontalMembers) {
    Spacing(0.3f);
    TributaryPartition p = Partition(kTributaryRectangle, {0, 1, 2, 3});
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {});
    // Each strip is half a spacing wide, 0.15 m. Between them 2.7 - 0.3 = 2.4 m of height remains,
    // shared at mid-width, 1.8 m to each side member; together 2 x 0.54 + 2 x 4.32 = 9.72 m2, the
    // whole rectangle. Side 1 is the left of a member seen along rising x or y: above the bottom
    // member, and towards the inside for the right one.
    ExpectAreas({{{0, 1, 10}, 3.6 * 0.15},
                 {{2, -1, 10}, 3.6 * 0.15},
                 {{3, -1, 0}, 1.8 * 2.4},
                 {{1, 1, 0}, 1.8 * 2.4}});
    EXPECT_NEAR(geometry::Area(p.region), 3.6 * 2.7, 1e-6);  // the region is not changed
}

TEST_F(TributaryTest, RectangleWithJoistsAlongYGivesStripsToTheVerticalMembers) {
    Spacing(0.3f);
    TributaryPartition p = Partition(kTributaryRectangle, {0, 1, 2, 3});
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 1, p.region, kTributaryFloor, {});
    // The same rule turned by a quarter: the strips stand along the vertical members, and the
    // remaining 3.3 m of width is shared at mid-height, 1.35 m each.
    ExpectAreas({{{3, -1, 10}, 2.7 * 0.15},
                 {{1, 1, 10}, 2.7 * 0.15},
                 {{0, 1, 1}, 3.3 * 1.35},
                 {{2, -1, 1}, 3.3 * 1.35}});
}

TEST_F(TributaryTest, RoofKindsTakeTheRafterSpacingAndNoSpacingLeavesNoStrips) {
    Spacing(0.3f, 0.5f);
    TributaryPartition p = Partition(kTributaryRectangle, {0, 1, 2, 3});
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, 512, {});
    // The strips are now half of the 0.5 m rafter spacing, 0.25 m, and not half of the 0.3 m joist
    // spacing, which leaves 2.7 - 0.5 = 2.2 m between them.
    ExpectAreas({{{0, 1, 10}, 3.6 * 0.25},
                 {{2, -1, 10}, 3.6 * 0.25},
                 {{3, -1, 0}, 1.8 * 2.2},
                 {{1, 1, 0}, 1.8 * 2.2}});

    // Without the reset the second division would add its areas to those of the first.
    calc::ResetPolygonLoads();
    Spacing(0);
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {});
    // With no strips the side members share the full height of 2.7 m.
    ExpectAreas({{{3, -1, 0}, 1.8 * 2.7}, {{1, 1, 0}, 1.8 * 2.7}});
}

TEST_F(TributaryTest, NeighbouringMembersAndFreeEndsNarrowTheStrips) {
    Spacing(0.455f);
    // Two members 0.2 m apart inside a square whose sides carry nothing.
    TributaryPartition p =
        Partition({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {-1, -1, -1, -1},
                  {{MicroSegment(1, 2, 3, 2), 4}, {MicroSegment(1, 2.2, 3, 2.2), 5}});
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {});
    const auto areas = Areas();
    EXPECT_NEAR(areas.at({4, -1, 10}), 2 * 0.2275, 1e-6);
    // Half a spacing is 0.2275 m, but the members are only 0.2 m apart, so on the facing sides
    // each strip ends half-way, at 0.1 m. The outer sides keep the full width.
    EXPECT_NEAR(areas.at({4, 1, 10}), 2 * 0.1, 1e-6);
    EXPECT_NEAR(areas.at({5, -1, 10}), 2 * 0.1, 1e-6);
    EXPECT_NEAR(areas.at({5, 1, 10}), 2 * 0.2275, 1e-6);

    // A free member end 0.1 m above the bottom member, away from it in x.
    calc::ResetPolygonLoads();
    Spacing(0.3f);
    TributaryPartition q = Partition({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 1, 2, 3},
                                     {{MicroSegment(6, 0.1, 6, 1), 4}});
    calc::BuildTributaryPolygons(kTributaryLevel, q.edges, 0, q.region, kTributaryFloor, {});
    // The free end lies at x = 6, outside the 4 m square, and still halves its distance of 0.1 m
    // to 0.05 m: only the distance across the strip counts. The top member has nothing near it and
    // keeps 0.15 m.
    EXPECT_NEAR(Areas().at({0, 1, 10}), 4 * 0.05, 1e-6);
    EXPECT_NEAR(Areas().at({2, -1, 10}), 4 * 0.15, 1e-6);
}

TEST_F(TributaryTest, APieceNextToAnEdgeWithoutMemberGoesWholeToTheOtherMember) {
    Spacing(0.3f);
    TributaryPartition p = Partition(kTributaryRectangle, {-1, 1, 2, 3});
    // Cleared so that the log check at the end sees only what this division writes.
    core::ClearCalcMessages();
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 1, p.region, kTributaryFloor, {});
    // The bottom edge has no member, so its half of the middle piece goes to the top member, which
    // takes the full 2.7 m and not 1.35 m.
    ExpectAreas({{{3, -1, 10}, 2.7 * 0.15}, {{1, 1, 10}, 2.7 * 0.15}, {{2, -1, 1}, 3.3 * 2.7}});
    EXPECT_TRUE(plantest::LogLines().empty());  // the empty piece of the bottom edge is no area
}

TEST_F(TributaryTest, AnObliqueMemberLeavesItsSideToTheLoadAreaList) {
    Spacing(0.3f);
    const auto& plan = core::plan();
    const auto grid = [&plan](int x, int y) {
        const auto& g = plan.GridPointsScaled(x, y);
        return Point{g.x, g.y};
    };
    // Unlike the shared beams of SetUp, this one lies on the grid where the partition's oblique
    // edge runs.
    const int16_t oblique = AddDesignBeam(kTributaryLevel, 5, 1, 4, 3);
    // The trapezoid of grid points (1, 1), (5, 1), (4, 3), (1, 3): 4 x 2 cells less half a cell
    // by two under the oblique side.
    TributaryPartition p =
        PartitionOf({grid(1, 1), grid(5, 1), grid(4, 3), grid(1, 3)}, {0, oblique, 2, 3});
    // The top member's strip ends with the member, at x = 3.64. The sliver from there to the
    // oblique side goes to the oblique member, as the last two terms of its area: 0.1365 -
    // 0.130875 = 0.005625 m2.
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {});
    // Along y from the bottom (t = 0 at grid line 1), the oblique side lies at 4.55 - 0.5 t and
    // the dividing line at 2.73 - 0.25 t; the strips are 0.15 m wide.
    ExpectAreas({{{0, 1, 10}, 3.64 * 0.15 - 0.25 * 0.15 * 0.15},
                 {{2, -1, 10}, 2.73 * 0.15},
                 {{3, -1, 0}, 1.82 * 1.52 - 0.125 * (1.67 * 1.67 - 0.15 * 0.15)},
                 {{oblique, 1, 0},
                  1.82 * 1.52 - 0.125 * (1.67 * 1.67 - 0.15 * 0.15) + 0.91 * 0.15 -
                      0.25 * (1.82 * 1.82 - 1.67 * 1.67)}});
    double total = 0, united = 0;
    TotalAndUnion(total, united);
    // The trapezoid's own area: the mean of its parallel sides times its height of two cells.
    EXPECT_NEAR(total, (3.64 + 2.73) / 2 * 1.82, 1e-5);
}

TEST_F(TributaryTest, APartitionOfFewerThanThreeOuterEdgesGivesNothing) {
    Spacing(0.3f);
    TributaryPartition p = Partition(kTributaryRectangle, {0, 1, 2, 3});
    // The lists still hold all four edges; the lowered count alone makes the partition too small
    // to divide.
    p.edges.OuterCount = 2;
    calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {});
    EXPECT_EQ(calc::polyLoads().LoadAreaCount, 0);
}

TEST_F(TributaryTest, EdgeListsShorterThanTheirCountAreRefused) {
    TributaryPartition p = Partition(kTributaryRectangle, {0, 1, 2, 3});
    // Count still says 4, but the references now end at index 3, so edge 4 has none. The call has
    // to throw and not read past the end.
    p.edges.MemberRefs.pop_back();
    EXPECT_THROW(
        calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 0, p.region, kTributaryFloor, {}),
        core::RunError);
}

TEST(TributaryEdgeCrossings, LinesThroughEdgesAreExtendedBeyondThem) {
    const Segment oblique{{0, 0}, {2000000, 1000000}};
    // The slope is one half, so at x = 4000000, twice the edge's length in x, y is 2000000; below
    // the start, y = -500000 gives x = -1000000.
    EXPECT_EQ(calc::EdgeYAtX(oblique, 4000000), 2000000);
    EXPECT_EQ(calc::EdgeXAtY(oblique, -500000), -1000000);
    // An edge parallel to the line asked for yields 0 even where it lies on that line, so a caller
    // cannot tell this 0 from a real crossing at 0.
    EXPECT_EQ(calc::EdgeYAtX({{5, 0}, {5, 100}}, 5), 0);  // vertical: no single crossing
    EXPECT_EQ(calc::EdgeXAtY({{0, 7}, {100, 7}}, 7), 0);  // horizontal
    EXPECT_EQ(calc::EdgeXAtY({{3, 0}, {3, 100}}, 40), 3);
}

// Random rectangular and L-shaped panels supported on every side: the tributary polygons
// cover the panel, their areas adding up to its area, and none overlaps another.
TEST_F(TributaryTest, OneWayPolygonsTileRandomPanelsSupportedOnAllSides) {
    // The fixed seed gives the same panels on every run with the same library, so a failing round
    // can be repeated.
    std::mt19937 random(26);
    std::uniform_int_distribution<int32_t> length(500000, 9000000);
    const float spacings[] = {0.303f, 0.455f, 0.91f, 1.5f};
    for (int round = 0; round < 40; ++round) {
        calc::ResetPolygonLoads();
        const int32_t w = length(random), h = length(random);
        std::vector<std::pair<double, double>> ring;
        const double W = w / double(kTributaryMetre), H = h / double(kTributaryMetre);
        if (round % 2 == 0) {
            ring = {{0, 0}, {W, 0}, {W, H}, {0, H}};
        } else {
            // The cut-out is kept 0.1 m away from either end, so both legs of the L have a width;
            // with w at least 500000 the range is never empty.
            const double cw = std::uniform_int_distribution<int32_t>(100000, w - 100000)(random) /
                              double(kTributaryMetre);
            const double ch = std::uniform_int_distribution<int32_t>(100000, h - 100000)(random) /
                              double(kTributaryMetre);
            ring = {{0, 0}, {W, 0}, {W, H - ch}, {W - cw, H - ch}, {W - cw, H}, {0, H}};
        }
        std::vector<int16_t> refs;
        // At most six edges, which fits the twelve beams of SetUp.
        for (std::size_t k = 0; k < ring.size(); ++k) refs.push_back(static_cast<int16_t>(k));
        Spacing(spacings[round % 4]);
        // The settings repeat every four rounds: the first two spacings go with direction 0, the
        // last two with direction 1, and in each pair the first is a rectangle and the second an
        // L.
        const int16_t direction = static_cast<int16_t>((round / 2) % 2);
        TributaryPartition p = Partition(ring, refs);
        const double panel = geometry::Area(p.region);
        calc::BuildTributaryPolygons(kTributaryLevel, p.edges, direction, p.region, kTributaryFloor,
                                     {});
        double total = 0, united = 0;
        TotalAndUnion(total, united);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_NEAR(total, panel, 1e-5);
        EXPECT_NEAR(united, panel, 1e-5);
    }
}

// With joists in both directions the partition goes to the two-way division: on random
// rectangular and L-shaped panels of the grid, supported on every side and by a column at the
// inner corner, the areas handed out cover the panel within 1 %.
TEST_F(TributaryTest, TwoWayDivisionCoversRandomPanelsWithinOnePercent) {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> span(2, 9);
    const auto& plan = core::plan();
    for (int round = 0; round < 12; ++round) {
        // Called again in each round, so that members and matrix do not build on those of the
        // round before.
        SetUp();
        const int w = span(random), h = span(random);
        std::vector<std::pair<int, int>> ring;
        if (round % 2 == 0 || w < 2 || h < 2) {
            ring = {{1, 1}, {1 + w, 1}, {1 + w, 1 + h}, {1, 1 + h}};
        } else {
            // The cut-out is a whole number of cells and leaves at least one in each leg. The
            // range from 1 to w - 1 needs a w of 2 or more.
            const int cw = std::uniform_int_distribution<int>(1, w - 1)(random);
            const int ch = std::uniform_int_distribution<int>(1, h - 1)(random);
            ring = {{1, 1},
                    {1 + w, 1},
                    {1 + w, 1 + h - ch},
                    {1 + w - cw, 1 + h - ch},
                    {1 + w - cw, 1 + h},
                    {1, 1 + h}};
            // The column stands at the re-entrant corner of the L, the fourth point of the ring.
            AddColumn(kTributaryLevel, static_cast<int16_t>(1 + w - cw),
                      static_cast<int16_t>(1 + h - ch));
        }
        // Assembled here and not by PartitionOf, because each edge also needs its grid indices and
        // a beam of its own at its real place.
        TributaryPartition p;
        p.edges.Edges.push_back({});
        p.edges.GridEdges.push_back({});
        p.edges.MemberRefs.push_back(0);
        std::vector<Point> points;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const auto [x0, y0] = ring[k];
            const auto [x1, y1] = ring[(k + 1) % ring.size()];
            // The index returned for the new beam becomes the edge's reference, since SetUp's
            // twelve beams come before it.
            const int16_t entry =
                AddDesignBeam(kTributaryLevel, static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                              static_cast<int16_t>(x1), static_cast<int16_t>(y1));
            const auto& a = plan.GridPointsScaled(x0, y0);
            const auto& b = plan.GridPointsScaled(x1, y1);
            points.push_back({a.x, a.y});
            p.edges.Edges.push_back({{a.x, a.y}, {b.x, b.y}});
            p.edges.GridEdges.push_back({{x0, y0}, {x1, y1}});
            p.edges.MemberRefs.push_back(entry);
        }
        // There are no inner members, so both counts equal the number of ring edges.
        p.edges.OuterCount = p.edges.Count = static_cast<int32_t>(ring.size());
        // The matrix from SetUp does not know the beams and the column added since, so it is built
        // again before the division.
        BuildMatrix();
        p.region = geometry::MakeRegion({geometry::MakeRing(points)});
        const double panel = geometry::Area(p.region);
        // Direction 2 stands for joists both ways and leads to the two-way division.
        calc::BuildTributaryPolygons(kTributaryLevel, p.edges, 2, p.region, kTributaryFloor, {});
        double total = 0, united = 0;
        TotalAndUnion(total, united);
        SCOPED_TRACE("round " + std::to_string(round));
        // The tolerance grows with the panel: 1 % of a 10 m2 panel is 0.1 m2. The union is held to
        // the same bound, so larger overlaps cannot make up for gaps.
        EXPECT_NEAR(total, panel, 0.01 * panel);
        EXPECT_NEAR(united, panel, 0.01 * panel);
    }
}

}  // namespace
