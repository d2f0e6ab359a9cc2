#pragma once
// The beam design section of the report: the check conditions and, level by level, one
// box-drawn table with a row per design beam (grid position, timber kind, section, bending,
// shear and deflection ratios, the bending ratio under a bearing wall, the end-hardware ratios
// when joint hardware is checked, and the judgement). Ratios above the user's limits are red.
// In file mode the section also logs failed beams and beams over the limits, feeds the
// top-ratio lists and writes the beams with the largest ratios into the large-ratio file.
// Printer runs also print one beam framing plan per member plane.
//
// Rows are built from a fixed empty row into which each cell text is written at its byte
// position (from 1, CP932 bytes, markup included), each text as long as the bytes it replaces.
#include <array>
#include <cstdint>
#include <string>

#include "calc/beams/design_records.h"

namespace calc {

// Byte positions of the cells of a beam table row; entry 0 unused.
using BeamTableStops = std::array<int16_t, 14>;

// Report section "3.3. 梁・桁・胴差の設計" with "3.3.1. 梁・桁・胴差の設計（一覧）".
void PrintBeamDesignSummary();

// Fills the two row lines (already reset to the empty row) of design beam `entry` of `level`.
// hardwareStops: the positions of the hardware cells of the start (L) and the end (R);
// judgementStop: that of the judgement cell; twoLine: long-term ratios above, short-term
// ratios below; ratioWidth: 4 or 8. Returns 1 when a ratio cell is red against the user's
// limits, else 0.
int16_t BuildBeamSummaryRow(int16_t level, int16_t entry, const BeamTableStops& stops,
                            const std::array<int16_t, 2>& hardwareStops, int16_t judgementStop,
                            std::string& row1, std::string& row2, bool twoLine, int16_t ratioWidth);

// Adds design beam `entry` of `level` to the first three top-ratio lists (bending, shear,
// deflection), with the entry as member number.
void FeedBeamTopRatios(int16_t level, int16_t entry);

// Printer runs: one beam framing plan per member plane that has design beams, each under its
// heading. Does nothing in file mode.
void PrintFramingPlanHeading();

// ---- what the beam tables share
// True when the long-term and short-term limits of bending, shear or deflection differ.
bool BeamTwoLineMode();
// True when the beam runs neither along X nor along Y.
bool BeamIsOblique(const DesignBeamRecord& r);
// The cells 通り, 符号 (an oblique beam's two ends over the two rows), 材種 and 梁幅 at stops
// 1 to 5; the timber kind and width cells are as wide as their columns.
void PutBeamIdentityCells(const DesignBeamRecord& r, const BeamTableStops& stops, std::string& row1,
                          std::string& row2);

}  // namespace calc
