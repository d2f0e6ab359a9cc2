#pragma once
// Paths, files and folders.
//
// Paths are Windows paths as the program stores them ("\" as separator, an optional drive
// letter and ":") or native paths, which reach the program from the command line, file dialogs,
// folder listings and the documents folder. A path holding "/" and no drive is native, and its
// "\" are characters of names. The file system is reached through platform/files.h, which
// converts a path at that boundary.
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace core {

// Up to and including the last "\" (or full-width "＼", or "/"); "C:abc" gives "C:\"; otherwise
// the path unchanged. In a native path (one holding "/" and no drive) only "/" separates.
std::string FolderPart(const std::string& path);
// After the last "\" (or "/"); the whole path when it has none. In a native path only after
// the last "/".
std::string FileNamePart(const std::string& path);
// Before the last "." (or full-width "．"), searched in the whole path; the whole path when it
// has none.
std::string StripExtension(const std::string& path);
// From the last "." (or "．") to the end; empty when there is none.
std::string FileExtension(const std::string& path);
// The same two, looking for the dot in the file name only: "C:\v1.2\house" has no
// extension. What file names are built from (backups, versioned copies) uses these.
std::string StripFileExtension(const std::string& path);
std::string FileNameExtension(const std::string& path);

// True when the folder exists (with or without its final "\"); false for the empty text.
bool FolderExists(const std::string& folder);
// Free bytes, in single precision: a text beginning with "\" (a network path) gives 3e38 (no
// limit); a drive letter gives the free space of the temporary folder's file system (there are
// no drive letters here, and the callers ask about the drive of their temporary files); a
// native path gives that of its file system. 0 when it cannot be queried.
float FreeDiskSpace(const std::string& drive);

// Identifiers of special folders.
constexpr int32_t kDocumentsFolderId = 5;
constexpr int32_t kAppDataFolderId = 26;
// The path of a special folder; the empty text for one this system does not have.
std::string SpecialFolderPath(int32_t csidl);
// The part before the first NUL; the empty text when there is no NUL.
std::string TrimAtNul(const std::string& text);
// The path of an existing file or folder as the file system names it; empty when it does not
// exist.
std::string LongPathName(const std::string& path);
// Copies the file(s) of `from` (the file name may hold "*" and "?") to `to` (a folder, or a
// file name for one source file), replacing existing files. `owner` and `flags` (confirmation
// and progress options of the windowed copy) have no effect here. Each copy goes through a
// temporary file (platform::CopyFileReplacing), so a failed one leaves the file it would
// replace as it was. Returns 0 on success, 2 when no source file exists, 3 when the target
// folder does not exist, 5 when a copy failed; `why` (when given) then gets the reason and the
// file: "<reason>: <path>".
int32_t ShellFileOperation(intptr_t owner, const std::string& from, const std::string& to,
                           int32_t flags, std::string* why = nullptr);

// Deletes the file when it exists. Returns 0, or -1 after an error box naming the path when
// the deletion failed. A missing file is no failure.
int16_t DeleteFileChecked(const std::string& path);
// Why a file was not read, as the boxes say it ("ファイルが見つかりません。" for a missing one);
// the empty text for FileReadFault::None.
std::string FileReadFaultText(platform::FileReadFault fault);
// The reason and the file in one text: "<reason>: <path>".
std::string FileRefusalText(platform::FileReadFault fault, const std::string& path);
// The bytes of a file the program reads whole: the file at `path` (a stored path, resolved
// here) through the bounded regular-file reader, so that a FIFO, folder or device is refused
// at once and a file beyond `maxBytes` before it is read.
platform::WholeFile ReadWholeFile(const std::string& path, uint64_t maxBytes);

// The warning box of a file that cannot be written.
void ShowCannotWrite(const std::string& path);
// The longest start of a text that is a usable file-name base, judged by the characters alone
// (no file is created): cut at the first "\", "/", ":" or "*"; then the longest prefix without
// characters that file names may not hold (< > " | ? and control characters), not ending in "."
// or a blank (so "." and ".." never pass), not a reserved device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9) and short enough for the name with ".TMP". The empty text when none is.
std::string ValidFileNamePrefix(const std::string& text);

}  // namespace core
