#pragma once
// The dummy-column correction ("ダミー柱補正"): the load a dummy column (a generated column of a
// storey, see diagonal_walls.h) received in the last takedown is moved, by the lever rule, onto
// the two nearest real supports along the walls that meet at it - columns of its storey or
// sills at a point where sills end - as correction loads that the next takedown takes up as
// point loads; the dummy column gets the negative of its load. The calculation sequence calls
// it storey by storey from the top and repeats the takedown after each call.
#include <array>
#include <cstdint>

namespace calc {

// The note of every column and sill that gave or received a correction.
extern const char* const kDummyColumnNote;

// Clears the correction loads and notes of every column and beam of levels 0-8, and the
// additional loads of the dummy columns.
void ClearCorrectionLoads();

// Corrects every dummy column of the storey's level. Columns are searched on that level,
// sills on the base level (LowestStorey - 1), where the sills lie and where the takedown takes
// their correction loads up. A dummy column whose search does not find exactly two supports
// (two columns, two sills, or one of each) keeps its load.
void DummyColumnCorrection(int16_t storey);

// The sills leaving grid point (x, y) of the level when a sill ends there: their BeamTable
// entries by side -X, +X, -Y, +Y (-1 for none) and their number. A side whose node code names
// no sill of the level shows the internal-error box 721-724 (by side) and counts as none.
struct SillsAtPoint {
    int16_t count = 0;
    std::array<int16_t, 4> entries{-1, -1, -1, -1};
};
SillsAtPoint FindSillsAtPoint(int16_t level, int16_t x, int16_t y);

// G, P, Pe and S of the column's total line (the first kind-100 line of its member-load chain),
// as singles; all 0 when it has none.
std::array<float, 4> GetColumnTotalLoads(int16_t level, int16_t entry);

}  // namespace calc
