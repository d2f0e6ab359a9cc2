// The polygon floor division as one call: the checks of every level, the levels divided in
// turn, the eaves only while nothing has failed, and the edges of each member's merged areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/loads/floor_division_areas.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/general_items.h"
#include "geometry/region.h"

namespace {

class FloorDivisionDriverTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        for (int level = 0; level <= 8; ++level) {
            calc::driver().UsedGridExtentX[level] = 12;
            calc::driver().UsedGridExtentY[level] = 12;
        }
        core::plan().UsedGridExtent = {12, 12};
        core::general().EaveOverhangs = {0.6f, 0.45f};
        core::general().Routes.AllowableStressRoute = 1;
        calc::ResetFloorCellAreas();
    }

    static void Cell(int16_t level, int16_t x, int16_t y, int16_t code, int32_t kindWord) {
        core::plan().JoistPanelGrid(level, x, y).FloorCode = code;
        core::plan().GridCellMap(level, 4 * x + 1, 4 * y + 1) = kindWord;
        calc::driver().LevelPanelsUsed[level] = -1;
    }

    // A roof cell at (x, y) framed by design beams with columns at its corners.
    static void FramedRoofCell(int16_t level, int16_t x, int16_t y) {
        Cell(level, x, y, core::floor_kind::kRoof, 0x200);
        const auto x1 = static_cast<int16_t>(x + 1), y1 = static_cast<int16_t>(y + 1);
        AddDesignBeam(level, x, y, x1, y);
        AddDesignBeam(level, x1, y, x1, y1);
        AddDesignBeam(level, x, y1, x1, y1);
        AddDesignBeam(level, x, y, x, y1);
        for (auto [cx, cy] : {std::pair{x, y}, {x1, y}, {x1, y1}, {x, y1}})
            AddColumn(level, cx, cy);
    }

    // Two cells of one partition whose floor kinds differ.
    static void MixedPartition(int16_t level) {
        Cell(level, 3, 4, core::floor_kind::kFloor, 0x400);
        Cell(level, 3, 5, core::floor_kind::kFloor, 0x200);
    }

    // A four-vertex polygon floor panel.
    static void Panel(int16_t level, const int16_t (&xs)[4], const int16_t (&ys)[4], int16_t kind) {
        auto& plan = core::plan();
        auto& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p = core::FloorPanelRecord{};
        p.Level = level;
        p.FloorKind = kind;
        p.VertexCount = 4;
        for (int v = 0; v < 4; ++v) {
            p.VertexX[v] = xs[v];
            p.VertexY[v] = ys[v];
        }
        calc::driver().LevelPolygonPanelsUsed[level] = -1;
    }

    // A polygon floor panel whose edges no member carries.
    static void UncarriedPanel(int16_t level) {
        Panel(level, {3, 3, 6, 6}, {5, 2, 2, 5}, core::floor_kind::kFloor);
    }

    static int CountLines(const std::string& part) {
        const auto lines = plantest::LogLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&part](const std::string& l) {
                return l.rfind("    Error!", 0) == 0 && l.find(part) != std::string::npos;
            }));
    }

    static void ExpectNothingAfterTheLevels() {
        const auto& t = calc::polyLoads();
        EXPECT_EQ(t.LoadAreaEdgeCount, 0);
        EXPECT_EQ(t.MemberLoadLineCount, 0);
    }
};

// An uncarried panel edge on level 2 and a partition of mixed kinds on level 1: both are
// reported, and so are the mixed partition's floor, which no member carries, and the panel,
// which no members enclose; the counter ends at 4, no level gets eaves and no edges are
// listed; the partitions are still divided.
TEST_F(FloorDivisionDriverTest, FailedCheckAndMixedPartitionStopEavesAndEdges) {
    UncarriedPanel(2);
    MixedPartition(1);
    FramedRoofCell(1, 8, 8);
    calc::DistributeFloorLoads();
    // The two findings, the floor of the mixed partition, which no member carries, and the
    // panel, whose load would reach no member.
    EXPECT_EQ(calc::driver().FloorDivisionAbort, 4);
    EXPECT_EQ(CountLines("を支える部材が有りません。"), 1);
    EXPECT_GE(CountLines("のポリゴン根太を受ける部材がありません。"), 1);
    EXPECT_EQ(CountLines("のポリゴン床を囲む部材がありません。"), 1);
    EXPECT_EQ(CountLines("の区画内の根太種別が均一でありません。"), 1);
    EXPECT_EQ(calc::floorCellAreas().FloorCellAreaCount[0], 0);
    EXPECT_GT(calc::polyLoads().LoadAreaCount, 0);
    ExpectNothingAfterTheLevels();
    EXPECT_TRUE(calc::polyLoads().JoistPartitions.Boundary.empty());
}

// Every check passes and the partition of level 2 mixes kinds: level 1 below it gets its eaves,
// level 6 above does not; the cell areas an earlier division left are gone.
TEST_F(FloorDivisionDriverTest, MixedPartitionStopsTheEavesFromItsLevelOn) {
    FramedRoofCell(1, 8, 8);
    MixedPartition(2);
    FramedRoofCell(6, 8, 8);
    calc::SizeFloorCellAreas();
    calc::AddTorsionSource(3, 1, 1, 99.0);
    calc::DistributeFloorLoads();
    // The mixed partition, and its floor, which no member carries.
    EXPECT_EQ(calc::driver().FloorDivisionAbort, 2);
    EXPECT_EQ(CountLines("を支える部材が有りません。"), 1);
    const auto& cells = calc::floorCellAreas();
    ASSERT_EQ(cells.FloorCellAreaCount[0], 8);
    double sum = 0;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(cells.FloorCellAreas[k].Level, 1);
        sum += cells.FloorCellAreas[k].Area;
    }
    EXPECT_NEAR(sum, (0.91 + 1.2) * (0.91 + 0.9) - 0.91 * 0.91, 1e-5);
    ExpectNothingAfterTheLevels();
}

// A roof of polygon panels only: no joist partitions, so the eaves run along the boundary of
// the panel's region alone, two grid spans a side.
TEST_F(FloorDivisionDriverTest, PolygonRoofPanelGetsItsEavesFromItsRegion) {
    const int16_t level = 6;
    Panel(level, {2, 4, 4, 2}, {2, 2, 4, 4}, core::floor_kind::kRoof);
    const int16_t ring[][2] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    for (int k = 0; k < 4; ++k) {
        const auto* a = ring[k];
        const auto* b = ring[(k + 1) % 4];
        AddDesignBeam(level, a[0], a[1], b[0], b[1]);
        AddColumn(level, a[0], a[1]);
        for (int t = 0; t < 2; ++t) {
            if (a[1] == b[1])
                core::plan().GridCellMap(level, 4 * (2 + t) + 1, 4 * a[1]) = 0x4;
            else
                core::plan().GridCellMap(level, 4 * a[0], 4 * (2 + t) + 1) = 0x4;
        }
    }
    calc::DistributeFloorLoads();
    ASSERT_EQ(calc::driver().FloorDivisionAbort, 0)
        << ::testing::PrintToString(plantest::LogLines());
    const auto& cells = calc::floorCellAreas();
    ASSERT_EQ(cells.FloorCellAreaCount[0], 12);
    double sum = 0;
    for (int k = 0; k < 12; ++k) sum += cells.FloorCellAreas[k].Area;
    EXPECT_NEAR(sum, (1.82 + 1.2) * (1.82 + 0.9) - 1.82 * 1.82, 1e-5);
    EXPECT_GT(calc::polyLoads().LoadAreaEdgeCount, 0);
}

// All areas of one member on one level become one region whatever their kinds; its ring's
// edges are listed once each and the edge the two areas shared is not among them.
TEST_F(FloorDivisionDriverTest, AreasOfOneMemberOnOneLevelAreListedAsOneOutline) {
    AddColumn(1, 2, 2);
    AddColumn(2, 2, 2);
    BuildMatrix();
    calc::ClearLoadAreaEdges();
    const int16_t column = calc::support_ref::kColumnBase;
    auto square = [](int32_t x0) { return geometry::Rectangle(x0, 0, x0 + 1000000, 1000000); };
    calc::AddLoadArea(1, column, square(0), 0, core::floor_kind::kFloor, 0);
    calc::AddLoadArea(2, column, square(5000000), 0, core::floor_kind::kFloor, 0);
    calc::AddLoadArea(1, column, square(1000000), 0, core::floor_kind::kRoofCeiling, 0);
    ASSERT_EQ(calc::polyLoads().LoadAreaCount, 3);
    calc::ListMemberAreaEdges();
    const auto& t = calc::polyLoads();
    double length[3] = {0, 0, 0};
    std::vector<int16_t> levels;
    for (int32_t k = 0; k < t.LoadAreaEdgeCount; ++k) {
        const calc::LoadAreaEdge& e = t.LoadAreaEdges[k];
        length[e.Level] += std::abs(e.X1 - e.X0) + std::abs(e.Y1 - e.Y0);
        EXPECT_FALSE(e.X0 == 1000000 && e.X1 == 1000000) << "the shared edge";
        levels.push_back(e.Level);
    }
    // The level-1 outline comes first: its member's first record is the first one.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_EQ(length[1], 6000000);
    EXPECT_EQ(length[2], 4000000);
}

TEST_F(FloorDivisionDriverTest, NoAreasNoEdges) {
    calc::ClearLoadAreaEdges();
    calc::ListMemberAreaEdges();
    EXPECT_EQ(calc::polyLoads().LoadAreaEdgeCount, 0);
}

}  // namespace
