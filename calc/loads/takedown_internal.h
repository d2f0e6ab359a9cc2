#pragma once
// Helpers the files of the vertical load takedown share.
#include <cstdint>
#include <string>

#include "calc/beams/load_paths.h"
#include "core/plan.h"

namespace calc::takedown_detail {

// Calls of one hand-over that are allowed before it counts as endless: a share that comes back
// undiminished (a beam end that rests on its own beam) would go round for ever. A ring of beams
// that hands on a shrinking share ends long before either bound.
constexpr int kMaxTransferDepth = 1000;
constexpr int kMaxTransferVisits = 100000;

// The state of one top-level hand-over (a line-load piece, a column's foot force).
struct TransferWalk {
    int depth = 0;
    int visits = 0;
    bool dropped = false;
    // True when one more step may be taken; false (and dropped set) once a bound is reached.
    bool Step() {
        if (depth >= kMaxTransferDepth || visits >= kMaxTransferVisits) {
            dropped = true;
            return false;
        }
        ++visits;
        return true;
    }
};

// Adds the Error line of a hand-over dropped at grid node (x, y) of the level and counts it.
void ReportEndlessTransfer(int16_t level, int16_t x, int16_t y, const std::string& what);

// The cell word of GridCellMap at quarter point (qx, qy) of the level.
inline int32_t TakedownCellWord(int16_t level, int qx, int qy) {
    return core::plan().GridCellMap(level, qx, qy);
}

// True when (qx, qy) lies on GridCellMap; a sill junction at the map's edge has no side beyond.
inline bool OnTakedownMap(int qx, int qy) {
    const int16_t last = core::plan().QuarterGridCapacity;
    return qx >= 0 && qy >= 0 && qx <= last && qy <= last;
}

// The beam entry of a member code that names a beam or sill (13000..25999), else -1.
int32_t BeamEntryOfCode(int32_t code);

// The same value in all six load cases.
SixLoads SameInAllCases(float value);
// True when the load counts as zero (0.0001 or less in magnitude).
bool CountsAsZero(float value);

// Calls fn(record) for each record of the chain that starts at head, in chain order.
template <class Fn>
void ForEachLoadPathRecord(int32_t head, Fn&& fn) {
    const auto& list = loadPaths().LoadPathList;
    for (int32_t i = head; i != -1; i = list[i].Next) fn(list[i]);
}

}  // namespace calc::takedown_detail
