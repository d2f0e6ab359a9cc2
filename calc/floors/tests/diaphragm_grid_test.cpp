#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/tests/loads_fixture.h"
#include "calc/floors/diaphragm_grid.h"
#include "calc/floors/tests/diaphragm_fixture.h"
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
    float At(int x, int y) const { return grid.DiaphragmCellGrid(x, y); }
    // The strengths of cells (0..6, 0..6) of level 2 after the grid is built, with "+" for a
    // cell that holds a floor.
    std::vector<std::string> Built() {
        calc::InitDiaphragmGrid(grid, 2);
        std::vector<std::string> rows;
        for (int y = 0; y <= 6; ++y) {
            std::string row;
            for (int x = 0; x <= 6; ++x)
                row += std::to_string(static_cast<int>(At(x, y))) +
                       (calc::DiaphragmCellHasFloor(grid, 2, x, y) ? "+ " : " ");
            rows.push_back(row);
        }
        return rows;
    }
    // Level 2 without floor cells and panels, as the plan check leaves the map of cells
    // without a floor code.
    static void ClearFloors() {
        auto& plan = core::plan();
        for (int x = 0; x <= 6; ++x)
            for (int y = 0; y <= 6; ++y) {
                plan.JoistPanelGrid(2, x, y).FloorCode = 0;
                plan.JoistPanelGrid(2, x, y).ShearStrength = -1;
                plan.GridCellMap(2, 4 * x + 1, 4 * y + 1) = 0;
            }
        plan.FloorPanelCount = 0;
    }
    calc::DiaphragmGridState grid;  // the run's cell grid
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
    calc::InitDiaphragmGrid(grid, 2);
    EXPECT_EQ(At(1, 1), 2500.0f);
    EXPECT_EQ(At(2, 1), 1960.0f);
    EXPECT_EQ(At(3, 1), 980.0f);
    EXPECT_EQ(At(4, 1), 980.0f);
    EXPECT_EQ(At(1, 2), 980.0f);
    EXPECT_EQ(At(2, 2), 1960.0f);
    EXPECT_EQ(At(3, 2), -1.0f);
    EXPECT_EQ(At(5, 5), -1.0f);
    EXPECT_EQ(bare.ShearStrength, 0.0f);
    // The region numbers start empty in the grid; the plan's cell keeps what the project holds.
    EXPECT_EQ(grid.CellRegions(1, 1), 0);
    EXPECT_EQ(core::plan().JoistPanelGrid(2, 1, 1).RegionIndex, 7);
}

}  // namespace

namespace {

using floorstest::AddFloorPanel;

// A panel over whole cells gives the plane what those cells give it, whichever way its corners
// are listed: its own strength, or the default of its kind by the cells' rule.
TEST_F(DiaphragmGrid, APanelOverWholeCellsGivesWhatTheCellsGive) {
    namespace cb = core::cell_bit;
    namespace fk = core::floor_kind;
    const struct {
        const char* name;
        int16_t code;
        float strength;
        int32_t word;  // the plan check's word of such a cell
        float expected;
    } kinds[] = {
        {"own strength", fk::kFloor, 2500, cb::kFloor, 2500},
        {"own strength 0", fk::kFloor, 0, cb::kFloor, 0},
        {"floor default", fk::kFloor, -1, cb::kFloor, 1960},
        {"roof default", fk::kRoof, -1, cb::kRoof, 980},
        {"ceiling default, no joists", fk::kCeiling + 2, -1, cb::kCeiling | 2, 980},
        {"roof and ceiling default", fk::kRoofCeiling + 1, -1, cb::kRoof | cb::kCeiling | 1, 980},
        {"outdoor s4: roof default", fk::Special(4), -1, cb::kSpecialFloor | ((4 - 1) << 3), 980},
        {"indoor s2: floor default", fk::Special(2), -1, cb::kSpecialFloor | ((2 - 1) << 3), 1960},
    };
    const std::vector<std::array<int16_t, 2>> listings[] = {
        {{1, 1}, {4, 1}, {4, 3}, {1, 3}},  // counter-clockwise
        {{1, 1}, {1, 3}, {4, 3}, {4, 1}},  // clockwise
        {{4, 3}, {4, 1}, {1, 1}, {1, 3}},  // clockwise from another corner
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        ClearFloors();
        for (int x = 1; x < 4; ++x)
            for (int y = 1; y < 3; ++y) Cell(x, y, k.code, k.strength, k.word);
        const std::vector<std::string> cells = Built();
        EXPECT_EQ(At(3, 2), k.expected);
        EXPECT_EQ(At(4, 2), -1.0f);
        for (const auto& corners : listings) {
            ClearFloors();
            AddFloorPanel(2, k.code, k.strength, corners);
            EXPECT_EQ(Built(), cells);
        }
    }
}

// A cell is a floor of the plane only where panels cover it wholly; with several panels on it,
// the smallest strength of theirs.
TEST_F(DiaphragmGrid, PartlyCoveredCellsAreNoFloorAndSharedCellsTakeTheSmallerStrength) {
    namespace fk = core::floor_kind;
    using Corners = std::vector<std::array<int16_t, 2>>;
    struct PanelSpec {
        int16_t level;
        float strength;
        Corners corners;
    };
    const struct {
        const char* name;
        std::vector<PanelSpec> panels;
        std::vector<std::pair<int, float>> cells;  // x + 10 y of cells with a floor code
        // Cells (1..4, 1..4), rows from Y1 up; -1 no floor.
        std::vector<std::vector<float>> expected;
    } cases[] = {
        {"a triangle: its cells along the slope are no floor",
         {{2, 2000, {{1, 1}, {4, 1}, {1, 4}}}},
         {},
         {{2000, 2000, -1, -1}, {2000, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
        {"the same triangle listed clockwise",
         {{2, 2000, {{1, 4}, {4, 1}, {1, 1}}}},
         {},
         {{2000, 2000, -1, -1}, {2000, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
        {"two triangles on one diagonal cover its cells together at the smaller strength",
         {{2, 3000, {{4, 1}, {4, 4}, {1, 4}}}, {2, 2000, {{1, 1}, {4, 1}, {1, 4}}}},
         {},
         {{2000, 2000, 2000, -1},
          {2000, 2000, 3000, -1},
          {2000, 3000, 3000, -1},
          {-1, -1, -1, -1}}},
        {"a reflex corner: cells past it are no floor",
         {{2, 2000, {{1, 1}, {5, 1}, {5, 3}, {3, 3}, {1, 5}}}},
         {},
         {{2000, 2000, 2000, 2000},
          {2000, 2000, 2000, 2000},
          {2000, -1, -1, -1},
          {-1, -1, -1, -1}}},
        {"a cell with its own floor code keeps its strength; other levels' panels are not laid",
         {{2, 2000, {{1, 1}, {4, 1}, {4, 2}, {1, 2}}}, {6, 3000, {{1, 1}, {4, 1}, {4, 4}, {1, 4}}}},
         {{2 + 10 * 1, 1500}},
         {{2000, 1500, 2000, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFloors();
        for (const auto& [at, strength] : c.cells) Cell(at % 10, at / 10, fk::kFloor, strength);
        for (const PanelSpec& p : c.panels) {
            AddFloorPanel(p.level, fk::kFloor, p.strength, p.corners);
        }
        calc::InitDiaphragmGrid(grid, 2);
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 4; ++x) {
                const float want =
                    c.expected[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
                EXPECT_EQ(At(x, y), want) << x << ", " << y;
                EXPECT_EQ(calc::DiaphragmCellHasFloor(grid, 2, x, y), want != -1) << x << ", " << y;
            }
    }
}

// An Auto panel settles its kind cell by cell as the plan check settles an Auto cell: a roof on
// the top storey's level, below it a roof where the storey above does not cover the cell.
TEST_F(DiaphragmGrid, AnAutoPanelTakesTheDefaultOfTheKindEachCellSettlesTo) {
    auto& plan = core::plan();
    ASSERT_EQ(plan.TopStorey, 2);
    AddFloorPanel(1, core::floor_kind::kAuto, -1, {{1, 1}, {4, 1}, {4, 2}, {1, 2}});
    AddFloorPanel(2, core::floor_kind::kAuto, -1, {{1, 1}, {4, 1}, {4, 2}, {1, 2}});
    plan.GridCellMap(2, 4 * 2 + 2, 4 * 1 + 2) = core::cell_bit::kOutside;
    calc::InitDiaphragmGrid(grid, 1);
    EXPECT_EQ(At(1, 1), 1960.0f);
    EXPECT_EQ(At(2, 1), 980.0f);
    EXPECT_EQ(At(3, 1), 1960.0f);
    calc::InitDiaphragmGrid(grid, 2);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(At(x, 1), 980.0f) << x;
    // Cells of the level last built only.
    EXPECT_FALSE(calc::DiaphragmCellHasFloor(grid, 1, 1, 1));
}

}  // namespace
