#pragma once
// Files and folders at the file-system boundary.
//
// The program keeps Windows paths ("C:\data\a.Jdt", "\" as separator) in its data and texts.
// They are turned into native paths only here: "\" becomes "/", a leading drive "X:" is
// dropped (the path is then taken from the root), and each part of the path that does not exist
// as written is looked up case-insensitively in its folder, since the names were written for a
// file system that ignores letter case.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The path with native separators and without a drive prefix; no look-up.
std::string NativePath(const std::string& path);
// The native path with each existing part matched without regard to ASCII letter case. Parts
// from the first one that cannot be found on are kept as written (for files to be created).
std::filesystem::path ResolvePath(const std::string& path);
// The name as the folder lists it: `name` itself when it exists, else the first (in sorted
// order) entry that equals it without regard to ASCII letter case; nothing when none does.
std::optional<std::string> FindNameInFolder(const std::filesystem::path& folder,
                                            const std::string& name);

// Whether a writer has let go of a file: opens it for appending (creating an empty file when
// there is none) and takes an exclusive lock without waiting, then lets both go. False when
// the file cannot be opened or another program holds a lock on it.
bool FileReleased(const std::string& path);

// The user's documents folder ($XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the
// home folder); the empty text when there is no home folder.
std::string DocumentsFolder();
// The folder for temporary files ($TMPDIR, else /tmp).
std::string TempFolder();
// Bytes available to the user on the file system that holds the path; nothing when it cannot
// be queried.
std::optional<uint64_t> FreeSpace(const std::string& path);

}  // namespace platform
