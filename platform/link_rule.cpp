/*
 * Resolves paths one part at a time with openat, deciding for each symbolic link met whether its
 * owner and the folder holding it let it be followed. OpenFolderFrom picks the starting folder (a
 * held one, the root or the current folder) and Walk goes down from there; ReachEntry adds the
 * links at the last name, and the removal works on what it returns. One hop counter runs through a
 * whole resolution, so links in folders and at the entry share the limit. The held folders are
 * shared by the process under heldLock.
 */
#include "platform/link_rule.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The links followed from a path before it is taken as a loop (as the system does).
constexpr int kLinkHops = 40;

// A bare name such as "a.txt" has an empty parent, which stands for the current folder; "/a.txt"
// gives "/".
fs::path FolderHolding(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The folders kept for the run once HoldRunFolders was called: each path as first opened, by
// its absolute form without "." and "..". Never destroyed: a run may end anywhere.
std::mutex heldLock;
// Read and changed, like the map below, only under heldLock. The map owns its descriptors; callers
// are handed duplicates, so closing theirs leaves the held one open.
bool holding = false;
std::map<std::string, int>* const held = new std::map<std::string, int>;

std::string HeldKey(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec) return {};
    // Normalizing keeps a trailing slash, so "/data/out/" is trimmed to share the key of
    // "/data/out"; "/" itself stays.
    std::string key = full.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

int Dup(int fd) {
    return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// The parts of a path, in order ("" and "." left out).
void PushParts(std::deque<std::string>& parts, const std::string& path, bool front) {
    // Gathered first and inserted as one block, so that parts put in front keep their order: "x/y"
    // before a waiting "z" gives x, y, z. A ".." is kept and opened like any other part.
    std::vector<std::string> found;
    for (const auto& part : fs::path(path)) {
        const std::string name = part.string();
        if (name.empty() || name == "." || name == "/") continue;
        found.push_back(name);
    }
    if (front)
        parts.insert(parts.begin(), found.begin(), found.end());
    else
        parts.insert(parts.end(), found.begin(), found.end());
}

int OpenRoot() {
    return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

std::string ReadLinkAt(int folder, const std::string& name) {
    std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
    // readlinkat writes no terminating zero, so the text's length comes from its result; a failure
    // gives an empty string.
    const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size() - 1);
    return n <= 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(n));
}

// Walks the parts from the open folder `start` (taken over), each opened without following a
// link and each link on the way followed only as the rule allows. `hops` counts the links
// followed so far.
FolderFd Walk(int start, std::deque<std::string> parts, int& hops, std::string& why, int& error) {
    // Owns `start` from here on, so each early return closes it.
    FolderFd at(start);
    if (!at.IsOpen()) {
        error = errno;
        return {};
    }
    while (!parts.empty()) {
        const std::string name = parts.front();
        parts.pop_front();
        struct stat st {};
        if (::fstatat(at.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            return {};
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat holder {};
            if (::fstat(at.Get(), &holder) != 0) {
                error = errno;
                return {};
            }
            // The rule needs the link's own status, hence AT_SYMLINK_NOFOLLOW above, and that of
            // the folder as opened, not as its path names it now.
            why = LinkRefusalIn(holder, st);
            if (!why.empty()) {
                error = ELOOP;
                return {};
            }
            const std::string target = ReadLinkAt(at.Get(), name);
            // With the limit at 40, the 41st link ends the walk. ELOOP then comes with an empty
            // `why`, which tells this case from a link the rule refused.
            if (target.empty() || ++hops > kLinkHops) {
                error = ELOOP;
                return {};
            }
            // The target's parts go before those still waiting: in "a/link/c" with the link
            // leading to "x/y", the walk goes on from a with x, y, c. An absolute target restarts
            // at the root.
            PushParts(parts, target, true);
            if (!target.empty() && target[0] == '/') at = FolderFd(OpenRoot());
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            error = ENOTDIR;
            return {};
        }
        // Not followed, should a link have taken the folder's place since it was looked at.
        FolderFd next(
            ::openat(at.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen()) {
            error = errno == ELOOP ? ENOTDIR : errno;
            return {};
        }
        at = std::move(next);
    }
    return at;
}

// The folder `path` opened, through the longest part of it already held for the run.
FolderFd OpenFolderFrom(const std::string& path, int& hops, std::string& why, int& error) {
    why.clear();
    error = 0;
    const std::string key = HeldKey(path);
    // Held until the return, walk included, so that two threads opening the same new folder cannot
    // each take a different one as the first.
    std::unique_lock<std::mutex> hold(heldLock);
    if (holding && !key.empty()) {
        // The longest held folder the path lies in, and the parts below it.
        std::string prefix = key;
        // With "/data" held, "/data/a/b" is looked up, then "/data/a", then "/data", leaving a, b
        // to walk from there. Only the final folder is added to the map, not "/data/a".
        std::deque<std::string> below;
        for (;;) {
            const auto found = held->find(prefix);
            if (found != held->end()) {
                FolderFd folder = below.empty() ? FolderFd(Dup(found->second))
                                                : Walk(Dup(found->second), below, hops, why, error);
                if (folder.IsOpen() && !below.empty()) held->emplace(key, Dup(folder.Get()));
                // Returned even when the walk failed: a path below a held folder is not tried
                // again from the root, which could lead to a folder put in its place.
                return folder;
            }
            if (prefix == "/") break;
            const fs::path p(prefix);
            below.push_front(p.filename().string());
            prefix = p.parent_path().string();
            if (prefix.empty()) break;
        }
    }
    std::deque<std::string> parts;
    PushParts(parts, path, false);
    const bool absolute = !path.empty() && path[0] == '/';
    FolderFd folder = Walk(absolute ? OpenRoot() : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC),
                           parts, hops, why, error);
    if (holding && folder.IsOpen() && !key.empty()) held->emplace(key, Dup(folder.Get()));
    return folder;
}

}  // namespace

FolderFd& FolderFd::operator=(FolderFd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

int FolderFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// Setting -1 makes a second call harmless, as when the destructor runs after an explicit Reset.
void FolderFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string LinkRefusalIn(const struct stat& holder, const struct stat& linkStatus) {
    // A link of the user's or the superuser's passes wherever it lies; the folder matters only for
    // other owners. For example, a link of uid 1001 in a superuser's folder of mode 1777 passes
    // the owner test below but is refused for its write bits, while in one of mode 0755 it is
    // followed.
    if (linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == 0) return {};
    const std::string whose = "a symbolic link of another user's (uid " +
                              std::to_string(linkStatus.st_uid) + ") in a folder ";
    if (holder.st_uid != ::geteuid() && holder.st_uid != 0)
        return whose + "of another user's (uid " + std::to_string(holder.st_uid) +
               "), which is not followed";
    if ((holder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return whose + "others may write, which is not followed";
    return {};
}

FolderFd OpenFolder(const std::string& path, std::string& why, int& error) {
    int hops = 0;
    return OpenFolderFrom(path.empty() ? std::string(".") : path, hops, why, error);
}

void HoldRunFolders() {
    std::lock_guard<std::mutex> hold(heldLock);
    holding = true;
}

FolderEntry ReachEntry(const std::string& path, bool followLinks) {
    FolderEntry out;
    out.file = path;
    out.name = fs::path(path).filename().string();
    int hops = 0;
    // The folders on the way follow the link rule even when `followLinks` is false; that flag
    // concerns the last name only.
    out.folder = OpenFolderFrom(FolderHolding(path).string(), hops, out.refusal, out.error);
    for (;;) {
        if (!out.folder.IsOpen()) {
            // A link on the folder's way that the rule refuses: the entry is beyond it.
            if (out.error == 0) out.error = ENOENT;
            return out;
        }
        // A path ending in a slash has an empty last name. The folder stays open here although the
        // error is set, so callers have to look at both.
        if (out.name.empty() || out.name == "." || out.name == "..") {
            out.error = EISDIR;
            return out;
        }
        struct stat st {};
        // A missing entry is no error: it returns with the folder open and `error` 0, so that a
        // new file can be made under that name.
        if (!followLinks ||
            ::fstatat(out.folder.Get(), out.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(st.st_mode))
            return out;
        struct stat holder {};
        if (::fstat(out.folder.Get(), &holder) != 0) return out;
        out.refusal = LinkRefusalIn(holder, st);
        if (!out.refusal.empty()) return out;
        const std::string target = ReadLinkAt(out.folder.Get(), out.name);
        if (target.empty() || ++hops > kLinkHops) return out;
        const fs::path link(target);
        out.name = link.filename().string();
        if (target[0] == '/') {
            out.file = target;
            out.folder =
                OpenFolderFrom(FolderHolding(target).string(), hops, out.refusal, out.error);
            continue;
        }
        // A relative link leads on from the folder as it was opened.
        out.file = (FolderHolding(out.file) / link).string();
        // For a target "../b/f" the name becomes f, and "..", b are walked from the open folder.
        // Walk gets a duplicate because it closes what it is given, while `out.folder` still owns
        // the original.
        std::deque<std::string> parts;
        PushParts(parts, link.parent_path().string(), false);
        if (!parts.empty())
            out.folder = Walk(Dup(out.folder.Get()), parts, hops, out.refusal, out.error);
    }
}

FollowedLinks FollowLinks(const std::string& path) {
    FolderEntry entry = ReachEntry(path, true);
    return {entry.file, entry.refusal};
}

bool RemovePathEntry(const std::string& path, int& error) {
    const FolderEntry entry = ReachEntry(path, false);
    error = entry.error;
    // Both are tested because a name such as ".." comes back with an open folder and EISDIR.
    if (!entry.folder.IsOpen() || error != 0) return false;
    struct stat st {};
    if (::fstatat(entry.folder.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return false;
    }
    // Looked at first so that a folder gives EISDIR; the removal below, without AT_REMOVEDIR,
    // takes no folder even if one appears in between.
    if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        return false;
    }
    if (::unlinkat(entry.folder.Get(), entry.name.c_str(), 0) != 0) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace platform
