#pragma once
// State of the calculation driver shared with the other calculation steps.
#include <array>
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

// Most member planes a building can have: three per storey (roof level, storey level) and the
// base level, with room to spare.
constexpr int kPlaneCapacity = 21;

struct DriverState {
    // The member planes of the calculation in calculation order, from the top storey down:
    // the roof level (storey + 4) when it holds members, then the storey's level; last the level
    // below the lowest storey when it holds members. Filled by the calculation preparation.
    int16_t PlaneCount = 0;
    core::Indexed<int16_t, 0, kPlaneCapacity - 1> PlaneLevels;
    core::Indexed<int16_t, 0, kPlaneCapacity - 1> PlaneStoreys;
    // Storey of the last plane: LowestStorey, or the one below it when the base level is used.
    int16_t LowestPlaneStorey = 0;
    // -1 when the level below the lowest storey holds columns or beams, else 0.
    int16_t BaseLevelInUse = 0;

    // Highest grid index used per level 0-8 and direction (0 when nothing is there); the
    // building-wide pair is core::plan().UsedGridExtent.
    core::Indexed<int16_t, 0, 8> UsedGridExtentX;
    core::Indexed<int16_t, 0, 8> UsedGridExtentY;
    int16_t UsedGridExtentMax = 0;  // larger of the two building-wide extents
    // Per level: -1 when the level has floor panels in the cell grid, polygon floor panels, or
    // cell panels with a ceiling-only code; else 0.
    core::Indexed<int16_t, 0, 8> LevelPanelsUsed;
    core::Indexed<int16_t, 0, 8> LevelPolygonPanelsUsed;
    core::Indexed<int16_t, 0, 8> LevelHasFlaggedPanels;
    // Quarter-grid extents, 4 x (grid extent + 1): per level and over the building.
    core::Indexed<int16_t, 0, 8> QuarterGridExtentX;
    core::Indexed<int16_t, 0, 8> QuarterGridExtentY;
    std::array<int16_t, 2> QuarterGridExtent{};

    // --- Run state. The caller sets CalcMode before a run; the preparation clears the counters
    // at the start of every run. The counters only grow during a run.
    int16_t CalcMode = 0;  // calc_mode::
    int16_t RunMode = 0;   // 1 load and wall sequence, 2 N-value run
    int32_t InputErrorCount = 0;  // general-item errors that forbid even the load steps
    int32_t CheckErrorCount = 0;  // errors of the check phase
    int32_t CalcAbort = 0;        // errors of the framing-plan check; N-value refusal
    int32_t PlanWarningCount = 0;  // some warnings of the framing-plan check; never tested
    int16_t WallLoadHeightMode = 1;  // 3 on the allowable-stress route or polygon division
};

// Values of DriverState::CalcMode.
namespace calc_mode {
constexpr int16_t kAll = 0;
constexpr int16_t kWallsAndLoads = 1;
constexpr int16_t kNValueBuilding = 0x1000;
constexpr int16_t kNValueMembers = 0x3000;
}  // namespace calc_mode

DriverState& driver();
// The driver state back to its start.
void ResetDriverState();
// The calculation's whole state as at program start: the report engine's and the layers below
// it first (report::engine::ResetEngineState), then the driver's state, the beam design tables
// and the framing-plan check's state.
void ResetCalcState();

}  // namespace calc
