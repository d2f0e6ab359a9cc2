#pragma once
// The sub program's data file (*.J2d; *.SUB of old versions): reset, read of every version the
// program knows with its conversions, write, save with one backup, and "LASTDIRs.TDF".
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace datafile {
class FileChannel;
}

namespace sub {

// Every general item to its default, the default rebar, concrete and species tables, an empty
// member table; untitled, "Version 6.10". The imported main-program path is kept.
void ResetSubData();
// The new data path: the windows are told (subWindowHooks), DataModified is cleared.
void SetCurrentDataPath(const std::string& path);
// Reset, read `path` when it is not empty and remember its folder, then the caption; with
// `openWindows` the input windows the settings ask for. A file that cannot be read or whose
// content is refused leaves the open data, its path and its changed mark as they were.
void OpenSubDataFile(const std::string& path, bool openWindows);
// A text of a file (a name, a version, a section key) as a box shows it: its first 40
// characters, and "…" when it goes on.
std::string ShownFileText(const std::string& text);
// Why a file could not be read, as the boxes say it; empty for None.
std::string FileReadRefusal(platform::FileReadFault fault);
// The whole file's bytes (found without regard to letter case) through the one bounded reader
// of regular files (platform::ReadRegularFile, platform::kMaxOutsideFileBytes): a folder, FIFO,
// device or a file beyond the bound is refused at once. False with the reason (FileReadRefusal)
// in `error`.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);
// 0 when the file was read, -1 when it was refused (the box names the file and the reason; the
// data is untouched) or is malformed (the data is then reset). Members of a kind code the
// program does not know are read as kind 0; one box names the file and them.
int16_t ReadSubDataFile(const std::string& path);
// The same from the file's bytes (CP932); `path` only names the file in the boxes.
int16_t ReadSubDataBytes(const std::string& bytes, const std::string& path);
// The folder of the current data file, or WorkFolder for an untitled data set (or a path
// without a folder): the imported main-program path (":TMLFILE") is kept relative to it.
std::string DataFolder();
std::string DataFolderOf(const std::string& dataPath);
// The header lines and every section, to an open output channel. The imported path is written
// relative to `dataFolder` when it lies inside it (DataFolder() when empty).
void WriteSubDataFile(datafile::FileChannel& out, const std::string& dataFolder = {});
// Saves under `path`, which gets ".J2d" when it holds no "." at all. An existing file is
// copied to its ".BAK" first; the new file replaces the old only once it is complete. True
// when the file was saved.
bool SaveSubDataFile(std::string& path);
// "LASTDIRs.TDF" in the work folder: the folder of `path`, then an empty line.
void WriteLastFolder(const std::string& path);
// -1 while the data in memory came from an older version's file.
int16_t IsOldFormatLoaded();

}  // namespace sub
