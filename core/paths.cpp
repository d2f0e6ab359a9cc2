/*
 * Splits stored Windows paths and native paths into folder, name and extension, and does the file
 * work that goes with them: existence tests, free space, copying, deleting and bounded reading.
 * The text functions work on the characters alone and first ask whether the path is native,
 * because that decides if "\" separates. The functions that touch the disk pass the path through
 * platform::ResolvePath first, apart from the free-space query. Failures come back as codes, empty
 * texts or fault values; deleting also shows its own error box.
 */
#include "core/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <filesystem>
#include <vector>

#include "core/text.h"
#include "platform/files.h"
#include "platform/home_folder.h"
#include "platform/link_rule.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace core {

namespace {

const char* const kBoxTitle = "TARMELIN";

// Byte offset just past the last of the given separators, or npos when none occurs.
size_t EndOfLast(const std::string& text, std::initializer_list<const char*> separators) {
    // Ends are compared, not starts, because the separators differ in byte length. The result can
    // be used directly as the length of the folder part.
    size_t best = std::string::npos;
    for (const char* s : separators) {
        size_t at = text.rfind(s);
        if (at == std::string::npos) continue;
        size_t end = at + std::char_traits<char>::length(s);
        if (best == std::string::npos || end > best) best = end;
    }
    return best;
}

// Byte offset of the last of the given marks, or npos.
size_t StartOfLast(const std::string& text, std::initializer_list<const char*> marks) {
    // npos is the largest size_t, so it has to be tested for separately; otherwise no offset found
    // could ever replace it.
    size_t best = std::string::npos;
    for (const char* s : marks) {
        size_t at = text.rfind(s);
        if (at != std::string::npos && (best == std::string::npos || at > best)) best = at;
    }
    return best;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A path holding "/" and no drive is native: its "\" are characters of its names.
bool IsNativePath(const std::string& path) {
    // "C:/x" has a drive, so it is not native and both "/" and "\" separate in it; "/home/a\b" is
    // native and its last name is "a\b".
    const bool drive = path.size() >= 2 && path[1] == ':' && IsLetter(path[0]);
    return !drive && path.find('/') != std::string::npos;
}

std::string FoldCase(std::string text) {
    // Folds ASCII letters only, byte by byte, so the bytes of multi-byte characters stay as they
    // are and the locale has no influence.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "*" any run, "?" one byte; letter case ignored.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
    std::string p = FoldCase(pattern), n = FoldCase(name);
    // starP is the last "*" met and starN the place in the name where its run ends at present.
    // Only the last star needs to be retried. With "*ab" and "aab", the first "a" matches, "b"
    // then fails against the second "a", the run grows to one byte, and "ab" matches the rest.
    size_t pi = 0, ni = 0, starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Stars left over match the empty run; any other pattern byte left over means the name was too
    // short.
    return pi == p.size();
}

bool IsReservedDeviceName(const std::string& candidate) {
    // Judged up to the first dot, because a device name stays reserved with an extension:
    // "nul.tar.gz" is tested as "NUL".
    std::string base = UpperCase(candidate.substr(0, candidate.find('.')));
    static const std::array<const char*, 4> kNames = {"CON", "PRN", "AUX", "NUL"};
    for (const char* name : kNames) {
        if (base == name) return true;
    }
    // Exactly four bytes with a digit from 1 to 9, so "COM0" and "COM10" are ordinary names.
    if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
        base[3] >= '1' && base[3] <= '9') {
        return true;
    }
    return false;
}

bool IsUsableFileNameBase(const std::string& candidate) {
    constexpr size_t kMaxNameBytes = 255;
    // The limit counts bytes, not characters: the longest base accepted is 251 bytes, which leaves
    // four for the extension.
    if (candidate.empty() || candidate.size() + 4 > kMaxNameBytes) return false;  // + ".TMP"
    for (char ch : candidate) {
        // Without the unsigned conversion, bytes from 0x80 up could be negative where char is
        // signed; they would then fall below 0x20 and every Japanese name would be refused.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
        if (std::string_view("<>\"|?*:\\/").find(ch) != std::string_view::npos) return false;
    }
    char last = candidate.back();
    if (last == '.' || last == ' ') return false;
    return !IsReservedDeviceName(candidate);
}

}  // namespace

std::string FolderPart(const std::string& path) {
    // A native path holds at least one "/", so rfind cannot fail here: "/a/b" gives "/a/".
    if (IsNativePath(path)) return path.substr(0, path.rfind('/') + 1);
    size_t end = EndOfLast(path, {"\\", "/", "＼"});
    if (end != std::string::npos) return path.substr(0, end);
    if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) {
        return path.substr(0, 2) + "\\";
    }
    return path;
}

std::string FileNamePart(const std::string& path) {
    if (IsNativePath(path)) return path.substr(path.rfind('/') + 1);
    // The full-width separator does not count here, though it does in FolderPart. For "C:\a＼b" the
    // folder is "C:\a＼" and the name "a＼b", so the two parts need not join back into the path.
    size_t end = EndOfLast(path, {"\\", "/"});
    return end == std::string::npos ? path : path.substr(end);
}

std::string StripExtension(const std::string& path) {
    // A dot in a folder name counts too: "C:\v1.2\house" is cut to "C:\v1". Use StripFileExtension
    // where that matters.
    size_t at = StartOfLast(path, {".", "．"});
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string FileExtension(const std::string& path) {
    size_t at = StartOfLast(path, {".", "．"});
    return at == std::string::npos ? std::string() : path.substr(at);
}

std::string StripFileExtension(const std::string& path) {
    // The name is always the tail of the path, so the difference in length is the part to keep
    // unchanged. "C:\v1.2\house.txt" keeps "C:\v1.2\" and gets "house" appended.
    const std::string name = FileNamePart(path);
    return path.substr(0, path.size() - name.size()) + StripExtension(name);
}

std::string FileNameExtension(const std::string& path) {
    return FileExtension(FileNamePart(path));
}

bool FolderExists(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    // The error_code overload turns a failed query into false instead of an exception.
    return fs::is_directory(platform::ResolvePath(folder), ec);
}

float FreeDiskSpace(const std::string& drive) {
    if (drive.empty()) return 0.0f;
    if (drive[0] == '\\') return 3e38f;
    // A single letter or a letter followed by ":" is a drive; "tmp" is not and is queried as a
    // path.
    bool driveLetter = IsLetter(drive[0]) && (drive.size() == 1 || drive[1] == ':');
    auto bytes = platform::FreeSpace(driveLetter ? platform::TempFolder() : drive);
    return bytes ? static_cast<float>(*bytes) : 0.0f;
}

std::string SpecialFolderPath(int32_t csidl) {
    if (csidl == kDocumentsFolderId) return platform::DocumentsFolder();
    if (csidl == kAppDataFolderId) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (config && *config) return config;
        // An unknown home folder must give the empty text, or the result would be "/.config" at
        // the root.
        const std::string home = platform::HomeFolder();
        return home.empty() ? std::string() : home + "/.config";
    }
    return {};
}

std::string TrimAtNul(const std::string& text) {
    size_t at = text.find('\0');
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

std::string LongPathName(const std::string& path) {
    if (path.empty()) return {};
    fs::path resolved = platform::ResolvePath(path);
    std::error_code ec;
    return fs::exists(resolved, ec) ? resolved.string() : std::string();
}

int32_t ShellFileOperation(intptr_t /*owner*/, const std::string& from, const std::string& to,
                           int32_t /*flags*/, std::string* why) {
    // Sets the reason only on failure; after a success the caller's text is left as it was.
    auto fail = [why](int32_t code, const std::string& reason) {
        if (why != nullptr) *why = reason;
        return code;
    };
    constexpr int32_t kOk = 0, kFileNotFound = 2, kPathNotFound = 3, kCopyFailed = 5;
    fs::path source = platform::ResolvePath(from);
    // Wildcards are looked for in the last path component only; one in a folder name is taken
    // literally.
    std::string pattern = source.filename().string();
    fs::path folder = source.parent_path();
    std::error_code ec;

    // The list is complete before the first copy, so files created by the copying cannot join it
    // when source and target folder are the same.
    std::vector<fs::path> sources;
    if (pattern.find_first_of("*?") != std::string::npos) {
        fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && WildcardMatch(pattern, it->path().filename().string())) {
                sources.push_back(it->path());
            }
        }
    } else if (fs::is_regular_file(source, ec)) {
        sources.push_back(source);
    }
    // Also reached when the folder cannot be listed or when the source is itself a folder, as only
    // regular files are collected.
    if (sources.empty()) return fail(kFileNotFound, std::strerror(ENOENT) + (": " + from));

    fs::path target = platform::ResolvePath(to);
    bool intoFolder = fs::is_directory(target, ec);
    if (!intoFolder) {
        fs::path parent = target.parent_path();
        // A target that is no existing folder can take one file only, and its parent must exist.
        // An empty parent means the current folder and is accepted.
        if (sources.size() > 1 || !target.has_filename() ||
            (!parent.empty() && !fs::is_directory(parent, ec))) {
            return fail(kPathNotFound, std::strerror(ENOENT) + (": " + to));
        }
    }
    for (const auto& s : sources) {
        // Through a temporary file: a copy that fails leaves the file it would replace whole.
        const fs::path dest = intoFolder ? target / s.filename() : target;
        std::string reason;
        // The first failure ends the whole operation; files copied before it stay in place.
        if (!platform::CopyFileReplacing(s.string(), dest.string(), reason))
            return fail(kCopyFailed, reason + ": " + dest.string());
    }
    return kOk;
}

int16_t DeleteFileChecked(const std::string& path) {
    fs::path resolved = platform::ResolvePath(path);
    std::error_code ec;
    // Looks at the link itself, not at what it points to: a dangling link still counts as
    // existing, and a link to a folder is not treated as a folder.
    auto status = fs::symlink_status(resolved, ec);
    if (!fs::exists(status)) return 0;
    // A folder is not a file: removing it here would be a silent loss.
    int error = 0;
    bool removed = !fs::is_directory(status) && platform::RemovePathEntry(resolved.string(), error);
    if (removed) return 0;
    platform::ui().MessageBox("\"" + path + "\" の削除に失敗しました。\r\n", kBoxTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Critical);
    return -1;
}

std::string FileReadFaultText(platform::FileReadFault fault) {
    using platform::FileReadFault;
    switch (fault) {
        case FileReadFault::None:
            return {};
        case FileReadFault::Missing:
            return "ファイルが見つかりません。";
        case FileReadFault::NotRegular:
            return "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
        case FileReadFault::CannotOpen:
            return "ファイルを開けません。";
        case FileReadFault::CannotRead:
            return "ファイルを読み込めません。";
        case FileReadFault::TooLarge:
            return "ファイルが大きすぎます。";
        case FileReadFault::UntrustedLink:
            return "他のユーザーのシンボリックリンクで、このユーザーの（他のユーザーが書き込めな"
                   "い）フォルダにないので開きません。";
    }
    // Reached only by a value outside the listed ones, so a caller still gets a text.
    return "ファイルを読み込めません。";
}

std::string FileRefusalText(platform::FileReadFault fault, const std::string& path) {
    return FileReadFaultText(fault) + ": " + path;
}

platform::WholeFile ReadWholeFile(const std::string& path, uint64_t maxBytes) {
    return platform::ReadRegularFile(platform::ResolvePath(path).string(), maxBytes);
}

void ShowCannotWrite(const std::string& path) {
    platform::ui().MessageBox("書き込み出来ません。\r\n(" + path + ")", kBoxTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

std::string ValidFileNamePrefix(const std::string& text) {
    std::string t = text;
    size_t cut = t.find_first_of("\\/:*");
    if (cut != std::string::npos) t.erase(cut);
    // Counts characters, not bytes, so a multi-byte character is never split. Going from long to
    // short, the first hit is the longest: "a?b" and "a?" fail, "a" passes; "CON" is shortened to
    // "CO".
    for (int32_t k = CharCount(t); k >= 1; --k) {
        std::string candidate = LeftChars(t, k);
        if (IsUsableFileNameBase(candidate)) return candidate;
    }
    return {};
}

}  // namespace core
