#pragma once
// A small hand-built plan for the polygon-mode load steps: the plan check's fixture (storeys,
// grid lines 0.91 m apart) with design beams, support matrix and load tables set up directly,
// so that a test states exactly the members a step sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/preparation.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/member_kinds.h"
#include "core/run_error.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "plan_geometry/plan_polygons.h"
#include "plan_geometry/storey_outlines.h"
#include "geometry/region.h"

namespace polytest {

// The area (m2) of the load-area records chosen by `take`, and the area of their union.
template <typename Take>
std::pair<double, double> LoadAreasOf(Take take) {
    const auto& t = calc::polyLoads();
    double sum = 0;
    geometry::Region united;
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
        const calc::LoadAreaRecord& r = t.LoadAreaList[k];
        if (!take(r)) continue;
        for (const geometry::Region& side : r.SideAreas) {
            sum += geometry::Area(side);
            calc::UniteInto(united, side);
        }
    }
    const double unionArea = geometry::Area(united);
    return {sum, unionArea};
}

// The pieces the edge splitting routes while `work` runs: the work of a division, which a test
// bounds (a cutting that does not settle, or one piece cut again and again, routes pieces
// without end).
template <typename Work>
uint64_t PiecesRoutedBy(Work work) {
    const uint64_t before = geometry::SplitPiecesRouted();
    work();
    return geometry::SplitPiecesRouted() - before;
}

// The number an environment variable holds, or `otherwise` when it is unset or empty: the
// random draws of the tests take other seeds and counts so when run by hand.
inline uint32_t EnvOr(const char* name, uint32_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10))
                                         : otherwise;
}

// The project file at `path` read into a model reset as at the start of a calculation, then
// prepared and put through the plan check as a run does (its log lines are the plan check's).
// False when the reader refuses the file.
inline bool ReadAndCheckPlan(const std::string& path) {
    filetest::ResetModel();
    calc::driver() = calc::DriverState{};
    calc::ResetBeamDesign();
    calc::ResetPlanCheckState();
    calc::ResetPolygonLoads();
    geometry::ClearStoreyOutlines();
    if (datafile::ReadDataFile(path) != 0) return false;
    calc::PrepareCalculation();
    core::SortHardwareTables();
    calc::UpdateStoreyExtents();
    calc::ResetPointMap();
    core::ClearCalcMessages();
    calc::RunPlanCheckWithMap(-1);
    return true;
}

// The area (m2) of the level's grid cells and floor panels, by floor kind (the joist bits of
// a cell's code dropped).
inline std::map<int16_t, double> GivenFloorAreas(int16_t level) {
    const auto& plan = core::plan();
    std::map<int16_t, double> given;
    for (int16_t x = 1; x < calc::driver().UsedGridExtentX[level]; ++x)
        for (int16_t y = 1; y < calc::driver().UsedGridExtentY[level]; ++y) {
            const int16_t code = plan.JoistPanelGrid(level, x, y).FloorCode;
            if (code == 0) continue;
            const double w =
                (plan.GridPositionsScaled(0, x + 1) - plan.GridPositionsScaled(0, x)) / 1e6;
            const double h =
                (plan.GridPositionsScaled(1, y + 1) - plan.GridPositionsScaled(1, y)) / 1e6;
            given[static_cast<int16_t>(code & ~3)] += w * h;
        }
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        if (plan.FloorPanelTable[k].Level != level) continue;
        const geometry::Ring panel = geometry::PolygonJoistPolygon(k, 1);
        if (panel.empty()) continue;
        given[plan.FloorPanelTable[k].FloorKind] += std::fabs(geometry::Area(panel));
    }
    return given;
}

// Every chain head -1 and the line list empty, as the reset of the load tables leaves them.
inline void ClearChainHeads() {
    auto& plan = core::plan();
    for (int level = 0; level <= 8; ++level) {
        for (int k = 0; k < plan.ColumnCount[level]; ++k)
            plan.ColumnTable[level][k].MemberLoadHead = -1;
        for (int k = 0; k < plan.BeamCount[level]; ++k)
            plan.BeamTable[level][k].MemberLoadHead = -1;
        for (int k = 0; k < calc::beamDesign().DesignBeamCount[level]; ++k)
            calc::beamDesign().DesignBeamTable[level][k].MemberLoadHead = -1;
    }
    calc::ClearMemberLoadLines();
}

class PolyFixture : public plantest::PlanFixture {
  protected:
    void SetUp() override {
        plantest::PlanFixture::SetUp();
        geometry::ClearStoreyOutlines();
        calc::ResetPolygonLoads();
        core::generalPrep() = core::GeneralPrep{};
        core::ClearCalcMessages();
        auto& d = calc::driver();
        d.LowestPlaneStorey = 1;
        for (int s = 0; s <= 5; ++s) d.StoreyHeights[s] = 2.8f;
        SetPlanes({6, 2, 1});
    }

    static void SetPlanes(const std::vector<int16_t>& levels) {
        auto& d = calc::driver();
        d.PlaneCount = static_cast<int16_t>(levels.size());
        for (std::size_t k = 0; k < levels.size(); ++k)
            d.PlaneLevels[static_cast<long>(k)] = levels[k];
    }

    static int16_t AddDesignBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                 int16_t kind = core::beam_kind::kGeneral) {
        const int16_t entry = calc::AppendDesignBeam(level);
        auto& b = calc::beamDesign().DesignBeamTable[level][entry];
        b.StartX = x1;
        b.StartY = y1;
        b.EndX = x2;
        b.EndY = y2;
        b.Kind = kind;
        b.MemberLoadHead = -1;
        return entry;
    }

    // Empty chains, then the matrix.
    static void BuildMatrix() {
        ClearChainHeads();
        calc::AllocateSupportMatrix();
        calc::BuildSupportMatrix();
        calc::ClearBeamEndNodeLoads();
    }

    // The lines of a member's chain in order.
    static std::vector<calc::MemberLoadLine> Chain(int16_t level, int16_t kind, int16_t entry) {
        std::vector<calc::MemberLoadLine> lines;
        const auto& all = calc::polyLoads().MemberLoadLines;
        for (int32_t k = calc::MemberLoadHeadOf(level, kind, entry); k != -1; k = all[k].Next)
            lines.push_back(all[k]);
        return lines;
    }

    // A line of `kind` with load G at grid point (x, y), appended to a member.
    static void PutPointLine(int16_t level, int16_t memberKind, int16_t entry, int16_t kind,
                             double g, int16_t x, int16_t y) {
        auto& line = calc::PrepareMemberLoadLine();
        line.LoadG = g;
        line.X0 = x;
        line.Y0 = y;
        calc::AppendMemberLoadLine(level, memberKind, entry, kind, "");
    }
};

}  // namespace polytest
