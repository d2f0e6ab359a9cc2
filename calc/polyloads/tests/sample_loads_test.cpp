// The polygon-mode carrying down on the shipped two-storey house: every wall, line and point
// load laid on a member arrives at the foundation, on the sills of the base level or on the
// columns and struts of the lowest level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/beams/design_records.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/preparation.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "calc/polyloads/joist_panel_regions.h"
#include "calc/polyloads/joist_partitions.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "plan_geometry/plan_polygons.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "geometry/boolean.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "geometry/region.h"

namespace {

namespace line = calc::load_line;

// Loads shipped sample plans, runs the load takedown, the joist partitioning or the whole floor
// division on them, and compares the results with sums taken another way. The tests talk to the
// code through shared global tables: core::plan() for the plan, calc::driver() for storeys and
// grid extents, calc::polyLoads() for load lines, areas and partitions. The helpers only read
// those tables, so a test first loads the plan, then runs the steps under test in order, and sums
// last. Loads are compared as applied against arrived, and areas as pieces against the panels they
// divide.
class SampleLoads : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;

    // The last log line has to be the OK line, so a sample that can be read but whose check ends
    // on another message fails here, before its figures are used.
    static void LoadAndCheck(const std::string& file) {
        ASSERT_TRUE(polytest::ReadAndCheckPlan(std::string(TML_SOURCE_DIR) + "/samples/" + file));
        ASSERT_EQ(plantest::LogLines().back(), "    ＯＫ！");
    }

    // What reached the foundation: the totals of the base level's sills and of the columns and
    // struts of the lowest level in use.
    static double FoundationLoad() {
        const auto& plan = core::plan();
        const auto& lines = calc::polyLoads().MemberLoadLines;
        // Columns are taken at the driver's lowest plane storey, sills one level below the plan's
        // LowestStorey. The two indices have different sources, so one must not be substituted for
        // the other.
        const int16_t lowest = calc::driver().LowestPlaneStorey;
        double sum = 0;
        for (int k = 0; k < plan.ColumnCount[lowest]; ++k) {
            // The result is an index into MemberLoadLines. A negative one means that the member
            // has no total line, and it then adds nothing to the sum.
            const int32_t total = calc::FirstTotalLine(plan.ColumnTable[lowest][k].MemberLoadHead);
            if (total >= 0) sum += lines[total].LoadG;
        }
        const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
        for (int k = 0; k < plan.BeamCount[base]; ++k) {
            const int32_t total = calc::FirstTotalLine(plan.BeamTable[base][k].MemberLoadHead);
            if (total >= 0) sum += lines[total].LoadG;
        }
        return sum;
    }

    // The area of the level's joist-panel cells, each the quadrilateral of its grid points.
    static double PanelCellArea(int16_t level) {
        const auto& plan = core::plan();
        // The corners come from the scaled grid points, so cells between unevenly spaced grid
        // lines get their true size.
        auto corner = [&plan](int16_t x, int16_t y) {
            const auto& p = plan.GridPointsScaled(x, y);
            return geometry::Point{p.x, p.y};
        };
        double area = 0;
        // Cell (x, y) spans the grid lines x to x + 1 and y to y + 1, so the last used line starts
        // no cell: an extent of 5 gives the cells 1 to 4.
        for (int16_t x = 1; x <= calc::driver().UsedGridExtentX[level] - 1; ++x) {
            for (int16_t y = 1; y <= calc::driver().UsedGridExtentY[level] - 1; ++y) {
                // A floor code of 0 marks a cell without a joist panel.
                if (plan.JoistPanelGrid(level, x, y).FloorCode == 0) continue;
                const auto x1 = static_cast<int16_t>(x + 1), y1 = static_cast<int16_t>(y + 1);
                area +=
                    geometry::Area(geometry::ChainEdgesIntoRegion({{corner(x, y), corner(x1, y)},
                                                                   {corner(x1, y), corner(x1, y1)},
                                                                   {corner(x1, y1), corner(x, y1)},
                                                                   {corner(x, y1), corner(x, y)}}));
            }
        }
        return area;
    }

    // The loads laid on the members: the wall, line-load and point-load lines.
    static double AppliedLoad() {
        // Only the four kinds laid on from outside count. The same list holds the total lines that
        // FoundationLoad reads, so summing every line would count a load more than once.
        const auto& t = calc::polyLoads();
        double sum = 0;
        for (int32_t k = 0; k < t.MemberLoadLineCount; ++k) {
            const int16_t kind = t.MemberLoadLines[k].LineKind;
            if (kind == line::kWallAbove || kind == line::kWallOn || kind == line::kLineLoad ||
                kind == line::kPointLoad)
                sum += t.MemberLoadLines[k].LoadG;
        }
        return sum;
    }
};

TEST_F(SampleLoads, WallsOfTheTwoStoreyHouseReachTheFoundation) {
    LoadAndCheck("two_storey_house.Jdt");
    polytest::ClearChainHeads();
    // The support matrix has to exist before loads are laid on and carried down, and
    // CarryLoadsDown comes last because it passes on what the two calls before it have laid on the
    // members.
    calc::AllocateSupportMatrix();
    calc::BuildSupportMatrix();
    calc::AssignLineAndWallLoads();
    calc::AddAdditionalLoadLines();
    calc::CarryLoadsDown();
    const double applied = AppliedLoad();
    // Without this lower bound the comparison below would also hold for a plan with no loads at
    // all, as 0 against 0.
    EXPECT_GT(applied, 10000);
    // The tolerance is relative: an applied total of 10000 may differ by 0.01 at the foundation.
    EXPECT_NEAR(FoundationLoad(), applied, applied * 1e-6);
    // With start position 0, rfind matches only at the beginning of the line, so this tests for a
    // prefix and not for the word anywhere in the text.
    for (const auto& l : plantest::LogLines())
        EXPECT_EQ(l.rfind("    Warning!", 0), std::string::npos) << l;
}

// On each level with joist panels the partitions tile the panels without overlap, and every
// boundary run with a carrier lies on the member it names.
TEST_F(SampleLoads, JoistPartitionsTileThePanelsAndLieOnTheirCarriers) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        LoadAndCheck(file);
        polytest::ClearChainHeads();
        calc::AllocateSupportMatrix();
        calc::BuildSupportMatrix();
        const auto& plan = core::plan();
        // The two counters make sure that the checks inside the loops ran at all; a sample without
        // panels or carried runs would otherwise pass unnoticed.
        int levelsWithPanels = 0;
        int carriedRuns = 0;
        for (int16_t level = 0;
             level < static_cast<int16_t>(plan.JoistPanelGrid.Extent(0)) && level <= 8; ++level) {
            const double panelArea = PanelCellArea(level);
            // The exact comparison works because the sum stays at its initial 0 when no cell is
            // added.
            if (panelArea == 0) continue;
            ++levelsWithPanels;
            SCOPED_TRACE(level);
            // The labelling is done per level and has to precede the collection of that level's
            // partitions.
            calc::LabelJoistPanelRegions(level);
            std::vector<geometry::Region> outlines;
            std::vector<int16_t> kinds;
            const int16_t count = calc::CollectJoistPartitions(level, outlines, kinds);
            double sum = 0;
            // Partitions count from 1 to count inclusive; entry 0 of the outlines is not one of
            // them.
            for (int16_t i = 1; i <= count; ++i) {
                if (outlines[i].empty()) continue;
                sum += geometry::Area(outlines[i]);
                // Each pair is visited once: with three partitions the pairs are (2, 1), (3, 1)
                // and (3, 2).
                for (int16_t j = 1; j < i; ++j) {
                    if (outlines[j].empty()) continue;
                    const double overlap = geometry::Area(geometry::Boolean(
                        outlines[i], outlines[j], geometry::kBooleanIntersection));
                    EXPECT_LT(overlap, 0.001) << "partitions " << i << " and " << j;
                }
            }
            // The sum alone could hide a gap made up for by an overlap. Together with the pairwise
            // check above it shows that the partitions tile the panels.
            EXPECT_NEAR(sum, panelArea, 0.001);
            const auto& t = calc::polyLoads().JoistPartitions;
            for (int16_t i = 1; i <= count; ++i) {
                for (const calc::PartitionSegment& s : t.Boundary[i]) {
                    // A negative carrier means that no member carries this run, so there is
                    // nothing to compare it with.
                    if (s.Carrier < 0) continue;
                    const calc::MemberEndPoints m = calc::MemberEndGridPoints(level, s.Carrier);
                    ASSERT_TRUE(m.HasEnds) << "carrier " << s.Carrier;
                    ++carriedRuns;
                    auto onMember = [&m](int16_t x, int16_t y) {
                        // The cross product is 0 exactly when the point is on the member's line,
                        // and min and max then confine it to the member's length whichever end
                        // comes first. For a member (1,1)-(5,3), point (3,2) gives 4*1 - 2*2 = 0,
                        // and (3,3) gives 4*2 - 2*2 = 4. Grid indices are integers, so no
                        // tolerance is needed.
                        const int32_t cross =
                            (m.X1 - m.X0) * (y - m.Y0) - (m.Y1 - m.Y0) * (x - m.X0);
                        return cross == 0 && x >= std::min(m.X0, m.X1) &&
                               x <= std::max(m.X0, m.X1) && y >= std::min(m.Y0, m.Y1) &&
                               y <= std::max(m.Y0, m.Y1);
                    };
                    EXPECT_TRUE(onMember(s.X1, s.Y1) && onMember(s.X2, s.Y2))
                        << "partition " << i << " segment " << s.X1 << "," << s.Y1 << " - " << s.X2
                        << "," << s.Y2;
                }
            }
            // Boundary is read from the shared partition table, so the release has to wait until
            // this level's runs are checked.
            calc::ReleaseJoistPartitions();
        }
        EXPECT_GT(levelsWithPanels, 0);
        EXPECT_GT(carriedRuns, 0);
    }
}

// The whole polygon division of each level: its load areas do not overlap (their union has
// the area of their sum), and they cover the level's panels and its eave pieces exactly. The
// two-storey house's eaves form the ring of its 9.1 m x 7.28 m roof with overhangs of 0.6 m
// and 0.45 m.
TEST_F(SampleLoads, LoadAreasOfEveryLevelTileItsPanelsAndEaves) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        LoadAndCheck(file);
        ASSERT_NE(core::general().Routes.AllowableStressRoute, 0);
        geometry::BuildStoreyOutlines(0);
        geometry::BuildGridPositions();
        calc::ResetFloorCellAreas();
        calc::ResetLoadPathTables();
        calc::DistributeFloorLoads();
        // An aborted division would leave tables not worth comparing, so the test stops here.
        ASSERT_EQ(calc::driver().FloorDivisionAbort, 0);
        const auto& plan = core::plan();
        const auto& t = calc::polyLoads();
        const auto& cells = calc::floorCellAreas();
        double eaves = 0;
        int levelsWithAreas = 0;
        for (int16_t level = 0; level <= 8; ++level) {
            SCOPED_TRACE(level);
            double panels = PanelCellArea(level);
            for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
                if (plan.FloorPanelTable[k].Level != level) continue;
                const geometry::Ring panel = geometry::PolygonJoistPolygon(k, 1);
                if (panel.empty()) continue;
                // The absolute value keeps the sum independent of the direction in which the
                // panel's ring runs.
                panels += std::fabs(geometry::Area(panel));
            }
            double levelEaves = 0;
            // These pieces are the eaves: they are expected on top of the panel area, not within
            // it.
            for (int32_t k = 0; k < cells.FloorCellAreaCount[0]; ++k)
                if (cells.FloorCellAreas[k].Level == level)
                    levelEaves += cells.FloorCellAreas[k].Area;
            eaves += levelEaves;

            double sum = 0;
            geometry::Region united;
            for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
                const calc::LoadAreaRecord& r = t.LoadAreaList[k];
                if (r.Level != level) continue;
                for (const geometry::Region& side : r.SideAreas) {
                    // Overlap shows as a union smaller than the sum: two areas of 2 m2 sharing 0.5
                    // m2 sum to 4 but unite to 3.5.
                    sum += geometry::Area(side);
                    calc::UniteInto(united, side);
                }
            }
            const double unionArea = geometry::Area(united);
            if (sum > 0) ++levelsWithAreas;
            EXPECT_NEAR(unionArea, sum, 0.001);
            // This holds for empty levels too, where both sides are 0.
            EXPECT_NEAR(sum, panels + levelEaves, 0.001);
        }
        EXPECT_GT(levelsWithAreas, 1);
        EXPECT_GT(eaves, 0);
        if (std::string(file) == "two_storey_house.Jdt") {
            // Each overhang counts on both sides: 10.3 x 8.18 - 9.1 x 7.28 = 84.254 - 66.248 =
            // 18.006 m2.
            EXPECT_NEAR(eaves, (9.1 + 1.2) * (7.28 + 0.9) - 9.1 * 7.28, 0.001);
        }
        for (const auto& l : plantest::LogLines())
            EXPECT_EQ(l.rfind("    Warning!", 0), std::string::npos) << l;

        // The repeated division of a later storey pass rebuilds every table to the same state.
        const int32_t areas = t.LoadAreaCount, edges = t.LoadAreaEdgeCount,
                      pieces = cells.FloorCellAreaCount[0];
        // The counts are copied by value, because t and cells refer to the live tables that the
        // second run fills again.
        const int32_t loadLines = t.MemberLoadLineCount;
        // ResetFloorCellAreas is not repeated here, so the equal eave count also shows that the
        // pieces do not pile up from pass to pass.
        calc::ResetLoadPathTables();
        calc::DistributeFloorLoads();
        EXPECT_EQ(t.LoadAreaCount, areas);
        EXPECT_EQ(t.LoadAreaEdgeCount, edges);
        EXPECT_EQ(cells.FloorCellAreaCount[0], pieces);
        EXPECT_EQ(t.MemberLoadLineCount, loadLines);
    }
}

}  // namespace
