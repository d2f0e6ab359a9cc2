/*
 * Prints the check table of the plan's columns, storey by storey. For each column that is not
 * deleted, DesignColumn gives the results, FillColumnCheckRows writes them over copies of a blank
 * template row and returns the judgement, and the rows that changed are output. Outside printer
 * mode the same pass also writes result records and fills the shared top-ratio lists. These lists
 * are reset at the start of a storey and read at its end, when the columns with large ratios are
 * designed again for a separate list. The order reset, fill, read must therefore stay within one
 * storey.
 */
#include "calc/members/column_check_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/members/column_design.h"
#include "calc/members/column_result_record.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "report_engine/beam_sizing.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"

namespace calc {

namespace eng = report::engine;

namespace {

// One threshold decides whether a moment counts as present. It governs the printed x and y
// moments, the combined ratios shown and ranked, and the rows used for the lower figures, so these
// stay in step.
constexpr float kColumnShownMoment = 0.0001f;
constexpr int16_t kColumnTablePrintItem = 29;
constexpr char kColumnIndent[] = "      ";

bool ColumnTablePrinterMode() {
    return core::app().PrintMode == 1;
}

bool ColumnMomentShown(float moment) {
    return std::fabs(moment) > kColumnShownMoment;
}

// Name of a timber kind for a cell; a kind outside the table has none.
std::string ColumnKindName(int16_t kind) {
    // The guard keeps the index inside the table. An empty name becomes a blank cell once the
    // caller pads it.
    if (kind < 0 || kind > 12) return {};
    return core::general().TimberStrengthTable[static_cast<std::size_t>(kind)].Name;
}

std::string ColumnGridCell(int16_t direction, int16_t k) {
    // Escaping comes before padding, so the width of 5 is counted on the text that really goes
    // into the row. The X and Y names sit side by side at stops 3 and 8, exactly 5 bytes apart.
    return core::LeftAlignBytes(eng::EscapeMarkup(core::plan().GridNames(direction, k)), 5);
}

struct ColumnBearingRatios {
    float Long = 0, Short = 0, Max = 0;
};

// Entries 0 and 2 form the long-term pair, 1 and 3 the short-term pair. The result may carry a
// sign, so callers take its absolute value before comparing it with a threshold.
ColumnBearingRatios ColumnBearing(const CurrentColumnBlock& b) {
    ColumnBearingRatios r;
    r.Long = core::LargerInSize(b.BearingRatios[0], b.BearingRatios[2]);
    r.Short = core::LargerInSize(b.BearingRatios[1], b.BearingRatios[3]);
    r.Max = core::LargerInSize(r.Long, r.Short);
    return r;
}

// Looks through the whole plan rather than one storey, so the tables of all storeys get the same
// heading. One live column with its own length is enough; deleted entries do not count.
bool AnyColumnBucklingLength() {
    const auto& plan = core::plan();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            if (c.Deleted == 0 && c.BucklingLength > 0) return true;
        }
    return false;
}

ColumnTableRows EmptyColumnRows() {
    ColumnTableRows rows;
    for (std::size_t i = 1; i <= 4; ++i) rows[i] = ColumnCheckTemplate()[5];
    return rows;
}

void PutColumnLegends(int16_t storey, bool anyBucklingLength) {
    const auto& g = core::general();
    const bool heavySnow = g.HeavySnowArea != 0;
    // The storey name is put without ending the line, so the next legend shares its line. With
    // heavy snow that is the Nl legend, and the Ns legend then needs its own indent; otherwise the
    // Ns legend follows the name directly.
    eng::PutReportText(core::plan().StoreyNames[storey] + "柱");
    if (heavySnow) {
        eng::EndReportLine("   (Nl, 長期軸力   は  上段：中長期               下段：長期)");
        eng::PutReportText(kColumnIndent);
    }
    eng::EndReportLine("   (Ns, 短期軸力   は  上段：地震時または風圧時   下段：積雪時)");
    eng::EndReportLine(std::string(kColumnIndent) +
                       "   (Ms, 軸力＋曲げ は  上段：風上               中下段：風下)");
    // The 17 blanks stand in for the heavy-snow wording, six double-width characters and five
    // spaces, so the lower-row legend starts at the same column in both cases.
    if (g.ShortTermEmbedmentCheck != 0)
        eng::EndReportLine(std::string(kColumnIndent) + "   (めり込み       は  上段：長期" +
                           (heavySnow ? "または中長期     " : core::Blanks(17)) +
                           "下段：地震時または風圧時" + "または積雪時" + ")");
    if (anyBucklingLength)
        eng::EndReportLine("         (座屈長さの表記無き柱は階高 " +
                           core::FormatRight3(driver().StoreyHeights[storey], 6) + "(m))");
}

void LogColumnJudgement(int16_t storey, const core::ColumnRecord& c, int16_t ngFlag, int16_t red) {
    const auto& plan = core::plan();
    const std::string where =
        plan.StoreyNames[storey] + plan.GridNamesRight(0, c.X) + "," + plan.GridNamesRight(1, c.Y);
    // A failed check takes precedence over a ratio above its specified limit, so a column gets at
    // most one message. The NG count rises only outside printer mode, but the message is added in
    // both modes.
    if (ngFlag == 1) {
        if (!ColumnTablePrinterMode()) ++eng::lineEngine().NgCount;
        core::AddCalcMessage("    Error!    " + where + " の柱の耐力が不足しています。(一覧)", -1,
                             -1, -1, -1, -1, -1);
    } else if (red == 1) {
        core::AddCalcMessage("    Warning!  " + where + " の柱の耐力が指定値以上です。(一覧)", 0,
                             storey, c.X, c.Y, c.X, c.Y);
    }
}

// The columns with the largest ratios of the storey, for the large-ratio file: the three
// largest of each top-ratio list, each column once.
void HighRatioColumnList(int16_t storey, bool anyBucklingLength) {
    const ColumnTableLines& t = ColumnCheckTemplate();
    const auto& lists = eng::topRatioLists();
    // Keeps the order of first appearance. If the first list gives 5, 2, 7 and the second 2, 9, 5,
    // the result is 5, 2, 7, 9. Four lists of three give at most 12 columns.
    std::vector<int16_t> chosen;
    for (const eng::TopRatioList* list :
         {&lists.TopRatios1, &lists.TopRatios2, &lists.TopRatios3, &lists.TopRatios4})
        for (int i = 0; i < 3 && i < list->Count; ++i) {
            const int16_t member = list->Entries[static_cast<std::size_t>(i)].Member;
            bool known = false;
            for (int16_t k : chosen) known = known || k == member;
            if (!known) chosen.push_back(member);
        }
    eng::WriteToFile3(core::plan().StoreyNames[storey] + "柱");
    for (int i = 0; i <= (anyBucklingLength ? 3 : 2); ++i)
        eng::WriteToFile3(t[static_cast<std::size_t>(i)]);
    for (int16_t k : chosen) {
        // The lists hold only entry numbers and ratios, so the column is designed again to get the
        // figures for its rows.
        const CurrentColumnBlock b = DesignColumn(storey, k);
        ColumnTableRows rows = EmptyColumnRows();
        const int16_t second = ColumnSecondRow(b);
        int16_t ngFlag = 0;
        float bearingMax = 0;
        FillColumnCheckRows(b, storey, k, ColumnCheckStops(), rows, second, anyBucklingLength,
                            ngFlag, bearingMax);
        eng::WriteToFile3(t[4]);
        for (int16_t i = 1; i <= second; ++i) eng::WriteToFile3(rows[static_cast<std::size_t>(i)]);
    }
    eng::WriteToFile3(t[6]);
}

void ColumnCheckStorey(int16_t storey, const ColumnTableLines& t, bool anyBucklingLength) {
    const auto& plan = core::plan();
    const bool fileMode = !ColumnTablePrinterMode();
    // The count goes into the record header before any column is handled, so it must skip deleted
    // entries just as the main loop does. Five entries with two deleted give 3.
    int16_t live = 0;
    for (int k = 0; k < plan.ColumnCount[storey]; ++k)
        if (plan.ColumnTable[storey][k].Deleted == 0) ++live;
    datafile::FileChannel* records = fileMode ? eng::ResultRecordsFile() : nullptr;
    if (records != nullptr) {
        records->WriteLine(":WHASHIRA" + std::to_string(storey));
        records->WriteShort(live);
        records->WriteLine();
    }
    // The lowest storey needs no check here because ColumnCheckTable has already made one before
    // the section titles.
    if (storey != plan.LowestStorey) eng::CheckReportPageBreak();
    PutColumnLegends(storey, anyBucklingLength);
    const std::vector<std::string> head(t.begin(), t.end());
    eng::OutputTextRange(head, 0, anyBucklingLength ? 3 : 2, 4, 6);

    auto& lists = eng::topRatioLists();
    // The lists hold entry numbers of a single storey, which mean nothing in another one, so they
    // start empty each time.
    if (fileMode)
        for (eng::TopRatioList* list :
             {&lists.TopRatios1, &lists.TopRatios2, &lists.TopRatios3, &lists.TopRatios4})
            eng::InitTopRatios(*list);

    for (int16_t k = 0; k < plan.ColumnCount[storey]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[storey][k];
        if (c.Deleted != 0) continue;
        const CurrentColumnBlock b = DesignColumn(storey, k);
        if (fileMode) AddColumnTopRatios(b, storey, k);
        ColumnTableRows rows = EmptyColumnRows();
        const int16_t second = ColumnSecondRow(b);
        int16_t ngFlag = 0;
        float bearingMax = 0;
        const int16_t red = FillColumnCheckRows(b, storey, k, ColumnCheckStops(), rows, second,
                                                anyBucklingLength, ngFlag, bearingMax);
        LogColumnJudgement(storey, c, ngFlag, red);
        eng::OutputHeading(t[4]);
        for (std::size_t i = 1; i <= 4; ++i)
            if (rows[i] != t[5]) eng::OutputHeading(rows[i]);
        if (fileMode) WriteColumnResultRecord(b, storey, k, ngFlag);
    }
    eng::OutputHeading(t[6]);
    if (fileMode) HighRatioColumnList(storey, anyBucklingLength);
}

}  // namespace

ColumnTableLines ColumnCheckTemplate() {
    static constexpr std::array<const char*, 7> lines = {
        "┌─────┬─────┬───────┬───┬───┬────┬───┬───┬───┬───┬──┐",
        "│   符号   │ 材寸     │    柱の材種  │  Nl  │  Ns  │   Ms   │ 長期 │ 短期 │軸力＋│ めり "
        "│判定│",
        "│          │ ほぞ (cm)│  土台の材種  │  (N) │  (N) │  (N･m) │ 軸力 │ 軸力 │曲げ  │ 込み │ "
        "   │",
        "│          │          │ 座屈長さ (m) │      │      │        │      │      │      │      │ "
        "   │",
        "├─────┼─────┼───────┼───┼───┼────┼───┼───┼───┼───┼──┤",
        "│          │          │              │      │      │        │~Z ~Z     │~Z ~Z     │~Z ~Z  "
        "   │~Z ~Z     │~Z ~Z   │",
        "└─────┴─────┴───────┴───┴───┴────┴───┴───┴───┴───┴──┘",
    };
    ColumnTableLines made;
    for (std::size_t i = 0; i < lines.size(); ++i) made[i] = lines[i];
    return made;
}

const ColumnTableStops& ColumnCheckStops() {
    // Byte columns of the cells, indexed by the stop number given to put. The gap to the next stop
    // is the cell width plus two bytes for the rule: the size cell starts at 15 and is 10 wide, so
    // the next starts at 27. The ratio cells are 12 apart because their markup bytes count too.
    static const ColumnTableStops stops = {0, 3, 8, 15, 27, 43, 51, 59, 69, 81, 93, 105, 117};
    return stops;
}

int16_t ColumnSecondRow(const CurrentColumnBlock& b) {
    const auto& m = b.WindMoments;
    // Picks the row for the lower figures. With only the y moment shown, row 2 would hold nothing
    // else, so they join it in row 3 and the untouched row 2 is dropped. In all other cases they
    // go to row 2.
    return !ColumnMomentShown(m[1]) && ColumnMomentShown(m[2]) ? 3 : 2;
}

int16_t FillColumnCheckRows(const CurrentColumnBlock& b, int16_t storey, int16_t entry,
                            const ColumnTableStops& stops, ColumnTableRows& rows, int16_t secondRow,
                            bool anyBucklingLength, int16_t& ngFlag, float& bearingMax) {
    const auto& g = core::general();
    const core::ColumnRecord& col = core::plan().ColumnTable[storey][entry];
    const bool heavySnow = g.HeavySnowArea != 0;
    const auto& limit = g.ColumnRatioLimits;
    const bool bearingOn = b.BearingExamined == -1;
    const ColumnBearingRatios bearing = ColumnBearing(b);
    const auto& r = b.AxialRatios;
    const auto& cr = b.CombinedRatios;
    const auto& ms = b.WindMoments;
    bool red = false;
    // Overwrites bytes in place, so each text must fit its cell; a longer one would run over the
    // rule and the next cell.
    auto put = [&](int16_t row, int16_t stop, const std::string& text) {
        core::ReplaceBytesAt(rows[static_cast<std::size_t>(row)],
                             stops[static_cast<std::size_t>(stop)], text);
    };
    const int16_t second = secondRow;

    put(1, 1, ColumnGridCell(0, col.X));
    put(1, 2, ColumnGridCell(1, col.Y));
    put(1, 3, " " + core::FormatRight1(b.Size, 4));
    put(1, 4, core::LeftAlignBytes(eng::EscapeMarkup(ColumnKindName(b.TimberKind)), 14));
    put(1, 5, core::FormatIntRight(b.NodeLoads[0], 6));
    put(1, 6, core::FormatIntRight(b.AxialForces[2], 6));
    if (heavySnow) put(second, 5, core::FormatIntRight(b.NodeLoads[2], 6));
    put(second, 6, core::FormatIntRight(b.NodeLoads[3], 6));
    put(1, 7, core::FormatRight1(ms[0], 8));
    // The letter takes one byte of the 8-byte cell, which is why the number is formatted to 7 here
    // and to 8 in row 1.
    if (ColumnMomentShown(ms[1])) put(2, 7, "x" + core::FormatRight1(ms[1], 7));
    if (ColumnMomentShown(ms[2])) put(3, 7, "y" + core::FormatRight1(ms[2], 7));
    put(1, 8, eng::MarkedRatioCell(r[0], limit[0], 6, red));
    put(1, 9, eng::MarkedRatioCell(r[1], limit[1], 6, red));
    if (heavySnow) put(second, 8, eng::MarkedRatioCell(r[2], limit[0], 6, red));
    put(second, 9, eng::MarkedRatioCell(r[3], limit[1], 6, red));
    // Each combined ratio goes into the row of its own moment: index 0 to row 1, 1 to row 2, 2 to
    // row 3. Row 1 always prints its moment, but the ratio only when that moment is above the
    // threshold.
    for (std::size_t w = 0; w < 3; ++w)
        if (ColumnMomentShown(ms[w]))
            put(static_cast<int16_t>(w + 1), 10, eng::MarkedRatioCell(cr[w], limit[2], 6, red));

    // Bearing is judged against 1.0 and does not count as a red ratio cell.
    bool bearingRed = false;
    if (!bearingOn) {
        put(1, 11, "~Z通し柱~Z");
    } else if (std::fabs(bearing.Max) > 0.0001f) {
        // With the short-term check on, long and short ratios get a row each; otherwise only the
        // larger is shown. Ratios of 0.4 and 0.7 give two cells in the first case and a single 0.7
        // in the second.
        if (g.ShortTermEmbedmentCheck != 0) {
            put(1, 11, eng::MarkedRatioCell(bearing.Long, 1.0f, 6, bearingRed));
            put(second, 11, eng::MarkedRatioCell(bearing.Short, 1.0f, 6, bearingRed));
        } else {
            put(1, 11, eng::MarkedRatioCell(bearing.Max, 1.0f, 6, bearingRed));
        }
    }
    if (bearingOn) {
        const float ae = b.InputBearingArea;
        // A given bearing area takes the place of the tenon size, since both use the same cell.
        // Both fit its 10 bytes: the area text is cut to 10, and the tenon text is a space, 4
        // digits, an x and 4 digits.
        if (ae >= 0.0001f || b.BearingKindUsed != 0) {
            put(second, 3, core::TruncateToBytes("Ae=" + core::FormatUpToDecimals(ae, 2), 10));
        } else if (b.TenonDepthCm > 0.0001f && b.TenonWidthCm > 0.0001f) {
            put(second, 3,
                " " + core::FormatRight1(b.TenonDepthCm, 4) + "x" +
                    core::FormatRight1(b.TenonWidthCm, 4));
        }
        // A column examined for bearing is expected to have a sill kind. Kind 0 reports internal
        // error 517, leaves the cell blank, and the rest of the row is still filled.
        if (b.SillKind != 0)
            put(second, 4, core::LeftAlignBytes(eng::EscapeMarkup(ColumnKindName(b.SillKind)), 14));
        else
            eng::ReportInternalError(517);
    }
    if (anyBucklingLength && col.BucklingLength > 0) {
        // The length must not overwrite the sill name, which is in the same cell of the second
        // row. With both moments shown the second row is 2, so row 3 is free; with only y shown it
        // is 3, so the length goes to row 4.
        const int16_t row = ColumnMomentShown(ms[1]) && ColumnMomentShown(ms[2]) ? 3 : 4;
        put(row, 4, core::FormatKiloRight3(static_cast<float>(col.BucklingLength), 14));
    }

    // The judgement follows the ratios alone: a column without long-term load (N0 = 0) can still
    // fail under its short-term or wind forces. Each ratio is judged by its size, as the column's
    // own check judges it.
    bool ng = eng::RatioCheckFails(r[0]) || eng::RatioCheckFails(r[1]) ||
              eng::RatioCheckFails(r[3]) || (heavySnow && eng::RatioCheckFails(r[2]));
    for (float c : cr) ng = ng || eng::RatioCheckFails(c);
    ng = ng || (bearingOn && eng::RatioCheckFails(bearing.Max));
    ngFlag = ng ? 1 : 0;
    // Both texts are 8 bytes long including markup, the width of the template's last cell, so the
    // closing rule stays in place.
    put(1, 12, ngFlag == 1 ? "~RNG~S  " : "  ~ZOK~Z");
    bearingMax = bearingOn ? bearing.Max : 0.0f;
    return red ? 1 : 0;
}

void AddColumnTopRatios(const CurrentColumnBlock& b, int16_t /*storey*/, int16_t entry) {
    auto& lists = eng::topRatioLists();
    const auto& r = b.AxialRatios;
    const bool heavySnow = core::general().HeavySnowArea != 0;
    // The lists rank the columns by the size of their ratios, as the beams' lists do.
    eng::AddTopRatio(lists.TopRatios1, entry,
                     std::fabs(heavySnow ? core::LargerInSize(r[0], r[2]) : r[0]));
    eng::AddTopRatio(lists.TopRatios2, entry, std::fabs(core::LargerInSize(r[1], r[3])));
    // Starts at 0, so a column with no moment above the threshold still enters the third list,
    // with ratio 0. The bearing list differs: it takes only examined columns with a ratio above
    // 0.0001.
    float combined = 0;
    for (std::size_t w = 0; w < 3; ++w)
        if (ColumnMomentShown(b.WindMoments[w]))
            combined = std::max(combined, std::fabs(b.CombinedRatios[w]));
    eng::AddTopRatio(lists.TopRatios3, entry, combined);
    const float bmax = std::fabs(ColumnBearing(b).Max);
    if (b.BearingExamined == -1 && bmax > 0.0001f) eng::AddTopRatio(lists.TopRatios4, entry, bmax);
}

void ColumnCheckTable() {
    const auto& plan = core::plan();
    const auto& g = core::general();
    const bool anyBucklingLength = AnyColumnBucklingLength();
    ColumnTableLines t = ColumnCheckTemplate();
    if (!anyBucklingLength) t[3] = t[4];

    if (ColumnTablePrinterMode()) {
        // The print choices and the form are settled before anything is output, so returning here
        // leaves no titles or contents entries behind.
        const eng::PrintItem& item = eng::printChoices().PrintItems[kColumnTablePrintItem];
        if (!item.Enabled || !item.Ticked) return;
        if (eng::tableFormHooks().ColumnTableForm() != 0) return;
        eng::CloseDiagramPage();
    } else {
        eng::WriteToFile3("検定比の大きい柱一覧");
    }

    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("3.2.   柱の設計", -1);
    eng::RegisterSummaryItemFirst(15);
    eng::RegisterSummaryItemFirst(67);
    core::AddContentsEntry("3.2.1. 柱の設計（一覧）", -1);
    if (g.Notice1791Bracing != 0)
        eng::EndReportLine("【告示第１７９１号1項により  地震力応力×1.5倍】");
    if (g.StrictLowestStoreyEmbedment == 0)
        eng::EndReportLine("【最下階の少量のめり込みを許容する】");

    // Runs upwards from the lowest storey; ColumnCheckStorey relies on that storey coming first
    // when it decides about the page break.
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        ColumnCheckStorey(s, t, anyBucklingLength);

    // Pairs with the first registration of item 15 above, so it must come after the last storey
    // has been output.
    eng::RegisterSummaryItemLast(15);
}

}  // namespace calc
