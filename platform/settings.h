#pragma once
// Per-user settings store: a text value addressed by application, section and key.
// Back end: one INI file per application, $XDG_CONFIG_HOME/<application>.ini (default
// ~/.config), read when the store is opened and rewritten atomically (temp file + rename)
// by Flush. Section and key names compare without regard to ASCII case, as the settings
// store of the original platform did.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Settings {
  public:
    // Opens the store of an application and reads its file when there is one. The name
    // becomes a file name, so it may hold only letters, digits, '_' and '-'
    // (std::invalid_argument otherwise).
    explicit Settings(std::string application);

    // The stored value, or `fallback` when the section or key is missing.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const;
    // Sets a value in memory; Flush writes it. Line breaks in a value cannot be stored in
    // one INI line, so they become blanks.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    bool Contains(const std::string& section, const std::string& key) const;

    // Writes the whole store to its file: a temporary file in the same folder renamed over
    // the old one, so a crash never leaves half a file. Returns false when it could not be
    // written (the caller reports nothing: settings are a convenience).
    bool Flush() const;

    const std::string& Application() const { return application_; }
    std::filesystem::path File() const { return FileFor(application_); }
    // The INI file of an application under the current $XDG_CONFIG_HOME.
    static std::filesystem::path FileFor(const std::string& application);

  private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    void Parse(const std::string& text);

    std::string application_;
    std::vector<Section> sections_;
};

}  // namespace platform
