#pragma once
// The N-value joint calculation of the two N-value calculation modes. Steps not built yet
// raise core::RunError "not implemented: <name>".

namespace calc {

// Refuses a building with diagonal walls (CalcAbort 1), otherwise runs the framing-plan check
// and, when it found no error, computes the N values and joint hardware of every column end.
void RunNValueCalculation();
// Writes the N-value result file and the N-value report.
void RunNValueOutput();

}  // namespace calc
