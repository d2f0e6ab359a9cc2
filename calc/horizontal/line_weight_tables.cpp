/*
 * Prints how the load of each group-2 wall line is made up, with one set of tables for the weights
 * of the earthquake case and one for the wind forces. PrintLineTables goes down the storeys with a
 * LineTableKind that carries what differs between the sets; PrintFamilyTable chooses the lines,
 * prints a block of item rows for each line and side, and closes with the storey total. The totals
 * are read from GridLineTotals and StoreyTorsionValues and not added up from the rows, so both
 * must be filled first.
 */
#include "calc/horizontal/line_weight_tables.h"

#include <array>
#include <span>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/choice_lists.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr int kLineTableGroup = 2;
constexpr int kWindCase = 0;
constexpr int kWeightCase = 1;
// Design row of the earthquake case in the design-load tables: purpose 2, design block.
constexpr int kLineTablePurpose = 2;
constexpr int kLineTableDesignBlock = 2;
// Values at or below this (N) are not listed.
constexpr double kLineTableListed = 0.0001;

// Frame lines of a table, in this order.
enum LineTableFrame {
    kFrameTop,
    kFrameHeader1,
    kFrameHeader2,
    kFrameSeparator,
    kFrameEmpty,
    kFrameBottom
};

// Indexed by LineTableFrame. The kFrameEmpty string is also the template copied for each item row,
// so its cells must match the byte columns below.
constexpr std::array<const char*, 6> kWeightTableFrame = {
    "┌───┬──────┬────┬──────────┬─────┬─────┐",
    "│ 通り │   項目     │単位荷重│   面積または長さ   │   重量   │ 合計重量 │",
    "│      │            │ (N/m2) │    (m×m) , (m2)   │ Ｗi0(kN) │  Ｗi(kN) │",
    "├───┼──────┼────┼──────────┼─────┼─────┤",
    "│      │            │        │                    │          │          │",
    "└───┴──────┴────┴──────────┴─────┴─────┘"};

constexpr std::array<const char*, 6> kWindTableFrame = {
    "┌───┬──────┬──────┬──────┬──────┬──────┐",
    "│ 通り │    項目    │   面積     │  風力係数  │   風圧力   │ 合計風圧力 │",
    "│      │            │   (m~A2~B)     │     Cf     │  Ｗi0 (kN) │  Ｗi (kN)  │",
    "├───┼──────┼──────┼──────┼──────┼──────┤",
    "│      │            │            │            │            │            │",
    "└───┴──────┴──────┴──────┴──────┴──────┘"};

// Byte columns of the two tables.
constexpr int32_t kNameColumn = 3;
// Columns count from 1 with a frame character as two bytes: bar 1-2, six blanks 3-8, bar 9-10, so
// the item cell starts at 11. It is 12 bytes wide, and after the next bar the third cell starts at
// 25 in both tables.
constexpr int32_t kItemColumn = 11;
constexpr int32_t kWeightUnitColumn = 25;
constexpr int32_t kWeightQuantityColumn = 35;
constexpr int32_t kWeightValueColumn = 57;
constexpr int32_t kWeightTotalColumn = 69;
constexpr int32_t kWindAreaColumn = 25;
constexpr int32_t kWindCoefficientColumn = 39;
constexpr int32_t kWindForceColumn = 53;
constexpr int32_t kWindTotalColumn = 67;

// Order in which the weight kinds are listed within a block.
constexpr std::array<int16_t, 38> kWeightKindOrder = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 37,
    36, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// Frame only refers to its strings, so the array behind it must outlive the printing; the frame
// constants of this file do.
struct LineTableKind {
    std::span<const char* const> Frame;
    int Case;
    int32_t TotalColumn;
};

std::size_t LineTableIndex(int i) {
    return static_cast<std::size_t>(i);
}

// Takes newtons and shows kilonewtons in 10 bytes, which fits the total cell of both tables.
std::string LineTotalText(double newtons) {
    return core::FormatRight3(core::DivideBy1000(static_cast<float>(newtons)), 10);
}

// The wall lines of group 2 that the tables list for (s, f), in increasing order.
std::vector<int16_t> ListedWallLines(int16_t s, int16_t f) {
    const auto& h = horizontal();
    const auto at = LineTableIndex(WallLineBoundIndex(kLineTableGroup, s, f));
    std::vector<int16_t> lines;
    // The flags used are those of any storey, so a line between the bounds is listed even when its
    // wall stands only in another storey. Without walls or floors the first line lies above the
    // last and the list is empty.
    for (int16_t j = h.FirstWallLine[at]; j <= h.LastWallLine[at]; ++j)
        if (j >= 0 && h.AnyStoreyWallLineFlags(kLineTableGroup, s, f, j) != 0) lines.push_back(j);
    return lines;
}

// One block (line j, side m): the separator, then the item rows (or one empty row), the line
// name on the first row of side 0 and the block total on the last item row. Every item row is
// printed, however many there are.
void PrintLineBlock(const LineTableKind& kind, int16_t s, int16_t f, int16_t j, int m,
                    std::vector<std::string> rows) {
    const auto frame = kind.Frame;
    eng::OutputHeading(frame[kFrameSeparator]);
    const bool items = !rows.empty();
    // A block without items still takes one row, which keeps the line name visible; its total cell
    // stays blank.
    if (!items) rows.push_back(frame[kFrameEmpty]);
    if (m == 0) core::ReplaceBytesAt(rows.front(), kNameColumn, core::plan().GridNamesLeft(f, j));
    // front() and back() may be the same row. Name and total then share it without a clash,
    // because they go to different columns.
    if (items)
        core::ReplaceBytesAt(rows.back(), kind.TotalColumn,
                             LineTotalText(horizontal().GridLineTotals(s, f, j, m, kind.Case)));
    for (const std::string& row : rows) eng::OutputHeading(row);
}

// ---- weight table

struct WeightRowText {
    std::string Item;
    float Unit = 0;
    // When false, the unit load and quantity cells stay blank and only the name and the weight are
    // shown.
    bool HasUnit = true;
    bool Wall = false;  // quantity shown as length x half the storey height
    int16_t WallStorey = 0;
};

float DesignUnitLoad(int column) {
    return loads()
        .DesignUnitLoads[DesignLoadIndex(column, kLineTablePurpose, kLineTableDesignBlock)];
}

float OtherUnitLoad(int kind) {
    // Other loads are numbered from 1. Number 1 reads column 0 here, while OtherLoadName looks it
    // up at entry 1.
    return loads().OtherDesignUnitLoads[OtherDesignLoadIndex(kind - 1, kLineTablePurpose,
                                                             kLineTableDesignBlock)];
}

std::string OtherLoadName(int kind) {
    return eng::EscapeMarkup(core::generalPrep().OtherDeadLoads.at(LineTableIndex(kind)).Name);
}

WeightRowText WeightRowOf(int16_t s, const WeightItemRecord& item) {
    const auto& plan = core::plan();
    const auto& prep = core::generalPrep();
    const float ceiling = prep.CeilingDeadLoad.Total;
    const int16_t k = item.Kind;
    // The storey chosen here decides the name, the unit load and, through WallStorey, the height
    // shown in the quantity cell, so the three cannot drift apart.
    auto wall = [&](const char* what, int16_t storey, bool outer) {
        const auto& loadsOf = outer ? prep.OuterWallDeadLoads : prep.InnerWallDeadLoads;
        return WeightRowText{what + plan.StoreyNames[storey],
                             loadsOf.at(LineTableIndex(storey)).Total, true, true, storey};
    };
    // The kinds ending in Below take their walls from storey s + 1, those ending in Above from
    // storey s, because the level of s gathers load from the walls on both sides of it.
    if (k == load_item::kOuterWallsBelow) return wall("外壁", static_cast<int16_t>(s + 1), true);
    if (k == load_item::kInnerWallsBelow) return wall("内壁", static_cast<int16_t>(s + 1), false);
    if (k == load_item::kOuterWallsAbove) return wall("外壁", s, true);
    if (k == load_item::kInnerWallsAbove) return wall("内壁", s, false);
    if (k == load_item::kFloor) return {"床", DesignUnitLoad(s + 1)};
    if (k == load_item::kRoofWithCeiling) return {"屋根", DesignUnitLoad(plan.TopStorey + 1)};
    // The design load of the roof includes the ceiling, so its load is taken off again: 900 with a
    // ceiling of 200 shows 700.
    if (k == load_item::kRoofWithoutCeiling)
        return {"屋根", DesignUnitLoad(plan.TopStorey + 1) - ceiling};
    if (k == load_item::kCeiling) return {"天井", ceiling};
    // The range tests depend on the numbering of the load_item constants. The first kind of the
    // range gives n = 1, the next one 2.
    if (k >= load_item::kOtherIndoorFirst && k < load_item::kRoofWithCeiling) {
        const int n = k - load_item::kOtherIndoorFirst + 1;
        return {OtherLoadName(n), OtherUnitLoad(n)};
    }
    if (k >= load_item::kOtherOutdoorFirst && k < load_item::kOuterWallsAbove) {
        const int n = k - load_item::kOtherOutdoorFirst + 1;
        return {OtherLoadName(n), OtherUnitLoad(n)};
    }
    // Line loads and additional loads: their own name only.
    return {core::TruncateToBytes(eng::EscapeMarkup(item.Name), 12), 0, false};
}

std::string WeightItemRow(int16_t s, const WeightItemRecord& item, int m) {
    const WeightRowText text = WeightRowOf(s, item);
    const double quantity = item.Quantity[LineTableIndex(m)];
    std::string row = kWeightTableFrame[kFrameEmpty];
    core::ReplaceBytesAt(row, kItemColumn, text.Item);
    if (text.HasUnit) {
        core::ReplaceBytesAt(row, kWeightUnitColumn, core::FormatIntRight(text.Unit, 7));
        std::string shown = core::FormatRight3(static_cast<float>(quantity), 8);
        // The weight itself is not calculated from this text. A storey height of 2.8 m is shown as
        // the factor 1.4, next to the wall length.
        if (text.Wall)
            shown += " × " + core::FormatFit2(driver().StoreyHeights[text.WallStorey] / 2, 8);
        core::ReplaceBytesAt(row, kWeightQuantityColumn, shown);
    }
    core::ReplaceBytesAt(
        row, kWeightValueColumn,
        core::FormatRight3(core::DivideBy1000(static_cast<float>(item.Weight[LineTableIndex(m)])),
                           9));
    return row;
}

std::vector<std::string> WeightRows(int16_t s, int16_t f, int16_t j, int m) {
    const auto& h = horizontal();
    std::vector<std::string> rows;
    // The item list is walked once per kind, which sorts the rows without touching the list; items
    // of the same kind keep their list order. An item whose kind is not in kWeightKindOrder would
    // get no row.
    for (int16_t kind : kWeightKindOrder)
        for (int32_t i = h.WeightItemHeads(s, f, j); i >= 0; i = h.WeightItems[i].Next) {
            const WeightItemRecord& item = h.WeightItems[i];
            // The size is compared, so a negative weight is listed too.
            if (item.Kind == kind && std::fabs(item.Weight[LineTableIndex(m)]) > kLineTableListed)
                rows.push_back(WeightItemRow(s, item, m));
        }
    return rows;
}

// ---- wind table

std::vector<std::string> WindRows(int16_t s, int16_t f, int16_t j, int m) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    struct Entry {
        bool Shown;
        std::string Item;
        int Storey, Part, Element;
    };
    // The level of s takes wind from the lower part of storey s + 1 (Part 1) and the upper part of
    // storey s (Part 0); Element is 0 for walls and 1 for roofs. The top storey has no walls above
    // it, so the first entry is hidden and its name is not looked up.
    const Entry entries[] = {
        {s < plan.TopStorey, s < plan.TopStorey ? plan.StoreyMarks[s + 1] + "階壁下部" : "", s + 1,
         1, 0},
        {true, plan.StoreyMarks[s] + "階屋根", s + 1, 1, 1},
        {true, plan.StoreyMarks[s] + "階壁上部", s, 0, 0},
        {true, plan.StoreyMarks[s - 1] + "階屋根", s, 0, 1},
    };
    std::vector<std::string> rows;
    for (const Entry& e : entries) {
        if (!e.Shown) continue;
        const float force = h.LineWindForces(e.Storey, f, j, e.Part, e.Element, m);
        // Unlike the weights, the signed force is compared, so zero and negative forces get no
        // row.
        if (!(force > kLineTableListed)) continue;
        std::string row = kWindTableFrame[kFrameEmpty];
        core::ReplaceBytesAt(row, kItemColumn, e.Item);
        core::ReplaceBytesAt(
            row, kWindAreaColumn,
            core::FormatRight3(h.LineWindAreas(e.Storey, f, j, e.Part, e.Element, m), 12));
        core::ReplaceBytesAt(
            row, kWindCoefficientColumn,
            core::FormatRight3(h.LineWindCoefficients(e.Storey, f, e.Part, e.Element), 12));
        core::ReplaceBytesAt(row, kWindForceColumn,
                             core::FormatRight3(core::DivideBy1000(force), 12));
        rows.push_back(row);
    }
    return rows;
}

// The wall lines of the wind table and the last of them (which shows side 0 only): from the
// first line with a positive wind total to the last one, or on to the next wall line when the
// last one's first positive total is on its span side.
struct WindLineRange {
    std::vector<int16_t> Lines;
    int16_t Last = 0;
};

WindLineRange WindTableLines(int16_t s, int16_t f, const std::vector<int16_t>& wallLines) {
    const auto& h = horizontal();
    const auto bound = LineTableIndex(WallLineBoundIndex(kLineTableGroup, s, f));
    // With no positive total on any line, first and last both stay on the first wall line, and the
    // table still shows that line if it is listed.
    int16_t first = h.FirstWallLine[bound];
    int16_t last = first;
    int side = 0;
    bool found = false;
    // The break leaves side at the first positive side of a line, so a line with load on both
    // sides counts as side 0.
    for (int16_t j : wallLines)
        for (int m = 0; m <= 1; ++m)
            if (h.GridLineTotals(s, f, j, m, kWindCase) > kLineTableListed) {
                if (!found) first = j;
                found = true;
                last = j;
                side = m;
                break;
            }
    if (side == 1)
        for (int16_t j : wallLines)
            if (j > last) {
                last = j;
                break;
            }
    WindLineRange range;
    range.Last = last;
    for (int16_t j : wallLines)
        if (j >= first && j <= last) range.Lines.push_back(j);
    return range;
}

// ---- common frame

void PrintFamilyTable(const LineTableKind& kind, int16_t s, int16_t f) {
    const auto& plan = core::plan();
    const auto& lists = core::choiceLists();
    const auto frame = kind.Frame;
    // Lines of family f carry the loading of the other direction, so the caption of family 1 names
    // direction 0.
    const auto load = LineTableIndex(1 - f);
    const bool weights = kind.Case == kWeightCase;
    eng::PutReportText(plan.StoreyNames[s] + (weights ? "地震 " : "風 "));
    eng::PutReportText(lists.DirectionNames[load] + (weights ? "加力 重量" : "加力 風圧力"));
    // Entries load and load + 2 are the two senses of the same direction; one table serves both.
    eng::EndReportLine("（" + lists.LoadDirectionMarks[load] + "," +
                       lists.LoadDirectionMarks[load + 2] + "）");
    eng::OutputTextRange(frame, kFrameTop, kFrameHeader2, kFrameSeparator, kFrameBottom);

    const std::vector<int16_t> wallLines = ListedWallLines(s, f);
    WindLineRange range{
        wallLines,
        horizontal().LastWallLine[LineTableIndex(WallLineBoundIndex(kLineTableGroup, s, f))]};
    // The weight table keeps all listed lines and ends at the last wall line; only the wind table
    // is cut down to the loaded stretch.
    if (!weights) range = WindTableLines(s, f, wallLines);
    for (const int16_t j : range.Lines) {
        // Nothing spans beyond the last line, so it gets a side-0 block only.
        const int sides = j == range.Last ? 1 : 2;
        for (int m = 0; m < sides; ++m)
            PrintLineBlock(kind, s, f, j, m,
                           weights ? WeightRows(s, f, j, m) : WindRows(s, f, j, m));
    }

    eng::OutputHeading(frame[kFrameSeparator]);
    std::string total = frame[kFrameEmpty];
    core::ReplaceBytesAt(total, kNameColumn, "  計");
    // This total covers every grid line and both sides, so it also holds amounts too small to have
    // been listed.
    core::ReplaceBytesAt(total, kind.TotalColumn,
                         LineTotalText(horizontal().StoreyTorsionValues(s, f, kind.Case)));
    eng::OutputHeading(total);
    eng::OutputHeading(frame[kFrameBottom]);
    if (weights) eng::EndReportLine();
}

void PrintLineTables(const LineTableKind& kind) {
    const auto& plan = core::plan();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        eng::FlushReportBlock();
        // The first storey printed follows directly on what stands before it; the page check is
        // made for the storeys after it.
        if (s != plan.TopStorey) eng::CheckReportPageBreak();
        // Family 1 comes first, so that the loading directions appear in the order 0, 1.
        for (int16_t f = 1; f >= 0; --f) PrintFamilyTable(kind, s, f);
    }
    eng::FlushReportBlock();
}

}  // namespace

void PrintLineWeightTable() {
    PrintLineTables({kWeightTableFrame, kWeightCase, kWeightTotalColumn});
}

void PrintLineWindTable() {
    PrintLineTables({kWindTableFrame, kWindCase, kWindTotalColumn});
}

}  // namespace calc
