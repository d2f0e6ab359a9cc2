#pragma once
// The stress and deflection part of a beam block of section 3.3.2: the lines that follow the
// text beside the beam figure. The beam design (calc::currentBeamBlock(), filled by the beam
// check for the beam being printed) supplies every value; these writers only format them into
// the figure-text list of the line engine, each ended line counting one in the block's line
// count.
//
// Both return 1 when a printed bending or shear ratio exceeds 1.0, else 0; endNgFlags[end]
// (0 the start "L", 1 the end "R") is OR-ed with that end's end-shear check results.
#include <array>
#include <cstdint>
#include <vector>

namespace report {

// Check cases 0..6: a set flag shows the deflection column and lines of that case.
using BeamCheckCaseFlags = std::array<int16_t, 7>;
using BeamEndNgFlags = std::array<int16_t, 2>;

// Simple mode: per printed check case the allowable stresses, a table of the loads with their
// moments, end shears and deflections, then the checks.
int16_t BeamStressCheckBlock(const BeamCheckCaseFlags& checkCaseFlags, BeamEndNgFlags& endNgFlags);

// Detailed mode: one row per load and load case with the moments at the flagged point-load
// positions (pointLoadPositions, indexed by grid line along the beam, 0..MaxGrid), the totals,
// the load combinations and the checks; mLoads non-zero when a bearing wall stands on the beam.
// In printer mode a table too wide for the page is set in a smaller font.
int16_t BeamLoadCaseTable(const std::vector<int16_t>& pointLoadPositions,
                          const BeamCheckCaseFlags& checkCaseFlags, int16_t mLoads,
                          BeamEndNgFlags& endNgFlags);

}  // namespace report
