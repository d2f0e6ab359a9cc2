#pragma once
// Wall stiffness, eccentricity and torsion correction: the values the other calculation steps
// read (centres of gravity and rigidity, storey and line stiffnesses, beam deflections under the
// walls, wall-line tables, the roof profile, line shears after the torsion correction, the beam
// node forces of the wall capacities) and the steps of the torsion correction.
// Steps not built yet raise core::RunError "not implemented: <name>".
//
// Index conventions: a line family f is 0 for the X grid lines (walls on them run in Y and
// resist loading in Y) and 1 for the Y grid lines; a node of family f is (line, position) with
// the position the grid index along the line. An axis a of the eccentricity tables is 0 for
// values measured along x, 1 along y. A loading direction is 0 X, 1 Y; a sense 0 positive,
// 1 negative.
#include <array>
#include <cstdint>
#include <vector>

#include "core/checked_table.h"

namespace calc {

// The loaded nodes of one storey on one grid line at one coordinate.
struct GravityLineItem {
    int16_t Storey = 0;
    int16_t Axis = 0;
    int16_t Line = 0;        // X grid line for axis 0, Y grid line for axis 1
    int32_t Coordinate = 0;  // x (axis 0) or y (axis 1) of the nodes, grid units (1/100000 m)
    float Weight = 0;        // N
    float Moment = 0;        // N m
};

// The bearing walls of one storey on one grid line whose midpoints share one coordinate.
struct RigidityLineItem {
    int16_t Storey = 0;
    int16_t Axis = 0;  // 0 walls on an X grid line, 1 walls on a Y grid line
    int16_t Line = 0;
    int32_t Coordinate = 0;  // midpoint x (axis 0) or y (axis 1), grid units
    float WallStiffness = 0;  // sum of multiplier x length, m
    float Moment = 0;         // m2
    float SecondMoment = 0;   // m3
};

// A value per storey 0..4 and axis (or loading direction) 0..1.
using StoreyPairs = core::Indexed<std::array<float, 2>, 0, 4>;

// Number of wall-line groups: 0 bearing walls with the bounds widened by the non-partition
// walls, 1 bearing walls only, 2 bearing walls with the bounds widened to the outermost floors.
constexpr int kWallLineGroups = 3;
// Element of FirstWallLine and its companions for (group, storey 1..4, family).
constexpr int WallLineBoundIndex(int group, int storey, int family) {
    return group + 3 * (storey - 1) + 12 * family;
}

struct HorizontalState {
    // Eccentricity factor and largest eccentricity ratio per direction (0 X, 1 Y); the
    // calculation preparation sets them to 1 and 0.
    std::array<float, 2> EccentricityFactor{1, 1};
    std::array<float, 2> MaxEccentricityRatio{};

    // ---- Centres of gravity and rigidity, eccentricity ----
    // The used items; their number is the list's size (no fixed room).
    std::vector<GravityLineItem> GravityLineItems;
    std::vector<RigidityLineItem> RigidityLineItems;
    StoreyPairs GravityWeightTotals;         // sum of W, N
    StoreyPairs GravityMomentTotals;         // sum of W L, N m
    StoreyPairs RigidityTotals;              // sum of alpha l, m
    StoreyPairs RigidityMomentTotals;        // m2
    StoreyPairs RigiditySecondMomentTotals;  // m3
    StoreyPairs CentreOfGravity;             // [storey][axis], m
    StoreyPairs CentreOfRigidity;
    StoreyPairs EccentricDistance;           // G - K, signed
    core::Indexed<float, 0, 4> TorsionalStiffness;  // Jx + Jy, m3
    StoreyPairs ElasticRadius;               // [storey][loading direction], m
    StoreyPairs EccentricityRatio;           // [storey][loading direction]
    // [axis][case 0 wind, 1 earthquake]: 0 none, 1 torsion correction, 2 correction with the
    // factor not below 1.0.
    std::array<std::array<int16_t, 2>, 2> TorsionCorrectionModes{};
    int16_t EccentricityOverLimit = 0;  // -1 when a largest ratio exceeds 0.15 with the check on

    // ---- Wall strength and stiffness ----
    // Wall stiffness per line (storey 1..4, direction, grid line 0..MaxGrid, loading direction)
    // and per storey (storey, direction, loading direction), N/m; the rotational ones in
    // double. The load sequence creates them empty before its design passes.
    core::Table<float, 4> LineStiffness;
    core::Table<float, 3> StoreyStiffness;
    core::Table<double, 4> LineRotStiffness;
    core::Table<double, 3> StoreyRotStiffness;
    // -1 when a wall of that storey and direction was reduced on a beam; element
    // storey - 1 + 4 x direction.
    std::array<int16_t, 8> StoreyBeamReductionFlags{};
    // (family, line 0..MaxGrid, level 0..4, position 0..MaxGrid, sense, order 0..2): beam
    // deflection at a node, cm; order 1 the beams along the line, 2 the beams crossing it.
    core::Table<float, 6> BeamDeflectionTable;
    // (family, level 0..4, sense, design beam): 1 a beam along the lines of the family carrying
    // node forces in that sense, 2 a crossing beam doing so, 0 none.
    core::Table<int16_t, 4> LoadedBeamFlags;

    // ---- Wall-line tables (group, storey 0..4, family, line 0..MaxGrid); -1 true ----
    core::Table<int16_t, 4> WallLineFlags;
    core::Table<int16_t, 4> AnyStoreyWallLineFlags;
    core::Table<int16_t, 4> DiaphragmLineFlags;
    // (storey 0..4, direction, span 0..MaxGrid): span k between grid lines k and k + 1 of the
    // family `direction` is covered by a wall running in that direction.
    core::Table<int16_t, 3> WallSpanFlags;
    // Indexed by WallLineBoundIndex.
    std::array<int16_t, 24> FirstWallLine{};
    std::array<int16_t, 24> LastWallLine{};
    std::array<int16_t, 24> FirstDiaphragmLine{};
    std::array<int16_t, 24> LastDiaphragmLine{};

    // ---- Roof profile, per direction (0 along x, 1 along y); mm ----
    std::array<std::vector<int32_t>, 2> RoofProfilePositions;
    std::array<std::vector<int32_t>, 2> RoofProfileHeights;
    std::array<int16_t, 2> RoofProfileCount{};

    // ---- Torsion correction ----
    // (storey 0..4, direction, line 0..GridCapacity, 0..1, 0..1): shear of a grid line.
    core::Table<float, 5> LineShears;
    // (storey 0..4, 0..1, 0..1, line 0..GridCapacity, 0..1, 0..1): line stiffness Di.
    core::Table<float, 6> LineStiffnessDi;
    // (family, line 0..GridCapacity, level 0..4, position 0..GridCapacity, sense): vertical
    // wall-end forces gathered on the beam nodes, N. Cleared before every wall-force trace.
    core::Table<float, 5> BeamNodeForceTable;
};

HorizontalState& horizontal();
// Empty tables.
void ResetHorizontalState();
// Dimensions the tables that the steps here do not create themselves (storey stiffness, line
// shears and stiffnesses, beam node forces) from the plan model's grid capacity when they do not
// have that size.
void DimensionHorizontalTables();

// Centre of gravity of every storey (always), centre of rigidity and eccentricity ratios (the
// wall-quantity route). eccentricity.h has the parts.
void ComputeCentreOfGravity();
void ComputeCentreOfRigidity();
void ComputeEccentricityRatios();
// Wall-line tables of every storey, family and group (line_tables.h).
void BuildLineTables();
// Bearing-wall strength and stiffness per line; nothing off the allowable-stress route
// (wall_stiffness.h). The calculation passes 0.
void ComputeWallStiffness(int16_t pass);
void RunTorsionCorrection();
// Per-line values on the grid map for the floor-diaphragm check after a torsion correction.
void ComputeLineValuesForDiaphragm();

// Places the vertical force (component 2 of `forces`, per sense) of a bearing-wall end on the
// node (family, line, level, position) of the beam level below the wall and passes it along a
// beam lying on the line to the beam's supports, by the lever rule, at most two beams deep.
// The caller passes depth 1. Components 0..2 travel with a split force.
void DistributeForceAlongBeams(int16_t family, int16_t line, int16_t level, int16_t position,
                               const std::array<std::array<float, 2>, 6>& forces, int16_t depth);

}  // namespace calc
