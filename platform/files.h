#pragma once
// Files and folders at the file-system boundary.
//
// The program keeps Windows paths ("C:\data\a.Jdt", "\" as separator) as data files written on
// Windows hold them, beside native paths from the command line, dialogs and folder listings.
// Which one a path is follows from where it came from: a Windows path is turned into a native
// one here ("\" becomes "/", a leading drive "X:" is dropped and the path is then taken from the
// root), and a relative one read from a file written on Windows when it is joined to a native
// folder. Each part of a path that does not exist as written is looked up case-insensitively in
// its folder, since the names were written for a file system that ignores letter case.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The text with its ASCII capitals made small: names compared without regard to letter case
// are compared so.
std::string FoldCase(const std::string& text);
// The path with native separators and without a drive prefix; no look-up.
std::string NativePath(const std::string& path);
// The native path with each existing part matched without regard to ASCII letter case. Parts
// from the first one that cannot be found on are kept as written (for files to be created).
// A path from a Windows drive ("C:\...") or one without any "/" is a Windows path ("\" its
// separator); any other path is a native one, where "\" is a character of a name (a Linux name
// may hold any character but "/"). A relative path read from a file written on Windows is made
// native where it is joined to a folder (JoinWindowsPath), never guessed here.
std::filesystem::path ResolvePath(const std::string& path);
// `relative`, a path read from a file written on Windows, joined to `folder`: in native form
// when the folder is a native path (holds "/"), else with "\". A path from a drive or the root
// ("\..." or "/...") is no relative path and comes back as it stands; so does any path when
// the folder is empty.
std::string JoinWindowsPath(const std::string& folder, const std::string& relative);
// The name as the folder lists it: `name` itself when it exists, else the first (in sorted
// order) entry that equals it without regard to ASCII letter case; nothing when none does.
std::optional<std::string> FindNameInFolder(const std::filesystem::path& folder,
                                            const std::string& name);

// Reading a whole file the user chose. Only a regular file is read: a folder, FIFO, device or
// socket is refused without waiting for it (a FIFO opened plainly would wait for a writer for
// ever), and a file longer than the reader's bound is refused before it is read.
enum class FileReadFault {
    None,
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, device or socket
    CannotOpen,  // no permission, or the system refused it
    CannotRead,  // opened, but reading failed
    TooLarge,    // longer than the bound
    // reached through a link another user put in a folder others may write, which the program
    // does not follow (platform/link_rule.h)
    UntrustedLink,
};
struct WholeFile {
    std::string bytes;
    FileReadFault fault = FileReadFault::None;
};
// The bytes of the regular file at `path` (a native path, not looked up further), read through
// one descriptor, so the file checked is the file read. Its links are followed only as
// platform/link_rule.h allows, and the file they lead to is opened without following another.
WholeFile ReadRegularFile(const std::string& path, uint64_t maxBytes);
// The file a read of ReadRegularFile took its bytes from, as its descriptor told: whose it is.
struct FileRead {
    bool opened = false;  // false when no file was opened (nothing there, a refused link)
    uid_t owner = 0;
};
// What the latest ReadRegularFile of `path` (as given) opened, of the last few reads; nothing
// opened when none of them read that path. A batch checks so that the file it calculated was
// the user's own, whatever was put in its place since the folder was listed.
FileRead LastReadOf(const std::string& path);
// The bound of an outside file read whole (a JW_CAD drawing, a link file, an exchange file):
// far beyond any real house's file, small enough that what a reader builds from it stays
// within a few hundred megabytes.
constexpr uint64_t kMaxOutsideFileBytes = 64ull << 20;
// The bound of a small file read for a line or two (a remembered folder, the outside
// program's settings).
constexpr uint64_t kMaxSmallFileBytes = 1ull << 20;
// The bound of a work or result file read whole (report work files, the message file, result
// files, the outside program's drawings): far beyond a real report of the largest plan.
constexpr uint64_t kMaxWorkFileBytes = 256ull << 20;
// Whether `path` names a regular file (after symbolic links); a reader that opens the file
// itself asks this first.
bool IsRegularFile(const std::string& path);

// Whether a writer has let go of a file: opens it for appending (creating an empty file when
// there is none) and takes an exclusive lock without waiting, then lets both go. False when
// the file cannot be opened or another program holds a lock on it.
bool FileReleased(const std::string& path);

// The user's documents folder ($XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the
// home folder); the empty text when there is no home folder.
std::string DocumentsFolder();
// The folder for temporary files: $TMPDIR, else /tmp, when it is safe to use, else the user's
// own (platform/temporary_folder.h, where it is made); empty when there is none.
std::string TempFolder();
// Bytes available to the user on the file system that holds the path; nothing when it cannot
// be queried.
std::optional<uint64_t> FreeSpace(const std::string& path);

}  // namespace platform
