// Section 3.7 of the report, "その他": the storey drift angle check of every storey, direction,
// loading sense and bearing-wall line (inverse drift angle γ = h / δ against the allowed 1/n).
// The same table is printed inside the secondary design with the allowed drift of the general
// items.
#include <string>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter3.h"
#include "report/chapter3_drift.h"
#include "report/chapter_text.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// The cells are filled by position, counted from 1 with each rule character as two: the storey
// cell starts at 3, the height at 7, the direction at 17, the line name at 23 and the figures at
// 31, 45, 59 and 73. Changing a cell width here means changing those positions in
// WriteStoreyDrift.
const char* const kDriftBlankRow =
    "│  │        │    │      │            │            │            │            │";
// The three rules differ in how far left they reach: this one leaves storey and height open
// between direction groups, the next also leaves the direction open between wall lines, and the
// last cuts across the whole table between storeys.
const char* const kDriftGroupSeparator = "│  │        ├──┼───┼──────┼──────┼──────┼──────┤";
const char* const kDriftLineSeparator = "│  │        │    ├───┼──────┼──────┼──────┼──────┤";
const char* const kDriftStoreyRule = "├─┼────┼──┼───┼──────┼──────┼──────┼──────┤";

void DriftLine(const std::string& text) {
    eng::AddReportFigureRef(text);
}

}  // namespace

// Mode 0 gives 150 whatever the settings. In mode 1 the first entry holds only for storey 1 of a
// building whose StructureKind is not 1; storey 2, or storey 1 of kind 1, takes the second.
int16_t AllowedDriftDenominator(int16_t storey, int16_t mode) {
    if (mode == 0) return 150;
    const auto& d = core::general().AllowableDriftDenominators;
    return storey == 1 && core::plan().StructureKind != 1 ? d[0] : d[1];
}

void WriteOtherChecks() {
    if (text::IsPrinterRun()) {
        if (!text::PrintItemOn(41)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    // With the drift check switched off, neither the 3.7 heading nor its contents entry is
    // written.
    if (core::general().DriftAngleCheck == 0) return;
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    eng::EndReportLine();
    core::AddContentsEntry("3.7. その他", -1);
    eng::RegisterSummaryItemFirst(72);
    eng::EndReportLine();
    WriteSecondaryDesign("3.7.1.", 0);
}

void WriteSecondaryDesign(const std::string& number, int16_t mode) {
    // Print item 41 governs only the table of section 3.7. A mode 1 call comes from within the
    // secondary design and skips this test, but the route test below holds for both modes.
    if (mode == 0 && text::IsPrinterRun()) {
        if (!text::PrintItemOn(41)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    if (core::general().Routes.AllowableStressRoute != 0) WriteStoreyDrift(number, mode);
}

void WriteStoreyDrift(const std::string& number, int16_t mode) {
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    const calc::HorizontalState& h = calc::horizontal();
    const bool file = !text::IsPrinterRun();

    eng::EmitFigureText();
    DriftLine(number + " 層間変形角" + (mode == 0 ? "（令１０９条の２の２）" : ""));
    eng::RegisterSummaryItemFirst(32);
    DriftLine("");
    DriftLine("   γsi : 層間変形角の逆数        hi : 構造階高      δi : 変位");
    DriftLine("     Qi : 当該階、当該通りに作用する水平力 (kN)");
    DriftLine("     Di : 当該階、当該通りの剛性           (kN/m)");
    DriftLine("");
    // The grade only changes the formula shown: the drifts in the table are read ready-made from
    // the load state. Grade 1 has no divisor to print.
    const int16_t grade = g.SeismicGrade;
    if (grade == 1) {
        DriftLine("    δi  = Qi / Di ");
    } else {
        // The range test keeps the index inside the factor list; a grade outside 1..3 prints a
        // factor of 0.
        const float factor =
            grade >= 1 && grade <= 3 ? lists.SeismicGradeFactors[static_cast<size_t>(grade)] : 0.0f;
        DriftLine("    δi  = (Qi / " + core::FormatRight2(factor, 4) + ") / Di   [耐震等級" +
                  text::EntryOf(lists.GradeNames, grade) + "]");
    }
    DriftLine("    γsi = hi / δi");
    DriftLine("┌─┬────┬──┬───┬──────┬──────┬──────┬──────┐");
    DriftLine("│階│   hi   │方向│ 通り │   剛性 Di  │負担地震力Qi│  変位 δi  │    γsi    │");
    DriftLine("│  │  (m)   │    │      │    (kN/m)  │     (kN)   │    (cm)    │            │");
    DriftLine("├─┼────┼──┼───┼──────┼──────┼──────┼──────┤");

    // Storeys run from the top down, so the table reads like the building.
    for (int16_t s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        const int16_t n = AllowedDriftDenominator(s, mode);
        const std::string nText = core::FormatInteger(n);
        // The storey mark and height go only on the storey's first printed row, and the direction
        // mark only on the first row of its group; the flags remember which row that is.
        bool storeyFirst = true;
        for (int d = 0; d <= 1; ++d) {
            // The walls resisting direction d stand on the grid lines of the other axis, so the
            // line count and the line names come from that axis.
            const int other = 1 - d;
            for (int sense = 0; sense <= 1; ++sense) {
                bool groupFirst = true;
                bool failed = false;
                const int16_t lines = plan.GridCount[static_cast<size_t>(other)];
                // Lines count from 1 and stop at the smaller of the grid count and the grid
                // capacity.
                for (int16_t line = 1; line <= lines && line <= plan.GridCapacity; ++line) {
                    // Lines without walls are skipped before the flags are touched, so the marks
                    // land on the first line that has walls. A group with no such line prints
                    // neither a row nor a separator.
                    if (l.PointLoadTable(s, d, line).HasWalls == 0) continue;
                    std::string row = kDriftBlankRow;
                    if (storeyFirst) {
                        core::ReplaceBytesAt(row, 3, plan.StoreyMarks[s]);
                        core::ReplaceBytesAt(row, 7,
                                             core::FormatRight3(l.DriftStoreyHeights[s], 8));
                    }
                    if (groupFirst) {
                        // No separator before the storey's first row, because the table head or
                        // the storey rule already stands above it.
                        if (!storeyFirst) DriftLine(kDriftGroupSeparator);
                        // Load direction marks are indexed by d + 2 × sense: direction 1 in sense
                        // 1 takes entry 3.
                        core::ReplaceBytesAt(
                            row, 17,
                            lists.DirectionMarks[static_cast<size_t>(d)] +
                                lists.LoadDirectionMarks[static_cast<size_t>(d + 2 * sense)]);
                    } else {
                        DriftLine(kDriftLineSeparator);
                    }
                    storeyFirst = false;
                    groupFirst = false;
                    // The stiffness table is addressed by the other axis, while the shear and
                    // drift tables are addressed by the force direction d; the index orders must
                    // not be made alike.
                    const float di =
                        core::ValueOrZero(h.LineStiffnessDi, s, other, other, line, 1, sense);
                    const float qi = core::ValueOrZero(h.LineShearForces, s, d, line, 1, sense);
                    const float drift = core::ValueOrZero(l.LineDrifts, s, d, line, 1, sense);
                    // Only the inverse angles are kept separately by mode; stiffness, shear and
                    // drift are the same figures in both tables.
                    const float gamma =
                        core::ValueOrZero(l.LineInverseDriftAngles, mode, s, d, line, 1, sense);
                    core::ReplaceBytesAt(row, 23,
                                         eng::EscapeMarkup(plan.GridNamesLeft(other, line)));
                    core::ReplaceBytesAt(row, 31, core::FormatKiloRight3(di, 12));
                    core::ReplaceBytesAt(row, 45, core::FormatKiloRight3(qi, 12));
                    // The drift is held in metres and the column is in cm: 0.018 prints as 1.80.
                    core::ReplaceBytesAt(row, 59, core::FormatRight2(drift * 100.0f, 12));
                    core::ReplaceBytesAt(row, 73, core::FormatRight1(gamma, 12));
                    // A larger γ means less drift, so equality passes: a height of 2.7 m with a
                    // drift of 0.018 m gives 150 and meets n = 150. The comparison uses the value
                    // itself, not the one-decimal text in the row.
                    if (gamma >= static_cast<float>(n)) {
                        DriftLine(row + " ≧ " + nText + " OK");
                    } else {
                        DriftLine(row + " ＜ " + nText + " " + eng::kNgMark);
                        failed = true;
                    }
                }
                // One message covers all failing lines of a direction and sense, and only when the
                // report is not being printed. Mode 1 adds a suffix naming the secondary design.
                if (failed && file) {
                    core::AddCalcMessage(
                        "    Error!    " + plan.StoreyNames[s] +
                            lists.DirectionNames[static_cast<size_t>(d)] +
                            lists.LoadDirectionMarksParen[static_cast<size_t>(d + 2 * sense)] +
                            "の層間変形角が大きすぎます。" + (mode == 1 ? "（２次設計）" : ""),
                        -1, -1, -1, -1, -1, -1);
                }
            }
        }
        // The lowest storey gets no rule, as the bottom border follows it.
        if (s > plan.LowestStorey) DriftLine(kDriftStoreyRule);
    }
    DriftLine("└─┴────┴──┴───┴──────┴──────┴──────┴──────┘");
    eng::EmitFigureText();
    // Closes the summary item opened with the same number, 32, above the table; the two numbers
    // have to stay equal.
    eng::RegisterSummaryItemLast(32);
}

void InstallStoreyDriftService() {
    // Hands over a function pointer, so this must have run before the calculation layer calls the
    // hook.
    eng::storeyDriftHooks().WriteSecondaryDesign = WriteSecondaryDesign;
}

}  // namespace report
