#pragma once
// The CEDXM import: one exchange document turned into the framing plan of the current project.
// The file is read and checked first (well-formed, grid lines within the plan's grid, timber
// kinds free for its species, every table within its bounds); only then are the member tables
// emptied and the grid, the property texts and the members filled. Every step writes to the
// import log "CEDXMr.log" in the working folder; lines of level 30 and more also go to the
// calculation message window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/general_items.h"
#include "exchange/cedxm_document.h"

namespace exchange {

// Bounds of one import: the file is refused when it holds more.
constexpr int kMaxGridEntries = 1001;       // 番付 entries per direction
constexpr int kMaxCollectorEntries = 2001;  // grid positions offered per direction
constexpr int kMaxCollectedLines = 501;     // grid lines per direction after merging
constexpr int kMaxSpecies = 101;            // distinct species texts
constexpr int kMaxMemberElements = 10000;   // elements of one member kind

// Texts of the file are taken to what the project's fields hold (characters), with a line in
// the log and the message window when one was cut: the project texts to the general items'
// one-line boxes, grid-line names to the plan editor's name box, an element's ID to what a
// member's note keeps of it, and a bearing wall's note with the tags of its sheathing.
constexpr int32_t kCedxmProjectTextChars = 32767;
constexpr int32_t kCedxmGridNameChars = 30;
constexpr int32_t kCedxmIdChars = 64;
constexpr int32_t kCedxmNoteChars = 255;

// One direction's grid lines while they are collected: positions in 1/100 mm with the name
// given with each; a position within 1 mm of one held already is dropped.
class cGrid {
  public:
    // False when the collector is full (the position is not taken).
    bool add(int32_t position, const std::string& name);
    void finish();
    // 0 and the next entry, -1 once every entry was returned.
    int16_t GetGrid(int32_t& position, std::string& name);
    int count() const { return static_cast<int>(entries_.size()); }

  private:
    std::vector<std::pair<int32_t, std::string>> entries_;
    size_t read_ = 0;
};

// A millimetre value as 1/100 mm, halves to even; nothing when it is not finite or lies
// beyond +-10,000 km.
std::optional<int32_t> ToHundredths(double mm);

// The lean "N" or "Z" of a brace from its rounded ends and its top-end code (-1 by the ends'
// heights, 0 N, 1 Z; any other code counts as -1).
std::string BraceLean(const std::array<int32_t, 3>& start, const std::array<int32_t, 3>& end,
                      int16_t topCode);
// Brace class 1-4 from the thickness (15, 30, 45, 90) of a brace 90 wide; 0 otherwise.
int16_t BraceClass(int32_t width, int32_t thickness);

// What of a project decides whether a file is taken: its timber kinds (a kind is free while it
// holds no name and no strength) and its storey count (oblique members above it are read).
struct CedxmProjectFacts {
    std::array<core::TimberKind, 13> TimberKinds{};
    int16_t StoreyCount = 0;
};
// The open project's.
CedxmProjectFacts OpenProjectFacts();
// Those of the project file at `path`, read as an open reads it, without a box and without
// replacing the open project; nothing for a file an open would refuse.
std::optional<CedxmProjectFacts> ProjectFileFacts(const std::string& path);

// Imports the file at `path` into the current project (the settings of cedxmSettings()). A file
// without the grid lines or member sections of a CEDXM document is refused like any other and
// leaves the project as it was; an accepted one makes it a new, untitled project.
// `emptyTimberKinds`: the timber kinds are emptied before the file's species take theirs, once
// the file is accepted; a refused file leaves them as they were.
void ImportCedxm(const std::string& path, bool emptyTimberKinds = false);
// Whether ImportCedxm would accept the file at `path` into the current project, or with
// `over` into a project of those facts (the reference project the import will be made over):
// the file is read and checked as the import checks it, and nothing changes (the project, the
// import log, the message window).
bool CedxmFileAccepted(const std::string& path, bool emptyTimberKinds = false,
                       const CedxmProjectFacts* over = nullptr);
// The import's log and message lines for the file at `path` judged over a project of those
// facts, which is not the open one: the import runs its checks as ImportCedxm does and stops
// where a project would change; the open project stays as it was whatever the file.
void ReportCedxmRefusal(const std::string& path, bool emptyTimberKinds,
                        const CedxmProjectFacts& over);
// The import's log and message lines for a reference project that cannot be read: the import
// of the file at `path` stops before it begins, naming the reference and `why` (the reader's
// refusal, line by line); nothing else changes.
void ReportCedxmReferenceRefusal(const std::string& path, const std::string& referencePath,
                                 const std::string& why);
// The same from the file's bytes (the fuzz target and the tests): nothing is read from disk.
void ImportCedxmBytes(const std::string& path, const std::string& bytes,
                      bool emptyTimberKinds = false);

// The import log's path for the current working folder.
std::string ImportLogPath();

}  // namespace exchange
