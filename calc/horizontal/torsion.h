#pragma once
// Wall stiffness, eccentricity and torsion correction: the values the other calculation steps
// read (centres of gravity and rigidity, storey and line stiffnesses, beam deflections under the
// walls, wall-line tables, the roof profile, line shears after the torsion correction, the beam
// node forces of the wall capacities) and the steps of the torsion correction.
//
// Index conventions: a line family f is 0 for the X grid lines (walls on them run in Y and
// resist loading in Y) and 1 for the Y grid lines; a node of family f is (line, position) with
// the position the grid index along the line. An axis a of the eccentricity tables is 0 for
// values measured along x, 1 along y. A loading direction is 0 X, 1 Y; a sense 0 positive,
// 1 negative.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/checked_table.h"

namespace calc {

struct DiaphragmGridState;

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
    int32_t Coordinate = 0;   // midpoint x (axis 0) or y (axis 1), grid units
    float WallStiffness = 0;  // sum of multiplier x length, m
    float Moment = 0;         // m2
    float SecondMoment = 0;   // m3
};

// One contribution to the seismic weight of a wall line (line_weights.h), per side 0..1.
struct WeightItemRecord {
    int16_t Kind = 0;                  // load_item:: kind code
    std::array<double, 2> Quantity{};  // m of walls and line loads, m2 of areas, 0 point loads
    std::array<double, 2> Weight{};    // N
    std::string Name;                  // of a line load or an additional load
    int32_t Next = -1;                 // next item of the same line, -1 the last
};

// A joint where a compression brace ends at a through column and a horizontal member ends
// there (brace_end_joints.h).
struct BraceEndJointRecord {
    int16_t Storey = 0;
    int16_t Direction = 0;       // 0 the wall runs along X (on a Y grid line), 1 along Y
    int16_t Line = 0;            // grid line of the wall
    int16_t EndIndex = 0;        // grid index of the joint along the line
    int16_t Side = 0;            // +1 the wall's first end, -1 its second
    float TN1 = 0;               // N
    float TN2 = 0;               // N
    float GoverningTension = 0;  // N, the larger of TN1 and TN2 after the splice-force update
    int16_t Hardware = 0;        // -999 none chosen
    int16_t HardwareKind = 0;
    float AllowableForce = 0;
    float CheckRatio = 0;
};

// Elements of the flat torsion tables.
constexpr int TorsionCentreIndex(int loadCase, int axis, int storey) {
    return storey - 1 + 4 * axis + 8 * loadCase;
}
constexpr int TorsionSumIndex(int storey, int a, int x, int loadCase, int sense) {
    return storey - 1 + 4 * a + 8 * x + 16 * loadCase + 32 * sense;
}
constexpr int TorsionStoreyIndex(int storey, int a, int loadCase, int sense) {
    return storey - 1 + 4 * a + 8 * loadCase + 16 * sense;
}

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
    StoreyPairs EccentricDistance;                  // G - K, signed
    core::Indexed<float, 0, 4> TorsionalStiffness;  // Jx + Jy, m3
    StoreyPairs ElasticRadius;                      // [storey][loading direction], m
    StoreyPairs EccentricityRatio;                  // [storey][loading direction]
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

    // ---- Seismic weights per grid line (line_weights.h) ----
    // Items chained per (storey, family, line); indices and counts are 32-bit so a large plan
    // never wraps them. WeightItemCount [0] items in use, [1] capacity (highest index).
    core::List<WeightItemRecord> WeightItems;
    std::array<int32_t, 2> WeightItemCount{};
    // (storey 0..4, family, line 0..MaxGrid): first item of the line's chain, -1 none.
    core::Table<int32_t, 3> WeightItemHeads;
    // (storey 0..4, family, line 0..MaxGrid, side, case 0 wind / 1 earthquake), N.
    core::Table<double, 5> GridLineTotals;

    // ---- Wind areas and pressures per grid line (line_wind.h); storey 0..5 ----
    core::Table<float, 4> WindAreas;  // (storey, family, line, 0 wall face / 1 roof), m2
    // (storey, family, line, part 0 upper / 1 lower, element 0 walls / 1 roof, 0..1)
    core::Table<float, 6> WindPartAreas;
    core::Table<float, 6> LineWindAreas;         // last index the side
    core::Table<float, 6> LineWindForces;        // N
    core::Table<float, 4> LineWindCoefficients;  // (storey, family, part, element)

    // ---- Storey totals and diaphragm line weights (line_totals.h) ----
    core::Table<float, 3> StoreyTorsionValues;   // (storey 0..4, family, case), N
    core::Table<float, 5> ClampedLineTotals;     // bounds of GridLineTotals
    core::Table<float, 5> DiaphragmLineWeights;  // (storey, family, line, part, case)

    // ---- Torsion correction (torsion_factors.h) ----
    // Load centre per TorsionCentreIndex(case, axis, storey), m.
    std::array<float, 16> TorsionLoadCentre{};
    // Per line (storey 0..4, A, X, line 0..GridCapacity, case, sense): line stiffness Di (N/m),
    // D (N/rad), the sense taken, D x position, signed distance from the centre of rigidity
    // and D x distance squared.
    core::Table<float, 6> LineStiffnessDi;
    core::Table<float, 6> TorsionLineStiffness;
    core::Table<int16_t, 6> TorsionLineSense;
    core::Table<float, 6> TorsionLineMoment;
    core::Table<double, 6> TorsionLineDistance;
    core::Table<double, 6> TorsionLineInertia;
    // Per TorsionSumIndex(storey, A, X, case, sense).
    std::array<float, 64> TorsionSumDi{};
    std::array<float, 64> TorsionSumD{};
    std::array<float, 64> TorsionSumDPos{};
    std::array<double, 64> TorsionSumDDist2{};
    std::array<float, 64> TorsionRigidityCentre{};
    std::array<float, 64> TorsionEccentricDistance{};
    // Per TorsionStoreyIndex(storey, A, case, sense).
    std::array<float, 32> TorsionStiffnessJ{};
    std::array<float, 32> TorsionElasticRadius{};
    std::array<float, 32> TorsionEccentricityRatio{};
    // Per TorsionSumIndex(storey, A, R, case, sense), R the loading direction.
    std::array<float, 64> TorsionRadiusWork{};
    std::array<float, 64> TorsionRatioWork{};
    // (storey 0..4, A, line 0..MaxGrid, case, sense): correction factor alpha.
    core::Table<float, 5> TorsionCorrectionFactor;

    // ---- Line shears (line_shears.h) ----
    // (storey 0..4, loading direction, line 0..GridCapacity, case, sense): shear Q of a line.
    core::Table<float, 5> LineShearForces;
    // Per TorsionStoreyIndex(storey, loading direction, case, sense).
    std::array<float, 32> StoreyLineShearTotals{};
    // (storey 0..4, loading direction, line 0..MaxGrid, case, sense): Q / Pa.
    core::Table<float, 5> LineCheckRatio;

    // ---- Brace-end joints at through columns (brace_end_joints.h) ----
    core::List<BraceEndJointRecord> BraceEndJoints;  // entries 0..BraceEndJointCapacity
    int16_t BraceEndJointCount = 0;
    int16_t BraceEndJointCapacity = 0;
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
// Wall-line tables of every storey, family and group (line_tables.h); builds `grid` (the run's
// cell strengths) for one storey after the other to extend the diaphragm lines to the floors.
void BuildLineTables(DiaphragmGridState& grid);
// Bearing-wall strength and stiffness per line; nothing off the allowable-stress route
// (wall_stiffness.h). The calculation passes 0.
void ComputeWallStiffness(int16_t pass);
// The torsion step of one pass of the allowable-stress route: work tables reset, line weights,
// roof profile, wind areas and pressures, storey totals, load centres, line stiffness and
// centres of rigidity, eccentricity, correction factors, line shears and the diaphragm line
// weights, in this order.
void RunTorsionCorrection();
// Re-creates the work tables of the torsion step zeroed (the weight list keeps its storage and
// only loses its items).
void PrepareTorsionTables();
// Load centres of every storey and axis: 0 for wind, the centre of gravity for earthquakes.
void SetTorsionLoadCentres();
// The brace-end joint list, after a floor-diaphragm check (CollectBraceEndJoints).
void ComputeLineValuesForDiaphragm();

// Places the vertical force (component 2 of `forces`, per sense) of a bearing-wall end on the
// node (family, line, level, position) of the beam level below the wall and passes it along a
// beam lying on the line to the beam's supports, by the lever rule, at most two beams deep.
// The caller passes depth 1. Components 0..2 travel with a split force.
void DistributeForceAlongBeams(int16_t family, int16_t line, int16_t level, int16_t position,
                               const std::array<std::array<float, 2>, 6>& forces, int16_t depth);

}  // namespace calc
