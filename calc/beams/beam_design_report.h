#pragma once
// The beam design section of the report: the check conditions and, level by level, one
// box-drawn table with a row per design beam (grid position, timber kind, section, bending,
// shear and deflection ratios, the bending ratio under a bearing wall, the end-hardware ratios
// when joint hardware is checked, and the judgement). Ratios above the user's limits are red.
// In file mode the section also logs failed beams and beams over the limits, feeds the
// top-ratio lists and writes the beams with the largest ratios into the large-ratio file.
// Printer runs also print one beam framing plan per member plane.
#include <array>
#include <cstdint>
#include <string>

namespace calc {

// Report section "3.3. 梁・桁・胴差の設計" with "3.3.1. 梁・桁・胴差の設計（一覧）".
void PrintBeamDesignSummary();

// Fills the two row lines (already reset to the empty row) of design beam `entry` of `level`.
// stops: byte positions (from 1) of the cells, entry 0 unused; hardwareStops: those of the
// hardware cells of the start (L) and the end (R); judgementStop: that of the judgement cell;
// twoLine: long-term ratios above, short-term ratios below; ratioWidth: 4 or 8. Returns 1
// when a ratio cell is red against the user's limits, else 0.
int16_t BuildBeamSummaryRow(int16_t level, int16_t entry, const std::array<int16_t, 14>& stops,
                            const std::array<int16_t, 2>& hardwareStops, int16_t judgementStop,
                            std::string& row1, std::string& row2, bool twoLine,
                            int16_t ratioWidth);

// Adds design beam `entry` of `level` to the first three top-ratio lists (bending, shear,
// deflection), with the entry as member number.
void FeedBeamTopRatios(int16_t level, int16_t entry);

// Printer runs: one beam framing plan per member plane that has design beams, each under its
// heading. Does nothing in file mode.
void PrintFramingPlanHeading();

}  // namespace calc
