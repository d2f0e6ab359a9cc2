#include "platform/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

// Names compare without regard to ASCII case: the maps hold them folded to lower case.
std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Names go into "[...]" and "key=" lines: keep them to one line without the separators.
std::string CleanName(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '=' || c == '[' || c == ']') c = '_';
    return s;
}

std::string CleanValue(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

bool ValidApplication(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored (it would depend on the working folder).
    if (xdg && *xdg && xdg[0] == '/') return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config";
    return std::filesystem::path(".config");
}

}  // namespace

Settings::Settings(std::string application) : application_(std::move(application)) {
    if (!ValidApplication(application_))
        throw std::invalid_argument("settings application name: " + application_);
    WholeFile file = ReadRegularFile(File().string(), kMaxSettingsFileBytes);
    readFault_ = file.fault;
    if (file.fault == FileReadFault::None) Parse(file.bytes);
}

std::filesystem::path Settings::FileFor(const std::string& application) {
    return ConfigHome() / (application + ".ini");
}

void Settings::Section::Put(const std::string& key, std::string value) {
    const auto [at, added] = index.try_emplace(Folded(key), entries.size());
    if (added)
        entries.emplace_back(key, std::move(value));
    else
        entries[at->second].second = std::move(value);
}

const std::string* Settings::Section::Find(const std::string& key) const {
    const auto at = index.find(Folded(key));
    return at == index.end() ? nullptr : &entries[at->second].second;
}

void Settings::Parse(const std::string& text) {
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            current = &SectionFor(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;  // not a key line: ignored
        // The value is kept exactly as written after "=": recent-file paths may hold blanks.
        // A key written twice keeps its last value.
        current->Put(Trim(line.substr(0, eq)), line.substr(eq + 1));
    }
}

Settings::Section& Settings::SectionFor(const std::string& name) {
    const auto [at, added] = sectionIndex_.try_emplace(Folded(name), sections_.size());
    if (added) sections_.push_back({name, {}, {}});
    return sections_[at->second];
}

const Settings::Section* Settings::FindSection(const std::string& name) const {
    const auto at = sectionIndex_.find(Folded(name));
    return at == sectionIndex_.end() ? nullptr : &sections_[at->second];
}

std::string Settings::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    const Section* s = FindSection(CleanName(section));
    if (!s) return fallback;
    const std::string* value = s->Find(CleanName(key));
    return value ? *value : fallback;
}

bool Settings::Contains(const std::string& section, const std::string& key) const {
    const Section* s = FindSection(CleanName(section));
    return s && s->Find(CleanName(key)) != nullptr;
}

void Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
    SectionFor(CleanName(section)).Put(CleanName(key), CleanValue(value));
}

std::vector<std::pair<std::string, std::string>> Settings::Entries(
    const std::string& section) const {
    const Section* s = FindSection(CleanName(section));
    return s ? s->entries : std::vector<std::pair<std::string, std::string>>{};
}

std::string Settings::Text() const {
    std::string text;
    for (auto& s : sections_) {
        text += '[' + s.name + "]\n";
        for (auto& [k, v] : s.entries) text += k + '=' + v + '\n';
        text += '\n';
    }
    return text;
}

bool Settings::Flush() const {
    std::error_code ec;
    std::filesystem::path file = File();
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return false;
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << Text();
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
