// The grid floor division on the shipped sample houses: every level's tributary rectangles
// cover its floor exactly once (roof levels: the roof with its eaves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/snow_loads.h"
#include "calc/driver/storey_extents.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_totals.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "plan_geometry/grid_positions.h"
#include "calc/loads/tests/union_area.h"

namespace {

using floordivtest::Box;
using floordivtest::UnionArea;

// Loads the sample houses, divides their floors and compares areas that are reached in different
// ways. LoadAndDivide brings the global model to the state just after the division, and the tests
// then read the results from the shared calc and core state. One test checks the rectangles of
// each level against the floor cells of the plan, using Pos for the grid coordinates. The other
// checks the storey totals and load-path records against the same rectangles.
double Pos(int d, int k) {
    return core::GridPosition(static_cast<int16_t>(d), static_cast<int16_t>(k));
}

class SampleFloorDivision : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;

    // The steps build on each other: the model is emptied before the file is read, and the plan
    // check has to pass before the grid positions are built and the floors divided. A failed
    // ASSERT returns from this helper only, so the calling test still runs on.
    static void LoadAndDivide(const std::string& file) {
        filetest::ResetModel();
        calc::ResetCalcResults();
        ASSERT_EQ(datafile::ReadDataFile(std::string(TML_SOURCE_DIR) + "/samples/" + file), 0);
        core::SortHardwareTables();
        core::ParseFixedLoadTexts();
        calc::driver().WallLoadHeightMode = 3;
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        core::ClearCalcMessages();
        calc::RunPlanCheckWithMap(-1);
        ASSERT_EQ(calc::driver().CalcAbort, 0);
        geometry::BuildGridPositions();
        calc::DivideFloorLoads();
    }

    // Floor cells of the level; with eaves, each roof cell grown by the overhangs (the samples
    // have eaves on every outer roof edge).
    static double ExpectedArea(int16_t level, bool withEaves) {
        const auto& plan = core::plan();
        const auto& g = core::general();
        std::vector<Box> boxes;
        // Cell x reaches from grid line x to x + 1, so the loops stop one short of MaxGrid.
        for (int x = 1; x < plan.MaxGrid; ++x) {
            for (int y = 1; y < plan.MaxGrid; ++y) {
                const int16_t code = plan.JoistPanelGrid(level, x, y).FloorCode;
                if (code == 0) continue;
                Box b{Pos(0, x), Pos(0, x + 1), Pos(1, y), Pos(1, y + 1)};
                // Only cells with bit 0x200 are grown, by overhang 0 on both X sides and overhang
                // 1 on both Y sides.
                if (withEaves && (code & 0x200) != 0) {
                    b.x1 -= g.EaveOverhangs[0];
                    b.x2 += g.EaveOverhangs[0];
                    b.y1 -= g.EaveOverhangs[1];
                    b.y2 += g.EaveOverhangs[1];
                }
                boxes.push_back(b);
            }
        }
        // Grown cells overlap their neighbours, so their areas cannot just be added. Two roof
        // cells 3 wide, side by side with an overhang of 0.5, cover a width of 7, while their own
        // widths add up to 8.
        return UnionArea(boxes);
    }
};

TEST_F(SampleFloorDivision, TributaryAreasCoverEachLevelOnce) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        LoadAndDivide(file);
        const auto& fd = calc::floorDivision();
        const auto& d = calc::driver();
        int divided = 0;
        for (int i = 0; i < d.PlaneCount; ++i) {
            const int16_t level = d.PlaneLevels[i];
            // Levels without panels have nothing to divide and are left out of the count.
            if (d.LevelPanelsUsed[level] == 0) continue;
            ++divided;
            SCOPED_TRACE(level);
            std::vector<Box> boxes;
            double sum = 0;
            for (int32_t k = 0; k < fd.TributaryRectCount[level]; ++k) {
                const auto& r = fd.TributaryRects[level][k];
                EXPECT_GE(r.Support, 0);
                // The coordinates are widened to double before the subtraction, so rounding stays
                // far below the tolerance.
                sum += (static_cast<double>(r.X2) - r.X1) * (static_cast<double>(r.Y2) - r.Y1);
                boxes.push_back({r.X1, r.X2, r.Y1, r.Y2});
            }
            const double expected = ExpectedArea(level, true);
            EXPECT_NEAR(sum, expected, 0.001);
            // The sum alone would miss an overlap that makes up for a gap of the same size. An
            // overlap makes the union smaller than the sum, so the two checks together rule that
            // out.
            EXPECT_NEAR(UnionArea(boxes), sum, 0.001);
            EXPECT_GT(fd.FloorDivisionLineCount[level], 0);
        }
        // Without this the test would pass even if every level had been skipped.
        EXPECT_GT(divided, 0);
    }
}

// The storey totals and the load-path records carry the same areas as the rectangles: every
// rectangle belongs to a receiver of its plane and every cell under it has a floor kind.
TEST_F(SampleFloorDivision, StoreyTotalsAndRecordsAddUpToTheRectangles) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        LoadAndDivide(file);
        // The records summed at the end are read after this call, so it has to come before the
        // comparison.
        calc::BuildDesignUnitLoads();
        const auto& fd = calc::floorDivision();
        double rects = 0;
        // The rectangles of all nine levels go into one sum, since the totals below are kept by
        // storey and not by level.
        for (int level = 0; level <= 8; ++level)
            for (int32_t k = 0; k < fd.TributaryRectCount[level]; ++k) {
                const auto& r = fd.TributaryRects[level][k];
                rects += (static_cast<double>(r.X2) - r.X1) * (static_cast<double>(r.Y2) - r.Y1);
            }
        calc::ResetStoreyFloorTotals();
        const auto& t = calc::floorTotals();
        double totals = 0;
        for (int s = 0; s <= 4; ++s) {
            // Each area must be found in exactly one of these arrays. An area booked twice, or
            // under none of them, moves the sum away from the rectangles.
            totals += t.StoreyFloorAreas[s] + t.StoreyRoofAreas[s] + t.StoreyCeilingAreas[s] +
                      t.StoreyDivisionTotal[s];
            for (int k = 1; k <= 14; ++k)
                totals += t.OtherFloorAreas[k][s] + t.OutdoorFloorAreas[k][s];
        }
        const auto& paths = calc::loadPaths();
        double recorded = 0;
        for (int32_t k = 0; k < paths.LoadPathCount; ++k)
            recorded += paths.LoadPathList[k].MeasureA;
        // Makes sure there are records to compare, so two empty sums cannot agree by chance.
        EXPECT_GT(paths.LoadPathCount, 0);
        // The tolerance is wider than in the test above because the sums run over the whole house
        // and not over one level.
        EXPECT_NEAR(totals, rects, 0.01);
        EXPECT_NEAR(recorded, rects, 0.01);
    }
}

}  // namespace
