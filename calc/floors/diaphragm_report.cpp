/*
 * Prints the floor-diaphragm report: the hardware legend, the user's note and the unit shear table
 * of each storey, followed by the load, moment, joint and splice sections. The pull-out setting
 * steers the whole run. It drops the tension and hardware columns from the unit shear table, adds
 * the corrected-moment tables and changes the order of the later sections. All values come from
 * tables calculated beforehand; nothing is designed here except the choice of hardware shown for a
 * tension.
 */
#include "calc/floors/diaphragm_report.h"

#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_force_tables.h"
#include "calc/floors/diaphragm_joint_tables.h"
#include "calc/floors/diaphragm_line_tables.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_report_frame.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "core/app_state.h"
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

// Kept bytes of every line with the pull-out calculation (columns 1 to 7).
constexpr int kUnitShearPullOutBytes = 76;
constexpr int16_t kStoreyPlanOfRegions = 4;
// Entries at or below this tension are taken as not filled in when deciding whether to print the
// legend.
constexpr float kUsableTension = 0.0001f;

std::vector<std::string> UnitShearTemplate() {
    // The byte positions in UnitShearRows follow from these widths. They count from 1 and each
    // vertical rule takes 2 bytes, so column 1 starts at 3, column 2 at 3 + 6 + 2 = 11 and column
    // 9 at 91. A changed width moves all later positions and the pull-out cut at byte 76.
    return DiaphragmLineTableTemplate(
        {6, 12, 6, 10, 10, 6, 12, 10, 14},
        {
            {"      ", "単位長さあた", "奥行き", "   許容   ", " 合計許容 ", "スパン",
             "単位長さあた", "   必要   ", "     金物     "},
            {" 通り ", "りの許容せん", "      ", "せん断耐力", "せん断耐力", "      ",
             "りの許容せん", " 引張耐力 ", "              "},
            {"      ", "断耐力      ", "      ", "          ", "          ", "      ",
             "断耐力の最大", "          ", "              "},
            {"      ", "   ΔＱａ   ", " Ｌ   ", "          ", "   Ｑａ   ", "  ｌ  ", " Max(ΔＱａ)",
             "   ＴN1   ", "              "},
            {"      ", "   (kN/m)   ", " (m)  ", "   (kN)   ", "   (kN)   ", "  (m) ",
             "   (kN/m)   ", "   (kN)   ", "              "},
        });
}

// The rows of the band after line i in load direction a: one per set unit shear (one blank
// row when none is set), the last with the total capacity and, when a later line is chosen,
// the span, the largest unit shear and without the pull-out calculation the joint tension
// with its hardware.
void UnitShearRows(const std::vector<std::string>& lines, int16_t s, int16_t a, int16_t i,
                   int16_t last, bool& weak) {
    const auto& t = diaphragmTables();
    const bool pullOut = core::general().BeamJointPullOut != 0;
    const auto b = static_cast<int16_t>(1 - a);
    bool laterLine = false;
    // Looks for a chosen line beyond i, since without one there is no span to report. The search
    // ends at the first one found.
    for (int16_t k = static_cast<int16_t>(i + 1); k <= last && !laterLine; ++k)
        laterLine = DiaphragmWallLineSet(s, b, k);
    int entries = 0;
    // The filled slots are contiguous from slot 0, so the first value that is not positive ends
    // the list.
    while (entries < kDiaphragmUnitShearSlots && t.DiaphragmUnitShears(s, a, i, entries) > 0)
        ++entries;
    // With no entries one row is still printed, because the total capacity needs a row to stand
    // in.
    const int rows = entries > 0 ? entries : 1;
    for (int k = 0; k < rows; ++k) {
        std::string row = lines[kLineTableData];
        if (k < entries) {
            core::ReplaceBytesAt(row, 11,
                                 core::FormatKiloRight3(t.DiaphragmUnitShears(s, a, i, k), 12));
            core::ReplaceBytesAt(row, 25,
                                 core::FormatRight3(t.DiaphragmSegmentLengths(s, a, i, k), 6));
            core::ReplaceBytesAt(
                row, 33, core::FormatKiloRight3(t.DiaphragmSegmentCapacities(s, a, i, k), 10));
        }
        // Values of the whole band go on its last row only. With three unit shears they stand
        // beside the third.
        if (k == rows - 1) {
            core::ReplaceBytesAt(row, 45, core::FormatKiloRight3(t.DiaphragmCapacity(s, a, i), 10));
            if (laterLine) {
                core::ReplaceBytesAt(row, 57, core::FormatRight3(t.DiaphragmSpans(s, a, i), 6));
                // This value goes through the plain formatter, so it is divided by 1000 here,
                // while the neighbouring cells use the kilo formatter.
                core::ReplaceBytesAt(
                    row, 65, core::FormatRight3(t.DiaphragmMaxUnitShears(s, a, i) / 1000, 12));
                // With the pull-out calculation the row has been cut before columns 8 and 9, so
                // nothing may be written there. No hardware is chosen either, and this table then
                // raises no hardware error.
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

void PrintSpliceHardwareLegend() {
    const auto& prep = core::generalPrep();
    const int16_t first = prep.HardwareListUsableRange[0];
    const int16_t last = prep.HardwareListUsableRange[1];
    // A negative start or an end before the start means that no entry is usable, and the legend is
    // left out.
    if (first < 0 || last < first) return;
    // The printed formula for TN1 holds only without the pull-out calculation, which takes the
    // tension from the moment and the depth instead.
    if (core::general().BeamJointPullOut == 0) {
        eng::EndReportLine();
        eng::EndReportLine("  TN1 : 水平構面外周横架材端部の必要引張耐力(kN)");
        eng::EndReportLine(
            "      = 1/2 × Max(単位長さ当たりの許容せん断耐力ΔＱａ)(kN/m) × スパンl(m)");
    }
    eng::EndReportLine();
    eng::EndReportLine("  金物");
    // The loop is also limited by the list's size, so a range reaching past the list ends early.
    for (int16_t i = first; i <= last && static_cast<std::size_t>(i) < prep.HardwareList.size();
         ++i) {
        const core::SpliceHardware& hw = prep.HardwareList[static_cast<std::size_t>(i)];
        // The list index doubles as the label code, which keeps the marks here the same as those
        // in the hardware cells of the tables.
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
    // Storeys are printed from the top down, as in the moment tables further on.
    for (int16_t s = TopStoreyForForces(); s >= plan.LowestStorey; --s) {
        if (printer) {
            // The page check comes before the caption, so that a break made here does not fall
            // between the caption and the plan.
            eng::CheckReportPageBreak();
            eng::EndReportLine(fr::StoreyCaption(s) + "許容せん断耐力");
            eng::figureServices().DrawStoreyPlan(s, kStoreyPlanOfRegions, 0, 0, -1);
        }
        PrintUnitShearTable(s);
    }
    // With pull-out the load section comes first and the moment tables follow it, ahead of the
    // joint tables. Otherwise the joint and splice sections come first and the loads close the
    // report.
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
    std::vector<std::string> lines = UnitShearTemplate();
    // The cut is made once, before printing starts. The head and the data rows then come from the
    // same shortened lines, which the lambda reads by reference.
    if (core::general().BeamJointPullOut != 0) fr::KeepFirstColumns(lines, kUnitShearPullOutBytes);
    PrintDiaphragmLineTables(s, lines, DiaphragmWallLineSet,
                             [&](int16_t a, int16_t i, int16_t last, bool& weak) {
                                 UnitShearRows(lines, s, a, i, last, weak);
                             });
}

}  // namespace calc
