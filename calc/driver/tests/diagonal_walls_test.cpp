// Diagonal walls replaced by a dummy column and two axis-parallel members: the multiplier
// factors, the choice of the corner, the generated records, the message lines, and the
// outline the plan view draws.
#include "calc/driver/diagonal_walls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/diagonal_corner.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "plan_geometry/grid_positions.h"
#include "geometry/region.h"

namespace {

// Checks how a diagonal wall is replaced by a dummy column at one of the two free corners of its
// bounding rectangle and two axis-parallel pieces meeting there. A test lays out members in the
// shared plan, Transform runs the step, and the helpers pick the generated members out of the plan
// tables by their non-zero Deleted field. The step returns 0 on success and 1 when a wall could
// not be replaced, and it also leaves flags in the driver state and lines in the message log. The
// scaling factors, the corner choice and the drawn outline are also tested by direct calls.
class DiagonalWalls : public plantest::PlanFixture {
  protected:
    void SetUp() override { plantest::PlanFixture::SetUp(); }

    // The extents must be refreshed after the test has changed the plan, and the log is cleared so
    // that Lines() shows just this run. A test that needs an earlier message to survive has to
    // call TransformDiagonalWalls itself.
    static int16_t Transform() {
        calc::UpdateStoreyExtents();
        core::ClearCalcMessages();
        return calc::TransformDiagonalWalls();
    }

    // The generated columns of a level as (X, Y) pairs, in table order.
    static std::vector<std::pair<int, int>> DummyColumns(int level) {
        const auto& plan = core::plan();
        std::vector<std::pair<int, int>> out;
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            const auto& c = plan.ColumnTable[level][k];
            // Deleted doubles as the mark of a generated member, which carries -1; entered members
            // have 0.
            if (c.Deleted != 0) out.emplace_back(c.X, c.Y);
        }
        return out;
    }
    // The table is indexed by storey but its count by storey - 1, unlike the columns, which use
    // the level for both. Mixing the two would read another storey's count.
    static std::vector<core::WallRecord> GeneratedWalls(int storey) {
        const auto& plan = core::plan();
        std::vector<core::WallRecord> out;
        for (int k = 0; k < plan.WallCount[storey - 1]; ++k)
            if (plan.WallTable[storey][k].Deleted != 0) out.push_back(plan.WallTable[storey][k]);
        return out;
    }
    // Returns copies, so the result stays valid when a later run moves or removes the records in
    // the table.
    static std::vector<core::BearingWallRecord> GeneratedBearingWalls(int storey) {
        const auto& plan = core::plan();
        std::vector<core::BearingWallRecord> out;
        for (int k = 0; k < plan.BearingWallCount[storey - 1]; ++k)
            if (plan.BearingWallTable[storey][k].Deleted != 0)
                out.push_back(plan.BearingWallTable[storey][k]);
        return out;
    }
    // Compares the ends in the given order, so a wall stored from its other end does not match;
    // callers pass the smaller grid number first.
    static bool HasWall(const std::vector<core::WallRecord>& walls, int x1, int y1, int x2,
                        int y2) {
        for (const auto& w : walls)
            if (w.X1 == x1 && w.Y1 == y1 && w.X2 == x2 && w.Y2 == y2) return true;
        return false;
    }

    // A storey of walls around (1, 1)-(5, 5) with the corner at (1, 5) cut off by a diagonal
    // wall from (1, 4) to (2, 5); columns at the other corners and at the cut's ends.
    static void CutCornerStorey(int storey) {
        // No column is placed at (1, 5), which leaves that corner free for the dummy column.
        AddColumn(storey, 1, 1);
        AddColumn(storey, 5, 1);
        AddColumn(storey, 5, 5);
        AddColumn(storey, 1, 4);
        AddColumn(storey, 2, 5);
        AddWall(storey, 1, 1, 5, 1);
        AddWall(storey, 5, 1, 5, 5);
        AddWall(storey, 1, 1, 1, 4);
        AddWall(storey, 2, 5, 5, 5);
        AddWall(storey, 1, 4, 2, 5);
    }
};

// ---- Factors of the sheathing multiplier --------------------------------------------------

struct FactorCase {
    const char* name;
    int32_t spacingX, spacingY;  // 1/100000 m, the one bay the wall spans in each direction
    bool reversed;               // drawn from (2, 1) to (1, 2) instead of (1, 1) to (2, 2)
    // With 0 the smaller piece loses its multiplier unless the wall is close to 45 degrees; a
    // non-zero value keeps both pieces.
    int16_t option;
    // Expected factors for the piece along X and the piece along Y: the cosine and sine of the
    // wall's angle from X, or 0 for a dropped piece.
    double fx, fy;
};

// Under option 0 the walls at 42 and 48 degrees keep both pieces while those at 38 and 52 lose the
// smaller one, so the switch lies between 3 and 7 degrees off the diagonal. At 52 degrees Y is the
// main direction, giving 0 and sin 52, about 0.788.
TEST_F(DiagonalWalls, FactorsFollowTheAngleAndTheOption) {
    const double c30 = std::cos(M_PI / 6), s42 = std::sin(42 * M_PI / 180),
                 c42 = std::cos(42 * M_PI / 180);
    const double s52 = std::sin(52 * M_PI / 180), c52 = std::cos(52 * M_PI / 180);
    const double c38 = std::cos(38 * M_PI / 180);
    const double r = std::sqrt(0.5);
    // Gives the Y spacing that puts the wall at the wanted angle when the X spacing is 100000.
    // Rounding to a whole unit shifts the angle far less than the tolerance of 1e-4 used below.
    const auto tanOf = [](double deg) {
        return static_cast<int32_t>(std::lround(100000 * std::tan(deg * M_PI / 180)));
    };
    const FactorCase cases[] = {
        {"45, option 0", 100000, 100000, false, 0, r, r},
        {"45, option 1", 100000, 100000, false, 1, r, r},
        {"30 from X, option 0: the minor piece gets 0", 100000, tanOf(30), false, 0, c30, 0},
        {"30 from X, option 1", 100000, tanOf(30), false, 1, c30, 0.5},
        {"30 from X drawn the other way", 100000, tanOf(30), true, 0, c30, 0},
        {"42 keeps both under option 0", 100000, tanOf(42), false, 0, c42, s42},
        {"48 keeps both under option 0", 100000, tanOf(48), false, 0, std::cos(48 * M_PI / 180),
         std::sin(48 * M_PI / 180)},
        {"38 loses the minor piece", 100000, tanOf(38), false, 0, c38, 0},
        {"52 from X: Y is the main direction", 100000, tanOf(52), false, 0, 0, s52},
        {"52 from X, option 1", 100000, tanOf(52), false, 1, c52, s52},
        {"any non-zero option acts as 1", 100000, tanOf(30), false, 7, c30, 0.5},
    };
    auto& plan = core::plan();
    for (const FactorCase& c : cases) {
        plan.GridSpacingTable(0, 1) = c.spacingX;
        plan.GridSpacingTable(1, 1) = c.spacingY;
        // The positions are derived from the spacings, so they must be rebuilt after each change
        // or the factors would follow the previous case's angle.
        geometry::BuildGridPositions();
        core::general().DiagonalWallOption = c.option;
        const calc::DiagonalFactors f = c.reversed ? calc::DiagonalWallFactors(2, 1, 1, 2)
                                                   : calc::DiagonalWallFactors(1, 1, 2, 2);
        EXPECT_NEAR(f.fx, c.fx, 1e-4) << c.name;
        EXPECT_NEAR(f.fy, c.fy, 1e-4) << c.name;
    }
}

TEST_F(DiagonalWalls, GeneratedBearingWallsCarryTheScaledMultiplierAndNothingElse) {
    auto& plan = core::plan();
    // The wall crosses one bay in each direction, so a Y bay of 91000 * tan 30, about 52539, puts
    // it at 30 degrees from X.
    plan.GridSpacingTable(1, 2) = static_cast<int32_t>(std::lround(91000 * std::tan(M_PI / 6)));
    geometry::BuildGridPositions();
    Ring(1, 1, 1, 4, 4);
    auto& w = AddBearingWall(1, 2, 2, 3, 3);
    w.SheathingMultiplier = 2.5f;
    w.StiffnessFactor = 3;
    w.WallHeight = 2.7f;
    w.ShinkabeFlag = 1;
    w.BracingCode = core::EncodeBracingCode(3, 3);
    w.Note = "筋かい";
    ASSERT_EQ(Transform(), 0);
    const auto pieces = GeneratedBearingWalls(1);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& p : pieces) {
        const bool alongX = p.Y1 == p.Y2;
        // The X piece gets 2.5 * cos 30, about 2.165. The Y piece is still generated, but with
        // multiplier 0, because 30 degrees is too far from 45 for it to count.
        EXPECT_NEAR(p.SheathingMultiplier, alongX ? 2.5 * std::cos(M_PI / 6) : 0.0, 1e-4);
        EXPECT_EQ(p.StiffnessFactor, 3);
        EXPECT_FLOAT_EQ(p.WallHeight, 2.7f);
        EXPECT_EQ(p.ShinkabeFlag, 1);
        // Bracing and note stay behind on the original wall, while the stiffness factor, height
        // and shinkabe flag are carried over to both pieces.
        EXPECT_EQ(p.BracingCode, 0);
        EXPECT_TRUE(p.Note.empty());
        EXPECT_EQ(p.Deleted, -1);
    }
    // The diagonal wall itself stays as it was.
    EXPECT_EQ(plan.BearingWallCount[0], 3);
    EXPECT_EQ(DummyColumns(1).size(), 1u);
}

// ---- Choice of the corner -------------------------------------------------------------------

struct CandidateCase {
    const char* name;
    // Place of each corner relative to the outline of the walls: -1 outside, 0 on the outline, 1
    // inside.
    int16_t p0, p1;
    bool u0, u1;
    // Compared just when neither the outline nor usability settles the choice; the larger value
    // wins.
    double d0, d1;
    int chosen;
};

// If exactly one corner is outside it wins, even when it is not usable; a corner on the outline
// does not count as outside. Otherwise a sole usable corner wins. After that the larger distance
// decides, 10 against 9 choosing corner 0, and equal distances go to corner 1.
TEST(DiagonalCandidate, OutlineThenUsableThenDistanceTiesToTheSecond) {
    const CandidateCase cases[] = {
        {"only corner 0 outside", -1, 1, false, true, 0, 9, 0},
        {"corner 0 outside, corner 1 on the outline", -1, 0, true, true, 0, 9, 0},
        {"only corner 1 outside", 1, -1, true, false, 9, 0, 1},
        {"both outside: usable decides", -1, -1, false, true, 9, 0, 1},
        {"both inside, only 0 usable", 1, 1, true, false, 0, 9, 0},
        {"both inside, only 1 usable", 1, 0, false, true, 9, 0, 1},
        {"both usable: the larger sum", 1, 1, true, true, 10, 9, 0},
        {"both usable: the larger sum is corner 1", 1, 1, true, true, 9, 10, 1},
        {"both usable, equal sums", 1, 1, true, true, 9, 9, 1},
        {"neither usable: still by distance", 0, 0, false, false, 10, 9, 0},
    };
    for (const CandidateCase& c : cases) {
        calc::CornerFacts f;
        f.position[0] = c.p0;
        f.position[1] = c.p1;
        f.usable[0] = c.u0;
        f.usable[1] = c.u1;
        f.distance[0] = c.d0;
        f.distance[1] = c.d1;
        EXPECT_EQ(calc::ChooseCandidate(f), c.chosen) << c.name;
    }
}

// The wall from (1, 4) to (2, 5) has the corners (1, 5) and (2, 4). The first lies outside the
// walls, so the storey is completed to its full rectangle instead of being cut further in.
TEST_F(DiagonalWalls, ACutOffCornerIsReplacedByTheCornerOutsideTheWalls) {
    CutCornerStorey(1);
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(DummyColumns(1), (std::vector<std::pair<int, int>>{{1, 5}}));
    const auto walls = GeneratedWalls(1);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_TRUE(HasWall(walls, 1, 4, 1, 5));
    EXPECT_TRUE(HasWall(walls, 1, 5, 2, 5));
    for (const auto& w : walls) EXPECT_EQ(w.PartitionFlag, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"斜め壁を変形します。", "    ＯＫ！"}));
    // After an error of the general items (which stops the run after this step) the walls
    // are replaced all the same, but the step's "ＯＫ！" does not follow the error.
    core::ClearCalcMessages();
    core::AddMessageLine("    Error!    支持力の値が不正です。");
    // Called directly, since Transform would clear the error line that this part depends on.
    ASSERT_EQ(calc::TransformDiagonalWalls(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"    Error!    支持力の値が不正です。",
                                                 "斜め壁を変形します。"}));
    auto& d = calc::driver();
    EXPECT_EQ(d.DiagonalWallsPresent, -1);
    EXPECT_EQ(d.StoreyHasDiagonalWalls[1], -1);
    // A diagonal wall on storey 1 marks the level below it as well, but not the one above.
    EXPECT_EQ(d.StoreyHasDiagonalWalls[0], -1);
    EXPECT_EQ(d.StoreyHasDiagonalWalls[2], 0);
}

// Both corners, (2, 3) and (3, 2), lie inside the ring, so the outline does not decide; the column
// at (2, 3) rules that corner out.
TEST_F(DiagonalWalls, AnInteriorWallTakesTheFreeCornerWhenTheOtherHoldsAColumn) {
    Ring(1, 1, 1, 5, 5);
    AddColumn(1, 2, 3);  // corner 0 of the wall below
    AddWall(1, 2, 2, 3, 3, 1);
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(DummyColumns(1), (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_TRUE(HasWall(GeneratedWalls(1), 2, 2, 3, 2));
    EXPECT_TRUE(HasWall(GeneratedWalls(1), 3, 2, 3, 3));
}

// Both corners are inside and free, so the choice falls through to the distance. The ring's
// columns span 1 to 5 in both directions, which puts (3, 3) in the middle and lets (2, 4) win.
TEST_F(DiagonalWalls, AnInteriorWallTakesTheCornerFartherFromTheColumnExtent) {
    Ring(1, 1, 1, 5, 5);
    AddWall(1, 2, 3, 3, 4);  // corner 0 (2, 4) lies off-centre, corner 1 (3, 3) at the centre
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(DummyColumns(1), (std::vector<std::pair<int, int>>{{2, 4}}));
}

// Corner 0 joins the first end's X with the second end's Y, here (2, 4), and corner 1 the reverse,
// (4, 2). A tie goes to corner 1.
TEST_F(DiagonalWalls, EqualDistancesChooseTheSecondEndsXAndTheFirstEndsY) {
    Ring(1, 1, 1, 5, 5, false);  // no columns: every distance is taken to the same point
    AddWall(1, 2, 2, 4, 4);
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(DummyColumns(1), (std::vector<std::pair<int, int>>{{4, 2}}));
}

// The outside corner is chosen before its column is considered, and there is no fallback to the
// free inside corner. The failure makes the step return 1 but does not end it: the wall on storey
// 2 is still replaced.
TEST_F(DiagonalWalls, ABlockedCornerOutsideTheWallsFailsTheWall) {
    CutCornerStorey(1);
    AddColumn(1, 1, 5);             // the outside corner is taken; the inside one (2, 4) is free
    AddBearingWall(2, 2, 3, 3, 4);  // another diagonal member, which is replaced
    Ring(2, 1, 1, 5, 5);
    ASSERT_EQ(Transform(), 1);
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            "斜め壁を変形します。",
            "    Error!    １階        X1 ,    Y4 -    X2 ,    Y5 の壁が変形出来ませんでした。",
            "    斜め壁を変形出来なかったので、計算を中止します。"}));
    EXPECT_TRUE(DummyColumns(1).empty());
    EXPECT_EQ(DummyColumns(2).size(), 1u);
    EXPECT_EQ(GeneratedBearingWalls(2).size(), 2u);
}

// Both walls have (2, 2) as the corner farther from the middle. The step does not merge the
// results, so the column table holds two entries at the same point, and code that looks up a
// column by position must expect that.
TEST_F(DiagonalWalls, TwoWallsChoosingOneCornerEachPutAColumnThere) {
    Ring(1, 1, 1, 5, 5);
    AddWall(1, 2, 3, 3, 2);
    AddWall(1, 2, 4, 3, 2);
    // The placement tests see the plan as it was before the step, not the first wall's column.
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(DummyColumns(1), (std::vector<std::pair<int, int>>{{2, 2}, {2, 2}}));
    EXPECT_EQ(GeneratedWalls(1).size(), 4u);
}

// Room in the column table is a condition of the replacement. When it is missing, no wall pieces
// may remain either, since they would meet at a corner without a column.
TEST_F(DiagonalWalls, AFullColumnTableFailsTheWallWithItsErrorLine) {
    auto& plan = core::plan();
    Ring(1, 1, 1, 5, 5);
    AddWall(1, 2, 3, 3, 4);
    // Both loops test the capacity, so filling stops in the middle of a row. The columns start at
    // grid 20, well away from the two corners, which therefore stay free.
    for (int16_t x = 20; plan.ColumnCount[1] < plan.ColumnCapacity; ++x)
        for (int16_t y = 20; y < 45 && plan.ColumnCount[1] < plan.ColumnCapacity; ++y)
            AddColumn(1, x, y);
    ASSERT_EQ(Transform(), 1);
    EXPECT_EQ(plan.ColumnCount[1], plan.ColumnCapacity);
    EXPECT_TRUE(GeneratedWalls(1).empty());
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[1],
              "    Error!    １階        X2 ,    Y3 -    X3 ,    Y4 の壁が変形出来ませんでした。");
}

// ---- Without diagonal walls, and the storeys looked at ---------------------------------------

TEST_F(DiagonalWalls, APlanWithoutDiagonalWallsIsLeftAsItIsAndLosesEarlierGeneratedMembers) {
    auto& plan = core::plan();
    Ring(1, 1, 1, 5, 5);
    AddWall(1, 2, 3, 3, 4);
    ASSERT_EQ(Transform(), 0);
    ASSERT_EQ(DummyColumns(1).size(), 1u);
    // The diagonal wall taken out again, wherever the sort put it.
    for (int16_t k = 0; k < plan.WallCount[0]; ++k) {
        const auto& w = plan.WallTable[1][k];
        if (w.X1 != w.X2 && w.Y1 != w.Y2) {
            // The removal shifts the later records down and changes the count the loop runs on, so
            // the search has to stop here.
            core::RemoveShifting(plan.WallTable[1], plan.WallCount[0], k);
            break;
        }
    }
    plan.OccupancyMap(1, 0, 0) = 0x7;  // a mark the rebuild would clear
    ASSERT_EQ(Transform(), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(calc::driver().DiagonalWallsPresent, 0);
    EXPECT_TRUE(DummyColumns(1).empty());
    EXPECT_TRUE(GeneratedWalls(1).empty());
    // After the first run the table held the ring's 4 walls, the diagonal and 2 pieces. The test
    // took out the diagonal and the second run the 2 pieces, which leaves 4.
    EXPECT_EQ(plan.WallCount[0], 4);
    EXPECT_EQ(plan.OccupancyMap(1, 0, 0), 0x7);
}

// The diagonal wall stands on storey 1 while the lowest storey is 2, so it gets neither a flag nor
// a dummy column, and the step still reports success.
TEST_F(DiagonalWalls, StoreysBelowTheLowestTimberStoreyAreNotLookedAt) {
    auto& plan = core::plan();
    plan.StructureKind = 2;
    core::SetStoreyNames(false);
    // Guards the premise: if the structure kind did not raise the lowest storey, the checks below
    // would be testing something else.
    ASSERT_EQ(plan.LowestStorey, 2);
    AddWall(1, 1, 1, 2, 2);
    ASSERT_EQ(Transform(), 0);
    EXPECT_EQ(calc::driver().DiagonalWallsPresent, 0);
    EXPECT_EQ(calc::driver().StoreyHasDiagonalWalls[1], 0);
    EXPECT_EQ(plan.ColumnCount[1], 0);
}

// Walls and bearing walls count alike, so the column at (3, 4), where one of each ends, gets 2.
// Ring columns that no diagonal reaches must hold 0.
TEST_F(DiagonalWalls, ColumnsCountTheDiagonalWallsEndingAtThem) {
    Ring(1, 1, 1, 5, 5);
    AddColumn(1, 2, 3);
    AddColumn(1, 3, 4);
    AddColumn(1, 4, 2);
    AddWall(1, 2, 3, 3, 4);
    AddBearingWall(1, 3, 4, 4, 2);
    Transform();
    const auto& plan = core::plan();
    // Skips generated columns and returns -1 when no entered column stands at the point, so a
    // missing column cannot pass for a count of 0.
    auto countAt = [&](int x, int y) {
        for (int k = 0; k < plan.ColumnCount[1]; ++k) {
            const auto& c = plan.ColumnTable[1][k];
            if (c.X == x && c.Y == y && c.Deleted == 0)
                return static_cast<int>(c.DiagonalWallCount);
        }
        return -1;
    };
    EXPECT_EQ(countAt(2, 3), 1);
    EXPECT_EQ(countAt(3, 4), 2);
    EXPECT_EQ(countAt(4, 2), 1);
    EXPECT_EQ(countAt(1, 1), 0);
}

// ---- The outline the plan view draws --------------------------------------------------------

TEST(DiagonalDrawHelper, OutlineOfAWallShortenedAtItsEndsAndWidenedAcrossIt) {
    struct DrawCase {
        int32_t x1, y1, x2, y2;
        std::array<int32_t, 5> xs, ys;
    };
    // The third wall is 50 long with direction (0.6, 0.8). Shortened by 5 it starts at (13, 24),
    // and the sideways offset of (-2.4, 1.8) gives (10.6, 25.8), rounded to (11, 26). The opposite
    // side gives (15.4, 22.2), rounded to (15, 22).
    const DrawCase cases[] = {
        {0, 0, 100, 0, {5, 95, 95, 5, 5}, {3, 3, -3, -3, 3}},
        {0, 0, 0, 100, {-3, -3, 3, 3, -3}, {5, 95, 95, 5, 5}},
        {10, 20, 40, 60, {11, 35, 39, 15, 11}, {26, 58, 54, 22, 26}},
    };
    for (const DrawCase& c : cases) {
        const calc::DiagonalOutline o = calc::DiagonalWallDrawHelper(5, 3, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(o.xs, c.xs) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        EXPECT_EQ(o.ys, c.ys) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

}  // namespace
