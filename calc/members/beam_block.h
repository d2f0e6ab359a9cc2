#pragma once
// The beam under check: one working record of the beam that is being checked or sized, and the
// list of the loads that act on it. The beam check loads a design record into it; the load
// preparation (beam_loads.h) adds allowable stresses, the span geometry and the loads; the floor
// gathering (beam_floor_loads.h) the floor and roof loads per plane and side; the analysis
// (beam_analysis.h) the moments, shears and deflections; the ratio step and the end-joint check
// their results. Whoever reports or sizes a beam reads the block right after the call. There is
// one block: each check overwrites it, so checks are never nested.
//
// Units: lengths and sections in cm (areas cm2, Z cm3, I cm4), distributed loads N/cm, point
// loads and shears N, moments N*cm, stresses and Young's modulus N/cm2, deflections cm.
//
// Index sets:
//   load component 0..18  0 vertical, 1 snow, 2..5 wind (own line, crossing line; then the
//                         opposite sense), 6..9 earthquake, 10..13 the larger of wind and
//                         earthquake, 14..17 beam-chain forces, 18 vertical load for deflection
//   combination 0..19     the load combinations of the station analysis
//   design case 0..7      0 long-term with the long-term snow share, 1 wind, 2 earthquake,
//                         3 short-term horizontal, 4 long-term without snow, 5 snow, 6 vertical
//                         load for deflection with creep, 7 beam-chain set (bending only);
//                         cases 0..6 are also the seven deflection cases
//
// The node tables of the loads that reach a beam at a grid node from other members (beams
// resting on it, columns and struts standing on it: (level, x, y, case 0..1) and the snow part
// (level, x, y)) are one pair for both floor-division modes: calc::polyLoads().BeamEndNodeLoads
// and BeamEndNodeSnowLoads (calc/polyloads/polygon_loads.h). The polygon takedown fills them with
// the beam-end reactions; the grid-mode load tracing fills the same pair.
#include <array>
#include <cstdint>
#include <string>

#include "core/checked_table.h"

namespace calc {

constexpr int kLoadComponents = 19;
constexpr int kLoadCombinations = 20;
constexpr int kDesignCases = 8;
constexpr int kDeflectionCases = 7;

// Kinds of a beam load item (BeamLoadItem::Kind). Kinds up to 32 are point loads at a node;
// kinds above 32 are distributed from Position1 to Position2, and an odd kind covers the whole
// span.
namespace beam_load_kind {
constexpr int16_t kPoint = 32;
constexpr int16_t kAddedUniform = 257;
constexpr int16_t kFloor = 513;
constexpr int16_t kLineLoadPart = 1024;
constexpr int16_t kLineLoadWhole = 1025;
constexpr int16_t kWallsOnPart = 2048;
constexpr int16_t kWallsOnWhole = 2049;
constexpr int16_t kWallUnder = 4097;
}  // namespace beam_load_kind

inline bool IsPointLoadKind(int16_t kind) {
    return kind <= beam_load_kind::kPoint;
}
inline bool IsWholeSpanKind(int16_t kind) {
    return kind > beam_load_kind::kPoint && (kind & 1) != 0;
}

using ComponentValues = std::array<float, kLoadComponents>;
using DesignCaseValues = std::array<float, kDesignCases>;
using DeflectionCaseValues = std::array<float, kDeflectionCases>;
// Per design case 0..6 a pair (a, b); row 6 is not used.
using CaseFactorPairs = std::array<std::array<float, 2>, 7>;

// One load on the beam under check: its kind, where along the beam it acts (grid indices
// along the beam's direction) and its value per load component (N/cm distributed, N point).
// The analysis writes its per-item results into the same record.
struct BeamLoadItem {
    int16_t Kind = 0;
    int16_t Position1 = 0;
    int16_t Position2 = 0;
    ComponentValues Loads{};

    // Station analysis: per load component.
    ComponentValues MaxMoments{};
    ComponentValues ReactionsStart{};
    ComponentValues ReactionsEnd{};
    ComponentValues Deflections{};
    // (component 0..18, grid index 0..MaxGrid): moment at each station; column 0 for a
    // cantilever. Dimensioned by the analysis.
    core::Table<float, 2> StationValues;

    // Combined analysis: per design case 0..6.
    DeflectionCaseValues CaseLoads{};
    DeflectionCaseValues CaseMoments{};
    DeflectionCaseValues CaseReactionsStart{};
    DeflectionCaseValues CaseReactionsEnd{};
    DeflectionCaseValues CaseDeflections{};
};

// The hardware check of one beam end (0 start at SpanFrom, 1 end at SpanTo).
struct EndJointResult {
    int16_t HardwareCode = 0;
    int16_t HardwareClass = 0;  // 0 beam-beam, 1 column-beam, 2 splice
    float Shear = 0;            // N
    float ShearCapacity = 0;    // N
    float Tension = 0;          // N
    float TensionCapacity = 0;  // N
    float Ratio = 0;
    int16_t ShearChecked = 0;  // -1 when the shear term is part of Ratio
};

// Element of the per-plane floor fields: plane p (0 the floor at the beam's level, 1 the roof
// plane above), side s (0 towards smaller coordinates, 1 larger), case c (0 vertical, 1 vertical
// for deflection).
constexpr int PlaneSide(int plane, int side) {
    return plane + 2 * side;
}
constexpr int PlaneSideCase(int plane, int side, int loadCase) {
    return plane + 2 * side + 4 * loadCase;
}
constexpr int PlaneCase(int plane, int loadCase) {
    return plane + 2 * loadCase;
}

struct CurrentBeamBlock {
    // Bit 0 set: the beam carries a floor (floor-beam deflection limits, creep checked).
    int16_t FloorSideFlags = 0;
    // The deflection class the user fixed: 0 Auto, 1 floor beam, 2 roof beam.
    int16_t FixedFloorSideFlags = 0;
    DeflectionCaseValues DeflectionLimits{};       // cm
    DeflectionCaseValues DeflectionRatioLimits{};  // n of L/n

    float ShearBase = 0;          // Fs/3
    float ShearStressFactor = 1;  // 1.0 in every project
    float FactoredShearBase = 0;  // ShearStressFactor x Fs/3
    DesignCaseValues AllowableShear{};
    DesignCaseValues AllowableBending{};
    float BendingBase = 0;  // Fb/3
    float SectionI0 = 0;
    float SectionZ0 = 0;
    float SectionA0 = 0;
    float SectionI = 0;
    float SectionZ = 0;
    float SectionAe = 0;
    float YoungsModulus = 0;
    float YoungsModulusFactor = 1;  // 1.0 in every project
    float EffectiveYoungsModulus = 0;
    float ShearShapeFactor = 0;  // 1.5, or 4/3 for a log

    int16_t Level = 0;
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    // The grid line the beam lies on (the X index of a beam along Y, else the Y index).
    int16_t LineIndex = 0;
    // Grid indices of the start and the end along the beam's direction.
    int16_t SpanFrom = 0;
    int16_t SpanTo = 0;
    // First and last station (grid index along the beam at which moments and point loads are
    // taken): SpanFrom + 1 .. SpanTo - 1; a cantilever also takes its free end.
    int16_t InteriorFrom = 0;
    int16_t InteriorTo = 0;
    int16_t Direction = 0;  // 0 along X, 1 along Y, 2 oblique
    float Span = 0;         // cm
    int16_t TimberKind = 0;
    // Member kind code of the record: bit 0x100 cantilever (272 fixed at its start, 288 fixed
    // at its end), bit 8 log.
    int16_t BeamKind = 0;
    int16_t IsLog = 0;
    float Width = 0;
    float Depth = 0;
    int16_t MidNotchKind = 0;  // 1 compression side, 2 tension side, 0 or 3 none
    float MidNotchDepth = 0;
    float SizeFactor = 0;
    int16_t SizeFactorKind = 0;  // 0 none, 1 sawn-timber formula, 2 glulam table
    int16_t EndNotchKind = 0;
    float EndNotchArea = 0;
    float NetArea = 0;
    float NotchMark = 0;
    float AddedUniformLoad = 0;  // N/cm
    float AddedPointLoad = 0;    // N, at the free end of a cantilever; 0 for other kinds

    // Floor loads per plane and side (PlaneSide, PlaneSideCase, PlaneCase).
    std::array<float, 4> TributaryWidths{};  // cm
    std::array<float, 8> FloorUnitLoads{};   // N/cm2
    std::array<float, 4> SnowUnitLoads{};    // N/cm2
    std::array<float, 8> FloorSideLoads{};   // N/cm
    std::array<float, 4> SnowSideLoads{};    // N/cm
    std::array<float, 4> FloorLoads{};       // N/cm, [PlaneCase]
    std::array<float, 2> FloorSnowLoads{};   // N/cm, [plane]

    std::array<std::string, 6> LoadCaseLabels;
    CaseFactorPairs StressFactors{};
    CaseFactorPairs CapacityFactors{};

    // (combination 0..19, grid index 0..MaxGrid) and (component 0..18, grid index 0..MaxGrid).
    core::Table<float, 2> CombinedStationMoments;
    std::array<float, kLoadCombinations> CombinedReactionsStart{};
    std::array<float, kLoadCombinations> CombinedReactionsEnd{};
    std::array<float, kLoadCombinations> CombinedDeflections{};
    core::Table<float, 2> StationMoments;
    ComponentValues ComponentReactionsStart{};
    ComponentValues ComponentReactionsEnd{};
    // Station mode: each component's downward deflection (the sum of its items' downward
    // deflections) and its upward one (the sum of the upward ones, 0 or negative).
    ComponentValues ComponentDeflections{};
    ComponentValues ComponentUpwardDeflections{};

    DesignCaseValues DesignMoments{};
    DeflectionCaseValues DesignShearStart{};
    DeflectionCaseValues DesignShearEnd{};
    DesignCaseValues DesignShearMax{};
    DeflectionCaseValues DesignDeflections{};  // cm, negative upward

    std::array<float, 3> BendingRatioMax{};  // long-term, short-term, overall
    std::array<float, 3> ShearRatioMax{};
    std::array<float, 3> DeflectionRatioMax{};
    std::array<float, 2> EndJointRatios{};
    std::array<std::array<float, 2>, 7> JointShearCapacities{};  // [design case][end]
    std::array<std::array<float, 2>, 7> JointShearRatios{};
    // The deflection ratios take the deflection's size, whichever way the beam bends.
    DeflectionCaseValues DeflectionRatiosAbsolute{};  // |δ| / limit
    DeflectionCaseValues DeflectionRatiosSpan{};      // n / (L / |δ|)
    DesignCaseValues BendingRatios{};
    std::array<float, 21> ShearRatios{};          // 0..6 QL, 7..13 QR, 14..20 Qmax
    DeflectionCaseValues SpanDeflectionRatios{};  // L / |δ|

    // The load items 0..BeamLoadCount - 1; the list grows as items are added and keeps its
    // storage from one beam to the next.
    core::List<BeamLoadItem> BeamLoadList;
    int16_t BeamLoadCount = 0;

    std::array<EndJointResult, 2> EndJoints{};
};

// The one block.
CurrentBeamBlock& currentBeamBlock();
// The block as at program start (the stress and modulus factors 1.0, no loads). Part of the
// calculation results' reset, so every new project and every file read starts from it.
void ResetCurrentBeamBlock();

// An internal inconsistency met while a beam is prepared or traced: an Error line
// "致命的エラー F<code>" with the level's label in the calculation message log, never a box, so
// an unattended run does not wait. Nothing is counted; the caller carries on.
void LogBeamFatalError(int16_t code, int16_t level);

}  // namespace calc
