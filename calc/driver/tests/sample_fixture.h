#pragma once
// A shipped sample house read into a fresh model for the storey-level steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/beams/load_paths.h"
#include "calc/driver/preparation.h"
#include "calc/driver/wall_weights.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"

namespace loadstest {

// Reads samples/<file> over a model reset to the defaults.
inline void LoadSampleHouse(const std::string& file) {
    datafile::ResetToDefaults();
    const std::string path = std::string(TML_SOURCE_DIR) + "/samples/" + file;
    ASSERT_EQ(datafile::ReadDataFile(path), 0);
    core::SetStoreyNames(false);
}

class TwoStoreySample : public LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        LoadSampleHouse("two_storey_house.Jdt");
    }
};

// The loads that stand in for a floor division in the sample runs: one grid cell of floor on
// every column and strut of every plane, a strip half a grid wide along every sill of the base
// level, and a cell of roof on every storey column that reaches up into a roof level. put gets
// (level, receiver, source, area m2) for each, the receiver named as the load-path records name
// it (a column entry of the level, 13000 + a sill entry, 26000 + a column entry of level - 4),
// source 2 for a floor and 1 for a roof.
inline void ForEachStandInFloor(const std::function<void(int16_t, int32_t, int16_t, float)>& put) {
    const auto& plan = core::plan();
    const auto& d = calc::driver();
    const float cell = 0.91f * 0.91f;
    for (int16_t i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) put(level, k, 2, cell);
        if (level + 1 == plan.LowestStorey)
            for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
                const auto& b = plan.BeamTable[level][k];
                if (b.Kind == core::beam_kind::kSill)
                    put(level, calc::kBeamReceiverBase + k, 2,
                        0.455f * core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY));
            }
        if (level <= 4) continue;
        for (int qx = 0; qx <= plan.QuarterGridCapacity; qx += 4)
            for (int qy = 0; qy <= plan.QuarterGridCapacity; qy += 4)
                if (plan.ColumnNodeMap(level, qx, qy) >= calc::kRoofColumnReceiverBase)
                    put(level, plan.ColumnNodeMap(level, qx, qy), 1, cell);
    }
}

// The stand-in floors with dead load `dead` and live load `live` (N/m2) as the grid mode's
// load-path records.
inline void RegisterGridStandInFloors(float dead, float live) {
    const calc::SixLoads unit = calc::VerticalLoadCases(dead, live, dead, 0);
    ForEachStandInFloor([&unit](int16_t level, int32_t receiver, int16_t source, float area) {
        calc::SixLoads loads;
        for (int n = 0; n < 6; ++n) loads[n] = area * unit[n];
        calc::AddLoadPathRecord(level, receiver, 0, source, area, 0, unit, loads, "");
    });
}

// The calculation steps of a sample run in grid mode with those stand-in floors and the wall
// weights spread onto the members.
inline void UseGridStandInFloors(float dead, float live) {
    auto& st = calc::calcSteps();
    st.PrepareCalculation = [](calc::Run&) {
        calc::PrepareCalculation();
        core::general().Routes.PolygonFloorDivision = 0;
    };
    st.DivideFloorLoads = [dead, live](calc::Run&) { RegisterGridStandInFloors(dead, live); };
    st.BuildStoreyLoadItems = [](calc::Run&) { calc::SpreadWallWeights(); };
}

// The same as floor lines of the members in polygon mode, after the support matrix is built.
inline void RegisterPolygonStandInFloors(float dead, float live) {
    calc::AllocateSupportMatrix();
    calc::BuildSupportMatrix();
    ForEachStandInFloor([dead, live](int16_t level, int32_t receiver, int16_t, float area) {
        int16_t kind = calc::load_member::kColumn;
        int32_t entry = receiver;
        if (receiver >= calc::kRoofColumnReceiverBase) {
            level = static_cast<int16_t>(level - 4);
            entry = receiver - calc::kRoofColumnReceiverBase;
        } else if (receiver >= calc::kBeamReceiverBase) {
            kind = calc::load_member::kBeam;
            entry = receiver - calc::kBeamReceiverBase;
        }
        auto& line = calc::PrepareMemberLoadLine();
        line.UnitLoad = dead;
        line.LoadG = dead * area;
        line.LoadP = live * area;
        line.LoadPe = dead * area;
        line.Area = area;
        calc::AppendMemberLoadLine(level, kind, static_cast<int16_t>(entry),
                                   calc::load_line::kFloor, "");
    });
}

// Steps of the sample sequences that stop after the first torsion step: the floors divided on
// the grid (the polygon division of the allowable-stress route is left out) and the member and
// beam design left out, so the wall-end forces and the beams under the walls are only roughly
// those of a full run.
inline void UseGridDivisionWithoutDesign() {
    auto& st = calc::calcSteps();
    st.PrepareCalculation = [](calc::Run&) {
        calc::PrepareCalculation();
        core::general().Routes.PolygonFloorDivision = 0;
    };
    st.MarkWallLines = [](calc::Run&) {
    };  // the wall-end forces then keep their plain column-end factors
    st.TraceBeamLoads = [](calc::Run&) {};
    st.DesignBeamsPass = [](calc::Run&, int16_t) -> int16_t { return 0; };
}

// A fresh model for runs of the calculation sequence with some steps replaced: the steps and
// the driver's hooks back to the real ones before and after each test.
class SampleSequence : public LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        core::ClearCalcMessages();
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }
};

}  // namespace loadstest
