#pragma once
// The data file as a whole: opening a file into a freshly reset model, saving with a backup of
// the previous file, copies into extra backup folders and the remembered last folder.
//
// A save never leaves the name without a whole file: the data is written to a temporary file in
// the same folder (platform/replacing_write.h); the previous file is copied to <name>.BAK, and
// only then does the new one take the previous one's place in one rename. A target that is not
// a regular file, or a project text beyond what the reader opens, is refused before anything
// is written.
#include <cstdint>
#include <string>

namespace datafile {

// Reset, then read `path` ("" for a new project); the caption follows; with `showWindows` the
// input windows the settings ask for are opened. A file that cannot be read at all (missing,
// not a regular file, too large) is refused with a box naming it and the reason, and nothing
// changes: the open project, its caption and its windows stay as they were.
void OpenDataFile(const std::string& path, bool showWindows);

// Saves the model. `path` gets ".Jdt" (".Jtl" for a template) when it holds no "." at all.
// kind 1 template, 0 data. `gridLimit` 0 for the current grid, else the grid lines of an older
// format. The outcome is in projectFile().SaveSucceeded. A data file saved in the current
// format becomes the project's file and the project counts as saved. One saved in an older
// version, which cannot hold everything, is a copy: the project keeps its name, its version and
// its modified mark, and the members a smaller grid cannot hold stay in the project.
void SaveDataToPath(std::string& path, int16_t kind, const std::string& versionText,
                    bool copyToBackups, int16_t gridLimit);
// <folder>\<file name without its extension>.BAK; the extension is taken from the file name
// only, so a "." in a folder name is not mistaken for one.
std::string BackupPath(const std::string& path);
// The backup of the sub program's data file: its whole name with ".BAK" added ("house.J2d"
// gives "house.J2d.BAK"). Designers give a project's two files one name ("house.Jdt" and
// "house.J2d"); the main program's backup is "house.BAK", so the sub program's keeps its
// extension and a save of either file never replaces the other's backup.
std::string SubBackupPath(const std::string& path);

void CopyToBackupFolders(const std::string& path);
// "LASTDIR.TDF" in the working folder: the folder of `path`, then an empty line. Nothing is
// written while no working folder is known.
void RememberLastFolder(const std::string& path);

// The text of a box about a file: the reason, then the file's name in quotes.
std::string NamedReason(const std::string& reason, const std::string& path);
// Why a save refuses a project whose file would be beyond the bound of the project reader.
std::string TooLargeToSaveText();

// Writes `bytes` to `nativePath` through a temporary file in the same folder that replaces
// the target only once it is complete (platform::WriteFileReplacing). False (and `error` set)
// when anything failed; the target is then as it was.
bool WriteFileReplacing(const std::string& nativePath, const std::string& bytes,
                        std::string& error);

}  // namespace datafile
