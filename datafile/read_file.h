#pragma once
// Reading a project data file, a template or an old data file into the model: the header and
// version checks, the sections, and the conversion of older data to the current form and to
// SI units.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/old_check_beam.h"

namespace core {
struct GeneralItems;
}

namespace datafile {

class DataRead;
class FileChannel;
struct ProjectTarget;

// The line end of the data files, also between the lines of a message text.
inline constexpr const char* kCrLf = "\r\n";

struct FileHeader {
    std::string firstLine;
    std::string headerText;   // line 1 when it begins with "Z02", else 10 blanks
    std::string versionText;  // trimmed, after the fix-up of the early 4.83 texts
    int16_t gridCount = 31;
    int16_t templateFlag = 0;
    int16_t braceFlag = 0;  // kept as given when the flag character is neither "0" nor "1"
};

// The bytes of a project file (data file, template or old data file) as the file at `path`
// holds them, read through the bounded regular-file reader: a FIFO, folder or device is refused
// at once, a file beyond platform::kMaxOutsideFileBytes before it is read. False after a
// warning box that names the file and the reason.
bool ReadProjectBytes(const std::string& path, std::string& bytes);

// The grid count a file's first line gives: its characters 4 and 5 when it begins with "Z02",
// 31 for the files without that line.
int16_t HeadLineGridCount(const std::string& firstLine);

// Reads the first lines of a file. 0 when read; -1 when the file cannot be read or ends before
// its version line (a warning box with the error and the file has been shown).
int16_t ReadFileHeader(const std::string& path, FileHeader& header);
// The same on a file's text in memory (UTF-8), `path` naming the file; `error` receives the
// message instead of a box. A flag character other than "0" or "1" shows the internal-error box
// 368 with the file and the reason, and the header is read on.
int16_t ParseFileHeader(const std::string& text, const std::string& path, FileHeader& header,
                        std::string& error);

// Reads the file at `path` into a model that ResetToDefaults has just reset. 0 when read, -1
// when refused: a message has been shown and the model is the reset model (with the header's
// fields when the body was refused).
int16_t ReadDataFile(const std::string& path);
// The same on the file's bytes (CP932), `path` naming it in the messages.
int16_t ReadDataBytes(const std::string& bytes, const std::string& path);

// Older data to SI, in the project a read filled or in the open project: `siFile` false
// converts engineering units (timber strengths, soil bearing) and scales the loads; `scaleSi`
// scales the loads of early SI files.
void ConvertUnits(const ProjectTarget& project, bool siFile, bool scaleSi);
void ConvertUnits(bool siFile, bool scaleSi);
// A torsion rule other than 0, 1, 2 and 256 becomes 0; the route switches follow it (of `g`,
// or of the open project).
void CheckTorsionRule(core::GeneralItems& g);
void CheckTorsionRule();
// The read warnings of the data in memory (SectionState::ReadWarnings), one message-log line
// each: after a file is read, and at the start of each calculation of it.
void LogReadWarnings();
// "ファイルの書式が不正です。" with the path.
void ShowBadFormat(const std::string& path);

// The reset of the whole model: run by every open of a file that is read, and by ReadDataBytes
// after refusing a file whose sections it had begun to read. ResetToDefaults unless replaced.
std::function<void()>& modelReset();
// What a new project, or the open of a file read whole, drops of the project before besides its
// model (the program's: the results of its calculation, the drawing under its plan, its message
// log). A refused file drops nothing. Empty unless the program installs it.
std::function<void()>& projectDrop();

// Every open of a project file goes through here: the file at `path` read whole
// (ReadProjectBytes) and its header checked; then the model reset (modelReset, or
// ResetToDefaults when none is installed) and the body read into it; once the body is read,
// the rest of the project before dropped (projectDrop). An empty path resets and drops only (a
// new project) and gives 0. 0 when the file was read; -1 when it was refused, after a box
// naming the file and the reason, and the open project is as it was: its model, path and
// changed flag (a fault found in the body puts back the model kept before the reset), the
// results of its calculation and its message log.
int16_t ResetAndReadDataFile(const std::string& path);
// Reads the project file at `path` as an open reads it, without a box, and lets `look` see the
// model it gave; then the open project is put back as it was (its model, path and changed
// flag, its windows, the results of its calculation and its log). False, without calling
// `look`, for a file an open would refuse.
bool ReadProjectAside(const std::string& path, const std::function<void()>& look);

// Runs `read` on the project file `bytes` (CP932; `path` names it) on a read of its own (a
// channel past the header lines, with the header's work), with a model of their own as an open
// reads a file into (the header checked and taken), the open project set aside and put back
// whatever happens and no box shown. The refusal as the box of an open says it, naming the file:
// the header's, or that of what `read` threw (a section's, SectionReadError, with its line and
// why); nothing when `read` returned.
std::optional<std::string> ReadWithFileAside(const std::string& bytes, const std::string& path,
                                             const std::function<void(DataRead&)>& read);

// The data a project file holds, as this program writes them: the file's bytes (CP932; `path`
// names the file, and its folder is the project's for the paths the file links to) read as an
// open reads a project, but into a model of their own, then written in the current format as
// a save writes it (":TMLRUN" included, the members in the order a save and a calculation give
// them, none of a level no storey uses). Two files
// that give the same text hold the same data, however each was written (an older format,
// another release, other number forms or spacing). The open project is set aside meanwhile and
// put back as it was whatever happens: its model, the data file's state and sections, the
// program's state; no box is shown and no window is touched. False when the reader refuses
// the bytes.
bool ProjectDataAsWritten(const std::string& bytes, const std::string& path, std::string& text);

// What reading needs of the beam design, which sits above the data file: the conversion of
// the member-check registrations of files older than "Version 4.833e" into current ones, once
// the whole file is read. The program installs the design's conversion at start-up. Without
// it a file with such registrations is refused rather than read without them.
struct BeamDesignHooks {
    std::function<void(const std::vector<core::OldCheckBeamRecord>& entries)> convertOldCheckBeams;
};
BeamDesignHooks& beamDesignHooks();
void ResetBeamDesignHooks();

}  // namespace datafile
