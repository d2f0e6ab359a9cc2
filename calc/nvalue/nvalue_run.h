#pragma once
// The N-value joint calculation of the two N-value calculation modes: it finds every column
// end that bearing walls pull on, frame line by frame line and storey by storey, and hands them
// to the arithmetic of column_end_tension.h. Its results live in nvalue() (nvalue_tables.h).
#include <cstdint>

namespace calc {

// The whole run. Refuses a building above four storeys or with diagonal walls (CalcAbort 1),
// otherwise runs the framing-plan check (its errors count in CalcAbort) and, when it found no
// error, computes the N values, tensions and tie-down hardware of every column end. A plan
// without a bearing wall on a grid line adds 1 to NValueErrorCount.
void RunNValueCalculation();

// Freezes the plan's and general items' values the run, report and result file read.
void TakeNValueSettings();
// Display names and table labels of the grid lines from the frozen typed names.
void DeriveNValueLineLabels();
// Allocates the column-end table and the bearing-wall line flags (all clear), sets
// AllHeightsGiven and flags every grid line that carries a bearing wall in some storey.
void PrepareNValueTables();
// AllHeightsGiven from the frozen storey heights.
void CheckStoreyHeightsGiven();
// Every frame line gathered and computed, the pull-out carried down, then the totals.
void ComputeColumnEndTensions();
// Gathers the columns and bearing walls of one frame line into its records, then computes its
// N values and tensions.
void ComputeFrameLineNValues(int16_t direction, int16_t line);
// The gathering alone.
void GatherFrameLine(int16_t direction, int16_t line);

}  // namespace calc
