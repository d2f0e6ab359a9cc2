// Sections 2.3 (line shear capacities, only off the allowable-stress route) and 2.4 (the
// storey forces against the bearing walls' short-term capacity: seismic table 2.4.1, wind
// table 2.4.2 and the zoning study 2.4.3).
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/line_wind.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter2.h"
#include "report/chapter2_rows.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;
using chapter2::Cells;

// 2.3: 98 bytes; cells as in 2.1, the seismic share 67-80 and the wind share 83-96.
const char* const kShareTop = "┌───┬────────┬───────┬──────────┬───────┬───────┐";
const char* const kShareSeparator = "├───┼────────┼───────┼──────────┼───────┼───────┤";
// Positions count bytes from 1 and a frame character takes two, so the cells begin at 3, 11, 29,
// 45, 67 and 83. The total row in WriteLineShearCapacity uses these numbers directly.
const char* const kShareBody =
    "│      │                │              │                    │              │              │";
const char* const kShareBottom = "└───┴────────┴───────┴──────────┴───────┴───────┘";

// 2.4.1: 92 bytes.
const char* const kSeismicTop = "┌─┬────┬────┬───┬───┬───┬───────┬───────┬────┐";
const char* const kSeismicHeader =
    "│階│ Wi(kN) │ΣWi(kN)│ αi  │ Ａi  │ Ｃi  │   eＱi(kN)   │   ΣPi(kN)   │eQi/ΣPi│";
// Second header line, printed only on the allowable-stress route.
const char* const kSeismicBlankHeader =
    "│  │        │        │      │      │      │              │              │        │";
// Splits the ΣPi column, which is one cell in the header, into a narrow cell for the direction and
// sense marks and one for the strength.
const char* const kSeismicHeaderRule = "├─┼────┼────┼───┼───┼───┼───────┼──┬────┼────┤";
// Cells begin at bytes 3, 7, 17, 27, 35, 43, 51, 67, 73 and 83. Changing a column width means
// changing the positions in WriteSeismicForceTable too.
const char* const kSeismicBody =
    "│  │        │        │      │      │      │              │    │        │        │";
// Cuts only the capacity and ratio columns, so the cells to their left run on over several senses.
const char* const kSeismicSenseRule =
    "│  │        │        │      │      │      │              ├──┼────┼────┤";
// Also cuts the Ai, Ci and eQi columns; used between the directions when each has its own values.
const char* const kSeismicDirectionRule =
    "│  │        │        │      ├───┼───┼───────┼──┼────┼────┤";
const char* const kSeismicStoreyRule = "├─┼────┼────┼───┼───┼───┼───────┼──┼────┼────┤";
const char* const kSeismicBottom = "└─┴────┴────┴───┴───┴───┴───────┴──┴────┴────┘";

// 2.4.2: 74 bytes.
const char* const kWindTop = "┌──┬─┬──┬───┬───┬────┬────┬────┬────┐";
const char* const kWindHeader1 = "│方向│階│ΣC │  Aw  │  wQ  │  wQi   │ ΣwQi  │  ΣPi  │ΣwQi   │";
const char* const kWindHeader2 =
    "│    │  │    │ (m~A2~B) │ (kN) │  (kN)  │  (kN)  │   (kN) │   /ΣPi│";
const char* const kWindBlockRule = "├──┼─┼──┼───┼───┼────┼────┼────┼────┤";
// Cells begin at bytes 3, 9, 13, 19, 27, 35, 45, 55 and 65. The first one is four bytes wide and
// takes the direction mark at 3 and the sense mark at 5.
const char* const kWindBody = "│    │  │    │      │      │        │        │        │        │";
// Cuts only ΣC, Aw and wQ, because the storey's force, shear, strength and ratio belong to all its
// part rows together.
const char* const kWindHalfRule = "│    │  ├──┼───┼───┤        │        │        │        │";
const char* const kWindStoreyRule = "│    ├─┼──┼───┼───┼────┼────┼────┼────┤";
const char* const kWindBottom = "└──┴─┴──┴───┴───┴────┴────┴────┴────┘";

template <size_t N>
float EntryOrZero(const std::array<float, N>& values, long i) {
    // An index outside the array reads as 0, so callers need no range check of their own.
    return i >= 0 && i < static_cast<long>(N) ? values[static_cast<size_t>(i)] : 0.0f;
}

// A storey without an entry gives 0, which the table treats as no added force.
float AddedSeismicForce(int storey) {
    return EntryOrZero(core::general().AddedSeismicForces, storey);
}

// ΣPi of a storey, direction and sense as the checks used it (N): the allowable strengths of
// the walls on the allowable-stress route (senses 0 and 1), the Σαili x 1960 of the sense
// otherwise.
float CheckedWallStrength(int storey, int direction, int sense) {
    const core::Table<float, 3>& allowable = calc::driver().StoreyAllowableStrengths;
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    // An empty table, or a storey beyond its extent, falls back to the capacity from the wall
    // lengths. Sense 2 does so too, since the allowable strengths cover senses 0 and 1 only.
    if (route && sense != 2 && !allowable.Empty() && storey >= 0 &&
        static_cast<size_t>(storey) < allowable.Extent(0))
        return allowable(storey, direction, sense);
    return chapter2::StoreyWallCapacity(storey, direction, sense);
}

std::string DirectionMark(int d) {
    return text::EntryOf(core::choiceLists().DirectionMarks, d);
}
// The marks are ordered by direction within sense: direction 1 with sense 2 picks entry 5.
std::string SenseMark(int d, int f) {
    return text::EntryOf(core::choiceLists().LoadDirectionMarks, d + 2 * f);
}

// Raises the NG count by one and logs one message, so callers gather the senses first and call
// this once per storey and direction. The text in what continues the sentence after the storey and
// direction names.
void LogStoreyFailure(int storey, int direction, const char* what) {
    const core::Plan& plan = core::plan();
    ++eng::lineEngine().NgCount;
    core::AddCalcMessage("    Error!    " + plan.StoreyNames[storey] +
                             text::EntryOf(core::choiceLists().DirectionNames, direction) + what,
                         -1, -1, -1, -1, -1, -1);
}

}  // namespace

// On a printer run, print item 4 switches both sections off together, and an open diagram page is
// closed before any text is written. Other runs ignore the print item.
void WriteHorizontalForceSections() {
    if (text::IsPrinterRun()) {
        if (!text::PrintItemOn(4)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    WriteLineShearCapacity("2.3.");
    WriteHorizontalForceCheck("2.4.");
}

// Prints nothing on the allowable-stress route; the next section still keeps its number 2.4.
// Otherwise each storey gets one table per direction and sense, four in all, from the top storey
// down.
void WriteLineShearCapacity(const std::string& number) {
    if (core::general().Routes.AllowableStressRoute != 0) return;
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const bool printer = text::IsPrinterRun();

    core::AddContentsEntry(number + " 短期許容せん断耐力 Ｐｉとせん断剛性の算定", -1);
    eng::RegisterSummaryItemFirst(27);
    eng::RegisterSummaryItemFirst(45);
    eng::EndReportLine();
    // Built at run time so that the strength per metre shown is the constant of the calculation. A
    // four-digit figure such as 1960 fills the 20-byte cell exactly; more digits would push the
    // later columns to the right.
    const std::string header = "│ 通り │      αili     │ Ld = Σαili │Ｐi(αili×" +
                               core::FormatFixedDecimals(calc::kWallStrengthPerMetre, 0) +
                               ") (N)│負担地震力 (N)│負担風圧力 (N)│";
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        if (printer) {
            eng::EndReportLine(plan.StoreyNames[s] + "耐力壁の配置");
            eng::EndReportLine();
            eng::figureServices().DrawStoreyPlan(static_cast<int16_t>(s), 0, 1, 0, -1);
        }
        for (int d = 0; d <= 1; ++d) {
            for (int f = 0; f <= 1; ++f) {
                eng::FlushReportBlock();
                eng::PutReportText(plan.StoreyNames[s] +
                                   text::EntryOf(core::choiceLists().DirectionNames, d));
                eng::EndReportLine(
                    " " + text::EntryOf(core::choiceLists().LoadDirectionMarksParen, d + 2 * f));
                eng::EndReportLine(kShareTop);
                eng::EndReportLine(header);
                eng::EndReportLine(kShareSeparator);
                // WriteLineWallRows supplies the line rows and calls back for each, so that the
                // two share cells can be added here. Shares with no stored value print as 0.
                chapter2::WriteLineWallRows(
                    s, d, f, kShareBody, kShareSeparator, [&](Cells& row, int line) {
                        row.At(67, core::FormatIntRight(
                                       core::ValueOrZero(l.LineSeismicShares, s, d, line, f), 10))
                            .At(83, core::FormatIntRight(
                                        core::ValueOrZero(l.LineWindShares, s, d, line, f), 10));
                    });
                // The sums of the second sense follow eight elements after those of the first. The
                // line tables above differ: they take the sense as their last index.
                const int sum = calc::StoreyDir4(s, d) + 8 * f;
                eng::EndReportLine(
                    Cells(kShareBody)
                        .At(3, " 計")
                        .At(29, core::FormatRight3(chapter2::StoreyWallLength(s, d, f), 10))
                        .At(45, core::FormatIntRight(chapter2::StoreyWallCapacity(s, d, f), 14))
                        .At(67, core::FormatIntRight(l.LineSeismicShareSums[sum], 10))
                        .At(83, core::FormatIntRight(l.LineWindShareSums[sum], 10))
                        .Text());
                eng::EndReportLine(kShareBottom);
                eng::FlushReportBlock();
            }
        }
        // The item is closed before the page break check, while the lowest storey's tables are the
        // last output.
        if (s == plan.LowestStorey) eng::RegisterSummaryItemLast(27);
        eng::CheckReportPageBreak();
    }
}

// Prints the building weights, then the seismic and wind checks, then the zoning study.
void WriteHorizontalForceCheck(const std::string& number) {
    const core::Plan& plan = core::plan();
    eng::CheckReportPageBreak();
    core::AddContentsEntry(number + " 水平力（地震・風圧）に対する耐力壁の検定", -1);
    eng::RegisterSummaryItemFirst(46);
    eng::EndReportLine("建物荷重の算定  （）内数値は、柱・梁用 積載荷重時");
    const auto low = static_cast<int16_t>(plan.LowestStorey);
    const auto top = static_cast<int16_t>(plan.TopStorey);
    // Kind 1 includes the level below the lowest storey in the main table. The other kinds start
    // at the lowest storey and show the level below as a separate reference table, only when the
    // base level is in use. Both use low - 1 as a storey index, so the lowest storey must be at
    // least 1.
    if (plan.StructureKind == 1) {
        WriteBuildingWeightTable(static_cast<int16_t>(low - 1), top, false, 1);
    } else {
        WriteBuildingWeightTable(low, top, true, 1);
        if (calc::driver().BaseLevelInUse != 0) {
            eng::EndReportLine();
            eng::EndReportLine(plan.StoreyNames[low - 1] + "木造部分重量（参考）");
            WriteBuildingWeightTable(static_cast<int16_t>(low - 1), static_cast<int16_t>(low - 1),
                                     false, 0);
        }
    }
    WriteSeismicForceTable();
    WriteWindForceTable();
    // A result of -1 skips the study; the reader has then logged its own messages where a file
    // failed its check.
    if (ReadZoningFiles() == 0) PrintZoningRatios();
}

// Collects the rows of a direction in a list before printing, because the notes on an added force
// are written into rows that already exist. Each storey has one row per direction and sense, with
// the shared values only in the first row they apply to.
void WriteSeismicForceTable() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const bool route = g.Routes.AllowableStressRoute != 0;
    const bool printer = text::IsPrinterRun();

    // Becomes 2 as soon as one Ai input differs from 0, and then Ai, Ci and eQi are shown for each
    // direction. At 0 they appear once per storey and span both directions.
    int a = 0;
    for (float ai : g.AiInputs)
        if (std::fabs(ai) > 0.0001f) a = 2;
    // Last sense to print. The route checks senses 0 and 1, four rows per storey; otherwise sense
    // 2 joins them and makes six.
    const int n = route ? 1 : 2;

    eng::FlushReportBlock();
    eng::EndReportLine("2.4.1. 地震力の算定");
    eng::EndReportLine("    地震地域係数 Ｚ      = " +
                       core::FormatFixedDecimals(g.SeismicZoneFactor, 2));
    eng::EndReportLine("    一次固有周期 Ｔ      = " +
                       core::FormatFixedDecimals(l.NaturalPeriod, 3));
    eng::EndReportLine("                 αi     = ΣWi／ΣW1 ");
    // With αi = 0.5 and T = 0.2 this gives 1 + (1.414 - 0.5) × 0.4 / 1.6, about 1.229. At αi = 1
    // the bracket is 0 and Ai is 1.
    eng::EndReportLine("                 Ａi     = 1 ＋ (1／~U  αi~V － αi)×(2Ｔ)／(1 ＋ 3Ｔ)");
    eng::PutReportText("                 Ｃi     = Ｃ0 × ");
    eng::EndReportLine("Ｚ × Ａi");
    eng::EndReportLine(core::Blanks(72) + "（使用壁上限：" +
                       core::FormatInteger(g.WallMultiplierLimit) + "倍）");

    eng::EndReportLine(kSeismicTop);
    eng::EndReportLine(kSeismicHeader);
    if (route) eng::EndReportLine(kSeismicBlankHeader);
    eng::EndReportLine(kSeismicHeaderRule);

    auto kilo3 = [](float v, int w) { return core::FormatRight3(core::DivideBy1000(v), w); };
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const float added = AddedSeismicForce(s);
        const bool hasAdded = std::fabs(added) > 0.0001f;
        // Counts the check rows of the storey across both directions, so it must not restart in
        // the direction loop: 1 marks the row with the weights and 2 × (n + 1) the last one.
        int k = 0;
        for (int d = 0; d <= 1; ++d) {
            // The rows of one direction; the list grows as far as the rows need.
            std::vector<std::string> rows;
            // Positions in the list of the rows that show eQi; the notes on the added force go
            // below them.
            std::vector<size_t> qiRows;
            bool ng = false;
            const int e = calc::StoreyDir4(s, d);
            for (int f = 0; f <= n; ++f) {
                ++k;
                Cells row(kSeismicBody);
                if (k == 1) {
                    row.At(3, plan.StoreyMarks[s])
                        .At(7, kilo3(l.StoreyWeights[calc::WeightIndex(s, 0, 1)], 8))
                        .At(17, kilo3(l.StoreyWeightSums[calc::WeightIndex(s, 0, 1)], 8));
                    // A level above StoreyCount, the penthouse, leaves its αi and Ai cells blank.
                    if (s <= plan.StoreyCount)
                        row.At(27, core::FormatRight3(l.WeightRatioAlpha[s], 6));
                }
                if (f == 0) {
                    if ((k == 1 || a == 2) && s <= plan.StoreyCount)
                        row.At(35, core::FormatRight3(l.AiValues[e], 6));
                    if (k == 1 || a != 0) {
                        row.At(43, core::FormatFit4(l.SeismicShearCoefficient[e], 6))
                            .At(51, core::FormatRight3(l.SeismicStoreyShear[e] / 1000.0f, 14));
                        // Taken before the row is appended, so the current size is the index the
                        // row is about to get.
                        qiRows.push_back(rows.size());
                    }
                }
                const float ratio = l.SeismicShearRatio[e + 8 * f];
                row.At(67, DirectionMark(d))
                    .At(69, SenseMark(d, f))
                    .At(73, core::FormatRight2(CheckedWallStrength(s, d, f) / 1000.0f, 8))
                    .At(83, core::FormatRight3(ratio, 8));
                // A printer run shows the verdict text beside the row but raises no failure
                // message and no NG count.
                if (eng::RatioCheckFails(ratio) && !printer) ng = true;
                rows.push_back(row.Text() + eng::RatioCheckText(ratio));
                // The four notes need four rows below the eQi row. The padding happens right after
                // the first sense, filling up to five rows, so the notes stand above the first
                // rule; later senses find the list long enough. Without its own eQi, the second
                // direction needs no padding.
                if (hasAdded && (a != 0 || d == 0))
                    while (rows.size() < 5) rows.emplace_back(kSeismicBody);
                // No rule follows the storey's last row, as the storey rule or the bottom line
                // comes next. Between the directions the wider rule is used only when Ai, Ci and
                // eQi are shown separately.
                if (k != 2 * (n + 1))
                    rows.emplace_back(f == n && a == 2 ? kSeismicDirectionRule : kSeismicSenseRule);
            }
            if (d == 1 && s != plan.LowestStorey) rows.emplace_back(kSeismicStoreyRule);
            if (ng) LogStoreyFailure(s, d, "の地震力に対する壁量が不足しています。");
            if (hasAdded) {
                // The name list may be shorter than the storey number; the name is then empty and
                // the note shows a bare pair of brackets.
                const std::string name =
                    core::general().AddedSeismicForceNames.size() > static_cast<size_t>(s)
                        ? core::general().AddedSeismicForceNames[static_cast<size_t>(s)]
                        : std::string();
                // Laid out like a written addition: the added force, its name, a line and the
                // design shear. Twelve bytes of name plus two brackets fill the 14-byte cell, and
                // cutting before escaping keeps an escape from being split. The added force is
                // printed as stored, while the shear is divided by 1000; a negative force shows
                // its own sign and gets no plus.
                const std::string notes[4] = {
                    core::FormatFixedDecimals(added, 3) + (added > 0 ? "+" : ""),
                    "(" + eng::EscapeMarkup(core::TruncateToBytes(name, 12)) + ")", "----------",
                    core::FormatRight3(l.SeismicDesignShear[e] / 1000.0f, 14)};
                // Overwrites only the eQi cell, 14 bytes from position 51, so the frame and other
                // columns stay. The size test stops the notes at the end of the list.
                for (size_t r : qiRows)
                    for (size_t i = 0; i < 4 && r + 1 + i < rows.size(); ++i)
                        core::ReplaceBytesAt(rows[r + 1 + i], 51,
                                             core::RightAlignBytes(notes[i], 14));
            }
            for (const std::string& r : rows) eng::EndReportLine(r);
        }
    }
    eng::EndReportLine(kSeismicBottom);
    eng::FlushReportBlock();
}

// Prints one block per direction and sense, from the penthouse down to the lowest storey. A
// storey's wind force comes from two parts, half 1 of the part above and half 0 of its own, each
// on its own row; the totals and the check stand in the lower one.
void WriteWindForceTable() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const bool printer = text::IsPrinterRun();
    const int top = plan.TopStorey;
    const bool penthouse = plan.PenthouseOn != 0;

    eng::FlushReportBlock();
    eng::EndReportLine("2.4.2. 風圧力の算定");
    eng::EndReportLine("    速度圧 ｑ = " + core::FormatFixedDecimals(l.VelocityPressure, 0) +
                       " (N/m~A2~B)");
    eng::EndReportLine(kWindTop);
    eng::EndReportLine(kWindHeader1);
    eng::EndReportLine(kWindHeader2);

    auto sumC = [](float v) { return core::FormatRight2(v, 4); };
    auto area = [](float v) { return core::FormatRight2(v, 6); };
    auto kilo6 = [](float v) { return core::FormatKiloFit2(v, 6); };
    auto kilo8 = [](float v) { return core::FormatKiloFit2(v, 8); };
    // Elements run by part, then half, then direction: part 1, half 1, direction 1 is 1 + 2 + 4 =
    // 7. The force array is indexed the same way below.
    auto penthouseArea = [&g](int part, int half, int d) {
        return EntryOrZero(g.PenthouseSideAreas, part + 2 * half + 4 * d);
    };
    for (int d = 0; d <= 1; ++d) {
        // Indexed by storey number, so the top storey may be at most 5. It outlives the sense
        // loop, so a storey failing in both senses is reported once.
        std::array<bool, 6> ng{};
        for (int f = 0; f <= 1; ++f) {
            eng::EndReportLine(kWindBlockRule);
            // The block's first row carries the direction and sense.
            bool blockFirst = true;
            // Clears blockFirst as a side effect, so it must be called once per row and in print
            // order, or the marks land on the wrong row.
            auto startRow = [&]() {
                Cells row(kWindBody);
                if (blockFirst) row.At(3, DirectionMark(d)).At(5, SenseMark(d, f));
                blockFirst = false;
                return row;
            };
            // Completes the lower row with the storey's totals. The line is put without an end so
            // that CheckRatioLine can follow it with the verdict; a non-zero result means the
            // ratio fails.
            auto checkedRow = [&](Cells& row, int storey) {
                const int e = calc::StoreyDir4(storey, d);
                const float ratio = l.WindShearRatio[e + 8 * f];
                row.At(35, kilo8(l.StoreyWindForce[e]))
                    .At(45, kilo8(l.StoreyWindShear[e]))
                    .At(55, kilo8(CheckedWallStrength(storey, d, f)))
                    .At(65, core::FormatRight3(ratio, 8));
                eng::PutReportText(row.Text());
                if (eng::CheckRatioLine(ratio) != 0 && !printer)
                    ng[static_cast<size_t>(storey)] = true;
            };
            // The penthouse counts as the top storey here. It takes half 1 of its roof part and
            // half 0 of its body, and the rule after it leads to the storeys below.
            if (penthouse) {
                Cells upper = startRow();
                upper.At(9, plan.StoreyMarks[top])
                    .At(13, sumC(l.PenthouseWindSumC[1 + 2 * d]))
                    .At(19, area(penthouseArea(1, 1, d)))
                    .At(27, kilo6(l.PenthouseWindForce[1 + 2 + 4 * d]));
                eng::EndReportLine(upper.Text());
                eng::EndReportLine(kWindHalfRule);
                Cells lower = startRow();
                lower.At(13, sumC(l.PenthouseWindSumC[0 + 2 * d]))
                    .At(19, area(penthouseArea(0, 0, d)))
                    .At(27, kilo6(l.PenthouseWindForce[0 + 0 + 4 * d]));
                checkedRow(lower, top);
                eng::EndReportLine(kWindStoreyRule);
            }
            for (int u = plan.StoreyCount; u >= plan.LowestStorey; --u) {
                bool storeyFirst = true;
                // Builds on startRow and adds the storey mark to the first row of the storey only,
                // whichever part that row shows.
                auto storeyRow = [&]() {
                    Cells row = startRow();
                    if (storeyFirst) row.At(9, plan.StoreyMarks[u]);
                    storeyFirst = false;
                    return row;
                };
                // The other half of the penthouse body bears on the top full storey, which
                // therefore has three part rows instead of two.
                if (u == plan.StoreyCount && penthouse) {
                    Cells row = storeyRow();
                    row.At(13, sumC(l.PenthouseWindSumC[0 + 2 * d]))
                        .At(19, area(penthouseArea(0, 1, d)))
                        .At(27, kilo6(l.PenthouseWindForce[0 + 2 + 4 * d]));
                    eng::EndReportLine(row.Text());
                    eng::EndReportLine(kWindHalfRule);
                }
                Cells upper = storeyRow();
                // For storey 2 in direction 1 the part above has coefficient 9 and force 3 + 6 +
                // 12 = 21; the storey's own half, in the lower row, has coefficient 8 and force
                // 14.
                upper.At(13, sumC(l.WindForceCoefficients[u + 1 + 6 * d]))
                    .At(19, area(g.SideAreas.at(
                                static_cast<size_t>(calc::SideAreaElement(0, u + 1, 1, d)))))
                    .At(27, kilo6(l.WindPartForce[u + 1 + 6 * 1 + 12 * d]));
                eng::EndReportLine(upper.Text());
                eng::EndReportLine(kWindHalfRule);
                Cells lower = storeyRow();
                lower.At(13, sumC(l.WindForceCoefficients[u + 6 * d]))
                    .At(19, area(g.SideAreas.at(
                                static_cast<size_t>(calc::SideAreaElement(0, u, 0, d)))))
                    .At(27, kilo6(l.WindPartForce[u + 12 * d]));
                checkedRow(lower, u);
                // After the lowest storey, the rule of the next block or the bottom line closes
                // the frame.
                if (u != plan.LowestStorey) eng::EndReportLine(kWindStoreyRule);
            }
        }
        // Runs after both senses are printed, so the messages follow the storeys from the top
        // down. The flags are set only when not printing, so a printer run logs nothing here.
        for (int s = top; s >= plan.LowestStorey; --s)
            if (ng[static_cast<size_t>(s)])
                LogStoreyFailure(s, d, "の風圧力に対する壁量が不足しています。");
    }
    eng::EndReportLine(kWindBottom);
    eng::FlushReportBlock();
}

}  // namespace report
