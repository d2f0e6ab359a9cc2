#pragma once
// The floor-diaphragm check of every storey (RunDiaphragmCheck in floor_checks.h runs it): the
// frame lines of each plane, its regions of equal unit shear strength, the weakest section and
// allowable shear Qa of every band between consecutive frame lines, the spans and, without the
// pull-out calculation, the chord tension TN1 = 1/2 x Max(dQa) x l. Results in diaphragmTables().
#include <cstdint>

namespace calc {

struct DiaphragmGridState;

// Index of the wall-line group whose lines bound the floor diaphragms.
constexpr int kDiaphragmWallGroup = 2;

// First and last grid line of the diaphragm group for (storey, line direction); a storey beyond
// the wall-line tables raises the run-time subscript error.
int16_t DiaphragmFirstLine(int16_t storey, int16_t lineDirection);
int16_t DiaphragmLastLine(int16_t storey, int16_t lineDirection);
// Whether the diaphragm group's wall-line flag of the grid line is set (false off the table).
bool DiaphragmWallLineSet(int16_t storey, int16_t lineDirection, int16_t line);

// The frame lines of the storey (both directions) and its regions, on the cell strengths of
// `grid` built for the storey; numbers the regions of its cells.
void BuildFrameLinesAndRegions(DiaphragmGridState& grid, int16_t storey);
// ComputeBandCapacity for every band of the storey in both load directions.
void ComputeUnitShearCapacities(const DiaphragmGridState& grid, int16_t storey);
// One band: (x0, y0)-(x1, y1) the rectangle of grid indices it covers; the band is identified
// by y0 (direction 0) or x0 (direction 1). Any other direction does nothing.
void ComputeBandCapacity(const DiaphragmGridState& grid, int16_t storey, int16_t direction,
                         int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Spans of the storey's bands and, with the pull-out calculation off, their TN1.
void ComputeSpansAndJointForces(int16_t storey);
// The splice joints of the diaphragm line pairs for the calculation output file.
void CollectDiaphragmJointResults();

}  // namespace calc
