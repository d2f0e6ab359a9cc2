/*
 * Checks what is derived from the members, panels and loads of a plan: the used grid extents and
 * flags of its levels, the list of planes from the top down, and the grid lines in use. The
 * fixture resets the global state and sets up two storeys, and the helpers append records straight
 * to the plan tables. Extents, flags and planes come from UpdateStoreyExtents, grid lines in use
 * from UpdateStoreyExtents2. Both read the plan as it stands, so a test must call them again after
 * changing it.
 */
#include "calc/driver/storey_extents.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/tests/plan_fixture.h"
#include "core/plan.h"
#include "plan_geometry/grid_positions.h"

namespace {

class StoreyExtents : public ::testing::Test {
  protected:
    // The table-driven tests also call this by hand before a case, so that nothing added by the
    // previous case is left. Levels 1 and 2 are marked in use; a test that needs an unused level
    // takes one from 3 upwards.
    void SetUp() override {
        calc::ResetCalcState();
        core::AllocateDataModel();
        auto& plan = core::plan();
        plan.StoreyCount = 2;
        plan.LowestStorey = 1;
        plan.TopStorey = 2;
        plan.LevelUsed[1] = -1;
        plan.LevelUsed[2] = -1;
    }
    static void AddBeam(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        int16_t deleted = 0) {
        auto& plan = core::plan();
        // The record goes in at the current count, which is then raised, so live records fill
        // indices 0 to count - 1.
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b.StartX = x1;
        b.EndX = x2;
        b.StartY = y1;
        b.EndY = y2;
        b.Deleted = deleted;
    }
    static void AddColumn(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c.X = x;
        c.Y = y;
    }
    // Lines come out in ascending order, as the expected lists must be written. Line MaxGrid
    // itself is included in the scan.
    static std::vector<int> LinesInUse(int direction) {
        std::vector<int> lines;
        const auto& plan = core::plan();
        for (int k = 0; k <= plan.MaxGrid; ++k)
            if (plan.GridLineInUse(direction, k) != 0) lines.push_back(k);
        return lines;
    }
    // Pairs of level and storey, in the order the planes are stored; the tests compare that order
    // too.
    static std::vector<std::pair<int, int>> Planes() {
        std::vector<std::pair<int, int>> planes;
        const auto& d = calc::driver();
        for (int k = 0; k < d.PlaneCount; ++k)
            planes.emplace_back(d.PlaneLevels[k], d.PlaneStoreys[k]);
        return planes;
    }
};

TEST_F(StoreyExtents, ExtentsFollowLiveMembersPanelsAndLoads) {
    auto& plan = core::plan();
    AddBeam(1, 2, 3, 6, 3);
    AddBeam(1, 1, 1, 40, 40, -1);  // deleted: ignored
    AddColumn(0, 9, 2);            // level 0 is not in use but still counts
    // The wall counter is indexed one below the table: a wall of table 2 is counted at index 1.
    // The bearing wall in the grid line test follows the same pattern.
    auto& w = plan.WallTable[2][plan.WallCount[1]++];
    w.X1 = w.X2 = 4;
    w.Y1 = 1;
    w.Y2 = 7;
    plan.JoistPanelGrid(2, 10, 8).FloorCode = core::floor_kind::kCeiling;
    auto& panel = plan.FloorPanelTable[plan.FloorPanelCount++];
    panel.Level = 5;
    panel.VertexCount = 3;
    panel.VertexX = {1, 12, 1, 99, 99};  // vertices past the count are not read
    panel.VertexY = {1, 1, 5, 99, 99};
    calc::UpdateStoreyExtents();

    const auto& d = calc::driver();
    struct Case {
        int level, x, y, panels, polygons, flagged;
    };
    // Level 1 ends at the live beam's far end (6, 3); the deleted beam would have pushed it to 40.
    // Level 5 takes the largest of the three counted vertices, 12 and 5, and level 3 holds nothing
    // and stays at zero.
    const std::vector<Case> cases{{0, 9, 2, 0, 0, 0},
                                  {1, 6, 3, 0, 0, 0},
                                  {2, 11, 9, -1, 0, -1},  // cell (10, 8) reaches lines 11 and 9
                                  {5, 12, 5, 0, -1, 0},
                                  {3, 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(d.UsedGridExtentX[c.level], c.x) << c.level;
        EXPECT_EQ(d.UsedGridExtentY[c.level], c.y) << c.level;
        EXPECT_EQ(d.LevelPanelsUsed[c.level], c.panels) << c.level;
        EXPECT_EQ(d.LevelPolygonPanelsUsed[c.level], c.polygons) << c.level;
        EXPECT_EQ(d.LevelHasFlaggedPanels[c.level], c.flagged) << c.level;
        // Four quarter steps per grid line, with one line added to the extent: level 1 gives 4 x
        // (6 + 1) = 28.
        EXPECT_EQ(d.QuarterGridExtentX[c.level], 4 * (c.x + 1)) << c.level;
    }
    // The plan-wide extent is the largest over the levels, per direction: 12 comes from the panel
    // on level 5, 9 from the cell on level 2. The quarter extent in Y follows as 4 x (9 + 1) = 40.
    EXPECT_EQ(plan.UsedGridExtent[0], 12);
    EXPECT_EQ(plan.UsedGridExtent[1], 9);
    EXPECT_EQ(d.UsedGridExtentMax, 12);
    EXPECT_EQ(d.QuarterGridExtent[1], 40);
}

// A polygon panel of a ceiling flags its level as the ceiling cells it covers wholly would; a
// cell it covers only in part is none of its cells, and a cell with a floor code of its own
// keeps that code.
TEST_F(StoreyExtents, ACeilingPanelFlagsItsLevelAsTheCellsItCoversWhollyWould) {
    using Corners = std::vector<std::pair<int16_t, int16_t>>;
    struct Panel {
        int16_t level;
        int16_t kind;
        Corners corners;
    };
    struct Case {
        const char* what;
        std::vector<Panel> panels;
        int16_t floorCell;  // a floor code of cell (1, 1) of level 2, 0 for none
        int16_t flagged;    // the flag of level 2
    };
    namespace fk = core::floor_kind;
    // Covers the four cells (1, 1), (2, 1), (1, 2) and (2, 2).
    const Corners square{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // The triangle with legs of two cells contains all of cell (1, 1), whose far corner (2, 2)
    // lies just on the slanted edge, so it flags the level. With legs of one cell it covers half
    // of the cell and does not. Coverage is judged over the ceilings together: two half-cell
    // ceilings flag the level, but a ceiling half beside a floor half does not.
    const std::vector<Case> cases{
        {"a ceiling over four cells", {{2, fk::kCeiling, square}}, 0, -1},
        {"listed clockwise", {{2, fk::kCeiling, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}}, 0, -1},
        {"a triangle over half a cell", {{2, fk::kCeiling, {{1, 1}, {2, 1}, {1, 2}}}}, 0, 0},
        {"a triangle over one whole cell", {{2, fk::kCeiling, {{1, 1}, {3, 1}, {1, 3}}}}, 0, -1},
        {"two triangles covering a cell together",
         {{2, fk::kCeiling, {{1, 1}, {2, 1}, {2, 2}}}, {2, fk::kCeiling, {{1, 1}, {2, 2}, {1, 2}}}},
         0,
         -1},
        {"a half-cell ceiling beside a half-cell floor",
         {{2, fk::kCeiling, {{1, 1}, {2, 1}, {2, 2}}}, {2, fk::kFloor, {{1, 1}, {2, 2}, {1, 2}}}},
         0,
         0},
        {"a roof with ceiling", {{2, fk::kRoofCeiling, square}}, 0, 0},
        {"a ceiling on a level not in use", {{3, fk::kCeiling, square}}, 0, 0},
        {"a ceiling over a cell with a floor code",
         {{2, fk::kCeiling, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
         fk::kFloor,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto& plan = core::plan();
        // Equal spacings make the cells square. They must be set before BuildGridPositions, which
        // turns them into the line positions that the panel geometry is measured on.
        for (int d = 0; d <= 1; ++d)
            for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 91000;
        geometry::BuildGridPositions();
        plan.JoistPanelGrid(2, 1, 1).FloorCode = c.floorCell;
        for (const Panel& p : c.panels) plantest::AddPolygonPanel(p.level, p.kind, p.corners);
        calc::UpdateStoreyExtents();
        EXPECT_EQ(calc::driver().LevelHasFlaggedPanels[2], c.flagged);
        // Level 3 carries a ceiling in one of the cases, yet is not marked in use and must stay
        // unflagged.
        EXPECT_EQ(calc::driver().LevelHasFlaggedPanels[3], 0);
    }
}

TEST_F(StoreyExtents, PlanesRunFromTheTopAndTakeRoofAndBaseLevelsWhenTheyHoldMembers) {
    auto& plan = core::plan();
    calc::UpdateStoreyExtents();
    // Without members, the storey levels in use still give one plane apiece, while roof and base
    // levels give none.
    EXPECT_EQ(Planes(), (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}}));
    EXPECT_EQ(calc::driver().BaseLevelInUse, 0);
    EXPECT_EQ(calc::driver().LowestPlaneStorey, 1);

    AddBeam(6, 1, 1, 3, 1);  // roof of storey 2
    AddColumn(5, 2, 2);      // roof of storey 1
    AddBeam(0, 1, 1, 2, 1);  // base level
    calc::UpdateStoreyExtents();
    // Within a storey the roof plane comes before the storey's own level, and the base closes the
    // list as level 0 with storey 0.
    EXPECT_EQ(Planes(), (std::vector<std::pair<int, int>>{{6, 2}, {2, 2}, {5, 1}, {1, 1}, {0, 0}}));
    EXPECT_EQ(calc::driver().BaseLevelInUse, -1);
    EXPECT_EQ(calc::driver().LowestPlaneStorey, 0);

    plan.LowestStorey = 2;  // a lower storey of another structure: level 1 is the base
    calc::UpdateStoreyExtents();
    // Levels 5, 1 and 0 drop out although 5 and 0 still hold members. The base is now level 1,
    // which holds none, so the base flag goes back to 0.
    EXPECT_EQ(Planes(), (std::vector<std::pair<int, int>>{{6, 2}, {2, 2}}));
    EXPECT_EQ(calc::driver().BaseLevelInUse, 0);
}

TEST_F(StoreyExtents, GridLinesInUse) {
    auto& plan = core::plan();
    struct Case {
        const char* what;
        // Run after the reset, so the members it adds are the sole content of the plan for that
        // case.
        std::function<void()> add;
        std::vector<int> x, y;
    };
    const std::vector<Case> cases{
        {"wall ends",
         [&] {
             auto& w = plan.BearingWallTable[1][plan.BearingWallCount[0]++];
             w.X1 = 2;
             w.X2 = 5;
             w.Y1 = w.Y2 = 3;
         },
         {2, 5},
         {3}},
        {"beam ends", [] { AddBeam(2, 1, 4, 1, 9); }, {1}, {4, 9}},
        {"deleted beam", [] { AddBeam(2, 1, 4, 1, 9, -1); }, {}, {}},
        {"unused level", [] { AddBeam(3, 1, 4, 1, 9); }, {}, {}},
        {"column", [] { AddColumn(1, 7, 6); }, {7}, {6}},
        {"floor code change",
         [&] {
             for (int x = 3; x <= 4; ++x)
                 for (int y = 2; y <= 2; ++y)
                     plan.JoistPanelGrid(1, x, y).FloorCode = core::floor_kind::kFloor;
         },
         {3, 5},
         {2, 3}},
        {"same code, other shear strength",
         [&] {
             plan.JoistPanelGrid(1, 3, 1).FloorCode = core::floor_kind::kFloor;
             plan.JoistPanelGrid(1, 4, 1).FloorCode = core::floor_kind::kFloor;
             plan.JoistPanelGrid(1, 4, 1).ShearStrength = 2.5f;
         },
         {3, 4, 5},
         {1, 2}},
        {"panel vertex on any level",
         [&] {
             auto& p = plan.FloorPanelTable[plan.FloorPanelCount++];
             // Level 7 is not marked in use; unlike beams, panel vertices count regardless of
             // that.
             p.Level = 7;
             p.VertexCount = 1;
             p.VertexX[0] = 8;
             p.VertexY[0] = 11;
         },
         {8},
         {11}},
        {"line load ends",
         [&] {
             auto& r = plan.LineLoadTable[plan.LineLoadCount++];
             r.Level = 2;
             r.X1 = 2;
             r.X2 = 6;
             r.Y1 = r.Y2 = 5;
         },
         {2, 6},
         {5}},
        {"off-grid index", [] { AddColumn(1, 30000, -4); }, {}, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        c.add();
        // The off-grid column must pass through here without marking a line or indexing outside
        // the table: 30000 is too large and -4 is negative.
        calc::UpdateStoreyExtents2();
        EXPECT_EQ(LinesInUse(0), c.x) << c.what;
        EXPECT_EQ(LinesInUse(1), c.y) << c.what;
    }
}

}  // namespace
