#pragma once
// The force tables of the floor-diaphragm report: per storey, case, load direction and sense
// the force each frame line carries, the weights and loads between the lines, the allowable
// shear Qa of each band and the shears at both ends of the band with their verdicts; with the
// pull-out calculation also the corrected moments Mf with the joint tension TN1 and its
// hardware.
#include <cstdint>
#include <string>

namespace calc {

// The sub-section "2. 水平構面の負担水平力に対する検定" after the prefix ("2.6.").
void PrintDiaphragmLoadSection(const std::string& sectionPrefix);
// The four tables (both directions and senses) of one storey and case (seismic 1, wind 0).
void PrintDiaphragmLoadTable(int16_t storey, int16_t seismic);
// The corrected-moment table of one storey, both directions.
void PrintCorrectedMomentTable(int16_t storey);

}  // namespace calc
