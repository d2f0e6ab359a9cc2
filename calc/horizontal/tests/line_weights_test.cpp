#include <gtest/gtest.h>

#include "calc/horizontal/line_weights.h"
#include "calc/horizontal/tests/line_forces_fixture.h"
#include "core/plan.h"

namespace {

using horizontaltest::kFloorLoad;
using horizontaltest::kInnerWallLoad;
using horizontaltest::kOuterWallLoad;
using horizontaltest::kRoofLive;
using horizontaltest::kRoofLoad;
using horizontaltest::kStoreyHeight;
using horizontaltest::LineForcesFixture;
namespace kind = calc::load_item;

class LineWeights : public LineForcesFixture {
  protected:
    // Two storeys framed by interior bearing walls on X lines 2 and 6 and Y lines 1 and 5.
    static void Frame() {
        for (int s = 1; s <= 2; ++s) {
            AddBearingWall(s, 2, 1, 2, 5);
            AddBearingWall(s, 6, 1, 6, 5);
            AddBearingWall(s, 2, 1, 6, 1);
            AddBearingWall(s, 2, 5, 6, 5);
        }
    }
    static void Run() {
        horizontaltest::BuildLineTables();
        calc::PrepareTorsionTables();
        calc::ComputeLineWeights();
    }
};

// An exterior wall of storey 2, 3.64 m long on X line 3 (a wall line of storey 1): on its own
// line a side-0 item of kind 32 in storey 2 and of kind 0 in storey 1, each half the wall; across
// it one item per span, on the Y wall lines 1..4 (all wall lines here), side 1.
TEST_F(LineWeights, UpperStoreyWallIsHalvedBetweenItsStoreyAndTheOneBelow) {
    Frame();
    AddBearingWall(1, 3, 2, 3, 3);                                   // makes X line 3 a wall line
    for (int16_t y = 2; y <= 4; ++y) AddBearingWall(1, 8, y, 9, y);  // Y lines 2..4 wall lines
    AddBearingWall(2, 3, 1, 3, 5).SideCode = 1;
    Run();
    const float half = kStoreyHeight * 3.64f * kOuterWallLoad / 2;
    for (const auto& [storey, k] :
         {std::pair{2, kind::kOuterWallsAbove}, std::pair{1, kind::kOuterWallsBelow}}) {
        SCOPED_TRACE(storey);
        const auto* own = Item(storey, 0, 3, k);
        ASSERT_NE(own, nullptr);
        EXPECT_NEAR(own->Quantity[0], 3.64, 1e-5);
        EXPECT_NEAR(own->Weight[0], half, 1e-2);
        EXPECT_EQ(own->Weight[1], 0);
        double across = 0;
        for (int y = 1; y <= 4; ++y) {
            const auto* span = Item(storey, 1, y, k);
            ASSERT_NE(span, nullptr) << y;
            EXPECT_NEAR(span->Quantity[1], 0.91, 1e-5);
            EXPECT_EQ(span->Quantity[0], 0);
            across += span->Weight[1];
        }
        EXPECT_NEAR(across, half, 1e-2);
    }
    // Nothing of it below the lowest storey, and the single-storey halves of storey 1's own walls.
    EXPECT_EQ(Item(1, 0, 3, kind::kOuterWallsAbove), nullptr);
    const auto* inner = Item(1, 0, 3, kind::kInnerWallsAbove);
    ASSERT_NE(inner, nullptr);
    EXPECT_NEAR(inner->Weight[0], kStoreyHeight * 0.91f * kInnerWallLoad / 2, 1e-3);
}

// Items of one kind and name merge per line; line loads keep their names apart; column loads
// that sum to 0 add nothing.
TEST_F(LineWeights, ItemsMergeByKindAndName) {
    Frame();
    AddBearingWall(1, 2, 1, 2, 3).SideCode = 1;
    AddBearingWall(1, 2, 3, 2, 5).SideCode = 1;
    auto& plan = core::plan();
    auto addLoad = [&](const std::string& name, float load) {
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = 1, r.X1 = 6, r.X2 = 6, r.Y1 = 1, r.Y2 = 3, r.Load = load, r.Name = name;
    };
    addLoad("手摺//note", 500);
    addLoad("", 400);
    addLoad("物置", 300);
    addLoad("物置", 300);
    auto& zero = AddColumn(1, 4, 3);
    zero.AddLoadG = 100, zero.AddLoadPe = -100;
    auto& negative = AddColumn(1, 3, 3);
    negative.AddLoadG = -50;
    negative.LoadName = "吊り//x";
    Run();
    const auto* walls = Item(1, 0, 2, kind::kOuterWallsAbove);
    ASSERT_NE(walls, nullptr);
    EXPECT_NEAR(walls->Quantity[0], 3.64, 1e-5);
    const auto* rail = Item(1, 0, 6, kind::kLineLoad, "手摺");
    const auto* plain = Item(1, 0, 6, kind::kLineLoad, "線荷重");
    const auto* store = Item(1, 0, 6, kind::kLineLoad, "物置");
    ASSERT_TRUE(rail && plain && store);
    EXPECT_NEAR(rail->Weight[0], 1.82 * 500, 1e-3);
    EXPECT_NEAR(plain->Weight[0], 1.82 * 400, 1e-3);
    EXPECT_NEAR(store->Weight[0], 2 * 1.82 * 300, 1e-3);
    // Line loads stay in their own storey, whole.
    EXPECT_EQ(Item(2, 0, 6, kind::kLineLoad, "手摺"), nullptr);
    // Column loads: the zero sum adds nothing on X line 4 (its target is line 2, side 1), the
    // negative one an item under the name before "//".
    EXPECT_EQ(Item(1, 0, 2, kind::kAdditionalLoad, "追加荷重"), nullptr);
    const auto* hung = Item(1, 0, 2, kind::kAdditionalLoad, "吊り");
    ASSERT_NE(hung, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(hung->Weight[1]), -50);
    EXPECT_EQ(hung->Weight[0], 0);
}

// Floor cells: a cell before the first wall line goes whole (side 0) to it; a cell marked only
// inside-a-room adds nothing; the roof cells and eave pieces take the roof load.
TEST_F(LineWeights, FloorCellsAndEavesGoToTheirWallLines) {
    Frame();
    FloorCell(1, 1, 2, core::floor_kind::kFloor, 1024);           // before X line 2
    FloorCell(1, 3, 2, core::floor_kind::kFloor, 0x2000000);      // room bit only
    FloorCell(2, 3, 3, core::floor_kind::kRoofCeiling, 768 | 3);  // roof with ceiling
    calc::AddTorsionSource(6, 7, 3, 0.5);                         // eave piece beyond X line 6
    Run();
    const float cell = 0.91f * 0.91f;
    const auto* before = Item(1, 0, 2, kind::kFloor);
    ASSERT_NE(before, nullptr);
    EXPECT_NEAR(before->Weight[0], cell * kFloorLoad, 1e-2);
    EXPECT_EQ(before->Weight[1], 0);
    EXPECT_NEAR(before->Quantity[0], cell, 1e-6);
    const auto* roof = Item(2, 0, 3 - 1, kind::kRoofWithCeiling);
    ASSERT_NE(roof, nullptr);
    EXPECT_NEAR(roof->Weight[1] + roof->Weight[0], cell * (kRoofLoad + kRoofLive), 1e-2);
    const auto* eave = Item(2, 0, 6, kind::kRoofWithCeiling);
    ASSERT_NE(eave, nullptr);
    EXPECT_NEAR(eave->Weight[0], 0.5 * (kRoofLoad + kRoofLive), 1e-3);
    // The room-only cell: storey 1 holds only the floor item on Y line 1 (the cell at y 2 lies
    // in the bay of Y line 1) from the one counted cell.
    EXPECT_NEAR(Item(1, 1, 1, kind::kFloor)->Weight[1], cell * kFloorLoad, 1e-2);
}

// Every weight enters each family once: the two families' totals of a storey agree.
TEST_F(LineWeights, BothFamiliesCarryTheSameStoreyWeight) {
    Frame();
    AddBearingWall(1, 4, 1, 4, 3).SideCode = 1;
    AddWall(1, 2, 3, 6, 3);
    AddWall(2, 3, 2, 3, 5).SideCode = 1;
    auto& plan = core::plan();
    auto& r = plan.LineLoadTable[plan.LineLoadCount++];
    r = core::LineLoadRecord{};
    r.Level = 5, r.X1 = 1, r.X2 = 7, r.Y1 = 4, r.Y2 = 4, r.Load = 250, r.Name = "軒";
    for (int x = 1; x <= 7; ++x)
        for (int y = 1; y <= 5; ++y) FloorCell(1, x, y, core::floor_kind::kFloor, 1024);
    FloorCell(2, 4, 4, core::floor_kind::kRoof, 512);
    FloorCell(2, 5, 4, core::floor_kind::kCeiling, 256);
    calc::AddTorsionSource(2, 0, 3, 0.3);
    calc::AddTorsionSource(6, 8, 6, 0.4);
    auto& c = AddColumn(2, 4, 4);
    c.AddLoadG = 900, c.AddLoadPe = 300;
    auto& strut = AddColumn(6, 5, 2);
    strut.AddLoadG = 700;
    strut.CorrectionLoadG = 5000;  // struts give no correction loads
    Run();
    for (int s = 1; s <= 2; ++s) {
        const double f0 = FamilyTotal(s, 0, 1), f1 = FamilyTotal(s, 1, 1);
        EXPECT_GT(f0, 0) << s;
        EXPECT_NEAR(f0, f1, 1e-5 * f0) << s;
        EXPECT_EQ(FamilyTotal(s, 0, 0), 0) << s;  // the wind case is not written here
    }
    // The column on wall line 4 and the strut in its bay merge into one item; the strut's
    // correction load does not count.
    const auto* extra = Item(2, 0, 4, kind::kAdditionalLoad, "追加荷重");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Weight[0], 1200);
    EXPECT_EQ(extra->Weight[1], 700);
}

// The weight list grows past its first 100 items, keeping the chains, and its indices are not
// bound to 16 bits.
TEST_F(LineWeights, ListGrowsKeepingItsChains) {
    horizontaltest::BuildLineTables();
    calc::PrepareTorsionTables();
    auto& h = calc::horizontal();
    EXPECT_EQ(h.WeightItemCount[1], 100);
    for (int k = 0; k < 33000; ++k)
        calc::AddWeightItem(0, 1, 0, static_cast<int16_t>(k % 50), 2, 1, 1, std::to_string(k));
    EXPECT_EQ(h.WeightItemCount[0], 33000);
    EXPECT_GE(h.WeightItemCount[1], 33000);
    EXPECT_EQ(ChainLength(1, 0, 7), 660);
    calc::AddWeightItem(1, 1, 0, 7, 2, 2, 3, "7");
    EXPECT_EQ(h.WeightItemCount[0], 33000);
    EXPECT_EQ(Item(1, 0, 7, 2, "7")->Weight[1], 3);
    // A later pass keeps the grown list and only empties it.
    const int32_t capacity = h.WeightItemCount[1];
    calc::PrepareTorsionTables();
    EXPECT_EQ(h.WeightItemCount[0], 0);
    EXPECT_EQ(h.WeightItemCount[1], capacity);
    EXPECT_EQ(h.WeightItemHeads(1, 0, 7), -1);
}

}  // namespace
