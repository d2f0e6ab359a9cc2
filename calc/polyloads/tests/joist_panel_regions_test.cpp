// Joist-panel regions of a level and the end points of a region's members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/polyloads/joist_panel_regions.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/member_kinds.h"

namespace {

class JoistRegionsTest : public polytest::PolyFixture {
  protected:
    static constexpr int16_t kLevel = 1;
    static constexpr int16_t kFloorX = core::floor_kind::kFloor;      // joists along X
    static constexpr int16_t kFloorY = core::floor_kind::kFloor + 1;  // joists along Y

    void SetUp() override {
        PolyFixture::SetUp();
        calc::driver().UsedGridExtentX[kLevel] = 7;
        calc::driver().UsedGridExtentY[kLevel] = 4;
    }
    // Floor code on every cell x0..x1, y0..y1.
    static void Floor(int x0, int y0, int x1, int y1, int16_t code) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) SetPanel(kLevel, x, y, code);
    }
    // A member flag along X grid line x from Y line y0 to y1 (the quarter points between).
    static void MemberAlongY(int x, int y0, int y1) {
        for (int q = 4 * y0; q <= 4 * y1; ++q)
            core::plan().GridCellMap(kLevel, 4 * x, q) |= core::cell_bit::kBeam;
    }
    static void MemberAlongX(int y, int x0, int x1) {
        for (int q = 4 * x0; q <= 4 * x1; ++q)
            core::plan().GridCellMap(kLevel, q, 4 * y) |= core::cell_bit::kBeam;
    }
    // Marks of cells x = 1..6 of row y, as one text ("1 1 2 .").
    static std::string Row(int y) {
        std::string s;
        for (int x = 1; x <= 6; ++x) {
            const int16_t m = core::plan().JoistPanelGrid(kLevel, x, y).DivisionMark;
            s += (x > 1 ? " " : "") + (m == -1 ? std::string(".") : std::to_string(m));
        }
        return s;
    }
};

TEST_F(JoistRegionsTest, MembersAndDirectionsSeparateRegionsNumberedInScanOrder) {
    struct Case {
        const char* what;
        void (*build)();
        std::vector<std::string> rows;  // rows y = 1..3
        int16_t count;
        int32_t largest;
    };
    const Case cases[] = {
        {"one beam along grid line 3 from end to end",
         [] {
             Floor(1, 1, 6, 3, kFloorX);
             MemberAlongY(3, 0, 4);
         },
         {"1 1 2 2 2 2", "1 1 2 2 2 2", "1 1 2 2 2 2"},
         2,
         12},
        {"neighbouring cells of two joist directions without a member between",
         [] {
             Floor(1, 1, 3, 3, kFloorX);
             Floor(4, 1, 6, 3, kFloorY);
         },
         {"1 1 1 2 2 2", "1 1 1 2 2 2", "1 1 1 2 2 2"},
         2,
         9},
        {"a beam stopping half-way: the cells beyond its end join around it",
         [] {
             Floor(1, 1, 6, 3, kFloorX);
             MemberAlongY(3, 0, 2);
         },
         {"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"},
         1,
         18},
        {"cells without a floor code belong to no region",
         [] {
             Floor(1, 1, 2, 1, kFloorX);
             Floor(5, 3, 6, 3, kFloorX);
             MemberAlongX(2, 0, 7);
         },
         {"1 1 . . . .", ". . . . . .", ". . . . 2 2"},
         2,
         2},
        {"a level without floor codes", [] {}, {". . . . . .", ". . . . . .", ". . . . . ."}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floor(0, 0, 8, 5, 0);
        core::plan().GridCellMap.Fill(0);
        c.build();
        calc::LabelJoistPanelRegions(kLevel);
        for (int y = 1; y <= 3; ++y) EXPECT_EQ(Row(y), c.rows[y - 1]) << "row " << y;
        EXPECT_EQ(calc::polyLoads().JoistRegionCount, c.count);
        EXPECT_EQ(calc::polyLoads().LargestJoistRegion, c.largest);
    }
}

TEST_F(JoistRegionsTest, ScanStaysInTheUsedExtentWhileRegionsGrowBeyondIt) {
    Floor(1, 1, 8, 5, kFloorX);
    SetPanel(kLevel, 10, 6, kFloorX);  // alone beyond the extent: never scanned
    core::plan().JoistPanelGrid(kLevel, 10, 6).DivisionMark = 7;
    calc::LabelJoistPanelRegions(kLevel);
    EXPECT_EQ(core::plan().JoistPanelGrid(kLevel, 10, 6).DivisionMark, -1);
    EXPECT_EQ(core::plan().JoistPanelGrid(kLevel, 8, 5).DivisionMark,
              1);  // reached from a neighbour
    EXPECT_EQ(calc::polyLoads().JoistRegionCount, 1);
    EXPECT_EQ(calc::polyLoads().LargestJoistRegion, 40);
}

// Over the whole level, cells far from the floors and cells of a labelling before included,
// every cell reads -1 or the number of its region; the next level keeps its marks.
TEST_F(JoistRegionsTest, EveryCellOfTheLevelReadsMinusOneOrItsRegionNumber) {
    auto& grid = core::plan().JoistPanelGrid;
    const auto& view = grid;
    const int last = core::plan().MaxGrid;
    grid(kLevel + 1, 50, 50).DivisionMark = 5;
    grid(kLevel, 150, 20).DivisionMark = 9;  // left from an earlier labelling
    struct Round {
        int x0, y0, x1, y1;
        int16_t code;
        int32_t cells;
    };
    for (const Round& r : {Round{1, 1, 3, 3, kFloorX, 9}, Round{2, 2, 6, 3, kFloorY, 10}}) {
        SCOPED_TRACE(r.cells);
        Floor(0, 0, 8, 5, 0);
        Floor(r.x0, r.y0, r.x1, r.y1, r.code);
        calc::LabelJoistPanelRegions(kLevel);
        ASSERT_EQ(calc::polyLoads().JoistRegionCount, 1);
        EXPECT_EQ(calc::polyLoads().LargestJoistRegion, r.cells);
        int32_t inRegion = 0;
        for (int x = 0; x <= last; ++x)
            for (int y = 0; y <= last; ++y) {
                const core::JoistPanelCell& c = view(kLevel, x, y);
                ASSERT_EQ(c.DivisionMark, c.FloorCode != 0 ? 1 : -1) << x << "," << y;
                inRegion += c.DivisionMark == 1;
            }
        EXPECT_EQ(inRegion, r.cells);
        EXPECT_EQ(view(kLevel + 1, 50, 50).DivisionMark, 5);
        EXPECT_EQ(view(kLevel + 1, 51, 50).DivisionMark, 0);
    }
}

TEST_F(JoistRegionsTest, RegionMemberEndsMarkBothEndsOfBeamsAndNothingForColumns) {
    const int16_t beam = AddDesignBeam(kLevel, 1, 1, 4, 1);
    const int16_t roofBeam = AddDesignBeam(2, 2, 3, 2, 6);  // level 6 names it 20000 + entry
    AddBeam(kLevel, 5, 0, 5, 3, core::beam_kind::kSill);
    BuildMatrix();

    // A column has no end points; -1 is no member.
    const std::vector<int16_t> members{beam, 5000, 15000, -1};
    core::Table<int16_t, 2> map;
    map.Dimension(8, 8);
    calc::MarkRegionMemberEnds(kLevel, members, map);
    std::vector<std::pair<int, int>> marked;
    for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 8; ++y)
            if (map(x, y) == 1) marked.emplace_back(x, y);
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {5, 0}, {5, 3}}));

    // On level 6 the 20000 range names the design beams of level 2 under the roof.
    map.Fill(0);
    calc::MarkRegionMemberEnds(6, {static_cast<int16_t>(20000 + roofBeam)}, map);
    EXPECT_EQ(map(2, 3), 1);
    EXPECT_EQ(map(2, 6), 1);

    // A lower-level reference on a storey level decodes below level 0: no member.
    EXPECT_EQ(calc::MemberEndGridPoints(2, 20000).Status, -1);
    EXPECT_EQ(calc::MemberEndGridPoints(kLevel, -1).Status, -1);
    const calc::MemberEndPoints column = calc::MemberEndGridPoints(kLevel, 5000);
    EXPECT_EQ(column.Status, 0);
    EXPECT_FALSE(column.HasEnds);
}

}  // namespace
