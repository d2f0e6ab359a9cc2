/*
 * Chooses the folder for temporary files and turns down candidates that other users could
 * interfere with. The folder named by TMPDIR, or /tmp, is tried first, then the user's run-time
 * folder, then a cache folder. A refusal travels as text, and an empty text means the folder is
 * accepted. The choice itself works on its arguments alone; a wrapper feeds it the process
 * environment and reports a passed-over folder on standard error. When every candidate fails, the
 * chosen folder is empty and the reasons are kept beside it.
 */
#include "platform/temporary_folder.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

#include "platform/files.h"
#include "platform/home_folder.h"
#include "platform/link_rule.h"
#include "platform/printable_name.h"
#include "platform/single_instance.h"

namespace platform {

namespace {

// The size check keeps the root folder: "/tmp//" becomes "/tmp", but "/" stays "/".
std::string WithoutFinalSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ModeOf(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The user's cache folder, made private when missing; empty with the reason in `why` when it
// cannot be used.
std::string CacheFolder(const std::string& cacheHome, const std::string& home, std::string& why) {
    std::string cache;
    // A relative cache path counts as unset, so the home folder is tried next.
    if (!cacheHome.empty() && cacheHome[0] == '/')
        cache = WithoutFinalSlash(cacheHome);
    else if (!home.empty() && home[0] == '/')
        cache = WithoutFinalSlash(home) + "/.cache";
    if (cache.empty()) {
        why = "no run-time or cache folder of the user's own";
        return {};
    }
    ::mkdir(cache.c_str(), 0700);
    // The result of mkdir is not needed: an existing folder makes it fail harmlessly, and a real
    // failure shows up in this check.
    why = TemporaryFolderRefusal(cache);
    if (!why.empty()) why = cache + " " + why;
    return why.empty() ? cache : std::string();
}

}  // namespace

// Each reason is a verb phrase, since callers put it after "it" or after the path.
std::string TemporaryFolderRefusal(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return "is not an absolute path";
    // Reached as the link rule allows, each part of the path opened in turn.
    std::string linkWhy;
    int error = 0;
    const FolderFd reached = OpenFolder(folder, linkWhy, error);
    if (!linkWhy.empty()) return "leads through " + linkWhy;
    if (!reached.IsOpen())
        return error == ENOENT ? "does not exist"
               : error == ENOTDIR
                   ? "is not a folder"
                   : "cannot be examined (" + std::string(std::strerror(error)) + ")";
    // The opened folder is examined rather than its path, so a rename in between cannot swap what
    // is judged.
    struct stat st {};
    if (::fstat(reached.Get(), &st) != 0)
        return "cannot be examined (" + std::string(std::strerror(errno)) + ")";
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    // With the sticky bit, others may add files but not remove or rename this user's: mode 1777
    // passes, 0777 is refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return "may be written by others (mode " + ModeOf(st.st_mode) + ") and has no sticky bit";
    return {};
}

TemporaryFolderChoice ChooseTemporaryFolder(const char* tmpdir, const std::string& runtimeDir,
                                            const std::string& cacheHome, const std::string& home) {
    TemporaryFolderChoice choice;
    const std::string named = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    choice.why = TemporaryFolderRefusal(named);
    if (choice.why.empty()) {
        choice.folder = WithoutFinalSlash(named);
        return choice;
    }
    // The refusal stays in `why` even if a later folder is accepted, because the message printed
    // afterwards quotes it.
    choice.passedOver = named;
    if (!runtimeDir.empty() && runtimeDir[0] == '/' && IsPrivateFolder(runtimeDir)) {
        choice.folder = WithoutFinalSlash(runtimeDir);
        return choice;
    }
    std::string cacheWhy;
    choice.folder = CacheFolder(cacheHome, home, cacheWhy);
    if (choice.folder.empty()) choice.why += "; " + cacheWhy;
    return choice;
}

TemporaryFolderChoice TemporaryFolderOfProcess() {
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    TemporaryFolderChoice choice = ChooseTemporaryFolder(
        std::getenv("TMPDIR"), env("XDG_RUNTIME_DIR"), env("XDG_CACHE_HOME"), HomeFolder());
    // Said once for each folder passed over, however often the folder is asked for.
    static std::mutex toldLock;
    static std::string told;
    // With no folder chosen nothing is printed, as the line has to name where the files go; the
    // caller sees the empty folder.
    if (!choice.passedOver.empty() && !choice.folder.empty()) {
        // Held across the comparison and the output, so two threads cannot both print the same
        // notice.
        const std::lock_guard<std::mutex> hold(toldLock);
        if (told != choice.passedOver) {
            told = choice.passedOver;
            std::cerr << TemporaryFolderPassedOverLine(program_invocation_short_name, choice)
                      << std::endl;
        }
    }
    return choice;
}

std::string TemporaryFolderPassedOverLine(const std::string& program,
                                          const TemporaryFolderChoice& choice) {
    return program + ": the temporary folder " + PrintableName(choice.passedOver) +
           " is not used: it " + choice.why + "; the temporary files go to " +
           PrintableName(choice.folder);
}

std::string TempFolder() {
    return TemporaryFolderOfProcess().folder;
}

}  // namespace platform
