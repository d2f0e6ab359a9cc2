#pragma once
// The N-value method applied to the flagged column ends of one frame line: the multiplier
// difference A of the bearing walls either side of the column, the coefficients B and L, the
// value N summed down from the top storey and the tension Tn; then the pull-out of columns
// standing on beams carried down to the columns below, the totals per column end, and the
// tie-down hardware chosen from the uplift. Forces in N.
#include <cstdint>

namespace calc {

// N values and tensions of the flagged records of one frame line (after its gathering); only
// on a line that carries a bearing wall.
void ComputeLineNValues(int16_t direction, int16_t line);
// Storeys counted for L at a column end, at least 1: in members mode the storeys above whose
// columns on the same line reach over the position, in building mode the storeys above whose
// outline still covers the node.
int16_t CountStoreysCarried(int16_t storey, int16_t direction, int16_t line, int16_t position);
// B x 100 of a column without a value of its own: 80 at an external corner, else 50.
int16_t DefaultCoefficientB(int16_t cornerFlag);
float LookUpCoefficientL(int16_t storeysCarried, int16_t cornerFlag);
// Tn of a column of the storey: by formula from the storey height when every height is given,
// else from the table of N.
float TensionFromNValue(int16_t storey, float nValue);
// Hands the tension of every column without a column below to the load takedown and records
// what arrives at each column from above.
void CarryPullOutForces();
// Totals and maxima of every record of one frame line.
void SumColumnEndTensions(int16_t direction, int16_t line);
// The hardware choice: uplift per column end, the tie-down kinds, and the results read back.
void ChooseColumnEndHardware();
void FillHardwareForces();
// Mode 0 the hardware codes, names and list flags; mode 1 the check status.
void ReadColumnEndHardware(int16_t mode);

// Load-path source code and name of a column's own pull-out.
constexpr int16_t kPullOutSource = 49;
inline constexpr const char* kPullOutName = "引き抜き力";

}  // namespace calc
