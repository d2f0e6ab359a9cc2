/*
 * Checks the list of storey load items and the storey weights summed from it. Tests place members
 * and loads on a small plan, call Build, and compare the items by kind, name, storey and weight.
 * An item carries two weights, one for the seismic calculation and one for the frame, which differ
 * in the live load they include. Loads of the roof framing are booked on the storey below it. The
 * floor areas are either written by the test or rebuilt by the grid division, depending on a route
 * flag.
 */
#include "calc/driver/storey_loads.h"

#include <gtest/gtest.h>

#include "calc/driver/loads_state.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/loads/floor_totals.h"

namespace {

using calc::LoadItemRecord;
using calc::loads;
using calc::WeightIndex;
namespace item = calc::load_item;

class StoreyLoads : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        // With 0 here, Build would recompute the floor totals and wipe the areas that a test has
        // written by hand.
        core::general().Routes.PolygonFloorDivision = -1;  // the area totals come from the division
    }
    // The extents and the point map are brought up to date first, so the items are built from the
    // plan as the test left it. Calling it again replaces the earlier result.
    static void Build() {
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        calc::BuildStoreyLoadItems();
    }
    // Keeps the order of the list, so a test can address the items of one kind by position.
    static std::vector<LoadItemRecord> Items(int16_t kind) {
        std::vector<LoadItemRecord> items;
        for (int i = 0; i < loads().LoadItemCount; ++i)
            if (loads().LoadItemList[i].Kind == kind) items.push_back(loads().LoadItemList[i]);
        return items;
    }
    // The table is redimensioned on every call, so finish with the returned record before adding
    // another.
    static core::LineLoadRecord& AddLineLoad(int16_t level, int16_t x1, int16_t x2, float load,
                                             const std::string& name = "") {
        auto& plan = core::plan();
        plan.LineLoadTable.Redimension(plan.LineLoadCount + 1);
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = level, r.X1 = x1, r.X2 = x2, r.Y1 = r.Y2 = 1, r.Load = load, r.Name = name;
        return r;
    }
};

TEST_F(StoreyLoads, AdditionalLoadsMergeByName) {
    loads().SnowFactorSeismic = 0.35f;
    auto& a = AddColumn(1, 1, 1);
    a.AddLoadG = 1000, a.AddLoadP = 300, a.AddLoadPe = 200, a.AddLoadS = 100;
    auto& b = AddColumn(1, 2, 1);
    b.AddLoadG = 500;
    // The correction load becomes an item of its own under its note, while the 500 of the same
    // column joins the unnamed loads.
    b.CorrectionLoadG = 700, b.CorrectionNote = "ダミー柱補正";
    auto& c = AddColumn(1, 3, 1);
    c.AddLoadG = 50, c.LoadName = "設備";
    AddColumn(5, 1, 1).AddLoadG = 80;  // a strut of the roof framing above storey 1
    Build();
    const auto items = Items(item::kAdditionalLoad);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, "追加荷重");
    EXPECT_EQ(items[0].Storey, 1);
    // Snow counts with its seismic factor, 100 x 0.35 = 35, in both weights. The live load is 200
    // in the seismic weight and 300 in the frame weight, so the sums are 1815 and 1915.
    EXPECT_FLOAT_EQ(static_cast<float>(items[0].SeismicWeight), 1000 + 200 + 35 + 500 + 80);
    EXPECT_FLOAT_EQ(static_cast<float>(items[0].FrameWeight), 1000 + 300 + 35 + 500 + 80);
    EXPECT_EQ(items[1].Name, "ダミー柱補正");
    EXPECT_EQ(items[1].SeismicWeight, 700);
    EXPECT_EQ(items[2].Name, "設備");
}

TEST_F(StoreyLoads, LineLoadsMergeByNameAndLoadPerMetre) {
    AddLineLoad(2, 1, 3, 1000);
    AddLineLoad(2, 3, 4, 1000);
    AddLineLoad(2, 1, 2, 1000.00005f);  // within 0.0001 N/m: merges
    AddLineLoad(2, 1, 2, 1000.5f);      // another load per metre
    AddLineLoad(2, 1, 2, 1000, "手摺");
    AddLineLoad(6, 1, 2, 200);  // roof framing above storey 2
    Build();
    const auto items = Items(item::kLineLoad);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Name, "線荷重");
    // The merged loads span 2 + 1 + 1 = 4 bays of 0.91 m, 3.64 m in all. The named load has the
    // same load per metre but stays separate.
    EXPECT_FLOAT_EQ(static_cast<float>(items[0].Quantity), 4 * 0.91f);
    EXPECT_NEAR(items[0].SeismicWeight, 4 * 0.91 * 1000, 0.01);
    EXPECT_EQ(items[0].UnitLoad, 1000.0f);
    EXPECT_EQ(items[1].UnitLoad, 1000.5f);
    EXPECT_EQ(items[2].Name, "手摺");
    EXPECT_EQ(items[3].Storey, 2);
    EXPECT_EQ(items[3].UnitLoad, 200.0f);
}

TEST_F(StoreyLoads, ItemsOfAThreeStoreyBuilding) {
    SetStoreys(3);
    auto& w = core::generalPrep();
    auto& heights = calc::driver().StoreyHeights;
    heights[1] = 3.0f, heights[2] = 2.8f, heights[3] = 2.6f;
    w.OuterWallDeadLoads[1].Total = 600;
    w.OuterWallDeadLoads[3].Total = 500;
    auto& l = loads();
    // The first of these two unit loads ends up in the seismic weight of the lowest floor, the
    // second in its frame weight.
    l.DesignUnitLoads[calc::DesignLoadIndex(1, 2, 2)] = 1200;
    l.DesignUnitLoads[calc::DesignLoadIndex(1, 1, 2)] = 1900;
    l.RoofCeilingDeadLoad = 1100;
    auto& areas = calc::floorTotals();
    areas.StoreyFloorAreas[0] = 50;
    areas.StoreyRoofAreas[3] = 40;
    for (int s = 1; s <= 3; ++s) AddBearingWall(s, 1, 1, 1, 5).SideCode = 1;  // 3.64 m outer walls
    Build();
    std::vector<std::pair<int, int>> storeyKinds;
    for (int i = 0; i < l.LoadItemCount; ++i)
        storeyKinds.emplace_back(l.LoadItemList[i].Storey, l.LoadItemList[i].Kind);
    // Pairs of storey and kind, from the top storey down to the base.
    const std::vector<std::pair<int, int>> expected = {{3, 32}, {3, 17}, {2, 0}, {2, 32},
                                                       {1, 0},  {1, 32}, {0, 0}, {0, 2}};
    EXPECT_EQ(storeyKinds, expected);
    const LoadItemRecord& baseWalls = l.LoadItemList[6];
    // A storey's outer walls are split at mid-height. The base takes the lower half of storey 1,
    // 3.0 / 2 = 1.5 m, and the first item takes the upper half of storey 3, 2.6 / 2 = 1.3 m.
    EXPECT_FLOAT_EQ(static_cast<float>(baseWalls.SeismicWeight), 3.64f * 600 * 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(l.LoadItemList[7].SeismicWeight), 50 * 1200);
    EXPECT_FLOAT_EQ(static_cast<float>(l.LoadItemList[7].FrameWeight), 50 * 1900);
    EXPECT_FLOAT_EQ(static_cast<float>(l.LoadItemList[0].SeismicWeight), 3.64f * 500 * 1.3f);
    // 3276 from the walls plus 60000 from the floor; the frame variant below has 95000 for the
    // floor instead.
    EXPECT_FLOAT_EQ(l.StoreyWeights[WeightIndex(0, 0, 0)], 3.64f * 600 * 1.5f + 50 * 1200);
    EXPECT_FLOAT_EQ(l.StoreyWeights[WeightIndex(0, 1, 1)], 3.64f * 600 * 1.5f + 50 * 1900);
}

TEST_F(StoreyLoads, MixedStructureCarriesTheTimberWeightOnStoreyOne) {
    SetStoreys(3, 2);  // concrete first storey, timber storeys 2 and 3
    auto& g = core::general();
    g.AddedWeights = {0, 100, 200, 300};
    AddColumn(1, 1, 1).AddLoadG = 5000;
    AddColumn(2, 1, 1).AddLoadG = 3000;
    AddColumn(3, 1, 1).AddLoadG = 2000;
    Build();
    // A reference to the live table, so the checks after the second Build see the new weights.
    const auto& w = loads().StoreyWeights;
    EXPECT_EQ(w[WeightIndex(1, 0, 0)], 5000 + 100);  // added weights: variant 0 only
    EXPECT_EQ(w[WeightIndex(1, 1, 0)], 5000);
    EXPECT_EQ(w[WeightIndex(2, 0, 1)], 3000 + 200);
    // With last index 1, storey 1 holds the sum of the timber storeys above, 3200 + 2300 = 5500,
    // and not its own 5100.
    EXPECT_EQ(w[WeightIndex(1, 0, 1)], 3200 + 2300);
    EXPECT_EQ(w[WeightIndex(1, 1, 1)], 3000 + 2000);
    g.LowerStructureWeight = 9000;
    Build();
    // A lower structure weight other than zero replaces the summed 5500 altogether.
    EXPECT_EQ(w[WeightIndex(1, 0, 1)], 9000);
}

// With the grid division the totals are rebuilt from its rectangles: none here, so nothing is
// left of an earlier run's areas.
TEST_F(StoreyLoads, GridDivisionRebuildsTheFloorTotals) {
    core::general().Routes.PolygonFloorDivision = 0;
    calc::floorTotals().StoreyFloorAreas[1] = 99;
    Build();
    EXPECT_EQ(calc::floorTotals().StoreyFloorAreas[1], 0);
}

}  // namespace
