/*
 * Splits paths and measures texts by plain string search, without touching the file system.
 */
#include "app/path_text.h"

#include <cctype>

namespace app {

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string StripExtension(const std::string& path) {
    const auto sep = LastSeparator(path);
    const auto dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/c" comes back whole, while
    // "a.b/c.Jdt" gives "a.b/c".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path;
    return path.substr(0, dot);
}

std::string FileExtension(const std::string& path) {
    // StripExtension returns a leading part of `path`, so its length is where the extension
    // starts.
    return path.substr(StripExtension(path).size());
}

std::string FileNamePart(const std::string& path) {
    const auto sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string UpperAscii(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace app
