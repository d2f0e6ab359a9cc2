#include "platform/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return true;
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
    std::ifstream in(File(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
}

std::filesystem::path Settings::FileFor(const std::string& application) {
    return ConfigHome() / (application + ".ini");
}

void Settings::Parse(const std::string& text) {
    Section* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            std::string name = t.substr(1, t.size() - 2);
            current = FindSection(name);
            if (!current) {
                sections_.push_back({name, {}});
                current = &sections_.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;  // not a key line: ignored
        // The value is kept exactly as written after "=": recent-file paths may hold blanks.
        std::string key = Trim(line.substr(0, eq));
        std::string value = line.substr(eq + 1);
        bool replaced = false;
        for (auto& [k, v] : current->entries)
            if (SameName(k, key)) {
                v = value;
                replaced = true;
            }
        if (!replaced) current->entries.emplace_back(key, value);
    }
}

Settings::Section* Settings::FindSection(const std::string& name) {
    for (auto& s : sections_)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

const Settings::Section* Settings::FindSection(const std::string& name) const {
    for (auto& s : sections_)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

std::string Settings::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    const Section* s = FindSection(CleanName(section));
    if (!s) return fallback;
    std::string k = CleanName(key);
    for (auto& [name, value] : s->entries)
        if (SameName(name, k)) return value;
    return fallback;
}

bool Settings::Contains(const std::string& section, const std::string& key) const {
    const Section* s = FindSection(CleanName(section));
    if (!s) return false;
    for (auto& entry : s->entries)
        if (SameName(entry.first, CleanName(key))) return true;
    return false;
}

void Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
    std::string sname = CleanName(section);
    std::string k = CleanName(key);
    Section* s = FindSection(sname);
    if (!s) {
        sections_.push_back({sname, {}});
        s = &sections_.back();
    }
    for (auto& [name, v] : s->entries)
        if (SameName(name, k)) {
            v = CleanValue(value);
            return;
        }
    s->entries.emplace_back(k, CleanValue(value));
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
        for (auto& s : sections_) {
            out << '[' << s.name << "]\n";
            for (auto& [k, v] : s.entries) out << k << '=' << v << '\n';
            out << '\n';
        }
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
