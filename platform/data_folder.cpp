#include "platform/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "platform/files.h"
#include "platform/link_rule.h"

namespace platform {

namespace {

std::string SystemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string ForeignReason(uid_t owner) {
    return "belongs to another user (uid " + std::to_string(owner) +
           "): only the user's own data files are calculated, so that no one else's file "
           "decides the user's outputs";
}

std::string NotRegular(const std::string& what) {
    return "not a regular file (" + what + "), never opened";
}

// Whether the entry `name` of `folder` (open as `dir`) is a link, or leads through one, that
// the program does not follow (platform/link_rule.h); `reason` then tells why.
bool UntrustedLinkEntry(const std::filesystem::path& folder, int dir, const std::string& name,
                        std::string& reason) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return false;
    const FollowedLinks followed = FollowLinks((folder / name).string());
    if (followed.refusal.empty()) return false;
    reason = followed.file == (folder / name).string()
                 ? followed.refusal + ": never opened"
                 : "leads through " + followed.file + ", " + followed.refusal + ": never opened";
    return true;
}

// The kind of the entry `name` of the open folder `dir`, through its links; `reason` is set
// for every kind but a data file. False when the entry went before it could be looked at.
bool Classify(const std::filesystem::path& folder, int dir, const std::string& name,
              DataEntryKind& kind, std::string& reason) {
    if (UntrustedLinkEntry(folder, dir, name, reason)) {
        kind = DataEntryKind::UntrustedLink;
        return true;
    }
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, 0) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT) {
            if (::fstatat(dir, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return false;
            kind = DataEntryKind::BrokenLink;
            reason = NotRegular("a link to nothing");
        } else if (error == ELOOP) {
            kind = DataEntryKind::LinkLoop;
            reason = NotRegular("a link loop");
        } else {
            kind = DataEntryKind::Unreadable;
            reason = "cannot be read (" + SystemReason(error) + ")";
        }
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        kind = DataEntryKind::Folder;
        reason = NotRegular("a folder");
    } else if (S_ISFIFO(st.st_mode)) {
        kind = DataEntryKind::Fifo;
        reason = NotRegular("a FIFO");
    } else if (S_ISSOCK(st.st_mode)) {
        kind = DataEntryKind::Socket;
        reason = NotRegular("a socket");
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        kind = DataEntryKind::Device;
        reason = NotRegular("a device");
    } else if (!S_ISREG(st.st_mode)) {
        kind = DataEntryKind::Other;
        reason = "not a regular file, never opened";
    } else if (st.st_uid != ::geteuid()) {
        kind = DataEntryKind::ForeignFile;
        reason = ForeignReason(st.st_uid);
    } else {
        // Whether it can be read: opened without waiting (it may have been put in the place of
        // the file just looked at) and closed at once.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            kind = DataEntryKind::Unreadable;
            reason = "cannot be read (" + SystemReason(errno) + ")";
        } else {
            ::close(fd);
            kind = DataEntryKind::DataFile;
            reason.clear();
        }
    }
    return true;
}

}  // namespace

DataFolderListing ListDataFolder(const std::filesystem::path& folder,
                                 const std::string& extension) {
    DataFolderListing listing;
    const std::string wanted = FoldCase(extension);
    // The folder reached as the link rule allows, each part of its path opened in turn.
    std::string why;
    int error = 0;
    const FolderFd reached = OpenFolder(folder.string(), why, error);
    const int dirFd = !reached.IsOpen()
                          ? (errno = error != 0 ? error : ENOENT, -1)
                          : ::openat(reached.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = dirFd < 0 ? nullptr : ::fdopendir(dirFd);
    if (!dir) {
        listing.fault = !why.empty() ? why : SystemReason(errno);
        if (dirFd >= 0) ::close(dirFd);
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) listing.fault = SystemReason(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name.size() < wanted.size() ||
            FoldCase(name.substr(name.size() - wanted.size())) != wanted)
            continue;
        DataEntry data{name, DataEntryKind::DataFile, {}};
        if (!Classify(folder, ::dirfd(dir), name, data.kind, data.reason)) continue;
        if (data.kind == DataEntryKind::DataFile && name.size() == wanted.size()) {
            data.kind = DataEntryKind::BareExtension;
            data.reason =
                "named by the extension alone: its outputs would have no name, so it is "
                "not calculated";
        }
        listing.entries.push_back(std::move(data));
    }
    ::closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DataEntry& a, const DataEntry& b) { return a.name < b.name; });
    // The first data file of each name without regard to letter case stays one; another
    // user's file is none, so it never takes the place of the user's own.
    std::map<std::string, std::string> first;
    for (DataEntry& entry : listing.entries) {
        if (entry.kind != DataEntryKind::DataFile) continue;
        const auto [at, isNew] = first.emplace(FoldCase(entry.name), entry.name);
        if (isNew) continue;
        entry.kind = DataEntryKind::CaseTwin;
        entry.reason = "differs from " + at->second +
                       " only in letter case: its outputs would take that file's names, so it "
                       "is not calculated";
    }
    return listing;
}

std::vector<std::string> DataFileNames(const DataFolderListing& listing) {
    std::vector<std::string> names;
    for (const DataEntry& entry : listing.entries)
        if (entry.kind == DataEntryKind::DataFile) names.push_back(entry.name);
    return names;
}

}  // namespace platform
