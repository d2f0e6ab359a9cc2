/*
 * Lays out the per-line tables as fixed-width text and prints one storey's table for both load
 * directions. The walker copies template lines, overwrites the line's name by byte position and
 * hands each band between lines to the caller's row function. It finds the separator, data row and
 * bottom rule at fixed indexes, so the heading must have exactly five rows: 1 top rule + 5 head
 * rows puts the separator at 6.
 */
#include "calc/floors/diaphragm_line_tables.h"

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_report_frame.h"
#include "core/choice_lists.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace eng = report::engine;
namespace fr = diaphragm_frame;

std::vector<std::string> DiaphragmLineTableTemplate(
    const std::vector<int>& widths, const std::vector<std::vector<std::string>>& heading) {
    std::vector<std::string> lines;
    lines.push_back(fr::Border(widths, "┌", "┬", "┐"));
    for (const auto& row : heading) lines.push_back(fr::Row(row));
    lines.push_back(fr::Border(widths, "├", "┼", "┤"));
    std::vector<std::string> blank;
    for (std::size_t k = 0; k + 1 < widths.size(); ++k) blank.push_back(core::Blanks(widths[k]));
    blank.push_back("~Z~Z" + core::Blanks(widths.back()));
    lines.push_back(fr::Row(blank));
    lines.push_back(fr::Border(widths, "└", "┴", "┘"));
    return lines;
}

void PrintDiaphragmLineTables(int16_t s, const std::vector<std::string>& lines,
                              DiaphragmLineChosen chosen, const DiaphragmLineRows& rows) {
    const auto& choice = core::choiceLists();
    // Shared by both load directions and not cleared between them, so a storey gets at most one
    // error line however many joints fail.
    bool weak = false;
    for (int16_t a = 0; a <= 1; ++a) {
        const auto b = static_cast<int16_t>(1 - a);
        eng::CheckReportPageBreak();
        eng::EndReportLine(fr::StoreyCaption(s) +
                           choice.DirectionNames[static_cast<std::size_t>(a)]);
        eng::OutputTextRange(lines, kLineTableTop, kLineTableSeparator, kLineTableSeparator,
                             kLineTableBottom);
        const int16_t last = DiaphragmLastLine(s, b);
        for (int16_t i = DiaphragmFirstLine(s, b); i <= last; ++i) {
            if (!chosen(s, b, i)) continue;
            eng::OutputHeading(lines[kLineTableSeparator]);
            std::string nameRow = lines[kLineTableData];
            core::ReplaceBytesAt(nameRow, 3, fr::LineLabel(b, i));
            eng::OutputHeading(nameRow);
            // No band follows the last line, so its name row is directly followed by the bottom
            // rule.
            if (i == last) continue;
            eng::OutputHeading(lines[kLineTableSeparator]);
            rows(a, i, last, weak);
        }
        eng::OutputHeading(lines[kLineTableBottom]);
    }
    if (weak)
        fr::AddDiaphragmError(
            fr::StoreyCaption(s) +
            "の横架材接合部金物で、入力された金物の耐力を上回っている箇所があります。");
}

std::string SpliceHardwareCell(float force, bool& weak) {
    const int16_t h = SelectHardwareForForce(force);
    // The sentinel is tested before the label lookup because -2 is also a code that HardwareLabel
    // accepts.
    if (h == kNoSpliceHardware) {
        weak = true;
        return std::string("  ") + eng::kNgMark;
    }
    return "~Z~Z（" + HardwareLabel(2, h).value_or("　") + "）";
}

}  // namespace calc
