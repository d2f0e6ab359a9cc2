/*
 * Prints the report tables for the joints at brace tops and for the beam splices at columns, with
 * a legend of the hardware they name. A section function decides whether there is anything to
 * print, then goes from the top storey down and prints one table per storey. Rows are copies of
 * template lines into which values are written at fixed byte positions, so template widths and
 * positions must change together. Brace rows show results stored earlier in the horizontal data,
 * while splice rows compare a stored joint force with a hardware capacity here. Failed checks also
 * go to the diaphragm error list.
 */
#include "calc/floors/diaphragm_joint_tables.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_report_frame.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/brace_end_joints.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;
namespace fr = diaphragm_frame;

// Template lines of the brace-top table.
enum BraceLine {
    kBraceTop = 0,
    kBraceHead1 = 1,
    kBraceHead2 = 2,
    kBraceSeparator = 3,
    kBraceData1 = 4,
    kBraceBottom = 5,
    // The second data line stands after the bottom border because the values are indexes into the
    // template vector and must follow its push order.
    kBraceData2 = 6
};
// Template lines of the splice table.
enum SpliceLine {
    kSpliceTop = 0,
    kSpliceHead = 1,
    kSpliceSeparator = 2,
    kSpliceData = 3,
    kSpliceBottom = 4
};
// Differs from 0, which for kinds 0 and 1 means that hardware is required but missing.
constexpr int16_t kHardwareNotChosen = -999;
// Kinds 0 and 1 are rows of JointHardwareTable numbered from 1; this kind indexes HardwareList
// from 0.
constexpr int16_t kSpliceKind = 2;
// A capacity at or below this counts as none, and the splice fails whatever its force.
constexpr float kSpliceUsableTension = 0.0001f;
constexpr int kJointHardwareRows = 6;

// Builds the lines in the order of BraceLine. Byte positions count from 1 and each vertical bar
// takes two bytes, so the first column starts at 3, the second at 3 + 6 + 2 = 11, the third at 25
// and the fourth at 37.
std::vector<std::string> BraceJointTemplate() {
    const std::vector<int> widths = {6, 12, 10, 44, 10, 10};
    std::vector<std::string> lines;
    lines.push_back(fr::Border(widths, "┌", "┬", "┐"));
    lines.push_back(
        fr::Row({" 通り ", "    符号    ", " TN1 (kN) ",
                 "                   金物                     ", "  Ta(kN)  ", "   判定   "}));
    lines.push_back(fr::Row(
        {"      ", "            ", " TN2 (kN) ", core::Blanks(44), "          ", "          "}));
    lines.push_back(fr::Border(widths, "├", "┼", "┤"));
    // The ~Z~Z pairs reserve four bytes for control codes beyond the printed width. They push the
    // later columns right: the fifth starts at 37 + 48 + 2 = 87 and the sixth at 87 + 10 + 2 = 99.
    // Text written into these cells has to bring four bytes of codes itself, or the right border
    // shifts.
    lines.push_back(fr::Row({"      ", "     -      ", "          ", "~Z~Z" + core::Blanks(44),
                             "          ", "~Z~Z" + core::Blanks(10)}));
    lines.push_back(fr::Border(widths, "└", "┴", "┘"));
    lines.push_back(fr::Row(
        {"      ", "            ", "          ", core::Blanks(44), "          ", "          "}));
    return lines;
}

// Builds the lines in the order of SpliceLine. The hardware column has no control codes here, so
// Ta starts at 37 + 28 + 2 = 67 and the verdict at 79.
std::vector<std::string> SpliceCheckTemplate() {
    const std::vector<int> widths = {6, 12, 10, 28, 10, 22};
    std::vector<std::string> lines;
    lines.push_back(fr::Border(widths, "┌", "┬", "┐"));
    lines.push_back(fr::Row({" 通り ", "    符号    ", " TN1 (kN) ", "            金物            ",
                             "  Ta (kN) ", "    判定 TN1 / Ta     "}));
    lines.push_back(fr::Border(widths, "├", "┼", "┤"));
    lines.push_back(fr::Row({"      ", "     -      ", "          ", core::Blanks(28), "          ",
                             "~Z~Z" + core::Blanks(22)}));
    lines.push_back(fr::Border(widths, "└", "┴", "┘"));
    return lines;
}

// The label of a brace-top joint's hardware number (splice numbers counted from 1), or nothing
// when the number names no hardware of its kind.
std::optional<std::string> BraceHardwareLabel(int16_t kind, int16_t hw) {
    // Splice numbers arrive counted from 1 and go back to the list's count from 0, so 1 asks for
    // the label of list entry 0.
    if (kind == kSpliceKind) {
        if (hw < 1) return std::nullopt;
        return HardwareLabel(kSpliceKind, static_cast<int16_t>(hw - 1));
    }
    if (kind == 0 && hw < 1) return std::nullopt;
    return HardwareLabel(kind, hw);
}

// Prints one joint as a separator and two lines, TN1 above TN2. The separator comes first, so the
// table prints none after its heading and closes with the bottom border alone.
void PrintBraceJointRecord(const BraceEndJointRecord& r, const std::vector<std::string>& lines) {
    const int16_t s = r.Storey;
    // A frame line is named by the axis across it, so the line label uses the other direction and
    // the end label the record's own.
    const auto lineDirection = static_cast<int16_t>(1 - r.Direction);
    std::string first = lines[kBraceData1];
    std::string second = lines[kBraceData2];
    core::ReplaceBytesAt(first, 3, fr::LineLabelLeft(lineDirection, r.Line));
    // The end label goes before the dash for a positive side and after it otherwise.
    core::ReplaceBytesAt(first, r.Side > 0 ? 11 : 18, fr::LineLabelLeft(r.Direction, r.EndIndex));
    // A negligible TN1 leaves its cell blank, while TN2 is printed even when it is zero.
    if (r.TN1 > 0.0001f) core::ReplaceBytesAt(first, 25, core::FormatKiloRight3(r.TN1, 8));
    core::ReplaceBytesAt(second, 25, core::FormatKiloRight3(r.TN2, 8));
    if (r.AllowableForce > 0)
        core::ReplaceBytesAt(first, 87, core::FormatKiloRight3(r.AllowableForce, 8));
    const bool ng = eng::RatioCheckFails(r.CheckRatio);
    core::ReplaceBytesAt(first, 99, ng ? "    ~RNG~S" : "    ~ZOK~Z");
    std::string where = "     通り       -       （筋交い上端）";
    core::ReplaceBytesAt(where, 1, fr::LineLabelLeft(lineDirection, r.Line));
    core::ReplaceBytesAt(where, r.Side > 0 ? 11 : 19, fr::LineLabelLeft(r.Direction, r.EndIndex));
    const std::string head = driver().BeamLevelNames[s] + " " + where;
    std::string cell;
    if (r.Hardware == kHardwareNotChosen) {
        // No member design has chosen hardware for the joint yet.
        cell = "~Z~Z999";
    } else {
        // Splices are shifted by one so that 0 means missing for every kind: a stored splice 0
        // becomes 1 and is valid, a stored -1 becomes 0 and is reported as required.
        const int16_t hw =
            r.HardwareKind == kSpliceKind ? static_cast<int16_t>(r.Hardware + 1) : r.Hardware;
        const std::optional<std::string> label =
            hw == 0 ? std::nullopt : BraceHardwareLabel(r.HardwareKind, hw);
        // Missing hardware is tested before the ratio, so a joint adds at most one message to the
        // error list.
        if (!label) {
            cell = "~R金物が必要です~S";
            fr::AddDiaphragmError(head + "に金物が必要です。");
        } else if (!ng) {
            cell = "~Z~Z（" + *label + "）";
        } else {
            fr::AddDiaphragmError(head + "の耐力が不足しています。");
            cell = "~R（" + *label + "）~S";
        }
    }
    core::ReplaceBytesAt(first, 37, cell);
    eng::EndReportLine(lines[kBraceSeparator]);
    eng::EndReportLine(first);
    eng::EndReportLine(second);
}

// Joint-hardware table row (kind 0 beam-beam, 1 column-beam, entry 1..6) when it is named.
const core::JointHardware* NamedJointHardware(int kind, int entry) {
    // Only the entry is checked against the table; the kind must be 0 or 1. A row with a blank
    // name counts as absent.
    const auto& table = core::general().JointHardwareTable;
    if (entry < 0 || static_cast<std::size_t>(entry) >= table.size()) return nullptr;
    const core::JointHardware& row =
        table[static_cast<std::size_t>(entry)][static_cast<std::size_t>(kind)];
    return core::Trim(row.Name).empty() ? nullptr : &row;
}

// The storey's live columns with a splice on one of the four sides.
bool StoreyHasSplices(int16_t s) {
    const auto& plan = core::plan();
    if (s < 0 || s > 8) return false;
    for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[s][k];
        // The low four bits of JointSide are the four sides, so 15 tests them together.
        if (c.Deleted == 0 && (c.JointSide & 15) != 0) return true;
    }
    return false;
}

// JointForces of (storey, direction, grid interval), 0 where the check has no value.
float SpliceJointForce(int16_t s, int16_t direction, int interval) {
    const auto& f = diaphragmTables().JointForces;
    if (f.Empty() || s < 0 || interval < 0 || static_cast<std::size_t>(s) >= f.Extent(0) ||
        static_cast<std::size_t>(interval) >= f.Extent(2))
        return 0;
    return f(s, direction, interval);
}

// Prints the check of one side of a column. For a column at X 3, Y 5 and side 4, d is 0, t is 3
// and o is 5; the beam lies in interval 2, its force is read under direction 1, and label 3 goes
// after the dash.
void PrintSpliceRow(int16_t s, const core::ColumnRecord& c, int side,
                    const std::vector<std::string>& lines) {
    const auto& prep = core::generalPrep();
    // 1 right, 2 up, 4 left, 8 down.
    const auto d = static_cast<int16_t>(side == 2 || side == 8 ? 1 : 0);
    const bool positive = side == 1 || side == 2;
    const int16_t t = d == 0 ? c.X : c.Y;
    const int16_t o = d == 0 ? c.Y : c.X;
    const float tn1 = SpliceJointForce(s, static_cast<int16_t>(1 - d), positive ? t : t - 1);
    // JointKind counts from 1, so 0 gives entry -1, no label and a capacity of 0, which ends in
    // the failing branch even when the force is 0.
    const int entry = c.JointKind - 1;
    const bool known = entry >= 0 && static_cast<std::size_t>(entry) < prep.HardwareList.size() &&
                       HardwareLabel(kSpliceKind, static_cast<int16_t>(entry));
    const float ta = known ? prep.HardwareList[static_cast<std::size_t>(entry)].Tension : 0.0f;
    const float ratio = core::SafeDivide(tn1, ta);
    std::string row = lines[kSpliceData];
    core::ReplaceBytesAt(row, 3, fr::LineLabelLeft(static_cast<int16_t>(1 - d), o));
    core::ReplaceBytesAt(row, positive ? 11 : 18, fr::LineLabelLeft(d, t));
    core::ReplaceBytesAt(row, 25, core::FormatKiloRight3(tn1, 10));
    if (known)
        core::ReplaceBytesAt(
            row, 37, "（" + *HardwareLabel(kSpliceKind, static_cast<int16_t>(entry)) + "）");
    core::ReplaceBytesAt(row, 67, core::FormatKiloRight3(ta, 10));
    const std::string ratioText = core::FormatRight2(ratio, 5);
    // The verdict is the printed ratio's: a tension equal to the capacity (1.00) passes.
    if (ta > kSpliceUsableTension && tn1 <= ta) {
        core::ReplaceBytesAt(row, 79, ratioText + "~Z~Z ≦ 1.0 OK");
    } else {
        core::ReplaceBytesAt(row, 79, ratioText + " ＞ 1.0 " + eng::kNgMark);
        fr::AddDiaphragmError(core::LeftAlignBytes(fr::StoreyCaption(s), 12) +
                              fr::LineLabelRight(0, c.X) + "," + fr::LineLabelRight(1, c.Y) +
                              " の継ぎ手の耐力が不足しています。");
    }
    eng::EndReportLine(lines[kSpliceSeparator]);
    eng::EndReportLine(row);
}

}  // namespace

// Prints nothing without joint records. The legend comes before the tables because their rows show
// only hardware labels, not the names.
void PrintBraceJointSection() {
    const auto& h = horizontal();
    const auto& plan = core::plan();
    if (h.BraceEndJointCount <= 0) return;
    eng::CheckReportPageBreak();
    eng::EndReportLine("筋かい端部がとりつく通し柱と横架材の接合部");
    eng::EndReportLine("  TN1 : 水平構面外周横架材端部の必要引張耐力");
    // The text takes P0 from the constant, so the printed formula follows a change of its value.
    // TN2 itself is read from the records.
    eng::EndReportLine(
        "  TN2 : 圧縮筋かいの壁倍率 × Ｐ0(=" + core::FormatSingleFixed(kBraceJointBaseStrength, 0) +
        "N/m) × 筋かい壁の実長(m)");
    eng::EndReportLine();
    PrintHardwareLegend(0);
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) PrintBraceJointTable(s);
}

// Looks for a record of the storey first, so that a storey without joints gets no caption or empty
// frame.
void PrintBraceJointTable(int16_t s) {
    const auto& h = horizontal();
    bool any = false;
    for (int16_t k = 0; k < h.BraceEndJointCount && !any; ++k)
        any = h.BraceEndJoints[k].Storey == s;
    if (!any) return;
    const std::vector<std::string> lines = BraceJointTemplate();
    eng::FlushReportBlock();
    eng::EndReportLine(fr::StoreyCaption(s));
    for (int l : {kBraceTop, kBraceHead1, kBraceHead2})
        eng::EndReportLine(lines[static_cast<std::size_t>(l)]);
    for (int16_t k = 0; k < h.BraceEndJointCount; ++k)
        if (h.BraceEndJoints[k].Storey == s) PrintBraceJointRecord(h.BraceEndJoints[k], lines);
    eng::EndReportLine(lines[kBraceBottom]);
    eng::FlushReportBlock();
}

// Lists the hardware names for the kinds in use: those of the brace joint records for source 0,
// otherwise those at both ends of the design beams on levels 0 to 8. A used kind is listed with
// all its named or usable entries, not just the ones chosen.
void PrintHardwareLegend(int16_t source) {
    std::array<bool, 3> used{};
    if (source == 0) {
        const auto& h = horizontal();
        for (int16_t k = 0; k < h.BraceEndJointCount; ++k) {
            const int16_t kind = h.BraceEndJoints[k].HardwareKind;
            if (kind >= 0 && kind <= 2) used[static_cast<std::size_t>(kind)] = true;
        }
    } else {
        const auto& design = beamDesign();
        for (int level = 0; level <= 8; ++level)
            for (int16_t k = 0; k < design.DesignBeamCount[level]; ++k) {
                const DesignBeamRecord& r = design.DesignBeamTable[level][k];
                for (std::size_t e = 0; e < 2; ++e) {
                    const int16_t kind = r.EndHardwareTable[e];
                    const int16_t code = r.EndHardwareNumber[e];
                    // Number 0 is a real entry for splices but means no hardware for kinds 0 and
                    // 1. The test also keeps the kind within the three flags.
                    if ((kind == kSpliceKind && code >= 0) ||
                        ((kind == 0 || kind == 1) && code > 0))
                        used[static_cast<std::size_t>(kind)] = true;
                }
            }
    }
    eng::FlushReportBlock();
    bool headed = false;
    for (int kind = 0; kind <= 1; ++kind) {
        if (!used[static_cast<std::size_t>(kind)]) continue;
        bool named = false;
        for (int d = 1; d <= kJointHardwareRows && !named; ++d)
            named = NamedJointHardware(kind, d) != nullptr;
        // A kind without named rows is passed over before the heading, which is therefore printed
        // once, ahead of the first kind that has something to list.
        if (!named) continue;
        if (!headed) eng::EndReportLine("  金物");
        headed = true;
        for (int d = 1; d <= kJointHardwareRows; ++d) {
            const core::JointHardware* row = NamedJointHardware(kind, d);
            if (row == nullptr) continue;
            fr::PrintHardwareNameLines(
                HardwareLabel(static_cast<int16_t>(kind), static_cast<int16_t>(d)).value_or("　"),
                row->Name);
        }
        eng::EndReportLine();
    }
    if (used[kSpliceKind]) {
        const auto& prep = core::generalPrep();
        // Both ends of the range are included. A negative first index lists nothing, and the list
        // size bounds the loop as well.
        const int16_t first = prep.HardwareListUsableRange[0];
        const int16_t last = prep.HardwareListUsableRange[1];
        for (int16_t i = first;
             first >= 0 && i <= last && static_cast<std::size_t>(i) < prep.HardwareList.size(); ++i)
            fr::PrintHardwareNameLines(HardwareLabel(kSpliceKind, i).value_or("　"),
                                       prep.HardwareList[static_cast<std::size_t>(i)].Name);
        eng::EndReportLine();
    }
    eng::FlushReportBlock();
}

// Searches the storeys before printing the title, so a plan without splices leaves no trace in the
// report.
void PrintSpliceCheckSection() {
    const auto& plan = core::plan();
    bool any = false;
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey && !any; --s) any = StoreyHasSplices(s);
    if (!any) return;
    eng::EndReportLine("横架材継ぎ手の検定");
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s)
        if (StoreyHasSplices(s)) PrintSpliceCheckTable(s);
}

// Prints a row for each marked side of each live column, in the order right, up, left, down, so
// one column can take up to four rows.
void PrintSpliceCheckTable(int16_t s) {
    const auto& plan = core::plan();
    const std::vector<std::string> lines = SpliceCheckTemplate();
    eng::FlushReportBlock();
    eng::EndReportLine(fr::StoreyCaption(s));
    eng::EndReportLine(lines[kSpliceTop]);
    eng::EndReportLine(lines[kSpliceHead]);
    // The storey is tested inside the loop condition: outside 0 to 8 no column is read and only
    // the empty frame is printed.
    for (int16_t k = 0; s >= 0 && s <= 8 && k < plan.ColumnCount[s]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[s][k];
        if (c.Deleted != 0) continue;
        for (int side : {1, 2, 4, 8})
            if ((c.JointSide & side) != 0) PrintSpliceRow(s, c, side, lines);
    }
    eng::EndReportLine(lines[kSpliceBottom]);
    eng::FlushReportBlock();
}

}  // namespace calc
