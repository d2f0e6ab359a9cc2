#include "platform/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

bool UsableHome(const char* path) {
    if (path == nullptr || path[0] != '/') return false;
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The home folder of the effective user's account entry; empty when there is none.
std::string AccountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int fault = 0;
    // The entry may need more room than the system's hint: the buffer grows until it fits.
    while ((fault = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (fault != 0 || found == nullptr || !UsableHome(entry.pw_dir)) return {};
    return entry.pw_dir;
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (UsableHome(home)) return home;
    return AccountHome();
}

}  // namespace platform
