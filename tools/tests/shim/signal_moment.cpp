// Preloaded by the signal tests into a program they start: sends the program a signal at one
// moment named in its environment, the first time that moment comes, so that a test meets a
// moment a random signal reaches once in a hundred runs every time.
//
//   SIGNAL_MOMENT=<moment>:<text>   the moment, in calls the program makes:
//     made:<text>      mkdtemp has made a folder whose name holds <text>
//     locked:<text>    flock has locked a file whose path holds <text>
//     removing:<text>  a file or folder whose path holds <text> is about to be removed
//     renaming:<text>  a file whose path holds <text> is about to be renamed
//     box:<text>       a modal box or dialog is open (its exec on the stack); <text> unused
//     handler:<text>   the program has just installed its own handler of SIGTERM, SIGINT or
//                      SIGHUP (the first moment it takes one); <text> unused
//   SIGNAL_MOMENT_SIGNAL=<n>        the signal (SIGTERM when not given)
//   SIGNAL_MOMENT_SENT=<path>       a file made once the signal has been sent (and the program
//                                   has gone on, when it does not end on it)
//   SIGNAL_MOMENT_ALLOCATOR=1       the signal comes inside the thread's next allocation after
//                                   the moment, and from then on an allocation on any other
//                                   thread waits for ever, as on an allocator lock the held
//                                   thread keeps (AddressSanitizer's allocator only)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*))
    __attribute__((weak));
}

namespace {

char moment[32] = {};
char text[1024] = {};
int signalToSend = SIGTERM;
bool throughAllocator = false;
char sentFile[4096] = {};
std::atomic<bool> sent{false};
// The thread that met the moment, and whether its next allocation sends the signal.
std::atomic<long> heldThread{0};
std::atomic<bool> allocationSends{false};

long ThreadId() {
    return ::syscall(SYS_gettid);
}

void OnMalloc(const volatile void*, size_t) {
    const long held = heldThread.load();
    if (held == 0) return;
    if (ThreadId() == held) {
        if (allocationSends.exchange(false)) ::raise(signalToSend);
        return;
    }
    for (;;) ::pause();
}
void OnFree(const volatile void*) {}

__attribute__((constructor)) void ReadMoment() {
    const char* named = std::getenv("SIGNAL_MOMENT");
    if (named == nullptr) return;
    const char* colon = std::strchr(named, ':');
    if (colon == nullptr || static_cast<size_t>(colon - named) >= sizeof moment) return;
    std::memcpy(moment, named, static_cast<size_t>(colon - named));
    std::snprintf(text, sizeof text, "%s", colon + 1);
    if (const char* n = std::getenv("SIGNAL_MOMENT_SIGNAL")) signalToSend = std::atoi(n);
    throughAllocator = std::getenv("SIGNAL_MOMENT_ALLOCATOR") != nullptr;
    if (const char* file = std::getenv("SIGNAL_MOMENT_SENT"))
        std::snprintf(sentFile, sizeof sentFile, "%s", file);
    if (throughAllocator && __sanitizer_install_malloc_and_free_hooks != nullptr)
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}

// The moment `kind` has come for `path`: the signal, once.
void Met(const char* kind, const char* path) {
    if (sent.load() || std::strcmp(moment, kind) != 0) return;
    if (path != nullptr && std::strstr(path, text) == nullptr) return;
    if (sent.exchange(true)) return;
    if (throughAllocator) {
        allocationSends = true;
        heldThread = ThreadId();
        return;
    }
    ::raise(signalToSend);
    if (sentFile[0] != '\0') {
        const int fd = ::open(sentFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void MetForDescriptor(const char* kind, int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = '\0';
    Met(kind, path);
}

// The moment for the entry `name` of the open folder `folder` (AT_FDCWD: a path as it stands).
void MetAt(const char* kind, int folder, const char* name) {
    char path[4096] = {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    const ssize_t n = folder == AT_FDCWD ? 0 : ::readlink(link, path, sizeof path - 2);
    size_t at = n > 0 ? static_cast<size_t>(n) : 0;
    if (at > 0) path[at++] = '/';
    std::snprintf(path + at, sizeof path - at, "%s", name);
    Met(kind, path);
}

}  // namespace

extern "C" {

char* mkdtemp(char* pattern) {
    static auto next = Next<char* (*)(char*)>("mkdtemp");
    char* made = next(pattern);
    if (made != nullptr) Met("made", made);
    return made;
}

int flock(int fd, int operation) {
    static auto next = Next<int (*)(int, int)>("flock");
    const int result = next(fd, operation);
    if (result == 0 && (operation & LOCK_EX) != 0) MetForDescriptor("locked", fd);
    return result;
}

int unlink(const char* path) {
    static auto next = Next<int (*)(const char*)>("unlink");
    Met("removing", path);
    return next(path);
}

int rmdir(const char* path) {
    static auto next = Next<int (*)(const char*)>("rmdir");
    Met("removing", path);
    return next(path);
}

int remove(const char* path) {
    static auto next = Next<int (*)(const char*)>("remove");
    Met("removing", path);
    return next(path);
}

int rename(const char* from, const char* to) {
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    Met("renaming", from);
    return next(from, to);
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* previous) {
    using Install = int (*)(int, const struct sigaction*, struct sigaction*);
    static auto next = Next<Install>("sigaction");
    const int result = next(signal, action, previous);
    const bool ending = signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
    if (result == 0 && ending && action != nullptr && action->sa_handler != SIG_DFL &&
        action->sa_handler != SIG_IGN)
        Met("handler", nullptr);
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    using Rename = int (*)(int, const char*, int, const char*);
    static auto next = Next<Rename>("renameat");
    if (!sent.load() && std::strcmp(moment, "renaming") == 0) MetAt("renaming", fromFolder, from);
    return next(fromFolder, from, toFolder, to);
}

int unlinkat(int folder, const char* name, int flags) {
    static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    if (!sent.load() && std::strcmp(moment, "removing") == 0) MetAt("removing", folder, name);
    return next(folder, name, flags);
}

}  // extern "C"

// The program turns the last window's quitting off right after it makes its application
// object: from then on the event loop of every box and dialog looks for an open one.
void QGuiApplication::setQuitOnLastWindowClosed(bool quit) {
    using Set = void (*)(bool);
    static auto next = reinterpret_cast<Set>(
        ::dlvsym(RTLD_NEXT, "_ZN15QGuiApplication25setQuitOnLastWindowClosedEb", "Qt_6"));
    next(quit);
    if (std::strcmp(moment, "box") != 0 || QCoreApplication::instance() == nullptr) return;
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
        const QWidget* open = QApplication::activeModalWidget();
        if (open == nullptr || !open->isVisible()) return;
        watch->stop();
        Met("box", nullptr);
    });
    watch->start(5);
}
