#pragma once
// What another user of the machine does in a folder the tests share with it: a step run in a
// child process as that user (uid and gid 65534, no supplementary groups). The tests run as a
// user who may take another's identity (the superuser); elsewhere the steps cannot be made as
// another user, and a test skips with a message saying so.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace platformtest
