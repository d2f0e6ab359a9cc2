/*
 * Checks deletion of plan members by rectangle, hit tests of points and areas against members, and
 * the mapping between floor codes and option buttons. The deletion tests append records straight
 * to the global plan tables, call DeleteMembersInRect and read back the counts and the records
 * that moved up into freed slots. The hit tests pass members as grid indices together with vectors
 * that turn an index into a drawing coordinate; -1 means a hit and 0 a miss. Bad indices and codes
 * are recognised by the message box they leave behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "edit/member_edit.h"
#include "edit/pick.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using edit_test::EditTest;

// The helpers write at the current count and then raise it, so the counts a test expects hold only
// when the tables start out empty.
class RectDelete : public EditTest {
  protected:
    static void Column(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c.X = x;
        c.Y = y;
    }
    static void Beam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b = {};
        b.StartX = x1;
        b.StartY = y1;
        b.EndX = x2;
        b.EndY = y2;
        b.Kind = 1;
    }
    template <class Record>
    static void Ends(Record& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        r.X1 = x1;
        r.Y1 = y1;
        r.X2 = x2;
        r.Y2 = y2;
    }
    static void Wall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        // The table is indexed by storey but its count by storey minus one: a wall of storey 1
        // goes to WallTable[1] and raises WallCount[0]. Bearing walls follow the same rule.
        Ends(plan.WallTable[storey][plan.WallCount[storey - 1]++], x1, y1, x2, y2);
    }
    static void BearingWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        Ends(plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++], x1, y1, x2, y2);
    }
};

TEST_F(RectDelete, CornersInAnyOrderAreOrderedInPlace) {
    Column(1, 2, 3);  // on the corner
    Column(1, 6, 3);
    Beam(1, 3, 4, 5, 4);
    Beam(1, 3, 5, 6, 5);  // one line beyond the rectangle
    // The corners are passed by reference and come back as lower then upper, so (5, 7) and (2, 3)
    // become (2, 3) and (5, 7).
    int16_t x1 = 5, y1 = 7, x2 = 2, y2 = 3;
    core::DeleteMembersInRect(1, x1, y1, x2, y2);
    EXPECT_EQ((std::array<int16_t, 4>{x1, y1, x2, y2}), (std::array<int16_t, 4>{2, 3, 5, 7}));
    auto& plan = core::plan();
    ASSERT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.ColumnTable[1][0].X, 6);
    ASSERT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(plan.BeamTable[1][0].EndX, 6);
}

TEST_F(RectDelete, WallsLoadsAndOutlinesByLevel) {
    auto& plan = core::plan();
    Wall(1, 4, 3, 2, 3);         // stored backwards, inside
    Wall(1, 1, 5, 4, 2);         // oblique, one end outside: stays
    BearingWall(1, 1, 5, 4, 2);  // the same ends: the stored-order test takes it
    BearingWall(1, 2, 4, 5, 4);  // one end outside the rectangle's x range
    auto load = [](int16_t level) {
        core::LineLoadRecord r;
        r.Level = level;
        r.X1 = 2;
        r.X2 = 3;
        r.Y1 = 4;
        r.Y2 = 4;
        return r;
    };
    // Loads and floor segments sit in single lists whose records carry their own level, unlike the
    // per-storey wall tables. Each pair here differs only in level, so the survivor shows that the
    // level is compared.
    plan.LineLoadTable[0] = load(1);
    plan.LineLoadTable[1] = load(2);
    plan.LineLoadCount = 2;
    plan.FloorSegmentTable[0] = {1, 1, 4, 6, 6};
    plan.FloorSegmentTable[1] = {0, 1, 4, 6, 6};
    plan.FloorSegmentCount = 2;
    int16_t x1 = 1, y1 = 3, x2 = 4, y2 = 6;
    core::DeleteMembersInRect(1, x1, y1, x2, y2);
    ASSERT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.WallTable[1][0].X1, 1);
    ASSERT_EQ(plan.BearingWallCount[0], 1);
    // X2 tells the two bearing walls apart. The one ending at 5 stays; the oblique one, with X2 4,
    // is gone although its second end has y 2, below the rectangle's lower edge 3.
    EXPECT_EQ(plan.BearingWallTable[1][0].X2, 5);
    ASSERT_EQ(plan.LineLoadCount, 1);
    EXPECT_EQ(plan.LineLoadTable[0].Level, 2);
    ASSERT_EQ(plan.FloorSegmentCount, 1);
    EXPECT_EQ(plan.FloorSegmentTable[0].Level, 0);
}

TEST_F(RectDelete, NoWallsAtLevelsWithoutThem) {
    Wall(1, 2, 2, 3, 2);
    BearingWall(1, 2, 2, 3, 2);
    Column(0, 2, 2);
    // Wall counts begin with storey 1 at index 0, so level 0 has none. The call for it must remove
    // the column of level 0 and leave the walls of storey 1 alone, though their coordinates lie
    // inside the rectangle.
    for (int16_t level : {0, 5}) {
        int16_t x1 = 1, y1 = 1, x2 = 4, y2 = 4;
        core::DeleteMembersInRect(level, x1, y1, x2, y2);
    }
    auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.BearingWallCount[0], 1);
    EXPECT_EQ(plan.ColumnCount[0], 0);
}

TEST_F(RectDelete, CellsRegistrationsAndPanels) {
    auto& plan = core::plan();
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            plan.JoistPanelGrid(2, i, j).FloorCode = 1024;
            plan.JoistPanelGrid(2, i, j).ShearStrength = 3.5f;
        }
    // The first value is Level and the third is EndX; the checks after the call use these two to
    // tell the survivors apart.
    plan.CheckBeamList[0] = {2, 4, 2, 2, 2};  // backwards, inside
    plan.CheckBeamList[1] = {2, 2, 6, 3, 3};
    plan.CheckBeamList[2] = {1, 2, 3, 2, 2};
    plan.CheckBeamCount = 3;
    auto panel = [](int16_t level, std::array<int16_t, 3> xs, std::array<int16_t, 3> ys) {
        core::FloorPanelRecord p;
        p.VertexCount = 3;
        p.Level = level;
        for (int v = 0; v < 3; ++v) {
            p.VertexX[v] = xs[v];
            p.VertexY[v] = ys[v];
        }
        return p;
    };
    plan.FloorPanelTable[0] = panel(2, {2, 4, 4}, {2, 2, 4});
    plan.FloorPanelTable[1] = panel(2, {2, 5, 4}, {2, 2, 4});  // one vertex outside
    plan.FloorPanelTable[2] = panel(1, {2, 4, 4}, {2, 2, 4});
    plan.FloorPanelCount = 3;
    std::vector<std::string> calls;
    // Both hooks append to one list, so the comparison below fixes their order as well as their
    // arguments: cells cleared first, then one invalidation.
    core::editorDisplayHooks().joistCellsCleared = [&](int16_t level, int16_t x1, int16_t y1,
                                                       int16_t x2, int16_t y2) {
        calls.push_back(std::to_string(level) + ":" + std::to_string(x1) + "," +
                        std::to_string(y1) + "-" + std::to_string(x2) + "," + std::to_string(y2));
    };
    core::resultInvalidationHooks().invalidateResults = [&](int16_t) {
        calls.push_back("invalidate");
    };
    int16_t x1 = 2, y1 = 2, x2 = 4, y2 = 4;
    core::DeleteMembersInRect(2, x1, y1, x2, y2);
    EXPECT_EQ(calls, (std::vector<std::string>{"2:2,2-4,4", "invalidate"}));
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            const bool cleared = i >= 2 && i <= 3 && j >= 2 && j <= 3;
            EXPECT_EQ(plan.JoistPanelGrid(2, i, j).FloorCode, cleared ? 0 : 1024) << i << j;
            EXPECT_EQ(plan.JoistPanelGrid(2, i, j).ShearStrength, cleared ? -1.0f : 3.5f);
        }
    // Deletion closes the gap without changing the order: records 1 and 2 now sit in slots 0 and
    // 1.
    ASSERT_EQ(plan.CheckBeamCount, 2);
    EXPECT_EQ(plan.CheckBeamList[0].EndX, 6);
    EXPECT_EQ(plan.CheckBeamList[1].Level, 1);
    ASSERT_EQ(plan.FloorPanelCount, 2);
    EXPECT_EQ(plan.FloorPanelTable[0].VertexX[1], 5);
    EXPECT_EQ(plan.FloorPanelTable[1].Level, 1);
}

TEST_F(RectDelete, CornersOrLevelOutsideTheTablesChangeNothing) {
    Column(1, 2, 2);
    // The column lies inside this rectangle, yet the corner at 400 stops the whole call. The
    // second call has good corners and a bad level, so each call gives one box, two in all.
    int16_t x1 = 1, y1 = 1, x2 = 400, y2 = 4;
    core::DeleteMembersInRect(1, x1, y1, x2, y2);
    int16_t a = 1, b = 1, c = 4, d = 4;
    core::DeleteMembersInRect(9, a, b, c, d);
    EXPECT_EQ(core::plan().ColumnCount[1], 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, "致命的エラー F9"));
}

// Drawing positions of grid lines 0..5: 1000 units apart.
const std::vector<int32_t> kPositions = {0, 1000, 2000, 3000, 4000, 5000};

TEST(PickBox, AlongXWithin120UnitsAcross) {
    struct Case {
        int32_t px, py;
        int16_t expected;
    };
    // The member runs from (1000, 2000) to (3000, 2000). A point at y 2120 is exactly 120 off and
    // still hits, 2121 misses, and the end point itself counts.
    const std::vector<Case> cases = {
        {1500, 2120, -1}, {1500, 1880, -1}, {1500, 2121, 0},
        {1500, 1879, 0},  {3100, 2000, 0},  // on the extension beyond its end
        {3000, 2000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::MemberPickBox(c.px, c.py, 1, 2, 3, 2, kPositions, kPositions), c.expected)
            << c.px << "," << c.py;
    EXPECT_EQ(core::MemberPickBox(2120, 1500, 2, 1, 2, 3, kPositions, kPositions), -1);
    EXPECT_EQ(core::MemberPickBox(2121, 1500, 2, 1, 2, 3, kPositions, kPositions), 0);
}

// On the plan picture the Y drawing coordinate runs against the Y grid index.
const std::vector<int32_t> kPictureY = {5000, 4000, 3000, 2000, 1000, 0};

TEST(PickBox, DiagonalMemberAcrossItsLine) {
    // Member (1, 1)-(3, 3) runs on the picture from (1000, 4000) to (3000, 2000); its midpoint
    // is (2000, 3000). A point 100 units off the line is found, one 130 units off is not,
    // either side and either slope.
    const double off100 = 100 / std::sqrt(2.0), off130 = 130 / std::sqrt(2.0);
    auto at = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    // Rounding to whole units does not blur the cases: 100 / sqrt(2) is 70.7 and becomes 71, about
    // 100.4 units off the line, and 91.9 becomes 92, about 130.1. Both stay clear of the 120
    // limit.
    auto pick = [&](double px, double py, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        return core::MemberPickBox(at(px), at(py), x1, y1, x2, y2, kPositions, kPictureY);
    };
    EXPECT_EQ(pick(2000 + off100, 3000 + off100, 1, 1, 3, 3), -1);
    EXPECT_EQ(pick(2000 - off100, 3000 - off100, 1, 1, 3, 3), -1);
    EXPECT_EQ(pick(2000 + off130, 3000 + off130, 1, 1, 3, 3), 0);
    EXPECT_EQ(pick(2000 - off130, 3000 - off130, 1, 1, 3, 3), 0);
    // Member (3, 1)-(1, 3): from (3000, 4000) to (1000, 2000).
    EXPECT_EQ(pick(2000 + off100, 3000 - off100, 3, 1, 1, 3), -1);
    // This member slopes the other way, so moving straight off the line takes opposite signs in x
    // and y.
    EXPECT_EQ(pick(2000 - off130, 3000 + off130, 3, 1, 1, 3), 0);
    // Beyond its end along its own line.
    EXPECT_EQ(pick(3100, 1900, 1, 1, 3, 3), 0);
}

TEST(PickBox, GridIndexOutsideThePositionsIsAnInternalError) {
    // The number of boxes is checked exactly below, and no fixture prepares this test, so it has
    // to start with an empty list of shown boxes itself.
    platform::SetUi(nullptr);
    // kPositions covers indices 0 to 5: 9 lies past its end, and the -1 in the next call lies
    // before its start.
    EXPECT_EQ(core::MemberPickBox(0, 0, 1, 1, 9, 1, kPositions, kPositions), 0);
    EXPECT_EQ(core::ElementInsideArea(0, 5000, 5000, 0, 1, -1, 2, 1, kPositions, kPositions), 0);
    ASSERT_EQ(platform::headless()->Shown().size(), 2u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F9");
}

TEST(AreaTests, InsideAndOverlap) {
    EXPECT_EQ(core::SegmentInsideRect(2, 2, 5, 5, 2, 3, 5, 3), -1);  // on the border
    EXPECT_EQ(core::SegmentInsideRect(2, 2, 5, 5, 5, 3, 1, 3), 0);
    EXPECT_EQ(core::SegmentOverlapsRect(2, 2, 5, 5, 5, 5, 7, 5), -1);  // touches a corner
    // The segment's y range 1 to 7 spans the rectangle, so its x of 6, right of the edge at 5,
    // decides alone.
    EXPECT_EQ(core::SegmentOverlapsRect(2, 2, 5, 5, 6, 1, 6, 7), 0);
    // Drawing rectangle 1500..2500 both ways.
    EXPECT_EQ(core::ElementInsideArea(1500, 2500, 2500, 1500, 1, 1, 3, 3, kPositions, kPositions),
              -1);  // passes through without an end inside
    EXPECT_EQ(core::ElementInsideArea(1500, 2500, 2500, 1500, 1, 3, 1, 5, kPositions, kPositions),
              0);  // both ends outside on one side
    // The area runs from 1000 to 3000 both ways, exactly the extent of the member, so lying on the
    // border counts as inside.
    EXPECT_EQ(core::ElementInsideArea(1000, 3000, 3000, 1000, 1, 1, 3, 3, kPositions, kPositions),
              -1);
}

// Keeps the option states in two arrays. Select leaves a single option on, as a radio group does,
// while a test can write value directly to have several on at once. Option 18, the one for code
// 4200, is why there are 19 entries.
class Options : public core::FloorKindOptions {
  public:
    std::array<bool, 19> value{};
    std::array<bool, 19> enabled{};
    Options() { enabled.fill(true); }
    bool Value(int i) const override { return value[static_cast<std::size_t>(i)]; }
    bool Enabled(int i) const override { return enabled[static_cast<std::size_t>(i)]; }
    void Select(int i) override {
        value.fill(false);
        value[static_cast<std::size_t>(i)] = true;
    }
};

TEST(FloorKindOptionButtons, CodesAndOptions) {
    platform::SetUi(nullptr);
    EXPECT_EQ(core::FloorKindToOption(4200), 18);
    EXPECT_EQ(core::FloorKindToOption(512), 3);
    // Option 0 is also a real option, so for a code without one it is the message box, not the
    // result, that shows the failure.
    EXPECT_EQ(core::FloorKindToOption(1025), 0);
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F320");

    Options window;
    core::SelectFloorKindOption(window, 4112);
    EXPECT_TRUE(window.value[7]);
    EXPECT_EQ(core::FloorKindFromOptions(window), 4112);
    // A selected option counts only while it is enabled: with option 0 on but disabled, the answer
    // is -1.
    window.Select(0);
    window.enabled[0] = false;
    EXPECT_EQ(core::FloorKindFromOptions(window), -1);
    // The order of the search: "A Auto", the special floors, then the named kinds.
    window.value[2] = true;
    window.value[6] = true;
    EXPECT_EQ(core::FloorKindFromOptions(window), 4104);
}

}  // namespace
