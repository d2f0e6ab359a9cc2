#pragma once
// The result record of one checked column, written as 13 text lines into the ":WHASHIRA"
// section of its storey in the result records file ("PRINTT.TMP"), which the calculation output
// file takes over; and the column list of the CSV export, read back from the output file.
#include <cstdint>
#include <string>

namespace datafile {
class FileChannel;
}

namespace calc {

struct CurrentColumnBlock;

// The record of column `entry` of `storey` from `b`, the block DesignColumn returned for it, its
// column record and the tie-down hardware tables, with the table's
// judgement (1 NG, 0 OK), into the report run's result records file; nothing when that file is
// not open (a printer run).
void WriteColumnResultRecord(const CurrentColumnBlock& b, int16_t storey, int16_t entry,
                             int16_t judgement);

// The load name as a record line, as typed (a leading ":" too: the record's layout makes the
// line a text to every reader); line breaks become blanks.
std::string ColumnRecordLoadName(const std::string& name);

// One CSV row per column record of the calculation output file driver().ResultDataPath, the
// header line just before the first row; nothing when the file is missing, unreadable or holds
// no column.
void WriteColumnCsv(datafile::FileChannel& csv);
// The same from the text of an output file.
void WriteColumnCsvFromText(const std::string& text, datafile::FileChannel& csv);

}  // namespace calc
