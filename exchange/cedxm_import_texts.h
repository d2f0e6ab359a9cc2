#pragma once
// The texts of the import: those its log shows (lengths in mm from 1/100 mm, points before and
// after the shift to the first grid line, grid-line names, storeys, element kinds and links),
// and the texts of the file as the project keeps them (cut to what its fields hold, with the
// import's flag set when one was cut).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_state.h"

namespace exchange::cedxmimport {

// ---- Displayed texts ----

// 1/100 mm as mm with two decimals.
std::string Mm(int32_t hundredths);
// The same measured from the first collected grid line of direction `d`.
std::string ConvertedMm(int d, int32_t hundredths);
// "(x,y)" of a point, as the file gives it and measured from the first grid lines.
std::string CoordinateText(const std::array<int32_t, 3>& p);
std::string ConvertedCoordinateText(const std::array<int32_t, 3>& p);
// "(x1,y1 x2,y2)" of a segment, as the file gives it and measured from the first grid lines.
std::string SegmentCoordinateText(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b);
std::string ConvertedSegmentText(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b);
// The grid-line names of the plan at a point and a segment of grid indexes.
std::string GridPointText(int16_t x, int16_t y);
std::string GridSegmentText(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The plan's name of storey 0-4; empty beyond.
std::string StoreyName(int s);
// A storey, or above 4 the roof framing over storey level - 4.
std::string StoreyLabel(int level);
// As many blanks as the text takes bytes in the file's code page, to align the next line.
std::string Blanks(const std::string& text);
// The identifier, or "" in quotes for an empty one.
std::string IdText(const std::string& id);
// "code[kind name]".
template <size_t N>
std::string ElementText(int code, const std::array<const char*, N>& names) {
    return std::to_string(code) + "[" + names[static_cast<size_t>(code)] + "]";
}
// The link a member keeps to its element: its kind and identifier.
std::string LinkText(const std::string& element, const std::string& id);

// ---- Texts kept in the project ----

// The first `n` characters of a text; `cut` tells whether it held more. Only the characters
// kept are looked at, so a text of any length costs what is kept of it.
std::string FirstChars(const std::string& text, int32_t n, bool& cut);
// A text of the file in a log line: no more characters than an identifier keeps.
std::string Shown(const std::string& text);

// The element identifiers of the records as the project keeps them.
template <class Record>
void BoundIds(std::vector<Record>& records, int count) {
    for (int i = 0; i < count && i < static_cast<int>(records.size()); ++i) {
        bool cut = false;
        std::string& id = records[static_cast<size_t>(i)].Id;
        id = FirstChars(id, kCedxmIdChars, cut);
        if (cut) importState().IdCut = true;
    }
}

// A tag added to a member's note, which keeps at most kCedxmNoteChars characters.
void AppendToNote(std::string& note, const std::string& tag);

}  // namespace exchange::cedxmimport
