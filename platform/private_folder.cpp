#include "platform/private_folder.h"

#include <stdlib.h>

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
    if (::mkdtemp(pattern.data()) == nullptr) {
        why = folder + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

PrivateFolder::PrivateFolder(const std::string& prefix, const std::string& parent) {
    // In the body: `why_` must be made before the maker may write the reason into it.
    path_ = MakePrivateFolder(prefix, why_, parent);
}

PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) RemoveFolderTree(path_.c_str());
}

std::string PrivateFolder::Release() {
    std::string path = std::move(path_);
    path_.clear();
    return path;
}

}  // namespace platform
