#pragma once
// Per-user settings store: a text value addressed by application, section and key.
// Back end: one INI file per application, $XDG_CONFIG_HOME/<application>.ini (default
// ~/.config), read when the store is opened and rewritten atomically (temp file + rename)
// by Flush. Section and key names compare without regard to ASCII case, as the settings
// store of the original platform did.
//
// The file is read through the bounded regular-file reader: a FIFO, folder or device in its
// place, or a file beyond kMaxSettingsFileBytes, is passed over at once (the store opens
// empty and PassedOver() says so). So is a file that cannot be read whole and clean (binary
// bytes, a section name without its "]", a key outside any section): Damaged() says so, and
// the caller keeps such a file rather than replacing it with what it could not read. Lines
// may end in CR LF, LF or CR alone. Sections and keys are found through maps, so a file of
// very many keys costs its reading and little more; a section is taken apart into its keys
// only when one of them is first asked for or set, and until then is kept, and written back,
// as its lines were read.
//
// A file is read once in a process: the stores of one application share what was read, and
// a store opened again reads the file only when it changed on disk since (another program
// wrote it). A value set in one store is seen by the others at once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

class Settings {
  public:
    // Opens the store of an application and reads its file when there is one. The name
    // becomes a file name, so it may hold only letters, digits, '_' and '-'
    // (std::invalid_argument otherwise).
    explicit Settings(std::string application);

    // Far beyond what the programs write (a few kilobytes), room for a file of some hundred
    // thousand keys.
    static constexpr uint64_t kMaxSettingsFileBytes = 16ull << 20;
    // Why the file was not read: None when it was read, Missing when there is none (a first
    // start), else the reason it was passed over.
    FileReadFault ReadFault() const;
    // The file was read but is not a settings file as written: it was passed over.
    bool Damaged() const;
    // A file is there but was not read (not a regular file, too large, unreadable, damaged).
    bool PassedOver() const;
    // A value differs from the file as last read or written.
    bool Changed() const;
    // The store as Flush writes it.
    std::string Text() const;
    // The entries of a section in their order (empty when there is no such section).
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;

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
    // How many times the stores of this process have compared two section or key names in
    // finding or adding one: a name is found through a map, at a comparison or so, however
    // many names its section holds.
    static uint64_t NamesCompared();

    struct Store;

  private:
    std::string application_;
    std::shared_ptr<Store> store_;
};

}  // namespace platform
