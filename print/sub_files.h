#pragma once
// The main program's side of the file link with the sub program: the paths of the linked files
// in their stored and working forms, whether a linked result file can be printed, and which
// timber species the sub program's members use.
//
// The sub program's result file (*.J2O, CP932 lines) holds its data part, then, after a line
// beginning "::", the body: text lines of the report (one leading blank, then the line with
// the report engine's markup), ";P" block ends, the table marks ";Tstart-部材" (secondary
// members), ";Tstart-基礎", ";Tstart-地中梁", ";Tstart-土台" (foundation, ground beams,
// sills), ";Tstart-除外" (the notice of members the run did not design, standing alone when no
// table of the ground side, or none at all, holds it) and ";Tend", figure lines ";F-<name> n1 n2
// ...", and, from the next line beginning with ":", sections again (":USEBUZAI"). A table mark
// counts only when the whole line is the mark.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/checked_table.h"
#include "core/line_ends.h"
#include "datafile/sub_file_path.h"

namespace print {

// One path helper for the whole program (the project-file writer stores with mode 2).
using datafile::NameAsOnDisk;
using datafile::SubFilePath;

// States of a result file's body: outside a table, and inside the table of members left out
// and the secondary-member, foundation, ground-beam and sill tables.
constexpr int16_t kSubStateNone = 0;
constexpr int16_t kSubStateLeftOut = 5;
constexpr int16_t kSubStateMembers = 10;
constexpr int16_t kSubStateFoundation = 20;
constexpr int16_t kSubStateGroundBeam = 30;
constexpr int16_t kSubStateSill = 40;

// The table state a ";T" line sets: the state of a ";Tstart-" mark, kSubStateNone for a line
// beginning ";Tend", -1 for any other line.
int16_t SubTableState(const std::string& line);

struct SubProgramLink {
    // The foundation kind the last ScanSubProgramResult found: 0 none, 1 strip footing, 2 mat.
    int16_t SubResultFoundationKind = 0;
};
SubProgramLink& subProgramLink();

// A linked file's path completed with the project's folder when it is relative.
std::string LinkedFilePath(const std::string& path);
// A linked file in its working form: the data extension ".J2D" (any case) becomes ".J2O",
// and a relative path is completed with the project's folder. Empty for an empty entry.
std::string SubResultPath(const std::string& entry);

// Status of a linked file (kind 1 secondary members, 2 foundation, 3 N-value results of another
// project, 4 calculation output of another project): 0 usable, 1 no data file, 2 no result
// companion, 3 no usable results, 4 older version, 5 newer version, 6 the data file and 7 its
// result companion there but no regular file (a folder, FIFO or device), 16 other foundation
// kind.
// For kinds 1 and 2 the path is the sub program's data file (*.J2D), for 3 and 4 a project
// file (*.Jdt), a relative one below the project's folder; the companion has the extension ".J2O",
// ".JDN" or ".JDO" and is found without regard to letter case. Versions of kind 4 compare by their
// numbers (8.9 is older than 8.12).
int16_t SubFileStatus(int16_t kind, const std::string& dataFile);

// Flags of a result file's body: 1 a secondary-member table, 2 a foundation, ground-beam or
// sill table, 4 a table of members left out. Sets
// SubResultFoundationKind from the body's lines that name the "地業". A file that cannot be read
// gives the flags found so far.
int16_t ScanSubProgramResult(const std::string& path);

// A linked file read line by line, found without regard to letter case: whatever the file's
// size, only the line being read is held. Lines are CP932 on disk and UTF-8 here; they end as
// the file's first line end has them (core::LineEndFormOf: CR LF, LF alone or CR alone), so in
// a CR LF file a lone CR or LF is a character of its line. A line of more than kMaxLinkedLineBytes
// is no line of these files: the reading stops there, as it does when the file cannot be read, and
// Error() tells why. The programs' own work files that are read a page at a time (the report
// viewers' files) are read through it too, each page from the place Offset() gave for its first
// line.
class LinkedFileReader {
  public:
    static constexpr size_t kMaxLinkedLineBytes = size_t{1} << 20;

    // Reading begins `start` bytes into the file (a place an earlier Offset() gave).
    explicit LinkedFileReader(const std::string& path, uint64_t start = 0);
    // False when there is no such file (a folder or another special file counts as none) or it
    // cannot be opened; Error() then tells why.
    bool Opened() const { return opened_; }
    // True when there is no such file (as Opened() false for a file that cannot be opened).
    bool Missing() const { return missing_; }
    // The next line; false at the end of the file or when the reading stopped.
    bool Next(std::string& line);
    // Why the file could not be read to its end; empty while nothing went wrong.
    const std::string& Error() const { return error_; }
    // The number of the line Next gave last, from 1 (counted from where the reading began).
    size_t LineNumber() const { return lineNumber_; }
    // The place in the file of the next line: the bytes read so far, line ends included.
    uint64_t Offset() const { return offset_; }

  private:
    std::ifstream in_;
    bool opened_ = false;
    bool missing_ = false;
    bool ended_ = false;
    std::string error_;
    std::string raw_;
    size_t lineNumber_ = 0;
    uint64_t offset_ = 0;
    core::LineEndForm form_ = core::LineEndForm::CrLf;
};
// The version text of a calculation output's header; empty when the file cannot be read or
// has none.
std::string OutputFileVersion(const std::string& path);

// Whether the result file `resultFile` was calculated from the data `dataFile` holds as saved
// now. Both programs write the data they calculated at the head of their result file (the lines
// before the first line beginning "::", and for the main program the outside detail program's
// section at its end). A main program's project (a data file "*.Jdt", an output "*.JDO") is
// compared by what the two hold: each is read as a project is read and written as a save
// writes it (datafile::ProjectDataAsWritten), so an older format, another release's file or
// other number forms and spacing are the same data; a head the reader refuses is compared by
// its lines. The sub program's files are compared line by line, whatever ends a line, a line of
// numbers only by its numbers' values; the third line is passed over (it names the program
// release that wrote the file, or "Check Mode"). False when they differ, when the result file
// has no such head, and when either cannot be read to its end: results whose data cannot be
// shown to be the file's are not taken as its results.
bool ResultsMatchData(const std::string& resultFile, const std::string& dataFile);
// The text that tells results older than their data: the result file, the data file, and what
// to do: open the data file in `program` ("主プログラム" or "副プログラム"), calculate it again and
// save it.
std::string StaleResultsText(const std::string& resultFile, const std::string& dataFile,
                             const std::string& program);

// Sets flags(i) := -1 for each timber kind i of TimberStrengthTable that the members of the
// result file SubProgramFiles(kind - 1) (kind 1 or 2) use: a species counts when its use flag
// in ":USEBUZAI" is non-zero and its name in ":ORYOKUDO", trimmed, equals the kind's name,
// trimmed. Nothing is marked when the file or its use flags cannot be read; a file that is
// there but damaged (use flags that are no 32-bit integers or too many of them, a line beyond
// any real length) is passed over with a Warning line of the message log naming it.
void ReadSubProgramMembers(int16_t kind, core::Indexed<int16_t, 1, 12>& flags);

// Lets the calculation's marking of used timber kinds read the sub program's two result files.
void InstallSubProgramLink();

}  // namespace print
