#include "calc/polyloads/polygon_loads.h"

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
    // The sill list and the node loads read the totals left above; both belong to the
    // vertical load takedown.
    core::NotImplemented("SummariseLoadPaths");
}

}  // namespace calc
