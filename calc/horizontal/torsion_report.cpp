/*
 * Prints the allowable-stress route's sections on centres, torsion and the Q/Pa check from results
 * that other modules have stored in horizontal(), driver() and loads(), so those must be filled
 * first. PrintTorsionSection drives it: the gravity centres, then the torsion tables for
 * earthquake, then the line checks for earthquake and wind. Table rows are made by copying a blank
 * frame row and overwriting fixed byte positions, so frame texts and offsets must change together.
 * In the torsion tables `f` is the family of wall lines that resists the load, while in the line
 * checks `f` is the loading direction and the lines belong to family f xor 1.
 */
#include "calc/horizontal/torsion_report.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "calc/horizontal/secondary_design_report.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/levels.h"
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

// Converts the signed indices used throughout to the unsigned type of the standard containers; a
// negative index would turn into a huge one, so callers must pass 0 or more.
std::size_t TrIdx(int i) {
    return static_cast<std::size_t>(i);
}

// ---- Q/Pa tables
constexpr const char* kCheckTop = "┌───┬───────┬──────┬──────┬──────┬──────┐";
// Both header arrays are indexed by load case: 0 gives the wind captions with αw and Qw, 1 the
// earthquake captions with αe and Qe.
constexpr std::array<const char*, 2> kCheckHeaders1 = {
    "│ 通り │ねじれ補正係数│    剛性    │ 負担風圧力 │  許容耐力  │    判定    │",
    "│ 通り │ねじれ補正係数│    剛性    │ 負担地震力 │  許容耐力  │    判定    │"};
constexpr std::array<const char*, 2> kCheckHeaders2 = {
    "│      │     αw      │ Di (kN/m)  │   Qw (kN)  │   Pa (kN)  │   Qw/Pa    │",
    "│      │     αe      │ Di (kN/m)  │   Qe (kN)  │   Pa (kN)  │   Qe/Pa    │"};
constexpr const char* kCheckSeparator = "├───┼───────┼──────┼──────┼──────┼──────┤";
// The rows overwrite byte positions counted from 1, where a vertical bar takes two. The cells
// therefore start at 3, 11, 27, 41, 55 and 69 and hold 6, 14, 12, 12, 12 and 12 bytes. A changed
// column width must be carried over to the offsets in LineCheckRow and in the total row.
constexpr const char* kCheckBlankRow =
    "│      │              │            │            │            │            │";
constexpr const char* kCheckBottom = "└───┴───────┴──────┴──────┴──────┴──────┘";

// ---- torsion-correction tables; [0] variant B (no α column), [1] variant A
struct TorsionFrame {
    const char* Top;
    std::array<const char*, 2> Header1;  // per summed family X
    std::array<const char*, 2> Header2;
    const char* Separator;
    // Cells start at bytes 3, 13, 27, 41, 55 and 69, counted from 1 with two bytes for a bar; the
    // frame with the α column adds a cell of 8 at byte 85.
    const char* BlankRow;
    const char* Bottom;
};
// The outer index is 1 when the summed family is also the result family, the one table that lists
// a correction factor per line. The inner header index is the summed family: 0 for lines placed by
// x, 1 for lines placed by y.
const std::array<TorsionFrame, 2> kTorsionFrames = {{
    {"┌────┬──────┬──────┬──────┬──────┬───────┐",
     {"│  通り  │  通り剛性  │Ｃからの距離│  Dyj・xj   │Ｇからの距離│   Dyj・Xj~A2~B   │",
      "│  通り  │  通り剛性  │Ｃからの距離│  Dxj・yj   │Ｇからの距離│   Dxj・Yj~A2~B   │"},
     {"│        │Dyj (kN/rad)│   xj（m）  │(kN・m/rad) │   Xj（m）  │(kN・m~A2~B/rad)  │",
      "│        │Dxj (kN/rad)│   yj（m）  │(kN・m/rad) │   Yj（m）  │(kN・m~A2~B/rad)  │"},
     "├────┼──────┼──────┼──────┼──────┼───────┤",
     "│        │            │            │            │            │              │",
     "└────┴──────┴──────┴──────┴──────┴───────┘"},
    {"┌────┬──────┬──────┬──────┬──────┬───────┬────┐",
     {"│  通り  │  通り剛性  │Ｃからの距離│  Dyj・xj   │Ｇからの距離│   Dyj・Xj~A2~B   │ ねじれ │",
      "│  通り  │  通り剛性  │Ｃからの距離│  Dxj・yj   │Ｇからの距離│   Dxj・Yj~A2~B   │ ねじれ │"},
     {"│        │Dyj (kN/rad)│   xj（m）  │(kN・m/rad) │   Xj（m）  │(kN・m~A2~B/rad)  │補正係数│",
      "│        │Dxj (kN/rad)│   yj（m）  │(kN・m/rad) │   Yj（m）  │(kN・m~A2~B/rad)  │補正係数│"},
     "├────┼──────┼──────┼──────┼──────┼───────┼────┤",
     "│        │            │            │            │            │              │        │",
     "└────┴──────┴──────┴──────┴──────┴───────┴────┘"},
}};
constexpr std::array<const char*, 2> kRigidityFormulas = {"x = Σ(Dyj・xj)／ΣDyj = ",
                                                          "y = Σ(Dxj・yj)／ΣDxj = "};
// Lines at or below this stiffness get no row in the torsion tables. The total row reads stored
// sums, so the limit does not change it.
constexpr float kLineStiffnessThreshold = 0.0001f;  // N/rad
// The limit itself still counts as no correction: a ratio of 0.15 prints "ねじれ補正なし", and only a
// larger one prints "ねじれ補正あり".
constexpr float kNoCorrectionLimit = 0.15f;

// Torsion methods of the general items whose factor may not fall below 1.0, and their line.
constexpr int16_t kArticle46Clause1 = 0;
constexpr int16_t kArticle46Clause2FactorAtLeastOne = 2;

// A sum the total row prints in kN with three decimals, written in N with the same digits: the
// total row's text without its decimal point.
std::string NewtonsAsPrintedInKilo(float v) {
    // Going through the three-decimal text keeps the rounding equal to that of the total row. For
    // example 12345 N becomes "12.345" and then "12345", and 45 N becomes "0.045" and then "45",
    // because zeros before the first other digit are dropped.
    const std::string kilo = core::FormatDoubleFixed(static_cast<double>(v) / 1000.0, 3);
    std::string sign, digits;
    for (char ch : kilo) {
        if (ch == '-')
            sign = "-";
        else if (ch != '.' && !(digits.empty() && ch == '0'))
            digits += ch;
    }
    // A value that rounds to 0.000 leaves no digits and prints as "0", without the sign that a
    // tiny negative sum would otherwise keep.
    return digits.empty() ? std::string("0") : sign + digits;
}

// Narrows to float before dividing, so the printed value carries about seven significant digits
// even when the stored one is a double.
float Kilo(double v) {
    return static_cast<float>(v) / 1000.0f;
}

// Prints the lines of family `x` that enter the centre of rigidity and the torsional stiffness for
// result family `f`, then the stored totals and the centre formula. PrintTorsionTables calls it
// twice per combination, once with x equal to f and once with the crossing family.
void PrintTorsionLineTable(int16_t s, int16_t f, int16_t x, int16_t c, int16_t b) {
    const auto& h = horizontal();
    const auto& plan = core::plan();
    const auto& lists = core::choiceLists();
    const TorsionFrame& frame = kTorsionFrames[x == f ? 1 : 0];
    const auto xi = TrIdx(x);
    eng::EndReportLine(frame.Top);
    eng::EndReportLine(frame.Header1[xi]);
    eng::EndReportLine(frame.Header2[xi]);
    for (int16_t j = 1; j <= driver().UsedGridExtentMax; ++j) {
        const float d = core::ValueOrZero(h.TorsionLineStiffness, s, f, x, j, c, b);
        // Written as a negated "greater than" so that a NaN stiffness is skipped as well.
        if (!(d > kLineStiffnessThreshold)) continue;
        eng::EndReportLine(frame.Separator);
        std::string row = frame.BlankRow;
        core::ReplaceBytesAt(row, 3, plan.GridNamesLeft(x, j));
        // The mark index is loading direction plus twice the sense, and lines of family x resist
        // direction 1 - x. A line of family 0 with sense 1 gives 1 + 2 = 3. The sense is read per
        // line rather than taken from `b`, since crossing lines can differ from one another.
        core::ReplaceBytesAt(
            row, 9,
            lists.LoadDirectionMarks[TrIdx(
                1 - x + 2 * core::ValueOrZero(h.TorsionLineSense, s, f, x, j, c, b))]);
        core::ReplaceBytesAt(row, 13, core::FormatKiloRight3(d, 12));
        core::ReplaceBytesAt(row, 27, core::FormatRight3(core::GridPosition(x, j), 12));
        core::ReplaceBytesAt(
            row, 41,
            core::FormatKiloRight3(core::ValueOrZero(h.TorsionLineMoment, s, f, x, j, c, b), 12));
        core::ReplaceBytesAt(row, 55,
                             core::FormatRight3(static_cast<float>(core::ValueOrZero(
                                                    h.TorsionLineDistance, s, f, x, j, c, b)),
                                                12));
        core::ReplaceBytesAt(
            row, 69,
            core::FormatRight3(Kilo(core::ValueOrZero(h.TorsionLineInertia, s, f, x, j, c, b)),
                               14));
        // Only the frame chosen for x equal to f has a cell at byte 85; the other row ends at byte
        // 84.
        if (x == f)
            core::ReplaceBytesAt(
                row, 85,
                core::FormatRight3(core::ValueOrZero(h.TorsionCorrectionFactor, s, f, j, c, b), 8));
        eng::EndReportLine(row);
    }
    // The totals are the stored sums for this combination and are not added up from the rows
    // above. The distance columns stay blank, as a sum of distances has no use.
    const auto sum = TrIdx(TorsionSumIndex(s, f, x, c, b));
    eng::EndReportLine(frame.Separator);
    std::string total = frame.BlankRow;
    core::ReplaceBytesAt(total, 3, "   計");
    core::ReplaceBytesAt(total, 13, core::FormatKiloRight3(h.TorsionSumD[sum], 12));
    core::ReplaceBytesAt(total, 41, core::FormatKiloRight3(h.TorsionSumDPos[sum], 12));
    core::ReplaceBytesAt(total, 69, core::FormatRight3(Kilo(h.TorsionSumDDist2[sum]), 14));
    eng::EndReportLine(total);
    eng::EndReportLine(frame.Bottom);
    // The result line quotes the total row's sums, in N.
    eng::EndReportLine(std::string("Ｇ") + kRigidityFormulas[xi] +
                       NewtonsAsPrintedInKilo(h.TorsionSumDPos[sum]) + " ／ " +
                       NewtonsAsPrintedInKilo(h.TorsionSumD[sum]) + " = " +
                       core::FormatFixedDecimals(h.TorsionRigidityCentre[sum], 3) + "(m)");
    eng::EndReportLine();
    eng::FlushReportBlock();
}

void PrintEccentricityCalculation(int16_t s, int16_t f, int16_t c, int16_t b) {
    const auto& h = horizontal();
    const auto& letters = core::choiceLists().DirectionLettersLower;
    // The sums are stored per summed family, so this helper fixes storey, result family, case and
    // sense and leaves only the family `i` open.
    auto at = [&](int i) { return TrIdx(TorsionSumIndex(s, f, i, c, b)); };
    eng::FlushReportBlock();
    eng::EndReportLine();
    eng::EndReportLine("偏心率の計算");
    // The load centre depends on case, axis and storey alone, hence the different index function,
    // whereas the centre of rigidity also changes with result family and sense.
    for (int i = 0; i <= 1; ++i)
        eng::EndReportLine(
            "  重心       Ｏ" + letters[TrIdx(i)] + "   = " +
            core::FormatRight3(h.TorsionLoadCentre[TrIdx(TorsionCentreIndex(c, i, s))], 8) + "(m)");
    for (int i = 0; i <= 1; ++i)
        eng::EndReportLine("  剛心       Ｇ" + letters[TrIdx(i)] + "   = " +
                           core::FormatRight3(h.TorsionRigidityCentre[at(i)], 8) + "(m)");
    // The stored distance may carry a sign; the printed formula is an absolute value, so the sign
    // is removed here and the stored value stays as it is.
    for (int i = 0; i <= 1; ++i) {
        const std::string& l = letters[TrIdx(i)];
        eng::EndReportLine(
            "  偏心距離   e" + l + "    = |Ｏ" + l + " - Ｇ" + l +
            "| = " + core::FormatRight3(std::fabs(h.TorsionEccentricDistance[at(i)]), 8) + "(m)");
    }
    // One value serves both axes, because the torsional stiffness adds the contributions of both
    // line families; its index therefore has no summed family.
    eng::EndReportLine(
        std::string("  ねじり剛性 Jx+Jy = ΣＤxj・Yj~A2~B + ΣＤyj・Xj~A2~B") + " = " +
        core::FormatKiloIntRight(h.TorsionStiffnessJ[TrIdx(TorsionStoreyIndex(s, f, c, b))], 10) +
        "(kN・m~A2~B/rad)");
    for (int i = 0; i <= 1; ++i) {
        eng::EndReportLine();
        eng::EndReportLine("  弾力半径   re" + letters[TrIdx(i)] + "   = " + " ~U  (Jx+Jy)／ΣD" +
                           letters[TrIdx(i)] +
                           "~V = " + core::FormatRight3(h.TorsionRadiusWork[at(i)], 8) + "(m)");
    }
    // The ratio of one axis uses the eccentric distance of the other: Rex is printed as ey/rex and
    // Rey as ex/rey. That is why the letter of `e` takes 1 - i. The number itself is the stored
    // ratio and is not divided again here.
    for (int i = 0; i <= 1; ++i)
        eng::EndReportLine("  偏心率     Re" + letters[TrIdx(i)] + "   = " + "e" +
                           letters[TrIdx(1 - i)] + "／ re" + letters[TrIdx(i)] + " = " +
                           core::FormatRight3(h.TorsionRatioWork[at(i)], 8));
    eng::EndReportLine();
    eng::FlushReportBlock();
}

std::string LineCheckRow(int16_t s, int16_t f, int16_t k, int16_t c, int16_t b) {
    const auto& h = horizontal();
    // Walls resisting loading direction `f` stand on lines of the other family. Names, correction
    // factors and stiffness are therefore looked up with `a`, while shear forces, strengths and
    // ratios are stored by loading direction and use `f`. Swapping the two would print values of
    // the wrong lines.
    const int16_t a = static_cast<int16_t>(f ^ 1);
    std::string row = kCheckBlankRow;
    core::ReplaceBytesAt(row, 3, core::plan().GridNamesLeft(a, k));
    core::ReplaceBytesAt(
        row, 11,
        core::FormatRight3(core::ValueOrZero(h.TorsionCorrectionFactor, s, a, k, c, b), 14));
    core::ReplaceBytesAt(
        row, 27,
        core::FormatKiloRight3(core::ValueOrZero(h.LineStiffnessDi, s, a, a, k, c, b), 12));
    core::ReplaceBytesAt(
        row, 41, core::FormatKiloRight3(core::ValueOrZero(h.LineShearForces, s, f, k, c, b), 12));
    // The allowable strength has no load case index: the wind and earthquake tables compare their
    // forces with the same strength for a given sense.
    core::ReplaceBytesAt(
        row, 55,
        core::FormatKiloRight3(core::ValueOrZero(driver().LineAllowableStrengths, s, f, k, b), 12));
    core::ReplaceBytesAt(
        row, 69, core::FormatRight2(core::ValueOrZero(h.LineCheckRatio, s, f, k, c, b), 12));
    return row;
}

// One table of a storey, direction, case and sense; true when a line is over 1.0 while the
// report goes to the work files.
bool PrintLineCheckSense(int16_t s, int16_t f, int16_t c, int16_t b) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    const int16_t a = static_cast<int16_t>(f ^ 1);
    const auto ci = TrIdx(c);
    eng::FlushReportBlock();
    std::string title =
        plan.StoreyNames[s] + (c == 1 ? "地震" : "風") + lists.DirectionNames[TrIdx(f)];
    // The paren mark is indexed by direction plus twice the sense, so direction 1 with sense 1
    // takes entry 3.
    if (core::general().Routes.AllowableStressRoute != 0)
        title += lists.LoadDirectionMarksParen[TrIdx(f + 2 * b)] + " ";
    eng::EndReportLine(title);
    eng::EndReportLine(kCheckTop);
    eng::EndReportLine(kCheckHeaders1[ci]);
    eng::EndReportLine(kCheckHeaders2[ci]);
    eng::EndReportLine(kCheckSeparator);
    bool over = false;
    const auto& pointLoads = loads().PointLoadTable;
    for (int16_t k = 1; k <= plan.UsedGridExtent[TrIdx(a)]; ++k) {
        // Grid lines without walls for this direction get no row. If none has walls, the total row
        // follows the header separator directly.
        if (core::ValueOrZero(pointLoads, s, f, k).HasWalls == 0) continue;
        eng::PutReportText(LineCheckRow(s, f, k, c, b));
        // CheckRatioLine stands first in the condition so that it runs for every printed row; with
        // the operands swapped it would be skipped whenever PrintMode is not 0.
        if (eng::CheckRatioLine(core::ValueOrZero(h.LineCheckRatio, s, f, k, c, b)) != 0 &&
            core::app().PrintMode == 0)
            over = true;
        eng::EndReportLine(kCheckSeparator);
    }
    // The total row leaves the factor and ratio cells blank and takes its sums from stored storey
    // totals, with the same split of `a` and `f` as in LineCheckRow.
    std::string total = kCheckBlankRow;
    core::ReplaceBytesAt(total, 3, " 計");
    core::ReplaceBytesAt(
        total, 27,
        core::FormatKiloRight3(h.TorsionSumDi[TrIdx(TorsionSumIndex(s, a, a, c, b))], 12));
    core::ReplaceBytesAt(
        total, 41,
        core::FormatKiloRight3(h.StoreyLineShearTotals[TrIdx(TorsionStoreyIndex(s, f, c, b))], 12));
    core::ReplaceBytesAt(
        total, 55,
        core::FormatKiloRight3(core::ValueOrZero(driver().StoreyAllowableStrengths, s, f, b), 12));
    eng::EndReportLine(total);
    eng::EndReportLine(kCheckBottom);
    eng::FlushReportBlock();
    return over;
}

void TorsionHeading(int16_t section, const char* title) {
    core::AddContentsEntry(SectionCodeText(section) + title, -1);
}

}  // namespace

void PrintLineCheckTable(int16_t loadCase) {
    const auto& plan = core::plan();
    const auto& lists = core::choiceLists();
    const int16_t c = loadCase;
    eng::EndReportLine();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        eng::CheckReportPageBreak();
        for (int16_t f = 0; f <= 1; ++f) {
            bool over = false;
            for (int16_t b = 0; b <= 1; ++b)
                if (PrintLineCheckSense(s, f, c, b)) over = true;
            // Reported after both senses have been printed, so a direction that is over in both
            // still gives one failure and one message.
            if (over)
                ReportCheckFailure("    Error!    " + plan.StoreyNames[s] +
                                   lists.DirectionNames[TrIdx(f)] + "の" +
                                   (c == 1 ? "地震" : "風圧") + "力に対する壁量が不足しています。");
        }
    }
}

void PrintTorsionTables(int16_t loadCase) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    const int16_t c = loadCase;
    // With PenthouseNoEccentricity set, the tables start at StoreyCount instead of TopStorey.
    const int16_t top =
        core::general().PenthouseNoEccentricity != 0 ? plan.StoreyCount : plan.TopStorey;
    for (int16_t s = top; s >= plan.LowestStorey; --s) {
        eng::FlushReportBlock();
        // The first storey needs no page-break check here, because PrintTorsionSection has already
        // made one before the section heading.
        if (s != top) eng::CheckReportPageBreak();
        if (core::app().PrintMode == 1) {
            eng::EndReportLine(plan.StoreyNames[s] + "壁倍率");
            for (int i = 0; i < 3; ++i) eng::EndReportLine();
            eng::figureServices().DrawStoreyPlan(s, 0, 1, static_cast<int16_t>(c | 6), -1);
        }
        for (int16_t f = 1; f >= 0; --f)
            for (int16_t b = 0; b <= 1; ++b) {
                // `f` runs from 1 down to 0, so the loading direction `d` named in the heading
                // runs from 0 to 1.
                const int16_t d = static_cast<int16_t>(1 - f);
                eng::FlushReportBlock();
                eng::PutReportText(plan.StoreyNames[s]);
                eng::PutReportText("地震 ");
                eng::PutReportText(lists.DirectionNames[TrIdx(d)]);
                eng::PutReportText("加力 剛心位置" +
                                   lists.LoadDirectionMarksParen[TrIdx(d + 2 * b)]);
                // The eccentricity ratio and the remark on correction appear in the heading only
                // when EccentricityOverLimit is set.
                if (h.EccentricityOverLimit != 0) {
                    const float ratio =
                        h.TorsionEccentricityRatio[TrIdx(TorsionStoreyIndex(s, f, c, b))];
                    eng::PutReportText("（Ｒe = " + core::FormatFixedDecimals(ratio, 3));
                    eng::PutReportText(ratio <= kNoCorrectionLimit ? " ねじれ補正なし"
                                                                   : " ねじれ補正あり");
                    eng::PutReportText("）");
                }
                eng::EndReportLine();
                // The result family comes first, with its correction factors, then the crossing
                // family; the eccentricity calculation follows because it uses the centres and
                // sums of both tables.
                PrintTorsionLineTable(s, f, f, c, b);
                PrintTorsionLineTable(s, f, d, c, b);
                PrintEccentricityCalculation(s, f, c, b);
            }
    }
}

void PrintTorsionSection(int16_t& section) {
    const auto& g = core::general();
    eng::CheckReportPageBreak();
    TorsionHeading(section, " 重心の計算");
    eng::RegisterSummaryItemFirst(50);
    PrintTorsionEccentricityNotes();
    PrintGravityCentreTables(SectionCodeText(section), g.PenthouseNoEccentricity == 0 ? -1 : 0);
    // Advanced only after the gravity centre tables, which still use this section's code.
    ++section;

    eng::CheckReportPageBreak();
    TorsionHeading(section, " 剛心の計算");
    ++section;
    if (g.TorsionMethod == kArticle46Clause1)
        eng::EndReportLine("    令４６条１項では、ねじれ補正係数（α≧1.0）");
    else if (g.TorsionMethod == kArticle46Clause2FactorAtLeastOne)
        eng::EndReportLine("    ねじれ補正係数（α≧1.0）");
    eng::RegisterSummaryItemFirst(51);
    PrintTorsionTables(1);
    eng::CheckReportPageBreak();

    TorsionHeading(section, " 許容耐力の検定");
    ++section;
    eng::RegisterSummaryItemFirst(52);
    // Item 27 is opened before the earthquake tables and closed after the wind tables, so its page
    // range covers both, while item 52 records only where the section starts.
    eng::RegisterSummaryItemFirst(27);
    PrintLineCheckTable(1);
    PrintLineCheckTable(0);
    eng::RegisterSummaryItemLast(27);
}

}  // namespace calc
