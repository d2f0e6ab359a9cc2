#include "platform/link_rule.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The links followed from a path before it is taken as a loop (as the system does).
constexpr int kLinkHops = 40;

fs::path FolderHolding(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::string LinkRefusal(const std::string& link, const struct stat& linkStatus) {
    if (linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == 0) return {};
    struct stat folder {};
    if (::stat(FolderHolding(link).c_str(), &folder) != 0)
        return "a symbolic link of another user's (uid " + std::to_string(linkStatus.st_uid) +
               ") in a folder that cannot be examined, which is not followed";
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return {};
    return "a symbolic link of another user's (uid " + std::to_string(linkStatus.st_uid) +
           ") in a folder others may write, which is not followed";
}

FollowedLinks FollowLinks(const std::string& path) {
    FollowedLinks out{path, {}};
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(out.file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return out;
        out.refusal = LinkRefusal(out.file, st);
        if (!out.refusal.empty()) return out;
        std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(out.file.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) return out;
        const fs::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        out.file = next.is_absolute() ? next.string() : (FolderHolding(out.file) / next).string();
    }
    return out;
}

}  // namespace platform
