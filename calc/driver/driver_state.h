#pragma once
// State of the calculation driver shared with the other calculation steps.
#include <array>
#include <cstdint>
#include <string>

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

    // --- Run state. The caller sets CalcMode and the two result paths before a run; the
    // preparation clears the counters at the start of every run, so a run never sees a count
    // left from an earlier one. The counters only grow during a run.
    int16_t CalcMode = 0;            // calc_mode::
    int16_t RunMode = 0;             // 1 load and wall sequence, 2 N-value run
    int32_t InputErrorCount = 0;     // general-item errors that forbid even the load steps
    int32_t CheckErrorCount = 0;     // errors of the check phase
    int32_t CalcAbort = 0;           // errors of the framing-plan check; N-value refusal
    int32_t PlanWarningCount = 0;    // some warnings of the framing-plan check; never tested
    int32_t FloorDivisionAbort = 0;  // levels the polygon floor division could not divide
    int32_t NValueErrorCount = 0;    // errors of the N-value run
    int16_t MemberDesignDone = 0;    // -1 once the member design of calculate-all began
    int16_t SecondaryDesignDone = 0;
    int16_t StiffnessShareMode = 0;  // -1: walls share the storey shear by stiffness
    // Set when a step raised a run-time error (an overflow, a service not installed): the run
    // stopped there and skipped everything after it, the report included.
    bool RunFailed = false;
    std::string ResultDataPath;    // <data>.JDO
    std::string NValueResultPath;  // <data>.JDN

    // Set by the diagonal-wall transformation: -1 when some storey has a diagonal wall, and
    // per storey 0..4 (entry 0 repeats storey 1).
    int16_t DiagonalWallsPresent = 0;
    core::Indexed<int16_t, 0, 4> StoreyHasDiagonalWalls;

    // Set by the general-items check: a storey with a loft (the required wall lengths then add
    // the loft areas to the floor areas), and the additional loads present
    // on line loads or columns ([0]) and among them live, wind or snow parts of columns ([1]).
    int16_t LoftPresent = 0;
    std::array<int16_t, 2> AdditionalLoadsPresent{};

    // --- Tables the calculation preparation derives from the general items and the plan.
    std::array<std::string, 6> LoadCaseSuffixes;  // of report lines, " (長期)" ...
    std::array<std::string, 6> LoadCaseLabels;    // fixed-width labels of the check tables
    std::array<float, 8> CaseStressFactors{};     // (multiplier, factor) per load case 0..3
    std::array<float, 8> BeamCaseStressFactors{};
    std::array<float, 4> EmbedmentCaseFactors{};
    // Required wall length per floor area (m/m2) at snow + 2 * (N + 4 * (heavy + 2 * s)).
    std::array<float, 64> WallQuantityFactors{};
    // Storey heights of the calculation: the general items' entries 0..StoreyCount, and the
    // penthouse height at the penthouse storey.
    core::Indexed<float, 0, 5> StoreyHeights;
    core::Indexed<float, 0, 5> BeamTopHeights;    // between the tops of the horizontal members, m
    core::Indexed<float, 0, 5> WallLeverHeights;  // lever of the bearing-wall end forces, m
    core::Indexed<float, 0, 5> StoreyLevels;
    core::Indexed<float, 0, 5> StoreyTopLevels;
    core::Indexed<float, 0, 5> StoreyLevelsLessFloor;
    core::Indexed<float, 0, 5> StoreyMidHeights;
    std::array<float, 2> PenthouseMidHeights{};
    std::array<float, 2> PenthouseLevels{};
    core::Indexed<int16_t, 1, 4> StoreySillGrades;
    core::Indexed<int16_t, 1, 12> UsedTimberKinds;  // -1 in use
    core::Indexed<int16_t, 1, 14> UsedOtherLoadKinds;
    core::Indexed<int16_t, 1, 4> UsedUserUses;
    core::Indexed<int16_t, 0, 8> LevelHasOutline;
    int16_t BuildingScaleClass = 0;  // 0 large, 1 medium, 2 small
    float ZReductionFactor = 1, IReductionFactor = 1, AReductionFactor = 1;
    int16_t WallLoadHeightMode = 1;  // 3 on the allowable-stress route or polygon division
    core::Indexed<std::string, 0, 8> BeamLevelNames;
    core::Indexed<std::string, 0, 8> BeamLevelFloorNames;

    // Bearing-wall strength per wall line (storey 1..4, direction, grid line 0..MaxGrid, list
    // 0..2) and per storey (storey, direction, list); created empty by the load sequence.
    core::Table<float, 4> LineAllowableStrengths;
    core::Table<float, 3> StoreyAllowableStrengths;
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
// Every owner of calculation results and derived tables back to its start: the driver's state,
// the beam design tables, the storey-level results (loads(), traceTables()), the stiffness and
// torsion values, the floor-area totals and the load-path records. A new project calls it.
void ResetCalcResults();
// The calculation's whole state as at program start: the report engine's and the layers below
// it first (report::engine::ResetEngineState), then ResetCalcResults (which includes the
// framing-plan check's state), the run's steps and its hooks of the layers above.
void ResetCalcState();

}  // namespace calc
