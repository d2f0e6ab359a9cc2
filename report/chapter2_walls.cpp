// Chapter 2 of the report: its heading, 2.1 the bearing walls per grid line with their
// effective wall length, and 2.2 the wall quantities of Article 46.
#include <algorithm>
#include <array>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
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

// The wall-quantity values are held for storeys 1 to 3.
constexpr int kWallQuantityLastStorey = 3;

// A four-storey plan starts its quantity tables at storey 3, a two-storey plan at storey 2.
int WallQuantityTopStorey() {
    return std::min<int>(core::plan().StoreyCount, kWallQuantityLastStorey);
}

// 2.1: 66 bytes; cells 通り 3-8, αili 11-26, Ld 29-42, Pi 45-64.
const char* const kLayoutTop = "┌───┬────────┬───────┬──────────┐";
const char* const kLayoutSeparator = "├───┼────────┼───────┼──────────┤";
const char* const kLayoutBody = "│      │                │              │                    │";
const char* const kLayoutBottom = "└───┴────────┴───────┴──────────┘";

// 2.2.1 with and without the columns of the Shizuoka guideline.
struct RequiredLengthLayout {
    // The strings of one layout share their column borders. The cell positions in
    // WriteSeismicRequiredLength are tied to them, so a changed column width has to be carried
    // over there.
    const char *top, *header, *separator, *body, *bottom;
};
const RequiredLengthLayout kGuidelineLayout{
    "┌──┬───────┬───────┬─────┬─────┬─────┬──────┐",
    "│ 階 │  床面積 m~A2~B   │単位壁長 m/m~A2~B │ 地盤種別 │ 地域係数 │ ばらつき │ 所要壁長 m │",
    "├──┼───────┼───────┼─────┼─────┼─────┼──────┤",
    "│    │              │              │          │          │          │            │",
    "└──┴───────┴───────┴─────┴─────┴─────┴──────┘"};
const RequiredLengthLayout kPlainLayout{
    "┌──┬───────┬───────┬───────┬───────┐",
    "│ 階 │  床面積 m~A2~B   │単位壁長 m/m~A2~B │   地盤種別   │  所要壁長 m  │",
    "├──┼───────┼───────┼───────┼───────┤",
    "│    │              │              │              │              │",
    "└──┴───────┴───────┴───────┴───────┘"};

// Taking the factor from the calculation constant keeps the printed heading in step with the value
// the capacities are based on.
std::string WallFactorText() {
    return core::FormatFixedDecimals(calc::kWallStrengthPerMetre, 0);
}

}  // namespace

// On a printer run the chapter can be switched off as a whole, and that test precedes all output.
// The eccentricity table at the end is printed whether or not the wall-quantity sections were
// replaced by the note.
void WriteChapter2() {
    const bool printer = text::IsPrinterRun();
    if (printer) {
        if (!text::PrintItemOn(3)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    eng::EndReportLine("2. 耐力壁の設計");
    eng::RegisterSummaryItemFirst(42);

    const core::RouteSwitches& routes = core::general().Routes;
    // With this switch on, sections 2.1 and 2.2 are both dropped and a short note under the 2.2
    // heading says why no check follows. The number 2.1 then does not appear.
    if (routes.Article46Clause2 != 0) {
        eng::FlushReportBlock();
        eng::EndReportLine("2.2. 令４６条に定める壁量の算定");
        eng::EndReportLine("      令４６条２項の設計のため検証しない。");
        eng::EndReportLine();
        eng::FlushReportBlock();
    } else {
        WriteWallLayout("2.1.");
        WriteWallQuantitySection("2.2.");
    }

    eng::RegisterSummaryItemFirst(34);
    const std::array<int16_t, 2> both{1, 1};
    // The route decides which eccentricity table stands under 2.2.4: the one by case for the
    // allowable-stress route, otherwise the single one. Both are asked for the two directions.
    if (routes.AllowableStressRoute != 0)
        calc::PrintEccentricityTableByCase("2.2.4.", both, -1);
    else
        calc::PrintEccentricityTable("2.2.4.", both, -1);
    eng::RegisterSummaryItemLast(34);
}

// Writes two tables per storey, one for each direction, from the top storey down. Unlike the
// quantity tables of 2.2, the storeys are not capped at 3 here.
void WriteWallLayout(const std::string& number) {
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const bool printer = text::IsPrinterRun();

    core::AddContentsEntry(number + " 耐力壁の配置と有効壁長Ｌｄ（令４６条）（壁倍率／上限：5倍）",
                           -1);
    eng::RegisterSummaryItemFirst(43);
    eng::EndReportLine();

    // The heading is built at run time because it contains the factor. Its last cell is 20 bytes
    // wide: 11 bytes stand before the factor and 5 after it, which leaves room for exactly four
    // digits. A longer or shorter factor would shift the right border.
    const std::string header =
        "│ 通り │      αili     │ Ld = Σαili │Ｐi(αili×" + WallFactorText() + ") (N)│";
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        // The plan figure and its caption belong to the printer run; other runs go straight to the
        // tables.
        if (printer) {
            eng::EndReportLine(plan.StoreyNames[s] + "耐力壁の配置");
            eng::EndReportLine();
            eng::figureServices().DrawStoreyPlan(static_cast<int16_t>(s), 0, 0, 0, -1);
        }
        for (int d = 0; d <= 1; ++d) {
            eng::FlushReportBlock();
            eng::EndReportLine(plan.StoreyNames[s] + text::EntryOf(lists.DirectionNames, d));
            eng::EndReportLine(kLayoutTop);
            eng::EndReportLine(header);
            eng::EndReportLine(kLayoutSeparator);
            // List 2 is used for the rows, for the totals below and for Ld in the ratio table of
            // 2.2.3. They have to name the same list, or the printed sums would no longer match
            // the rows and the check. No extra cells are wanted, so the callback is null.
            chapter2::WriteLineWallRows(s, d, 2, kLayoutBody, kLayoutSeparator, nullptr);
            eng::EndReportLine(
                Cells(kLayoutBody)
                    .At(3, " 計")
                    .At(29, core::FormatRight3(chapter2::StoreyWallLength(s, d, 2), 10))
                    .At(45, core::FormatIntRight(chapter2::StoreyWallCapacity(s, d, 2), 14))
                    .Text());
            eng::EndReportLine(kLayoutBottom);
            eng::FlushReportBlock();
        }
        eng::CheckReportPageBreak();
    }
}

// Registers item 28 before the three tables and closes it after the last one, so a table added to
// this section has to be written between the two calls to be covered.
void WriteWallQuantitySection(const std::string& number) {
    eng::CheckReportPageBreak();
    core::AddContentsEntry(number + " 令46条に定める壁量の算定", -1);
    eng::RegisterSummaryItemFirst(44);
    eng::RegisterSummaryItemFirst(28);
    WriteSeismicRequiredLength();
    WriteWindRequiredLength();
    WriteWallRatioTable();
    eng::RegisterSummaryItemLast(28);
}

// Prints the design assumptions first and then one row per storey. Areas, unit lengths and
// required lengths are read from the loads state and are not computed here.
void WriteSeismicRequiredLength() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();

    eng::FlushReportBlock();
    eng::EndReportLine("2.2.1. 地震力に対する所要壁長の表");
    eng::EndReportLine();
    // In a heavy snow area the snow depth takes the place of the roof weight line, so the roof
    // setting is not shown there.
    if (g.HeavySnowArea != 0)
        eng::PutReportText("   垂直積雪量 " + core::FormatInteger(g.SnowDepth) + " (cm)");
    else
        eng::PutReportText(g.HeavyRoof != 0 ? "   重い屋根として設計" : "   軽い屋根として設計");
    eng::EndReportLine();
    eng::PutReportText("   地盤種別   ");
    eng::PutReportText(text::EntryOf(lists.SoilKindNames, g.SoilKind - 1));
    if (g.ShizuokaGuideline != 0) eng::PutReportText(" （静岡県 構造設計指針 ルート Ａ－１）");
    eng::EndReportLine();
    if (calc::driver().LoftPresent != 0) WriteLoftFloorAreaTable();

    const bool guideline = g.ShizuokaGuideline != 0;
    const RequiredLengthLayout& t = guideline ? kGuidelineLayout : kPlainLayout;
    // The soil kind counts from 1 while the lists count from 0: kind 2 reads entry 1. Kind 0 gives
    // -1, fails the range test below and prints a factor of 0.0 instead of reading outside the
    // list.
    const long soil = g.SoilKind - 1;
    const float soilFactor = soil >= 0 && soil < static_cast<long>(lists.SoilKindFactors.size())
                                 ? lists.SoilKindFactors[static_cast<size_t>(soil)]
                                 : 0.0f;
    eng::EndReportLine(t.top);
    eng::EndReportLine(t.header);
    for (int s = WallQuantityTopStorey(); s >= plan.LowestStorey; --s) {
        // The rule goes above each storey row, so the header needs none of its own and the bottom
        // border can follow the last row directly.
        eng::EndReportLine(t.separator);
        Cells row(t.body);
        row.At(3, plan.StoreyMarks[s])
            .At(9, core::FormatRight2(l.FloorAreasWithLofts[s], 10))
            .At(25, core::FormatRight3(l.UnitWallLengths[s], 10));
        if (guideline) {
            // The 1.2 and 1.1 are display values for this layout. The required length beside them
            // comes finished from the loads state, so editing them changes the printed columns but
            // not the result.
            row.At(41, core::FormatRight1(soilFactor, 8))
                .At(53, core::FormatRight1(1.2f, 8))
                .At(65, core::FormatRight1(1.1f, 8))
                .At(77, core::FormatRight3(l.SeismicRequiredWallLength[s], 10));
        } else {
            // Without the two guideline columns the soil cell is wider and the required length
            // moves from byte 77 to byte 57. These positions fit the plain layout alone.
            row.At(43, core::FormatRight1(soilFactor, 8))
                .At(57, core::FormatRight3(l.SeismicRequiredWallLength[s], 10));
        }
        eng::EndReportLine(row.Text());
    }
    eng::EndReportLine(t.bottom);
    eng::FlushReportBlock();
}

// Shows how the lofts enlarge the floor areas used in the table that follows. The heading states
// the rule (h / 2.1) × A, by which a loft of 9 m² and 1.4 m height adds 6 m²; the added area
// itself is read from the loads state.
void WriteLoftFloorAreaTable() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const char* const separator = "├──┼────────┼────────┼────────┼────────┼────────┤";
    const char* const body =
        "│    │                │                │                │                │                "
        "│";
    eng::EndReportLine("┌──┬────────┬────────┬────────┬────────┬────────┐");
    eng::EndReportLine(
        "│ 階 │  床面積  (m~A2~B)  │ ロフト面積 (m~A2~B)│ ロフト高さ (m) │  追加面積 (m~A2~B) │ "
        "合計床面積 (m~A2~B)│");
    eng::EndReportLine(
        "│    │                │       Ａ       │       ｈ       │(ｈ / 2.1) × Ａ│                "
        "│");
    for (int s = WallQuantityTopStorey(); s >= plan.LowestStorey; --s) {
        const auto i = static_cast<size_t>(s);
        eng::EndReportLine(separator);
        // The value cells are 16 bytes wide with a 2-byte border, so their positions advance by
        // 18, from 9 to 81.
        eng::EndReportLine(Cells(body)
                               .At(3, plan.StoreyMarks[s])
                               .At(9, core::FormatRight2(g.FloorAreas.at(i), 12))
                               .At(27, core::FormatRight2(g.LoftAreas.at(i), 12))
                               .At(45, core::FormatRight2(g.LoftHeights.at(i), 12))
                               .At(63, core::FormatRight2(l.LoftEquivalentAreas[s], 12))
                               .At(81, core::FormatRight2(l.FloorAreasWithLofts[s], 12))
                               .Text());
    }
    eng::EndReportLine("└──┴────────┴────────┴────────┴────────┴────────┘");
}

void WriteWindRequiredLength() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    eng::EndReportLine("2.2.2. 風圧力に対するＬｎの表");
    for (int d = 0; d <= 1; ++d) {
        eng::FlushReportBlock();
        eng::EndReportLine(d == 0 ? "Ｘ方向の壁長" : "Ｙ方向の壁長");
        eng::EndReportLine("┌──┬───────┬───────┬───────┐");
        eng::EndReportLine("│ 階 │ 各階見付面積 │              │  所要壁長    │");
        // Position 58 counts the bytes of this template, including the two ~A2~B groups of five
        // bytes each. It therefore lies further right than the matching cell of the storey rows,
        // which begins at 41. Changing the heading text means counting again.
        eng::EndReportLine(Cells("│    │   Ａw (m~A2~B)   │  ΣＡw (m~A2~B)  │ΣＡw ×      │")
                               .At(58, core::FormatFixedDecimals(g.WindRequiredWallPerArea, 2))
                               .Text());
        for (int s = WallQuantityTopStorey(); s >= plan.LowestStorey; --s) {
            eng::EndReportLine("├──┼───────┼───────┼───────┤");
            eng::EndReportLine(
                Cells("│    │              │              │              │")
                    .At(3, plan.StoreyMarks[s])
                    .At(9, core::FormatRight2(l.StoreySideAreas[calc::StoreyDir4(s, d)], 10))
                    .At(25, core::FormatRight2(l.CumulativeSideAreas[calc::StoreyDir4(s, d)], 10))
                    .At(41,
                        core::FormatRight2(l.WindRequiredWallLength[calc::StoreyDir3(s, d)], 10))
                    .Text());
        }
        eng::EndReportLine("└──┴───────┴───────┴───────┘");
        eng::FlushReportBlock();
    }
}

// Sets the available length Ld over the required length Ln, for wind and for earthquake in both
// directions. A storey takes two rows, and a ratio below 1.0 marks the storey as failed.
void WriteWallRatioTable() {
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    const bool printer = text::IsPrinterRun();
    auto f2 = [](float v) { return core::FormatRight2(v, 6); };

    eng::FlushReportBlock();
    eng::EndReportLine("2.2.3. Ｌｄ／Ｌｎの比率の表");
    for (const char* head :
         {"┌─────┬───────────────┬───────────────┐",
          "│          │      風 力 に 対 し て       │    地 震 力 に 対 し て      │",
          "│          ├───────┬───────┼───────┬───────┤",
          "│          │    Ｘ方向    │    Ｙ方向    │    Ｘ方向    │    Ｙ方向    │",
          "│          ├───┬───┼───┬───┼───┬───┼───┬───┤",
          "│          │ 壁長 │ Ld/Ln│ 壁長 │ Ld/Ln│ 壁長 │ Ld/Ln│ 壁長 │ Ld/Ln│",
          "├──┬──┼───┼───┼───┼───┼───┼───┼───┼───┤"})
        eng::EndReportLine(head);
    // The value cells start at byte 15 and advance by 8. Lengths stand at 15, 31, 47 and 63, and
    // the ratio for each stands 8 bytes further: wind X, wind Y, seismic X, seismic Y.
    const char* const body = "│    │    │      │      │      │      │      │      │      │      │";
    for (int s = WallQuantityTopStorey(); s >= plan.LowestStorey; --s) {
        // The available length does not depend on the load, so each of the two values is printed
        // twice, once under wind and once under earthquake.
        const float ldX = chapter2::StoreyWallLength(s, 0, 2);
        const float ldY = chapter2::StoreyWallLength(s, 1, 2);
        eng::EndReportLine(Cells(body)
                               .At(3, plan.StoreyNames[s])
                               .At(9, " Ld")
                               .At(15, f2(ldX))
                               .At(47, f2(ldX))
                               .At(31, f2(ldY))
                               .At(63, f2(ldY))
                               .Text());
        // This rule leaves the ratio columns open, so a ratio visually spans the Ld and Ln rows.
        eng::EndReportLine("│    ├──┼───┤      ├───┤      ├───┤      ├───┤      │");

        const int x = calc::StoreyDir3(s, 0), y = calc::StoreyDir3(s, 1);
        // The line is left open on purpose: the verdict is appended after the right border by the
        // EndReportLine call below. The seismic requirement is held per storey without a
        // direction, so the same value fills both of its cells.
        eng::PutReportText(Cells(body)
                               .At(9, " Ln")
                               .At(15, f2(l.WindRequiredWallLength[x]))
                               .At(23, f2(l.WindWallRatio[x]))
                               .At(31, f2(l.WindRequiredWallLength[y]))
                               .At(39, f2(l.WindWallRatio[y]))
                               .At(47, f2(l.SeismicRequiredWallLength[s]))
                               .At(55, f2(l.SeismicWallRatio[x]))
                               .At(63, f2(l.SeismicRequiredWallLength[s]))
                               .At(71, f2(l.SeismicWallRatio[y]))
                               .Text());
        bool failed = false;
        auto verdict = [&](float ratio, int d, const char* what) {
            // The unrounded ratio is tested: exactly 1.0 passes, and 0.999 fails whatever its two
            // printed decimals show. A ratio that is not a number fails too, because the
            // comparison is then false.
            if (ratio >= 1.0f) return;
            failed = true;
            // The message is logged outside printer runs only, while the failed flag is set in
            // both cases, so the mark in the table appears either way.
            if (!printer)
                core::AddCalcMessage("    Error!    " + plan.StoreyNames[s] +
                                         text::EntryOf(lists.DirectionNames, d) + what,
                                     -1, -1, -1, -1, -1, -1);
        };
        // Wind is judged for both directions before earthquake, which fixes the order of the
        // messages. A storey can log up to four of them but gets a single mark.
        for (int d = 0; d <= 1; ++d)
            verdict(l.WindWallRatio[calc::StoreyDir3(s, d)], d,
                    "の風圧力に対する壁量が不足しています。（４６条）");
        for (int d = 0; d <= 1; ++d)
            verdict(l.SeismicWallRatio[calc::StoreyDir3(s, d)], d,
                    "の地震力に対する壁量が不足しています。（４６条）");
        // The call is needed for a passing storey as well, since its empty text ends the line left
        // open above.
        eng::EndReportLine(failed ? std::string(" ＜ 1.0 ") + eng::kNgMark : std::string());
        // The last storey gets no rule because the bottom border follows it.
        if (s != plan.LowestStorey) eng::EndReportLine("├──┼──┼───┼───┼───┼───┼───┼───┼───┼───┤");
    }
    eng::EndReportLine("└──┴──┴───┴───┴───┴───┴───┴───┴───┴───┘");
    eng::FlushReportBlock();
}

}  // namespace report
