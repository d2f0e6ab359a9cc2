#include <gtest/gtest.h>

#include "calc/driver/tests/loads_fixture.h"
#include "calc/floors/diaphragm_grid.h"
#include "core/member_kinds.h"

namespace {

class DiaphragmGrid : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& g = core::general();
        g.FloorShearStrength = 1960;
        g.RoofShearStrength = 980;
        g.OtherFloorOutdoor[4] = -1;
        core::plan().UsedGridExtent = {6, 6};
    }
    // A floor cell of level 2 with its shear strength and the plan-check word of its inside
    // corner point.
    static core::JoistPanelCell& Cell(int x, int y, int16_t code, float strength,
                                      int32_t word = 0) {
        auto& plan = core::plan();
        auto& cell = plan.JoistPanelGrid(2, x, y);
        cell.FloorCode = code;
        cell.ShearStrength = strength;
        cell.RegionIndex = 7;
        plan.GridCellMap(2, 4 * x + 1, 4 * y + 1) = word;
        return cell;
    }
    static float At(int x, int y) { return calc::diaphragmGrid().DiaphragmCellGrid(x, y); }
};

TEST_F(DiaphragmGrid, CellsTakeTheirOwnStrengthOrTheDefaultOfTheirKind) {
    namespace cb = core::cell_bit;
    Cell(1, 1, core::floor_kind::kFloor, 2500);
    Cell(2, 1, core::floor_kind::kFloor, -1, cb::kFloor);
    Cell(3, 1, core::floor_kind::kRoof, -1, cb::kRoof);
    Cell(4, 1, core::floor_kind::kCeiling, -1, cb::kCeiling);
    // Special floors: s4 is outdoor (roof default), s2 is not.
    Cell(1, 2, core::floor_kind::Special(4), -1, cb::kSpecialFloor | ((4 - 1) << 3));
    Cell(2, 2, core::floor_kind::Special(2), -1, cb::kSpecialFloor | ((2 - 1) << 3));
    auto& bare = Cell(3, 2, 0, 1234);
    calc::InitDiaphragmGrid(2);
    EXPECT_EQ(At(1, 1), 2500.0f);
    EXPECT_EQ(At(2, 1), 1960.0f);
    EXPECT_EQ(At(3, 1), 980.0f);
    EXPECT_EQ(At(4, 1), 980.0f);
    EXPECT_EQ(At(1, 2), 980.0f);
    EXPECT_EQ(At(2, 2), 1960.0f);
    EXPECT_EQ(At(3, 2), -1.0f);
    EXPECT_EQ(At(5, 5), -1.0f);
    EXPECT_EQ(bare.ShearStrength, 0.0f);
    EXPECT_EQ(core::plan().JoistPanelGrid(2, 1, 1).RegionIndex, 0);
}

}  // namespace
