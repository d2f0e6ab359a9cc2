/*
 * Prints, level by level, a framed table of beam end shears and largest moments, or of their check
 * ratios. One text template and one list of cell positions are chosen per table, and each beam
 * fills copies of the template's empty row, one per load row. The cells put in are as long as the
 * blank ones they replace, colour marks included, so template, positions and cell widths must
 * change together. Values come from the design records, so the beams must have been designed and
 * their results stored beforehand.
 */
#include "calc/beams/beam_stress_tables.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/beam_design_report.h"
#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"

namespace calc {

namespace eng = report::engine;

namespace {

constexpr int16_t kBeamStressPrintItem = 50;
constexpr int16_t kRatioTableSummaryItem = 31;

using BeamStressLines = std::array<std::string, 6>;

// The fixed lines of the two tables: 0 top border, 1 and 2 the head, 3 the separator before
// each beam, 4 the empty row, 5 the bottom border. The ratio table's first head line carries
// the creep factor.
BeamStressLines BeamStressTemplate(bool ratioTable) {
    if (!ratioTable)
        return {
            "┌───┬──────┬───────┬────┬────┬──────┬──────┬──────┐",
            "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │ せん断 Ｑa │ せん断 Ｑb │ 曲げ "
            "Ｍmax │",
            "│      │            │              │  (cm)  │  (cm)  │    (N)     │    (N)     │   "
            "(N・cm)  │",
            "├───┼──────┼───────┼────┼────┼──────┼──────┼──────┤",
            "│      │            │              │        │        │~Z ~Z           │~Z ~Z          "
            " │~Z ~Z           │",
            "└───┴──────┴───────┴────┴────┴──────┴──────┴──────┘",
        };
    BeamStressLines lines = {
        "┌───┬──────┬───────┬───┬───┬─────┬─────┬─────┬──────┐",
        "",  // with the creep factor, below
        "│      │            │              │ (cm) │ (cm) │  検定比  │   検定比 │  検定比  │   "
        "検定比   │",
        "├───┼──────┼───────┼───┼───┼─────┼─────┼─────┼──────┤",
        "│      │            │              │      │      │~Z ~Z         │~Z ~Z         │~Z ~Z     "
        "    │~Z ~Z           │",
        "└───┴──────┴───────┴───┴───┴─────┴─────┴─────┴──────┘",
    };
    // The factor is printed with one decimal, so a value such as 2.0 takes three characters and
    // just fills the 12-wide column; a longer text would push the border out.
    lines[1] =
        "│ 通り │    符号    │     材種     │ 梁幅 │梁せい│せん断 Ｑa│せん断 Ｑb│曲げ "
        "Ｍmax│ｸﾘｰﾌﾟδ'x" +
        core::FormatSingleFixed(core::general().DeflectionIncreaseFactor, 1) + "│";
    return lines;
}

// Positions count from 1, with a border character as two. The width column starts at 41: four
// borders (8) and blank cells of 6, 12 and 14 come before it. Value cells are 18 apart in the
// stress table (12 digits, 4 for marks, 2 for the border) and 16 in the ratio table.
BeamTableStops BeamStressStops(bool ratioTable) {
    if (ratioTable) return {0, 3, 11, 18, 25, 41, 49, 57, 73, 89, 105, 0, 0, 0};
    return {0, 3, 11, 18, 25, 41, 51, 61, 79, 97, 0, 0, 0, 0};
}

// The load rows of a beam: the design cases shown and the labels above the table. The short-term
// row shows the larger of the wind and seismic cases; the 長期 row exists in heavy-snow areas
// only.
struct BeamLoadRow {
    std::size_t Case;
    const char* Label;
};

// Gives cases 0, 3, 5, or 0, 3, 4, 5 with heavy snow. There are at least two rows in either case,
// which PrintBeamStressRows needs because it hands rows 0 and 1 to the identity cells. The first
// label changes too, since 長期 then names case 4.
std::vector<BeamLoadRow> BeamLoadRows() {
    const bool heavySnow = core::general().HeavySnowArea != 0;
    std::vector<BeamLoadRow> rows = {{0, heavySnow ? "中長期" : "長期"}, {3, "短期"}};
    if (heavySnow) rows.push_back({4, "長期"});
    rows.push_back({5, "積雪時"});
    return rows;
}

// The per-case values with case 3 replaced by the larger in size of cases 1 and 2.
CaseValues ShortTermMerged(CaseValues v) {
    // Works on a copy, so case 3 of the design record itself stays as it was.
    v[3] = core::LargerInSize(v[1], v[2]);
    return v;
}

// A stress in whole units, or a ratio in "0.00" marked red from 1.0 on in size.
std::string BeamStressCell(float value, bool ratioTable, int16_t width) {
    if (!ratioTable) return "~Z" + core::FormatIntRight(value, width) + "~Z";
    const std::string text = core::FormatRight2(value, width);
    // The test uses the value and not its printed text, so 0.998 stays unmarked whatever its two
    // decimals show. Both branches add four characters, which keeps the cell length the same.
    return std::fabs(value) >= 1.0f ? "~R" + text + "~S" : "~Z" + text + "~Z";
}

void PrintBeamStressRows(const DesignBeamRecord& r, const BeamStressLines& t,
                         const BeamTableStops& stops, bool ratioTable,
                         const std::vector<BeamLoadRow>& loadRows) {
    // Must agree with the gaps between the value stops: 10 + 4 + 2 = 16 for ratios, 12 + 4 + 2 =
    // 18 for stresses.
    const int16_t width = ratioTable ? 10 : 12;
    const CaseValues start = ShortTermMerged(ratioTable ? r.ShearRatioStart : r.ShearStart);
    const CaseValues end = ShortTermMerged(ratioTable ? r.ShearRatioEnd : r.ShearEnd);
    const CaseValues moment = ShortTermMerged(ratioTable ? r.BendingRatio : r.MaxMoment);
    std::vector<std::string> rows(loadRows.size(), t[4]);
    for (std::size_t i = 0; i < loadRows.size(); ++i) {
        const std::size_t c = loadRows[i].Case;
        core::ReplaceBytesAt(rows[i], stops[7], BeamStressCell(start[c], ratioTable, width));
        core::ReplaceBytesAt(rows[i], stops[8], BeamStressCell(end[c], ratioTable, width));
        core::ReplaceBytesAt(rows[i], stops[9], BeamStressCell(moment[c], ratioTable, width));
    }
    // The creep deflection of a beam carrying a floor.
    if (ratioTable && (r.FloorSideFlags & 1) != 0)
        core::ReplaceBytesAt(rows[0], stops[10], BeamStressCell(r.DeflectionRatio[6], true, 12));
    PutBeamIdentityCells(r, stops, rows[0], rows[1]);
    // A log has no separate depth, so the depth cell carries the word for a round timber.
    if (r.Kind == core::beam_kind::kLog)
        core::ReplaceBytesAt(rows[0], stops[6], "丸太");
    else
        core::ReplaceBytesAt(
            rows[0], stops[6],
            core::FormatRight1(static_cast<float>(r.Depth) / 10, stops[7] - stops[6] - 2));
    // The separator comes before the beam, so for the first beam of a level it also closes the
    // table head.
    eng::OutputHeading(t[3]);
    for (const std::string& row : rows) eng::OutputHeading(row);
}

}  // namespace

void PrintBeamStressTables(int16_t which) {
    const bool ratioTable = which != 0;
    // In this mode the ratio table ends here, before any contents entry or summary item is made.
    // The stress table goes on only when its print item is both enabled and ticked; other modes
    // skip this test.
    if (core::app().PrintMode == 1) {
        if (ratioTable) return;
        const eng::PrintItem& item = eng::printChoices().PrintItems[kBeamStressPrintItem];
        if (!item.Enabled || !item.Ticked) return;
        eng::CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    if (ratioTable) {
        core::AddContentsEntry("     梁の検定比表", -1);
        eng::RegisterSummaryItemFirst(kRatioTableSummaryItem);
    } else {
        core::AddContentsEntry("     梁の応力表", -1);
    }
    const BeamStressLines t = BeamStressTemplate(ratioTable);
    const BeamTableStops stops = BeamStressStops(ratioTable);
    const std::vector<BeamLoadRow> loadRows = BeamLoadRows();
    const std::vector<std::string> head(t.begin(), t.end());
    const auto& design = beamDesign();
    for (int16_t level = 0; level <= 8; ++level) {
        // A level without design beams prints neither a title nor an empty frame.
        if (design.DesignBeamCount[level] <= 0) continue;
        eng::EndReportLine(driver().BeamLevelNames[level]);
        eng::EndReportLine("上から");
        // The rows of a beam carry no label of their own, so the labels are listed above the table
        // in the same top-down order, taken from the same list.
        for (const BeamLoadRow& row : loadRows) eng::EndReportLine(row.Label);
        eng::OutputTextRange(head, 0, 3, 3, 5);
        for (int16_t k = 0; k < design.DesignBeamCount[level]; ++k) {
            const DesignBeamRecord& r = design.DesignBeamTable[level][k];
            // Excluded beams are passed over here and not in the count, so a level with nothing
            // but excluded beams still prints its head and bottom border.
            if (r.Excluded == 0) PrintBeamStressRows(r, t, stops, ratioTable, loadRows);
        }
        eng::OutputHeading(t[5]);
    }
    // The pending block is flushed before the summary item is closed, so the closing call matches
    // the end of the printed table.
    eng::FlushReportBlock();
    if (ratioTable) eng::RegisterSummaryItemLast(kRatioTableSummaryItem);
}

}  // namespace calc
