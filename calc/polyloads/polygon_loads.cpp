#include "calc/polyloads/polygon_loads.h"

#include "calc/loads/load_takedown.h"
#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/member_loads.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

PolygonLoadTables& polyLoads() {
    static PolygonLoadTables tables;
    return tables;
}

void ResetPolygonLoads() {
    polyLoads() = PolygonLoadTables{};
}

void DistributeFloorLoads() { core::NotImplemented("DistributeFloorLoads"); }

void ClearBeamEndNodeLoads() {
    auto& t = polyLoads();
    const int16_t g = core::plan().GridCapacity;
    if (t.BeamEndNodeLoads.Extent(1) != static_cast<std::size_t>(g) + 1) {
        t.BeamEndNodeLoads.Dimension(core::kLastLevel, g, g, 1);
        t.BeamEndNodeSnowLoads.Dimension(core::kLastLevel, g, g);
        return;
    }
    t.BeamEndNodeLoads.Fill(0);
    t.BeamEndNodeSnowLoads.Fill(0);
}

void CarryLoadsDown() {
    const auto& plan = core::plan();
    ClearBeamEndNodeLoads();
    for (int16_t level = core::kLastLevel; level >= core::kFirstLevel; --level) {
        if (plan.LevelUsed[level] == 0) continue;
        ProcessBeamsInLoadOrder(level);
        PassColumnLoadsDown(level);
        if (level == plan.LowestStorey - 1) AppendSillTotals(level);
    }
}

void AssignLineAndExtraLoads() {
    AssignLineAndWallLoads();
    AddAdditionalLoadLines();
    CarryLoadsDown();
    // The sill list, then the node loads and the sills' loads from the totals left above.
    SummariseLoadPaths(0);
    WarnNegativeAxialForce([](int32_t index) {
        const MemberLoadLine& line = polyLoads().MemberLoadLines[index];
        return MemberLoadLineView{line.LineKind, line.LoadG, line.LoadP, line.LoadPe, line.LoadS, line.Next};
    });
}

}  // namespace calc
