#pragma once
// State of the data-file sections that belong to no other owner: the order of the sections of
// the data in memory and the texts of sections this program does not know, the lines of the
// outside detail program with the angle braces found in them, the sub-program files, the view
// settings kept with a project, and the checked-beam list of very old files while it waits for
// its conversion.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/checked_table.h"
#include "core/old_check_beam.h"
#include "core/run_error.h"

namespace datafile {

// Capacities of the section order (entries 0..200) and of the store of unknown sections
// (0..30). A file beyond them is refused.
constexpr int kSectionOrderCapacity = 201;
constexpr int kUnrecognisedCapacity = 31;
// Entries of the checked-beam list of files before "Version 4.833e" (0..100).
constexpr int kOldCheckBeamCapacity = 101;

// Number of the run-time error by which a section reader refuses a file; the file reader turns
// it into the box "ファイルの書式が不正です。" with the path.
constexpr int kBadFormatError = 32101;
constexpr const char* kBadFormatText = "ファイルの書式が不正です。";

// The bad-format error as the section reader hands it on: with the line of the file (from 1)
// on which the refused read began, for the box that refuses the file.
struct SectionReadError : core::RunError {
    std::size_t line;
    SectionReadError(std::string text, std::size_t line)
        : core::RunError(kBadFormatError, std::move(text)), line(line) {}
};

// The first 40 characters of a line of the file for a refusal's detail, "…" after them when
// there are more: a damaged line of megabytes is never copied whole into a message (nor taken
// apart whole into characters).
std::string ShownLine(const std::string& line);

// Refuses the file being read. `detail` says what was wrong; it goes into the error's text
// after the bad-format message, for the message log and for tests.
[[noreturn]] void BadFormat(const std::string& detail);

// Number of the run-time error by which a section reader refuses a file that holds more
// records than a table of the program has room for: the file may be sound, the program's table
// is too small. Its text names the table and its limit; the file reader shows it with the path.
constexpr int kTableFullError = 32102;

// Refuses the file being read: `section` (the header as read, e.g. ":TSUKA11") holds `count`
// records of `kind` (the members' name, e.g. "束"), more than the table's `limit`.
[[noreturn]] void TableFull(const std::string& kind, const std::string& section, long count,
                            long limit);

struct SectionEntry {
    std::string Text;         // the header line as read, e.g. ":HARI12"
    int16_t StoreIndex = -1;  // -1 a known section, else its text in UnrecognisedSectionStore
    bool operator==(const SectionEntry&) const = default;
};

struct AngleBrace {
    int16_t X = 0;     // X grid-line index
    int16_t Y = 0;     // Y grid-line index
    uint8_t Kind = 0;  // the outside program's brace kind
    bool operator==(const AngleBrace&) const = default;
};

struct SectionState {
    std::vector<SectionEntry> SectionOrder;                  // count = size(), at most 201
    std::vector<std::string> UnrecognisedSectionStore;       // each line followed by CR LF
    std::vector<std::string> TmlrunLines;                    // as read, not trimmed
    std::array<std::vector<AngleBrace>, 5> AngleBraceTable;  // levels 0-4
    std::array<int16_t, 5> AngleBraceCount{};
    std::array<std::string, 4> SubProgramFiles;
    std::vector<core::OldCheckBeamRecord> OldCheckBeamList;
    int16_t OldCheckBeamCount = 0;
    std::string ConversionNotes;     // CR LF ended lines of the conversion of older data
    bool TimberSectionRead = false;  // a ":ORYOKUDO" section was read
    // What the read of the file found that the designer must know: a section header read under
    // another header, or one of a known name whose data no table takes (each names its line
    // and the header as written). Logged once the file is read and at each calculation.
    std::vector<std::string> ReadWarnings;
};

SectionState& sections();

// Name of the floor beams of a level (0-8) for the conversion notes. The calculation driver
// installs its own; until then the level names of the plan are used.
std::function<std::string(int16_t level)>& beamLevelFloorName();
// The default of beamLevelFloorName: the plan's level names.
std::string PlanLevelFloorName(int16_t level);

// Empties the state of a read: section order, unknown sections, the outside program's lines
// and braces, the old checked-beam list and the conversion notes. The view preferences
// (core::app()) and the sub-program files are left to the new-project reset.
void ClearSectionState();

// Raises the capacity of a list that grows in steps to at least n, keeping its entries.
template <class T>
void GrowListTo(core::List<T>& list, int16_t& capacity, int32_t n, int16_t step) {
    if (n <= capacity) return;
    int32_t c = capacity;
    while (c < n) c += step;
    capacity = static_cast<int16_t>(c);
    list.Redimension(capacity);
}

}  // namespace datafile
