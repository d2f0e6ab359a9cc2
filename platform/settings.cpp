#include "platform/settings.h"

#include "platform/home_folder.h"
#include "platform/replacing_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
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

std::atomic<uint64_t> namesCompared{0};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Names go into "[...]" and "key=" lines: keep them to one line without the separators.
bool IsControlByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

std::string CleanName(std::string s) {
    for (char& c : s)
        if (IsControlByte(c) || c == '=' || c == '[' || c == ']') c = '_';
    return s;
}

// Line breaks and other control characters cannot stand in a line of a text file: blanks.
std::string CleanValue(std::string s) {
    for (char& c : s)
        if (IsControlByte(c)) c = ' ';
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
    const std::string home = HomeFolder();
    if (!home.empty()) return std::filesystem::path(home) / ".config";
    return std::filesystem::path(".config");
}

// A byte no settings file holds: the control characters other than tab and the line ends.
bool IsBinaryByte(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

}  // namespace

struct Settings::Store {
    // Two folded names, compared as the maps compare them in finding one; counted.
    struct NameEqual {
        bool operator()(const std::string& a, const std::string& b) const {
            namesCompared.fetch_add(1, std::memory_order_relaxed);
            return a == b;
        }
    };
    using NameIndex = std::unordered_map<std::string, size_t, std::hash<std::string>, NameEqual>;

    // What a file was when it was read or written: a store opened again reads it only when this
    // changed (another program wrote it).
    struct FileStamp {
        bool there = false;
        dev_t device = 0;
        ino_t inode = 0;
        mode_t mode = 0;
        off_t size = 0;
        int64_t modifiedNs = 0;
        int64_t changedNs = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    static FileStamp StampOf(const std::filesystem::path& file) {
        struct stat st {};
        FileStamp stamp;
        if (::stat(file.c_str(), &st) != 0) return stamp;
        stamp.there = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.mode = st.st_mode;
        stamp.size = st.st_size;
        stamp.modifiedNs =
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return stamp;
    }

    struct Section {
        std::string name;
        // The section's lines as read ("key=value\n" each), until a key of it is first asked
        // for or set: a section nobody asks for (another program's, or one of the thousands a
        // damaged file may hold) costs its text and nothing more, and is written back as read.
        mutable std::string unread;
        mutable std::vector<std::pair<std::string, std::string>> entries;
        // Key folded to lower case -> entry.
        mutable NameIndex index;
        // Sets the value of a key, adding the key when the section lacks it; true when that
        // changed the section.
        bool Put(const std::string& key, std::string value);
        const std::string* Find(const std::string& key) const;
        const std::vector<std::pair<std::string, std::string>>& Entries() const;

      private:
        // Takes the lines read into the entries and their index.
        void Unpack() const;
        bool PutUnpacked(const std::string& key, std::string value) const;
    };
    const Section* FindSection(const std::string& name) const;
    Section& SectionFor(const std::string& name);
    // False when the text is no settings file as written (the store is then left empty).
    bool Parse(const std::string& text);
    void Read(const std::filesystem::path& file);

    std::vector<Section> sections;
    NameIndex sectionIndex;  // name folded to lower case
    FileReadFault readFault = FileReadFault::Missing;
    bool damaged = false;
    bool changed = false;
    FileStamp stamp;
};

namespace {

std::mutex& StoresLock() {
    static std::mutex lock;
    return lock;
}

// The stores read in this process, by file.
std::map<std::string, std::shared_ptr<Settings::Store>>& Stores() {
    static std::map<std::string, std::shared_ptr<Settings::Store>> stores;
    return stores;
}

}  // namespace

void Settings::Store::Read(const std::filesystem::path& file) {
    sections.clear();
    sectionIndex.clear();
    damaged = false;
    changed = false;
    stamp = StampOf(file);
    WholeFile whole = ReadRegularFile(file.string(), kMaxSettingsFileBytes);
    readFault = whole.fault;
    if (whole.fault != FileReadFault::None) return;
    if (!Parse(whole.bytes)) {
        sections.clear();
        sectionIndex.clear();
        damaged = true;
    }
}

Settings::Settings(std::string application) : application_(std::move(application)) {
    if (!ValidApplication(application_))
        throw std::invalid_argument("settings application name: " + application_);
    const std::filesystem::path file = File();
    const std::lock_guard<std::mutex> hold(StoresLock());
    std::shared_ptr<Store>& store = Stores()[file.string()];
    if (!store) {
        store = std::make_shared<Store>();
        store->Read(file);
    } else if (!(Store::StampOf(file) == store->stamp)) {
        store->Read(file);
    }
    store_ = store;
}

uint64_t Settings::NamesCompared() {
    return namesCompared.load(std::memory_order_relaxed);
}

std::filesystem::path Settings::FileFor(const std::string& application) {
    return ConfigHome() / (application + ".ini");
}

FileReadFault Settings::ReadFault() const {
    return store_->readFault;
}

bool Settings::Damaged() const {
    return store_->damaged;
}

bool Settings::PassedOver() const {
    return store_->damaged || (store_->readFault != FileReadFault::None &&
                               store_->readFault != FileReadFault::Missing);
}

bool Settings::Changed() const {
    return store_->changed;
}

void Settings::Store::Section::Unpack() const {
    if (unread.empty()) return;
    size_t pos = 0;
    while (pos < unread.size()) {
        const size_t end = unread.find('\n', pos);
        const size_t eq = unread.find('=', pos);
        PutUnpacked(unread.substr(pos, eq - pos), unread.substr(eq + 1, end - eq - 1));
        pos = end + 1;
    }
    std::string().swap(unread);
}

bool Settings::Store::Section::PutUnpacked(const std::string& key, std::string value) const {
    const auto [at, added] = index.try_emplace(Folded(key), entries.size());
    if (added) {
        entries.emplace_back(key, std::move(value));
        return true;
    }
    std::string& stored = entries[at->second].second;
    if (stored == value) return false;
    stored = std::move(value);
    return true;
}

bool Settings::Store::Section::Put(const std::string& key, std::string value) {
    Unpack();
    return PutUnpacked(key, std::move(value));
}

const std::string* Settings::Store::Section::Find(const std::string& key) const {
    Unpack();
    const auto at = index.find(Folded(key));
    return at == index.end() ? nullptr : &entries[at->second].second;
}

const std::vector<std::pair<std::string, std::string>>& Settings::Store::Section::Entries() const {
    Unpack();
    return entries;
}

bool Settings::Store::Parse(const std::string& text) {
    for (const char c : text)
        if (IsBinaryByte(static_cast<unsigned char>(c))) return false;
    Section* current = nullptr;
    size_t pos = 0;
    // A byte-order mark an editor may have put first.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        // A line ends in CR LF, LF or CR alone.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            // A section name cut short: the keys after it would land in another section.
            if (t.back() != ']') return false;
            current = &SectionFor(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;  // not a key line: ignored
        if (!current) return false;             // a key of no section
        // The value is kept exactly as written after "=": recent-file paths may hold blanks.
        // A key written twice keeps its last value (when the section is unpacked).
        current->unread += Trim(line.substr(0, eq));
        current->unread += '=';
        current->unread.append(line, eq + 1);
        current->unread += '\n';
    }
    return true;
}

Settings::Store::Section& Settings::Store::SectionFor(const std::string& name) {
    const auto [at, added] = sectionIndex.try_emplace(Folded(name), sections.size());
    if (added) sections.push_back({name, {}, {}, {}});
    return sections[at->second];
}

const Settings::Store::Section* Settings::Store::FindSection(const std::string& name) const {
    const auto at = sectionIndex.find(Folded(name));
    return at == sectionIndex.end() ? nullptr : &sections[at->second];
}

std::string Settings::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    const Store::Section* s = store_->FindSection(CleanName(section));
    if (!s) return fallback;
    const std::string* value = s->Find(CleanName(key));
    return value ? *value : fallback;
}

bool Settings::Contains(const std::string& section, const std::string& key) const {
    const Store::Section* s = store_->FindSection(CleanName(section));
    return s && s->Find(CleanName(key)) != nullptr;
}

void Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
    const std::string name = CleanName(section);
    const bool newSection = store_->FindSection(name) == nullptr;
    if (store_->SectionFor(name).Put(CleanName(key), CleanValue(value)) || newSection)
        store_->changed = true;
}

std::vector<std::pair<std::string, std::string>> Settings::Entries(
    const std::string& section) const {
    const Store::Section* s = store_->FindSection(CleanName(section));
    return s ? s->Entries() : std::vector<std::pair<std::string, std::string>>{};
}

std::string Settings::Text() const {
    std::string text;
    for (auto& s : store_->sections) {
        text += '[' + s.name + "]\n";
        text += s.unread;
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
    // As every file of the user's is replaced: a link stays and the file it leads to gets the
    // text, a link the program does not follow is refused, a signal midway leaves the file as
    // it was. What was passed over as no regular file (a FIFO, a link to a device) gets a
    // settings file of its own in its place.
    const ReplaceMode mode = store_->readFault == FileReadFault::NotRegular
                                 ? ReplaceMode::InPlaceOfEntry
                                 : ReplaceMode::FileBehindLinks;
    std::string error;
    if (!WriteFileReplacing(file.string(), Text(), error, mode)) return false;
    // The file is the store's own now.
    store_->readFault = FileReadFault::None;
    store_->damaged = false;
    store_->changed = false;
    store_->stamp = Store::StampOf(file);
    return true;
}

}  // namespace platform
