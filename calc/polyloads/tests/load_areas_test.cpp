// The load-area list, the support matrix, the floor regions and the sorted inserts.
#include <gtest/gtest.h>

#include <vector>

#include "calc/polyloads/load_areas.h"
#include "calc/driver/plan_messages.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/run_error.h"
#include "geometry/region.h"

namespace {

// Gives floor areas to members and checks the records they merge into, then tests the lookups and
// regions around that list: the support matrix, the sorted insert, and the floor regions of grid
// cells and polygon panels. Where members are placed, the matrix is built after them and before
// any area is added, and results are read from the shared calc::polyLoads(). A record stands for
// one level, member, kind, code and pass, and holds three regions: side 0 is right of the member,
// 2 is left, and 1 is for areas without a side.
class LoadAreasTest : public polytest::PolyFixture {
  protected:
    // Grid positions as scaled integers, a million units to the metre, so a span of 0.91 m is
    // 910000; axis 0 is X and axis 1 is Y.
    static int32_t X(int k) { return core::plan().GridPositionsScaled(0, k); }
    static int32_t Y(int k) { return core::plan().GridPositionsScaled(1, k); }
    // The rectangle of grid lines x0..x1, y0..y1.
    static geometry::Ring Rect(int x0, int y0, int x1, int y1) {
        return geometry::Rectangle(X(x0), Y(y0), X(x1), Y(y1));
    }
    // The result is in square metres although the rings hold scaled integers, so it compares
    // directly with multiples of kCell.
    static double Area(const geometry::Region& region) { return geometry::Area(region); }
    // A count of 1 shows that touching areas were truly joined into one outline; the area alone
    // could not tell that from two rings side by side.
    static int Rings(const geometry::Region& region) {
        return static_cast<int>(region.rings.size());
    }
    // Records count from 0 in the order in which their first area was added.
    static const calc::LoadAreaRecord& Record(int k) { return calc::polyLoads().LoadAreaList[k]; }
    static constexpr double kCell = 0.91 * 0.91;
};

TEST_F(LoadAreasTest, AreasOfOneMemberMergePerSideAndSplitByCodeAndPass) {
    const int16_t beam = AddDesignBeam(1, 1, 2, 5, 2);  // along X: +Y is its left side
    BuildMatrix();
    calc::AddLoadArea(1, beam, Rect(1, 2, 3, 3), calc::kSideFromGeometry, 1024, 2);
    calc::AddLoadArea(1, beam, Rect(3, 2, 5, 3), calc::kSideFromGeometry, 1024, 2);
    calc::AddLoadArea(1, beam, Rect(1, 1, 5, 2), calc::kSideFromGeometry, 1024, 2);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 1);
    EXPECT_NEAR(Area(Record(0).SideAreas[2]), 4 * kCell, 1e-6);
    EXPECT_EQ(Rings(Record(0).SideAreas[2]), 1);
    EXPECT_NEAR(Area(Record(0).SideAreas[0]), 4 * kCell, 1e-6);
    EXPECT_TRUE(Record(0).SideAreas[1].empty());

    // The rectangle is the same as the first, so only code 10 can be what opens record 1.
    calc::AddLoadArea(1, beam, Rect(1, 2, 3, 3), calc::kSideFromGeometry, 1024, 10);
    // The pass is not an argument: a new area takes it from this shared field. With code 2 again,
    // the changed pass alone keeps the area out of record 0.
    calc::polyLoads().LoadAreaPass = 1;
    calc::AddLoadArea(1, beam, Rect(1, 2, 3, 3), calc::kSideFromGeometry, 1024, 2);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 3);
    EXPECT_EQ(Record(1).DivisionCode, 10);
    EXPECT_EQ(Record(2).Pass, 1);
}

TEST_F(LoadAreasTest, PointSupportsTakeNoSideNorCode) {
    AddColumn(1, 2, 2);
    BuildMatrix();
    // Reference 5000 is the first column. The two calls differ in side and code, yet both must end
    // in one record with code 0 and the area on side 1, because a point has neither left nor
    // right.
    calc::AddLoadArea(1, 5000, Rect(1, 1, 2, 2), 1, 1024, 2);
    calc::AddLoadArea(1, 5000, Rect(2, 1, 3, 2), 0, 1024, 10);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 1);
    EXPECT_EQ(Record(0).DivisionCode, 0);
    EXPECT_EQ(Record(0).MemberRef, 5000);
    EXPECT_NEAR(Area(Record(0).SideAreas[1]), 2 * kCell, 1e-6);
}

TEST_F(LoadAreasTest, AreaBeyondTheMemberEndHasNoSideUnderCode11) {
    const int16_t beam = AddDesignBeam(1, 1, 2, 3, 2);
    BuildMatrix();
    calc::AddLoadArea(1, beam, Rect(3, 2, 4, 3), calc::kSideFromGeometry, 1024,
                      calc::kDivisionCodeWithinExtent);
    calc::AddLoadArea(1, beam, Rect(3, 2, 4, 3), calc::kSideFromGeometry, 1024, 2);
    // Lying alongside the beam, this area does get a side under the within-extent code, so it
    // joins record 0 on side 2 and the list stays at two records.
    calc::AddLoadArea(1, beam, Rect(2, 2, 3, 3), calc::kSideFromGeometry, 1024,
                      calc::kDivisionCodeWithinExtent);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 2);
    EXPECT_NEAR(Area(Record(0).SideAreas[1]), kCell, 1e-6);
    EXPECT_NEAR(Area(Record(0).SideAreas[2]), kCell, 1e-6);
    EXPECT_NEAR(Area(Record(1).SideAreas[2]), kCell, 1e-6);
}

TEST_F(LoadAreasTest, ListGrowsBeforeItRunsShortAndKeepsItsRecords) {
    BuildMatrix();
    // Every turn names another reference, 5000 to 5980, so nothing merges and the list has to hold
    // 981 records.
    for (int k = 0; k < 981; ++k)
        calc::AddLoadArea(1, static_cast<int16_t>(5000 + k), Rect(1, 1, 2, 2), 0, 1024, 2);
    const auto& t = calc::polyLoads();
    EXPECT_EQ(t.LoadAreaCount, 981);
    EXPECT_EQ(t.LoadAreaCapacity, 2000);
    EXPECT_EQ(Record(0).MemberRef, 5000);
    EXPECT_EQ(Record(980).MemberRef, 5980);
    // A record from the middle shows that its region, and not only its plain fields, is intact
    // after the growth.
    EXPECT_NEAR(Area(Record(500).SideAreas[1]), kCell, 1e-6);
    calc::ClearLoadAreaList();
    EXPECT_EQ(t.LoadAreaCount, 0);
    // The cleared slot can still be read, so its region is checked as well as the count; an old
    // area left there could leak into the next division.
    EXPECT_TRUE(Record(0).SideAreas[1].empty());
}

// A floor area that no member carries (as a two-way partition round a hole whose corners have
// no column leaves): its load would reach nothing, so the line names its grid cell and the
// division stops.
TEST_F(LoadAreasTest, AreaWithoutAMemberStopsTheDivisionAndIsNamed) {
    BuildMatrix();
    // Member -1 means that nothing carries the area. The rectangle is one cell, 0.91 * 0.91 =
    // 0.8281, which the line prints as 0.83m2.
    calc::AddLoadArea(2, -1, Rect(3, 1, 4, 2), 0, 1024, 2);
    EXPECT_EQ(calc::polyLoads().LoadAreaCount, 0);
    EXPECT_EQ(calc::driver().FloorDivisionAbort, 1);
    const auto log = plantest::LogLines();
    ASSERT_EQ(log.size(), 1u);
    // The expected line is put together by the same range formatter from level 2 and the corners
    // (3, 1) and (4, 2), so the test pins the cell and the text but not the formatter's layout.
    EXPECT_EQ(log[0], calc::CellRangeMessage("    Error!    ", 2, 3, 1, 4, 2,
                                             "床 (0.83m2) を支える部材が有りません。"));
}

// A region of many more rings than a member's usual areas gives the member every one of them.
TEST_F(LoadAreasTest, EveryPolygonOfALargeSetReachesTheMember) {
    constexpr int kPieces = 250;
    constexpr int32_t kSide = 10000, kPitch = 20000;  // 10 mm squares, 20 mm apart
    std::vector<geometry::Ring> squares;
    for (int k = 0; k < kPieces; ++k) {
        // Rows of 25 squares: k = 26 is column 1 of row 1, shifted by 20000 both ways. The pitch
        // is twice the side, so no two squares touch and the union keeps all 250 rings.
        const int32_t x = X(1) + kPitch * (k % 25), y = Y(1) + kPitch * (k / 25);
        squares.push_back(geometry::Rectangle(x, y, x + kSide, y + kSide));
    }
    const geometry::Region region = geometry::MakeRegion(squares);
    const struct {
        const char* form;
        void (*add)(const geometry::Region&);
    } cases[] = {
        {"region", [](const geometry::Region& r) { calc::AddLoadAreaSet(1, 5000, r, 0, 1024, 2); }},
    };
    AddColumn(1, 2, 2);
    BuildMatrix();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        calc::ClearLoadAreaList();
        c.add(region);
        ASSERT_EQ(calc::polyLoads().LoadAreaCount, 1);
        EXPECT_EQ(Rings(Record(0).SideAreas[1]), kPieces);
        // The tolerance is relative: 0.025 m2 in total allows 2.5e-8, far below the 1e-4 of a
        // single square, so one lost square fails the check.
        EXPECT_NEAR(Area(Record(0).SideAreas[1]), kPieces * 0.01 * 0.01,
                    1e-6 * kPieces * 0.01 * 0.01);
    }
}

TEST_F(LoadAreasTest, SupportMatrixCells) {
    calc::driver().LowestPlaneStorey = 1;
    // The matrix has two cells per grid span, so this beam lies at i = 6 from j = 4 to 10. A plain
    // beam fills only the cells between its end nodes; a cantilever also fills the one at its free
    // end, 10 here and 4 for the beam with the free start.
    const int16_t free = AddDesignBeam(1, 3, 2, 3, 5, core::beam_kind::kCantileverFreeEnd);
    const int16_t freeStart = AddDesignBeam(1, 5, 2, 5, 5, core::beam_kind::kCantileverFreeStart);
    const int16_t plain = AddDesignBeam(1, 7, 2, 7, 5);
    // The column and the cantilever both claim cell (6, 10); the column is expected to win.
    AddColumn(1, 3, 5);  // on the cantilever's included end cell
    AddColumn(1, 7, 5);  // at the plain beam's end node, not one of its cells
    AddColumn(1, 9, 9);
    // Unlike a plain design beam, the sill fills its end nodes too: i = 4 and i = 8 both give
    // 15000, and i = 9 gives nothing.
    AddBeam(1, 2, 8, 4, 8, core::beam_kind::kSill);
    // A dummy roof beam does not name itself but the support one roof step below, level 1 under
    // level 5, as 20000 plus that reference. At (14, 4) it gives -1, since the plain beam leaves
    // out its end node.
    AddBeam(5, 7, 2, 7, 5, core::beam_kind::kDummyRoof);  // over the plain beam
    // Cells 16 and 17 have nothing beneath and give -1; cell 18 is over the third column and gives
    // 20000 + 5002 = 25002.
    AddBeam(5, 9, 8, 9, 9, core::beam_kind::kDummyRoof);  // over nothing, then the column
    BuildMatrix();
    struct Case {
        int16_t level;
        int i, j;
        int32_t expected;
    };
    const int16_t col0 = 5000, col1 = 5001, col2 = 5002;
    const Case cases[] = {
        {1, 6, 4, -1},         {1, 6, 5, free},       {1, 6, 9, free},           {1, 6, 10, col0},
        {1, 10, 4, freeStart}, {1, 10, 9, freeStart}, {1, 10, 10, -1},           {1, 14, 4, -1},
        {1, 14, 5, plain},     {1, 14, 9, plain},     {1, 14, 10, col1},         {1, 4, 16, 15000},
        {1, 8, 16, 15000},     {1, 9, 16, -1},        {5, 14, 6, 20000 + plain}, {5, 14, 4, -1},
        {5, 18, 16, -1},       {5, 18, 17, -1},       {5, 18, 18, 20000 + col2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::SupportAt(c.level, c.i, c.j), c.expected)
            << c.level << " " << c.i << "," << c.j;
    // Level 0 raises a RunError, whereas a point without support on a valid level returns -1.
    EXPECT_THROW(calc::SupportAt(0, 0, 0), core::RunError);
}

TEST_F(LoadAreasTest, InsertSortedDistinct) {
    struct Case {
        int32_t value;
        std::vector<int32_t> expected;
    };
    // Values close to an entry are dropped: 1000050 is 50 from 1000000, and -5 and 99 are near 0.
    // The two values half a million away go in, one between entries and one at the end.
    const Case cases[] = {
        {1000050, {0, 1000000, 2000000}},
        {1500000, {0, 1000000, 1500000, 2000000}},
        {2500000, {0, 1000000, 2000000, 2500000}},
        {-5, {0, 1000000, 2000000}},
        {99, {0, 1000000, 2000000}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> list{0, 1000000, 2000000};
        // n is the index of the last entry, not the count: three entries give 2, and an insert
        // raises it to 3.
        int32_t n = 2;
        calc::InsertSortedDistinct(list, n, c.value);
        // Only entries 0 to n are compared, so spare room the insert may leave behind them does
        // not matter.
        EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + n + 1), c.expected) << c.value;
    }
}

TEST_F(LoadAreasTest, JoistPanelCellsInAnLFormOneRegion) {
    auto& d = calc::driver();
    d.UsedGridExtentX[1] = 6;
    d.UsedGridExtentY[1] = 6;
    SetPanel(1, 1, 1, 1024);
    // With (1, 1) as the corner, (1, 2) above it and (2, 1) and (3, 1) beside it, each cell shares
    // an edge with another, so the union is a single ring.
    SetPanel(1, 1, 2, 1024);
    SetPanel(1, 2, 1, 1024);
    SetPanel(1, 3, 1, 1024);
    const geometry::Region region = calc::JoistPanelRegion(1);
    EXPECT_EQ(Rings(region), 1);
    EXPECT_NEAR(Area(region), 4 * kCell, 1e-6);
    // No cell of level 2 has a floor code, which gives an empty region and not an error.
    EXPECT_TRUE(calc::JoistPanelRegion(2).empty());
}

TEST_F(LoadAreasTest, PolygonJoistOverlappingJoistCellsIsAnError) {
    auto& plan = core::plan();
    auto& d = calc::driver();
    d.UsedGridExtentX[1] = 6;
    d.UsedGridExtentY[1] = 6;
    d.LevelPanelsUsed[1] = -1;
    d.LevelPolygonPanelsUsed[1] = -1;
    SetPanel(1, 1, 1, 1024);
    const auto addPanel = [&plan](std::vector<int16_t> xs, std::vector<int16_t> ys) {
        // The table is enlarged by one before the write, and the count is raised only as the new
        // slot is taken.
        plan.FloorPanelTable.Redimension(plan.FloorPanelCount + 1);
        auto& r = plan.FloorPanelTable[plan.FloorPanelCount++];
        r = core::FloorPanelRecord{};
        r.Level = 1;
        r.VertexCount = static_cast<int16_t>(xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) {
            r.VertexX[k] = xs[k];
            r.VertexY[k] = ys[k];
        }
    };
    // Two spans by two, 4 cells, and clear of the floored cell (1, 1): the region comes back whole
    // and nothing is counted as an error.
    addPanel({4, 6, 6, 4}, {1, 1, 3, 3});  // apart
    const geometry::Region apart = calc::PolygonJoistRegion(1, calc::JoistPanelRegion(1));
    EXPECT_NEAR(Area(apart), 4 * kCell, 1e-6);
    EXPECT_EQ(d.FloorDivisionAbort, 0);

    addPanel({1, 3, 3, 1}, {1, 1, 2, 2});  // over cell (1, 1)
    // The overlap is found by the full build here, without a direct call of the polygon check;
    // only the second panel is reported.
    calc::BuildFloorRegions();
    EXPECT_EQ(d.FloorDivisionAbort, 1);
    EXPECT_EQ(
        plantest::LogLines(),
        std::vector<std::string>{
            "    Error!    "
            "１階ポリゴン根太(X1,Y1)-(X3,Y1)-(X3,Y2)-(X1,Y2)は、通常の根太と重複しています。"});
    // After the failed check the level's region holds just the joist cell; neither the panel over
    // it nor the one apart is included.
    EXPECT_NEAR(Area(calc::polyLoads().LevelFloorRegions[1]), kCell, 1e-6);
}

TEST_F(LoadAreasTest, FloorRegionsAndFootprints) {
    auto& d = calc::driver();
    d.UsedGridExtentX[1] = 6;
    d.UsedGridExtentY[1] = 6;
    d.UsedGridExtentX[2] = 6;
    d.UsedGridExtentY[2] = 6;
    d.LevelPanelsUsed[1] = -1;
    d.LevelPanelsUsed[2] = -1;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) SetPanel(1, i, j, 1024);
    // These two cells do not touch, so level 2 must give two rings where the 2 by 2 block on level
    // 1 gives one area of 4 cells.
    SetPanel(2, 1, 1, 512);
    SetPanel(2, 4, 4, 512);
    calc::BuildFloorRegions();
    const auto& t = calc::polyLoads();
    EXPECT_NEAR(Area(t.LevelFloorRegions[1]), 4 * kCell, 1e-6);
    EXPECT_EQ(Rings(t.LevelFloorRegions[2]), 2);
    // No storey outlines were traced: each footprint is its floor region.
    EXPECT_NEAR(Area(t.StoreyFootprints[0]), 4 * kCell, 1e-6);
    // Footprints count from 0 while floor regions count levels from 1, so entry 1 belongs to level
    // 2.
    EXPECT_NEAR(Area(t.StoreyFootprints[1]), 2 * kCell, 1e-6);
}

// Areas of several members and levels added in turns: each goes into its own member's first
// record of its kind, code and pass on its level (the same entry names another member on
// another level), and each member's records are listed in list order.
TEST_F(LoadAreasTest, EachAreaFindsItsOwnMembersRecordAmongOthers) {
    const int16_t a = AddDesignBeam(1, 1, 2, 5, 2);
    const int16_t b = AddDesignBeam(1, 1, 4, 5, 4);
    const int16_t upper = AddDesignBeam(2, 1, 2, 5, 2);  // entry 0 on level 2, as `a` on level 1
    // Entries are numbered per level, so both beams have the same reference. Without this equality
    // the test would not show that the level is part of the key.
    ASSERT_EQ(upper, a);
    BuildMatrix();
    struct Add {
        int16_t level, member, kind, code;
        int x0, y0, x1, y1;
    };
    const Add adds[] = {
        {1, a, 1024, 2, 1, 2, 3, 3},   // record 0
        {1, b, 1024, 2, 1, 3, 3, 4},   // record 1
        {2, a, 1024, 2, 1, 2, 3, 3},   // record 2: another member
        {1, a, 1024, 10, 1, 2, 3, 3},  // record 3: another code
        {1, a, 1024, 2, 3, 2, 5, 3},   // into record 0
        {2, a, 1024, 2, 3, 2, 5, 3},   // into record 2
        {1, b, 768, 2, 3, 3, 5, 4},    // record 4: another kind
        {1, b, 1024, 2, 3, 3, 5, 4},   // into record 1
    };
    for (const Add& add : adds)
        calc::AddLoadArea(add.level, add.member, Rect(add.x0, add.y0, add.x1, add.y1),
                          calc::kSideFromGeometry, add.kind, add.code);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 5);
    const double cells[] = {4, 4, 4, 2, 2};  // left side of `a`, right side of `b`
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(Area(Record(k).SideAreas[k == 1 || k == 4 ? 0 : 2]), cells[k] * kCell, 1e-6);
    }
    // Asking for a member gives its records of every kind and code on that level: 0 and 3 differ
    // in code, and 1 and 4 of `b` in kind.
    EXPECT_EQ(calc::LoadAreasOfMember(1, a), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(calc::LoadAreasOfMember(1, b), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(calc::LoadAreasOfMember(2, a), (std::vector<int32_t>{2}));
    EXPECT_TRUE(calc::LoadAreasOfMember(2, b).empty());

    // A new division starts with none, and the same member starts a record of its own.
    calc::ClearLoadAreaList();
    EXPECT_TRUE(calc::LoadAreasOfMember(1, a).empty());
    // `b` goes first this time, so `a` gets record 1 where it had 0 before; an index entry
    // surviving the clear would point to the wrong member.
    calc::AddLoadArea(1, b, Rect(1, 3, 3, 4), calc::kSideFromGeometry, 1024, 2);
    calc::AddLoadArea(1, a, Rect(1, 2, 3, 3), calc::kSideFromGeometry, 1024, 2);
    EXPECT_EQ(calc::LoadAreasOfMember(1, a), (std::vector<int32_t>{1}));
    EXPECT_EQ(Record(1).MemberRef, a);
    EXPECT_NEAR(Area(Record(1).SideAreas[2]), 2 * kCell, 1e-6);
}

// Records written straight into the list are found too, and a list cut short behind the
// index's back lists only what it holds.
TEST_F(LoadAreasTest, RecordsWrittenIntoTheListAreFound) {
    auto& t = calc::polyLoads();
    // The list is sized by hand because the writes below bypass AddLoadArea and its growth.
    t.LoadAreaList.Dimension(10);
    const auto write = [&t](int16_t level, int16_t member) {
        auto& r = t.LoadAreaList[t.LoadAreaCount++];
        r = calc::LoadAreaRecord{};
        r.Level = level;
        r.MemberRef = member;
    };
    write(1, 7);
    write(1, 8);
    // Asking between writes matters: the index has now seen two records and must still pick up the
    // third, written after it.
    EXPECT_EQ(calc::LoadAreasOfMember(1, 8), (std::vector<int32_t>{1}));
    write(1, 7);
    EXPECT_EQ(calc::LoadAreasOfMember(1, 7), (std::vector<int32_t>{0, 2}));
    // The count is cut from 3 to 0 without ClearLoadAreaList, and one record is written over slot
    // 0. Member 7 must then have none, and member 8 must be found at 0, not at its earlier place
    // 1.
    t.LoadAreaCount = 0;
    write(1, 8);
    EXPECT_TRUE(calc::LoadAreasOfMember(1, 7).empty());
    EXPECT_EQ(calc::LoadAreasOfMember(1, 8), (std::vector<int32_t>{0}));
}

}  // namespace
