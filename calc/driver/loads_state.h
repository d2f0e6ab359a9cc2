#pragma once
// Results of the storey-level steps of a calculation: snow and design unit loads, storey load
// items and weights, wall lengths and wall quantities per grid line, seismic and wind storey
// forces, required wall lengths with the line shares, and the drift data. One owner struct,
// reached through calc::loads(); every calculation rewrites what it reads, and the reports read
// the values the last pass left.
//
// Flat storey tables keep the element layout the reports index by:
//   [storey + 4 x direction]             element storey - 1 + 4 * direction, storeys 1..4
//   [storey + 3 x direction]             element storey - 1 + 3 * direction, storeys 1..3
//   [storey + 5 x variant + 10 x case]   element storey + 5 * variant + 10 * case, storeys 0..4
// Forces in N, lengths in m, areas in m2, unit loads in N/m2.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/checked_table.h"

namespace calc {

// Element of a storey table [storey + 4 x direction].
constexpr int StoreyDir4(int storey, int direction) {
    return storey - 1 + 4 * direction;
}
// Element of a wall-quantity table [storey + 3 x direction].
constexpr int StoreyDir3(int storey, int direction) {
    return storey - 1 + 3 * direction;
}
// Element of a weight table [storey + 5 x variant + 10 x case].
constexpr int WeightIndex(int storey, int variant, int weightCase) {
    return storey + 5 * variant + 10 * weightCase;
}

// Item kinds of the storey-weight list.
namespace load_item {
constexpr int16_t kOuterWallsBelow = 0;  // outer walls of storey s + 1, lower half
constexpr int16_t kInnerWallsBelow = 1;
constexpr int16_t kFloor = 2;
constexpr int16_t kOtherIndoorFirst = 3;  // 3..16: other floor kind k = Kind - 2
constexpr int16_t kRoofWithCeiling = 17;
constexpr int16_t kOtherOutdoorFirst = 18;  // 18..31: other floor kind k = Kind - 17
constexpr int16_t kOuterWallsAbove = 32;    // outer walls of storey s, upper half
constexpr int16_t kInnerWallsAbove = 33;
constexpr int16_t kAdditionalLoad = 34;
constexpr int16_t kLineLoad = 35;
constexpr int16_t kCeiling = 36;
constexpr int16_t kRoofWithoutCeiling = 37;
}  // namespace load_item

struct LoadItemRecord {
    int16_t Storey = 0;
    int16_t Kind = 0;
    double Quantity = 0;       // m2 or m; 0 for additional loads
    double SeismicWeight = 0;  // N, with the seismic live and snow loads
    double FrameWeight = 0;    // N, with the frame live and long-term snow loads
    float UnitLoad = 0;        // N/m of a line load
    std::string Name;
};

// Bearing walls of one grid line grouped by multiplier: list 0 and 1 by the directional
// multipliers of the two loading directions, list 2 by the design multiplier. Entries of a list
// differ by at least 0.0001 and are sorted ascending once gathered.
struct PointLoadRecord {
    std::array<int16_t, 3> Counts{};
    std::array<std::vector<float>, 3> Multipliers;
    std::array<std::vector<float>, 3> Lengths;  // total wall length under each multiplier, m
    int16_t HasWalls = 0;
};

// Load purposes of the design unit loads (rows of the design load table).
constexpr int kLoadPurposes = 8;
// Element of DesignUnitLoads: level index 1..6, purpose 0..7, block 0 dead, 1 live, 2 design.
constexpr int DesignLoadIndex(int level, int purpose, int block) {
    return level + 6 * purpose + 48 * block;
}
// Element of OtherDesignUnitLoads: kind 0..13 (other floor kind 1..14 less one).
constexpr int OtherDesignLoadIndex(int kind, int purpose, int block) {
    return kind + 14 * purpose + 112 * block;
}

struct LoadsState {
    // ---- Snow loads and design unit loads ----
    float SnowUnitLoad = 0;   // N/m2 per cm of snow
    float SnowRoofAngle = 0;  // degrees
    float SnowShapeFactor = 0;
    float SnowFactorFull = 0, SnowFactorSeismic = 0, SnowFactorLongTerm = 0,
          SnowFactorShortTerm = 0;
    float SnowFlatFull = 0, SnowFlatLongTerm = 0, SnowFlatSeismic = 0, SnowFlatShortTerm = 0;
    float SnowLoad = 0, SnowLoadLongTerm = 0, SnowLoadSeismic = 0, SnowLoadShortTerm = 0;
    float RoofDeadLoadHorizontal = 0;  // roof load per horizontal projected area
    float RoofCeilingDeadLoad = 0;
    core::Indexed<float, 0, 144> DesignUnitLoads;
    core::Indexed<float, 0, 335> OtherDesignUnitLoads;
    // [level 1..6 + 6 x column]: 0 dead, 1 frame live, 2 earthquake live, 3 snow.
    core::Indexed<float, 0, 24> LevelUnitLoads;
    // [kind 0..13 + 14 x column], the same columns.
    core::Indexed<float, 0, 55> OtherLevelUnitLoads;
    // The storey uses the loads were built with: the general items' StoreyUses, with the
    // penthouse storey set to carry no live load.
    std::array<int16_t, 5> StoreyUsesUsed{};

    // ---- Storey load items and weights ----
    core::List<LoadItemRecord> LoadItemList;
    int16_t LoadItemCount = 0;
    int16_t LoadItemCapacity = 0;
    core::Indexed<float, 0, 19> StoreyWeights;  // [storey + 5 x variant + 10 x case]

    // ---- Bearing-wall multipliers ----
    int16_t DirectionalMultipliersUsed = 0;
    core::Indexed<int16_t, 1, 4> TallStoreyBraceReduction;  // -1 when a brace was reduced
    int16_t AnyTallStoreyBraceReduction = 0;

    // ---- Wall lengths per storey (outer and inner walls, bearing or not) ----
    core::Indexed<float, 1, 4> OuterWallLengths;
    core::Indexed<float, 1, 4> InnerWallLengths;

    // ---- Bearing-wall quantities per grid line ----
    // (storey 0..4, direction, line 0..GridCapacity); row 0 unused.
    core::Table<PointLoadRecord, 3> PointLoadTable;
    core::Table<float, 4> LineWallLengths;      // (storey, direction, line, list)
    core::Table<float, 3> StoreyWallLengths;    // (storey, direction, list)
    core::Table<float, 4> LineWallStrengths;    // N
    core::Table<float, 3> StoreyWallStrengths;  // N
    // The allowable strengths used by the checks are the driver's LineAllowableStrengths and
    // StoreyAllowableStrengths: copies of the two above off the allowable-stress route.

    // ---- Seismic storey forces ----
    float BuildingHeight = 0;
    float TimberPartHeight = 0;
    float NaturalPeriod = 0;
    core::Indexed<float, 0, 19> StoreyWeightSums;  // [storey + 5 x variant + 10 x case]
    core::Indexed<float, 1, 4> WeightRatioAlpha;
    core::Indexed<float, 0, 7> ComputedAiValues;  // [storey + 4 x direction]
    core::Indexed<float, 0, 7> AiValues;
    float EffectiveShearCoefficient = 0;  // times horizontal().EccentricityFactor per direction
    std::array<float, 2> DirectionalShearCoefficient{};
    core::Indexed<float, 0, 7> SeismicShearCoefficient;
    core::Indexed<float, 0, 7> SeismicStoreyShear;
    core::Indexed<float, 0, 7> SeismicDesignShear;
    core::Indexed<float, 0, 7> StoreyForceCoefficient;
    core::Indexed<float, 0, 23> SeismicShearRatio;  // [storey + 4 x direction + 8 x kind]

    // ---- Wind storey forces ----
    float WindReferenceHeight = 0;
    float WindZb = 0, WindZG = 0, WindAlpha = 0;
    float WindHeightUsed = 0;
    float GustFactor = 0;
    float WindEr = 0, WindE = 0;
    float VelocityPressure = 0;
    core::Indexed<float, 0, 5> StoreyKz;                // [part]: storeys, roof at StoreyCount + 1
    std::array<float, 2> PenthouseKz{};                 // 0 penthouse storey, 1 penthouse roof
    core::Indexed<float, 0, 11> WindForceCoefficients;  // [part + 6 x direction]
    core::Indexed<std::string, 0, 11> WindForceCoefficientTexts;
    core::Indexed<float, 0, 3> PenthouseWindSumC;  // [penthouse part + 2 x direction]
    core::Indexed<std::string, 0, 3> PenthouseWindCoefficientTexts;
    core::Indexed<float, 0, 23> WindPartForce;      // [part + 6 x half + 12 x direction]
    core::Indexed<float, 0, 7> PenthouseWindForce;  // [part + 2 x half + 4 x direction]
    core::Indexed<float, 0, 7> StoreyWindForce;     // [storey + 4 x direction]
    core::Indexed<float, 0, 7> StoreyWindShear;     // cumulative from the top
    core::Indexed<float, 0, 15> WindShearRatio;     // [storey + 4 x direction + 8 x m]

    // ---- Required wall quantities (storeys 1..3) ----
    core::Indexed<float, 1, 4> UnitWallLengths;  // m/m2
    core::Indexed<float, 1, 4> LoftEquivalentAreas;
    core::Indexed<float, 1, 4> FloorAreasWithLofts;
    core::Indexed<float, 1, 4> SeismicRequiredWallLength;
    core::Indexed<float, 0, 7> StoreySideAreas;         // [storey + 4 x direction]
    core::Indexed<float, 0, 7> CumulativeSideAreas;     // [storey + 4 x direction]
    core::Indexed<float, 0, 5> WindRequiredWallLength;  // [storey + 3 x direction]
    core::Indexed<float, 0, 5> WindWallRatio;
    core::Indexed<float, 0, 5> SeismicWallRatio;
    core::Table<float, 4> LineSeismicShares;  // (storey 0..4, direction, line, kind 0..1)
    core::Table<float, 4> LineWindShares;
    core::Indexed<float, 0, 15> LineSeismicShareSums;  // [storey + 4 x direction + 8 x kind]
    core::Indexed<float, 0, 15> LineWindShareSums;

    // ---- Drift preparation ----
    std::array<int16_t, 2> StiffnessFactorXY{};
    core::Indexed<float, 1, 4> DriftStoreyHeights;
    // Element DriftIndex(m, storey, direction, kind): m 0..1, storeys 1..4, kind 0..2.
    core::Indexed<float, 0, 47> StoreyShears;
    core::Indexed<float, 0, 47> StoreyDrifts;
    core::Indexed<float, 0, 47> InverseDriftAngles;
    core::Table<float, 5> LineDrifts;              // (storey 0..4, direction, line, j, l)
    core::Table<float, 6> LineInverseDriftAngles;  // (v, storey 0..4, direction, line, j, l)
};

LoadsState& loads();

// Returns every table above to its start state (empty, nothing computed).
void ResetLoadsState();

// Dimensions the per-line tables from the grid capacity of the plan model when they do not
// have that size yet (first use, or a model allocated with another capacity), and the driver's
// allowable strengths when the load sequence has not created them; keeps them otherwise.
void DimensionLineTables();

// Element of the drift tables: m + 2 x (storey - 1) + 8 x direction + 16 x kind (room for
// four storeys, so a fourth storey never lands on the other direction's first storey).
constexpr int DriftIndex(int m, int storey, int direction, int kind) {
    return m + 2 * (storey - 1) + 8 * direction + 16 * kind;
}

}  // namespace calc
