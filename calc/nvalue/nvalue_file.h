#pragma once
// The N-value result file <data>.JDN: the complete project data, a line "::", the ":TMLRUN"
// part when the project has one, then the N-value sections (":nSection" followed by 10 run
// settings, 11 column-end records, 20..22 the frames of the three report tables, 30 the
// report text). CP932 with CR LF, numbers in the project file's number form.
//
// The file is read back for two purposes: to print the N-value report of a linked N-value
// project inside a project's printed report, and to tell the print dialog whether a file
// holds N-value data and of which format.
#include <cstdint>
#include <string>
#include <vector>

namespace datafile {
class FileChannel;
}  // namespace datafile

namespace calc {

// Format number of the files written now.
constexpr int16_t kNValueFileFormat = 100;

// Writes driver().NValueResultPath as a whole (file mode, after the report of a run). The
// previous file is replaced only once the new one is complete. False, with a message box,
// when it could not be written.
bool WriteNValueFile();
// Its two writers of the N-value sections, onto the write channel they are handed.
void WriteNValueRecordSections(datafile::FileChannel& ch);
void WriteNValueTableSections(datafile::FileChannel& ch);

// Prints the N-value report held in the .JDN of the third sub-program file inside a printed
// report; `chapter` is the packed section number its chapter head prints (0 none).
void PrintNValueReportFromFile(int16_t chapter);

// Section readers: `lines` the lines after "::", `key` the index of the section's key line,
// `last` the index of its last line.
void ReadNValueSettingsSection(const std::vector<std::string>& lines, int32_t key, int32_t last);
void ReadColumnEndSection(const std::vector<std::string>& lines, int32_t key, int32_t last);
// `table` 0 the N-value table, 1 the carried pull-out table, 2 the total pull-out table.
void ReadNValueTableSection(const std::vector<std::string>& lines, int32_t key, int32_t last,
                            int16_t table);
void PrintNValueTextSection(const std::vector<std::string>& lines, int32_t key, int32_t last);

// The format number of the file's run settings (100 for files written now), or -1 when the
// file holds no N-value data or cannot be read.
int16_t CheckNValueFile(const std::string& path);

}  // namespace calc
