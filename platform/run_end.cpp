#include "platform/run_end.h"

#include "platform/replacing_write.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>

namespace platform {

namespace {

constexpr int kTidyLimitMs = 1000;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler tells the tidy thread the signal through the first pipe and waits on the second.
int wakePipe[2] = {-1, -1};
int donePipe[2] = {-1, -1};
volatile sig_atomic_t armed = 0;
pthread_t runThread{};
long runThreadId = 0;
char said[1024] = {};
size_t saidSize = 0;

// Never destroyed: the tidy thread may still wait for a signal while the program ends.
std::function<void()>& Tidy() {
    static auto* tidy = new std::function<void()>;
    return *tidy;
}

sigset_t TheSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

void RunTidies() {
    for (;;) {
        int signal = 0;
        const ssize_t n = ::read(wakePipe[0], &signal, sizeof signal);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof signal)) return;
        try {
            // The temporary files of the writes the run was in the middle of go first.
            RemoveOwnTemporaries();
            if (Tidy()) Tidy()();
        } catch (...) {
            // What could not be taken away stays; the run ends all the same.
        }
        const char done = 1;
        [[maybe_unused]] const ssize_t written = ::write(donePipe[1], &done, 1);
    }
}

long Milliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

extern "C" void EndOnSignal(int signal) {
    if (!TidyOnSignal(signal)) return;
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, saidSize);
    ::_exit(128 + signal);
}

}  // namespace

void ArmRunTidy(std::function<void()> tidy) {
    // No signal is handled while the tidy changes; the tidy thread starts with the signals
    // blocked, so that it never runs the handler itself.
    const SignalsHeld held;
    Tidy() = std::move(tidy);
    if (armed == 0 && ::pipe2(wakePipe, O_CLOEXEC) == 0 && ::pipe2(donePipe, O_CLOEXEC) == 0) {
        runThread = ::pthread_self();
        runThreadId = ::syscall(SYS_gettid);
        std::thread(RunTidies).detach();
        armed = 1;
    }
}

bool TidyOnSignal(int signal) {
    if (armed == 0) return true;
    if (::syscall(SYS_gettid) != runThreadId) {
        ::pthread_kill(runThread, signal);
        return false;
    }
    const int saved = errno;
    if (::write(wakePipe[1], &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal)) {
        const long end = Milliseconds() + kTidyLimitMs;
        for (;;) {
            pollfd done{donePipe[0], POLLIN, 0};
            const long left = std::max(0L, end - Milliseconds());
            if (::poll(&done, 1, static_cast<int>(left)) >= 0 || errno != EINTR) break;
        }
    }
    errno = saved;
    return true;
}

void EndRunOnSignals(std::function<void()> tidy, const std::string& line) {
    saidSize = std::min(line.size(), sizeof said - 1);
    std::copy(line.begin(), line.begin() + static_cast<long>(saidSize), said);
    if (saidSize > 0 && said[saidSize - 1] != '\n' && saidSize < sizeof said - 1)
        said[saidSize++] = '\n';
    ArmRunTidy(std::move(tidy));
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    action.sa_mask = TheSignals();
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

SignalsHeld::SignalsHeld() {
    const sigset_t signals = TheSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform
