/*
 * Composes the import's log texts from small formatters and cuts the file's texts to the length
 * the project keeps. The converted variants subtract the first grid line held in importState(), so
 * GridPositions has to be filled before they show a shift, while grid and storey names come from
 * the plan.
 */
#include "exchange/cedxm_import_texts.h"

#include "core/cp932.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"

namespace exchange::cedxmimport {

std::string Mm(int32_t hundredths) {
    return core::FormatFixedDecimals(static_cast<float>(hundredths / 100.0), 2);
}
std::string ConvertedMm(int d, int32_t hundredths) {
    const auto& list = importState().GridPositions[static_cast<size_t>(d)];
    // With a first line at 91000, a position of 182000 shows as 910.00; with no lines collected
    // nothing is subtracted.
    const int32_t first = list.empty() ? 0 : list[0];
    return Mm(hundredths - first);
}
std::string CoordinateText(const std::array<int32_t, 3>& p) {
    return "(" + Mm(p[0]) + "," + Mm(p[1]) + ")";
}
std::string ConvertedCoordinateText(const std::array<int32_t, 3>& p) {
    return "(" + ConvertedMm(0, p[0]) + "," + ConvertedMm(1, p[1]) + ")";
}
std::string SegmentCoordinateText(const std::array<int32_t, 3>& a,
                                  const std::array<int32_t, 3>& b) {
    return "(" + Mm(a[0]) + "," + Mm(a[1]) + " " + Mm(b[0]) + "," + Mm(b[1]) + ")";
}
std::string ConvertedSegmentText(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b) {
    return "(" + ConvertedMm(0, a[0]) + "," + ConvertedMm(1, a[1]) + " " + ConvertedMm(0, b[0]) +
           "," + ConvertedMm(1, b[1]) + ")";
}
std::string GridPointText(int16_t x, int16_t y) {
    const auto& p = core::plan();
    return "(" + p.GridNames(0, x) + "," + p.GridNames(1, y) + ")";
}
std::string GridSegmentText(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto& p = core::plan();
    return "(" + p.GridNames(0, x1) + "," + p.GridNames(1, y1) + " " + p.GridNames(0, x2) + "," +
           p.GridNames(1, y2) + ")";
}
std::string StoreyName(int s) {
    return s >= 0 && s <= 4 ? core::plan().StoreyNames[s] : std::string();
}
std::string StoreyLabel(int level) {
    // Level 5 gives the name of storey 1 followed by 小屋.
    if (level > 4) return StoreyName(level - 4) + "小屋";
    return StoreyName(level);
}
std::string Blanks(const std::string& text) {
    // Counted after the conversion because a kanji usually takes three bytes in UTF-8 but two in
    // CP932.
    return std::string(core::Utf8ToCp932(text).size(), ' ');
}
std::string IdText(const std::string& id) {
    return id.empty() ? "\"\"" : id;
}
std::string LinkText(const std::string& element, const std::string& id) {
    return "\\\\コード=" + element + "  ID=" + IdText(id);
}

std::string FirstChars(const std::string& text, int32_t n, bool& cut) {
    size_t at = 0;
    // Steps by whole characters, so the cut cannot fall inside a multi-byte one.
    for (int32_t chars = 0; chars < n && at < text.size(); ++chars)
        at += core::CharSizeAt(text, at);
    // A text of exactly `n` characters ends at its size and is not reported as cut.
    cut = at < text.size();
    return cut ? text.substr(0, at) : text;
}

std::string Shown(const std::string& text) {
    bool cut = false;
    return FirstChars(text, kCedxmIdChars, cut);
}
void AppendToNote(std::string& note, const std::string& tag) {
    bool cut = false;
    note = FirstChars(note + tag, kCedxmNoteChars, cut);
    // The flag is only raised here, so one shortened note marks the whole import.
    if (cut) importState().NoteCut = true;
}

}  // namespace exchange::cedxmimport
