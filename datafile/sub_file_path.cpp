#include "datafile/sub_file_path.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/app_state.h"
#include "core/paths.h"
#include "platform/files.h"

namespace datafile {

namespace {

bool SubPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// "\" as "/" and ASCII letters upper-cased; the byte length stays, so a prefix found in the
// key is a prefix of the text.
std::string SubPathKey(const std::string& text) {
    std::string key = text;
    for (char& c : key) {
        if (c == '\\') c = '/';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

}  // namespace

std::string SubFilePath(int16_t mode, const std::string& path, const std::string& folder) {
    if (path.empty() || (mode != 1 && mode != 2)) return {};
    if (folder.empty()) return path;
    // A stored relative path was written with "\"; joined to a native folder it is made native.
    if (mode == 1) return platform::JoinWindowsPath(folder, path);
    std::string base = folder;
    if (!SubPathSeparator(base.back())) base += base.find('\\') != std::string::npos ? '\\' : '/';
    if (path.size() > base.size() &&
        SubPathKey(path).compare(0, base.size(), SubPathKey(base)) == 0)
        return path.substr(base.size());
    return path;
}

std::string NameAsOnDisk(const std::string& path, const std::string& folder) {
    if (path.empty()) return path;
    try {
        const std::filesystem::path found = platform::ResolvePath(SubFilePath(1, path, folder));
        std::error_code ec;
        if (!std::filesystem::is_regular_file(found, ec) || ec) return path;
        const std::string name = core::FileNamePart(path);
        return path.substr(0, path.size() - name.size()) + found.filename().string();
    } catch (const std::exception&) {
        return path;  // a path the file system cannot take is shown as written
    }
}

std::string ProjectFolder() {
    const std::string& data = core::app().CurrentDataPath;
    const std::string name = core::FileNamePart(data);
    return name.size() == data.size() ? std::string() : data.substr(0, data.size() - name.size());
}

}  // namespace datafile
