// Section 3.5 of the report, the joint design: the uplift check of every column end with the
// tie-down hardware chosen for it (one table on the allowable-stress route; the column-base
// and the column-head tables on the wall-quantity route), and on paper the pull-out force
// plans of every storey.
#include <array>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report_engine/figure_legend.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// The lines of one uplift table layout and where its cells stand.
struct UpliftLayout {
    // The builders set the indices below by hand to match this order, so adding or removing a line
    // here shifts every index after it.
    std::vector<std::string> lines;  // top rule, head rows, separator, sub-separator, row, bottom
    int32_t headLast = 0;            // index of the last head row
    int32_t separator = 0, subSeparator = 0, row = 0, bottom = 0;
    // Must equal the room between two vertical rules of the row, 8 or 6 columns, because the
    // forces are formatted to this width and written in place.
    int numberWidth = 8;
    int hardwarePos = 85, hardwareWidth = 14;
};

// Cell positions count from 1, and a box character or kanji takes two columns: node 3-12, storey
// 15-16, direction 19-22, factor 25-28, N 31-38, VsB 41-48, TN 51-58, hardware from 85.
// UpliftForceRows and UpliftColumnEnd hold most of these as plain numbers, so a redrawn table
// needs changes there too.
UpliftLayout AllowableUpliftLayout() {
    UpliftLayout l;
    l.lines = {
        "┌─────┬─┬──┬──┬────┬────┬────┬─────┬─────┬───────┐",
        "│   符号   │階│方向│ B  │  N (kN)│ VsB(kN)│ TN (kN)│   N' (kN)│  TN' (kN)│     金物     │",
        "├─────┼─┼──┼──┼────┼────┼────┼─────┼─────┼───────┤",
        "│          ├─┼──┼──┼────┼────┼────┼─────┼─────┼───────┤",
        "│          │  │    │    │        │        │        │          │          │~Z ~Z           "
        "  │",
        "└─────┴─┴──┴──┴────┴────┴────┴─────┴─────┴───────┘",
    };
    l.headLast = 1;
    l.numberWidth = 8;
    l.hardwarePos = 85;
    l.hardwareWidth = 14;
    l.separator = 2;
    l.subSeparator = 3;
    l.row = 4;
    l.bottom = 5;
    return l;
}

// Shares columns 1 to 30 with the allowable-stress table; from there the force cells are 6 wide:
// VL at 31, the wind pair at 39 and 47, the earthquake pair at 55 and 63, and the hardware at
// 87-98.
UpliftLayout WallQuantityUpliftLayout() {
    UpliftLayout l;
    l.lines = {
        "┌─────┬─┬──┬──┬───┬───────┬───────┬───────┬──────┐",
        "│          │  │    │    │      │    風圧時    │    地震時    │              │            "
        "│",
        "│   符号   │階│方向│ β │  VL  ├───┬───┼───┬───┼───┬───┤    金物    │",
        "│          │  │    │    │      │ Vsw  │  VT  │ Vsk  │  VT  │ VL'  │ VT'  │            │",
        "│          │  │    │    │ (kN) │ (kN) │ (kN) │ (kN) │ (kN) │ (kN) │ (kN) │            │",
        "├─────┼─┼──┼──┼───┼───┼───┼───┼───┼───┼───┼──────┤",
        "│          ├─┼──┼──┼───┼───┼───┼───┼───┼───┼───┼──────┤",
        "│          │  │    │    │      │      │      │      │      │      │      │~Z ~Z           "
        "│",
        "└─────┴─┴──┴──┴───┴───┴───┴───┴───┴───┴───┴──────┘",
    };
    l.headLast = 4;
    l.numberWidth = 6;
    l.hardwarePos = 87;
    l.hardwareWidth = 12;
    l.separator = 5;
    l.subSeparator = 6;
    l.row = 7;
    l.bottom = 8;
    return l;
}

// Rows of the column-head table.
constexpr const char* kHeadUpliftLines[] = {
    "┌─────┬─┬──┬─────┬─────────┬─────────┬──────┬────┐",
    "│          │  │    │          │      風圧時      │      地震時      │            │        │",
    "│   符号   │階│方向│上階柱符号├────┬────┼────┬────┤   ΣVTmax  │  金物  │",
    "│          │  │    │          │   VT   │  ΣVT  │   VT   │  ΣVT  │            │        │",
    "│          │  │    │          │  (kN)  │  (kN)  │  (kN)  │  (kN)  │    (kN)    │        │",
    "├─────┼─┼──┼─────┼────┼────┼────┼────┼──────┼────┤",
    "│          ├─┼──┼─────┼────┼────┼────┼────┼──────┼────┤",
    "│          │  ├──┼─────┼────┼────┼────┼────┤            │        │",
    "│          │  │    │          │        │        │        │        │            │~Z ~Z       │",
    "└─────┴─┴──┴─────┴────┴────┴────┴────┴──────┴────┘",
};
// The cell starts at column 91 and its closing rule stands at 99, which leaves 8. The ~Z marks
// lengthen the row string but are not counted in the drawn width.
constexpr int kHeadHardwareWidth = 8;

// UpliftMessage fills the placeholders by position: the storey at 15-16 and the grid names at
// 20-24 and 26-30. Both messages must therefore keep the same opening up to there.
const char* const kUpliftErrorOverloaded =
    "    Error!    nn階 ?????,????? の柱の引抜き力は、入力された金物の耐力を上回っています。";
const char* const kUpliftErrorTooLarge =
    "    Error!    nn階 ?????,????? の柱の引抜き力が大きすぎます。";

// The range is also the bounds check for TieDownHardwareName, which reads entry code + 1: code -1
// gives entry 0 and code 9 gives entry 10.
bool HardwareShownByName(int16_t code) {
    return code >= -1 && code <= 9;
}

// "x →" ... "y ↓": loading direction 1 is X, 0 is Y.
std::string UpliftLabel(int direction, int sense) {
    // The sense is the last index of the force tables, 0 or 1. Each label fills the four columns
    // 19-22, the arrow counting as two.
    if (direction == 1) return sense == 0 ? "x →" : "x ←";
    return sense == 0 ? "y ↑" : "y ↓";
}

// The message of a column end with the storey and grid names put in.
std::string UpliftMessage(const char* base, int16_t storey, int16_t x, int16_t y,
                          const std::string& suffix) {
    const core::Plan& plan = core::plan();
    std::string text = base;
    // The suffix is appended only after the three replacements, so it cannot shift the positions
    // they rely on.
    core::ReplaceBytesAt(text, 15, plan.StoreyMarks[storey]);
    core::ReplaceBytesAt(text, 20, plan.GridNamesRight(0, x));
    core::ReplaceBytesAt(text, 26, plan.GridNamesRight(1, y));
    return text + suffix;
}

void LogUplift(const std::string& text) {
    core::AddCalcMessage(text, -1, -1, -1, -1, -1, -1);
}

// "~Z" + the name cut to the cell + "~Z"; a blank for an empty name.
std::string HardwareCell(int16_t code, int width) {
    // The result goes over the "~Z ~Z" already in the row. An empty name would give only four
    // characters and leave the last Z of the old mark behind, hence the single blank.
    std::string name = core::Trim(core::LeftAlignBytes(TieDownHardwareName(code), width));
    if (name.empty()) name = " ";
    return "~Z" + name + "~Z";
}

std::string GridLeft(int direction, long line) {
    const core::Plan& plan = core::plan();
    // A number outside the grid names gives five blanks, the width of a name, so the other half of
    // the node cell keeps its place.
    if (line < 0 || line > plan.GridCapacity) return core::Blanks(5);
    return eng::EscapeMarkup(plan.GridNamesLeft(direction, line));
}

// Index order is quantity, direction (1 X, 0 Y), storey, x, y, sense. It stays x before y for both
// directions, unlike NodeWallForces, where the two swap.
float Kn(const core::Table<float, 6>& table, int a, int d, int s, int x, int y, int n) {
    return core::ValueOrZero(table, a, d, s, x, y, n);
}

// The caption and the legend of the symbols above the uplift table.
void UpliftTableLegend(bool route, int16_t sectionCode) {
    eng::PutReportText(core::HexDigits(sectionCode));
    eng::PutReportText(" 浮上がりの検討");
    // Off the allowable-stress route this table covers the column base alone and the heads get a
    // table of their own, so the heading has to name the end.
    eng::EndReportLine(route ? "" : "（柱脚）");
    eng::EndReportLine();
    if (route) {
        for (const char* line :
             {"    TN =  Σ(Vsi × Bi) - N", "        N   : 耐力壁間の押えに有効な長期軸力の合計",
              "        Vs  : 耐力壁の回転によりおきる軸力の合計",
              "        B   : 浮上がりに対して建物全体が押さえこむ効果を考慮した係数",
              "              （出隅 : B = 0.8   出隅以外 : B = 0.5）", "    金物：上段は柱頭金物",
              "          下段は柱脚金物"})
            eng::EndReportLine(line);
    } else {
        eng::EndReportLine("    VT = Vs × β - VL");
        if (core::general().HeavySnowArea != 0) {
            eng::EndReportLine("        VLw : 耐力壁間の押えに有効な鉛直軸力の合計（長期）");
            eng::EndReportLine("        VLk : 耐力壁間の押えに有効な鉛直軸力の合計（短期積雪時）");
        } else {
            eng::EndReportLine("        VL  : 耐力壁間の押えに有効な長期軸力の合計");
        }
        for (const char* line :
             {"        Vsw : 風圧力による耐力壁の回転によりおきる軸力の合計",
              "        Vsk : 地震力による耐力壁の回転によりおきる軸力の合計",
              "        β  : 浮上がりに対して建物全体が押さえこむ効果を考慮した係数",
              "              （耐力壁線の外端部 β = 0.8  耐力壁線の内部 β = 0.5）"})
            eng::EndReportLine(line);
    }
    eng::EndReportLine();
    eng::FlushReportBlock();
}

// One column end of the uplift table: the node, the hardware code and verdict of the head (0)
// and the base (1), and the pull-out force of the node.
struct UpliftEnd {
    int16_t s = 0, x = 0, y = 0;
    int16_t headCode = 0, baseCode = 0;
    // A verdict of 0 raises nothing and 1 means that the pull-out force is too large. On the
    // allowable-stress route any other value counts as overloaded hardware; elsewhere only -2
    // does.
    int16_t headFlag = 0, baseFlag = 0;
    // Quantity 5 of NodeLoadTable. It is printed with its sign kept in the cell headed N or VL,
    // whereas the uplift forces are printed with the sign turned.
    float pullOut = 0;
};

// The force rows of a column end, direction X then Y, both senses of each; on the
// allowable-stress route only the senses with an uplift.
std::vector<std::string> UpliftForceRows(const UpliftLayout& l, bool route, const UpliftEnd& e) {
    const auto& trace = calc::traceTables();
    const auto& tie = calc::tieDown();
    const int w = l.numberWidth;
    const int16_t s = e.s, x = e.x, y = e.y;
    std::vector<std::string> rows;
    for (int direction : {1, 0}) {
        for (int n = 0; n <= 1; ++n) {
            // NodeWallForces and ColumnEndFactors are indexed by the grid line first and the place
            // along it second. For direction X the line is y and the place is x; for Y they swap.
            const int la = direction == 1 ? y : x;
            const int lb = direction == 1 ? x : y;
            const float vsb = core::ValueOrZero(trace.NodeWallForces, 5, direction, la, s, lb, n);
            // Uplift is negative here. With vsb -3.2 the row stays; with vsb 0 and pullOut 5 it is
            // dropped; with pullOut -1 all four rows stay, since pullOut belongs to the node and
            // not to one sense. Off this route no row is dropped, so four always come back.
            if (route && !(vsb < -0.0001f || e.pullOut < -0.0001f)) continue;
            std::string row = l.lines[static_cast<size_t>(l.row)];
            core::ReplaceBytesAt(row, 19, UpliftLabel(direction, n));
            // The factor has no sense index, so both rows of a direction show the same value.
            core::ReplaceBytesAt(
                row, 25,
                core::FormatRight1(core::ValueOrZero(trace.ColumnEndFactors, direction, la, s, lb),
                                   4));
            if (route) {
                // The sign is turned for print, so a stored -3.2 goes to the formatter as 3.2. TN
                // below comes from quantity 2 of ColumnUpliftForces.
                core::ReplaceBytesAt(row, 41, core::FormatKiloFit2(-vsb, w));
                core::ReplaceBytesAt(
                    row, 51,
                    core::FormatKiloFit2(-Kn(tie.ColumnUpliftForces, 2, direction, s, x, y, n), w));
            } else {
                // Quantity 0 is wind and 1 is earthquake, in NodeWallForces as in
                // ColumnUpliftForces; each force is paired with the uplift of the same index.
                const float vsw =
                    core::ValueOrZero(trace.NodeWallForces, 0, direction, la, s, lb, n);
                const float vsk =
                    core::ValueOrZero(trace.NodeWallForces, 1, direction, la, s, lb, n);
                core::ReplaceBytesAt(row, 39, core::FormatKiloFit2(-vsw, w));
                core::ReplaceBytesAt(
                    row, 47,
                    core::FormatKiloFit2(-Kn(tie.ColumnUpliftForces, 0, direction, s, x, y, n), w));
                core::ReplaceBytesAt(row, 55, core::FormatKiloFit2(-vsk, w));
                core::ReplaceBytesAt(
                    row, 63,
                    core::FormatKiloFit2(-Kn(tie.ColumnUpliftForces, 1, direction, s, x, y, n), w));
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// The hardware cell of one column end at byte `pos`: the NG mark (in the work files only)
// when its verdict is set, else the name of a hardware shown by name, cut to `width`.
void PutUpliftHardware(std::string& row, int pos, int width, int16_t flag, int16_t code) {
    // The verdict comes before the name. On paper a failed hardware shows neither mark nor name,
    // and the cell keeps the blank of the row template. A code outside the named range also leaves
    // it blank.
    if (flag != 0) {
        if (!text::IsPrinterRun()) core::ReplaceBytesAt(row, pos, eng::kNgMark);
    } else if (HardwareShownByName(code)) {
        core::ReplaceBytesAt(row, pos, HardwareCell(code, width));
    }
}

// The error lines of a column end, in the work files only; off the allowable-stress route
// only the base is judged here.
void LogUpliftErrors(bool route, const UpliftEnd& e) {
    if (text::IsPrinterRun()) return;
    const int16_t a = e.headFlag, b = e.baseFlag;
    if (route) {
        if (a != 0 || b != 0) {
            // Head and base share one message, and the graver text wins: a head verdict of -2 with
            // a base verdict of 1 gives the "too large" text with both ends in the suffix.
            const char* base = a == 1 || b == 1 ? kUpliftErrorTooLarge : kUpliftErrorOverloaded;
            const std::string suffix = a != 0 && b != 0 ? "（柱頭、柱脚）"
                                       : a != 0         ? "（柱頭）"
                                                        : "（柱脚）";
            LogUplift(UpliftMessage(base, e.s, e.x, e.y, suffix));
        }
    } else if (b == -2) {
        // The head verdict is not looked at on this route, because ColumnHeadUpliftTable logs it;
        // logging it here as well would double the message.
        LogUplift(UpliftMessage(kUpliftErrorOverloaded, e.s, e.x, e.y, "（柱脚）"));
    } else if (b == 1) {
        LogUplift(UpliftMessage(kUpliftErrorTooLarge, e.s, e.x, e.y, "（柱脚）"));
    }
}

// The rows of the column end at storey s of node (x, y) below their rule: the rule of the
// node before its first row (`started` false), else the storey sub-rule. A column end with no
// force row but with hardware gets one row for it.
void UpliftColumnEnd(const UpliftLayout& l, int16_t caseFlag, int16_t s, int16_t x, int16_t y,
                     bool& started) {
    const core::Plan& plan = core::plan();
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    const core::ColumnRecord& col = plan.ColumnTable[s][plan.ColumnNodeMap(s, 4 * x, 4 * y)];
    UpliftEnd e;
    e.s = s;
    e.x = x;
    e.y = y;
    // The last argument picks the end, 0 for the head and 1 for the base; caseFlag is passed on
    // unchanged to all four calls.
    e.headCode = calc::GetHardwareCode(s, x, y, caseFlag, 0);
    e.baseCode = calc::GetHardwareCode(s, x, y, caseFlag, 1);
    e.headFlag = calc::IsHardwareOverloaded(s, x, y, caseFlag, 0);
    e.baseFlag = calc::IsHardwareOverloaded(s, x, y, caseFlag, 1);
    e.pullOut = core::ValueOrZero(calc::takedown().NodeLoadTable, 5, s, x, y);

    std::vector<std::string> rows = UpliftForceRows(l, route, e);
    bool hardwareOnly = false;
    // Only the allowable-stress route can arrive here without rows, since the other one always
    // gets four. A stored hardware value of -1 does not earn a row.
    if (rows.empty() && (col.BaseHardware >= 0 || (route && col.HeadHardware >= 0))) {
        rows.push_back(l.lines[static_cast<size_t>(l.row)]);
        hardwareOnly = true;
    }
    if (!rows.empty()) {
        // The node force goes on the first row only, and a row made just for hardware leaves that
        // cell blank.
        if (!hardwareOnly)
            core::ReplaceBytesAt(rows.front(), 31, core::FormatKiloFit2(e.pullOut, l.numberWidth));
        // Set only when a row is really printed, so that if the top storey has none, the grid
        // names move down to the first storey that does.
        if (!started) {
            eng::OutputHeading(l.lines[static_cast<size_t>(l.separator)]);
            core::ReplaceBytesAt(rows.front(), 3, GridLeft(0, x));
            core::ReplaceBytesAt(rows.front(), 8, GridLeft(1, y));
            started = true;
        } else {
            eng::OutputHeading(l.lines[static_cast<size_t>(l.subSeparator)]);
        }
        core::ReplaceBytesAt(rows.front(), 15, plan.StoreyMarks[s]);
        // The head hardware goes on the first row and the base hardware on the last. With a single
        // row both would land in the same cell, so a blank second row is added.
        if (route && rows.size() == 1) rows.push_back(l.lines[static_cast<size_t>(l.row)]);
        if (core::general().ShowHardwareInUpliftTable != 0) {
            if (route)
                PutUpliftHardware(rows.front(), l.hardwarePos, l.hardwareWidth, e.headFlag,
                                  e.headCode);
            PutUpliftHardware(rows.back(), l.hardwarePos, l.hardwareWidth, e.baseFlag, e.baseCode);
        }
    }
    // Stands outside the row block on purpose of coverage: a column end that prints no row still
    // has its verdict logged.
    LogUpliftErrors(route, e);
    for (const std::string& row : rows) eng::OutputHeading(row);
}

}  // namespace

std::string TieDownHardwareName(int16_t code) {
    // Other codes give an empty string instead of reading outside the list of kinds.
    if (!HardwareShownByName(code)) return {};
    return eng::EscapeMarkup(
        core::general().TieDownHardwareKinds[static_cast<size_t>(code + 1)].Name);
}

void JointDesignReport(int16_t& sectionCode) {
    if (text::IsPrinterRun()) {
        // Leaving here keeps sectionCode as it was, so a section that is not printed uses up no
        // numbers. The work files ignore the print item.
        if (!text::PrintItemOn(35)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry(core::HexDigits(sectionCode) + " 接合部の設計", -1);
    eng::RegisterSummaryItemFirst(70);
    if (core::general().Routes.AllowableStressRoute != 0) {
        // Adding 16 raises the second hex digit from the right by one: 0x3500 would become 0x3510
        // and then 0x3520. The caller sees the change through the reference, one step on this
        // route and two on the other.
        sectionCode = static_cast<int16_t>(sectionCode + 16);
        UpliftTable(1, sectionCode);
    } else {
        sectionCode = static_cast<int16_t>(sectionCode + 16);
        UpliftTable(0, sectionCode);
        sectionCode = static_cast<int16_t>(sectionCode + 16);
        ColumnHeadUpliftTable(sectionCode);
    }
}

void UpliftTable(int16_t caseFlag, int16_t sectionCode) {
    const core::Plan& plan = core::plan();
    // The layout follows the route setting and not caseFlag, so the two must agree: 1 with the
    // allowable-stress route and 0 without it, as JointDesignReport passes them.
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    const UpliftLayout l = route ? AllowableUpliftLayout() : WallQuantityUpliftLayout();

    UpliftTableLegend(route, sectionCode);
    eng::OutputTextRange(l.lines, 0, l.headLast, l.separator, l.bottom);

    const core::ColumnNodes columns;
    // Every storey asked answered by the set: nodes without columns passed over.
    const bool held = columns.Holds(plan.TopStorey) && columns.Holds(plan.LowestStorey);
    for (int16_t x = 1; x <= plan.GridCount[0]; ++x) {
        for (int16_t y = 1; y <= plan.GridCount[1]; ++y) {
            if (held && columns.NoneAt(x, y)) continue;
            // Reset for each node and shared by its storeys, so the node rule and grid names come
            // once, above the highest storey that prints.
            bool started = false;
            for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
                // This test guards the unchecked column lookup in UpliftColumnEnd and must stay in
                // front of it.
                if (!columns.At(s, x, y)) continue;
                UpliftColumnEnd(l, caseFlag, s, x, y, started);
            }
        }
    }
    eng::OutputHeading(l.lines[static_cast<size_t>(l.bottom)]);
}

// Each column's load path chain is gathered into four row lists, by direction and sense, before
// anything is printed, because the table groups rows by direction while the chain is ordered by
// record.
void ColumnHeadUpliftTable(int16_t sectionCode) {
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    const bool file = !text::IsPrinterRun();
    const auto& list = calc::loadPaths().LoadPathList;
    const auto& tie = calc::tieDown();
    const auto& t = kHeadUpliftLines;

    eng::CheckReportPageBreak();
    eng::PutReportText(core::HexDigits(sectionCode));
    eng::EndReportLine(" 浮上がりの検討（柱頭）");
    eng::EndReportLine();
    eng::FlushReportBlock();
    eng::OutputTextRange(t, 0, 4, 5, 9);

    const core::ColumnNodes columns;
    // Every storey asked answered by the set: nodes without columns passed over.
    const bool held = columns.Holds(plan.TopStorey) && columns.Holds(plan.LowestStorey);
    for (int16_t x = 1; x <= plan.GridCount[0]; ++x) {
        for (int16_t y = 1; y <= plan.GridCount[1]; ++y) {
            if (held && columns.NoneAt(x, y)) continue;
            bool started = false;
            for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
                if (!columns.At(s, x, y)) continue;
                const core::ColumnRecord& col =
                    plan.ColumnTable[s][plan.ColumnNodeMap(s, 4 * x, 4 * y)];
                // Lists per direction (0 X, 1 Y) and sense.
                std::array<std::array<std::vector<std::string>, 2>, 2> lists;
                // The chain is linked by index through Next and ends at -1. Each uplift record
                // adds one row to every one of the four lists, so two records give eight rows.
                for (int32_t v = col.LoadPathHead; v != -1; v = list[v].Next) {
                    const calc::LoadPathRecord& r = list[v];
                    if (r.SourceCode != calc::kUpliftSource) continue;
                    for (int i = 0; i <= 1; ++i) {
                        for (int dir = 0; dir <= 1; ++dir) {
                            // For uplift records Loads holds the X forces and UnitLoads the Y
                            // forces. Within either, sense 0 uses entries 0 (wind) and 1
                            // (earthquake), and sense 1 uses entries 2 and 3.
                            const calc::SixLoads& values = dir == 0 ? r.Loads : r.UnitLoads;
                            const int index = dir == 0 ? 1 : 0;  // the tables' direction: 1 X, 0 Y
                            std::string row = t[8];
                            // In an uplift record the two measures carry the grid lines of the
                            // upper column, shown in columns 25-29 and 30-34.
                            core::ReplaceBytesAt(row, 25, GridLeft(0, core::ToLong(r.MeasureA)));
                            core::ReplaceBytesAt(row, 30, GridLeft(1, core::ToLong(r.MeasureB)));
                            core::ReplaceBytesAt(
                                row, 37,
                                core::FormatKiloFit2(-values[static_cast<size_t>(2 * i)], 8));
                            core::ReplaceBytesAt(
                                row, 57,
                                core::FormatKiloFit2(-values[static_cast<size_t>(2 * i + 1)], 8));
                            auto& target = lists[static_cast<size_t>(dir)][static_cast<size_t>(i)];
                            // The sums belong to the whole group and go on its first row only, so
                            // this test has to run before the row is added.
                            if (target.empty()) {
                                core::ReplaceBytesAt(
                                    row, 47,
                                    core::FormatKiloFit2(
                                        -Kn(tie.CarriedUpliftForces, 0, index, s, x, y, i), 8));
                                core::ReplaceBytesAt(
                                    row, 67,
                                    core::FormatKiloFit2(
                                        -Kn(tie.CarriedUpliftForces, 1, index, s, x, y, i), 8));
                            }
                            target.push_back(row);
                        }
                    }
                }
                const int16_t u = calc::GetHardwareCode(s, x, y, 0, 0);
                const int16_t c = calc::IsHardwareOverloaded(s, x, y, 0, 0);
                const float force = core::ValueOrZero(tie.HardwareForceTable, 0, 0, s, x, y);

                bool firstOfStorey = true;
                // Prints the rule that belongs above a row: the node rule once per node, the
                // storey rule at later storeys, and none within a storey. It reads firstOfStorey,
                // so that flag may be cleared only after the call.
                auto before = [&](std::string& row) {
                    if (!started) {
                        eng::OutputHeading(t[5]);
                        core::ReplaceBytesAt(row, 3, GridLeft(0, x));
                        core::ReplaceBytesAt(row, 8, GridLeft(1, y));
                        started = true;
                    } else if (firstOfStorey) {
                        eng::OutputHeading(t[6]);
                    }
                };
                bool anyRow = false;
                for (int dir = 0; dir <= 1; ++dir) {
                    for (int i = 0; i <= 1; ++i) {
                        auto& rows = lists[static_cast<size_t>(dir)][static_cast<size_t>(i)];
                        for (size_t k = 0; k < rows.size(); ++k) {
                            std::string& row = rows[k];
                            if (k == 0)
                                core::ReplaceBytesAt(row, 19, UpliftLabel(dir == 0 ? 1 : 0, i));
                            before(row);
                            if (firstOfStorey) {
                                core::ReplaceBytesAt(row, 15, plan.StoreyMarks[s]);
                                // A force that is not negative is no uplift, and the cell stays
                                // blank.
                                if (force < 0)
                                    core::ReplaceBytesAt(row, 77, core::FormatKiloFit2(-force, 12));
                                if (g.ShowHardwareInUpliftTable != 0)
                                    PutUpliftHardware(row, 91, kHeadHardwareWidth, c, u);
                                firstOfStorey = false;
                            }
                            eng::OutputHeading(row);
                            anyRow = true;
                        }
                        const bool xHas = !lists[0][static_cast<size_t>(i)].empty();
                        const bool yHas = !lists[1][static_cast<size_t>(i)].empty();
                        // The light rule separates the four groups: it follows X sense 0, X sense
                        // 1 and Y sense 0, but not the last group, where the next storey, node or
                        // bottom rule follows.
                        if (xHas && yHas && (dir == 0 || i == 0)) eng::OutputHeading(t[7]);
                    }
                }
                if (file) {
                    if (c == -2)
                        LogUplift(UpliftMessage(kUpliftErrorOverloaded, s, x, y, "（柱頭）"));
                    if (c == 1) LogUplift(UpliftMessage(kUpliftErrorTooLarge, s, x, y, "（柱頭）"));
                }
                // Without uplift from above the column still gets one row if it has a hardware
                // code from 0 up to below kNone, or code -1 together with an uplift force.
                if (!anyRow &&
                    ((u >= 0 && u < calc::tie_down_code::kNone) || (u == -1 && force < 0))) {
                    std::string row = t[8];
                    before(row);
                    core::ReplaceBytesAt(row, 15, plan.StoreyMarks[s]);
                    if (HardwareShownByName(u))
                        core::ReplaceBytesAt(row, 91, HardwareCell(u, kHeadHardwareWidth));
                    core::ReplaceBytesAt(row, 77, core::FormatKiloFit2(-force, 12));
                    eng::OutputHeading(row);
                }
            }
        }
    }
    eng::OutputHeading(t[9]);
}

void PullOutForceFigures() {
    // The figures exist on paper only, and both tests come before the diagram page is closed, so a
    // skipped item leaves that page alone.
    if (!text::IsPrinterRun()) return;
    if (!text::PrintItemOn(36)) return;
    diagramProgramHooks().CloseDiagramPage();
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    const core::Plan& plan = core::plan();
    const ChapterThreeFigureHooks& services = chapterThreeFigureHooks();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        // Every storey gets two plans, the column heads as kind 32 and then the bases as kind 33,
        // each with its own page check, title and legend.
        for (const auto& [title, kind] : {std::pair<const char*, int16_t>{"柱頭引き抜き力", 32},
                                          std::pair<const char*, int16_t>{"柱脚引き抜き力", 33}}) {
            eng::CheckReportPageBreak();
            eng::EndReportLine(std::string(title) + "（kN）");
            eng::ForceFigureLegend(s, 0, -1, -1);
            services.DrawForcePlan(s, kind, 0, -1, -1, -1);
        }
    }
}

}  // namespace report
