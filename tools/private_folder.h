#pragma once
// A private folder of a command-line tool in the temporary folder ($TMPDIR, else /tmp), made
// as "<name>.XXXXXX" and removed with what it holds when the object goes. When it cannot be
// made, Path() is empty and Why() tells why.
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace tools {

class PrivateFolder {
  public:
    explicit PrivateFolder(const std::string& name) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path temporary = fs::temp_directory_path(ec);
        if (ec) {
            // $TMPDIR names no folder.
            const char* named = std::getenv("TMPDIR");
            why_ = std::string(named ? named : "") + ": " + ec.message();
            return;
        }
        std::string pattern = (temporary / (name + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            why_ = temporary.string() + ": " + std::strerror(errno);
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Why() const { return why_; }

  private:
    std::filesystem::path path_;
    std::string why_;
};

}  // namespace tools
