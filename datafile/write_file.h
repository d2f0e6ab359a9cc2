#pragma once
// Writing the data part of a project file: the three header lines and every section of the
// section order through its writer, in the current version or an older one, for data files
// and templates.
#include <cstdint>
#include <string>

namespace datafile {

class FileChannel;

constexpr int16_t kDataKind = 0;
constexpr int16_t kTemplateKind = 1;
constexpr const char* kProgramLine = "ProgVer 8.14 r01";
constexpr const char* kCheckModeLine = "Check Mode";

// Set while a check run writes its files; their third line is then "Check Mode".
bool& checkMode();

// The 10-character header line: "Z02", the grid-count code, "0", flag "0", unit "S", the kind
// letter ("T" template, "D" data) and the format digit "3".
std::string BuildHeaderLine(int16_t gridCount, int16_t kind);

// Writes the header lines and the sections onto `ch`. `gridLimit` 0 writes the
// current grid; otherwise the members beyond that many grid lines are removed from the model
// first. Sets DataVersionText and WriteGridCount. ":TMLRUN" is left to the caller.
void WriteDataSections(FileChannel& ch, int16_t kind, const std::string& versionText,
                       int16_t gridLimit);

// Removes from the model every member that uses a grid line at or beyond `limit`, together with
// the floor cells, floor panels, outline segments, axis bends and member-check entries that
// reach so far. A removed record is replaced by the last record of its table. True when
// anything was removed or cleared.
bool RemoveMembersBeyondGrid(int16_t limit);

// The whole data part of a data file in memory (UTF-8), ":TMLRUN" included: what a save
// writes. For tests, the benchmark and the output file.
std::string DataFileText(int16_t kind, const std::string& versionText, int16_t gridLimit);

// The data part a save in the current format would write now, ":TMLRUN" included, without
// the save's tidying of the model (sorting, clearing unused levels), which it leaves as it is:
// for telling whether something changed the data (a table only put in another order counts as
// a change). The writing's own state (the version and grid count written) is left as it was.
std::string CurrentDataText();

}  // namespace datafile
