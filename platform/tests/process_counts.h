#pragma once
// What another process did, counted rather than timed: a test that asks a run to end shows it
// ended "at once" by the work it did after the request, which a loaded machine does not
// stretch as it stretches the seconds.
//
// The counts are the bytes the process read and wrote (through read, write and their kin, its
// threads' included), from /proc/<pid>/io. They can be read while the process runs or is
// stopped, and after its end until its parent takes its end in: the ended process keeps its
// totals until then.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace platformtest {

struct ProcessIo {
    bool known = false;  // false where /proc/<pid>/io could not be read
    std::uint64_t read = 0, written = 0;
};

inline ProcessIo IoOf(pid_t pid) {
    ProcessIo io;
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    std::uint64_t value = 0;
    int found = 0;
    while (in >> key >> value) {
        if (key == "rchar:") io.read = value, ++found;
        if (key == "wchar:") io.written = value, ++found;
    }
    io.known = found == 2;
    return io;
}

// The state letter of /proc/<pid>/stat ('R', 'S', 'T' stopped, 'Z' ended, ...); 0 when the
// process is gone.
inline char StateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// Stops the process (SIGSTOP) and waits until it stands still, so that what it has done so far
// can be counted before it is asked to end; false when it is not stopped within `guard`, a
// hang guard only. A signal sent to the stopped process is taken when SIGCONT lets it go on,
// before it runs another line of its own.
inline bool StopProcess(pid_t pid, std::chrono::milliseconds guard) {
    if (::kill(pid, SIGSTOP) != 0) return false;
    const auto until = std::chrono::steady_clock::now() + guard;
    for (;;) {
        const char state = StateOf(pid);
        if (state == 'T' || state == 't') return true;
        if (state == 0 || state == 'Z' || std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits until a child of this process has ended, without taking its end in (its counts stay
// readable); false when it has not ended within `guard`, a hang guard only, or is no child.
// Only for a child nothing else waits for (not one a QProcess started).
inline bool AwaitEndUntaken(pid_t pid, std::chrono::milliseconds guard) {
    const auto until = std::chrono::steady_clock::now() + guard;
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return false;
        if (info.si_pid == pid) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace platformtest
