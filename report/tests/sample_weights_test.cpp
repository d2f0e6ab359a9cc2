// The building weight table of the two-storey sample house, its weights computed by the
// calculation's storey steps: every printed ΣWi is the sum of the printed Wi of its own block
// and of every block above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/seismic_forces.h"
#include "calc/driver/snow_loads.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/storey_loads.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/loads/floor_totals.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report/chapter1.h"
#include "report/tests/chapter1_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class SampleWeights : public ChapterOneFixture {};

double CellValue(const std::string& row, int first, int width) {
    const std::string bytes = core::Utf8ToCp932(row);
    std::string cell = bytes.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width));
    const size_t open = cell.find('(');
    if (open != std::string::npos) cell = cell.substr(open + 1);
    return core::ParseNumberOf(cell);
}

TEST_F(SampleWeights, EachSumIsTheWeightOfItsOwnAndEveryHigherBlock) {
    loadstest::LoadSampleHouse("two_storey_house.Jdt");
    auto& plan = core::plan();
    ASSERT_EQ(plan.StoreyCount, 2);
    auto& g = core::general();
    // The floor areas come from the polygon division's totals, set here from the sample's
    // floor areas (the grid division is not part of this test).
    g.Routes.PolygonFloorDivision = -1;
    calc::PrepareCalculation();
    calc::ComputeSnowLoads();
    calc::BuildDesignUnitLoads();
    auto& areas = calc::floorTotals();
    areas.StoreyRoofAreas[2] = g.FloorAreas[2] * 1.2f;
    areas.StoreyRoofAreas[1] = g.FloorAreas[1] - g.FloorAreas[2];
    areas.StoreyFloorAreas[1] = g.FloorAreas[2];
    areas.StoreyFloorAreas[0] = g.FloorAreas[1];
    g.AddedWeights[1] = 3500;
    calc::UpdateStoreyExtents();
    calc::BuildStoreyLoadItems();
    calc::ComputeSeismicForces();

    const Lines lines = FileOutput([&plan] {
        report::WriteBuildingWeightTable(static_cast<int16_t>(plan.LowestStorey - 1),
                                         plan.TopStorey, false, 1);
    });
    // Each block's last two rows before the next separator hold Wi, ΣWi and their twins.
    struct Block {
        double wi, sum, wiFrame, sumFrame;
    };
    std::vector<Block> blocks;
    for (size_t i = 3; i < lines.size(); ++i) {
        const bool end = lines[i].compare(0, 3, "├") == 0 || lines[i].compare(0, 3, "└") == 0;
        if (!end) continue;
        const std::string& plain = lines[i - 2];
        const std::string& twin = lines[i - 1];
        blocks.push_back({CellValue(plain, 83, 10), CellValue(plain, 95, 10),
                          CellValue(twin, 83, 10), CellValue(twin, 95, 10)});
    }
    ASSERT_EQ(blocks.size(), 3u);  // ２, １ and Ｆ
    double wi = 0, wiFrame = 0;
    for (const Block& b : blocks) {
        EXPECT_GT(b.wi, 0.0);
        wi += b.wi;
        wiFrame += b.wiFrame;
        EXPECT_NEAR(b.sum, wi, 0.01 + 1e-9);
        EXPECT_NEAR(b.sumFrame, wiFrame, 0.01 + 1e-9);
    }
}

}  // namespace
