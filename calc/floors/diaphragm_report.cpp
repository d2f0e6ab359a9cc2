#include "calc/floors/diaphragm_report.h"

#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_force_tables.h"
#include "calc/floors/diaphragm_joint_tables.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_report_frame.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"

namespace calc {

namespace {

namespace eng = report::engine;
namespace fr = diaphragm_frame;

// Template lines of the unit shear table.
enum UnitShearLine { kUnitTop = 0, kUnitSeparator = 6, kUnitData = 7, kUnitBottom = 8 };
// Kept bytes of every line with the pull-out calculation (columns 1 to 7).
constexpr int kUnitShearPullOutBytes = 76;
constexpr int16_t kStoreyPlanOfRegions = 4;
constexpr float kUsableTension = 0.0001f;

std::vector<std::string> UnitShearTemplate() {
    const std::vector<int> widths = {6, 12, 6, 10, 10, 6, 12, 10, 14};
    const std::vector<std::vector<std::string>> heading = {
        {"      ", "単位長さあた", "奥行き", "   許容   ", " 合計許容 ", "スパン", "単位長さあた",
         "   必要   ", "     金物     "},
        {" 通り ", "りの許容せん", "      ", "せん断耐力", "せん断耐力", "      ", "りの許容せん",
         " 引張耐力 ", "              "},
        {"      ", "断耐力      ", "      ", "          ", "          ", "      ", "断耐力の最大",
         "          ", "              "},
        {"      ", "   ΔＱａ   ", " Ｌ   ", "          ", "   Ｑａ   ", "  ｌ  ", " Max(ΔＱａ)",
         "   ＴN1   ", "              "},
        {"      ", "   (kN/m)   ", " (m)  ", "   (kN)   ", "   (kN)   ", "  (m) ", "   (kN/m)   ",
         "   (kN)   ", "              "},
    };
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

// The hardware cell of a tension; sets `weak` when no splice hardware covers it.
std::string SpliceHardwareCell(float force, bool& weak) {
    const int16_t h = SelectHardwareForForce(force);
    if (h == kNoSpliceHardware) {
        weak = true;
        return std::string("  ") + eng::kNgMark;
    }
    return "~Z~Z（" + HardwareLabel(2, h).value_or("　") + "）";
}

void PrintSpliceHardwareLegend() {
    const auto& prep = core::generalPrep();
    const int16_t first = prep.HardwareListUsableRange[0];
    const int16_t last = prep.HardwareListUsableRange[1];
    if (first < 0 || last < first) return;
    if (core::general().BeamJointPullOut == 0) {
        eng::EndReportLine();
        eng::EndReportLine("  TN1 : 水平構面外周横架材端部の必要引張耐力(kN)");
        eng::EndReportLine(
            "      = 1/2 × Max(単位長さ当たりの許容せん断耐力ΔＱａ)(kN/m) × スパンl(m)");
    }
    eng::EndReportLine();
    eng::EndReportLine("  金物");
    for (int16_t i = first; i <= last && static_cast<std::size_t>(i) < prep.HardwareList.size();
         ++i) {
        const core::SpliceHardware& hw = prep.HardwareList[static_cast<std::size_t>(i)];
        fr::PrintHardwareNameLines(HardwareLabel(2, i).value_or("　"), hw.Name);
        eng::EndReportLine(core::FormatKiloRight3(hw.Tension, 17) + " (kN)");
    }
    eng::EndReportLine();
    eng::EndReportLine();
}

}  // namespace

void PrintDiaphragmReport(const std::string& sectionPrefix) {
    const auto& plan = core::plan();
    const auto& g = core::general();
    core::AddContentsEntry(sectionPrefix + "1. 構面の単位せん断耐力・許容せん断力表", 1);
    eng::RegisterSummaryItemFirst(54);
    bool anyUsable = false;
    for (const auto& hw : core::generalPrep().HardwareList)
        anyUsable = anyUsable || hw.Tension > kUsableTension;
    if (anyUsable) PrintSpliceHardwareLegend();
    // A note of nothing but blanks and line breaks counts as blank.
    const std::string& note = g.ReferenceBookTexts[1];
    if (!core::Trim(core::StripLineBreaks(note)).empty()) {
        core::OutputTextLines(eng::EscapeMarkup(note), 2);
        eng::EndReportLine();
    }
    const bool printer = core::app().PrintMode == 1;
    for (int16_t s = TopStoreyForForces(); s >= plan.LowestStorey; --s) {
        if (printer) {
            eng::CheckReportPageBreak();
            eng::EndReportLine(fr::StoreyCaption(s) + "許容せん断耐力");
            eng::figureServices().DrawStoreyPlan(s, kStoreyPlanOfRegions, 0, 0, -1);
        }
        PrintUnitShearTable(s);
    }
    if (g.BeamJointPullOut != 0) {
        PrintDiaphragmLoadSection(sectionPrefix);
        eng::CheckReportPageBreak();
        core::AddContentsEntry("   水平構面金物", 0);
        for (int16_t s = TopStoreyForForces(); s >= plan.LowestStorey; --s)
            PrintCorrectedMomentTable(s);
        PrintBraceJointSection();
        PrintSpliceCheckSection();
    } else {
        PrintBraceJointSection();
        PrintSpliceCheckSection();
        PrintDiaphragmLoadSection(sectionPrefix);
    }
}

void PrintUnitShearTable(int16_t s) {
    const auto& t = diaphragmTables();
    const auto& choice = core::choiceLists();
    const bool pullOut = core::general().BeamJointPullOut != 0;
    std::vector<std::string> lines = UnitShearTemplate();
    if (pullOut) fr::KeepFirstColumns(lines, kUnitShearPullOutBytes);
    bool weak = false;
    for (int16_t a = 0; a <= 1; ++a) {
        const auto b = static_cast<int16_t>(1 - a);
        eng::CheckReportPageBreak();
        eng::EndReportLine(fr::StoreyCaption(s) +
                           choice.DirectionNames[static_cast<std::size_t>(a)]);
        eng::OutputTextRange(lines, kUnitTop, kUnitSeparator, kUnitSeparator, kUnitBottom);
        const int16_t last = DiaphragmLastLine(s, b);
        for (int16_t i = DiaphragmFirstLine(s, b); i <= last; ++i) {
            if (!DiaphragmWallLineSet(s, b, i)) continue;
            eng::OutputHeading(lines[kUnitSeparator]);
            std::string nameRow = lines[kUnitData];
            core::ReplaceBytesAt(nameRow, 3, fr::LineLabel(b, i));
            eng::OutputHeading(nameRow);
            if (i == last) continue;
            bool laterLine = false;
            for (int16_t k = static_cast<int16_t>(i + 1); k <= last && !laterLine; ++k)
                laterLine = DiaphragmWallLineSet(s, b, k);
            eng::OutputHeading(lines[kUnitSeparator]);
            int entries = 0;
            while (entries < kDiaphragmUnitShearSlots &&
                   t.DiaphragmUnitShears(s, a, i, entries) > 0)
                ++entries;
            const int rows = entries > 0 ? entries : 1;
            for (int k = 0; k < rows; ++k) {
                std::string row = lines[kUnitData];
                if (k < entries) {
                    core::ReplaceBytesAt(
                        row, 11, core::FormatKiloRight3(t.DiaphragmUnitShears(s, a, i, k), 12));
                    core::ReplaceBytesAt(
                        row, 25, core::FormatRight3(t.DiaphragmSegmentLengths(s, a, i, k), 6));
                    core::ReplaceBytesAt(
                        row, 33,
                        core::FormatKiloRight3(t.DiaphragmSegmentCapacities(s, a, i, k), 10));
                }
                if (k == rows - 1) {
                    core::ReplaceBytesAt(row, 45,
                                         core::FormatKiloRight3(t.DiaphragmCapacity(s, a, i), 10));
                    if (laterLine) {
                        core::ReplaceBytesAt(row, 57,
                                             core::FormatRight3(t.DiaphragmSpans(s, a, i), 6));
                        core::ReplaceBytesAt(
                            row, 65,
                            core::FormatRight3(t.DiaphragmMaxUnitShears(s, a, i) / 1000, 12));
                        if (!pullOut) {
                            const float tn1 = t.JointForces(s, a, i);
                            core::ReplaceBytesAt(row, 79, core::FormatKiloRight3(tn1, 10));
                            core::ReplaceBytesAt(row, 91, SpliceHardwareCell(tn1, weak));
                        }
                    }
                }
                eng::OutputHeading(row);
            }
        }
        eng::OutputHeading(lines[kUnitBottom]);
    }
    if (!pullOut && weak)
        fr::AddDiaphragmError(
            fr::StoreyCaption(s) +
            "の横架材接合部金物で、入力された金物の耐力を上回っている箇所があります。");
}

}  // namespace calc
