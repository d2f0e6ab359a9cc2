#include "platform/replacing_write.h"

#include "platform/link_rule.h"
#include "platform/run_end.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kNotWritable = "書き込み用に開けません";
constexpr const char* kFolderChanged =
    "the folder or the file was put in another's place while it was written";
// What marks a temporary file of this program: no file of the user's ends so.
constexpr const char* kTempMarker = ".tml~";
// What mkstemp puts in place of "XXXXXX": letters and digits.
constexpr std::size_t kTempTail = 6;
// How long the tidy of a run waits for another thread to let go of the list of temporary files.
constexpr int kListWaitMs = 300;

// The temporary files this process is writing now, for the tidy of a run a signal ends
// (RemoveOwnTemporaries): their writes hold them locked, so the clean-up of leftovers passes
// them over. Never destroyed: the tidy may run while the program ends. The signals wait while
// a thread holds the list, so a run held by one never holds it.
// Both are made as the program starts, never by the tidy, which must not allocate.
// Each is named by the folder it was made in (open while it is listed, AT_FDCWD for one
// listed by its path) and its name there.
using TemporaryEntry = std::pair<int, std::string>;
std::mutex ownTemporariesLock;
std::set<TemporaryEntry>* const ownTemporaries = new std::set<TemporaryEntry>;
std::mutex& OwnTemporariesLock() {
    return ownTemporariesLock;
}
std::set<TemporaryEntry>& OwnTemporaries() {
    return *ownTemporaries;
}
void KeepOwnTemporary(int folder, const std::string& name) {
    const SignalsHeld held;
    std::lock_guard<std::mutex> hold(OwnTemporariesLock());
    OwnTemporaries().emplace(folder, name);
}
void DropOwnTemporary(int folder, const std::string& name) {
    const SignalsHeld held;
    std::lock_guard<std::mutex> hold(OwnTemporariesLock());
    OwnTemporaries().erase(TemporaryEntry(folder, name));
}

std::string ErrorText(int err) {
    return std::strerror(err != 0 ? err : EIO);
}

int InjectedFault(ReplaceStep step, const std::string& target) {
    const auto& hook = replaceFaultHook();
    return hook ? hook(step, target) : 0;
}

fs::path FolderOf(const std::string& target) {
    fs::path folder = fs::path(target).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// 64-bit FNV-1a of the bytes, in 16 hexadecimal digits.
std::string NameHash(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The temporary file's name without its six last characters: "." + the target's name + the
// marker. A name too long for that to fit the longest file name keeps a part of itself
// (cut between characters) and the hash of the whole, so that every target the folder can
// hold has a temporary name of its own.
std::string TempPrefix(const std::string& target) {
    const std::string name = fs::path(target).filename().string();
    const std::size_t marker = std::strlen(kTempMarker);
    if (1 + name.size() + marker + kTempTail <= NAME_MAX) return "." + name + kTempMarker;
    const std::string hash = NameHash(name);
    std::size_t keep = NAME_MAX - (1 + 1 + hash.size() + marker + kTempTail);
    // Not inside a UTF-8 sequence: back to the byte that begins a character.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return "." + name.substr(0, keep) + "~" + hash + kTempMarker;
}

// Whether the process may write the regular file `path` (its status `st`). A file that no one
// may write (no write bit) is refused to every user, the superuser too, whom the system would
// let write it; otherwise the system decides for the user the process runs as.
bool MayWrite(int folder, const std::string& name, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return false;
    return ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Mode of the new file: that of the regular file of the user's own it replaces, else what the
// process creates files with. A file another user owns (who may have put it in the place of
// the user's in a folder both may write) never decides it, and no new file is set-user-ID,
// set-group-ID or sticky.
mode_t NewFileMode(int folder, const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        return st.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A rename is kept once the folder that holds it is on the disk; a folder that cannot be
// flushed (some file systems refuse) keeps the rename all the same.
void FlushFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A name for the temporary file: `prefix` and six letters or digits.
std::string TemporaryName(const std::string& prefix) {
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::lock_guard<std::mutex> hold(lock);
    std::string name = prefix;
    for (std::size_t i = 0; i < kTempTail; ++i) name += letters[generator() % (sizeof letters - 1)];
    return name;
}

// Why nothing may take the place of the entry `entry` reached with its links followed.
std::string EntryRefusal(const FolderEntry& entry) {
    if (!entry.refusal.empty()) return entry.refusal;
    if (!entry.folder.IsOpen() || entry.error != 0)
        return entry.error == ELOOP || entry.error == EISDIR ? ErrorText(entry.error)
                                                             : std::string();
    struct stat st {};
    if (::fstatat(entry.folder.Get(), entry.name.c_str(), &st, 0) != 0)
        return errno == ELOOP ? ErrorText(ELOOP) : std::string();
    if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return kNotRegular;
    return MayWrite(entry.folder.Get(), entry.name, st) ? std::string() : kNotWritable;
}

// Whether the two descriptors are one folder.
bool SameFolder(int a, int b) {
    struct stat sa {
    }, sb{};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::function<int(ReplaceStep, const std::string&)>& replaceFaultHook() {
    static std::function<int(ReplaceStep, const std::string&)> hook;
    return hook;
}

std::string ReplaceRefusal(const std::string& target) {
    return EntryRefusal(ReachEntry(target, true));
}

ReplacingFile::ReplacingFile(std::string target, ReplaceMode mode)
    : target_(std::move(target)), mode_(mode), file_(target_) {}

std::string ReplacingFile::Reach() {
    FolderEntry entry = ReachEntry(target_, mode_ == ReplaceMode::FileBehindLinks);
    file_ = entry.file;
    name_ = entry.name;
    std::string why;
    if (mode_ == ReplaceMode::FileBehindLinks) {
        why = EntryRefusal(entry);
    } else if (!entry.refusal.empty()) {
        why = entry.refusal;
    } else if (entry.folder.IsOpen() && entry.error == 0) {
        struct stat st {};
        if (::fstatat(entry.folder.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            why = ErrorText(EISDIR);
    } else if (entry.error == EISDIR) {
        why = ErrorText(EISDIR);
    }
    if (!why.empty()) return why;
    if (!entry.folder.IsOpen()) return ErrorText(entry.error != 0 ? entry.error : ENOENT);
    folder_ = std::move(entry.folder);
    return {};
}

std::string ReplacingFile::Refusal() const {
    // What stands at the target may have changed since the file was made: it is reached
    // afresh and must still be the entry of the folder the temporary file is in.
    FolderEntry entry = ReachEntry(target_, mode_ == ReplaceMode::FileBehindLinks);
    if (mode_ == ReplaceMode::FileBehindLinks) {
        const std::string why = EntryRefusal(entry);
        if (!why.empty()) return why;
    } else if (!entry.refusal.empty()) {
        return entry.refusal;
    }
    if (!entry.folder.IsOpen() || entry.name != name_ ||
        !SameFolder(entry.folder.Get(), folder_.Get()))
        return kFolderChanged;
    struct stat st {};
    if (::fstatat(folder_.Get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
        if (mode_ == ReplaceMode::FileBehindLinks && !S_ISREG(st.st_mode)) return kNotRegular;
    }
    return {};
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Create(std::string& error) {
    Discard();
    folder_.Reset();
    error = Reach();
    if (!error.empty()) return false;
    if (const int fault = InjectedFault(ReplaceStep::Create, target_)) {
        error = ErrorText(fault);
        folder_.Reset();
        return false;
    }
    const std::string prefix = TempPrefix(file_);
    const mode_t mode = NewFileMode(folder_.Get(), name_);
    // The file is made in the folder as it was opened, and locked while it is written. From
    // its making to its place in the list of this process's temporary files the signals wait,
    // so that the tidy of a run they end finds every file the run made.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string name = TemporaryName(prefix);
        const SignalsHeld held;
        const int fd = ::openat(folder_.Get(), name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = ErrorText(errno);
            folder_.Reset();
            return false;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        fd_ = fd;
        tempName_ = name;
        temp_ = (FolderOf(file_) / name).string();
        KeepOwnTemporary(folder_.Get(), tempName_);
    }
    if (fd_ < 0) {
        error = ErrorText(EEXIST);
        folder_.Reset();
        return false;
    }
    // A file whose mode cannot be set is not written: it would keep the 0600 it was made with,
    // or whatever the system left, in place of the mode the user expects.
    int err = InjectedFault(ReplaceStep::Mode, target_);
    if (err == 0 && ::fchmod(fd_, mode) != 0) err = errno;
    if (err != 0) {
        error = ErrorText(err);
        Discard();
        return false;
    }
    return true;
}

bool ReplacingFile::Write(const char* data, std::size_t size, std::string& error) {
    if (fd_ < 0) {
        error = ErrorText(EBADF);
        return false;
    }
    int err = InjectedFault(ReplaceStep::Write, target_);
    std::size_t done = 0;
    while (err == 0 && done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0) {
            if (errno != EINTR) err = errno;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (err == 0) return true;
    error = ErrorText(err);
    Discard();
    return false;
}

bool ReplacingFile::Commit(std::string& error) {
    if (temp_.empty() || fd_ < 0) {
        error = ErrorText(EBADF);
        Discard();
        return false;
    }
    int err = InjectedFault(ReplaceStep::Flush, target_);
    if (err == 0 && ::fsync(fd_) != 0) err = errno;
    // What stands at the target may have changed since the file was made.
    if (err == 0) {
        const std::string refusal = Refusal();
        if (!refusal.empty()) {
            error = refusal;
            Discard();
            return false;
        }
    }
    if (err == 0) err = InjectedFault(ReplaceStep::Rename, target_);
    if (err == 0 && ::renameat(folder_.Get(), tempName_.c_str(), folder_.Get(), name_.c_str()) != 0)
        err = errno;
    if (err != 0) {
        error = ErrorText(err);
        Discard();
        return false;
    }
    // The lock goes with the descriptor, once the file has its name.
    DropOwnTemporary(folder_.Get(), tempName_);
    temp_.clear();
    tempName_.clear();
    const int closed = ::close(fd_);
    fd_ = -1;
    (void)closed;  // the bytes are on the disk since the flush
    FlushFolder(folder_.Get());
    folder_.Reset();
    return true;
}

std::string ReplacingFile::TempPath() const {
    // Through the folder as it was opened, wherever its path leads now.
    if (tempName_.empty() || !folder_.IsOpen()) return temp_;
    const std::string through = "/proc/self/fd/" + std::to_string(folder_.Get());
    return ::access(through.c_str(), X_OK) == 0 ? through + "/" + tempName_ : temp_;
}

void ReplacingFile::Discard() {
    if (!tempName_.empty() && folder_.IsOpen()) {
        ::unlinkat(folder_.Get(), tempName_.c_str(), 0);
        DropOwnTemporary(folder_.Get(), tempName_);
    }
    temp_.clear();
    tempName_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool WriteFileReplacing(const std::string& target, const std::string& bytes, std::string& error,
                        ReplaceMode mode) {
    ReplacingFile file(target, mode);
    return file.Create(error) && file.Write(bytes.data(), bytes.size(), error) &&
           file.Commit(error);
}

namespace {

// The regular file `name` of the open folder `folder`, opened for reading without following a
// link; -1 with the reason in `error`.
int OpenRegularIn(int folder, const std::string& name, std::string& error) {
    const int in = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        error = ErrorText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : kNotRegular;
        ::close(in);
        return -1;
    }
    return in;
}

// The bytes of the open file `in` (closed here) as the whole content of the write `file`, made
// already; false with the reason in `error`.
bool CopyInto(int in, ReplacingFile& file, std::string& error) {
    bool ok = true;
    std::vector<char> buffer(std::size_t{1} << 16);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrorText(errno);
            ok = false;
            break;
        }
        ok = file.Write(buffer.data(), static_cast<std::size_t>(n), error);
    }
    ::close(in);
    return ok && file.Commit(error);
}

}  // namespace

bool ReplacingFile::ReplacesFile() const {
    struct stat st {};
    return folder_.IsOpen() &&
           ::fstatat(folder_.Get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

bool ReplacingFile::CopyReplacedTo(const std::string& copy, std::string& error) const {
    if (!folder_.IsOpen()) {
        error = ErrorText(EBADF);
        return false;
    }
    const int in = OpenRegularIn(folder_.Get(), name_, error);
    if (in < 0) return false;
    ReplacingFile file(copy);
    if (!file.Create(error)) {
        ::close(in);
        return false;
    }
    // Beside the target, and no link on the way: the copy belongs in the folder this write
    // holds, wherever the path leads now.
    const bool beside = file_ == target_ && FolderOf(copy) == FolderOf(target_);
    if (beside && !SameFolder(file.folder_.Get(), folder_.Get())) {
        error = kFolderChanged;
        ::close(in);
        file.Discard();
        return false;
    }
    return CopyInto(in, file, error);
}

bool CopyFileReplacing(const std::string& source, const std::string& target, std::string& error) {
    const FolderEntry entry = ReachEntry(source, true);
    if (!entry.refusal.empty()) {
        error = entry.refusal;
        return false;
    }
    if (!entry.folder.IsOpen()) {
        error = ErrorText(entry.error != 0 ? entry.error : ENOENT);
        return false;
    }
    const int in = OpenRegularIn(entry.folder.Get(), entry.name, error);
    if (in < 0) return false;
    ReplacingFile file(target);
    if (!file.Create(error)) {
        ::close(in);
        return false;
    }
    return CopyInto(in, file, error);
}

OwnTemporary::OwnTemporary(std::string path) : path_(std::move(path)) {
    KeepOwnTemporary(AT_FDCWD, path_);
}

OwnTemporary::~OwnTemporary() {
    DropOwnTemporary(AT_FDCWD, path_);
}

void RemoveOwnTemporaries() {
    // The run that was writing no longer moves, and never holds the list (the signals wait
    // while it does); another thread holds it only for a moment. Nothing here allocates: the
    // run may be held in the middle of an allocation. The names stay listed, as the process
    // ends next.
    std::unique_lock<std::mutex> hold(OwnTemporariesLock(), std::defer_lock);
    for (int wait = 0; wait < kListWaitMs && !hold.try_lock(); ++wait) {
        const timespec ms{0, 1000000};
        ::nanosleep(&ms, nullptr);
    }
    if (!hold.owns_lock()) return;
    for (const TemporaryEntry& entry : OwnTemporaries())
        ::unlinkat(entry.first, entry.second.c_str(), 0);
}

}  // namespace platform
