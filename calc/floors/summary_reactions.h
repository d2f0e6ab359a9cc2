#pragma once
// Foundation reactions of an all-timber building: the load each support of the foundation
// (storey-1 column, strut on the foundation level, sill end) receives, with the totals the
// report and the base-slab design use (core::foundationReactions()). Every call works them out
// afresh from the same inputs, so the call of the calculation and the call of the output file
// agree.
#include <cstdint>

namespace datafile {
class FileChannel;
}  // namespace datafile

namespace calc {

// Works out the reactions; with `writeSections` non-zero also writes ":GAIYOU03050" (the
// reaction of every support node, kN) and ":GAIYOU03051" (per storey-1 column the short-term
// load with the wind and seismic wall-end forces, kN) into `out`, the write channel it is
// handed (nothing is written without one).
//
// A building that is not all timber, or has no storey-1 column, has no supports: every total
// is 0. Without any support node the shares are 0.
void WriteSummaryWallData(int16_t writeSections, datafile::FileChannel* out = nullptr);

}  // namespace calc
