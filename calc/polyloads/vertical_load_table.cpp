/*
 * Prints the vertical load tables of design beams, columns and sills, level by level. A member's
 * load lines form a linked list in polyLoads(); FormatLoadLineRows walks it and writes item,
 * formula and loads into copies of an empty frame line, while PrintVerticalLoadTable adds the
 * member's number and grid names and outputs the block. The sums of the members' total lines
 * gather in one VerticalLoadSums per table, for the closing row that some tables have. Sills are
 * numbered separately from their beam table entries, so that lines handing load to a sill show the
 * number the sill has in its own table.
 */
#include "calc/polyloads/vertical_load_table.h"

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/member_load_lines.h"
#include "core/general_prep.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;
namespace line = load_line;

// Frame lines of the table, 106 bytes each.
enum VerticalLoadFrame { kVlTop, kVlHeader1, kVlHeader2, kVlSeparator, kVlEmpty, kVlBottom };

// Indexed by VerticalLoadFrame, so the strings must stay in the order of that enum. The lines are
// built once and shared; rows are made from copies of them.
const std::vector<std::string>& VerticalLoadFrameLines() {
    static const std::vector<std::string> frame = {
        "┌──┬─────┬─────────┬────────────┬────┬────┬────┬────┐",
        "│番号│   符号   │       項目       │  固定荷重×長さ・面積  │   Ｇ   │   Ｐ   │  Ｐe   │   "
        "Ｓ   │",
        "│    │          │                  │          (kN)          │  (kN)  │  (kN)  │  (kN)  │  "
        "(kN)  │",
        "├──┼─────┼─────────┼────────────┼────┼────┼────┼────┤",
        "│    │          │                  │                        │        │        │        │  "
        "      │",
        "└──┴─────┴─────────┴────────────┴────┴────┴────┴────┘"};
    return frame;
}

// Byte columns (from 1) and widths of the cells.
constexpr int32_t kVlNumberAt = 3;
constexpr int32_t kVlNumberWidth = 4;
// The two grid names share one cell, bytes 9 to 18, five bytes apiece.
constexpr int32_t kVlName1At = 9;
constexpr int32_t kVlName2At = 14;
constexpr int32_t kVlItemAt = 21;
constexpr int32_t kVlLabelWidth = 18;
constexpr int32_t kVlFormulaAt = 41;
constexpr int32_t kVlFormulaWidth = 24;
// Columns for G, P, Pe and S in that order, 10 bytes apart: 8 for the figure and 2 for the border.
// The last cell ends at byte 104, and its border fills 105 and 106.
constexpr std::array<int32_t, 4> kVlLoadAt = {67, 77, 87, 97};
constexpr int32_t kVlLoadWidth = 8;
constexpr int32_t kVlOtherNameWidth = 16;
// Blanks a short label gets in front, at most.
constexpr int kVlLabelIndentMax = 3;

// Kind codes of the floor lines.
constexpr int16_t kVlFloor = 1024;
constexpr int16_t kVlRoof = 512;
// The roof and ceiling codes added together: 512 + 256.
constexpr int16_t kVlRoofWithCeiling = 768;
constexpr int16_t kVlCeiling = 256;
constexpr int16_t kVlFirstOtherKind = 4096;
constexpr int kVlOtherKinds = 14;

const std::string& GridNameLeft(int16_t direction, int16_t k) {
    return core::plan().GridNamesLeft(direction, k);
}

// The label of a point or line load fitted to 18 bytes: cut when longer, else up to three
// blanks in front while shorter.
std::string FittedLabel(const std::string& label) {
    // A 10-byte label gets three blanks, a 16-byte one gets two and stops at 18, and one of
    // exactly 18 bytes is left as it is.
    std::string text = eng::EscapeMarkup(label);
    if (core::ByteLength(text) > kVlLabelWidth) return core::TruncateToBytes(text, kVlLabelWidth);
    for (int i = 0; i < kVlLabelIndentMax && core::ByteLength(text) < kVlLabelWidth; ++i)
        text = " " + text;
    return text;
}

std::string Decimals3(float v) {
    return core::FormatFixedDecimals(v, 3);
}

// The formula column of floor and wall lines.
std::string FormulaText(const MemberLoadLine& l) {
    // Newtons to kilonewtons, to agree with the load columns. A floor with a unit load of 350 and
    // an area of 12.5 reads "0.350 × 12.500"; a wall has length and height as separate factors
    // instead of the area.
    const float unit = l.UnitLoad / 1000.0f;
    if (l.LineKind == line::kFloor)
        return core::LeftAlignBytes(Decimals3(unit) + " × " + Decimals3(l.Area), kVlFormulaWidth);
    return core::LeftAlignBytes(
        Decimals3(unit) + " × " + Decimals3(l.Length) + " × " + Decimals3(l.Height),
        kVlFormulaWidth);
}

// The item column of a floor line by its kind code; empty for a code of no listed kind.
std::string FloorItemText(int16_t code) {
    if (code == kVlFloor) return "   床";
    if (code == kVlRoof || code == kVlRoofWithCeiling) return "   屋根";
    if (code == kVlCeiling) return "  天井";
    // The other dead loads have codes 8 apart, from 4096 to 4200, and entry 0 of the list is not
    // used. Code 4112 gives offset 16 and so entry 3; a code between two steps, such as 4100,
    // falls through to the empty text.
    const int offset = code - kVlFirstOtherKind;
    if (offset >= 0 && offset % 8 == 0 && offset / 8 < kVlOtherKinds) {
        const auto& others = core::generalPrep().OtherDeadLoads;
        return core::CenterBytes(
            eng::EscapeMarkup(others.at(static_cast<std::size_t>(offset / 8 + 1)).Name),
            kVlOtherNameWidth);
    }
    return {};
}

std::string LoadCell(double newtons) {
    return core::FormatKiloRight3(static_cast<float>(newtons), kVlLoadWidth);
}

// The member text of a hand-over line, number and suffix included.
std::string HandOverText(const LoadLineItem& item) {
    // The number is padded to four bytes, so the suffixes line up below one another for names of
    // equal length.
    return item.Text + core::RightAlignBytes(std::to_string(item.Number), kVlNumberWidth) +
           item.Suffix;
}

}  // namespace

std::string StoreyNameOfLevel(int16_t level, int16_t offset) {
    // Levels above 4 repeat the storeys, so level 5 stands for storey 1. The offset is added after
    // this folding: level 4 with offset 1 gives 5, which is out of range and returns an empty
    // name.
    const int storey = (level > 4 ? level - 4 : level) + offset;
    if (storey < 0 || storey > 4) return {};
    return core::plan().StoreyNames[storey];
}

std::string ColumnLevelName(int16_t level) {
    const auto& plan = core::plan();
    const std::string storey = eng::EscapeMarkup(StoreyNameOfLevel(level));
    // Levels above the top storey, and the one just below the lowest, hold short posts (束) instead
    // of storey columns (柱). With storeys 1 to 2, levels 1 and 2 are columns while 0 and 3 are
    // posts. PrintVerticalLoadTable repeats this test and has to agree with it.
    if (level > plan.TopStorey || level == plan.LowestStorey - 1) return storey + "束";
    return storey + "柱";
}

std::vector<int16_t> BuildSillNumbers() {
    const auto& plan = core::plan();
    const int level = plan.LowestStorey - 1;
    std::vector<int16_t> numbers;
    if (level < 0 || level > 8) return numbers;
    // One element per beam entry of the level below the lowest storey, -1 where the beam is not a
    // sill. Kinds sill, other, sill give 0, -1, 1. The numbers count from 0, and callers add 1 for
    // print.
    numbers.assign(static_cast<std::size_t>(std::max<int>(plan.BeamCount[level], 0)), -1);
    int16_t next = 0;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        if (plan.BeamTable[level][static_cast<long>(k)].Kind == core::beam_kind::kSill)
            numbers[k] = next++;
    return numbers;
}

int16_t SillNumberOf(const std::vector<int16_t>& sillNumbers, int32_t entry) {
    // -1 covers both an entry outside the list and a beam that is not a sill; with the 1 added by
    // LoadLineItemOf it prints as 0.
    if (entry < 0 || entry >= static_cast<int32_t>(sillNumbers.size())) return -1;
    return sillNumbers[static_cast<std::size_t>(entry)];
}

bool VerticalLoadTableEmpty(int16_t level, int16_t tableKind,
                            const std::vector<int16_t>& sillNumbers) {
    if (tableKind == load_table::kDesignBeams) return beamDesign().DesignBeamCount[level] <= 0;
    if (tableKind == load_table::kColumns) return core::plan().ColumnCount[level] <= 0;
    // Any other table kind is taken as sills. The level plays no part here, because the numbers
    // already belong to the sill level.
    for (int16_t n : sillNumbers)
        if (n >= 0) return false;
    return true;
}

bool LoadLineShowsAllLoads(int16_t lineKind) {
    // Wall lines and line loads show G alone; their P, Pe and S cells stay blank.
    return lineKind != line::kWallAbove && lineKind != line::kWallOn && lineKind != line::kLineLoad;
}

LoadLineItem LoadLineItemOf(int16_t level, const MemberLoadLine& l,
                            const std::vector<int16_t>& sillNumbers) {
    LoadLineItem item;
    const auto& d = driver();
    switch (l.LineKind) {
        case line::kFloor:
            item.Text = FloorItemText(l.SurfaceCode);
            break;
        case line::kWallAbove:
        case line::kWallOn:
            // A wall standing on the member belongs to the storey above, hence offset 1; the other
            // wall kind takes the name of the level itself. A nonzero surface code means an outer
            // wall, zero an inner one.
            item.Text =
                "   " +
                eng::EscapeMarkup(StoreyNameOfLevel(level, l.LineKind == line::kWallOn ? 1 : 0)) +
                (l.SurfaceCode != 0 ? "外壁" : "内壁");
            break;
        case line::kPointLoad:
        case line::kLineLoad:
            // Left unescaped here because FittedLabel escapes it; the names in the other cases are
            // escaped on the spot.
            item.Text = l.Name;
            break;
        case line::kColumnOn:
            item.Text = ColumnLevelName(l.OtherLevel);
            // Entries count from 0 and printed numbers from 1, which matches the k + 1 given to
            // the blocks of the table referred to.
            item.Number = l.OtherEntry + 1;
            item.Suffix = "より";
            break;
        case line::kBeamReaction:
            item.Text = eng::EscapeMarkup(d.BeamLevelFloorNames[l.OtherLevel]);
            item.Number = l.OtherEntry + 1;
            item.Suffix = "より";
            break;
        case line::kHandedOn:
        case line::kHandedOnEnd:
            item.Suffix = "へ";
            if (l.OtherKind == load_member::kColumn) {
                item.Text = ColumnLevelName(l.OtherLevel);
                item.Number = l.OtherEntry + 1;
            } else if (l.OtherKind == load_member::kDesignBeam) {
                item.Text = eng::EscapeMarkup(d.BeamLevelFloorNames[l.OtherLevel]);
                item.Number = l.OtherEntry + 1;
            } else {
                item.Text = "土台";
                // A sill's table entry is not its printed number, since other beams may lie
                // between the sills, so it goes through the sill numbers.
                item.Number = SillNumberOf(sillNumbers, l.OtherEntry) + 1;
            }
            break;
        case line::kTotal:
            item.Text = "   計";
            break;
        default:
            break;
    }
    return item;
}

void AddToLoadSums(const MemberLoadLine& l, VerticalLoadSums& sums) {
    // A member's total line already contains its other lines, so adding those too would count the
    // loads twice.
    if (l.LineKind != line::kTotal) return;
    const std::array<double, 4> values = {l.LoadG, l.LoadP, l.LoadPe, l.LoadS};
    // G is added unconditionally. P, Pe and S count only above kLoadLineShown, the same threshold
    // that decides whether their cells are filled.
    sums[0] += values[0];
    for (std::size_t i = 1; i < 4; ++i)
        if (values[i] > kLoadLineShown) sums[i] += values[i];
}

std::vector<std::string> FormatLoadLineRows(int16_t level, int32_t head,
                                            const std::vector<int16_t>& sillNumbers,
                                            VerticalLoadSums& sums) {
    const auto& frame = VerticalLoadFrameLines();
    const auto& lines = polyLoads().MemberLoadLines;
    std::vector<std::string> block;
    // Next links the lines by index and -1 ends the list, so a member with head -1 gives an empty
    // block. The caller's sums are added to, not reset, which means a member must be formatted
    // once per table.
    for (int32_t at = head; at != -1; at = lines[at].Next) {
        const MemberLoadLine& l = lines[at];
        // Starting from a full empty line keeps the borders in place; the texts then overwrite
        // bytes at fixed columns and must fit their cells.
        std::string row = frame[kVlEmpty];
        const LoadLineItem item = LoadLineItemOf(level, l, sillNumbers);
        switch (l.LineKind) {
            case line::kFloor:
            case line::kWallAbove:
            case line::kWallOn:
                if (!item.Text.empty()) core::ReplaceBytesAt(row, kVlItemAt, item.Text);
                core::ReplaceBytesAt(row, kVlFormulaAt, FormulaText(l));
                break;
            case line::kPointLoad:
            case line::kLineLoad:
                core::ReplaceBytesAt(row, kVlItemAt, FittedLabel(item.Text));
                break;
            case line::kColumnOn:
            case line::kBeamReaction:
            case line::kHandedOn:
            case line::kHandedOnEnd:
                core::ReplaceBytesAt(row, kVlItemAt, HandOverText(item));
                break;
            default:
                if (!item.Text.empty()) core::ReplaceBytesAt(row, kVlItemAt, item.Text);
                break;
        }
        // G is written for each line kind, even when it is zero.
        core::ReplaceBytesAt(row, kVlLoadAt[0], LoadCell(l.LoadG));
        const std::array<double, 4> values = {l.LoadG, l.LoadP, l.LoadPe, l.LoadS};
        if (LoadLineShowsAllLoads(l.LineKind)) {
            for (std::size_t i = 1; i < 4; ++i)
                if (values[i] > kLoadLineShown)
                    core::ReplaceBytesAt(row, kVlLoadAt[i], LoadCell(values[i]));
        }
        AddToLoadSums(l, sums);
        block.push_back(std::move(row));
    }
    return block;
}

void PrintVerticalLoadTable(int16_t level, int16_t tableKind) {
    const auto& plan = core::plan();
    const auto& frame = VerticalLoadFrameLines();
    VerticalLoadSums sums{};
    const std::vector<int16_t> sillNumbers = BuildSillNumbers();
    // Returns before any output, so a table without members leaves no title or frame behind.
    if (VerticalLoadTableEmpty(level, tableKind, sillNumbers)) return;

    eng::CheckReportPageBreak();
    if (tableKind == load_table::kDesignBeams) {
        eng::EndReportLine(eng::EscapeMarkup(driver().BeamLevelFloorNames[level]));
    } else if (tableKind == load_table::kColumns) {
        const std::string name = ColumnLevelName(level);
        // Storey columns get an entry in the contents, posts do not.
        const bool columns = !(level > plan.TopStorey || level == plan.LowestStorey - 1);
        if (columns) core::AddContentsEntry("       " + name, 0);
        eng::EndReportLine(name);
    } else {
        eng::EndReportLine("土台");
    }
    eng::OutputTextRange(frame, kVlTop, kVlSeparator, kVlSeparator, kVlBottom);

    // One member's block: its lines padded, the number and the grid names placed.
    auto outputBlock = [&](int32_t head, int32_t number, int16_t minLines, auto&& placeNames) {
        // A block opens with its own separator, so none is left over before the bottom line or the
        // total row.
        eng::OutputHeading(frame[kVlSeparator]);
        std::vector<std::string> block = FormatLoadLineRows(level, head, sillNumbers, sums);
        while (static_cast<int>(block.size()) < minLines) block.push_back(frame[kVlEmpty]);
        // Needs block[0], which minLines of at least 1 guarantees even for a member without load
        // lines. The padding must therefore come before this step and before placeNames.
        core::ReplaceBytesAt(block[0], kVlNumberAt,
                             core::RightAlignBytes(std::to_string(number), kVlNumberWidth));
        placeNames(block);
        for (const std::string& row : block) eng::OutputHeading(row);
    };
    // Beams and sills: the grid line they lie on, then the lines of their two ends.
    auto beamNames = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        // Writes to the first two rows, so blocks using it must ask for at least two lines. The
        // indices are captured by value because the returned lambda outlives the call that made
        // it.
        return [=](std::vector<std::string>& block) {
            std::string& first = block[0];
            std::string& second = block[1];
            if (x1 == x2) {
                core::ReplaceBytesAt(first, kVlName1At, eng::EscapeMarkup(GridNameLeft(0, x1)));
                core::ReplaceBytesAt(second, kVlName1At, eng::EscapeMarkup(GridNameLeft(1, y1)));
                core::ReplaceBytesAt(second, kVlName2At, eng::EscapeMarkup(GridNameLeft(1, y2)));
            } else if (y1 == y2) {
                core::ReplaceBytesAt(first, kVlName1At, eng::EscapeMarkup(GridNameLeft(1, y1)));
                core::ReplaceBytesAt(second, kVlName1At, eng::EscapeMarkup(GridNameLeft(0, x1)));
                core::ReplaceBytesAt(second, kVlName2At, eng::EscapeMarkup(GridNameLeft(0, x2)));
            } else {
                // A slanting member lies on no single grid line, so the first row gives the X and
                // Y names of its start and the second those of its end.
                core::ReplaceBytesAt(first, kVlName1At, eng::EscapeMarkup(GridNameLeft(0, x1)));
                core::ReplaceBytesAt(first, kVlName2At, eng::EscapeMarkup(GridNameLeft(1, y1)));
                core::ReplaceBytesAt(second, kVlName1At, eng::EscapeMarkup(GridNameLeft(0, x2)));
                core::ReplaceBytesAt(second, kVlName2At, eng::EscapeMarkup(GridNameLeft(1, y2)));
            }
        };
    };

    if (tableKind == load_table::kDesignBeams) {
        const auto& beams = beamDesign().DesignBeamTable[level];
        for (int k = 0; k < beamDesign().DesignBeamCount[level]; ++k) {
            const auto& b = beams[k];
            // Numbered by table position, the number that hand-over and reaction lines print for
            // this beam.
            outputBlock(b.MemberLoadHead, k + 1, 2, beamNames(b.StartX, b.StartY, b.EndX, b.EndY));
        }
    } else if (tableKind == load_table::kColumns) {
        const auto& columns = plan.ColumnTable[level];
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            const auto& c = columns[k];
            outputBlock(c.MemberLoadHead, k + 1, 1, [&](std::vector<std::string>& block) {
                core::ReplaceBytesAt(block[0], kVlName1At, eng::EscapeMarkup(GridNameLeft(0, c.X)));
                core::ReplaceBytesAt(block[0], kVlName2At, eng::EscapeMarkup(GridNameLeft(1, c.Y)));
            });
        }
    } else {
        const auto& beams = plan.BeamTable[level];
        int32_t count = 0;
        for (int k = 0; k < plan.BeamCount[level]; ++k) {
            const auto& b = beams[k];
            if (b.Kind != core::beam_kind::kSill) continue;
            // The count rises for sills alone and follows table order as BuildSillNumbers does; a
            // change to one order or filter must be made in the other.
            outputBlock(b.MemberLoadHead, ++count, 2,
                        beamNames(b.StartX, b.StartY, b.EndX, b.EndY));
        }
    }

    // The total row closes the sill table and the table of the posts on the same lowest level;
    // other beam and column tables end without one.
    if (tableKind == load_table::kSills ||
        (tableKind == load_table::kColumns && level == plan.LowestStorey - 1)) {
        eng::OutputHeading(frame[kVlSeparator]);
        std::string total = frame[kVlEmpty];
        core::ReplaceBytesAt(total, kVlNumberAt, "合計");
        // Unlike in the member rows, G is also left blank here when it does not exceed
        // kLoadLineShown.
        for (std::size_t i = 0; i < 4; ++i)
            if (sums[i] > kLoadLineShown)
                core::ReplaceBytesAt(total, kVlLoadAt[i], LoadCell(sums[i]));
        eng::OutputHeading(total);
    }
    eng::OutputHeading(frame[kVlBottom]);
}

void PrintVerticalLoadTables() {
    const auto& d = driver();
    for (int i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        PrintVerticalLoadTable(level, load_table::kDesignBeams);
        PrintVerticalLoadTable(level, load_table::kColumns);
        // Sills are printed for the level just below the lowest storey, the level BuildSillNumbers
        // reads. With lowest storey 1 that is level 0.
        if (core::plan().LowestStorey == level + 1)
            PrintVerticalLoadTable(level, load_table::kSills);
    }
}

}  // namespace calc
