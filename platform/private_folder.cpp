/*
 * Makes folders that only their owner can enter and removes them with their contents when the
 * holding object goes. PrivateFolder keeps both the path and an open descriptor, and deletes
 * single files through the descriptor. Failure shows as an empty path, with the reason in a
 * string.
 */
#include "platform/private_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_end.h"
#include "platform/temporary_folder.h"

namespace platform {

std::string MakePrivateFolder(const std::string& prefix, std::string& why,
                              const std::string& parent) {
    std::string folder = parent;
    if (folder.empty()) {
        const TemporaryFolderChoice temporary = TemporaryFolderOfProcess();
        if (temporary.folder.empty()) {
            why = temporary.passedOver + ": " + temporary.why;
            return {};
        }
        folder = temporary.folder;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // mkdtemp makes the folder with mode 0700 whatever the umask, and fails rather than take
    // a name that is there already.
    std::string pattern = (folder == "/" ? folder : folder + "/") + prefix + "XXXXXX";
    // The template is overwritten with the name chosen, so `pattern` is the result.
    if (::mkdtemp(pattern.data()) == nullptr) {
        why = folder + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

void RemoveFileEntry(int folder, const std::string& name) {
    if (folder < 0 || name.empty()) return;
    struct stat st {};
    // A symbolic link is judged and removed as itself, not as its target; directories stay.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return;
    ::unlinkat(folder, name.c_str(), 0);
}

PrivateFolder::PrivateFolder(const std::string& prefix, const std::string& parent) {
    // In the body: `why_` must be made before the maker may write the reason into it.
    path_ = MakePrivateFolder(prefix, why_, parent);
    if (path_.empty()) return;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        why_ = path_ + ": " + std::strerror(errno);
        // Without a descriptor the folder is given up, so the object holds both or neither.
        RemoveFolderTree(path_.c_str());
        path_.clear();
    }
}

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) RemoveFolderTree(path_.c_str());
}

std::string PrivateFolder::Release() {
    // The folder now belongs to the caller: the destructor leaves it, and RemoveEntry does
    // nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::string path = std::move(path_);
    path_.clear();
    return path;
}

void PrivateFolder::RemoveEntry(const std::string& name) const {
    RemoveFileEntry(fd_, name);
}

}  // namespace platform
