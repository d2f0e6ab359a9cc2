/*
 * Pins down the exact order in which the member tables are sorted, including where records with
 * equal keys end up. Each test fills entries from 0 upwards in the model allocated by the fixture,
 * sets the matching count, runs either core::SortAllMemberTables() or the sort of a single level,
 * and reads the table back. The count must be set before the sort over all tables. Beams are held
 * to a quicksort's result, columns and bearing walls to a shell sort's, and these treat ties
 * differently.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/plan.h"
#include "core/sorting.h"

namespace {

class PlanSorting : public ::testing::Test {
  protected:
    void SetUp() override {
        core::AllocateDataModel();
        auto& plan = core::plan();
        // SortAllMemberTables takes no arguments, so the storeys have to be described in the
        // model. LowestStorey = 1 matters to the column test, where that level loses its Through
        // flags.
        plan.StoreyCount = 2;
        plan.StructureKind = 1;
        plan.LowestStorey = 1;
        plan.TopStorey = 2;
    }
};

core::BeamRecord Beam(int16_t sx, int16_t sy, int16_t ex, int16_t ey, int16_t tag = 0) {
    core::BeamRecord b;
    b.StartX = sx;
    b.StartY = sy;
    b.EndX = ex;
    b.EndY = ey;
    b.Width = tag;  // tells equal-keyed records apart
    return b;
}

// Replaces the start of the level's table and sets its count. Older records beyond the new count
// stay in place, but BeamsOf does not read them.
void SetBeams(int level, const std::vector<core::BeamRecord>& beams) {
    auto& plan = core::plan();
    for (std::size_t i = 0; i < beams.size(); ++i)
        plan.BeamTable[level][static_cast<long>(i)] = beams[i];
    plan.BeamCount[level] = static_cast<int16_t>(beams.size());
}

// Returns one row per counted beam: both ends, then the Width tag. Comparing whole rows shows that
// records moved as a unit.
std::vector<std::array<int, 5>> BeamsOf(int level) {
    auto& plan = core::plan();
    std::vector<std::array<int, 5>> out;
    for (int i = 0; i < plan.BeamCount[level]; ++i) {
        const auto& b = plan.BeamTable[level][i];
        out.push_back({b.StartX, b.StartY, b.EndX, b.EndY, b.Width});
    }
    return out;
}

TEST_F(PlanSorting, BeamsAlongXThenAlongYThenDiagonal) {
    SetBeams(2, {Beam(3, 1, 3, 2), Beam(1, 2, 2, 2), Beam(4, 1, 5, 1), Beam(1, 1, 2, 2)});
    core::SortAllMemberTables();
    // Beams along X are ordered by their Y before their start X: (4, 1) comes before (1, 2)
    // although its X is larger.
    const std::vector<std::array<int, 5>> expected = {
        {4, 1, 5, 1, 0}, {1, 2, 2, 2, 0}, {3, 1, 3, 2, 0}, {1, 1, 2, 2, 0}};
    EXPECT_EQ(BeamsOf(2), expected);
}

TEST_F(PlanSorting, DiagonalBeamsWithOneStartAreOrderedByEndYNotEndX) {
    SetBeams(6, {Beam(2, 2, 3, 5), Beam(2, 2, 9, 3), Beam(2, 2, 1, 4)});
    // The last two arguments are the first and last entry to sort, both included, so three beams
    // are 0 to 2.
    core::SortLevelBeams(6, 0, 2);
    const std::vector<std::array<int, 5>> expected = {
        {2, 2, 9, 3, 0}, {2, 2, 1, 4, 0}, {2, 2, 3, 5, 0}};
    EXPECT_EQ(BeamsOf(6), expected);
    // The arguments are table positions, read after the sort. The answer is -1 when the first
    // entry belongs strictly before the second and 0 otherwise, so 0 covers both "after" and
    // "equal", as comparing an entry with itself shows.
    EXPECT_EQ(core::CompareBeams(6, 0, 1), -1);
    EXPECT_EQ(core::CompareBeams(6, 1, 0), 0);
    EXPECT_EQ(core::CompareBeams(6, 0, 0), 0);
}

TEST_F(PlanSorting, QuicksortOrderOnEqualKeys) {
    // Diagonal beams with one start and end Y: equal keys. The middle entry is the pivot and
    // the partition moves the others around it, so the result is fixed though not stable.
    SetBeams(6,
             {Beam(2, 2, 3, 5, 1), Beam(2, 2, 4, 5, 2), Beam(2, 2, 5, 5, 3), Beam(2, 2, 6, 5, 4)});
    core::SortLevelBeams(6, 0, 3);
    std::vector<int> tags;
    for (const auto& b : BeamsOf(6)) tags.push_back(b[4]);
    // 0..3: pivot entry 1 goes to the front (2 1 3 4) and stays there; 1..3: pivot entry 2
    // goes to the front of that range (2 3 1 4); 2..3: nothing moves.
    EXPECT_EQ(tags, (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(PlanSorting, EmptyAndSingleTablesAreLeftAlone) {
    SetBeams(3, {Beam(5, 5, 6, 5, 7)});
    core::SortLevelBeams(3, 0, 0);
    // An empty level gives a last entry of -1, which must be accepted without touching the table;
    // the beam in entry 0 has to survive.
    core::SortLevelBeams(3, 0, -1);
    EXPECT_EQ(BeamsOf(3), (std::vector<std::array<int, 5>>{{5, 5, 6, 5, 7}}));
    core::plan().BeamCount[3] = 0;
    EXPECT_NO_THROW(core::SortAllMemberTables());
}

TEST_F(PlanSorting, CheckListHighestLevelFirst) {
    auto& plan = core::plan();
    // Entries 1 and 3 share level 3, so their order is settled by the next key: Y 2 comes before Y
    // 5. The check list is one table for all levels, with the level stored in each record.
    const std::array<int16_t, 4> levels = {1, 3, 2, 3};
    const std::array<int16_t, 4> ys = {1, 5, 1, 2};
    for (int i = 0; i < 4; ++i) {
        plan.CheckBeamList[i] = {};
        plan.CheckBeamList[i].Level = levels[i];
        plan.CheckBeamList[i].StartX = 1;
        plan.CheckBeamList[i].EndX = 2;
        plan.CheckBeamList[i].StartY = ys[i];
        plan.CheckBeamList[i].EndY = ys[i];
    }
    plan.CheckBeamCount = 4;
    core::SortAllMemberTables();
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < 4; ++i)
        got.push_back({plan.CheckBeamList[i].Level, plan.CheckBeamList[i].StartY});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 2}, {3, 5}, {2, 1}, {1, 1}}));
    EXPECT_EQ(core::CompareCheckBeams(0, 2), -1);
    EXPECT_EQ(core::CompareCheckBeams(2, 0), 0);
}

TEST_F(PlanSorting, ColumnsByXThenYAndTheLowestStoreyLosesThroughFlags) {
    auto& plan = core::plan();
    const std::vector<std::pair<int16_t, int16_t>> at = {{3, 1}, {1, 2}, {1, 1}, {2, 9}};
    for (int level : {1, 2}) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            auto& c = plan.ColumnTable[level][static_cast<long>(i)];
            c.X = at[i].first;
            c.Y = at[i].second;
            c.Through = -1;
        }
        plan.ColumnCount[level] = static_cast<int16_t>(at.size());
    }
    core::SortAllMemberTables();
    for (int level : {1, 2}) {
        std::vector<std::pair<int, int>> got;
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            got.push_back({plan.ColumnTable[level][i].X, plan.ColumnTable[level][i].Y});
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 9}, {3, 1}}));
        // Sorting all tables also changes data: Through becomes 0 on level 1 and stays -1 on level
        // 2. Code that needs the flags of the lowest storey must not expect them to survive this
        // call.
        for (int i = 0; i < plan.ColumnCount[level]; ++i)
            EXPECT_EQ(plan.ColumnTable[level][i].Through, level == 1 ? 0 : -1);
    }
}

TEST_F(PlanSorting, ShellSortKeepsEqualColumnsButSwapsEqualBearingWalls) {
    auto& plan = core::plan();
    // Two columns at one node (tell them apart by Size), unsorted before them.
    const std::vector<std::array<int16_t, 3>> columns = {{5, 5, 1}, {5, 5, 2}, {1, 1, 3}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        auto& c = plan.ColumnTable[5][static_cast<long>(i)];
        c.X = columns[i][0];
        c.Y = columns[i][1];
        c.Size = columns[i][2];
    }
    plan.ColumnCount[5] = 3;
    // Only the third column has to move, to the front. The two at (5, 5) must keep their order, so
    // Sizes 1, 2, 3 come out as 3, 1, 2.
    core::SortLevelColumns(5);
    EXPECT_EQ(plan.ColumnTable[5][0].Size, 3);
    EXPECT_EQ(plan.ColumnTable[5][1].Size, 1);
    EXPECT_EQ(plan.ColumnTable[5][2].Size, 2);

    // Two equal diagonal bearing walls: the second one moves in front of the first.
    for (int i = 0; i < 2; ++i) {
        auto& w = plan.BearingWallTable[2][i];
        w.X1 = 1;
        w.Y1 = 1;
        // X2 differs, 3 against 4, yet the walls count as equal: for diagonal walls with one start
        // only the end Y is compared, as for beams.
        w.X2 = static_cast<int16_t>(3 + i);
        w.Y2 = 2;
        w.StiffnessFactor = static_cast<int16_t>(i + 1);
    }
    // The count of storey 2 is at index 1, because the counts start at 0 and the wall tables at 1.
    plan.BearingWallCount[1] = 2;
    core::SortStoreyBearingWalls(2);
    EXPECT_EQ(plan.BearingWallTable[2][0].StiffnessFactor, 2);
    EXPECT_EQ(plan.BearingWallTable[2][1].StiffnessFactor, 1);
}

TEST_F(PlanSorting, BearingWallsByClassAndKeys) {
    auto& plan = core::plan();
    const std::vector<std::array<int16_t, 4>> walls = {
        {2, 1, 2, 3}, {1, 4, 3, 4}, {1, 1, 2, 2}, {1, 2, 3, 2}, {1, 1, 1, 3}};
    for (std::size_t i = 0; i < walls.size(); ++i) {
        auto& w = plan.BearingWallTable[1][static_cast<long>(i)];
        w.X1 = walls[i][0];
        w.Y1 = walls[i][1];
        w.X2 = walls[i][2];
        w.Y2 = walls[i][3];
    }
    plan.BearingWallCount[0] = static_cast<int16_t>(walls.size());
    core::SortAllMemberTables();
    std::vector<std::array<int16_t, 4>> got;
    for (int i = 0; i < plan.BearingWallCount[0]; ++i) {
        const auto& w = plan.BearingWallTable[1][i];
        got.push_back({w.X1, w.Y1, w.X2, w.Y2});
    }
    // Walls along X come first, by Y (2, then 4), then walls along Y, by X (1, then 2), and the
    // diagonal last, even though it starts at (1, 1).
    EXPECT_EQ(got, (std::vector<std::array<int16_t, 4>>{
                       {1, 2, 3, 2}, {1, 4, 3, 4}, {1, 1, 1, 3}, {2, 1, 2, 3}, {1, 1, 2, 2}}));
}

TEST(ShellSortGaps, LargestFirst) {
    // Each gap is three times the next smaller one plus 1: 4 = 3 * 1 + 1, 13 = 3 * 4 + 1. The list
    // ends in 1 even for size 0, since only the pass with gap 1 compares direct neighbours and so
    // guarantees the final order.
    EXPECT_EQ(core::ShellSortGaps(100), (std::vector<int>{13, 4, 1}));
    EXPECT_EQ(core::ShellSortGaps(0), (std::vector<int>{1}));
    EXPECT_EQ(core::ShellSortGaps(9), (std::vector<int>{1}));
    EXPECT_EQ(core::ShellSortGaps(18), (std::vector<int>{4, 1}));
    EXPECT_EQ(core::ShellSortGaps(4000), (std::vector<int>{1093, 364, 121, 40, 13, 4, 1}));
}

TEST_F(PlanSorting, LargeLevelComesOutOrdered) {
    auto& plan = core::plan();
    // 4000 columns in a scrambled order over a 80 x 50 grid.
    int n = 0;
    for (int k = 0; k < 4000; ++k) {
        // 1237 shares no factor with 4000, so v takes each value from 0 to 3999 exactly once and
        // no two columns share a node. For k = 1, v is 1237 and the column stands at (1 + 24, 1 +
        // 37) = (25, 38).
        const int v = (k * 1237) % 4000;
        auto& c = plan.ColumnTable[3][n++];
        c.X = static_cast<int16_t>(1 + v / 50);
        c.Y = static_cast<int16_t>(1 + v % 50);
    }
    plan.ColumnCount[3] = static_cast<int16_t>(n);
    core::SortLevelColumns(3);
    for (int i = 1; i < n; ++i) {
        const auto& a = plan.ColumnTable[3][i - 1];
        const auto& b = plan.ColumnTable[3][i];
        // Strict order can be demanded because the nodes are all different; a record lost or
        // doubled during the sort would show up as an equal pair or a break in the order unless it
        // left the rest strictly rising.
        ASSERT_TRUE(a.X < b.X || (a.X == b.X && a.Y < b.Y)) << i;
    }
}

}  // namespace
