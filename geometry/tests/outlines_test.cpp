/*
 * Checks that loose segments are pruned from a wall drawing, that the outer contours are traced
 * from what is left, and that a number is formatted between blanks. The tracing tests hand over a
 * list of segments that the trace consumes, then compare the returned rings, the internal-error
 * boxes or what remains of the list. Rings are compared as they come, without Normalised, so the
 * start vertex and the order of the rings are part of the expected result.
 */
#include "geometry/outlines.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "geometry/point_tests.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {
namespace {

using geometry::Segment;

// Dropping {6,6}-{7,7} for its free end (7, 7) leaves (6, 6) free in turn, so the chain goes back
// to (4, 2), where the second triangle holds. The path {1,1}-{3,1} has a cycle at both ends and
// stays.
TEST(PruneDanglingSegments, KeepsCyclesAndThePathsBetweenThem) {
    const std::vector<Segment> list{
        {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}},  // a triangle
        {{1, 1}, {3, 1}},                                      // a path to
        {{3, 1}, {4, 1}}, {{4, 1}, {4, 2}}, {{4, 2}, {3, 1}},  // a second triangle
        {{4, 2}, {6, 6}}, {{6, 6}, {7, 7}},                    // a chain ending free
    };
    const std::vector<Segment> kept = geometry::PruneDanglingSegments(list);
    // The first 7 segments are 3 + 1 + 3, kept in their order and direction; the last two are the
    // chain.
    EXPECT_EQ(kept, std::vector<Segment>(list.begin(), list.begin() + 7));
}

class TraceContour : public GeometryTest {};

TEST_F(TraceContour, TakesTheRightmostTurnAroundTheOutside) {
    // Two squares side by side: at (2, 1) the trace keeps to the outside.
    std::vector<Segment> list{{{1, 1}, {2, 1}}, {{2, 1}, {2, 2}}, {{2, 2}, {1, 2}},
                              {{1, 2}, {1, 1}}, {{2, 1}, {3, 1}}, {{3, 1}, {3, 2}},
                              {{3, 2}, {2, 2}}};
    const geometry::Region set = geometry::TraceContourRegion(list);
    const auto rings = set.rings;
    ASSERT_EQ(rings.size(), 1u);
    // (2, 1) and (2, 2) stay as vertices although the outline runs straight through them.
    EXPECT_EQ(rings[0].points,
              (std::vector<Point>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}}));
    EXPECT_TRUE(list.empty());  // the middle wall went with the pruning after the ring
}

TEST_F(TraceContour, ZeroLengthSegmentIsReportedDroppedAndTheTraceGoesOn) {
    std::vector<Segment> list{
        {{1, 1}, {1, 1}}, {{1, 1}, {2, 1}}, {{2, 1}, {2, 2}}, {{2, 2}, {1, 2}}, {{1, 2}, {1, 1}}};
    const geometry::Region set = geometry::TraceContourRegion(list);
    // Comparing the whole list also proves that the box is shown once only.
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(9997)});
    const auto rings = set.rings;
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].points, (std::vector<Point>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST_F(TraceContour, ZeroLengthSegmentAloneEndsTheTrace) {
    std::vector<Segment> list{{{4, 4}, {4, 4}}};
    EXPECT_TRUE(geometry::TraceContourRegion(list).empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Fatal(9997)});
    EXPECT_TRUE(list.empty());
}

// A plus of five 2 x 2 rooms: the middle room's four corners are corners of the outline and
// its walls run across the inside from one of them to the next.
const std::vector<Point> kCrossOutline{{1, 3}, {3, 3}, {3, 1}, {5, 1}, {5, 3}, {7, 3},
                                       {7, 5}, {5, 5}, {5, 7}, {3, 7}, {3, 5}, {1, 5}};

TEST_F(TraceContour, OnlyOuterContoursAreOutlines) {
    struct Case {
        const char* what;
        std::vector<Segment> list;
        std::vector<std::vector<Point>> rings;  // each from its traced start
    };
    const Case cases[] = {
        {"a cross whose middle room has its corners on the outline",
         BoxSegments({{3, 1, 5, 3}, {5, 3, 7, 5}, {3, 5, 5, 7}, {1, 3, 3, 5}, {3, 3, 5, 5}}),
         {kCrossOutline}},
        {"the same cross with the middle room's walls only, no arms' own walls across",
         [] {
             std::vector<Segment> list;
             // The modulo closes the outline with the segment from (1, 5) back to (1, 3).
             for (size_t k = 0; k < kCrossOutline.size(); ++k)
                 list.push_back({kCrossOutline[k], kCrossOutline[(k + 1) % kCrossOutline.size()]});
             // Here each wall of the middle room is listed once, whereas the five boxes above give
             // it twice, in opposite directions.
             for (const Segment& s : BoxSegments({{3, 3, 5, 5}})) list.push_back(s);
             return list;
         }(),
         {kCrossOutline}},
        {"a diagonal wall across a room from corner to corner",
         [] {
             std::vector<Segment> list = BoxSegments({{1, 1, 4, 4}});
             // Both ends lie on corners of the room, so the diagonal has no free end until the
             // outline is taken away.
             list.push_back({{1, 1}, {4, 4}});
             return list;
         }(),
         {{{1, 1}, {4, 1}, {4, 4}, {1, 4}}}},
        {"rooms meeting at a corner",
         BoxSegments({{1, 1, 3, 3}, {3, 3, 5, 5}}),
         {{{3, 3}, {5, 3}, {5, 5}, {3, 5}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}},
        {"a building apart",
         BoxSegments({{1, 1, 3, 3}, {6, 1, 8, 2}}),
         {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{6, 1}, {8, 1}, {8, 2}, {6, 2}}}},
        {"a courtyard: no holes, the ring inside goes with the outline",
         BoxSegments({{1, 1, 7, 7}, {3, 3, 5, 5}}),
         {{{1, 1}, {7, 1}, {7, 7}, {1, 7}}}},
        {"loose ends inside and outside",
         [] {
             std::vector<Segment> list = BoxSegments({{1, 1, 4, 4}});
             // (1, 2) lies within the left wall, not at an end of it, so this segment joins
             // nothing; the expected ring has no vertex there either.
             list.push_back({{1, 2}, {2, 2}});
             list.push_back({{4, 2}, {6, 2}});
             return list;
         }(),
         {{{1, 1}, {4, 1}, {4, 4}, {1, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so state and boxes are reset by hand; otherwise a box
        // from one case would fail the later ones too.
        SetUp();
        // The trace empties the list it is given, and the case is const, so it works on a copy.
        std::vector<Segment> list = c.list;
        const geometry::Region set = geometry::TraceContourRegion(list);
        std::vector<std::vector<Point>> rings;
        for (const geometry::Ring& ring : set.rings) rings.push_back(ring.points);
        EXPECT_EQ(rings, c.rings);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST(FormatSingleSpaced, OneToSevenDecimalsBetweenBlanks) {
    // A whole number keeps one decimal, while the values below end without padding zeros. All
    // three are exact in binary, so no rounding enters the expected texts.
    EXPECT_EQ(geometry::FormatSingleSpaced(12.0f), " 12.0 ");
    EXPECT_EQ(geometry::FormatSingleSpaced(0.5f), " 0.5 ");
    EXPECT_EQ(geometry::FormatSingleSpaced(-1.25f), " -1.25 ");
}

}  // namespace
}  // namespace geometry_test
