#include "platform/replacing_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kNotRegular = "Not a regular file";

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

// ".<name>." followed by what mkstemp puts in place of "XXXXXX".
std::string TempPrefix(const std::string& target) {
    return "." + fs::path(target).filename().string() + ".";
}

// Mode of the new file: that of the file it replaces, else what the process creates files with.
mode_t NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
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

}  // namespace

std::function<int(ReplaceStep, const std::string&)>& replaceFaultHook() {
    static std::function<int(ReplaceStep, const std::string&)> hook;
    return hook;
}

std::string ReplaceRefusal(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : kNotRegular;
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Create(std::string& error) {
    Discard();
    error = ReplaceRefusal(target_);
    if (!error.empty()) return false;
    if (const int fault = InjectedFault(ReplaceStep::Create, target_)) {
        error = ErrorText(fault);
        return false;
    }
    const std::string pattern = (FolderOf(target_) / (TempPrefix(target_) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const mode_t mode = NewFileMode(target_);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    fd_ = fd;
    temp_.assign(name.data());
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
    if (temp_.empty()) {
        error = ErrorText(EBADF);
        return false;
    }
    // A writer that wrote the file by its name has let the descriptor go; the flush needs one.
    if (fd_ < 0) fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    int err = fd_ < 0 ? errno : InjectedFault(ReplaceStep::Flush, target_);
    if (err == 0 && ::fsync(fd_) != 0) err = errno;
    if (fd_ >= 0 && ::close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    // What stands at the target may have changed since the file was made.
    if (err == 0) {
        const std::string refusal = ReplaceRefusal(target_);
        if (!refusal.empty()) {
            error = refusal;
            Discard();
            return false;
        }
    }
    if (err == 0) err = InjectedFault(ReplaceStep::Rename, target_);
    if (err == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
    if (err != 0) {
        error = ErrorText(err);
        Discard();
        return false;
    }
    temp_.clear();
    FlushFolder(FolderOf(target_));
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool WriteFileReplacing(const std::string& target, const std::string& bytes, std::string& error) {
    ReplacingFile file(target);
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

void RemoveLeftoverTemporaries(const std::string& target) {
    const std::string prefix = TempPrefix(target);
    const fs::path folder = FolderOf(target);
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool tail = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            tail &= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        }
        std::error_code typeError;
        if (tail && it->is_regular_file(typeError)) leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers) fs::remove(p, ec);
}

}  // namespace platform
