#pragma once
// Wall stiffness, eccentricity and torsion correction: the values the other calculation steps
// read (storey and line stiffnesses, line shears after the torsion correction, the beam node
// forces of the wall capacities) and the steps of the torsion correction.
// Steps not built yet raise core::RunError "not implemented: <name>".
#include <array>
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct HorizontalState {
    // Eccentricity factor and largest eccentricity ratio per direction (0 X, 1 Y); the
    // calculation preparation sets them to 1 and 0.
    std::array<float, 2> EccentricityFactor{1, 1};
    std::array<float, 2> MaxEccentricityRatio{};
    // Wall stiffness per line (storey 1..4, direction, grid line 0..MaxGrid, loading direction)
    // and per storey (storey, direction, loading direction), N/m; the rotational ones in
    // double. The load sequence creates them empty before its design passes.
    core::Table<float, 4> LineStiffness;
    core::Table<float, 3> StoreyStiffness;
    core::Table<double, 4> LineRotStiffness;
    core::Table<double, 3> StoreyRotStiffness;
    // (storey 0..4, direction, line 0..GridCapacity, 0..1, 0..1): shear of a grid line.
    core::Table<float, 5> LineShears;
    // (storey 0..4, 0..1, 0..1, line 0..GridCapacity, 0..1, 0..1): line stiffness Di.
    core::Table<float, 6> LineStiffnessDi;
    // (direction, line 0..GridCapacity, storey 0..4, position 0..GridCapacity, loading
    // direction): wall-capacity forces handed along the beams under a wall end, N.
    core::Table<float, 5> BeamNodeForceTable;
    core::Indexed<std::array<float, 2>, 0, 4> CentreOfGravity;  // [storey][axis], m
};

HorizontalState& horizontal();
// Empty tables.
void ResetHorizontalState();
// Dimensions the tables that the steps here do not create themselves (storey stiffness, line
// shears and stiffnesses, beam node forces) from the plan model's grid capacity when they do not
// have that size.
void DimensionHorizontalTables();

void ComputeCentreOfGravity();
void ComputeCentreOfRigidity();
void ComputeEccentricityRatios();
// Collects the walls and bearing walls of every storey into the line tables of the torsion
// correction.
void BuildLineTables();
// Bearing-wall strength and stiffness per line; nothing off the allowable-stress route.
void ComputeWallStiffness(int16_t mode);
void RunTorsionCorrection();
// Per-line values on the grid map for the floor-diaphragm check after a torsion correction.
void ComputeLineValuesForDiaphragm();

// Adds the wall-capacity forces of a wall end into the beam node forces along the beams under
// it (allowable-stress route).
void DistributeForceAlongBeams(int16_t direction, int16_t line, int16_t storey, int16_t position,
                               const std::array<std::array<float, 2>, 6>& forces, int16_t depth);

}  // namespace calc
