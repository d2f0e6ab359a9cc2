#pragma once
// What another user of the machine does in a folder the tests share with it: a step run in a
// child process as that user (uid and gid 65534, no supplementary groups). The tests run as a
// user who may take another's identity (the superuser); elsewhere the steps cannot be made as
// another user, and a test skips with a message saying so.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace platformtest {

constexpr uid_t kOtherUser = 65534;

// Whether a step can be run as the other user here.
inline bool OtherUserAvailable() {
    return ::geteuid() == 0;
}

inline constexpr const char* kNoOtherUser =
    "the tests do not run as the superuser: no step can be made as another user here";

// Runs `step` as the other user; true when it ran and gave true.
inline bool AsOtherUser(const std::function<bool()>& step) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool become = ::setgroups(0, nullptr) == 0 &&
                            ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                            ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
        ::_exit(become && step() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The other user puts a file of his own holding `text`, of mode `mode`, at `file` (in place of
// whatever stood there) in one rename, as he may in a folder both may write; true when he could.
inline bool PutOtherUsersFile(const std::filesystem::path& file, const std::string& text,
                              mode_t mode) {
    return AsOtherUser([&] {
        const std::filesystem::path put = file.parent_path() / ".put";
        std::ofstream(put) << text;
        return ::chmod(put.c_str(), mode) == 0 && ::rename(put.c_str(), file.c_str()) == 0;
    });
}

// What a write leaves at `file`, as a line to compare: whether it is a regular file, its owner
// and its mode with the set-ID and sticky bits.
inline std::string FileKept(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "nothing";
    char line[64];
    std::snprintf(line, sizeof line, "%s of uid %u, mode %04o",
                  S_ISREG(st.st_mode) ? "a regular file" : "no regular file",
                  static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_mode & 07777));
    return line;
}

// The line FileKept gives for the runner's own regular file of mode `mode`.
inline std::string RunnersFile(mode_t mode) {
    char line[64];
    std::snprintf(line, sizeof line, "a regular file of uid %u, mode %04o",
                  static_cast<unsigned>(::geteuid()), static_cast<unsigned>(mode));
    return line;
}

}  // namespace platformtest
