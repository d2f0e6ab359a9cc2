#pragma once
// Wall stiffness, centres of gravity and rigidity, eccentricity and the torsion correction.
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
};

HorizontalState& horizontal();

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

}  // namespace calc
