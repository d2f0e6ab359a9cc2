/*
 * Prints the three character tables of the N-value report: the N-values, the pull-out carried down
 * through the load paths, and the totals of both. A row is made by copying the frame's empty line
 * and overwriting cells at fixed byte positions counted from 1, so frames and positions must
 * change together. The N-value and total tables read ColumnEnd records, of which a node has one in
 * each direction; the carried table walks the load-path chains of the columns. In frame-only mode
 * a table function prints nothing and hands back its frame with the indexes of its parts.
 */
#include "calc/nvalue/nvalue_report.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "calc/beams/load_paths.h"
#include "calc/loads/load_takedown.h"
#include "calc/nvalue/column_end_tension.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

// Forces have to exceed this to count in the pull-out tables and for the mark of a missing column
// below. The Tn cell of the N-value table does not use it and shows every tension above 0.
constexpr float kNValueShownTension = 0.0001f;
constexpr const char* kPullOutThroughMark = "~Z下階柱抜け~Z";

// ---- frames

const std::array<const char*, 7> kNValueFrame = {
    "┌─┬───┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬───┬───┬───┬────────┐",
    "│階│ 符号 │方向│ A1 │ B1 │ A2 │ B2 │ A3 │ B3 │ A4 │ B4 │  L │  N   │  H   │  Tn  │    "
    "柱頭金物    │",
    "│  │      │    │    │    │    │    │    │    │    │    │    │      │ (m)  │ (kN) │    "
    "柱脚金物    │",
    "├─┼───┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼───┼───┼───┼────────┤",
    "│  │      ├──┼──┼──┼──┼──┼──┼──┼──┼──┤    ├───┼───┼───┤                │",
    "│  │      │    │    │    │    │    │    │    │    │    │    │      │      │      │~Z ~Z       "
    "        │",
    "└─┴───┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴───┴───┴───┴────────┘",
};
enum NValueFrameLine { kNvTop = 0, kNvSeparator = 3, kNvInner = 4, kNvEmpty = 5, kNvBottom = 6 };

// Box characters and kanji take two bytes each, which puts the cells at bytes 3 (names), 15
// (storey), 19 (item), 35 (Tn), 45 (Tn2) and 71 (sum). PrintCarriedBlock writes to these numbers,
// so widening a cell here means moving the ones after it there.
const std::array<const char*, 6> kCarriedFrame = {
    "┌─────┬─┬───────┬────┬────────────┬─────┐",
    "│   符号   │階│     項目     │  Tn(kN)│         Tn2(kN)        │ ΣTn2(kN)│",
    "├─────┼─┼───────┼────┼────────────┼─────┤",
    "│          ├─┼───────┼────┼────────────┼─────┤",
    "│          │  │              │        │                        │          │",
    "└─────┴─┴───────┴────┴────────────┴─────┘",
};
enum CarriedFrameLine { kCpSeparator = 2, kCpInner = 3, kCpEmpty = 4, kCpBottom = 5 };

// The cells start at bytes 3, 15, 19, 25, 39, 53 and 67. In the empty line the hardware cell is 20
// bytes long against 16 in the headings; the extra four are the two "~Z" fillers, which
// HardwareCell writes again around the name.
const std::array<const char*, 7> kTotalFrame = {
    "┌─────┬─┬──┬──────┬──────┬──────┬────────┐",
    "│   符号   │階│方向│     Tn     │   ΣTn2    │ Tn + ΣTn2 │    柱頭金物    │",
    "│          │  │    │    (kN)    │    (kN)    │    (kN)    │    柱脚金物    │",
    "├─────┼─┼──┼──────┼──────┼──────┼────────┤",
    "│          ├─┼──┼──────┼──────┼──────┼────────┤",
    "│          │  │    │            │            │            │~Z ~Z               │",
    "└─────┴─┴──┴──────┴──────┴──────┴────────┘",
};
enum TotalFrameLine { kTpSeparator = 3, kTpInner = 4, kTpEmpty = 5, kTpBottom = 6 };

// Bytes first..last (from 1) taken out of the line.
std::string CutNValueBytes(const std::string& line, int32_t first, int32_t last) {
    // Taking out bytes 3..5 of a 10-byte line joins bytes 1..2 to bytes 6..10. The ranges passed
    // in must begin and end on whole two-byte characters, or the border would be torn.
    return core::LeftBytes(line, first - 1) + core::MidBytes(line, last + 1);
}

// Asked both when the frame is cut and when the cell positions are chosen, which keeps the two in
// step.
bool FourStoreyTable() {
    return nvalue().Settings.TopStorey >= 4;
}

std::vector<std::string> NValueFrameLines() {
    std::vector<std::string> lines(kNValueFrame.begin(), kNValueFrame.end());
    const bool carried = nvalue().PullOutCarried != 0;
    // All positions refer to the uncut frame, so the edits go from right to left: 99, then 83..90,
    // then 55..66. Cutting 55..66 first would move the H column to 71..78. Each cut takes one
    // border along with its cells, so a single border remains between the neighbours.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& l = lines[i];
        // The pull-out tables show the hardware instead.
        if (carried && (i == 1 || i == 2)) core::ReplaceBytesAt(l, 99, core::Blanks(16));
        // The storey heights stand above the table instead of the H column.
        l = CutNValueBytes(l, 83, 90);
        if (!FourStoreyTable()) l = CutNValueBytes(l, 55, 66);
    }
    return lines;
}

// The indexes count from 0: the seven-line N-value frame gives a count of 7, first 0, header end
// and separator both 3, and last 6.
void HandBackFrame(const std::vector<std::string>& frame, std::vector<std::string>& lines,
                   int16_t& lineCount, int16_t& first, int16_t& headerEnd, int16_t& separator,
                   int16_t& last, int16_t separatorLine) {
    lines = frame;
    lineCount = static_cast<int16_t>(frame.size());
    first = 0;
    headerEnd = separatorLine;
    separator = separatorLine;
    last = static_cast<int16_t>(frame.size() - 1);
}

// ---- cells

std::string LoadArrow(int16_t lineKind, int16_t sense) {
    // The marks are stored in pairs, one pair per sense: line kind 1 with sense 1 reads index 3.
    return core::choiceLists().LoadDirectionMarks[static_cast<std::size_t>(lineKind + 2 * sense)];
}

// Load kind 1..4 of the carried pull-out table as (line kind, sense).
std::string LoadKindLabel(int16_t kind) {
    // Kinds 1 and 2 are the two senses of line kind 0, kinds 3 and 4 those of line kind 1. Kinds
    // 1, 2, 3, 4 therefore read the marks at 0, 2, 1, 3.
    const int16_t lineKind = kind >= 3 ? 1 : 0;
    const auto sense = static_cast<int16_t>((kind - 1) % 2);
    return core::choiceLists()
        .LoadDirectionMarksParen[static_cast<std::size_t>(lineKind + 2 * sense)];
}

// A hardware name between neutral fillers, at most 16 bytes, a blank when there is none.
std::string HardwareCell(const std::string& name) {
    // The name is escaped before it is cut, so the 16 bytes are measured on the text that goes
    // into the cell. A shorter name leaves the blanks of the frame's line standing behind it.
    const std::string shown = core::TruncateToBytes(eng::EscapeMarkup(name), 16);
    return "~Z" + (shown.empty() ? std::string(" ") : shown) + "~Z";
}

std::string LineLabel(int16_t direction, int16_t line) {
    const auto& labels = nvalue().Settings.NValueLineLabels;
    std::string label;
    // A line without a label gives an empty label, not an error. A negative line fails as well,
    // because the cast turns it into a huge number.
    if (!labels.Empty() && static_cast<std::size_t>(line) < labels.Extent(1))
        label = labels(direction, line);
    return core::LeftAlignBytes(eng::EscapeMarkup(label), 5);
}

std::string GridNameOf(const core::Table<std::string, 2>& names, int16_t direction, long index) {
    // The blanks are as wide as one name's share of the cell, so a missing first name does not
    // pull the second one out of place.
    if (names.Empty() || index < 0 || static_cast<std::size_t>(index) >= names.Extent(1))
        return core::Blanks(5);
    return eng::EscapeMarkup(names(direction, index));
}

std::string StoreyMark(int16_t s) {
    return core::plan().StoreyMarks[s];
}

// The record exists and was gathered by the run (or read from a file).
bool NValueRecordInRange(int d, int line, int s, int k) {
    const auto& t = nvalue();
    const auto& table = t.ColumnEndTable;
    if (table.Empty()) return false;
    // One limit serves line and position alike, because a grid number that is the line in one
    // direction is the position in the other. The table's own extents are tested as well, so a
    // table smaller than the settings say is not read past its end.
    const int16_t extent = t.Settings.UsedGridExtentMax;
    return d >= 0 && d <= 1 && line >= 1 && k >= 1 && line <= extent && k <= extent &&
           static_cast<std::size_t>(line) < table.Extent(1) &&
           static_cast<std::size_t>(k) < table.Extent(3) && s >= 1 &&
           static_cast<std::size_t>(s) < table.Extent(2);
}

// The two records of a node swap line and position: for x 3 and y 5 they are ColumnEnd(1, 5, s, 3)
// and ColumnEnd(0, 3, s, 5). Both must be in range, but a column index in either is enough. The
// table loops call this before they read the records.
bool NodeHasColumn(int s, int x, int y) {
    return NValueRecordInRange(1, y, s, x) && NValueRecordInRange(0, x, s, y) &&
           (ColumnEnd(1, y, s, x).ColumnIndex >= 0 || ColumnEnd(0, x, s, y).ColumnIndex >= 0);
}

// Hardware of both ends of a column into the first (head) and last (base) row of its block:
// the name, or the NG mark when the hardware does not cover the force. A failing end is
// marked on paper too, so that a printed report never shows it as passing.
void PutColumnHardware(const ColumnEndRecord& r, std::string& headRow, std::string& baseRow,
                       int32_t at) {
    for (std::size_t end = 0; end <= 1; ++end) {
        std::string& row = end == 0 ? headRow : baseRow;
        // The status is tested before the code, so a failing end shows the NG mark even when it
        // has a hardware name. With status 0, a code outside -1..10 leaves the cell as the frame
        // has it.
        if (r.HardwareStatus[end] != 0)
            core::ReplaceBytesAt(row, at, eng::kNgMark);
        else if (r.HardwareCode[end] >= -1 && r.HardwareCode[end] <= 10)
            core::ReplaceBytesAt(row, at, HardwareCell(r.HardwareName[end]));
    }
}

// At least one end must have a nonzero status: the last choice of the closing text takes the
// column base for granted once the head is ruled out.
void LogHardwareError(int16_t s, int16_t x, int16_t y, const ColumnEndRecord& r) {
    const auto& plan = core::plan();
    const bool head = r.HardwareStatus[0] != 0, base = r.HardwareStatus[1] != 0;
    // Status 1 at either end decides the text for both, so one line is logged per column. The
    // placeholders start at bytes 15 (storey), 20 (x name) and 26 (y name), and both texts share
    // that beginning.
    std::string line = r.HardwareStatus[0] == 1 || r.HardwareStatus[1] == 1
                           ? "    Error!    nn階 ?????,????? の柱の引抜き力が大きすぎます。"
                           : "    Error!    nn階 ?????,????? "
                             "の柱の引抜き力は、入力された金物の耐力を上回っています。";
    core::ReplaceBytesAt(line, 15, StoreyMark(s));
    core::ReplaceBytesAt(line, 20, GridNameOf(plan.GridNamesRight, 0, x));
    core::ReplaceBytesAt(line, 26, GridNameOf(plan.GridNamesRight, 1, y));
    line += head && base ? "（柱頭、柱脚）" : head ? "（柱頭）" : "（柱脚）";
    core::AddCalcMessage(line, -1, -1, -1, -1, -1, -1);
}

bool ColumnBelowNode(int16_t s, int16_t x, int16_t y) {
    const auto& map = core::plan().GridCellMap;
    const long qx = 4L * x, qy = 4L * y;
    if (map.Empty() || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return false;
    return core::MemberClassIs(core::cell_bit::kColumn, map(s - 1, qx, qy)) != 0;
}

// Column positions of the N-value table for the storey count of the settings.
struct NValueColumns {
    // Positions in the four-storey table after the H column was cut out. A storey takes 12 bytes,
    // two cells of 4 and two borders of 2, so L follows at 21 + 4 * 12 = 69.
    int32_t a1 = 21, l = 69, n = 75, tn = 83, hardware = 91;
};
NValueColumns NValueTableColumns() {
    NValueColumns c;
    // Without the fourth storey's cells everything to their right moves 12 bytes left, for example
    // L from 69 to 57 and the hardware from 91 to 79. A1 stays where it is.
    if (!FourStoreyTable()) {
        c.l = 57;
        c.n = 63;
        c.tn = 71;
        c.hardware = 79;
    }
    return c;
}

// The two rows of one record (direction d: 1 the "x" rows, 0 the "y" rows) of the N-value
// table: A and B of every storey from s up whose record is flagged, N, and Tn on the row of
// the larger sense.
void FillNValueRows(int16_t d, int16_t line, int16_t s, int16_t k, std::string* rows, bool withL) {
    const auto& set = nvalue().Settings;
    const NValueColumns col = NValueTableColumns();
    const ColumnEndRecord& r = ColumnEnd(d, line, s, k);
    const int16_t lineKind = d == 1 ? 0 : 1;
    const std::string letter = d == 1 ? "x " : "y ";
    for (int16_t i = 0; i <= 1; ++i) {
        std::string& row = rows[i];
        core::ReplaceBytesAt(row, 15, letter + LoadArrow(lineKind, i));
        // The cells count from the record's own storey, not from the ground: for s = 2 and a top
        // storey of 3, storey 2 goes to byte 21 and storey 3 to byte 33. An unflagged storey
        // leaves its cells blank and does not shift those of the storeys above it.
        for (int16_t j = s; j <= set.TopStorey; ++j) {
            const ColumnEndRecord& above = ColumnEnd(d, line, j, k);
            if (above.NValueFlag == 0) continue;
            const int32_t at = col.a1 + 12 * (j - s);
            core::ReplaceBytesAt(
                row, at,
                core::FormatFit2(above.MultiplierDifference[static_cast<std::size_t>(i)], 4));
            // B does not depend on the loading sense and is written on the first row alone. It is
            // stored in hundredths, so 50 prints as 0.5, and its cell lies 6 bytes on, past the 4
            // bytes of A and a border.
            if (i == 0)
                core::ReplaceBytesAt(
                    row, at + 6,
                    core::FormatRight1(static_cast<float>(above.CoefficientB) / 100.0f, 4));
        }
        core::ReplaceBytesAt(row, col.n,
                             core::FormatRight2(r.NValue[static_cast<std::size_t>(i)], 6));
        if (i == 0 && withL)
            core::ReplaceBytesAt(row, col.l, core::FormatRight1(r.CoefficientL, 4));
    }
    // One Tn is shown for each direction. Tensions of 3.2 and 5.1 put 5.1 on the second row, and
    // equal tensions also go to the second row.
    if (r.Tension[0] > 0 || r.Tension[1] > 0) {
        const bool first = r.Tension[0] > r.Tension[1];
        core::ReplaceBytesAt(rows[first ? 0 : 1], col.tn,
                             core::FormatKiloRight3(first ? r.Tension[0] : r.Tension[1], 6));
    }
}

void PrintNValueNode(const std::vector<std::string>& frame, int16_t s, int16_t x, int16_t y) {
    const auto& t = nvalue();
    const auto& set = t.Settings;
    const NValueColumns col = NValueTableColumns();
    const ColumnEndRecord& r1 = ColumnEnd(1, y, s, x);
    const ColumnEndRecord& r0 = ColumnEnd(0, x, s, y);
    // Rows 0 and 1 belong to the x direction, 2 and 3 to the y direction. A pair is printed when
    // its record is flagged.
    std::array<std::string, 4> rows;
    rows.fill(frame[kNvEmpty]);
    std::array<bool, 4> active{};
    int firstRow = -1;
    if (r1.NValueFlag != 0) {
        active[0] = active[1] = true;
        firstRow = 0;
        FillNValueRows(1, y, s, x, &rows[0], true);
    }
    if (r0.NValueFlag != 0) {
        active[2] = active[3] = true;
        if (firstRow < 0) firstRow = 2;
        // L is written once per node: on the x rows when they exist, otherwise on the y rows.
        FillNValueRows(0, x, s, y, &rows[2], firstRow == 2);
    }
    // A column with neither record flagged still gets two empty rows, so its storey and line
    // labels appear in the table.
    if (firstRow < 0) {
        active[0] = active[1] = true;
        firstRow = 0;
    }
    const int lastRow = active[3] ? 3 : 1;
    eng::OutputHeading(frame[kNvSeparator]);
    core::ReplaceBytesAt(rows[firstRow], 3, StoreyMark(s));
    core::ReplaceBytesAt(rows[firstRow], 7, LineLabel(0, x));
    core::ReplaceBytesAt(rows[firstRow + 1], 7, LineLabel(1, y));
    // Head and base go on the first and last printed rows, which are 0 and 3 when both directions
    // are shown. The direction 0 record supplies the hardware even if only x rows are printed.
    // With carried pull-out the total table shows it instead.
    if (set.ShowHardwareInPullOutTable != 0 && t.PullOutCarried == 0)
        PutColumnHardware(r0, rows[firstRow], rows[lastRow], col.hardware);
    // The same cell then serves to mark a column in tension, in any direction or sense, that has
    // no column under it. The lowest storey is left out, which also keeps the lookup one storey
    // down within the storeys of the run.
    if (t.PullOutCarried != 0 && s > set.LowestStorey) {
        const bool tension =
            r1.Tension[0] > kNValueShownTension || r1.Tension[1] > kNValueShownTension ||
            r0.Tension[0] > kNValueShownTension || r0.Tension[1] > kNValueShownTension;
        if (tension && !ColumnBelowNode(s, x, y))
            core::ReplaceBytesAt(rows[firstRow], col.hardware, kPullOutThroughMark);
    }
    // Logged in file mode alone and whatever the hardware display setting says, so the message log
    // names a failing column even when the table has no hardware cell.
    if (core::app().PrintMode == 0 && (r0.HardwareStatus[0] != 0 || r0.HardwareStatus[1] != 0))
        LogHardwareError(s, x, y, r0);
    for (int row = 0; row <= 3; ++row) {
        if (!active[row]) continue;
        if (row == 2 && active[1]) eng::OutputHeading(frame[kNvInner]);
        eng::OutputHeading(rows[row]);
    }
}

// ---- carried pull-out

const LoadPathRecord* LoadPathAt(long index) {
    const auto& list = loadPaths().LoadPathList;
    // An index outside the list gives a null pointer, which is how WalkColumnLoadPaths recognises
    // the end of a chain.
    if (index < 0 || index > list.UpperBound()) return nullptr;
    return &list[index];
}

// The column of the storey's level at the node, or -1.
int32_t ColumnAtNode(int16_t s, int16_t x, int16_t y) {
    const auto& map = core::plan().ColumnNodeMap;
    const long qx = 4L * x, qy = 4L * y;
    if (map.Empty() || static_cast<std::size_t>(s) >= map.Extent(0) ||
        static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return -1;
    // A value that is not a counted column of this storey becomes -1, so any other result can
    // index ColumnTable[s] directly. As in the cell map, a grid step is four cells.
    const int16_t c = map(s, qx, qy);
    return c >= 0 && c <= 12999 && c < core::plan().ColumnCount[s] ? c : -1;
}

// Walks the load-path chain of the column of storey s at the node; `visit` sees each record.
// A damaged chain (a loop or an index outside the list) ends the walk.
template <class Visit>
void WalkColumnLoadPaths(int16_t s, int32_t column, Visit visit) {
    long index = core::plan().ColumnTable[s][column].LoadPathHead;
    // A sound chain cannot have more records than the list holds, so this many steps reach its
    // end. In a chain that loops, records are visited repeatedly until the limit stops the walk.
    // The column must be a valid index, as ColumnAtNode returns it.
    const long limit = static_cast<long>(loadPaths().LoadPathList.size());
    for (long steps = 0; steps < limit; ++steps) {
        const LoadPathRecord* r = LoadPathAt(index);
        if (r == nullptr) return;
        visit(*r);
        index = r->Next;
    }
}

// The record's value at the load kind; false for a source that has no place in the table.
bool CarriedValue(const LoadPathRecord& r, int16_t kind, float& value) {
    const auto k = static_cast<std::size_t>(kind);
    // What arrives from above is read from Loads, while the column's own pull-out and what it
    // hands on are read from UnitLoads. The kind, 1 to 4, is used as the index as it is.
    switch (r.SourceCode) {
        case load_source::kFromAbove:
            value = r.Loads[k];
            return true;
        case load_source::kHandedToColumn:
        case load_source::kHandedToSills:
        case kPullOutSource:
            value = r.UnitLoads[k];
            return true;
        default:
            return false;
    }
}

// A storey's block is printed when its column's chain carries something at the kind.
bool CarriedBlockShown(int16_t s, int32_t column, int16_t kind) {
    bool shown = false;
    WalkColumnLoadPaths(s, column, [&](const LoadPathRecord& r) {
        float v = 0;
        // An unknown source is reported here, when the block is chosen, and PrintCarriedBlock
        // later skips it silently. The return ends this record's visit, not the walk.
        if (!CarriedValue(r, kind, v)) {
            eng::ReportInternalError(691);
            return;
        }
        if (v > kNValueShownTension) shown = true;
    });
    return shown;
}

// Decides whether the table of a load kind is printed at all. Only records of the column's own
// pull-out count, and the search stops at the first column that has one above the threshold.
bool OwnPullOutSomewhere(int16_t kind) {
    const auto& set = nvalue().Settings;
    const auto k = static_cast<std::size_t>(kind);
    for (int16_t x = 1; x <= set.GridCount[0]; ++x)
        for (int16_t y = 1; y <= set.GridCount[1]; ++y)
            for (int16_t s = set.TopStorey; s >= set.LowestStorey; --s) {
                const int32_t c = ColumnAtNode(s, x, y);
                if (c < 0) continue;
                bool found = false;
                WalkColumnLoadPaths(s, c, [&](const LoadPathRecord& r) {
                    if (r.SourceCode == kPullOutSource && r.UnitLoads[k] > kNValueShownTension)
                        found = true;
                });
                if (found) return true;
            }
    return false;
}

// The load name in the 項目 cell: a long name cut to 14 bytes, a short one moved right by up
// to three blanks towards 7 characters.
std::string CarriedLoadName(const std::string& name) {
    const std::string shown = eng::EscapeMarkup(name);
    const int32_t chars = core::CharCount(shown);
    // The cell holds 14 bytes, or seven two-byte characters. A name of 5 characters gets 2 blanks
    // in front, one of 2 characters gets 3, and one of 7 gets none.
    if (chars > 7) return core::TruncateToBytes(shown, 14);
    return core::Blanks(std::min(3, 7 - chars)) + shown;
}

std::string NodeNames(const LoadPathRecord& r) {
    const auto& names = core::plan().GridNamesLeft;
    // The measures of these records hold the grid numbers of the other node, x in A and y in B. A
    // number outside the name table prints as blanks.
    return GridNameOf(names, 0, core::ToLong(r.MeasureA)) +
           GridNameOf(names, 1, core::ToLong(r.MeasureB));
}

float NodeLoadOrZero(const core::Table<float, 4>& table, int16_t kind, int16_t s, int16_t x,
                     int16_t y) {
    // A table that was not filled or is too small for the node counts as zero load. Kind and
    // storey are not tested and must already be in range.
    if (table.Empty() || static_cast<std::size_t>(x) >= table.Extent(2) ||
        static_cast<std::size_t>(y) >= table.Extent(3))
        return 0;
    return table(kind, s, x, y);
}

void PrintCarriedBlock(const std::vector<std::string>& frame, int16_t kind, int16_t s, int16_t x,
                       int16_t y, int32_t column, bool firstOfNode) {
    eng::OutputHeading(frame[firstOfNode ? kCpSeparator : kCpInner]);
    // Sorting into three lists fixes the printed order as own pull-out, received, handed on,
    // whatever the order of the chain.
    std::vector<std::string> own, received, passed;
    float ownPullOut = 0;
    WalkColumnLoadPaths(s, column, [&](const LoadPathRecord& r) {
        float v = 0;
        if (!CarriedValue(r, kind, v)) return;  // reported when the block was chosen
        std::string row = frame[kCpEmpty];
        if (r.SourceCode == kPullOutSource) {
            core::ReplaceBytesAt(row, 19, CarriedLoadName(r.Name));
            core::ReplaceBytesAt(row, 35, core::FormatKiloRight3(v, 8));
            ownPullOut = v;
            own.push_back(row);
        } else if (r.SourceCode == load_source::kFromAbove) {
            core::ReplaceBytesAt(row, 19, NodeNames(r) + "より");
            core::ReplaceBytesAt(row, 35, core::FormatKiloRight3(v, 8));
            received.push_back(row);
        } else {
            core::ReplaceBytesAt(row, 45, NodeNames(r) + "へ");
            core::ReplaceBytesAt(row, 59, core::FormatKiloRight3(v, 10));
            passed.push_back(row);
        }
    });
    std::vector<std::string> rows = own;
    rows.insert(rows.end(), received.begin(), received.end());
    rows.insert(rows.end(), passed.begin(), passed.end());
    // Keeps rows[0] valid for the names and the storey mark written below.
    if (rows.empty()) rows.push_back(frame[kCpEmpty]);
    const auto& plan = core::plan();
    if (firstOfNode) {
        core::ReplaceBytesAt(rows[0], 3, GridNameOf(plan.GridNamesLeft, 0, x));
        core::ReplaceBytesAt(rows[0], 8, GridNameOf(plan.GridNamesLeft, 1, y));
    }
    core::ReplaceBytesAt(rows[0], 15, StoreyMark(s));
    // The sums stand on the last received row: with one own and two received rows that is index 2.
    // With nothing received they go on the first row.
    const std::size_t sumRow = received.empty() ? 0 : own.size() + received.size() - 1;
    const auto& loads = takedown();
    const std::string tn2 =
        core::FormatKiloFit3OrEmpty(NodeLoadOrZero(loads.NodeLoadTable2, kind, s, x, y), 12);
    // The column's own pull-out has its place in the Tn column, so it is taken out of the node's
    // load here: a load of 5 with 2 of its own shows 3.
    const std::string sum = core::FormatKiloFit3OrEmpty(
        NodeLoadOrZero(loads.NodeLoadTable, kind, s, x, y) - ownPullOut, 10);
    if (!tn2.empty()) core::ReplaceBytesAt(rows[sumRow], 45, tn2);
    if (!sum.empty()) core::ReplaceBytesAt(rows[sumRow], 71, sum);
    for (const std::string& row : rows) eng::OutputHeading(row);
}

// The auto parameter lets one function copy frames of different lengths, here six and seven lines.
std::vector<std::string> FrameOf(const auto& frame) {
    return {frame.begin(), frame.end()};
}

}  // namespace

void PrintNValueTable(int16_t mode, std::vector<std::string>& lines, int16_t& lineCount,
                      int16_t& first, int16_t& headerEnd, int16_t& separator, int16_t& last) {
    // Built before the mode is looked at, so a caller that wants the frame alone also gets it cut
    // to the current storey count and settings.
    const std::vector<std::string> frame = NValueFrameLines();
    if (mode == kTableFrameOnly) {
        HandBackFrame(frame, lines, lineCount, first, headerEnd, separator, last, kNvSeparator);
        return;
    }
    const auto& t = nvalue();
    const auto& set = t.Settings;
    const auto& plan = core::plan();
    eng::CheckReportPageBreak();
    eng::FlushReportBlock();
    // These lines stand in for the H column that NValueFrameLines cuts out. They are printed from
    // the top storey down, and left out altogether unless the heights are flagged as given.
    if (t.AllHeightsGiven != 0) {
        for (int16_t s = set.TopStorey; s >= set.LowestStorey; --s)
            eng::EndReportLine(plan.StoreyNames[s] + "階高　" +
                               core::FormatFixedDecimals(set.StoreyHeights[s], 3) + " (m)");
    }
    eng::FlushReportBlock();
    eng::OutputTextRange(frame, 0, kNvSeparator, kNvSeparator, kNvBottom);
    // This table is ordered by storey first and node second. The two pull-out tables take a node
    // first and follow it downwards, as the forces do.
    for (int16_t s = set.TopStorey; s >= set.LowestStorey; --s)
        for (int16_t x = 1; x <= set.UsedGridExtent[0]; ++x)
            for (int16_t y = 1; y <= set.UsedGridExtent[1]; ++y)
                if (NodeHasColumn(s, x, y)) PrintNValueNode(frame, s, x, y);
    eng::OutputHeading(frame[kNvBottom]);
    eng::FlushReportBlock();
}

void PrintCarriedPullOutTable(int16_t kind, int16_t mode, std::vector<std::string>& lines,
                              int16_t& lineCount, int16_t& first, int16_t& headerEnd,
                              int16_t& separator, int16_t& last) {
    const std::vector<std::string> frame = FrameOf(kCarriedFrame);
    if (mode == kTableFrameOnly) {
        HandBackFrame(frame, lines, lineCount, first, headerEnd, separator, last, kCpSeparator);
        return;
    }
    // The kind is checked after the frame-only branch, so the layout can be had for any kind. A
    // kind without pull-out ends here, before a title or frame has been printed.
    if (kind < 1 || kind > 4 || !OwnPullOutSomewhere(kind)) return;
    const auto& set = nvalue().Settings;
    eng::CheckReportPageBreak();
    eng::EndReportLine("下階柱抜け分 " + LoadKindLabel(kind));
    eng::OutputTextRange(frame, 0, kCpSeparator, kCpSeparator, kCpBottom);
    for (int16_t x = 1; x <= set.GridCount[0]; ++x)
        for (int16_t y = 1; y <= set.GridCount[1]; ++y) {
            bool firstOfNode = true;
            for (int16_t s = set.TopStorey; s >= set.LowestStorey; --s) {
                const int32_t c = ColumnAtNode(s, x, y);
                if (c < 0 || !CarriedBlockShown(s, c, kind)) continue;
                PrintCarriedBlock(frame, kind, s, x, y, c, firstOfNode);
                // Cleared by a printed block, not by a skipped storey, so the node's names land on
                // the highest storey that is shown.
                firstOfNode = false;
            }
        }
    eng::OutputHeading(frame[kCpBottom]);
}

void PrintTotalPullOutTable(int16_t mode, std::vector<std::string>& lines, int16_t& lineCount,
                            int16_t& first, int16_t& headerEnd, int16_t& separator, int16_t& last) {
    const std::vector<std::string> frame = FrameOf(kTotalFrame);
    if (mode == kTableFrameOnly) {
        HandBackFrame(frame, lines, lineCount, first, headerEnd, separator, last, kTpSeparator);
        return;
    }
    const auto& set = nvalue().Settings;
    const auto& plan = core::plan();
    eng::CheckReportPageBreak();
    eng::FlushReportBlock();
    eng::EndReportLine("合計引き抜き力");
    eng::FlushReportBlock();
    eng::OutputTextRange(frame, 0, kTpSeparator, kTpSeparator, kTpBottom);
    for (int16_t x = 1; x <= set.GridCount[0]; ++x)
        for (int16_t y = 1; y <= set.GridCount[1]; ++y) {
            bool firstOfNode = true;
            for (int16_t s = set.TopStorey; s >= set.LowestStorey; --s) {
                // The loops run over the whole grid; nodes outside the range of the records drop
                // out here, before ColumnEnd is read.
                if (!NodeHasColumn(s, x, y)) continue;
                const ColumnEndRecord& r1 = ColumnEnd(1, y, s, x);
                const ColumnEndRecord& r0 = ColumnEnd(0, x, s, y);
                std::vector<std::string> rows;
                for (int row = 0; row <= 3; ++row) {
                    // Rows 0 and 1 take the x direction and rows 2 and 3 the y direction, with the
                    // remainder giving the sense: row 3 is y with sense 1.
                    const ColumnEndRecord& r = row < 2 ? r1 : r0;
                    const auto c = static_cast<std::size_t>(row % 2);
                    // Written as a negated comparison, so a total that is not a number is skipped
                    // too. The total is read from the record and not added up from the two cells
                    // before it.
                    if (!(r.TotalTension[c] > kNValueShownTension)) continue;
                    std::string line = frame[kTpEmpty];
                    core::ReplaceBytesAt(line, 19,
                                         (row < 2 ? "x " : "y ") +
                                             LoadArrow(row < 2 ? 0 : 1, static_cast<int16_t>(c)));
                    core::ReplaceBytesAt(line, 25, core::FormatPositiveKiloFit3(r.Tension[c], 12));
                    core::ReplaceBytesAt(line, 39,
                                         core::FormatPositiveKiloFit3(r.CarriedTension[c], 12));
                    core::ReplaceBytesAt(line, 53,
                                         core::FormatPositiveKiloFit3(r.TotalTension[c], 12));
                    rows.push_back(line);
                }
                while (rows.size() < 2) rows.push_back(frame[kTpEmpty]);
                // The rows have been filled up to at least two, so head and base never share a
                // row, even for a column without any force.
                if (set.ShowHardwareInPullOutTable != 0)
                    PutColumnHardware(r0, rows.front(), rows.back(), 67);
                if (firstOfNode) {
                    eng::OutputHeading(frame[kTpSeparator]);
                    core::ReplaceBytesAt(rows[0], 3, GridNameOf(plan.GridNamesLeft, 0, x));
                    core::ReplaceBytesAt(rows[0], 8, GridNameOf(plan.GridNamesLeft, 1, y));
                } else {
                    eng::OutputHeading(frame[kTpInner]);
                }
                firstOfNode = false;
                core::ReplaceBytesAt(rows[0], 15, StoreyMark(s));
                for (const std::string& row : rows) eng::OutputHeading(row);
            }
        }
    eng::OutputHeading(frame[kTpBottom]);
}

}  // namespace calc
