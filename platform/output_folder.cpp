#include "platform/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "platform/link_rule.h"
#include "platform/private_folder.h"
#include "platform/run_end.h"

namespace platform {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// A name of the temporary file no other entry holds yet: "." first, so that a listing of the
// outputs passes over it.
std::string TemporaryName() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".tml~";
    for (int i = 0; i < 12; ++i) name += letters[generator() % (sizeof letters - 1)];
    return name;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rest of `in` from where it stands, by the kernel where it can copy between the two files
// (no bytes pass through the program), else read and written a block at a time. False with the
// reason in errno.
bool CopyAll(int in, int out) {
    bool kernel = true;
    for (;;) {
        if (kernel) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
            if (n > 0) continue;
            if (n == 0) return true;
            if (errno == EINTR) continue;
            // Not between these two files (another file system, a kind of file the call
            // does not take): the same copy the other way, from where the file stands.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                errno != EPERM)
                return false;
            kernel = false;
        }
        char buffer[65536];
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(out, buffer, static_cast<size_t>(n))) return false;
    }
}

}  // namespace

OutputFolder::OutputFolder(const std::string& parent, const std::string& name) {
    path_ = parent;
    if (path_.empty() || path_.back() != '/') path_ += '/';
    path_ += name + "/";
    // O_PATH: a data folder the user may enter and write but not list still takes its outputs.
    // Reached as the link rule allows, each part of its path opened in turn.
    std::string linkWhy;
    int error = 0;
    const int parentFd = OpenFolder(parent, linkWhy, error).Release();
    if (parentFd < 0) {
        why_ = "the data folder cannot be opened (" + (linkWhy.empty() ? Reason(error) : linkWhy) +
               ")";
        return;
    }
    // Made 0755 whatever the umask leaves out: the mode has no write bit for others to keep.
    const bool made = ::mkdirat(parentFd, name.c_str(), 0755) == 0;
    const int madeError = made ? 0 : errno;
    const int fd =
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(parentFd);
    if (fd < 0) {
        struct stat st {};
        const bool link =
            openError == ELOOP ||
            (::lstat(path_.substr(0, path_.size() - 1).c_str(), &st) == 0 && S_ISLNK(st.st_mode));
        if (link)
            why_ =
                "is a symbolic link: the outputs are written only into a folder of the user's own";
        else if (openError == ENOTDIR)
            why_ = "is not a folder";
        else if (openError == ENOENT && madeError != 0)
            why_ = "cannot be made (" + Reason(madeError) + ")";
        else
            why_ = "cannot be opened (" + Reason(openError) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why_ = "cannot be examined (" + Reason(errno) + ")";
    } else if (st.st_uid != ::geteuid()) {
        why_ = "belongs to another user (uid " + std::to_string(st.st_uid) +
               "): the outputs are written only into a folder of the user's own";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why_ = "may be written by others (mode " + ModeText(st.st_mode) +
               "): the outputs are written only into a folder no one else may write "
               "(chmod go-w)";
    }
    if (!why_.empty()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

OutputFolder::~OutputFolder() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFolder::RemoveEntry(const std::string& name) {
    RemoveFileEntry(fd_, name);
}

bool OutputFolder::WriteEntry(const std::string& name, const std::string& bytes,
                              std::string& error) {
    return ReplaceEntry(
        name, [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, error);
}

bool OutputFolder::CopyIn(const std::string& source, const std::string& name, std::string& error) {
    if (fd_ < 0) {
        error = why_;
        return false;
    }
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        error = Reason(errno);
        return false;
    }
    const bool copied = ReplaceEntry(
        name, [in](int fd) { return CopyAll(in, fd); }, error);
    ::close(in);
    return copied;
}

bool OutputFolder::ReplaceEntry(const std::string& name, const std::function<bool(int)>& write,
                                std::string& error) {
    if (fd_ < 0) {
        error = why_;
        return false;
    }
    // The temporary file is made and renamed with the signals waiting: an end on a signal
    // finds it either not there or in its place.
    const SignalsHeld held;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName();
        fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    bool written = write(fd);
    int fault = written ? 0 : errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        fault = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        fault = errno;
    }
    if (written && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) {
        written = false;
        fault = errno;
    }
    if (!written) {
        ::unlinkat(fd_, temporary.c_str(), 0);
        error = Reason(fault != 0 ? fault : EIO);
    }
    return written;
}

}  // namespace platform
