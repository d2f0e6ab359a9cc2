#pragma once
// The entries of a folder named like data files that are no regular file: the folder runners
// name them and count them as not calculated, where the program's own listing passes them
// over. They are told apart by their names and kinds alone and never opened (a FIFO opened for
// reading would wait for a writer).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tools {

struct NonRegularEntry {
    std::string name;  // the entry's name in the folder
    std::string kind;  // what it is: "a folder", "a FIFO", ...
};

// What an entry that is no regular file is, following a link.
inline std::string NonRegularKind(const std::filesystem::directory_entry& entry) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = entry.status(ec);
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return "not a regular file";
    }
}

// The entries of `folder` whose names end in `extension` (any letter case, with its ".") and
// that are no regular file, even through a link, sorted by name.
inline std::vector<NonRegularEntry> NonRegularEntries(const std::filesystem::path& folder,
                                                      const std::string& extension) {
    namespace fs = std::filesystem;
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string wanted = lower(extension);
    std::vector<NonRegularEntry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= wanted.size() ||
            lower(name.substr(name.size() - wanted.size())) != wanted)
            continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) continue;
        entries.push_back({name, NonRegularKind(*it)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const NonRegularEntry& a, const NonRegularEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace tools
