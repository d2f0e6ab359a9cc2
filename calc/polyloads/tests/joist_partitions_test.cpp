// Joist partitions of the grid panels: their boundary segments with carriers, the members
// inside them, their outlines and kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calc/polyloads/joist_partitions.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "plan_geometry/storey_outlines.h"

namespace {

using calc::PartitionSegment;

// Each test floors a few cells of level 1 by hand, with the partition mark already written, places
// beams or none, and checks the partitions that come out. Members must be placed before
// BuildMatrix, and the matrix must be built before the partitions are collected. The results
// arrive by two ways: outlines and kinds fill the fixture's vectors, while boundary and interior
// segments stay in the shared calc::polyLoads().JoistPartitions. Both are read by partition number
// from 1, and a segment carried by no member has carrier -1.
class JoistPartitionsTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        // The extent of 10 covers the highest cell used in these tests, (7, 8).
        calc::driver().UsedGridExtentX[1] = 10;
        calc::driver().UsedGridExtentY[1] = 10;
    }

    // A floored cell of partition `mark` with the joist direction in the code's low bits and
    // its floor kind in the map word inside its lower-left corner.
    static void Cell(int16_t x, int16_t y, int16_t mark, int16_t direction = 0,
                     int32_t kindWord = 0x400) {
        auto& cell = core::plan().JoistPanelGrid(1, x, y);
        cell.FloorCode = static_cast<int16_t>(core::floor_kind::kFloor + direction);
        // Writing the mark directly lets Collect run without a region labelling before it; cells
        // with equal marks are one partition.
        cell.DivisionMark = mark;
        // The map has four steps per grid span, so cell (2, 2) has its corner at (8, 8) and its
        // kind word at (9, 9).
        core::plan().GridCellMap(1, 4 * x + 1, 4 * y + 1) = kindWord;
    }

    // Orders segments by start, then end, so a test need not know where the boundary walk begins.
    // Directions are kept: {3, 3, 2, 3} sorts under its start X of 3. The carrier is not part of
    // the key.
    static std::vector<PartitionSegment> Sorted(std::vector<PartitionSegment> s) {
        std::sort(s.begin(), s.end(), [](const PartitionSegment& a, const PartitionSegment& b) {
            return std::tie(a.X1, a.Y1, a.X2, a.Y2) < std::tie(b.X1, b.Y1, b.X2, b.Y2);
        });
        return s;
    }

    // The matrix of the members placed, then cells (2, 2) and (3, 2) as one partition.
    int16_t CollectTwoCells() {
        BuildMatrix();
        Cell(2, 2, 1);
        Cell(3, 2, 1);
        return Collect();
    }

    int16_t Collect() { return calc::CollectJoistPartitions(1, outlines, kinds); }

    std::vector<geometry::Region> outlines;
    std::vector<int16_t> kinds;
};

TEST_F(JoistPartitionsTest, IsolatedCellKeepsFourOneEdgeSegmentsWithoutCarriers) {
    BuildMatrix();
    Cell(2, 2, 1);
    ASSERT_EQ(Collect(), 1);
    const auto& t = calc::polyLoads().JoistPartitions;
    // The list is compared unsorted, so the walk itself is checked: from the lower-left corner
    // along the bottom, then counter-clockwise back to the start.
    const std::vector<PartitionSegment> expected = {
        {2, 2, 3, 2, -1}, {3, 2, 3, 3, -1}, {3, 3, 2, 3, -1}, {2, 3, 2, 2, -1}};
    EXPECT_EQ(t.Boundary[1], expected);
    EXPECT_TRUE(t.Interior[1].empty());
    EXPECT_EQ(kinds[1], core::floor_kind::kFloor);
    EXPECT_NEAR(geometry::Area(outlines[1]), 0.91 * 0.91, 1e-6);
}

TEST_F(JoistPartitionsTest, CarriedSharedEdgeBecomesInteriorAndOuterRunsMerge) {
    const int16_t inside = AddDesignBeam(1, 3, 1, 3, 4);
    ASSERT_EQ(CollectTwoCells(), 1);
    const auto& t = calc::polyLoads().JoistPartitions;
    // Six outer edges remain once the shared one is taken out; the two at the bottom and the two
    // at the top merge, which leaves four.
    const std::vector<PartitionSegment> boundary = {
        {2, 2, 4, 2, -1}, {2, 3, 2, 2, -1}, {4, 2, 4, 3, -1}, {4, 3, 2, 3, -1}};
    EXPECT_EQ(Sorted(t.Boundary[1]), boundary);
    EXPECT_EQ(t.Interior[1], (std::vector<PartitionSegment>{{3, 2, 3, 3, inside}}));
    EXPECT_NEAR(geometry::Area(outlines[1]), 2 * 0.91 * 0.91, 1e-6);
    // The distribution's lists: the boundary first, the member inside after it.
    const calc::PartitionEdges edges = calc::JoistPartitionEdges(1);
    // The edge lists count from 1: the boundary takes 1 to 4, so the member inside is found at
    // index 5.
    EXPECT_EQ(edges.OuterCount, 4);
    EXPECT_EQ(edges.Count, 5);
    EXPECT_EQ(edges.MemberRefs[5], inside);
    EXPECT_EQ(edges.GridEdges[5], (geometry::Segment{{3, 2}, {3, 3}}));
}

TEST_F(JoistPartitionsTest, EdgesOnOneBeamBecomeOneSegmentWithItsCarrier) {
    const int16_t beam = AddDesignBeam(1, 1, 2, 5, 2);
    ASSERT_EQ(CollectTwoCells(), 1);
    const auto boundary = Sorted(calc::polyLoads().JoistPartitions.Boundary[1]);
    ASSERT_EQ(boundary.size(), 4u);
    EXPECT_EQ(boundary[0], (PartitionSegment{2, 2, 4, 2, beam}));
}

TEST_F(JoistPartitionsTest, JoistsBothWaysKeepRunsApartAtAnInsideMembersEnd) {
    auto marks = geometry::NewNodeMarks();
    marks(2, 1) = 1;
    for (int16_t direction : {0, 1, 2}) {
        // The merge works in place, so each direction needs a fresh pair of runs meeting at the
        // marked node (2, 1).
        std::vector<PartitionSegment> runs = {{1, 1, 2, 1, -1}, {2, 1, 3, 1, -1}};
        calc::MergeCollinearPartitionSegments(runs, marks, direction);
        if (direction == 2)
            EXPECT_EQ(runs.size(), 2u);
        else
            EXPECT_EQ(runs, (std::vector<PartitionSegment>{{1, 1, 3, 1, -1}}));
    }
    // Without a member, only runs on one grid line merge; different carriers never do.
    std::vector<PartitionSegment> corner = {
        {1, 1, 2, 1, -1}, {2, 1, 2, 2, -1}, {2, 2, 3, 2, 4}, {3, 2, 4, 2, 5}};
    // Direction 0 ignores the mark at (2, 1), so the turns there and at (2, 2) keep runs apart,
    // and at (3, 2) only the carriers 4 and 5 do.
    calc::MergeCollinearPartitionSegments(corner, marks, 0);
    EXPECT_EQ(corner.size(), 4u);
}

TEST_F(JoistPartitionsTest, JoistsBothWaysCutTheBoundaryAtTheEndsOfTheMemberInside) {
    // Both ends of this beam lie on the boundary, at (3, 2) and (3, 3), so the bottom and the top
    // are each cut in two: six segments instead of four.
    const int16_t inside = AddDesignBeam(1, 3, 2, 3, 3);
    BuildMatrix();
    Cell(2, 2, 1, 2);
    Cell(3, 2, 1, 2);
    ASSERT_EQ(Collect(), 1);
    const auto& t = calc::polyLoads().JoistPartitions;
    const std::vector<PartitionSegment> boundary = {{2, 2, 3, 2, -1}, {2, 3, 2, 2, -1},
                                                    {3, 2, 4, 2, -1}, {3, 3, 2, 3, -1},
                                                    {4, 2, 4, 3, -1}, {4, 3, 3, 3, -1}};
    EXPECT_EQ(Sorted(t.Boundary[1]), boundary);
    EXPECT_EQ(t.Interior[1], (std::vector<PartitionSegment>{{3, 2, 3, 3, inside}}));
    EXPECT_NEAR(geometry::Area(outlines[1]), 2 * 0.91 * 0.91, 1e-6);
}

TEST_F(JoistPartitionsTest, FloorPartitionsFormTheFloorAreaAndMixedOnesAreCounted) {
    BuildMatrix();
    Cell(2, 2, 1);
    // A partition wholly of kind 0x200 adds nothing to the level's floor area, which is why three
    // of the four cells are expected below.
    Cell(5, 5, 2, 0, 0x200);
    Cell(7, 7, 3, 0, 0x400);
    Cell(7, 8, 3, 0, 0x200);
    const int32_t abortBefore = calc::driver().FloorDivisionAbort;
    int16_t count = 0;
    EXPECT_EQ(calc::BuildJoistPartitions(1, outlines, count, kinds), 1);
    EXPECT_EQ(count, 3);
    // The mixed partition, and the three partitions' floors, which no member carries here.
    EXPECT_EQ(calc::driver().FloorDivisionAbort, abortBefore + 4);
    // The floor cell and the mixed partition, which keeps its first cell's floor kind.
    EXPECT_NEAR(geometry::Area(calc::polyLoads().LevelFloorAreas[1]), 3 * 0.91 * 0.91, 1e-5);
    // The log also holds other lines here, so the mixed-partition line is counted instead of
    // comparing the whole log.
    const auto lines = plantest::LogLines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "    Error!    １階 X7   ,Y7    ～ の区画内の根太種別が均一でありません。"),
        1)
        << ::testing::PrintToString(lines);
}

TEST_F(JoistPartitionsTest, PartitionOfMixedKindsTakesItsFirstCellsKindAndIsReported) {
    BuildMatrix();
    Cell(3, 4, 1, 0, 0x400);
    Cell(3, 5, 1, 0, 0x200);
    Cell(6, 6, 2, 1, 0x1000 | 16);  // user floor kind 3
    ASSERT_EQ(Collect(), 2);
    EXPECT_EQ(kinds[1], core::floor_kind::kFloor);
    // 0x1000 | 16 is 4096 + 16 = 4112: the kind word comes through whole, low bits included.
    EXPECT_EQ(kinds[2], 4112);
    EXPECT_EQ(calc::polyLoads().JoistPartitions.PartitionJoistDirection[2], 1);
    // Partition 2 has a single cell and cannot be mixed. Collecting logs nothing by itself, so the
    // full log is the one line of this call, naming the first cell, (3, 4).
    EXPECT_EQ(calc::ReportMixedJoistPartitions(1), 1);
    const std::vector<std::string> expected = {
        "    Error!    １階 X3   ,Y4    ～ の区画内の根太種別が均一でありません。"};
    EXPECT_EQ(plantest::LogLines(), expected);
}

}  // namespace
