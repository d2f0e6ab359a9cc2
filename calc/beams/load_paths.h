#pragma once
// The load-path records: each load a member receives (a wall weight at a node, a share of a
// floor, a reaction of a beam) as one record chained to its receiver, so that the vertical
// load takedown and the reports can follow what a column or beam carries.
#include <array>
#include <cstdint>
#include <string>

#include "core/checked_table.h"

namespace calc {

// Six load cases per set.
using SixLoads = std::array<float, 6>;

// Source codes of the records of wall weights at a node.
inline constexpr int16_t kOuterWallSource = 6;
inline constexpr int16_t kInnerWallSource = 7;

struct LoadPathRecord {
    int16_t SourceCode = 0;  // what the load is (kOuterWallSource, kInnerWallSource, ...)
    // First and second quantity of the source (tributary area or length, the wall's two
    // parts); for the transfers (9, 11, 12) and uplift (32) the grid X and Y of the other node.
    float MeasureA = 0;
    float MeasureB = 0;
    // Unit load of the source per case (N/m2 or N/m); for the hand-overs 11 and 12 the load
    // handed on. Shown by the load listings, never summed into a member's force.
    SixLoads UnitLoads{};
    // What the record adds to the receiver's own vertical force per case, N.
    SixLoads Loads{};
    int32_t Next = -1;  // next record of the same receiver, -1 the last
    std::string Name;   // name of a named load (48, 49), else empty
};

// Receiver ids: below 13000 a column entry of the level, 13000..25999 a beam entry id - 13000 of
// the level, 26000 and above a column entry id - 26000 of level - 4.
constexpr int32_t kBeamReceiverBase = 13000;
constexpr int32_t kRoofColumnReceiverBase = 26000;
// Records the list grows by when it is full.
constexpr int32_t kLoadPathStep = 10000;

struct LoadPathTables {
    core::List<LoadPathRecord> LoadPathList;
    int32_t LoadPathCount = 0;
    int32_t LoadPathCapacity = 0;
};

LoadPathTables& loadPaths();
// Empty list, no capacity.
void ResetLoadPathList();

// Appends one record and links it at the end of the receiver's chain (its head is set when it
// had none). A receiver that does not exist is an out-of-range subscript.
void AddLoadPathRecord(int16_t level, int32_t receiver, int16_t flag, int16_t sourceCode,
                       float measureA, float measureB, const SixLoads& unitLoads,
                       const SixLoads& loads, const std::string& name);

}  // namespace calc
