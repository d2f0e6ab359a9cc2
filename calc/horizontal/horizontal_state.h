#pragma once
// Wall stiffness and torsion-correction values that the other calculation steps read: the
// storey stiffness, the line shears and line stiffnesses after the torsion correction.
#include <array>
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct HorizontalState {
    // (storey 0..4, direction, loading direction): total wall stiffness of the storey, N/m.
    core::Table<float, 3> StoreyStiffness;
    // (storey 0..4, direction, line 0..GridCapacity, 0..1, 0..1): shear of a grid line.
    core::Table<float, 5> LineShears;
    // (storey 0..4, 0..1, 0..1, line 0..GridCapacity, 0..1, 0..1): line stiffness Di.
    core::Table<float, 6> LineStiffnessDi;
    // (direction, line 0..GridCapacity, storey 0..4, position 0..GridCapacity, loading
    // direction): wall-capacity forces handed along the beams under a wall end, N.
    core::Table<float, 5> BeamNodeForceTable;
};

HorizontalState& horizontal();
// Empty tables.
void ResetHorizontalState();
// Dimensions the tables from the plan model's grid capacity when they do not have that size.
void DimensionHorizontalTables();

// Adds the wall-capacity forces of a wall end into the beam node forces along the beams under
// it (allowable-stress route).
void DistributeForceAlongBeams(int16_t direction, int16_t line, int16_t storey, int16_t position,
                               const std::array<std::array<float, 2>, 6>& forces, int16_t depth);

}  // namespace calc
