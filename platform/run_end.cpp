#include "platform/run_end.h"

#include "platform/replacing_write.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>

namespace platform {

namespace {

constexpr int kTidyLimitMs = 1000;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How deep a folder the tidy goes into (a run's own folders are a few levels deep); what lies
// deeper stays.
constexpr int kTreeDepth = 24;
// What one read of a folder takes in.
constexpr std::size_t kEntriesBytes = 4096;

// The handler tells the tidy thread the signal through the first pipe and waits on the second.
int wakePipe[2] = {-1, -1};
int donePipe[2] = {-1, -1};
volatile sig_atomic_t armed = 0;
pthread_t runThread{};
long runThreadId = 0;
char said[1024] = {};
size_t saidSize = 0;

// The armed tidy. Replaced only on the run's thread with the signals held, so never while a
// tidy runs; the tidy thread only reads it.
std::atomic<const RunTidy*> armedTidy{nullptr};

sigset_t TheSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

// An entry as the system's folder read gives it.
struct FolderEntry {
    ino64_t inode;
    off64_t next;
    unsigned short size;
    unsigned char type;
    char name[1];
};

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool Gone(int result) {
    return result == 0 || errno == ENOENT;
}

// The kind of the entry `name` of the folder `parent`, from the folder's read where it tells.
unsigned char EntryType(int parent, const char* name, unsigned char type) {
    if (type != DT_UNKNOWN) return type;
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISDIR(st.st_mode)) return DT_DIR;
    if (S_ISREG(st.st_mode)) return DT_REG;
    return DT_UNKNOWN;
}

// Calls `each(name, type)` for the entries of the open folder `fd`, from its start.
template <typename Each>
void ForEachEntry(int fd, Each&& each) {
    alignas(FolderEntry) char entries[kEntriesBytes];
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const FolderEntry*>(entries + at);
            at += entry->size;
            if (!IsDotEntry(entry->name)) each(entry->name, entry->type);
        }
    }
}

bool RemoveEntry(int parent, const char* name, unsigned char type, int depth);

// Empties the open folder `fd`: again from its start while a pass takes something away and
// leaves something, since a folder changed while it is read may hide an entry.
bool EmptyFolder(int fd, int depth) {
    for (;;) {
        bool removed = false, left = false;
        ForEachEntry(fd, [&](const char* name, unsigned char type) {
            (RemoveEntry(fd, name, type, depth) ? removed : left) = true;
        });
        if (!left) return true;
        if (!removed) return false;
    }
}

bool RemoveEntry(int parent, const char* name, unsigned char type, int depth) {
    if (EntryType(parent, name, type) != DT_DIR) return Gone(::unlinkat(parent, name, 0));
    if (depth >= kTreeDepth) return false;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? true : Gone(::unlinkat(parent, name, 0));
    EmptyFolder(fd, depth + 1);
    ::close(fd);
    return Gone(::unlinkat(parent, name, AT_REMOVEDIR));
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void RemoveMatching(const RunTidy::Matching& m) {
    const int fd = ::open(m.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const std::size_t prefix = m.prefix.size(), suffix = m.suffix.size();
    ForEachEntry(fd, [&](const char* name, unsigned char type) {
        const std::size_t size = std::strlen(name);
        if (size < prefix + suffix || !SameLetters(name, m.prefix.c_str(), prefix) ||
            !SameLetters(name + size - suffix, m.suffix.c_str(), suffix))
            return;
        if (EntryType(fd, name, type) == DT_REG) ::unlinkat(fd, name, 0);
    });
    ::close(fd);
}

void RunTidies() {
    for (;;) {
        int signal = 0;
        const ssize_t n = ::read(wakePipe[0], &signal, sizeof signal);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof signal)) return;
        // The temporary files of the writes the run was in the middle of go first.
        RemoveOwnTemporaries();
        if (const RunTidy* tidy = armedTidy.load()) {
            for (const std::string& folder : tidy->folders) RemoveFolderTree(folder.c_str());
            for (const std::string& file : tidy->files) ::unlink(file.c_str());
            for (const RunTidy::Matching& m : tidy->matching) RemoveMatching(m);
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

bool RemoveFolderTree(const char* path) {
    struct stat st {};
    if (::lstat(path, &st) != 0) return errno == ENOENT;
    return RemoveEntry(AT_FDCWD, path, S_ISDIR(st.st_mode) ? DT_DIR : DT_REG, 0);
}

void ArmRunTidy(RunTidy tidy) {
    // No signal is handled while the tidy changes; the tidy thread starts with the signals
    // blocked, so that it never runs the handler itself.
    const SignalsHeld held;
    delete armedTidy.exchange(new RunTidy(std::move(tidy)));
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

void EndRunOnSignals(RunTidy tidy, const std::string& line) {
    const SignalsHeld held;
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
