#pragma once
// The load take-down list of the CSV export: the load lines of the vertical-load tables
// (vertical_load_table.h), one row per line, the member's identification on the first row of
// its block, and a totals row under the sills and the columns of the level below the lowest
// storey.
#include <cstdint>
#include <string>
#include <vector>

namespace datafile {
class FileChannel;
}

namespace calc {

// Fields of a row of the list.
constexpr int kLoadCsvFields = 26;
using LoadCsvRow = std::vector<std::string>;

// Every section of every plane, top storey downwards.
void WriteLoadTakeDownList(datafile::FileChannel& csv);
// One section (table kind of vertical_load_table.h) of one level; nothing when the table has
// no member.
void WriteLoadTakeDownCsv(int16_t level, int16_t tableKind, datafile::FileChannel& csv);
// Fields 11-25 of one row per line of the chain from `head`, appended to `rows` (each row
// kLoadCsvFields fields, empty where nothing is written). Returns the number of rows added.
int32_t FillLoadCsvRows(int16_t level, int32_t head, const std::vector<int16_t>& sillNumbers,
                        std::vector<LoadCsvRow>& rows);
// A row as a line: every field trimmed, a field holding "," or a double quote quoted.
std::string LoadCsvLine(const LoadCsvRow& row);

}  // namespace calc
