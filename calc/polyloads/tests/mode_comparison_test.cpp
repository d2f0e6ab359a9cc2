// The two-storey sample taken down in polygon mode and in grid mode, run through the
// calculation sequence with the same floor loads standing in for the two floor divisions: the
// total foot force (the lowest level's node forces plus the sills' loads) is the same.
//
// The stand-in floors (loadstest::ForEachStandInFloor) are registered as load-path records in
// grid mode and as floor lines of the members in polygon mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

constexpr int kFootCase = 2;        // G + P
constexpr float kFloorDead = 600;   // N/m2
constexpr float kFloorLive = 1300;  // N/m2
const char* const kStopText = "the comparison stops after the takedown";

class ModeComparison : public loadstest::SampleSequence {
  protected:
    void SetUp() override {
        SampleSequence::SetUp();
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
    }

    // Runs the sequence in the given mode up to the end of the takedown; returns the foot force.
    // With forceMode false the mode is the one the general items choose.
    double FootForce(bool polygonMode, bool forceMode = true) {
        double force = 0;
        for (const double f : FootForces(polygonMode, forceMode)) force += f;
        return force;
    }

    // The same run; the node force of every column and strut of the lowest level, in table
    // order, then the load of every sill.
    std::vector<double> FootForces(bool polygonMode, bool forceMode = true) {
        bool tookDown = false;
        auto& st = calc::calcSteps();
        st.PrepareCalculation = [polygonMode, forceMode](calc::Run&) {
            calc::PrepareCalculation();
            if (forceMode) core::general().Routes.PolygonFloorDivision = polygonMode ? -1 : 0;
            EXPECT_EQ(core::general().Routes.PolygonFloorDivision != 0, polygonMode);
        };
        st.DivideFloorLoads = [](calc::Run&) {
            loadstest::RegisterGridStandInFloors(kFloorDead, kFloorLive);
        };
        st.DistributeFloorLoads = [](calc::Run&) {
            loadstest::RegisterPolygonStandInFloors(kFloorDead, kFloorLive);
        };
        st.BuildStoreyLoadItems = [](calc::Run&) { calc::SpreadWallWeights(); };
        const auto stop = [&tookDown] {
            tookDown = true;
            throw core::RunError(0, kStopText);
        };
        st.TakeDownStoreyLoads = [stop](calc::Run&, int16_t mode) {
            calc::TakeDownStoreyLoads(mode);
            stop();
        };
        st.AssignLineAndExtraLoads = [stop](calc::Run&) {
            calc::AssignLineAndExtraLoads();
            stop();
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        EXPECT_TRUE(tookDown) << ::testing::PrintToString(MessageLines());
        for (const auto& line : MessageLines()) {
            if (line == std::string("    Error!    ") + kStopText) continue;
            EXPECT_EQ(line.rfind("    Error!", 0), std::string::npos) << line;
        }
        const auto& plan = core::plan();
        const auto& t = calc::takedown();
        const int16_t lowest = calc::driver().LowestPlaneStorey;
        std::vector<double> forces;
        for (int16_t k = 0; k < plan.ColumnCount[lowest]; ++k) {
            const auto& c = plan.ColumnTable[lowest][k];
            forces.push_back(t.NodeLoadTable(kFootCase, lowest, c.X, c.Y));
        }
        for (int16_t e = 0; e < t.SillLoadCount; ++e)
            forces.push_back(t.SillLoadList[e].Loads[kFootCase]);
        return forces;
    }
};

// Partition walls are left out: the polygon mode stands a partition wall with its full storey
// height on the members below it, while the grid mode of the allowable-stress route lays half
// of its height there and puts nothing of it at the wall ends, so the two differ by half the
// partition walls' weight. (The program itself never runs the grid mode on that route: it
// chooses the polygon mode there.)
int RemovePartitionWalls() {
    auto& plan = core::plan();
    int removed = 0;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        int16_t& count = plan.WallCount[s - 1];
        for (int16_t k = count - 1; k >= 0; --k)
            if (plan.WallTable[s][k].PartitionFlag == 1) {
                core::RemoveShifting(plan.WallTable[s], count, k);
                ++removed;
            }
    }
    return removed;
}

TEST_F(ModeComparison, PolygonModeGivesTheGridModesTotalFootForce) {
    ASSERT_GT(RemovePartitionWalls(), 0);
    const double grid = FootForce(false);
    core::ClearCalcMessages();
    const double polygon = FootForce(true);
    EXPECT_GT(grid, 100000);
    EXPECT_NEAR(polygon, grid, 0.005 * grid) << "grid " << grid << ", polygon " << polygon;
}

// The two modes as the program chooses them on the ordinary route: the grid mode when the
// columns' share is picked up (walls laid at full height on the members below), the polygon
// mode otherwise; partition walls included.
TEST_F(ModeComparison, OrdinaryRouteModesGiveTheSameTotalFootForce) {
    auto& g = core::general();
    g.TorsionMethod = 256;
    g.ColumnShareLoadPickup = -1;
    const double grid = FootForce(false, false);
    core::ClearCalcMessages();
    loadstest::LoadSampleHouse("two_storey_house.Jdt");
    core::general().TorsionMethod = 256;
    core::general().ColumnShareLoadPickup = 0;
    const double polygon = FootForce(true, false);
    EXPECT_GT(grid, 100000);
    EXPECT_NEAR(polygon, grid, 0.005 * grid) << "grid " << grid << ", polygon " << polygon;
}

// Every wall, bearing wall and line load stored from its other end: the same building.
void ReverseWallsAndLineLoads() {
    auto& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            auto& w = plan.WallTable[s][k];
            std::swap(w.X1, w.X2);
            std::swap(w.Y1, w.Y2);
        }
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            auto& w = plan.BearingWallTable[s][k];
            std::swap(w.X1, w.X2);
            std::swap(w.Y1, w.Y2);
        }
    }
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        auto& r = plan.LineLoadTable[k];
        std::swap(r.X1, r.X2);
        std::swap(r.Y1, r.Y2);
    }
}

// The two-storey sample with its walls and line loads stored from their other ends, in both
// modes as the ordinary route chooses them: every column and sill of the foundation takes what
// it takes from the sample as stored.
TEST_F(ModeComparison, WallsAndLineLoadsStoredReversedLoadTheFoundationAlike) {
    for (const bool polygon : {false, true}) {
        SCOPED_TRACE(polygon ? "polygon mode" : "grid mode");
        const auto run = [this, polygon](bool reversed) {
            loadstest::LoadSampleHouse("two_storey_house.Jdt");
            auto& g = core::general();
            g.TorsionMethod = 256;
            g.ColumnShareLoadPickup = polygon ? 0 : -1;
            if (reversed) ReverseWallsAndLineLoads();
            core::ClearCalcMessages();
            return FootForces(polygon, false);
        };
        const std::vector<double> stored = run(false);
        const std::vector<double> reversed = run(true);
        ASSERT_EQ(reversed.size(), stored.size());
        double total = 0, totalReversed = 0;
        for (std::size_t k = 0; k < stored.size(); ++k) {
            EXPECT_NEAR(reversed[k], stored[k], 1e-4 * (1 + std::fabs(stored[k]))) << "foot " << k;
            EXPECT_GE(reversed[k], -1e-3) << "foot " << k;
            total += stored[k];
            totalReversed += reversed[k];
        }
        EXPECT_GT(total, 100000);
        EXPECT_NEAR(totalReversed, total, 1e-6 * total);
    }
}

}  // namespace
