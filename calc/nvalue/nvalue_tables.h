#pragma once
// What the N-value run keeps for its report, result file and elevation window: the settings
// it froze at its start, one record per column end and frame line, and the run's flags. They
// stand until the next N-value run (or a result-file read) replaces them.
#include <array>
#include <cstdint>
#include <string>

#include "core/checked_table.h"

namespace calc {

// Values of the plan and the general items as they stood when the run began, so that the
// report of a run never mixes in settings changed after it.
struct NValueRunSettings {
    int16_t CalcMode = 0;                     // 0x1000 building mode, 0x3000 members mode
    std::array<int16_t, 2> GridCount{};       // highest usable grid index in X and Y
    std::array<int16_t, 2> UsedGridExtent{};  // highest grid index + 1 used by members
    int16_t UsedGridExtentMax = 0;            // bound of the line and position loops
    int16_t ProprietaryBraceUsed = 0;         // as before this run's wall-multiplier check
    int16_t LowestStorey = 0;
    int16_t TopStorey = 0;
    int16_t ShowHardwareOnPlan = 0;          // "伏図に金物を表示"
    int16_t ShowHardwareInPullOutTable = 0;  // "引抜き表に金物を表示"
    // 0 the first-floor level, 1..4 the storey heights, m.
    core::Indexed<float, 0, 6> StoreyHeights;
    // (direction 0..1, grid index 0..GridCapacity).
    core::Table<int32_t, 2> GridSpacing;
    core::Table<std::string, 2> NValueGridNames;   // as typed
    core::Table<std::string, 2> NValueLineNames;   // without a leading "(...)" part, trimmed
    core::Table<std::string, 2> NValueLineLabels;  // the name, or "$X3$" for an unnamed line
};

// One column end seen from one frame line: record (0, x, s, y) for the line of constant X and
// (1, y, s, x) for the line of constant Y. Two-element values are per loading sense (0
// positive, 1 negative) unless noted; forces in N.
struct ColumnEndRecord {
    int16_t NValueFlag = 0;    // -1: the N value is computed here
    int16_t ListFlag = 0;      // -1: listed with its hardware
    int16_t ColumnIndex = 0;   // ColumnTable entry, -1 none
    int16_t EndingWall = 0;    // BearingWallTable entry whose second end lies here, -1 none
    int16_t StartingWall = 0;  // BearingWallTable entry whose first end lies here, -1 none
    int16_t CornerFlag = 0;    // -1 external corner column
    std::array<float, 2> MultiplierDifference{};  // A
    int16_t CoefficientB = 0;                     // B x 100
    float CoefficientL = 0;                       // L
    std::array<float, 2> NValue{};
    float MaxNValue = 0;
    std::array<float, 2> Tension{};         // Tn
    std::array<float, 2> CarriedTension{};  // pull-out arriving from above
    std::array<float, 2> TotalTension{};    // positive Tn plus the carried pull-out
    float MaxTotalTension = 0;
    int16_t StoreysCarried = 0;
    // The wall that starts here.
    int16_t WallOtherEnd = 0;
    std::array<float, 2> WallMultiplier{};
    float WallSheathing = 0;
    int16_t WallBracingSystem = 0;
    int16_t WallHighMultiplier = 0;  // x 10
    int16_t WallLowMultiplier = 0;   // x 10
    int16_t WallOrientation = 0;
    int16_t WallBracingCode = 0;
    // Per end: 0 the column head, 1 the base.
    std::array<int16_t, 2> HardwareCode{};
    std::array<int16_t, 2> HardwareStatus{};  // 1 too weak, -2 no kind strong enough, else 0
    std::array<std::string, 2> HardwareName;
};

// Bits of NValueTables::NValueDirections.
namespace nvalue_direction {
constexpr int16_t kAlongY = 1;  // a bearing wall lies on a Y grid line (direction index 1)
constexpr int16_t kAlongX = 2;  // a bearing wall lies on an X grid line (direction index 0)
}  // namespace nvalue_direction

struct NValueTables {
    NValueRunSettings Settings;
    int16_t NValueDirections = 0;  // nvalue_direction bits; 0 no valid member
    int16_t AllHeightsGiven = 0;   // -1: Tn by formula from the storey heights, 0: by table
    int16_t PullOutCarried = 0;    // -1: some column hands pull-out down to the members below
    // (direction, grid line 0..MaxGrid): -1 where a bearing wall lies on the line.
    core::Table<int16_t, 2> BearingWallLines;
    // (direction, grid line 0..MaxGrid, storey 0..4, position 0..MaxGrid).
    core::Table<ColumnEndRecord, 4> ColumnEndTable;

    // Frame length (m) that one elevation of the report fits across the page: computed by
    // the chapter head after a run, saved in and read back from the result file.
    float NValueFrameExtent = 0;
    // What the result-file reader keeps: the file's format number (0 for a file without one),
    // 1 while it processes the sections, and the stored frames of the three report tables
    // (first line, header end, separator line, last line; frame lines 0..20).
    int16_t NValueFormatNumber = 0;
    int16_t NValueFromFile = 0;
    std::array<std::array<int16_t, 4>, 3> NValueTableInfo{};
    std::array<std::array<std::string, 21>, 3> NValueTableLines;
};

NValueTables& nvalue();
// Empty tables and cleared settings.
void ResetNValueTables();

// The record of frame line `line` of direction d, storey s, at position k.
inline ColumnEndRecord& ColumnEnd(int d, int line, int s, int k) {
    return nvalue().ColumnEndTable(d, line, s, k);
}

}  // namespace calc
