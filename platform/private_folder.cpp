#include "platform/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string MakePrivateFolder(const std::string& prefix, std::string& why,
                              const std::string& parent) {
    std::string folder = parent;
    if (folder.empty()) {
        std::error_code ec;
        const fs::path temporary = fs::temp_directory_path(ec);
        if (ec) {
            // $TMPDIR names no folder.
            const char* named = std::getenv("TMPDIR");
            why = std::string(named ? named : "") + ": " + ec.message();
            return {};
        }
        folder = temporary.string();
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
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string PrivateFolder::Release() {
    std::string path = std::move(path_);
    path_.clear();
    return path;
}

}  // namespace platform
