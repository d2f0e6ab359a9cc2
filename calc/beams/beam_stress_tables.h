#pragma once
// The beam stress table (end shears and largest moment per load row) and the beam check-ratio
// table (shear ratios at both ends, bending ratio, creep deflection ratio of floor beams) of
// the report, over every design beam level by level.
#include <cstdint>

namespace calc {

// which: 0 the stress table "梁の応力表", 1 the ratio table "梁の検定比表". Printer runs
// print only the stress table.
void PrintBeamStressTables(int16_t which);

}  // namespace calc
