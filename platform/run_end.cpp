#include "platform/run_end.h"

#include "platform/printable_name.h"
#include "platform/replacing_write.h"

#include <dirent.h>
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
#include <mutex>
#include <thread>

namespace platform {

namespace {

constexpr int kTidyLimitMs = 1000;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = 3;
constexpr int kMaxChildren = 16;
constexpr std::size_t kLineBytes = 1024;
constexpr std::size_t kPathBytes = 4096;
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
// The run's line for each of kSignals, made when the handler is installed.
char said[kSignalCount][kLineBytes] = {};
// The end marker a signal writes, named beforehand.
volatile sig_atomic_t markerNamed = 0;
char markerFile[kPathBytes] = {};
char markerTemp[kPathBytes] = {};
char markerContent[kLineBytes] = {};
char markerFailed[kLineBytes] = {};
// The children that end with the program; 0 marks a free place.
std::atomic<int> children[kMaxChildren] = {};

sigset_t TheSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

// The signals the program takes, as EndSignals found them at its first call.
int taken[kSignalCount] = {};
int takenCount = 0;
std::once_flag takenLooked;

void CopyText(const std::string& text, char* to, std::size_t room) {
    const std::size_t n = std::min(text.size(), room - 1);
    std::copy(text.begin(), text.begin() + static_cast<long>(n), to);
    to[n] = '\0';
}

int SignalIndex(int signal) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal) return i;
    return -1;
}

// Writes all of `text` to standard error, with calls a handler may make.
void SayRaw(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The end marker, written as every write is (a temporary file renamed over it), with calls a
// handler may make. False when it could not be written whole (the file keeps what it held).
bool WriteEndMarker() {
    const int fd = ::open(markerTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::size_t size = std::strlen(markerContent);
    bool written = ::write(fd, markerContent, size) == static_cast<ssize_t>(size);
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    written = written && ::rename(markerTemp, markerFile) == 0;
    if (!written) ::unlink(markerTemp);
    return written;
}

void InstallHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = TheSignals();
    action.sa_flags = SA_RESTART;
    int count = 0;
    const int* signals = EndSignals(count);
    for (int i = 0; i < count; ++i) ::sigaction(signals[i], &action, nullptr);
}

// The armed tidy. Replaced only on the run's thread with the signals held, so never while a
// tidy runs; the tidy thread only reads it.
std::atomic<const RunTidy*> armedTidy{nullptr};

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
    const bool written = markerNamed == 0 || WriteEndMarker();
    const int index = SignalIndex(signal);
    if (index >= 0) SayRaw(said[index]);
    if (!written) SayRaw(markerFailed);
    ::_exit(128 + signal);
}

}  // namespace

bool RemoveFolderTree(const char* path) {
    // Without its final "/": a path ending so names what a link there leads to.
    char name[kPathBytes];
    std::size_t size = std::strlen(path);
    while (size > 1 && path[size - 1] == '/') --size;
    if (size >= sizeof name) return false;
    std::memcpy(name, path, size);
    name[size] = '\0';
    struct stat st {};
    if (::lstat(name, &st) != 0) return errno == ENOENT;
    return RemoveEntry(AT_FDCWD, name, S_ISDIR(st.st_mode) ? DT_DIR : DT_REG, 0);
}

const int* EndSignals(int& count) {
    std::call_once(takenLooked, [] {
        for (const int signal : kSignals) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
            taken[takenCount++] = signal;
        }
    });
    count = takenCount;
    return taken;
}

bool TakesEndSignal(int signal) {
    int count = 0;
    const int* signals = EndSignals(count);
    return std::find(signals, signals + count, signal) != signals + count;
}

std::string SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

std::string RunEndedLine(const std::string& program, int signal) {
    return program + ": the run was ended by a signal (" + SignalName(signal) +
           ") before it was over";
}

std::string ProgramEndedLine(const std::string& program, int signal, const std::string& notSaved) {
    return program + ": the program was ended by a signal (" + SignalName(signal) + ")" + notSaved;
}

std::string NotSavedText(bool modified, const std::string& path) {
    if (!modified) return {};
    if (path.empty()) return "; the new project was not saved";
    return "; the changes to " + PrintableName(path) + " since it was last saved were not saved";
}

void KeepChild(int pid) {
    if (pid <= 0) return;
    for (std::atomic<int>& place : children) {
        int free = 0;
        if (place.compare_exchange_strong(free, pid)) return;
    }
}

void DropChild(int pid) {
    if (pid <= 0) return;
    for (std::atomic<int>& place : children) {
        int kept = pid;
        if (place.compare_exchange_strong(kept, 0)) return;
    }
}

void EndChildren() {
    for (std::atomic<int>& place : children) {
        const int pid = place.load();
        if (pid > 0) ::kill(pid, SIGKILL);
    }
}

void LetSignalsThroughInChild() {
    const sigset_t signals = TheSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

bool NameEndMarker(const std::string& file, const std::string& content,
                   const std::string& failedLine) {
    const std::string temp = file + ".ended" + std::to_string(::getpid());
    if (temp.size() >= kPathBytes || content.size() >= kLineBytes ||
        failedLine.size() + 1 >= kLineBytes)
        return false;
    const SignalsHeld held;
    CopyText(file, markerFile, sizeof markerFile);
    CopyText(temp, markerTemp, sizeof markerTemp);
    CopyText(content, markerContent, sizeof markerContent);
    CopyText(failedLine + "\n", markerFailed, sizeof markerFailed);
    markerNamed = 1;
    return true;
}

void StopEndingOnSignals() {
    int count = 0;
    const int* signals = EndSignals(count);
    for (int i = 0; i < count; ++i) ::signal(signals[i], SIG_DFL);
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
    EndChildren();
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

void EndRunOnSignals(RunTidy tidy, const std::string& program) {
    const SignalsHeld held;
    for (int i = 0; i < kSignalCount; ++i)
        CopyText(RunEndedLine(program, kSignals[i]) + "\n", said[i], sizeof said[i]);
    ArmRunTidy(std::move(tidy));
    InstallHandler(EndOnSignal);
}

SignalsHeld::SignalsHeld() {
    const sigset_t signals = TheSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform
