#include "geometry/boolean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/point_tests.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using namespace geometry;

using BooleanTest = GeometryTest;

struct Summary {
    size_t rings = 0;
    std::vector<size_t> vertices;  // per ring
    std::vector<double> areas;     // per ring, signed
    double area = 0;
};

Summary Summarise(const Region& set) {
    Summary s;
    for (const geometry::Ring& ring : set.rings) {
        ++s.rings;
        s.vertices.push_back(ring.points.size());
        s.areas.push_back(Area(ring));
    }
    s.area = Area(set);
    return s;
}

TEST_F(BooleanTest, SquaresOverlappingInACorner) {
    const geometry::Ring a = Square(0, 0, 2 * m), b = Square(m, m, 2 * m);
    const Region u = Boolean(a, b, kBooleanUnion);
    const Region i = Boolean(a, b, kBooleanIntersection);
    const Region d = Boolean(a, b, kBooleanDifference);

    const Summary su = Summarise(u), si = Summarise(i), sd = Summarise(d);
    EXPECT_EQ(su.rings, 1u);
    EXPECT_EQ(su.vertices, std::vector<size_t>{8});
    EXPECT_DOUBLE_EQ(su.area, 7.0);
    EXPECT_EQ(si.rings, 1u);
    EXPECT_EQ(si.vertices, std::vector<size_t>{4});
    EXPECT_DOUBLE_EQ(si.area, 1.0);
    EXPECT_EQ(sd.rings, 1u);
    EXPECT_EQ(sd.vertices, std::vector<size_t>{6});
    EXPECT_DOUBLE_EQ(sd.area, 3.0);
    // The result's box is set.
    EXPECT_EQ(u.box.xMax, 3 * m);
    EXPECT_EQ(i.box.xMin, m);
    EXPECT_EQ(d.box.yMax, 2 * m);
    // The operands are untouched.
    EXPECT_DOUBLE_EQ(Area(a), 4.0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooleanTest, SquaresSharingASide) {
    const geometry::Ring a = Square(0, 0, m), b = Square(m, 0, m);
    Region u, i, d;
    u = Boolean(a, b, kBooleanUnion);
    i = Boolean(a, b, kBooleanIntersection);
    d = Boolean(a, b, kBooleanDifference);
    const Summary su = Summarise(u);
    EXPECT_EQ(su.rings, 1u);
    EXPECT_EQ(su.vertices, std::vector<size_t>{4});  // a plain rectangle
    EXPECT_DOUBLE_EQ(su.area, 2.0);
    EXPECT_TRUE(i.empty());
    EXPECT_DOUBLE_EQ(Summarise(d).area, 1.0);

    // A shorter square against part of the side.
    const geometry::Ring c = Rectangle(m, m / 4, 2 * m, 3 * m / 4);
    u = Boolean(a, c, kBooleanUnion);
    EXPECT_EQ(Summarise(u).vertices, std::vector<size_t>{8});
    EXPECT_DOUBLE_EQ(Summarise(u).area, 1.5);
    i = Boolean(a, c, kBooleanIntersection);
    EXPECT_TRUE(i.empty());
}

TEST_F(BooleanTest, SquareInsideASquare) {
    const geometry::Ring outer = Square(0, 0, 4 * m), inner = Square(m, m, m);
    Region d, u, i;
    d = Boolean(outer, inner, kBooleanDifference);
    const Summary sd = Summarise(d);
    ASSERT_EQ(sd.rings, 2u);
    EXPECT_DOUBLE_EQ(sd.area, 15.0);
    // One counter-clockwise outer ring and one clockwise hole.
    EXPECT_EQ(std::count_if(sd.areas.begin(), sd.areas.end(), [](double a) { return a > 0; }), 1);
    EXPECT_EQ(std::count_if(sd.areas.begin(), sd.areas.end(), [](double a) { return a < 0; }), 1);
    EXPECT_EQ(PointIn({3 * m / 2, 3 * m / 2}, d), -1);
    EXPECT_EQ(PointIn({m / 2, m / 2}, d), 1);

    u = Boolean(outer, inner, kBooleanUnion);
    EXPECT_DOUBLE_EQ(Summarise(u).area, 16.0);
    EXPECT_EQ(Summarise(u).rings, 1u);
    i = Boolean(outer, inner, kBooleanIntersection);
    EXPECT_DOUBLE_EQ(Summarise(i).area, 1.0);
    // The inner one minus the outer one is empty.
    d = Boolean(inner, outer, kBooleanDifference);
    EXPECT_TRUE(d.empty());
}

TEST_F(BooleanTest, SquaresTouchingAtACorner) {
    const geometry::Ring a = Square(0, 0, m), b = Square(m, m, m);
    const Region u = Boolean(a, b, kBooleanUnion);
    const Region i = Boolean(a, b, kBooleanIntersection);
    const Region d = Boolean(a, b, kBooleanDifference);
    EXPECT_TRUE(i.empty());
    EXPECT_DOUBLE_EQ(Summarise(u).area, 2.0);
    EXPECT_DOUBLE_EQ(Summarise(d).area, 1.0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(BooleanTest, EqualOperands) {
    const geometry::Ring a = Ring({{0, 0}, {3 * m, 0}, {m, 2 * m}});
    const geometry::Ring b = Ring({{0, 0}, {3 * m, 0}, {m, 2 * m}});
    const Region u = Boolean(a, b, kBooleanUnion);
    const Region i = Boolean(a, b, kBooleanIntersection);
    const Region d = Boolean(a, b, kBooleanDifference);
    EXPECT_EQ(Summarise(u).rings, 1u);
    EXPECT_DOUBLE_EQ(Summarise(u).area, 3.0);
    EXPECT_EQ(Summarise(i).rings, 1u);
    EXPECT_DOUBLE_EQ(Summarise(i).area, 3.0);
    EXPECT_TRUE(d.empty());
}

TEST_F(BooleanTest, ShortcutsForEmptyAndApartOperands) {
    const geometry::Ring a = Square(0, 0, m), far = Square(5 * m, 5 * m, m);
    Region r;
    r = Boolean(geometry::Ring{}, a, kBooleanUnion);
    EXPECT_TRUE(r.empty());
    r = Boolean(a, geometry::Ring{}, kBooleanUnion);
    EXPECT_DOUBLE_EQ(Area(r), 1.0);
    EXPECT_EQ(r.box.xMax, m);
    r = Boolean(a, geometry::Ring{}, kBooleanIntersection);
    EXPECT_TRUE(r.empty());
    r = Boolean(a, far, kBooleanIntersection);
    EXPECT_TRUE(r.empty());
    r = Boolean(a, far, kBooleanDifference);
    EXPECT_DOUBLE_EQ(Area(r), 1.0);
    r = Boolean(a, far, kBooleanUnion);
    EXPECT_EQ(Summarise(r).rings, 2u);
    EXPECT_DOUBLE_EQ(Area(r), 2.0);

    const Region sa = MakeRegion({Square(0, 0, m)});
    Region empty;
    r = Boolean(empty, sa, kBooleanUnion);
    EXPECT_DOUBLE_EQ(Area(r), 1.0);
    r = Boolean(empty, sa, kBooleanDifference);
    EXPECT_TRUE(r.empty());
    r = Boolean(sa, empty, kBooleanDifference);
    EXPECT_DOUBLE_EQ(Area(r), 1.0);
    r = Boolean(empty, empty, kBooleanUnion);
    EXPECT_TRUE(r.empty());
    r = Boolean(sa, geometry::Ring{}, kBooleanDifference);
    EXPECT_DOUBLE_EQ(Area(r), 1.0);
    r = Boolean(empty, a, kBooleanUnion);
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooleanTest, SetsWithHoles) {
    // A 4 m square with a 2 m hole, and a strip across both.
    const Region framed =
        MakeRegion({Square(0, 0, 4 * m), Ring({{m, m}, {m, 3 * m}, {3 * m, 3 * m}, {3 * m, m}})});
    const geometry::Ring strip = Rectangle(-m, 3 * m / 2, 5 * m, 5 * m / 2);
    Region u, i, d;
    u = Boolean(framed, strip, kBooleanUnion);
    i = Boolean(framed, strip, kBooleanIntersection);
    d = Boolean(framed, strip, kBooleanDifference);
    EXPECT_DOUBLE_EQ(Area(framed), 12.0);
    // The strip covers 6 m2, of which 2 m2 lie on the frame (its middle crosses the hole).
    EXPECT_NEAR(Area(u), 12.0 + 6.0 - 2.0, 1e-9);
    EXPECT_NEAR(Area(i), 2.0, 1e-9);
    EXPECT_NEAR(Area(d), 10.0, 1e-9);
    EXPECT_EQ(Summarise(i).rings, 2u);
    // The strip splits the hole: two holes are left in the union.
    const Summary su = Summarise(u);
    EXPECT_EQ(std::count_if(su.areas.begin(), su.areas.end(), [](double a) { return a < 0; }), 2);

    // The same through the set-with-set form.
    Region stripSet = MakeRegion({Rectangle(-m, 3 * m / 2, 5 * m, 5 * m / 2)});
    u = Boolean(framed, stripSet, kBooleanUnion);
    EXPECT_NEAR(Area(u), 16.0, 1e-9);
    // Filling the hole exactly gives the full square back.
    Region plug = MakeRegion({Square(m, m, 2 * m)});
    u = Boolean(framed, plug, kBooleanUnion);
    EXPECT_EQ(Summarise(u).rings, 1u);
    EXPECT_DOUBLE_EQ(Area(u), 16.0);
}

TEST_F(BooleanTest, ObliqueEdges) {
    const geometry::Ring a = Ring({{0, 0}, {4 * m, 0}, {0, 4 * m}});  // 8 m2
    const geometry::Ring b = Square(m, m, 2 * m);                     // 4 m2
    const Region u = Boolean(a, b, kBooleanUnion);
    const Region i = Boolean(a, b, kBooleanIntersection);
    const Region d = Boolean(a, b, kBooleanDifference);
    // The triangle's hypotenuse cuts the square from (1, 3) to (3, 1): half of it is inside.
    EXPECT_NEAR(Area(i), 2.0, 1e-9);
    EXPECT_NEAR(Area(u), 10.0, 1e-9);
    EXPECT_NEAR(Area(d), 6.0, 1e-9);
}

TEST_F(BooleanTest, ResultMayBeWrittenOverAnOperand) {
    Region a = MakeRegion({Square(0, 0, 2 * m)});
    a = Boolean(a, Square(m, m, 2 * m), kBooleanUnion);
    EXPECT_DOUBLE_EQ(Area(a), 7.0);
}

TEST_F(BooleanTest, SplittingCutsBothGroupsAtTheirCommonPoints) {
    const std::vector<Segment> edges{{{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, {{2, 0}, {8, 0}}};
    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    SplitEdgesAtIntersections(edges, 1, 2, false, pieces, tags);
    // Whatever their order, the pieces cover each edge exactly once between its cuts: check
    // the multiset of undirected pieces and the tags.
    auto undirected = [](std::vector<Segment> v) {
        for (auto& s : v)
            if (std::tie(s.end.x, s.end.y) < std::tie(s.start.x, s.start.y))
                std::swap(s.start, s.end);
        std::sort(v.begin(), v.end(), [](const Segment& a, const Segment& b) {
            return std::tie(a.start.x, a.start.y, a.end.x, a.end.y) <
                   std::tie(b.start.x, b.start.y, b.end.x, b.end.y);
        });
        return v;
    };
    std::vector<Segment> first, second;
    for (size_t k = 0; k < pieces.size(); ++k)
        (tags[k] == kFromFirst ? first : second).push_back(pieces[k]);
    EXPECT_EQ(
        undirected(first),
        undirected({{{0, 0}, {2, 0}}, {{2, 0}, {5, 0}}, {{5, 0}, {8, 0}}, {{8, 0}, {10, 0}}}));
    EXPECT_EQ(
        undirected(second),
        undirected({{{5, -5}, {5, 0}}, {{5, 0}, {5, 5}}, {{2, 0}, {5, 0}}, {{5, 0}, {8, 0}}}));
}

// Snap rounding: every end and every crossing, rounded to the grid, is a hot pixel, and
// every edge is routed through the centre of each hot pixel it passes through.
TEST_F(BooleanTest, SplittingRoutesEveryEdgeThroughTheHotPixelsItPasses) {
    struct Case {
        const char* what;
        std::vector<Segment> edges;  // one of each group
        std::vector<Segment> pieces;
    };
    const Case cases[] = {
        {"parallel a tenth of a millimetre apart: nothing is cut",
         {{{0, 0}, {1000000, 0}}, {{500000, 100}, {1500000, 100}}},
         {{{0, 0}, {1000000, 0}}, {{500000, 100}, {1500000, 100}}}},
        // (500000, 0) lies half a unit below the first edge, inside the pixel it passes.
        {"an end half a unit off the edge cuts it",
         {{{0, 0}, {1000000, 1}}, {{500000, 0}, {500000, -100000}}},
         {{{0, 0}, {500000, 0}}, {{500000, 0}, {1000000, 1}}, {{500000, 0}, {500000, -100000}}}},
        // The crossing (1.5, 1.5) rounds to (2, 2), halves to even; the second edge touches
        // that pixel at its corner (1.5, 1.5), which the even pixel holds.
        {"a crossing half way between grid points: both edges meet at its pixel",
         {{{0, 0}, {3, 3}}, {{0, 3}, {3, 0}}},
         {{{0, 0}, {2, 2}}, {{2, 2}, {3, 3}}, {{0, 3}, {2, 2}}, {{2, 2}, {3, 0}}}},
        // The first runs along y = x / 6; the second ends 0.17 below it, crossing it 1.05
        // units before that end, at a pixel beside the end's. Both pass through both pixels:
        // they share the piece between them, and no end is left across the other edge.
        {"an end a fifth of a unit off an edge crossed at a small angle",
         {{{5460000, 910000}, {0, 0}}, {{3094000, 910000}, {880645, 146774}}},
         {{{5460000, 910000}, {880646, 146774}},
          {{880646, 146774}, {880645, 146774}},
          {{880645, 146774}, {0, 0}},
          {{3094000, 910000}, {880646, 146774}},
          {{880646, 146774}, {880645, 146774}}}},
        // Two edges near 45 degrees crossing at (6142499.5, 5232499.5): the pixel (6142500,
        // 5232500), the even one of the four it touches in x and the even one in y.
        {"a crossing half way in x and y on 45-degree edges",
         {{{5450000, 4540000}, {7290000, 6380000}}, {{6597499, 4777499}, {5687500, 5687500}}},
         {{{5450000, 4540000}, {6142500, 5232500}},
          {{6142500, 5232500}, {7290000, 6380000}},
          {{6597499, 4777499}, {6142500, 5232500}},
          {{6142500, 5232500}, {5687500, 5687500}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Segment> pieces;
        std::vector<int16_t> tags;
        SplitEdgesAtIntersections(c.edges, 1, 1, false, pieces, tags);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_TRUE(Boxes().empty());
    }
}

// However close the edges, the pieces meet only at their ends: no two cross, and no end of
// one lies on another anywhere but at its ends (a fan of edges from nearly one point, each a
// unit or two from the next, crossing a bundle of nearly parallel edges).
TEST_F(BooleanTest, SplitPiecesMeetOnlyAtTheirEnds) {
    std::vector<Segment> edges;
    for (int k = 0; k < 12; ++k)
        edges.push_back({{k % 3, k / 5}, {4000000 + 7 * k, 1000000 + 13 * k * k}});
    const int32_t n = static_cast<int32_t>(edges.size());
    for (int k = 0; k < 8; ++k)
        edges.push_back({{-5 + 2 * k, 800000 + 3 * k}, {4100000 - k, 500000 + 131071 * k}});
    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    SplitEdgesAtIntersections(edges, n, static_cast<int32_t>(edges.size()) - n, false, pieces,
                              tags);
    using Wide = __int128;
    auto side = [](const Point& a, const Point& b, const Point& c) {
        const Wide v =
            (Wide(b.x) - a.x) * (Wide(c.y) - a.y) - (Wide(b.y) - a.y) * (Wide(c.x) - a.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    auto insideOf = [&](const Segment& s, const Point& p) {
        return p != s.start && p != s.end && side(s.start, s.end, p) == 0 &&
               std::min(s.start.x, s.end.x) <= p.x && p.x <= std::max(s.start.x, s.end.x) &&
               std::min(s.start.y, s.end.y) <= p.y && p.y <= std::max(s.start.y, s.end.y);
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Segment& s = pieces[i];
            const Segment& t = pieces[j];
            const bool crossing = side(s.start, s.end, t.start) * side(s.start, s.end, t.end) < 0 &&
                                  side(t.start, t.end, s.start) * side(t.start, t.end, s.end) < 0;
            EXPECT_FALSE(crossing) << i << " " << j;
            EXPECT_FALSE(insideOf(s, t.start) || insideOf(s, t.end) || insideOf(t, s.start) ||
                         insideOf(t, s.end))
                << i << " " << j;
        }
    }
    // Each edge's pieces run from its start to its end, head to tail.
    size_t k = 0;
    for (const Segment& e : edges) {
        ASSERT_LT(k, pieces.size());
        EXPECT_EQ(pieces[k].start, e.start);
        while (pieces[k].end != e.end) {
            ASSERT_LT(k + 1, pieces.size());
            EXPECT_EQ(pieces[k + 1].start, pieces[k].end);
            ++k;
        }
        ++k;
    }
    EXPECT_EQ(k, pieces.size());
}

// While a capture lives, the library's internal errors are kept in it for its owner to
// report, and no box comes; without one the box is shown as before.
TEST_F(BooleanTest, AnInternalErrorUnderACaptureIsKeptInsteadOfShown) {
    const std::vector<Segment> edges{{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}};
    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    const uint64_t before = InternalErrorsReported();
    {
        InternalErrorCapture outer;
        {
            InternalErrorCapture inner;
            ReportInternalError(10839);
            EXPECT_EQ(inner.Take(), (std::vector<int16_t>{10839}));
            EXPECT_TRUE(inner.Take().empty());
        }
        ReportInternalError(10839);
        EXPECT_EQ(outer.Take(), (std::vector<int16_t>{10839}));
        EXPECT_TRUE(Boxes().empty());
    }
    EXPECT_EQ(InternalErrorsReported(), before + 2);
    ReportInternalError(10839);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Fatal(10839)}));
}

// An error kept for the caller ends the operation it happened in: the operations after it give
// nothing and do no work (so nothing is built on a broken result) until the error is taken.
TEST_F(BooleanTest, AKeptInternalErrorEndsTheOperationsUntilItIsTaken) {
    const geometry::Ring a = Rectangle(0, 0, 20, 20);
    const geometry::Ring b = Rectangle(10, 10, 30, 30);
    const std::vector<Segment> edges{{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}};
    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    InternalErrorCapture capture;
    ReportInternalError(10839);
    SplitEdgesAtIntersections(edges, 1, 1, false, pieces, tags);
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(InternalErrorPending());
    Region united;
    united = Boolean(a, b, kBooleanUnion);
    EXPECT_TRUE(united.empty());
    SplitEdgesAtIntersections(edges, 1, 1, false, pieces, tags);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(capture.Take(), (std::vector<int16_t>{10839}));
    EXPECT_FALSE(InternalErrorPending());
    united = Boolean(a, b, kBooleanUnion);
    ASSERT_FALSE(united.empty());
    EXPECT_NEAR(Area(united) * 1e12, 700.0, 1e-3);
    EXPECT_TRUE(capture.Take().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooleanTest, ChainingRingsThatTouchAtAVertex) {
    // Two triangles meeting at (5, 5); the walk takes the earliest untaken edge there.
    const std::vector<Segment> edges{{{0, 0}, {5, 5}},    {{5, 5}, {0, 10}},  {{0, 10}, {0, 0}},
                                     {{10, 0}, {10, 10}}, {{10, 10}, {5, 5}}, {{5, 5}, {10, 0}}};
    const Region set = ChainEdgesIntoRegion(edges);
    const Summary s = Summarise(set);
    // The first walk from (0, 0) reaches (5, 5) and goes on along the earliest edge from
    // there, (5, 5)->(0, 10), closing the left triangle.
    ASSERT_EQ(s.rings, 2u);
    const auto members = set.rings;
    EXPECT_EQ(members[0].points, (std::vector<Point>{{0, 0}, {5, 5}, {0, 10}}));
    EXPECT_EQ(members[1].points, (std::vector<Point>{{10, 0}, {10, 10}, {5, 5}}));
    EXPECT_EQ(set.box.xMax, 10);

    // Zero-length edges are dropped; an open walk gives a ring from its first point.
    const Region open = ChainEdgesIntoRegion(
        {{{0, 0}, {0, 0}}, {{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}, {{4, 4}, {0, 4}}});
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.rings[0].points, (std::vector<Point>{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_TRUE(ChainEdgesIntoRegion({}).empty());
}

// A sliver a unit wide at its base, crossed by an edge where it has narrowed below a unit:
// both its sides are cut at one rounded point, and what lies beyond that edge chains to a
// point. The result has no such ring, and serves as an operand of the next operation.
TEST_F(BooleanTest, ASliverCutAtOneRoundedPointLeavesNoRingOfAPoint) {
    const Region sliver =
        MakeRegion({Ring({{6799581, 3690837}, {6799582, 3690837}, {6218542, 4852918}})});
    const geometry::Ring below = Ring({{6500000, 3500000},
                                       {6900000, 3500000},
                                       {6900000, 4100000},
                                       {6592339, 4112143},
                                       {6532163, 4123339},
                                       {6500000, 4123339}});
    const Region beyond = Boolean(sliver, below, kBooleanDifference);
    for (const geometry::Ring& ring : beyond.rings) EXPECT_GE(ring.points.size(), 3u);
    const Region again = Boolean(beyond, below, kBooleanUnion);
    EXPECT_TRUE(Boxes().empty());
}

// Sets of several rings along whose sides the other operand has pieces of its own, one
// operand given as rings of one set each: a case, the union's and the intersection's areas
// in either order, and the difference's both ways (m2).
struct SetCase {
    const char* name;
    std::vector<std::vector<Point>> a, b;
    double united, common, aLessB, bLessA;
};

constexpr int32_t kUnit = 1000000;

const SetCase kSetCases[] = {
    // Two squares side by side as two rings of one set, and the right one alone: three pieces
    // along the side the squares share.
    {"SquaresTouchingAlongASideAndOneOfThem",
     {{{0, 0}, {kUnit, 0}, {kUnit, kUnit}, {0, kUnit}},
      {{kUnit, 0}, {2 * kUnit, 0}, {2 * kUnit, kUnit}, {kUnit, kUnit}}},
     {{{kUnit, 0}, {2 * kUnit, 0}, {2 * kUnit, kUnit}, {kUnit, kUnit}}},
     2.0,
     1.0,
     1.0,
     0.0},
    // The load areas of a floor division: rounded crossing points a unit or two apart, rings
    // of one set touching at such points, a hole touching its outer ring, slivers of the
    // other set along their sides. The cutting leaves a spike along a side of the first
    // (there and back a unit long). The operands share no area.
    {"LoadAreasWhoseRingsNearlyMeet",
     {{{1995000, 150000},
       {5092500, 150000},
       {5535833, 910000},
       {6370000, 910000},
       {6119750, 1911000},
       {7065882, 3532941},
       {5941765, 3532941},
       {4049500, 1911000},
       {2881667, 910000}},
      {{5941764, 3532941}, {4389907, 2932222}, {3538889, 2932222}, {4590147, 3532941}},
      {{8190000, 5460000}, {6211440, 3764091}, {7128333, 4550000}, {8015000, 5310000}},
      {{1820000, 0},
       {5005000, 2730000},
       {5240925, 2932222},
       {5941764, 3532941},
       {5941765, 3532941},
       {6218333, 3640000},
       {7128333, 3640000},
       {8190000, 5460000},
       {1820000, 5460000}},
      {{2275000, 2730000}, {2679444, 2932222}, {3538889, 2932222}, {3185000, 2730000}}},
     {{{2275000, 2730000}, {2730000, 2730000}, {3538889, 2932222}, {2679444, 2932222}},
      {{3538889, 2932222}, {5941765, 3532941}, {4590147, 3532941}},
      {{5941765, 3532941}, {6370000, 3640000}, {6218333, 3640000}}},
     25.629078,
     0.0,
     25.082083,
     0.546995},
    // Load areas of a floor crossed by two oblique beams: the ring's side along one beam (y =
    // x / 6) and a pair of triangles on the other side of it, touching at the beams' crossing
    // rounded 0.17 below that line; one triangle's side meets the line at a small angle a unit
    // before that point. The operands share no area.
    {"TrianglesTouchingAtACrossingRoundedBesideTheOtherOperandsSide",
     {{{0, 0}, {5460000, 0}, {5460000, 150000}, {3180000, 150000}, {5460000, 910000}}},
     {{{0, 0}, {880645, 146774}, {440322, 146774}},
      {{880645, 146774}, {5460000, 910000}, {3094000, 910000}}},
     2.553110,
     0.0,
     1.617900,
     0.935210},
    // Load areas of a two-way floor crossed by three oblique beams: two rings of one set
    // from a common corner along nearly one line, a sliver between them three units wide at
    // its far end, and a ring of the other operand whose corner lies a unit beside that end,
    // on both of them but for rounding. The operands share no area.
    {"RingsOfOneSetFromACommonCornerBentByTheOtherOperandsCorner",
     {{{0, 0},
       {3640000, 0},
       {1880545, 1191209},
       {1582266, 1142805},
       {1057675, 1057675},
       {1057673, 1057673},
       {0, 1820000}},
      {{3640000, 0},
       {5460000, 0},
       {4269377, 929611},
       {3904791, 2057124},
       {2569412, 2676471},
       {1880548, 1191207}}},
     {{{1057673, 1057673}, {1880549, 1191207}, {2569412, 2676471}, {0, 1820000}}},
     10.035087,
     0.0,
     8.037687,
     1.997400},
};

class BooleanSetCaseTest : public GeometryTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(BooleanSetCaseTest, AreasOfEveryOperationInEitherOrder) {
    const SetCase& c = GetParam();
    auto setOf = [](const std::vector<std::vector<Point>>& rings) {
        std::vector<geometry::Ring> members;
        for (const auto& r : rings) members.push_back(Ring(r));
        return MakeRegion(members);
    };
    const Region a = setOf(c.a), b = setOf(c.b);
    auto area = [](const Region& x, const Region& y, int16_t mode) {
        const Region r = Boolean(x, y, mode);
        return r.empty() ? 0.0 : Area(r);
    };
    constexpr double kNear = 1e-3;
    EXPECT_NEAR(area(a, b, kBooleanUnion), c.united, kNear);
    EXPECT_NEAR(area(b, a, kBooleanUnion), c.united, kNear);
    EXPECT_NEAR(area(a, b, kBooleanIntersection), c.common, kNear);
    EXPECT_NEAR(area(b, a, kBooleanIntersection), c.common, kNear);
    EXPECT_NEAR(area(a, b, kBooleanDifference), c.aLessB, kNear);
    EXPECT_NEAR(area(b, a, kBooleanDifference), c.bLessA, kNear);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sets, BooleanSetCaseTest, ::testing::ValuesIn(kSetCases),
                         [](const ::testing::TestParamInfo<SetCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace geometry_test

namespace geometry_test {
namespace {

using namespace geometry;

using BooleanCapacityTest = GeometryTest;

// A ring with a sawtooth of `teeth` teeth along its lower side, every tooth 2 units wide
// and 1 unit deep, over a body of the given height.
std::vector<Point> Sawtooth(int32_t x0, int32_t y0, int teeth, int32_t height) {
    std::vector<Point> points;
    for (int k = 0; k < teeth; ++k) {
        points.push_back({x0 + 2 * k, y0});
        points.push_back({x0 + 2 * k + 1, y0 - 1});
    }
    points.push_back({x0 + 2 * teeth, y0});
    points.push_back({x0 + 2 * teeth, y0 + height});
    points.push_back({x0, y0 + height});
    return points;
}

TEST_F(BooleanCapacityTest, OperandsWithMoreThanAThousandEdgesEach) {
    // Two sawtooth bodies of 1043 edges each (2086 together), the second shifted up and
    // right so that its teeth dip into the first.
    const int teeth = 520;
    const geometry::Ring a = Ring(Sawtooth(0, 0, teeth, 100));
    const geometry::Ring b = Ring(Sawtooth(50, 50, teeth, 100));
    const double areaA = Area(a), areaB = Area(b);
    const Region u = Boolean(a, b, kBooleanUnion);
    const Region i = Boolean(a, b, kBooleanIntersection);
    // The overlap is the rectangle 50..1040 x 50..100 and the teeth of b below it that lie
    // wholly within a, each of unit area.
    EXPECT_NEAR(Area(i) * 1e12, (2 * teeth - 50) * 50.0 + (teeth - 25), 1e-3);
    EXPECT_NEAR((Area(u) + Area(i)) * 1e12, (areaA + areaB) * 1e12, 1e-3);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooleanCapacityTest, ChainingAWalkOfMoreThanTenThousandPoints) {
    const std::vector<Point> points = Sawtooth(0, 0, 6000, 10);
    std::vector<Segment> edges;
    for (size_t k = 0; k < points.size(); ++k)
        edges.push_back({points[k], points[(k + 1) % points.size()]});
    const Region set = ChainEdgesIntoRegion(edges);
    const auto members = set.rings;
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].points.size(), points.size());
    EXPECT_DOUBLE_EQ(Area(set), Area(Ring(points)));
}

}  // namespace
}  // namespace geometry_test
