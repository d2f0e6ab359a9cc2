// The shortcuts of the boolean operations against the plain way: results taken again from
// the kept classifications, rings simplified as they are chained, and
// neighbouring pieces passed over by the splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/boolean.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

class BooleanReuseTest : public GeometryTest {
  protected:
    // A ring as text: its box and its vertices from P1.
    static std::string RingText(const geometry::Ring& p) {
        std::string text = "[" + std::to_string(p.box.xMin) + "," + std::to_string(p.box.yMin) +
                           "," + std::to_string(p.box.xMax) + "," + std::to_string(p.box.yMax) +
                           ":";
        for (const Point& q : p.points)
            text += std::to_string(q.x) + " " + std::to_string(q.y) + ";";
        return text + "]";
    }
    // A region as text: its box and each ring as RingText.
    static std::string RegionText(const Region& set) {
        std::string text = "{" + std::to_string(set.box.xMin) + "," + std::to_string(set.box.yMin) +
                           "," + std::to_string(set.box.xMax) + "," + std::to_string(set.box.yMax);
        for (const geometry::Ring& ring : set.rings) text += RingText(ring);
        return text + "}";
    }
};

struct ReuseCase {
    const char* name;
    std::vector<std::vector<Point>> a;  // rings of the first operand (a set)
    std::vector<Point> b;               // the second operand (one ring)
};

const std::vector<ReuseCase>& ReuseCases() {
    static const std::vector<ReuseCase> cases = {
        {"overlapping corner",
         {{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
         {{2 * m, 2 * m}, {6 * m, 2 * m}, {6 * m, 6 * m}, {2 * m, 6 * m}}},
        {"shared side",
         {{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
         {{4 * m, m}, {8 * m, m}, {8 * m, 3 * m}, {4 * m, 3 * m}}},
        {"shared corner only",
         {{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
         {{4 * m, 4 * m}, {6 * m, 4 * m}, {6 * m, 6 * m}, {4 * m, 6 * m}}},
        {"equal",
         {{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
         {{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
        {"L with collinear cut",
         {{{0, 0}, {6 * m, 0}, {6 * m, 2 * m}, {2 * m, 2 * m}, {2 * m, 6 * m}, {0, 6 * m}}},
         {{m, 0}, {3 * m, 0}, {3 * m, 4 * m}, {m, 4 * m}}},
        {"hole crossed",
         {{{0, 0}, {8 * m, 0}, {8 * m, 8 * m}, {0, 8 * m}},
          {{2 * m, 2 * m}, {2 * m, 6 * m}, {6 * m, 6 * m}, {6 * m, 2 * m}}},
         {{m, 3 * m}, {7 * m, 3 * m}, {7 * m, 5 * m}, {m, 5 * m}}},
        {"oblique, rounded crossings",
         {{{0, 0}, {7 * m, m}, {2 * m, 5 * m}}},
         {{m, m / 3}, {5 * m + 1, m / 3}, {5 * m + 1, 3 * m + 7}, {m, 3 * m + 7}}},
        {"sliver",
         {{{0, 0}, {4 * m, 0}, {4 * m, 4 * m}, {0, 4 * m}}},
         {{-m, 2 * m}, {5 * m, 2 * m}, {5 * m, 2 * m + 1}, {-m, 2 * m + 1}}},
        {"collinear vertices",
         {{{0, 0}, {m, 0}, {2 * m, 0}, {4 * m, 0}, {4 * m, 4 * m}, {2 * m, 4 * m}, {0, 4 * m}}},
         {{2 * m, 0}, {3 * m, 0}, {3 * m, 5 * m}, {2 * m, 5 * m}}},
    };
    return cases;
}

TEST_F(BooleanReuseTest, ARepeatedOperationGivesWhatItGaveTheFirstTime) {
    for (const ReuseCase& c : ReuseCases()) {
        for (int16_t mode : {kBooleanUnion, kBooleanIntersection, kBooleanDifference}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            std::vector<geometry::Ring> rings;
            for (const auto& r : c.a) rings.push_back(Ring(r));
            const Region a = MakeRegion(rings);
            const geometry::Ring b = Ring(c.b);
            const Region bSet = MakeRegion({Ring(c.b)});
            std::string first[3], again[3];
            for (std::string* texts : {first, again}) {
                const Region r0 = Boolean(a, b, mode);
                const Region r1 = Boolean(a, bSet, mode);
                const Region r2 = Boolean(rings[0], b, mode);
                texts[0] = RegionText(r0);
                texts[1] = RegionText(r1);
                texts[2] = RegionText(r2);
            }
            for (int k = 0; k < 3; ++k) EXPECT_EQ(again[k], first[k]) << "call " << k;
            // The same again with nothing kept: worked out afresh.
            ResetGeometryState();
            std::vector<geometry::Ring> fresh;
            for (const auto& r : c.a) fresh.push_back(Ring(r));
            const Region r0 = Boolean(MakeRegion(fresh), Ring(c.b), mode);
            EXPECT_EQ(RegionText(r0), first[0]);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooleanReuseTest, AnOperationThatShowedAnErrorBoxShowsItAgain) {
    // The second operand's ring has shrunk to one point: its pieces make no ring, and the copy
    // of the empty set of them is reported each time.
    const Region a = MakeRegion({Square(0, 0, 4 * m)});
    const geometry::Ring point = Ring({{2 * m, 2 * m}});
    const Region r1 = Boolean(a, point, kBooleanIntersection);
    const Region r2 = Boolean(a, point, kBooleanIntersection);
    EXPECT_EQ(RegionText(r2), RegionText(r1));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10483), Fatal(10483)}));
}

TEST_F(BooleanReuseTest, ChainedRingsAreSimplifiedAsSimplifiedDoes) {
    // Rings starting at their lowest point (y, then x), so the walk follows them from there.
    const std::vector<std::vector<Point>> rings = {
        {{0, 0}, {m, 0}, {3 * m, 0}, {3 * m, m}, {3 * m, 2 * m}, {0, 2 * m}},
        {{m, 0}, {2 * m, 0}, {2 * m, 2 * m}, {0, 2 * m}, {0, m}},  // P1 in a straight run
        {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {0, 3}},                  // oblique collinear points
        {{0, 0}, {4, 2}, {2, 1}, {6, 3}, {0, 3}},  // oblique, turning back on itself
        {{0, 0}, {5 * m, 0}, {5 * m, 5 * m}},
        {{0, 0}, {3, 0}, {6, 0}, {6, 7}, {6, 9}, {3, 9}, {0, 9}, {0, 5}},
    };
    for (const auto& points : rings) {
        SCOPED_TRACE(RingText(Ring(points)));
        std::vector<Segment> edges;
        for (size_t k = 0; k < points.size(); ++k)
            edges.push_back({points[k], points[(k + 1) % points.size()]});
        const Region chained = ChainEdgesIntoRegion(edges);
        ASSERT_FALSE(chained.empty());
        const std::vector<geometry::Ring>& members = chained.rings;
        ASSERT_EQ(members.size(), 1u);

        // The plain way: the ring made, then simplified; a region keeps the box the ring had
        // before.
        const geometry::Ring closed = Ring(points);
        const geometry::Ring simplified = Simplified(closed);
        EXPECT_EQ(members[0].points, simplified.points);
        EXPECT_EQ(members[0].box.xMin, closed.box.xMin);
        EXPECT_EQ(members[0].box.yMin, closed.box.yMin);
        EXPECT_EQ(members[0].box.xMax, closed.box.xMax);
        EXPECT_EQ(members[0].box.yMax, closed.box.yMax);
        EXPECT_EQ(chained.box.xMin, closed.box.xMin);
        EXPECT_EQ(chained.box.yMax, closed.box.yMax);
    }
}

TEST_F(BooleanReuseTest, NeighbouringPiecesAreCutOnlyWhereTheyOverlap) {
    struct SplitCase {
        const char* name;
        Segment first, second;
        std::vector<Segment> pieces;
    };
    const std::vector<SplitCase> cases = {
        // A corner: the common end cuts neither.
        {"corner", {{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}, {{{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}}},
        {"oblique corner",
         {{0, 0}, {4, 1}},
         {{0, 0}, {-3, 7}},
         {{{0, 0}, {4, 1}}, {{0, 0}, {-3, 7}}}},
        // Straight on: one end in common, no overlap.
        {"straight on", {{0, 0}, {4, 0}}, {{4, 0}, {9, 0}}, {{{0, 0}, {4, 0}}, {{4, 0}, {9, 0}}}},
        {"straight on, oblique",
         {{6, 3}, {2, 1}},
         {{6, 3}, {10, 5}},
         {{{6, 3}, {2, 1}}, {{6, 3}, {10, 5}}}},
        // Turning back along itself: the shorter piece's far end cuts the longer.
        {"turning back",
         {{0, 0}, {6, 0}},
         {{6, 0}, {2, 0}},
         {{{0, 0}, {2, 0}}, {{2, 0}, {6, 0}}, {{6, 0}, {2, 0}}}},
        {"turning back, oblique",
         {{0, 0}, {6, 3}},
         {{6, 3}, {2, 1}},
         {{{0, 0}, {2, 1}}, {{2, 1}, {6, 3}}, {{6, 3}, {2, 1}}}},
        // Same start, the same way: the shorter one's end cuts the longer.
        {"same start",
         {{0, 0}, {0, 8}},
         {{0, 0}, {0, 3}},
         {{{0, 0}, {0, 3}}, {{0, 3}, {0, 8}}, {{0, 0}, {0, 3}}}},
        // An end on the other's middle.
        {"T",
         {{0, 0}, {8, 0}},
         {{3, 0}, {3, 5}},
         {{{0, 0}, {3, 0}}, {{3, 0}, {8, 0}}, {{3, 0}, {3, 5}}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Segment> pieces;
        std::vector<int16_t> tags;
        SplitEdgesAtIntersections({c.first, c.second}, 1, 1, false, pieces, tags);
        EXPECT_EQ(pieces, c.pieces);
    }
}

}  // namespace
}  // namespace geometry_test
