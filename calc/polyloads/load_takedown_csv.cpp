/*
 * Writes the load take-down of a level as CSV, one section each for design beams, columns and
 * sills. WriteLoadTakeDownList chooses the sections, and WriteLoadTakeDownCsv writes title, header
 * and members. For a member it fills the identity into the first row, lets FillLoadCsvRows walk
 * the member's chain of load lines, and turns the rows into text with LoadCsvLine. The chains lie
 * in polyLoads().MemberLoadLines and are only read here, so they must be complete before the call.
 * The row layout is fixed by the field constants, which header and rows share.
 */
#include "calc/polyloads/load_takedown_csv.h"

#include <array>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/vertical_load_table.h"
#include "core/csv_field.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "core/text.h"
#include "datafile/file_channel.h"

namespace calc {

namespace {

namespace line = load_line;

// Fields of a row.
constexpr int kCsvKind = 0;
constexpr int kCsvLevel = 1;
constexpr int kCsvNumber = 2;
// Grid indices and grid names have the same inner order, x0, y0, x1, y1. A column fills the first
// two of each group and leaves the others empty.
constexpr int kCsvGrid = 3;      // 3-6 grid indices
constexpr int kCsvGridName = 7;  // 7-10 grid names
constexpr int kCsvItem = 11;
constexpr int kCsvFrom = 12;
constexpr int kCsvTo = 13;
constexpr int kCsvUnitLoad = 14;
constexpr int kCsvLength = 15;
constexpr int kCsvHeight = 16;
constexpr int kCsvArea = 17;
constexpr int kCsvLoads = 18;   // 18-21 G, P, Pe, S
// Same order as the fields from kCsvLoads on, so one offset 0 to 3 serves both groups.
constexpr int kCsvTotals = 22;  // 22-25 sums of a member total

// Field names of the header, in field order; the column sections rename fields 3, 4, 7, 8 and
// leave 5, 6, 9, 10 empty.
const std::array<const char*, kLoadCsvFields>& LoadCsvHeaderNames() {
    // The position in this list is the field number, so an insertion has to be matched in the
    // constants above.
    static const std::array<const char*, kLoadCsvFields> names = {"種別(0=梁 1=柱 2=土台)",
                                                                  "階(屋根は+10)",
                                                                  "番号",
                                                                  "x0",
                                                                  "y0",
                                                                  "x1",
                                                                  "y1",
                                                                  "名称x0",
                                                                  "名称y0",
                                                                  "名称x1",
                                                                  "名称y1",
                                                                  "項目",
                                                                  "～より",
                                                                  "～へ",
                                                                  "固定荷重",
                                                                  "長さ(m)",
                                                                  "高さ(m)",
                                                                  "面積(m2)",
                                                                  "Ｇ(kN)",
                                                                  "Ｐ(kN)",
                                                                  "Ｐe(kN)",
                                                                  "Ｓ(kN)",
                                                                  "ΣＧ(kN)",
                                                                  "ΣＰ(kN)",
                                                                  "ΣＰe(kN)",
                                                                  "ΣＳ(kN)"};
    return names;
}

std::string LoadCsvHeader(int16_t tableKind) {
    std::string header;
    for (int f = 0; f < kLoadCsvFields; ++f) {
        if (f > 0) header += ",";
        std::string name = LoadCsvHeaderNames()[static_cast<std::size_t>(f)];
        if (tableKind == load_table::kColumns) {
            // The comma has been written by now, so a left-out name still holds its place: after
            // "y" come three commas and then the name of field 7. Columns thus keep the field
            // positions of beams.
            if (f == 5 || f == 6 || f == 9 || f == 10) continue;
            if (f == 3) name = "x";
            if (f == 4) name = "y";
            if (f == 7) name = "名称x";
            if (f == 8) name = "名称y";
        }
        header += "\"" + name + "\"";
    }
    return header;
}

std::string CsvReal(float v) {
    return core::FormatRealTrimmed(v);
}

// Newtons to kilonewtons, divided in double and narrowed only for printing: 12500 becomes 12.5.
std::string CsvKilo(double newtons) {
    return CsvReal(static_cast<float>(newtons / 1000.0));
}

// The trimmed grid name in double quotes.
std::string CsvGridName(int16_t direction, int16_t k) {
    return core::CsvQuoted(core::Trim(core::plan().GridNames(direction, k)));
}

bool NeedsQuotes(const std::string& field) {
    return field.find(',') != std::string::npos || field.find('"') != std::string::npos;
}

// Fields 0-10 of a beam's or sill's first row.
void PutBeamIdentity(LoadCsvRow& row, int16_t tableKind, int16_t storeyValue, int32_t number,
                     int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Expects values ready for print: the storey value already shifted for roof levels and the
    // number counted from 1.
    row[kCsvKind] = std::to_string(tableKind);
    row[kCsvLevel] = std::to_string(storeyValue);
    row[kCsvNumber] = std::to_string(number);
    row[kCsvGrid] = std::to_string(x1);
    row[kCsvGrid + 1] = std::to_string(y1);
    row[kCsvGrid + 2] = std::to_string(x2);
    row[kCsvGrid + 3] = std::to_string(y2);
    row[kCsvGridName] = CsvGridName(0, x1);
    row[kCsvGridName + 1] = CsvGridName(1, y1);
    row[kCsvGridName + 2] = CsvGridName(0, x2);
    row[kCsvGridName + 3] = CsvGridName(1, y2);
}

}  // namespace

// Writes each field of the row, empty ones included, so the number of separators is the same
// whatever the row holds.
std::string LoadCsvLine(const LoadCsvRow& row) {
    std::string text;
    for (std::size_t f = 0; f < row.size(); ++f) {
        if (f > 0) text += ",";
        const std::string field = core::Trim(row[f]);
        // Quoting a grid name again would double its quotes and make them part of the text.
        const bool gridName = f >= kCsvGridName && f < kCsvGridName + 4;
        // Grid names come quoted already; any other text holding a separator or a quote is
        // quoted so that it stays one field.
        text += !gridName && NeedsQuotes(field) ? core::CsvQuoted(field) : field;
    }
    return text;
}

// Follows the chain from `head` by Next until -1 and puts line n into row n. Row 0 keeps the
// identity the caller has set, as only fields from kCsvItem on are written. Rows already present
// are not cleared, so the caller must pass fresh ones. An empty chain (head -1) returns 0.
int32_t FillLoadCsvRows(int16_t level, int32_t head, const std::vector<int16_t>& sillNumbers,
                        std::vector<LoadCsvRow>& rows) {
    const auto& lines = polyLoads().MemberLoadLines;
    int32_t added = 0;
    for (int32_t at = head; at != -1; at = lines[at].Next) {
        const MemberLoadLine& l = lines[at];
        // With one row passed in and three lines in the chain, rows 1 and 2 are appended here. The
        // reference to the row is taken afterwards because appending can move the rows.
        if (rows.size() <= static_cast<std::size_t>(added)) rows.emplace_back(kLoadCsvFields);
        LoadCsvRow& row = rows[static_cast<std::size_t>(added)];
        const LoadLineItem item = LoadLineItemOf(level, l, sillNumbers);
        row[kCsvItem] = core::TrimLeft(item.Text);
        // The item's number goes to one of two fields: the source for loads that come in from a
        // column or beam, the target for loads handed on. Other kinds leave both empty.
        if (l.LineKind == line::kColumnOn || l.LineKind == line::kBeamReaction)
            row[kCsvFrom] = std::to_string(item.Number);
        if (l.LineKind == line::kHandedOn || l.LineKind == line::kHandedOnEnd)
            row[kCsvTo] = std::to_string(item.Number);
        if (l.LineKind == line::kFloor || l.LineKind == line::kWallAbove ||
            l.LineKind == line::kWallOn)
            row[kCsvUnitLoad] = CsvReal(l.UnitLoad / 1000.0f);
        if (l.LineKind == line::kWallAbove || l.LineKind == line::kWallOn) {
            row[kCsvLength] = CsvReal(l.Length);
            row[kCsvHeight] = CsvReal(l.Height);
            // A wall's area is worked out from its size, 3 m by 2.5 m giving 7.5, whereas a floor
            // line brings its own Area.
            row[kCsvArea] = CsvReal(l.Length * l.Height);
        }
        if (l.LineKind == line::kFloor) row[kCsvArea] = CsvReal(l.Area);
        const std::array<double, 4> values = {l.LoadG, l.LoadP, l.LoadPe, l.LoadS};
        // A total line uses fields 22-25 and leaves 18-21 empty, so adding up a load column does
        // not count the totals again.
        const int first = l.LineKind == line::kTotal ? kCsvTotals : kCsvLoads;
        // G is written even when it is zero. The other three need a line kind that shows them and
        // a value above kLoadLineShown.
        row[first] = CsvKilo(values[0]);
        if (LoadLineShowsAllLoads(l.LineKind)) {
            for (std::size_t i = 1; i < 4; ++i)
                if (values[i] > kLoadLineShown)
                    row[static_cast<std::size_t>(first) + i] = CsvKilo(values[i]);
        }
        ++added;
    }
    return added;
}

void WriteLoadTakeDownCsv(int16_t level, int16_t tableKind, datafile::FileChannel& csv) {
    const auto& plan = core::plan();
    // Levels above TopStorey are written six higher: with TopStorey 3, level 5 appears as 11,
    // while level 3 stays 3.
    const int16_t storeyValue = static_cast<int16_t>(level > plan.TopStorey ? level + 6 : level);
    const std::vector<int16_t> sillNumbers = BuildSillNumbers();
    // Leaves before the title, so an empty table adds nothing to the output.
    if (VerticalLoadTableEmpty(level, tableKind, sillNumbers)) return;

    if (tableKind == load_table::kDesignBeams)
        csv.WriteLine(driver().BeamLevelFloorNames[level]);
    else if (tableKind == load_table::kColumns)
        csv.WriteLine(ColumnLevelName(level));
    else
        csv.WriteLine("土台");
    csv.WriteLine(LoadCsvHeader(tableKind));
    csv.WriteLine();

    VerticalLoadSums sums{};
    std::vector<LoadCsvRow> rows;
    // The rows of one member: its identification on the first, then every line.
    auto writeMember = [&](int32_t head, auto&& identify) {
        // Starts again from a single blank row, so no field of the member before can show up in
        // this one. The identity goes in before the load lines because FillLoadCsvRows adds to
        // that same row.
        rows.assign(1, LoadCsvRow(kLoadCsvFields));
        identify(rows[0]);
        const int32_t count = FillLoadCsvRows(level, head, sillNumbers, rows);
        // Only the filled rows are written. A member without load lines has count 0, so its
        // identity row is not written either.
        for (int32_t r = 0; r < count; ++r)
            csv.WriteLine(LoadCsvLine(rows[static_cast<std::size_t>(r)]));
        // The totals add what the report table adds: the member totals' printed loads.
        const auto& lines = polyLoads().MemberLoadLines;
        // Walks the chain a second time for the sums, which run over the members of this section
        // and begin at zero with each call.
        for (int32_t at = head; at != -1; at = lines[at].Next) AddToLoadSums(lines[at], sums);
    };

    if (tableKind == load_table::kDesignBeams) {
        const auto& beams = beamDesign().DesignBeamTable[level];
        for (int k = 0; k < beamDesign().DesignBeamCount[level]; ++k) {
            const auto& b = beams[k];
            writeMember(b.MemberLoadHead, [&](LoadCsvRow& row) {
                // Table entries count from 0, printed numbers from 1.
                PutBeamIdentity(row, tableKind, storeyValue, k + 1, b.StartX, b.StartY, b.EndX,
                                b.EndY);
            });
        }
    } else if (tableKind == load_table::kColumns) {
        const auto& columns = plan.ColumnTable[level];
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            const auto& c = columns[k];
            writeMember(c.MemberLoadHead, [&](LoadCsvRow& row) {
                row[kCsvKind] = std::to_string(tableKind);
                row[kCsvLevel] = std::to_string(storeyValue);
                row[kCsvNumber] = std::to_string(k + 1);
                row[kCsvGrid] = std::to_string(c.X);
                row[kCsvGrid + 1] = std::to_string(c.Y);
                row[kCsvGridName] = CsvGridName(0, c.X);
                row[kCsvGridName + 1] = CsvGridName(1, c.Y);
            });
        }
    } else {
        const auto& beams = plan.BeamTable[level];
        for (int k = 0; k < plan.BeamCount[level]; ++k) {
            const auto& b = beams[k];
            // BeamTable also holds other kinds of beam. Sills therefore take their number from
            // sillNumbers and not from their position k in the table.
            if (b.Kind != core::beam_kind::kSill) continue;
            const int32_t number = SillNumberOf(sillNumbers, k) + 1;
            writeMember(b.MemberLoadHead, [&](LoadCsvRow& row) {
                PutBeamIdentity(row, tableKind, storeyValue, number, b.StartX, b.StartY, b.EndX,
                                b.EndY);
            });
        }
    }

    // The grand total closes the sill section and the column section of the level just below
    // LowestStorey. Its label sits in the level field, the other identity fields stay empty, and a
    // sum not above kLoadLineShown is left out, G included.
    if (tableKind == load_table::kSills ||
        (tableKind == load_table::kColumns && level == plan.LowestStorey - 1)) {
        LoadCsvRow total(kLoadCsvFields);
        total[kCsvLevel] = "総合計";
        for (std::size_t i = 0; i < 4; ++i)
            if (sums[i] > kLoadLineShown) total[kCsvTotals + i] = CsvKilo(sums[i]);
        csv.WriteLine(LoadCsvLine(total));
    }
}

// Sections follow the order of PlaneLevels, design beams before columns. Sills come only with the
// level directly below the lowest storey: with LowestStorey 1 that is level 0. The channel is
// passed in, so opening and closing it is up to the caller.
void WriteLoadTakeDownList(datafile::FileChannel& csv) {
    const auto& d = driver();
    for (int i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        WriteLoadTakeDownCsv(level, load_table::kDesignBeams, csv);
        WriteLoadTakeDownCsv(level, load_table::kColumns, csv);
        if (core::plan().LowestStorey == level + 1)
            WriteLoadTakeDownCsv(level, load_table::kSills, csv);
    }
}

}  // namespace calc
