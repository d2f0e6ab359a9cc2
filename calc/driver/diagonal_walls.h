#pragma once
// Diagonal walls replaced by axis-parallel members and dummy columns, and the correction loads
// of the dummy columns.
// The replacement of diagonal walls and the dummy-column correction are not built yet and
// raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Sets DiagonalWallsPresent and StoreyHasDiagonalWalls from the walls and bearing walls of
// the storeys; without diagonal walls returns 0 and writes nothing, otherwise replaces them
// and answers the number of diagonal members left unreplaced.
int16_t TransformDiagonalWalls();
// Moves the loads the dummy columns of the storey received onto their supports as correction loads.
void DummyColumnCorrection(int16_t storey);
// Clears the correction loads of every column and beam and the additional loads of dummy columns.
void ClearCorrectionLoads();

}  // namespace calc
