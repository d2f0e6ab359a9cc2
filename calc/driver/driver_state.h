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

    // Required wall length per floor area (m/m2) at snow + 2 * (N + 4 * (heavy + 2 * s)).
    std::array<float, 64> WallQuantityFactors{};
    // Storey heights of the calculation: the general items' entries 0..StoreyCount, and the
    // penthouse height at the penthouse storey.
    core::Indexed<float, 0, 5> StoreyHeights;
    core::Indexed<float, 0, 5> BeamTopHeights;   // between the tops of the horizontal members, m
    core::Indexed<float, 0, 5> WallLeverHeights;  // lever of the bearing-wall end forces, m
    core::Indexed<float, 0, 5> StoreyMidHeights;
    std::array<float, 2> PenthouseMidHeights{};
    int16_t WallLoadHeightMode = 1;  // 3 on the allowable-stress route or polygon division
    int16_t StiffnessShareMode = 0;  // -1: walls share the storey shear by stiffness

    // Bearing-wall strength per wall line (storey 1..4, direction, grid line 0..MaxGrid, list
    // 0..2) and per storey (storey, direction, list); created empty by the load sequence.
    core::Table<float, 4> LineAllowableStrengths;
    core::Table<float, 3> StoreyAllowableStrengths;
};

DriverState& driver();
// The driver state back to its start.
void ResetDriverState();
// Every owner of calculation results and derived tables back to its start: the driver's state,
// the beam design tables, the storey-level results (loads(), traceTables()), the stiffness and
// torsion values, the floor-area totals and the load-path records. A new project calls it.
void ResetCalcResults();
// The calculation's whole state as at program start: the report engine's and the layers below
// it first (report::engine::ResetEngineState), then ResetCalcResults.
void ResetCalcState();

}  // namespace calc
