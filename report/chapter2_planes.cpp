// Sections 2.5 (vertical planes: the brace reduction of tall storeys, then the wall-stiffness
// and torsion pages of the calculation) and 2.6 (horizontal planes: the floor diaphragm
// pages), written on the allowable-stress route only.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/floors/diaphragm_report.h"
#include "calc/horizontal/torsion_report.h"
#include "calc/horizontal/wall_stiffness_report.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter2.h"
#include "report/chapter2_rows.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;
using chapter2::Cells;

// The reduction table, 86 bytes: rows 0 top, 1-2 head, 3 separator, 4 upper (→) row,
// 5 lower (←) row, 6 bottom.
std::span<const char* const> BraceReductionRows() {
    static constexpr const char* rows[] = {
        "┌───┬──────┬────┬────┬────┬────┬────┬─────┐",
        "│ 通り │    符号    │ 筋かい │  面材  │ 柱間隔 │ 壁高さ │低減係数│有効壁倍率│",
        "│      │            │ 壁倍率 │ 壁倍率 │Ｌd (m) │Ｈ0 (m) │        │          │",
        "├───┼──────┼────┼────┼────┼────┼────┼─────┤",
        "│      │     -      │        │        │        │        │        │          │",
        "│      │            │        │        │        │        │        │          │",
        "└───┴──────┴────┴────┴────┴────┴────┴─────┘"};
    return rows;
}
// These indices must follow the order of the strings above, so moving a row there means changing
// them here.
constexpr int kBraceSeparator = 3;
constexpr int kBraceUpper = 4;
constexpr int kBraceLower = 5;
constexpr int kBraceBottom = 6;

// "2.5.1." of the code 251: the dotted section number without a trailing blank.
std::string SectionCodeText(int16_t code) {
    return core::TrimRight(core::SectionNumberText(code));
}

// Gives an empty name when the table is empty or the line lies outside it. The direction is not
// checked and must be a valid first index; the callers pass 0 or 1.
std::string GridName(int direction, int line) {
    const core::Table<std::string, 2>& names = core::plan().GridNamesLeft;
    if (names.Empty() || line < 0 || static_cast<size_t>(line) >= names.Extent(1)) return {};
    return core::TrimRight(names(direction, line));
}

}  // namespace

// The route test and, on a printer run, the item switch come before any output, so a section that
// is switched off leaves no heading or contents entry.
void WriteVerticalPlaneCheck() {
    if (core::general().Routes.AllowableStressRoute == 0) return;
    if (text::IsPrinterRun()) {
        if (!text::PrintItemOn(5)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    int16_t code = 250;
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry(SectionCodeText(code) + " 鉛直構面の負担水平力に対する検定", -1);
    // WriteBraceReduction takes the code by reference and raises it only when it writes its part.
    // Without tall storeys the wall-stiffness part therefore receives 251, otherwise 252.
    code = 251;
    eng::RegisterSummaryItemFirst(47);
    WriteBraceReduction(code);
    calc::PrintWallStiffness(code);
    calc::PrintTorsionSection(code);
    eng::CheckReportPageBreak();
}

void WriteHorizontalPlaneCheck() {
    if (core::general().Routes.AllowableStressRoute == 0) return;
    if (text::IsPrinterRun()) {
        if (!text::PrintItemOn(6)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("2.6. 水平構面の負担水平力に対する検定", -1);
    eng::RegisterSummaryItemFirst(53);
    calc::PrintDiaphragmReport("2.6.");
}

void WriteBraceReduction(int16_t& code) {
    const calc::LoadsState& l = calc::loads();
    const core::Plan& plan = core::plan();
    if (l.AnyTallStoreyBraceReduction == 0) return;
    core::AddContentsEntry(SectionCodeText(code) + " 階高が高い建築物における筋かい耐力壁の低減",
                           -1);
    eng::EndReportLine("    上段：→加力");
    eng::EndReportLine("    下段：←加力");
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        // The range test runs first, so the flag array is not indexed outside 1 to 4. A storey
        // beyond that range gets the same "not reduced" line as one whose flag is 0.
        if (s >= 1 && s <= 4 && l.TallStoreyBraceReduction[s] != 0)
            WriteBraceReductionTable(static_cast<int16_t>(s));
        else
            eng::EndReportLine(plan.StoreyNames[s] + "（低減対象なし）");
    }
    ++code;
}

void WriteBraceReductionTable(int16_t storey) {
    const core::Plan& plan = core::plan();
    const std::span<const char* const> rows = BraceReductionRows();
    eng::EndReportLine(plan.StoreyNames[storey]);
    eng::OutputTextRange(rows, 0, kBraceSeparator, kBraceSeparator, kBraceBottom);
    const auto& walls = plan.BearingWallTable[storey];
    // The count sits one index below the wall table: storey 1 uses count 0 and table entry 1, so
    // the storey must be at least 1. The smaller of count and table size keeps the loop inside the
    // records.
    const int count =
        std::min<long>(plan.BearingWallCount[storey - 1], static_cast<long>(walls.size()));
    auto r1 = [](float v) { return core::FormatRight1(v, 6); };
    auto r3 = [](float v, int w) { return core::FormatRight3(v, w); };
    for (int i = 0; i < count; ++i) {
        const core::BearingWallRecord& w = walls[i];
        std::string line, end1, end2;
        // Equal X ends mean the wall stands on a grid line of direction 0, so the line is named
        // from that direction and the two ends from the other one.
        if (w.X1 == w.X2) {
            line = GridName(0, w.X1);
            end1 = GridName(1, w.Y1);
            end2 = GridName(1, w.Y2);
        } else if (w.Y1 == w.Y2) {
            line = GridName(1, w.Y1);
            end1 = GridName(0, w.X1);
            end2 = GridName(0, w.X2);
        } else {
            // Skipping before the separator is written keeps a left-out wall from leaving a stray
            // rule in the table.
            continue;  // a diagonal wall
        }
        eng::OutputHeading(rows[kBraceSeparator]);
        Cells upper(rows[kBraceUpper]);
        // Box characters take two bytes, so the symbol cell covers bytes 11 to 22 with its dash at
        // 16. A first end name longer than five bytes would overwrite the dash.
        upper.At(3, line).At(11, end1).At(18, end2);
        if (w.BraceMultiplier[0] > 0.0001f) upper.At(25, r1(w.BraceMultiplier[0]));
        if (w.SheathingMultiplier > 0.0001f) upper.At(35, r1(w.SheathingMultiplier));
        upper.At(45, r3(w.Length, 8)).At(57, r3(w.EffectiveHeight, 6));
        if (w.BraceReductionFactor > 0.0001f) upper.At(67, r3(w.BraceReductionFactor, 6));
        upper.At(79, r3(w.DirectionalMultiplier[0], 6));
        eng::OutputHeading(upper.Text());
        // The lower row fills just the two values that depend on the load direction, with index 0
        // for → and index 1 for ←. The other cells hold for both directions and stay blank.
        Cells lower(rows[kBraceLower]);
        if (w.BraceMultiplier[1] > 0.0001f) lower.At(25, r1(w.BraceMultiplier[1]));
        lower.At(79, r3(w.DirectionalMultiplier[1], 6));
        eng::OutputHeading(lower.Text());
    }
    eng::OutputHeading(rows[kBraceBottom]);
}

}  // namespace report
