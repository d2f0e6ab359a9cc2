/*
 * Assembles the text of the diaphragm tables by byte width, counting a frame character as two
 * bytes. Rows are joined without padding, so cells must arrive at the width of their column to
 * meet the borders. Grid labels and storey captions are looked up in the plan behind index checks,
 * and a bad index gives blank text instead of a failed lookup. The hardware name lines go straight
 * to the report engine and errors to the message log; the other functions only return or edit
 * strings.
 */
#include "calc/floors/diaphragm_report_frame.h"

#include "calc/driver/general_check.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc::diaphragm_frame {

namespace {

constexpr int kFrameCharBytes = 2;
constexpr int kNamePartIndent = 11;

const std::string& GridNameOf(const core::Table<std::string, 2>& names, int16_t direction,
                              int16_t line) {
    // The function returns a reference, so the empty fallback has to outlive the call.
    static const std::string kNone;
    if (names.Empty() || direction < 0 || direction > 1 || line < 0 ||
        static_cast<std::size_t>(line) >= names.Extent(1))
        return kNone;
    return names(direction, line);
}

}  // namespace

std::string Border(const std::vector<int>& widths, const char* left, const char* mid,
                   const char* right) {
    std::string line = left;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        if (k > 0) line += mid;
        // A width of 8 bytes gives four strokes; an odd width would lose a byte and leave the
        // border shorter than its rows.
        for (int b = 0; b < widths[k] / kFrameCharBytes; ++b) line += "─";
    }
    return line + right;
}

std::string Row(const std::vector<std::string>& cells) {
    std::string line = "│";
    for (const std::string& c : cells) line += c + "│";
    return line;
}

void KeepFirstColumns(std::vector<std::string>& lines, int keep) {
    for (std::string& l : lines)
        l = core::LeftBytes(l, keep) + core::RightBytes(l, kFrameCharBytes);
}

std::string LineLabel(int16_t direction, int16_t line) {
    return core::Trim(GridNameOf(core::plan().GridNames, direction, line));
}

std::string LineLabelLeft(int16_t direction, int16_t line) {
    return core::LeftAlignBytes(GridNameOf(core::plan().GridNamesLeft, direction, line), 5);
}

std::string LineLabelRight(int16_t direction, int16_t line) {
    return core::RightAlignBytes(GridNameOf(core::plan().GridNamesRight, direction, line), 5);
}

void PrintHardwareNameLines(const std::string& label, const std::string& name) {
    std::vector<std::string> parts;
    // Escaping comes before the split, so every part is printed already escaped. With no parts the
    // label line still appears, with nothing after it.
    const int16_t n = core::SplitByDoubleSlash(report::engine::EscapeMarkup(name), parts);
    report::engine::EndReportLine("   （" + label + "）：" + (n > 0 ? parts[0] : std::string()));
    for (int16_t k = 1; k < n; ++k)
        report::engine::EndReportLine(core::Blanks(kNamePartIndent) +
                                      parts[static_cast<std::size_t>(k)]);
}

void AddDiaphragmError(const std::string& text) {
    if (core::app().PrintMode != 0) return;
    core::AddCalcMessage(std::string(kErrorPrefix) + text, -1, -1, -1, -1, -1, -1);
}

std::string StoreyCaption(int16_t storey) {
    if (storey < 0 || storey > 4) return {};
    return core::plan().LevelNames[storey];
}

}  // namespace calc::diaphragm_frame
