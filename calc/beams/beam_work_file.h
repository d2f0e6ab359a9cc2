#pragma once
// The beam work file "PRINTU.TMP" of the work folder (core::WorkFilesFolder): after every design
// pass each design beam is checked once more, its results go into its design record with the check
// flags, and its results are written as a group of 13 lines under the head line of its level. The
// output file copies the work file unchanged; the beam results CSV reads it back from there.
//
// Layout: for each level 0..8 a head line ":WHARI<code>" (code 0..4, 11..14 as the project
// data file numbers levels), a line with the level's design-beam count, then per beam:
//   1  end grid indices (I)
//   2  timber kind, kind word, log, floor-side flags, notch kinds and depth (I); notch area,
//      added loads, span, width, depth (R)
//   3  strengths and section properties (R), the check flags (I), three zeros
//   4  per end: hardware code (I), shear, capacity, tension, capacity, ratio, 0 (R)
//   5-10 the design cases 0, 1, 2, 4, 5 and 6: 24 R each
//   11 the floor-load breakdown: 16 R, then 18 G
//   12, 13 empty
// Items: I " 5 " / "-5 "; R a blank, up to seven decimals with at least one, a blank; G the
// general single form (datafile::PrintFormGeneralSingle).
#include <cstdint>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"

namespace calc {

// Bits of DesignBeamRecord::CheckFlags.
namespace beam_check_flag {
constexpr int16_t kRatioExceeded = 1;      // a largest bending, shear or deflection ratio > 1.0
constexpr int16_t kHardwareRatio = 2;      // the combined hardware ratio of an end > 1.0
constexpr int16_t kHardwareMinDepth = 4;   // shallower than an end hardware allows
constexpr int16_t kHardwareMaxDepth = 8;   // deeper than an end hardware allows
constexpr int16_t kTimberMinDepth = 0x10;  // shallower than its timber kind allows
constexpr int16_t kTimberMaxDepth = 0x20;  // deeper than its timber kind allows
}  // namespace beam_check_flag

// "PRINTU.TMP" in the work folder.
std::string BeamWorkFilePath();

// Copies the results of the beam just checked (the current beam block) into its design record
// and sets the record's check flags.
void StoreBeamResults(DesignBeamRecord& r);

// The head line of a level's block: ":WHARI" and the level's code.
std::string BeamWorkFileHead(int16_t level);
// The 13 lines of the beam just checked, whose results StoreBeamResults put into `r`.
std::vector<std::string> BeamWorkFileLines(const DesignBeamRecord& r);

}  // namespace calc
