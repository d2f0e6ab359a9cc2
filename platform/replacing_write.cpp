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
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kNotWritable = "書き込み用に開けません";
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
std::mutex ownTemporariesLock;
std::set<std::string>* const ownTemporaries = new std::set<std::string>;
std::mutex& OwnTemporariesLock() {
    return ownTemporariesLock;
}
std::set<std::string>& OwnTemporaries() {
    return *ownTemporaries;
}
void KeepOwnTemporary(const std::string& path) {
    const SignalsHeld held;
    std::lock_guard<std::mutex> hold(OwnTemporariesLock());
    OwnTemporaries().insert(path);
}
void DropOwnTemporary(const std::string& path) {
    const SignalsHeld held;
    std::lock_guard<std::mutex> hold(OwnTemporariesLock());
    OwnTemporaries().erase(path);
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

// The file a write to `target` replaces: the target itself, or the file its symbolic links
// lead to (which need not exist), so that the link stays and the file it names gets the new
// bytes. A link the rule of platform/link_rule.h does not follow leaves the refusal in `why`.
std::string FileBehindLinks(const std::string& target, std::string& why) {
    FollowedLinks followed = FollowLinks(target);
    why = std::move(followed.refusal);
    return followed.file;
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
bool MayWrite(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Mode of the new file: that of the regular file it replaces, else what the process creates
// files with.
mode_t NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A rename is kept once the folder that holds it is on the disk; a folder that cannot be
// flushed (some file systems refuse) keeps the rename all the same.
void FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether the descriptor `fd` is the file that stands under `path` now.
bool IsFileAt(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::function<int(ReplaceStep, const std::string&)>& replaceFaultHook() {
    static std::function<int(ReplaceStep, const std::string&)> hook;
    return hook;
}

std::string ReplaceRefusal(const std::string& target) {
    std::string why;
    const std::string file = FileBehindLinks(target, why);
    if (!why.empty()) return why;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return errno == ELOOP ? ErrorText(ELOOP) : std::string();
    if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return kNotRegular;
    return MayWrite(file, st) ? std::string() : kNotWritable;
}

ReplacingFile::ReplacingFile(std::string target, ReplaceMode mode)
    : target_(std::move(target)), mode_(mode) {
    std::string why;
    file_ = mode_ == ReplaceMode::InPlaceOfEntry ? target_ : FileBehindLinks(target_, why);
}

std::string ReplacingFile::Refusal() const {
    if (mode_ == ReplaceMode::FileBehindLinks) return ReplaceRefusal(target_);
    struct stat st {};
    return ::lstat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ErrorText(EISDIR)
                                                                     : std::string();
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Create(std::string& error) {
    Discard();
    error = Refusal();
    if (!error.empty()) return false;
    if (const int fault = InjectedFault(ReplaceStep::Create, target_)) {
        error = ErrorText(fault);
        return false;
    }
    const std::string pattern = (FolderOf(file_) / (TempPrefix(file_) + "XXXXXX")).string();
    const mode_t mode = NewFileMode(file_);
    // The file is locked while it is written. From its making to its place in the list of
    // this process's temporary files the signals wait, so that the tidy of a run they end
    // finds every file the run made.
    for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const SignalsHeld held;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = ErrorText(errno);
            return false;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        if (IsFileAt(fd, name.data())) {
            fd_ = fd;
            temp_.assign(name.data());
            KeepOwnTemporary(temp_);
        } else {
            ::close(fd);
        }
    }
    if (fd_ < 0) {
        error = ErrorText(ENOENT);
        return false;
    }
    if (::fchmod(fd_, mode) != 0) {
        error = ErrorText(errno);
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
    if (err == 0 && ::rename(temp_.c_str(), file_.c_str()) != 0) err = errno;
    if (err != 0) {
        error = ErrorText(err);
        Discard();
        return false;
    }
    // The lock goes with the descriptor, once the file has its name.
    DropOwnTemporary(temp_);
    temp_.clear();
    const int closed = ::close(fd_);
    fd_ = -1;
    (void)closed;  // the bytes are on the disk since the flush
    FlushFolder(FolderOf(file_));
    return true;
}

void ReplacingFile::Discard() {
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        DropOwnTemporary(temp_);
    }
    temp_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool WriteFileReplacing(const std::string& target, const std::string& bytes, std::string& error,
                        ReplaceMode mode) {
    ReplacingFile file(target, mode);
    return file.Create(error) && file.Write(bytes.data(), bytes.size(), error) &&
           file.Commit(error);
}

bool CopyFileReplacing(const std::string& source, const std::string& target, std::string& error) {
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        error = ErrorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : kNotRegular;
        ::close(in);
        return false;
    }
    ReplacingFile file(target);
    bool ok = file.Create(error);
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

OwnTemporary::OwnTemporary(std::string path) : path_(std::move(path)) {
    KeepOwnTemporary(path_);
}

OwnTemporary::~OwnTemporary() {
    DropOwnTemporary(path_);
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
    for (const std::string& path : OwnTemporaries()) ::unlink(path.c_str());
}

}  // namespace platform
