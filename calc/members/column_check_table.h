#pragma once
// The column-check table of the report: every live column of every storey run through
// DesignColumn and summarised in one box-drawn row group. Ratios above the user's limits are
// marked red, each column is judged OK or NG (against 1.0), failed columns and columns over the
// limits are logged, and in file mode the table also feeds the top-ratio lists, writes the list
// of the columns with the largest ratios into the large-ratio file and one result record per
// column into the result records file.
#include <array>
#include <cstdint>
#include <string>

namespace calc {

// The seven fixed lines of the table: 0 top border, 1..3 head lines, 4 the separator before
// each column, 5 the empty row (its "~Z" pairs keep the red-mark places), 6 the bottom border.
using ColumnTableLines = std::array<std::string, 7>;
ColumnTableLines ColumnCheckTemplate();
// Byte positions (from 1) of the twelve cells in a row; entry 0 unused.
using ColumnTableStops = std::array<int16_t, 13>;
const ColumnTableStops& ColumnCheckStops();
// Rows 1..4 of one column (entry 0 unused).
using ColumnTableRows = std::array<std::string, 5>;

// The report section "3.2. 柱の設計" with its list "3.2.1. 柱の設計（一覧）".
void ColumnCheckTable();

struct CurrentColumnBlock;

// The row that takes the lower entries of the two-line cells for the column of block `b`: 3
// when only the leeward-y moment is shown, else 2.
int16_t ColumnSecondRow(const CurrentColumnBlock& b);

// Fills rows 1..4 (already reset to the empty row) from `b`, the block DesignColumn returned for
// column `entry` of `storey`. ngFlag: 1 NG, 0 OK; bearingMax: the largest bearing ratio when
// the bearing check applies, else 0. Returns 1 when a ratio cell is red against the user's
// limits.
int16_t FillColumnCheckRows(const CurrentColumnBlock& b, int16_t storey, int16_t entry,
                            const ColumnTableStops& stops, ColumnTableRows& rows, int16_t secondRow,
                            bool anyBucklingLength, int16_t& ngFlag, float& bearingMax);

// Feeds the four top-ratio lists with the column of block `b` under `entry`.
void AddColumnTopRatios(const CurrentColumnBlock& b, int16_t storey, int16_t entry);

}  // namespace calc
