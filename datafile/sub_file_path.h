#pragma once
// The paths of files a project links to (the sub program's files, the zone projects): stored
// relative to the project's folder, worked with as full paths. "\" and "/" both separate, and
// folders compare without regard to ASCII letter case.
#include <cstdint>
#include <string>

namespace datafile {

// Mode 1: a relative path (one beginning neither with a separator nor with a drive "X:") gets
// the folder in front, so that a path below the folder ("sub\x.J2O") is found there as well,
// in native form when the folder is native (platform::JoinWindowsPath); any other path comes
// back unchanged. Mode 2: a path inside the folder comes back without
// the folder; any other path unchanged. An empty path, and any other mode, give the empty
// text; an empty folder leaves the path as it is.
std::string SubFilePath(int16_t mode, const std::string& path, const std::string& folder);

// `path` with its file name spelt as the folder lists it, when the file is there under another
// letter case ("house.J2D" for a file "house.J2d"); a relative path is looked for below
// `folder`. The path as it stands when there is no such file.
std::string NameAsOnDisk(const std::string& path, const std::string& folder);

// The folder of the open project (CurrentDataPath) with its final separator; empty when the
// project's path names no folder.
std::string ProjectFolder();

}  // namespace datafile
