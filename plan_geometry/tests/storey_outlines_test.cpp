#include "plan_geometry/storey_outlines.h"

#include <gtest/gtest.h>

#include <array>

#include "geometry/point_tests.h"
#include "plan_geometry/tests/plan_fixture.h"

namespace geometry_test {
namespace {

using geometry::Segment;

class StoreyOutlines : public PlanGeometryTest {
  protected:
    static const geometry::Region& Outline(int storey) {
        return geometry::StoreyOutlines()[storey - 1];
    }
    // The rings of a storey's outline, each as its vertices.
    static std::vector<std::vector<Point>> Rings(int storey) {
        std::vector<std::vector<Point>> rings;
        for (const geometry::Ring& r : Outline(storey).rings) rings.push_back(r.points);
        return rings;
    }
    using Rect = std::vector<Point>;
    static Rect Corners(int x0, int y0, int x1, int y1) {
        return {M(x0, y0), M(x1, y0), M(x1, y1), M(x0, y1)};
    }
};

TEST_F(StoreyOutlines, RectangleClassifiesItsColumns) {
    AddWallBox(1, 1, 1, 4, 3);
    const int16_t corner = AddColumn(1, 1, 1);
    const int16_t onWall = AddColumn(1, 2, 1);
    const int16_t inside = AddColumn(1, 2, 2);
    const int16_t beyond = AddColumn(1, 6, 2);
    geometry::BuildStoreyOutlines(0);
    EXPECT_EQ(Rings(1), (std::vector<Rect>{Corners(1, 1, 4, 3)}));
    EXPECT_GT(geometry::Area(Outline(1)), 0);
    EXPECT_EQ(OutlineClass(1, corner), geometry::kOnOutline);
    EXPECT_EQ(OutlineClass(1, onWall), geometry::kOnOutline);
    EXPECT_EQ(OutlineClass(1, inside), geometry::kInsideOutline);
    EXPECT_EQ(OutlineClass(1, beyond), geometry::kOutsideOutline);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StoreyOutlines, NetworksThatLeaveTheOutlineAsItIs) {
    struct Case {
        const char* name;
        void (*walls)();
    } const cases[] = {
        {"a wall leaving the box and ending free",
         [] {
             AddWallBox(1, 1, 1, 4, 3);
             AddWall(1, 4, 2, 6, 2);
         }},
        {"one wall per grid interval (collinear nodes)",
         [] {
             for (int16_t x = 1; x < 4; ++x) AddBearingWall(1, x, 1, x + 1, 1);
             AddBearingWall(1, 4, 1, 4, 3);
             AddWall(1, 1, 3, 4, 3);
             AddWall(1, 1, 1, 1, 2);
             AddWall(1, 1, 2, 1, 3);
         }},
        {"a wall stored backwards and one of no length",
         [] {
             AddBearingWall(1, 1, 1, 4, 1);
             AddBearingWall(1, 4, 3, 4, 1);
             AddBearingWall(1, 4, 3, 1, 3);
             AddBearingWall(1, 1, 3, 1, 1);
             AddWall(1, 2, 2, 2, 2, 1);
         }},
        {"a bearing wall and a wall on the same span",
         [] {
             AddWallBox(1, 1, 1, 4, 3);
             AddWall(1, 1, 1, 4, 1);
         }},
        {"a long wall over two short ones, with a cross wall at their meeting node",
         [] {
             AddWallBox(1, 1, 1, 4, 3);
             AddWall(1, 1, 1, 2, 1);
             AddWall(1, 2, 1, 4, 1);
             AddWall(1, 2, 1, 2, 3);
         }},
        {"an oblique wall without the oblique flag",
         [] {
             AddWallBox(1, 1, 1, 4, 3);
             AddWall(1, 1, 1, 4, 3);
         }},
        {"two rooms side by side with a partition between them",
         [] {
             AddWallBox(1, 1, 1, 4, 3);
             AddWall(1, 2, 1, 2, 3, 1);
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        c.walls();
        const int16_t middle = AddColumn(1, 2, 2);
        geometry::BuildStoreyOutlines(0);
        EXPECT_EQ(Rings(1), (std::vector<Rect>{Corners(1, 1, 4, 3)})) << c.name;
        EXPECT_NE(OutlineClass(1, middle), geometry::kOutsideOutline) << c.name;
        EXPECT_TRUE(Boxes().empty()) << c.name;
    }
}

TEST_F(StoreyOutlines, SeveralNetworks) {
    // Two buildings on one storey: two rings.
    AddWallBox(1, 1, 1, 3, 3);
    AddWallBox(1, 6, 1, 8, 3);
    // A closed network inside the first leaves no hole.
    AddWallBox(2, 1, 1, 6, 6);
    AddWallBox(2, 2, 2, 3, 3);
    // Two rooms touching at one corner node are both traced.
    AddWallBox(3, 1, 1, 3, 3);
    AddWallBox(3, 3, 3, 5, 5);
    core::plan().TopStorey = 3;
    const int16_t inInner = AddColumn(2, 2, 2);
    const int16_t inInnerMiddle = AddColumn(2, 3, 3);
    const int16_t lower = AddColumn(3, 2, 2);
    const int16_t upper = AddColumn(3, 4, 4);
    const int16_t touching = AddColumn(3, 3, 3);
    geometry::BuildStoreyOutlines(0);

    EXPECT_EQ(Rings(1), (std::vector<Rect>{Corners(1, 1, 3, 3), Corners(6, 1, 8, 3)}));
    EXPECT_EQ(Rings(2), (std::vector<Rect>{Corners(1, 1, 6, 6)}));
    EXPECT_EQ(OutlineClass(2, inInner), geometry::kInsideOutline);
    EXPECT_EQ(OutlineClass(2, inInnerMiddle), geometry::kInsideOutline);
    EXPECT_NEAR(geometry::Area(Outline(3)), 8.0, 1e-9);
    EXPECT_EQ(OutlineClass(3, lower), geometry::kInsideOutline);
    EXPECT_EQ(OutlineClass(3, upper), geometry::kInsideOutline);
    EXPECT_EQ(OutlineClass(3, touching), geometry::kOnOutline);
    EXPECT_TRUE(Outline(4).empty());  // outside the storeys of the building
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StoreyOutlines, StoreyWithoutWallsOrWithObliqueWalls) {
    // Only oblique walls close the triangle: without the flag nothing is left.
    AddBearingWall(1, 1, 1, 4, 1);
    AddBearingWall(1, 4, 1, 1, 4);
    AddBearingWall(1, 1, 1, 1, 4);
    const int16_t column = AddColumn(1, 2, 2);
    geometry::BuildStoreyOutlines(0);
    EXPECT_TRUE(Outline(1).empty());
    EXPECT_EQ(OutlineClass(1, column), geometry::kOutsideOutline);
    geometry::BuildStoreyOutlines(1);
    EXPECT_EQ(Rings(1), (std::vector<Rect>{{M(1, 1), M(4, 1), M(1, 4)}}));
    EXPECT_EQ(OutlineClass(1, column), geometry::kInsideOutline);
}

TEST_F(StoreyOutlines, PartitionEndsSplitWallsAlongBothAxes) {
    AddWallBox(1, 1, 1, 5, 5);
    AddWall(1, 3, 1, 3, 2, 1);  // its end splits the bottom wall (along X) at x = 3
    AddWall(1, 1, 4, 2, 4, 1);  // and this one the left wall (along Y) at y = 4
    std::vector<Segment> list;
    EXPECT_EQ(geometry::CollectWallSegments(1, list, 0), 8);
    EXPECT_EQ(list, (std::vector<Segment>{{{1, 1}, {3, 1}},
                                          {{3, 1}, {5, 1}},
                                          {{5, 1}, {5, 5}},
                                          {{1, 5}, {5, 5}},
                                          {{1, 1}, {1, 4}},
                                          {{1, 4}, {1, 5}},
                                          {{3, 1}, {3, 2}},
                                          {{1, 4}, {2, 4}}}));
    // Split from the smaller index up whichever way round; nothing for no length.
    const geometry::NodeMarks marks = [] {
        geometry::NodeMarks m = geometry::NewNodeMarks();
        m(3, 1) = 1;
        return m;
    }();
    EXPECT_EQ(geometry::SplitWallAtNodes(marks, 5, 1, 1, 1, 0),
              (std::vector<Segment>{{{1, 1}, {3, 1}}, {{3, 1}, {5, 1}}}));
    EXPECT_TRUE(geometry::SplitWallAtNodes(marks, 3, 1, 3, 1, 1).empty());
    EXPECT_EQ(geometry::SplitWallAtNodes(marks, 1, 1, 3, 2, 1),
              (std::vector<Segment>{{{1, 1}, {3, 2}}}));
}

// A plus of five 2 x 2 rooms: the middle room's four corners are corners of the outline and
// its walls run across the inside from one of them to the next.
const std::vector<Point> kCrossOutline{{1, 3}, {3, 3}, {3, 1}, {5, 1}, {5, 3}, {7, 3},
                                       {7, 5}, {5, 5}, {5, 7}, {3, 7}, {3, 5}, {1, 5}};

// Two-storey buildings: the ground storey's outline and the upper storey's, and the columns
// of each storey against its own outline.
TEST_F(StoreyOutlines, LShapedTwoStoreyPlan) {
    core::plan().TopStorey = 2;
    // Ground storey: an L of 5 x 5 with the upper right 2 x 2 cut away.
    AddBearingWall(1, 1, 1, 5, 1);
    AddBearingWall(1, 5, 1, 5, 3);
    AddBearingWall(1, 3, 3, 5, 3);
    AddBearingWall(1, 3, 3, 3, 5);
    AddBearingWall(1, 1, 5, 3, 5);
    AddBearingWall(1, 1, 1, 1, 5);
    AddWall(1, 3, 1, 3, 3, 1);  // partition from the bottom wall to the inner corner
    // Upper storey over the long arm.
    AddWallBox(2, 1, 1, 3, 5);

    struct Column {
        int level;
        int16_t x, y;
        int16_t expected;
    } const columns[] = {
        {1, 1, 1, geometry::kOnOutline},       // outer corner
        {1, 3, 3, geometry::kOnOutline},       // inner corner
        {1, 5, 3, geometry::kOnOutline},       // corner of the short arm
        {1, 4, 1, geometry::kOnOutline},       // on a wall
        {1, 3, 1, geometry::kOnOutline},       // at the partition's foot
        {1, 2, 2, geometry::kInsideOutline},   // inner
        {1, 3, 2, geometry::kInsideOutline},   // on the partition: still inside
        {1, 4, 4, geometry::kOutsideOutline},  // in the cut-away corner
        {2, 3, 3, geometry::kOnOutline},
        {2, 1, 5, geometry::kOnOutline},
        {2, 2, 3, geometry::kInsideOutline},
        {2, 4, 2, geometry::kOutsideOutline},  // over the ground storey's short arm
    };
    std::vector<int16_t> entries;
    for (const auto& c : columns) entries.push_back(AddColumn(c.level, c.x, c.y));
    geometry::BuildStoreyOutlines(0);

    EXPECT_EQ(Rings(1),
              (std::vector<Rect>{{M(1, 1), M(5, 1), M(5, 3), M(3, 3), M(3, 5), M(1, 5)}}));
    EXPECT_EQ(Rings(2), (std::vector<Rect>{Corners(1, 1, 3, 5)}));
    for (size_t k = 0; k < entries.size(); ++k)
        EXPECT_EQ(OutlineClass(columns[k].level, entries[k]), columns[k].expected)
            << "column at (" << columns[k].x << ", " << columns[k].y << ") of level "
            << columns[k].level;
}

TEST_F(StoreyOutlines, UShapedTwoStoreyPlan) {
    core::plan().TopStorey = 2;
    // Ground storey: a U open at the top, arms 2 wide, the notch 2 x 2.
    const std::vector<Point> u{{1, 1}, {7, 1}, {7, 5}, {5, 5}, {5, 3}, {3, 3}, {3, 5}, {1, 5}};
    for (size_t k = 0; k < u.size(); ++k) {
        const Point a = u[k], b = u[(k + 1) % u.size()];
        AddBearingWall(1, static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                       static_cast<int16_t>(b.x), static_cast<int16_t>(b.y));
    }
    AddWall(1, 3, 1, 3, 3, 1);
    AddWall(1, 5, 1, 5, 3, 1);
    // Upper storey over the base of the U.
    AddWallBox(2, 1, 1, 7, 3);

    struct Column {
        int level;
        int16_t x, y;
        int16_t expected;
    } const columns[] = {
        {1, 1, 1, geometry::kOnOutline},  // outer corners
        {1, 7, 5, geometry::kOnOutline},
        {1, 5, 5, geometry::kOnOutline},  // tip of an arm
        {1, 3, 3, geometry::kOnOutline},  // inner corners of the notch
        {1, 5, 3, geometry::kOnOutline},
        {1, 4, 3, geometry::kOnOutline},  // bottom of the notch
        {1, 4, 2, geometry::kInsideOutline},
        {1, 2, 4, geometry::kInsideOutline},  // in an arm
        {1, 6, 4, geometry::kInsideOutline},
        {1, 4, 4, geometry::kOutsideOutline},  // in the notch
        {1, 4, 5, geometry::kOutsideOutline},  // across the notch's mouth
        {2, 4, 3, geometry::kOnOutline},
        {2, 7, 1, geometry::kOnOutline},
        {2, 4, 2, geometry::kInsideOutline},
        {2, 2, 4, geometry::kOutsideOutline},
    };
    std::vector<int16_t> entries;
    for (const auto& c : columns) entries.push_back(AddColumn(c.level, c.x, c.y));
    geometry::BuildStoreyOutlines(0);

    std::vector<Point> expected;
    for (const Point& p : u) expected.push_back(M(p.x, p.y));
    EXPECT_EQ(Rings(1), (std::vector<Rect>{expected}));
    EXPECT_EQ(Rings(2), (std::vector<Rect>{Corners(1, 1, 7, 3)}));
    for (size_t k = 0; k < entries.size(); ++k)
        EXPECT_EQ(OutlineClass(columns[k].level, entries[k]), columns[k].expected)
            << "column at (" << columns[k].x << ", " << columns[k].y << ") of level "
            << columns[k].level;
    EXPECT_TRUE(Boxes().empty());
}

// Bearing walls round five rooms in a plus, the middle room's corners on the outline: one
// ring round the plus, and a column in the middle room is inside it.
TEST_F(StoreyOutlines, CrossOfRoomsRoundAMiddleRoom) {
    for (const Segment& s :
         BoxSegments({{3, 1, 5, 3}, {5, 3, 7, 5}, {3, 5, 5, 7}, {1, 3, 3, 5}, {3, 3, 5, 5}}))
        AddBearingWall(1, static_cast<int16_t>(s.start.x), static_cast<int16_t>(s.start.y),
                       static_cast<int16_t>(s.end.x), static_cast<int16_t>(s.end.y));
    struct Column {
        int16_t x, y;
        int16_t expected;
    } const columns[] = {
        {4, 4, geometry::kInsideOutline},   // the middle room
        {2, 4, geometry::kInsideOutline},   // an arm
        {3, 4, geometry::kInsideOutline},   // on a wall between an arm and the middle room
        {3, 3, geometry::kOnOutline},       // a corner of the middle room
        {2, 2, geometry::kOutsideOutline},  // between two arms
    };
    std::vector<int16_t> entries;
    for (const auto& c : columns) entries.push_back(AddColumn(1, c.x, c.y));
    geometry::BuildStoreyOutlines(0);

    std::vector<Point> expected;
    for (const Point& p : kCrossOutline) expected.push_back(M(p.x, p.y));
    EXPECT_EQ(Rings(1), (std::vector<Rect>{expected}));
    for (size_t k = 0; k < entries.size(); ++k)
        EXPECT_EQ(OutlineClass(1, entries[k]), columns[k].expected)
            << "column at (" << columns[k].x << ", " << columns[k].y << ")";
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace geometry_test
