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
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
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

}  // namespace
