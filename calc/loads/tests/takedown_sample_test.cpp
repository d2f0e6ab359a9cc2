// The takedown of the shipped sample houses, run through the calculation sequence: every newton
// put on the building arrives at the base level, as the level-0 node forces plus the loads of
// the sills (load case 2, G + P).
//
// The floor loads come from a fixture standing in for the floor division: one grid cell of floor
// on every column and strut of every plane, a strip half a grid wide along every sill, and a
// cell of roof on every storey column that reaches up into a roof level. They are registered
// as the floor division registers its shares, so the takedown sees the same kinds of records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

constexpr int kSampleCase = 2;  // G + P
const char* const kStopText = "the test stops after the takedown";

class SampleTakedown : public loadstest::SampleSequence {
  protected:
    // The floor-division stand-in; returns the case-2 total it registered.
    static double RegisterFixtureFloorLoads() {
        const calc::SixLoads unit = calc::VerticalLoadCases(600, 1300, 600, 0);  // N/m2
        double total = 0;
        loadstest::ForEachStandInFloor(
            [&](int16_t level, int32_t receiver, int16_t source, float area) {
                calc::SixLoads loads;
                for (int n = 0; n < 6; ++n) loads[n] = area * unit[n];
                calc::AddLoadPathRecord(level, receiver, 0, source, area, 0, unit, loads, "");
                total += loads[kSampleCase];
            });
        return total;
    }
};

// What the sample puts on its members besides the floors, from its input: point loads, line
// loads and the wall weights laid on the level below each storey.
double SampleInputLoads() {
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    const auto& prep = core::generalPrep();
    double total = 0;
    for (int level = 0; level <= 8; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            const auto& c = plan.ColumnTable[level][k];
            total += static_cast<double>(c.AddLoadG) + c.AddLoadP;
        }
    }
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const auto& r = plan.LineLoadTable[k];
        if (core::LevelInRange(r.Level) && plan.LevelUsed[r.Level] != 0 &&
            (r.X1 == r.X2 || r.Y1 == r.Y2))
            total += static_cast<double>(r.Load) * core::GridPointDistance(r.X1, r.Y1, r.X2, r.Y2);
    }
    const double factor = d.WallLoadHeightMode == 3 ? 0.5 : 1.0;
    const int lowest = d.BaseLevelInUse != 0 ? plan.LowestStorey : plan.LowestStorey + 1;
    for (int s = plan.TopStorey; s >= lowest; --s) {
        const double height = d.StoreyHeights[s] * factor;
        auto wall = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t side) {
            if (x1 != x2 && y1 != y2) return;
            const double unit =
                side != 0 ? prep.OuterWallDeadLoads[s].Total : prep.InnerWallDeadLoads[s].Total;
            total += unit * height * core::GridPointDistance(x1, y1, x2, y2);
        };
        if (d.WallLoadHeightMode > 1)
            for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
                const auto& b = plan.BearingWallTable[s][k];
                wall(b.X1, b.Y1, b.X2, b.Y2, b.SideCode);
            }
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const auto& r = plan.WallTable[s][k];
            if (d.WallLoadHeightMode <= 1 && r.PartitionFlag == 0) continue;
            wall(r.X1, r.Y1, r.X2, r.Y2, r.SideCode);
        }
    }
    return total;
}

// The wall weights the driver's own step put at the wall ends (records 6 and 7).
double SampleNodeWallWeights() {
    const auto& plan = core::plan();
    const auto& list = calc::loadPaths().LoadPathList;
    double total = 0;
    for (int level = 0; level <= 8; ++level)
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            for (int32_t i = plan.ColumnTable[level][k].LoadPathHead; i != -1; i = list[i].Next)
                if (list[i].SourceCode == calc::kOuterWallSource ||
                    list[i].SourceCode == calc::kInnerWallSource)
                    total += list[i].Loads[kSampleCase];
    return total;
}

// The grid-cell division is the one of the ordinary route with the columns' share picked up
// (full wall weights: the walls at their ends, the partition walls on the level below). The
// allowable-stress route divides by polygons; run with the grid takedown all the same, it shows
// the half-and-half wall weights arrive as well.
struct WallMethodCase {
    const char* name;
    const char* file;
    bool allowableStressRoute;
    int16_t wallMethod;
};

class SampleTakedownByRoute : public SampleTakedown,
                              public ::testing::WithParamInterface<WallMethodCase> {};

TEST_P(SampleTakedownByRoute, EverythingPutOnTheBuildingReachesTheBaseLevel) {
    const WallMethodCase c = GetParam();
    loadstest::LoadSampleHouse(c.file);
    auto& g = core::general();
    if (!c.allowableStressRoute) {
        g.TorsionMethod = 256;
        g.ColumnShareLoadPickup = -1;
    }
    double floors = 0;
    double nodeWalls = 0;
    bool tookDown = false;
    auto& st = calc::calcSteps();
    st.PrepareCalculation = [](calc::Run&) {
        calc::PrepareCalculation();
        core::general().Routes.PolygonFloorDivision = 0;  // a no-op on the ordinary route
    };
    st.DivideFloorLoads = [&](calc::Run&) { floors = RegisterFixtureFloorLoads(); };
    st.BuildStoreyLoadItems = [](calc::Run&) {
        calc::SpreadWallWeights();
    };  // its floor totals wait for the division
    st.TakeDownStoreyLoads = [&](calc::Run&, int16_t mode) {
        nodeWalls = SampleNodeWallWeights();
        calc::TakeDownStoreyLoads(mode);
        tookDown = true;
        throw core::RunError(0, kStopText);
    };
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();

    ASSERT_EQ(calc::driver().WallLoadHeightMode, c.wallMethod);
    const auto lines = MessageLines();
    ASSERT_TRUE(tookDown) << ::testing::PrintToString(lines);
    for (const auto& line : lines) {
        if (line == std::string("    Error!    ") + kStopText) continue;
        EXPECT_EQ(line.rfind("    Error!", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("の壁の重量を受ける柱が有りません"), std::string::npos) << line;
    }
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());  // no load dropped

    const auto& plan = core::plan();
    const auto& t = calc::takedown();
    ASSERT_NE(calc::driver().BaseLevelInUse, 0);
    ASSERT_GT(t.SillLoadCount, 0);
    double nodes = 0;
    for (int16_t k = 0; k < plan.ColumnCount[0]; ++k) {
        const auto& column = plan.ColumnTable[0][k];
        nodes += t.NodeLoadTable(kSampleCase, 0, column.X, column.Y);
    }
    double sills = 0;
    for (int16_t e = 0; e < t.SillLoadCount; ++e) sills += t.SillLoadList[e].Loads[kSampleCase];

    const double inputs = SampleInputLoads();
    EXPECT_GT(floors, 0);
    EXPECT_GT(nodeWalls, 0);
    EXPECT_GT(inputs, 0);
    const double put = floors + nodeWalls + inputs;
    const double arrived = nodes + sills;
    EXPECT_NEAR(arrived, put, 0.001 * put)
        << "floors " << floors << ", walls at nodes " << nodeWalls << ", other input " << inputs
        << "; level-0 nodes " << nodes << ", sills " << sills;
}

INSTANTIATE_TEST_SUITE_P(WallMethods, SampleTakedownByRoute,
                         ::testing::Values(WallMethodCase{"TwoStoreysOrdinaryRoute",
                                                          "two_storey_house.Jdt", false, 1},
                                           WallMethodCase{"TwoStoreysAllowableStressRoute",
                                                          "two_storey_house.Jdt", true, 3},
                                           WallMethodCase{"PenthouseOrdinaryRoute",
                                                          "three_storey_penthouse.Jdt", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
