/*
 * Turns the inverse drift angles held in loads() into stiffness ratios and prints them as a
 * checked table. ComputeStiffnessRatios averages the angles over the storeys, divides each angle
 * by that mean and leaves the results in the single state returned by stiffnessRatios().
 * PrintStiffnessRatio calculates no ratios, so the computation has to run first, after the drift
 * tables are filled. Both take their lowest storey from StiffnessRatioFirstStorey, which keeps the
 * printed rows to the storeys that were computed.
 */
#include "calc/horizontal/stiffness_ratio.h"

#include <string>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

// The drift tables hold two variants; the ratio reads the second.
constexpr int kRatioVariant = 1;
constexpr int kRatioKinds = 3;
constexpr int kPrintedKinds = 2;
constexpr int16_t kStiffnessSummaryItem = 32;
// The printed texts in PrintStiffnessRow spell out 0.6 themselves, so a new limit has to be
// entered there too.
constexpr float kStiffnessRatioLimit = 0.6f;

constexpr const char* kStiffnessTop = "┌──┬─┬────┬───────┬────┬─────┬─────┬───┐";
constexpr const char* kStiffnessHeader =
    "│方向│階│  hi(m) │Qi/Pi (地震時)│ δi(cm)│   γsi   │ 平均γs  │ Ｒs  │";
constexpr const char* kStiffnessSeparator = "├──┼─┼────┼───────┼────┼─────┼─────┼───┤";
// Cells are filled by position, counted from 1 with each ruling character taking two: the
// direction starts at 3, the storey at 9, the height at 13. Changing a column width shifts the
// offsets of the cells after it in PrintStiffnessRow.
constexpr const char* kStiffnessBlankRow =
    "│    │  │        │              │        │          │          │      │";
constexpr const char* kStiffnessStoreySeparator = "│    ├─┼────┼───────┼────┼─────┤          ├───┤";
constexpr const char* kStiffnessBottom = "└──┴─┴────┴───────┴────┴─────┴─────┴───┘";

bool AnyRoute2() {
    const auto& r = core::general().Route2;
    return r[0] != 0 || r[1] != 0;
}

// Returns a reference into loads(), so an assignment through it changes the shared drift table
// itself.
float& DriftAngle(int storey, int direction, int kind) {
    return loads().InverseDriftAngles[DriftIndex(kRatioVariant, storey, direction, kind)];
}

// One row of the table, ended by its check.
void PrintStiffnessRow(int16_t s, int direction, int kind, bool firstRow) {
    const auto& plan = core::plan();
    const auto& lists = core::choiceLists();
    const auto& l = loads();
    const StiffnessRatioState& st = stiffnessRatios();
    const int at = DriftIndex(kRatioVariant, s, direction, kind);
    const float ratio = st.StiffnessRatios(s, direction, kind);
    std::string row = kStiffnessBlankRow;
    // The direction mark and the mean hold for the whole block of storeys, so only its top row
    // shows them. The mark index runs 0 X positive, 1 Y positive, 2 X negative, 3 Y negative.
    if (firstRow)
        core::ReplaceBytesAt(
            row, 3,
            lists.DirectionMarks[static_cast<size_t>(direction)] +
                lists.LoadDirectionMarks[static_cast<size_t>(direction + 2 * kind)]);
    core::ReplaceBytesAt(row, 9, plan.StoreyMarks[s]);
    core::ReplaceBytesAt(row, 13, core::FormatRight3(l.DriftStoreyHeights[s], 8));
    // Without StructureKind 1, storey 1 takes its angle from the entered displacement and not from
    // a shear ratio, so this cell stays blank.
    if (s > 1 || plan.StructureKind == 1)
        core::ReplaceBytesAt(row, 23, core::FormatRight3(l.StoreyShears[at], 14));
    core::ReplaceBytesAt(row, 39, core::FormatRight2(l.StoreyDrifts[at] * 100.0f, 8));
    core::ReplaceBytesAt(row, 49, core::FormatRight1(l.InverseDriftAngles[at], 10));
    if (firstRow)
        core::ReplaceBytesAt(row, 61,
                             core::FormatRight1(st.MeanInverseDriftAngles(direction, kind), 10));
    core::ReplaceBytesAt(row, 73, core::FormatRight2(ratio, 6));
    eng::PutReportText(row);
    // The unrounded ratio is compared, and a ratio equal to the limit passes.
    if (!(ratio < kStiffnessRatioLimit)) {
        eng::EndReportLine(" ≧ 0.6 OK");
        return;
    }
    eng::EndReportLine(std::string(" ＜ 0.6 ") + eng::kNgMark);
    ReportCheckFailure("    Warning!  " + plan.StoreyNames[s] +
                       lists.DirectionNames[static_cast<size_t>(direction)] +
                       lists.LoadDirectionMarksParen[static_cast<size_t>(direction + 2 * kind)] +
                       "の剛性率が不足しています。");
}

void PrintStiffnessFormulas() {
    const auto& g = core::general();
    const auto& lists = core::choiceLists();
    eng::EndReportLine("   γsi : 層間変形角の逆数        hi : 構造階高      δi : 変位");
    eng::EndReportLine("     Qi : 当該階（又は壁）に作用する水平力 (kN)");
    eng::EndReportLine("     Pi : 当該階の耐力壁の許容耐力         (kN)");
    eng::EndReportLine("    Ｒs : 剛性率");
    eng::EndReportLine();
    eng::PutReportText("    δi  = ( hi / ");
    eng::PutReportText(core::FormatInteger(loads().StiffnessFactorXY[1]));
    const int16_t grade = g.SeismicGrade;
    if (grade == 1) {
        eng::EndReportLine(" ) × ( Qi / Pi )");
    } else {
        // Grade 1 needs no divisor and was handled above; a grade outside 1 to 3 prints the factor
        // 0 instead of indexing the list.
        const bool known = grade >= 1 && grade <= 3;
        const float factor = known ? lists.SeismicGradeFactors[static_cast<size_t>(grade)] : 0.0f;
        const std::string name = grade >= 0 && grade < static_cast<int16_t>(lists.GradeNames.size())
                                     ? lists.GradeNames[static_cast<size_t>(grade)]
                                     : "";
        eng::EndReportLine(" ) × ( ( Qi / Pi ) / " + core::FormatRight2(factor, 4) +
                           " )  [耐震等級" + name + "]");
    }
    eng::EndReportLine("    γsi = hi / δi");
    eng::EndReportLine("    Ｒs  = γsi / 平均γs");
    eng::EndReportLine();
}

}  // namespace

StiffnessRatioState::StiffnessRatioState() {
    // The bounds are inclusive, hence the last kind is kRatioKinds - 1.
    StiffnessRatios.Dimension(4, 1, kRatioKinds - 1);
    MeanInverseDriftAngles.Dimension(1, kRatioKinds - 1);
}

StiffnessRatioState& stiffnessRatios() {
    static StiffnessRatioState state;
    return state;
}

void ResetStiffnessRatios() {
    stiffnessRatios() = StiffnessRatioState{};
}

int16_t StiffnessRatioFirstStorey() {
    return core::plan().StructureKind == 2 ? 2 : 1;
}

void ComputeStiffnessRatios() {
    // Returning here leaves earlier results in place. Otherwise both directions are computed, even
    // if only one uses route 2.
    if (!AnyRoute2()) return;
    const auto& plan = core::plan();
    const auto& g = core::general();
    auto& l = loads();
    StiffnessRatioState& st = stiffnessRatios();
    const int16_t first = StiffnessRatioFirstStorey();
    for (int i = 0; i <= 1; ++i) {
        // This has to come before the means, because storey 1 enters the sum unless StructureKind
        // is 2. A height of 3 over a displacement of 0.015 gives 200.
        if (plan.StructureKind != 1)
            for (int k = 0; k < kRatioKinds; ++k)
                DriftAngle(1, i, k) = core::SafeDivide(
                    l.DriftStoreyHeights[1], g.SeismicDisplacement[static_cast<size_t>(i)]);
        for (int k = 0; k < kRatioKinds; ++k) {
            float sum = 0;
            for (int s = plan.StoreyCount; s >= first; --s) sum += DriftAngle(s, i, k);
            st.MeanInverseDriftAngles(i, k) =
                core::SafeDivide(sum, static_cast<float>(plan.StoreyCount - first + 1));
        }
        // Needs the finished mean, hence a second pass. Angles of 400 and 100 have the mean 250
        // and give ratios of 1.6 and 0.4, the second below the limit.
        for (int s = plan.StoreyCount; s >= first; --s)
            for (int k = 0; k < kRatioKinds; ++k)
                st.StiffnessRatios(s, i, k) =
                    core::SafeDivide(DriftAngle(s, i, k), st.MeanInverseDriftAngles(i, k));
    }
}

void PrintStiffnessRatio(const std::string& section) {
    if (!AnyRoute2()) return;
    const auto& plan = core::plan();
    const auto& route2 = core::general().Route2;
    auto& e = eng::lineEngine();
    eng::FlushReportBlock();
    eng::EndReportLine(section + " 剛性率");
    e.RegisterSummaryItemFirst(kStiffnessSummaryItem);
    eng::EndReportLine();
    PrintStiffnessFormulas();
    eng::EndReportLine(kStiffnessTop);
    eng::EndReportLine(kStiffnessHeader);
    eng::EndReportLine(kStiffnessSeparator);
    const int16_t first = StiffnessRatioFirstStorey();
    bool firstBlock = true;
    for (int i = 0; i <= 1; ++i) {
        // A direction outside route 2 has computed ratios too, but they are neither printed nor
        // checked.
        if (route2[static_cast<size_t>(i)] == 0) continue;
        for (int k = 0; k < kPrintedKinds; ++k) {
            // Separators go between blocks only. The flag is needed because the first printed
            // block may belong to direction 1 when direction 0 is skipped.
            if (!firstBlock) eng::EndReportLine(kStiffnessSeparator);
            firstBlock = false;
            for (int16_t s = plan.StoreyCount; s >= first; --s) {
                PrintStiffnessRow(s, i, k, s == plan.StoreyCount);
                if (s > first) eng::EndReportLine(kStiffnessStoreySeparator);
            }
        }
    }
    eng::EndReportLine(kStiffnessBottom);
    eng::FlushReportBlock();
    // Registered after the flush, so that the summary item's first and last marks enclose the
    // whole table.
    e.RegisterSummaryItemLast(kStiffnessSummaryItem);
}

}  // namespace calc
