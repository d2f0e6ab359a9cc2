/*
 * Checks polygon sets that are stored as chains of nodes in index pools and reached through a
 * small head holding a first index and a box. A set starts from one ring, further rings are
 * appended, and the box is brought up to date last, because appending leaves it alone. The tests
 * then read the chain back, measure, copy, scale or simplify it, or free it and watch which
 * indices the pools hand out next. Internal errors appear in the list that Boxes() returns.
 */
#include "geometry/region.h"

#include <gtest/gtest.h>

#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

using PolygonSetTest = GeometryTest;

// A 2 m square with a clockwise 1 m hole in its upper right quarter.
PolygonHead SquareWithHole() {
    const PolygonHead outer = NewRectangle(0, 0, 2 * m, 2 * m);
    // The hole stops one unit short of the outer ring's top and right sides, so the two rings
    // share no edge.
    const PolygonHead hole =
        NewClosedPolygon({{m, m}, {m, 2 * m - 1}, {2 * m - 1, 2 * m - 1}, {2 * m - 1, m}});
    PolygonHead set = NewPolygonSet(outer);
    AppendToSet(set, hole);
    UpdateSetBounds(set);
    return set;
}

TEST_F(PolygonSetTest, MembersInOrderAndTheBoxOnlyAfterUpdate) {
    const PolygonHead a = Square(0, 0, 5), b = Square(10, -3, 5), c = Square(-4, 2, 1);
    PolygonHead set = NewPolygonSet(a);
    AppendToSet(set, b);
    AppendToSet(set, c);
    const auto members = MembersOf(set);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].First, a.First);
    EXPECT_EQ(members[1].First, b.First);
    EXPECT_EQ(members[2].First, c.First);
    // Both fields are still 0 although the first member alone reaches x = 5: neither creating the
    // set nor appending to it sets the box.
    EXPECT_EQ(set.XMin, 0);
    EXPECT_EQ(set.XMax, 0);
    UpdateSetBounds(set);
    // Each bound may come from a different member: -4 is the left side of c, -3 and 15 belong to
    // b, and 5 is the top of a.
    EXPECT_EQ(set.XMin, -4);
    EXPECT_EQ(set.YMin, -3);
    EXPECT_EQ(set.XMax, 15);
    EXPECT_EQ(set.YMax, 5);
    // The members read from the chain agree, and a walk inside a walk of the same set goes on.
    EXPECT_EQ(SetMembers(set).size(), 3u);
    // Three members give nine pairings, and the three of a member with itself add nothing, which
    // leaves six. A position shared between the two loops would end the outer one early and give a
    // smaller count.
    int pairs = 0;
    for (const PolygonHead& outer : SetMembers(set))
        for (const PolygonHead& inner : SetMembers(set))
            pairs += outer.First == inner.First ? 0 : 1;
    EXPECT_EQ(pairs, 6);
}

TEST_F(PolygonSetTest, AreaAndCentroidWithAHole) {
    const PolygonHead outer = NewRectangle(0, 0, 2 * m, 2 * m);
    const PolygonHead hole = NewClosedPolygon({{m, m}, {m, 2 * m}, {2 * m, 2 * m}, {2 * m, m}});
    PolygonHead set = NewPolygonSet(outer);
    AppendToSet(set, hole);
    UpdateSetBounds(set);
    EXPECT_DOUBLE_EQ(PolygonArea(hole), -1.0);
    // The hole runs clockwise, so its area counts as -1 and the plain sum 4 - 1 gives 3. The
    // centroid is weighted the same way: (4 * 1 - 1 * 1.5) / 3 = 0.8333 m on each axis.
    EXPECT_DOUBLE_EQ(PolygonSetArea(set), 3.0);
    // The L-shape left over has its centroid at 5/6 m on both axes, away from the hole.
    const Point c = PolygonSetCentroid(set);
    EXPECT_NEAR(c.x, 833333, 1);
    EXPECT_NEAR(c.y, 833333, 1);
    // A set without members has no area to divide by, so the origin is the agreed answer.
    EXPECT_EQ(PolygonSetCentroid(PolygonHead{}), (Point{0, 0}));
    EXPECT_EQ(PolygonSetArea(PolygonHead{}), 0.0);
}

TEST_F(PolygonSetTest, CentroidOfMembersWithManyNodes) {
    std::vector<Point> points;
    // The 2001 points lie 1000 units apart along the lower side, from 0 to 2 m. They add no area,
    // so the centroid must stay in the middle of the square and not sink towards the crowded side.
    for (int32_t i = 0; i <= 2000; ++i) points.push_back({i * 1000, 0});
    points.push_back({2 * m, 2 * m});
    points.push_back({0, 2 * m});
    const PolygonHead set = NewPolygonSet(NewClosedPolygon(points));
    EXPECT_NEAR(PolygonSetArea(set), 4.0, 1e-9);
    EXPECT_EQ(PolygonSetCentroid(set), (Point{m, m}));
}

TEST_F(PolygonSetTest, EmptySets) {
    PolygonHead empty;
    empty.XMin = 3;
    empty.YMax = 9;
    // Freeing or updating an empty set does nothing: the two odd box values set above survive and
    // no error is reported.
    FreePolygonSet(empty);
    UpdateSetBounds(empty);
    EXPECT_EQ(empty.XMin, 3);
    EXPECT_EQ(empty.YMax, 9);
    EXPECT_TRUE(SetMembers(empty).empty());
    EXPECT_TRUE(Boxes().empty());

    PolygonHead target = NewPolygonSet(Square(0, 0, 1));
    const int32_t before = target.First;
    // An empty source is refused before the target is touched, so the target keeps its chain.
    // Copying and scaling each report the error once, hence two equal entries.
    CopyPolygonSet(target, empty);
    ScalePolygonSet(target, empty, 10);
    EXPECT_EQ(target.First, before);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10483), Fatal(10483)}));
}

TEST_F(PolygonSetTest, FreeingASetReturnsItsMembersAndNodes) {
    PolygonHead set = SquareWithHole();
    // Both indices have to be noted before the call, because freeing resets the head to -1 and
    // gives the chain away.
    const int32_t setFirst = set.First;
    const int32_t firstMember = MembersOf(set)[0].First;
    FreePolygonSet(set);
    EXPECT_EQ(set.First, -1);
    // The free list now starts at the set's old first node. This is checked before the next
    // allocation, which takes that node off the list again.
    EXPECT_EQ(pools().SetFree, setFirst);
    EXPECT_EQ(AllocPolygonSetNode(), setFirst);
    // The members' chains went back to the vertex pool: the hole was freed last, so its
    // nodes come first and the outer ring's first node follows them.
    std::vector<int32_t> handedOut;
    for (int i = 0; i < 14; ++i) handedOut.push_back(AllocVertex());
    EXPECT_EQ(handedOut[7], firstMember);
}

TEST_F(PolygonSetTest, SetPoolGrowsByAThousand) {
    // Indices start at 1, so entry 0 is not handed out here. The 1001st request goes past the
    // first thousand, and the pool then holds 2001 entries: entry 0 and two blocks of a thousand.
    for (int32_t i = 1; i <= 1000; ++i) ASSERT_EQ(AllocPolygonSetNode(), i);
    EXPECT_EQ(AllocPolygonSetNode(), 1001);
    EXPECT_EQ(pools().PolygonSetPool.size(), 2001u);
}

TEST_F(PolygonSetTest, CopyScaleAndSimplify) {
    const PolygonHead set = SquareWithHole();
    PolygonHead copy, scaled;
    CopyPolygonSet(copy, set);
    ScalePolygonSet(scaled, set, 10);
    EXPECT_NE(copy.First, set.First);
    EXPECT_DOUBLE_EQ(PolygonSetArea(copy), PolygonSetArea(set));
    // A factor of 10 on both axes multiplies the area by 10 * 10.
    EXPECT_NEAR(PolygonSetArea(scaled), 100 * PolygonSetArea(set), 1e-6);
    EXPECT_EQ(scaled.XMax, 20 * m);
    EXPECT_EQ(copy.XMax, 2 * m);

    // Collinear vertices removed from every member; the set's nodes stay valid.
    const PolygonHead a = NewClosedPolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    const PolygonHead b = NewClosedPolygon({{20, 0}, {30, 0}, {30, 5}, {30, 10}, {20, 10}});
    PolygonHead s = NewPolygonSet(a);
    AppendToSet(s, b);
    SimplifyPolygonSet(s);
    const auto members = MembersOf(s);
    ASSERT_EQ(members.size(), 2u);
    // The first ring loses (5, 0) and the second loses (30, 5), so five vertices become four in
    // each. The first index of a member must not change, since the set's node refers to the ring
    // by it.
    EXPECT_EQ(RingVertices(members[0]).size(), 4u);
    EXPECT_EQ(RingVertices(members[1]).size(), 4u);
    EXPECT_EQ(members[0].First, a.First);
}

}  // namespace
}  // namespace geometry_test
