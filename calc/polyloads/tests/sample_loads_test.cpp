// The polygon-mode carrying down on the shipped two-storey house: every wall, line and point
// load laid on a member arrives at the foundation, on the sills of the base level or on the
// columns and struts of the lowest level.
#include <gtest/gtest.h>

#include <string>

#include "calc/beams/design_records.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/preparation.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "calc/polyloads/joist_panel_regions.h"
#include "calc/polyloads/joist_partitions.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "geometry/boolean.h"
#include "geometry/outlines.h"
#include "geometry/polygon_set.h"

namespace {

namespace line = calc::load_line;

class SampleLoads : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;

    static void LoadAndCheck(const std::string& file) {
        filetest::ResetModel();
        calc::driver() = calc::DriverState{};
        calc::ResetBeamDesign();
        calc::ResetPlanCheckState();
        calc::ResetPolygonLoads();
        geometry::ResetGeometryPools();
        ASSERT_EQ(datafile::ReadDataFile(std::string(TML_SOURCE_DIR) + "/samples/" + file), 0);
        calc::PrepareCalculation();
        core::SortHardwareTables();
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        core::ClearCalcMessages();
        calc::RunPlanCheckWithMap(-1);
        ASSERT_EQ(plantest::LogLines().back(), "    ＯＫ！");
    }

    // What reached the foundation: the totals of the base level's sills and of the columns and
    // struts of the lowest level in use.
    static double FoundationLoad() {
        const auto& plan = core::plan();
        const auto& lines = calc::polyLoads().MemberLoadLines;
        const int16_t lowest = calc::driver().LowestPlaneStorey;
        double sum = 0;
        for (int k = 0; k < plan.ColumnCount[lowest]; ++k) {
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

    // The loads laid on the members: the wall, line-load and point-load lines.
    static double AppliedLoad() {
        const auto& t = calc::polyLoads();
        double sum = 0;
        for (int32_t k = 0; k < t.MemberLoadLineCount; ++k) {
            const int16_t kind = t.MemberLoadLines[k].LineKind;
            if (kind == line::kWallAbove || kind == line::kWallOn || kind == line::kLineLoad || kind == line::kPointLoad)
                sum += t.MemberLoadLines[k].LoadG;
        }
        return sum;
    }
};

TEST_F(SampleLoads, WallsOfTheTwoStoreyHouseReachTheFoundation) {
    LoadAndCheck("two_storey_house.Jdt");
    polytest::ClearChainHeads();
    calc::AllocateSupportMatrix();
    calc::BuildSupportMatrix();
    calc::AssignLineAndWallLoads();
    calc::AddAdditionalLoadLines();
    calc::CarryLoadsDown();
    const double applied = AppliedLoad();
    EXPECT_GT(applied, 10000);
    EXPECT_NEAR(FoundationLoad(), applied, applied * 1e-6);
    for (const auto& l : plantest::LogLines()) EXPECT_EQ(l.rfind("    Warning!", 0), std::string::npos) << l;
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
        auto corner = [&plan](int16_t x, int16_t y) {
            const auto& p = plan.GridPointsScaled(x, y);
            return geometry::Point{p.x, p.y};
        };
        int levelsWithPanels = 0;
        int carriedRuns = 0;
        for (int16_t level = 0; level < static_cast<int16_t>(plan.JoistPanelGrid.Extent(0)) && level <= 8; ++level) {
            double panelArea = 0;
            for (int16_t x = 1; x <= calc::driver().UsedGridExtentX[level] - 1; ++x) {
                for (int16_t y = 1; y <= calc::driver().UsedGridExtentY[level] - 1; ++y) {
                    if (plan.JoistPanelGrid(level, x, y).FloorCode == 0) continue;
                    const auto x1 = static_cast<int16_t>(x + 1), y1 = static_cast<int16_t>(y + 1);
                    geometry::PolygonHead cell = geometry::ChainEdgesIntoPolygons(
                        {{corner(x, y), corner(x1, y)}, {corner(x1, y), corner(x1, y1)},
                         {corner(x1, y1), corner(x, y1)}, {corner(x, y1), corner(x, y)}});
                    panelArea += geometry::PolygonSetArea(cell);
                    geometry::FreePolygonSet(cell);
                }
            }
            if (panelArea == 0) continue;
            ++levelsWithPanels;
            SCOPED_TRACE(level);
            calc::LabelJoistPanelRegions(level);
            std::vector<geometry::PolygonHead> outlines;
            std::vector<int16_t> kinds;
            const int16_t count = calc::CollectJoistPartitions(level, outlines, kinds);
            double sum = 0;
            for (int16_t i = 1; i <= count; ++i) {
                if (outlines[i].First == -1) continue;
                sum += geometry::PolygonSetArea(outlines[i]);
                for (int16_t j = 1; j < i; ++j) {
                    if (outlines[j].First == -1) continue;
                    geometry::PolygonHead common;
                    geometry::PolygonSetBoolean(outlines[i], outlines[j], common, geometry::kBooleanIntersection);
                    const double overlap = common.First == -1 ? 0 : geometry::PolygonSetArea(common);
                    if (common.First != -1) geometry::FreePolygonSet(common);
                    EXPECT_LT(overlap, 0.001) << "partitions " << i << " and " << j;
                }
            }
            EXPECT_NEAR(sum, panelArea, 0.001);
            const auto& t = calc::polyLoads().JoistPartitions;
            for (int16_t i = 1; i <= count; ++i) {
                for (const calc::PartitionSegment& s : t.Boundary[i]) {
                    if (s.Carrier < 0) continue;
                    const calc::MemberEndPoints m = calc::MemberEndGridPoints(level, s.Carrier);
                    ASSERT_TRUE(m.HasEnds) << "carrier " << s.Carrier;
                    ++carriedRuns;
                    auto onMember = [&m](int16_t x, int16_t y) {
                        const int32_t cross = (m.X1 - m.X0) * (y - m.Y0) - (m.Y1 - m.Y0) * (x - m.X0);
                        return cross == 0 && x >= std::min(m.X0, m.X1) && x <= std::max(m.X0, m.X1) &&
                               y >= std::min(m.Y0, m.Y1) && y <= std::max(m.Y0, m.Y1);
                    };
                    EXPECT_TRUE(onMember(s.X1, s.Y1) && onMember(s.X2, s.Y2))
                        << "partition " << i << " segment " << s.X1 << "," << s.Y1 << " - " << s.X2 << "," << s.Y2;
                }
            }
            for (auto& o : outlines)
                if (o.First != -1) geometry::FreePolygonSet(o);
            calc::ReleaseJoistPartitions();
        }
        EXPECT_GT(levelsWithPanels, 0);
        EXPECT_GT(carriedRuns, 0);
    }
}

}  // namespace
