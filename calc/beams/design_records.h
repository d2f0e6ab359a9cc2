#pragma once
// The beam design tables: one span record per supporting member line of a level (a beam as
// drawn, or a bearing wall or wall with no beam along it) and one design record per beam piece
// between supports. The framing-plan check empties and refills them on every calculation; the
// design passes, the beam checks and the reports read and revise them. They live here from one
// calculation to the next.
//
// Sections are in mm; end shears in N, moments in N*cm, deflections in cm.
#include <array>
#include <cstdint>
#include <vector>

#include "core/checked_table.h"

namespace calc {

// Last entry of a level in either table; the tables do not grow past it.
constexpr int16_t kDesignRecordLimit = 15000;

// Source table of a span (BeamSpanRecord::SourceTable).
namespace span_source {
constexpr int16_t kBeam = 1;
constexpr int16_t kBearingWall = 2;
constexpr int16_t kWall = 3;
}  // namespace span_source

struct BeamSpanRecord {
    int16_t TimberKind = 0;   // decided in the current pass, 1-12
    int16_t Width = 0;        // mm
    int16_t Depth = 0;        // mm
    int16_t SourceIndex = 0;  // entry of the source member in its table
    int16_t SourceTable = 0;  // span_source
    int16_t OnPerimeter = 0;  // 1 beside the outside or the eaves at some grid step
    int16_t AutoSize = 0;     // -1 sized automatically
    int16_t SectionKindIndex = 0;
    // 0 none, 100 + n beam-beam hardware n, 10 + n column-beam hardware n, 201 + n splice n.
    int16_t StartJointCode = 0;
    int16_t EndJointCode = 0;
    int16_t DeflectionKind = 0;
    int16_t OutputCount = 0;
    int16_t Deleted = 0;
};

// Results per beam load case 0-6.
using CaseValues = std::array<float, 7>;
// Per beam end: [0] start, [1] end.
template <class T>
using EndPair = std::array<T, 2>;

struct DesignBeamRecord {
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    int16_t Kind = 0;  // the codes of core::BeamRecord::Kind; 2 for a record from a wall
    int16_t InputTimberKind = 0;
    int16_t InputWidth = 0;
    int16_t InputDepth = 0;
    int16_t PrevTimberKind = 0;
    int16_t PrevWidth = 0;
    int16_t PrevDepth = 0;
    int16_t TimberKind = 0;
    int16_t Width = 0;
    int16_t Depth = 0;
    int16_t MidNotchKind = 0;  // 1 compression side, 2 tension side, 3 none, 0 not given
    int16_t MidNotchDepth = 0;
    float AddedUniformLoad = 0;  // N/m
    float AddedPointLoad = 0;    // N
    int16_t DetailedCheck = 0;
    int16_t SpanIndex = 0;  // entry of the BeamSpanRecord on the same level
    int16_t OutputResults = 0;
    CaseValues ShearStart{};
    CaseValues ShearEnd{};
    CaseValues MaxMoment{};
    CaseValues Deflection{};
    CaseValues ShearRatioStart{};
    CaseValues ShearRatioEnd{};
    CaseValues BendingRatio{};
    CaseValues DeflectionRatio{};
    std::array<float, 3> BendingSummary{};  // long-term, short-term, largest
    std::array<float, 3> ShearSummary{};
    std::array<float, 3> DeflectionSummary{};
    float TopLoadBendingRatio = 0;
    int16_t CheckFlags = 0;
    int16_t SpanOnPerimeter = 0;
    int16_t OnPerimeter = 0;
    int16_t AutoSize = 0;
    int16_t WallAlongBeam = 0;
    float BeamInertia = 0;
    int16_t CarriesBearingWall = 0;
    int16_t StartHardware = 0;
    int16_t EndHardware = 0;
    EndPair<int16_t> EndHardwareNumber{};
    EndPair<int16_t> EndHardwareTable{};
    EndPair<float> HardwareRatio{};
    int16_t FixedFloorSideFlags = 0;
    int16_t FloorSideFlags = 0;
    int32_t MemberLoadHead = 0;
    int16_t EndNotchKind = 0;
    float EndNetArea = 0;  // cm2
    int16_t NotchesGiven = 0;
    EndPair<int16_t> HardwareToChoose{};
    EndPair<int16_t> SpliceAtAutoEnd{};
    int16_t Excluded = 0;
};

// A (timber kind, width) pair of the spans, with the number of spans that have it.
struct BeamSectionKind {
    int16_t TimberKind = 0;
    int16_t Width = 0;  // mm
    int16_t Count = 0;
};
constexpr int kBeamUpgradeLimit = 12;

struct BeamDesignTables {
    // Per level 0-8; entries 0 to count - 1 are in use. The storage grows as records are
    // appended (AppendSpanRecord, AppendDesignBeam), never past entry kDesignRecordLimit.
    core::Indexed<core::List<BeamSpanRecord>, 0, 8> BeamSpanTable;
    core::Indexed<int16_t, 0, 8> BeamSpanCount;
    core::Indexed<core::List<DesignBeamRecord>, 0, 8> DesignBeamTable;
    core::Indexed<int16_t, 0, 8> DesignBeamCount;

    // Largest number, over the levels, of design beams plus the level's sills and dummy roof
    // beams; the floor divisions size work arrays from it.
    int16_t MaxDesignLinesPerLevel = 0;
    // -1 when some beam end asks for the automatic choice of joint hardware.
    int16_t JointHardwareChoiceRequested = 0;
    // Joint hardware taken into the beam check; cleared per level off the allowable-stress route.
    int16_t JointHardwareInUse = 0;

    // The positive entries of the general items' beam material sequence in their order: the
    // default timber kind of beams first, then the kinds to step up to.
    std::array<int16_t, kBeamUpgradeLimit> BeamUpgradeList{};
    int16_t BeamUpgradeCount = 0;
    // The distinct (timber kind, width) pairs of the spans, most frequent first; the list grows
    // with the sections found.
    std::vector<BeamSectionKind> BeamSectionKinds;
    int16_t BeamSectionKindCount = 0;
};

BeamDesignTables& beamDesign();
// Empty beam design tables, as before the first calculation.
void ResetBeamDesign();

// Sets both counts of every level to 0 (the records' storage is kept).
void ClearDesignRecordCounts();
// Appends an empty record to the level's table and returns its entry, or -1 when the level
// already holds entries 0..kDesignRecordLimit (nothing is written then).
int16_t AppendSpanRecord(int16_t level);
int16_t AppendDesignBeam(int16_t level);

// Ends of the source member of span record `entry` of the level: the beam, bearing wall or
// wall named by SourceTable and SourceIndex. A span of any other source shows the
// internal-error box 800 and leaves the outputs unchanged.
void GetSpanSourceEnds(int16_t level, int16_t entry, int16_t& startX, int16_t& startY,
                       int16_t& endX, int16_t& endY);

}  // namespace calc
