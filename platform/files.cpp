/*
 * Matches paths written for a case-blind file system to the names that really exist, and reads
 * whole files under a size bound. ResolvePath decides how a path is to be read, then ResolveNative
 * walks it part by part through FindNameInFolder, with FoldCase deciding which names are equal.
 * FreeSpace and FileReleased resolve their path first, whereas ReadRegularFile takes its path as
 * it stands. A read leaves notes in a short queue behind a mutex; LastReadOf searches it, so it is
 * asked after the read and with the same path text.
 */
#include "platform/files.h"
#include "platform/home_folder.h"

#include "platform/link_rule.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <new>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Does not follow a link at the end of the path, so a link to nothing still counts as an existing
// name. A failed look-up counts as absent.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// Only the bytes A to Z change, so the length stays the same and the bytes of a UTF-8 letter
// outside ASCII pass through untouched.
std::string FoldCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string NativePath(const std::string& path) {
    std::string p = path;
    auto c0 = p.empty() ? '\0' : p[0];
    bool letter = (c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z');
    // "C:\data\a.Jdt" becomes "/data/a.Jdt", but "C:a.Jdt" becomes the relative "a.Jdt".
    if (letter && p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::optional<std::string> FindNameInFolder(const fs::path& folder, const std::string& name) {
    if (name.empty()) return std::nullopt;
    fs::path dir = folder.empty() ? fs::path(".") : folder;
    // An exact match wins before any scan. "." and ".." must be answered here, since a directory
    // iterator skips them.
    if (name == "." || name == ".." || Exists(dir / name)) return name;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    std::string key = FoldCase(name);
    std::vector<std::string> matches;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        if (FoldCase(entry) == key) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // The iterator's order is unspecified, so the smallest name is taken to give the same answer
    // each time: for "a.txt", "A.txt" is chosen before "a.TXT".
    return *std::min_element(matches.begin(), matches.end());
}

namespace {

bool HasDrive(const std::string& path) {
    const char c = path.empty() ? '\0' : path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path.size() >= 2 && path[1] == ':';
}

// The path with each existing part matched without regard to letter case, `native` being
// already in native form ("/" the only separator).
fs::path ResolveNative(const fs::path& native) {
    if (native.empty() || Exists(native)) return native;
    // Empty for a relative path; FindNameInFolder then searches the current folder.
    fs::path resolved = native.root_path();
    bool found = true;
    for (const auto& part : native.relative_path()) {
        std::string name = part.string();
        if (name.empty()) continue;  // a trailing separator
        if (found) {
            auto match = FindNameInFolder(resolved, name);
            if (match) {
                resolved /= *match;
                continue;
            }
            // Below a missing part nothing can exist, so the rest is appended unsearched: with
            // only "/Data" present, "/data/New/x" gives "/Data/New/x".
            found = false;
        }
        resolved /= part;
    }
    // Keep a trailing separator: it says the path names a folder.
    if (!native.has_filename() && resolved.has_filename()) resolved /= "";
    return resolved;
}

}  // namespace

fs::path ResolvePath(const std::string& path) {
    // A path from a Windows drive, or one without any "/", is a Windows path; any other is a
    // native one, whose "\" are characters of its names.
    if (HasDrive(path) || path.find('/') == std::string::npos)
        return ResolveNative(NativePath(path));
    return ResolveNative(path);
}

// "/home/u" with "sub\a.Jdt" gives "/home/u/sub/a.Jdt"; "C:\data" with the same gives
// "C:\data\sub\a.Jdt".
std::string JoinWindowsPath(const std::string& folder, const std::string& relative) {
    if (folder.empty() || relative.empty() || HasDrive(relative) || relative[0] == '\\' ||
        relative[0] == '/')
        return relative;
    const bool native = folder.find('/') != std::string::npos;
    std::string joined = folder;
    if (joined.back() != '/' && joined.back() != '\\') joined += native ? '/' : '\\';
    if (!native) return joined + relative;
    std::string tail = relative;
    // Only the tail is converted: in a native folder a "\" belongs to a name and must stay.
    std::replace(tail.begin(), tail.end(), '\\', '/');
    return joined + tail;
}

std::string DocumentsFolder() {
    std::string documents = EnvironmentValue("XDG_DOCUMENTS_DIR");
    // Taken without checking that the folder exists, unlike the candidate below.
    if (!documents.empty()) return documents;
    std::string home = HomeFolder();
    if (home.empty()) return {};
    fs::path candidate = fs::path(home) / "Documents";
    if (IsDirectory(candidate)) return candidate.string();
    return home;
}

std::optional<uint64_t> FreeSpace(const std::string& path) {
    std::error_code ec;
    fs::space_info info = fs::space(ResolvePath(path), ec);
    // The library reports a figure it cannot determine as -1, which would otherwise pass for an
    // enormous amount of space.
    if (ec || info.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return static_cast<uint64_t>(info.available);
}

namespace {

// The latest reads, newest last.
constexpr std::size_t kReadsKept = 16;
std::mutex readsLock;
std::deque<std::pair<std::string, FileRead>> reads;

void NoteRead(const std::string& path, const FileRead& read) {
    std::lock_guard<std::mutex> hold(readsLock);
    reads.emplace_back(path, read);
    while (reads.size() > kReadsKept) reads.pop_front();
}

}  // namespace

FileRead LastReadOf(const std::string& path) {
    std::lock_guard<std::mutex> hold(readsLock);
    // One path may have several notes; searching from the back finds the newest.
    for (auto it = reads.rbegin(); it != reads.rend(); ++it)
        if (it->first == path) return it->second;
    return {};
}

WholeFile ReadRegularFile(const std::string& path, uint64_t maxBytes) {
    // Noted before anything can fail, so that a failed read hides an earlier successful one of the
    // same path.
    NoteRead(path, {});
    WholeFile out;
    const FolderEntry entry = ReachEntry(path, true);
    if (!entry.refusal.empty()) {
        out.fault = FileReadFault::UntrustedLink;
        return out;
    }
    // Through the folder as it was opened. Non-blocking, so that opening a FIFO returns at
    // once; the check below refuses it. A link put in the place of the file since its links
    // were followed is not followed either.
    const int fd = !entry.folder.IsOpen() || entry.error != 0
                       ? (errno = entry.error != 0 ? entry.error : ENOENT, -1)
                       : ::openat(entry.folder.Get(), entry.name.c_str(),
                                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    // Both branches above leave the cause in errno, so one mapping serves for a folder not reached
    // and a failed open.
    if (fd < 0) {
        out.fault = errno == ENOENT || errno == ENOTDIR ? FileReadFault::Missing
                    : errno == EISDIR                   ? FileReadFault::NotRegular
                                                        : FileReadFault::CannotOpen;
        return out;
    }
    struct stat st {};
    const bool examined = ::fstat(fd, &st) == 0;
    // Taken from the descriptor and before the checks below, so even a file refused for its kind
    // or size is noted with its owner.
    if (examined) NoteRead(path, {true, st.st_uid});
    if (!examined) {
        out.fault = FileReadFault::CannotRead;
    } else if (!S_ISREG(st.st_mode)) {
        // A folder usually ends here, since opening one for reading only succeeds.
        out.fault = FileReadFault::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        // A file of exactly maxBytes is still accepted.
        out.fault = FileReadFault::TooLarge;
    } else {
        // Running out of memory is caught here so that the descriptor is still closed below.
        try {
            out.bytes.reserve(static_cast<size_t>(st.st_size));
            char buffer[65536];
            while (true) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n == 0) break;
                if (n < 0) {
                    if (errno == EINTR) continue;
                    out.fault = FileReadFault::CannotRead;
                    break;
                }
                // A file that grows while it is read is held to the bound too.
                if (out.bytes.size() + static_cast<size_t>(n) > maxBytes) {
                    out.fault = FileReadFault::TooLarge;
                    break;
                }
                out.bytes.append(buffer, static_cast<size_t>(n));
            }
        } catch (const std::bad_alloc&) {
            out.fault = FileReadFault::TooLarge;
        }
    }
    ::close(fd);
    // Bytes read before a fault are dropped, so a caller never receives part of a file.
    if (out.fault != FileReadFault::None) out.bytes = std::string();
    return out;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileReleased(const std::string& path) {
    const std::string native = ResolvePath(path).string();
    // Opened without truncating, so an existing file keeps its contents.
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // This lock is advisory: it fails only while another holder has a flock lock, and a writer
    // that takes none goes unnoticed.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (locked) ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

}  // namespace platform
