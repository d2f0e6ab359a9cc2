// The end of sub-section 3.1.2: the list of the columns' vertical axial forces with its CSV
// export, and on paper the axial-force figures with their titles and legends.
#include <array>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/loads/load_takedown.h"
#include "core/csv_field.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/summary_data.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report/chapter3_tables.h"
#include "report/chapter_text.h"
#include "report_engine/figure_legend.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Widths are in bytes, without the borders. They must agree with the heading texts below and with
// the fixed cell positions in WriteAxialForceList.
std::vector<int> AxialListWidths(bool heavySnow) {
    std::vector<int> widths = {10, 2, 10, 10, 10, 10, 10};
    if (heavySnow) widths.push_back(10);
    return widths;
}

// B0..B6 of the list.
std::vector<std::string> AxialListLines(bool heavySnow) {
    using namespace tables;
    const std::vector<int> widths = AxialListWidths(heavySnow);
    // The callers pick the lines by index: 0 top rule, 1 and 2 headings, 3 rule, 4 divider between
    // levels of one node, 5 empty row, 6 bottom rule. Both heading variants add exactly two lines,
    // which keeps these numbers valid.
    std::vector<std::string> lines{BoxRule(widths, "┌", "┬", "┐")};
    if (heavySnow) {
        lines.push_back(
            "│   符号   │階│  中長期  │  短  期  │  長  期  │ 積 雪 時 │ たわみ用 │引き抜き用│");
        lines.push_back(
            "│          │  │   (kN)   │   (kN)   │   (kN)   │   (kN)   │   (kN)   │   (kN)   │");
    } else {
        lines.push_back("│   符号   │階│  長  期  │  短  期  │ 積 雪 時 │ たわみ用 │引き抜き用│");
        lines.push_back("│          │  │   (kN)   │   (kN)   │   (kN)   │   (kN)   │   (kN)   │");
    }
    lines.push_back(BoxRule(widths, "├", "┼", "┤"));
    lines.push_back(BoxOpenDivider(widths, 1));
    lines.push_back(BoxEmptyRow(widths));
    lines.push_back(BoxRule(widths, "└", "┴", "┘"));
    return lines;
}

// Levels above the top storey are roofs, numbered from 4 up: with TopStorey 3, level 5 gives 1R.
// Levels 0 to 4 take the plan's storey mark, and what is left gives an empty label.
std::string AxialLevelLabel(int16_t level) {
    const core::Plan& plan = core::plan();
    if (level > plan.TopStorey) return core::FormatInteger(static_cast<int16_t>(level - 4)) + "R";
    return level >= 0 && level <= 4 ? plan.StoreyMarks[level] : std::string();
}

// Calls `row` for every column node and plane level at which a column or strut stands: X
// slowest, then Y, then the levels from the top down.
template <class F>
void ForEachColumnLevel(F&& row) {
    const core::Plan& plan = core::plan();
    const calc::DriverState& d = calc::driver();
    const core::ColumnNodes columns;
    bool held = true;  // every level asked answered by the set: nodes without columns passed over
    // One plane level that the set does not hold turns the shortcut off for the whole walk, and
    // the nodes are then asked level by level.
    for (int16_t i = 0; i < d.PlaneCount; ++i) held = held && columns.Holds(d.PlaneLevels[i]);
    for (int16_t x = 1; x <= plan.GridCount[0]; ++x)
        for (int16_t y = 1; y <= plan.GridCount[1]; ++y) {
            if (held && columns.NoneAt(x, y)) continue;
            // Starts anew at each node and is cleared after its first hit, so the caller knows
            // when to open a new group and print the grid names. A node without columns makes no
            // call.
            bool first = true;
            for (int16_t i = 0; i < d.PlaneCount; ++i) {
                const int16_t level = d.PlaneLevels[i];
                if (!columns.At(level, x, y)) continue;
                row(x, y, level, first);
                first = false;
            }
        }
}

}  // namespace

void WriteAxialForceList(int16_t listAlone) {
    const bool heavySnow = core::general().HeavySnowArea != 0;
    const std::vector<std::string> lines = AxialListLines(heavySnow);
    eng::CheckReportPageBreak();
    std::string title = reportRun().AxialForceSectionTitles[6];
    if (listAlone != 0) {
        // The title holds multi-byte characters, so the fifth one is found by splitting and then
        // replaced by its byte start and size. A title of fewer than five characters stays as it
        // is.
        const std::vector<core::TextChar> chars = core::SplitChars(title);
        if (chars.size() >= 5)
            title.replace(chars[4].start, chars[4].size, core::FormatInteger(listAlone));
    }
    core::AddContentsEntry(title, -1);
    eng::RegisterSummaryItemFirst(66);
    eng::OutputTextRange(lines, 0, 3, 3, 6);

    const calc::TakedownTables& t = calc::takedown();
    const std::string same = core::CenterBytes("←", 10);
    ForEachColumnLevel([&](int16_t x, int16_t y, int16_t level, bool first) {
        const core::Plan& plan = core::plan();
        std::string row = lines[5];
        // A node's first row gets a full rule above it and the names; its further rows get the
        // divider and leave the name cell blank.
        if (first) {
            eng::OutputHeading(lines[3]);
            // Positions count bytes from 1 and a border takes two, so the name cell starts at 3.
            // It is shared by the X name at 3 and the Y name at 8.
            core::ReplaceBytesAt(row, 3, eng::EscapeMarkup(plan.GridNamesLeft(0, x)));
            core::ReplaceBytesAt(row, 8, eng::EscapeMarkup(plan.GridNamesLeft(1, y)));
        } else {
            eng::OutputHeading(lines[4]);
        }
        core::ReplaceBytesAt(row, 15, AxialLevelLabel(level));
        // Each value cell is 10 bytes plus a 2-byte border, which gives the steps of 12: 19, 31,
        // 43 and so on. A changed width in AxialListWidths moves all positions to its right.
        auto cell = [&](int pos, int16_t loadCase) {
            core::ReplaceBytesAt(
                row, pos, core::FormatKiloRight3(t.NodeLoadTable(loadCase, level, x, y), 10));
        };
        cell(19, 0);
        if (heavySnow) {
            cell(31, 1);
            cell(43, 2);
            cell(55, 3);
            cell(67, 4);
            cell(79, 5);
        } else {
            // Outside heavy-snow areas the short-term and pull-out columns have no values of their
            // own; the arrow points to the column on the left, whose value applies.
            core::ReplaceBytesAt(row, 31, same);
            cell(43, 3);
            cell(55, 4);
            core::ReplaceBytesAt(row, 67, same);
        }
        eng::OutputHeading(row);
    });
    eng::OutputHeading(lines[6]);
}

void WriteAxialForceCsv(datafile::FileChannel& out) {
    out.WriteLine();
    out.WriteLine(core::CsvQuoted("柱の鉛直軸力一覧"));
    out.WriteLine();
    // The header starts with a comma because the first column is left empty; the empty first field
    // of each data row matches it.
    std::string header;
    for (const char* title :
         {"x", "y", "名称x", "名称y", "階(屋根は+10)", "中長期(kN)", "短  期(kN)", "長  期(kN)",
          "積 雪 時(kN)", "たわみ用(kN)", "引き抜き用(kN)", "外周(0=内内/1=内外/2=外外)"})
        header += "," + core::CsvQuoted(title);
    out.WriteLine(header);

    const calc::TakedownTables& t = calc::takedown();
    ForEachColumnLevel([&](int16_t x, int16_t y, int16_t level, bool) {
        const core::Plan& plan = core::plan();
        std::vector<std::string> fields;
        fields.emplace_back();
        fields.push_back(core::FormatInteger(x));
        fields.push_back(core::FormatInteger(y));
        fields.push_back(core::CsvQuoted(core::Trim(plan.GridNames(0, x))));
        fields.push_back(core::CsvQuoted(core::Trim(plan.GridNames(1, y))));
        // Roof levels are written as numbers here: the level the printed list labels 1R, level 5,
        // becomes 5 - 4 + 10 = 11. This keeps them apart from the storeys.
        fields.push_back(core::FormatInteger(
            level > plan.TopStorey ? static_cast<int16_t>(level - 4 + 10) : level));
        // All load cases are written with or without heavy snow, unlike the printed list. Their
        // number must match the six load titles of the header. The division turns N into kN.
        for (int16_t c = 0; c < calc::kVerticalLoadCases; ++c)
            fields.push_back(core::FormatRealTrimmed(t.NodeLoadTable(c, level, x, y) / 1000.0f));
        std::string outline;
        // ColumnTable is read only for levels from the lowest to the top storey; a roof row keeps
        // its outline field empty.
        if (level >= plan.LowestStorey && level <= plan.TopStorey) {
            const int16_t entry = plan.ColumnNodeMap(level, 4 * x, 4 * y);
            outline = core::FormatInteger(plan.ColumnTable[level][entry].OutlinePosition);
        }
        fields.push_back(outline);
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i)
            line += (i > 0 ? "," : "") + core::Trim(fields[i]);
        out.WriteLine(line);
    });
}

// ---- axial-force figures

void WriteAxialForceFigures() {
    if (!text::IsPrinterRun()) return;
    std::array<bool, 9> chosen{};
    bool any = false;
    // Item 20 + k selects row k of the table in use. The assignment comes before the || so that it
    // runs for all nine items.
    for (int k = 0; k < 9; ++k)
        any = (chosen[static_cast<size_t>(k)] = text::PrintItemOn(20 + k)) || any;
    if (!any) return;
    diagramProgramHooks().CloseDiagramPage();

    const core::Plan& plan = core::plan();
    const calc::DriverState& d = calc::driver();
    const ChapterThreeFigureHooks& s = chapterThreeFigureHooks();
    // The distribution plans have no item of their own: they go with the first figure's item and
    // come before it, one for each plane level.
    if (core::general().Routes.PolygonFloorDivision != 0 && chosen[0]) {
        for (int16_t i = 0; i < d.PlaneCount; ++i) {
            const int16_t level = d.PlaneLevels[i];
            eng::CheckReportPageBreak();
            eng::PutReportText(eng::FigureLevelLabel(level));
            eng::EndReportLine("分配図");
            s.DrawStoreyPlan(level, 12, 0, 0, -1);
        }
    }

    // LevelsAbove0 drops just level 0 from the plane levels. Storeys runs from the top storey down
    // to the lowest and takes in no roof level.
    enum class Loop { Levels, LevelsAbove0, Storeys };
    struct Row {
        const char* title;
        Loop loop;
        // Goes to the legend, while kind goes to the drawing; the two must be kept in step.
        int16_t form;
        int16_t kind;  // -1: the earthquake row
    };
    static const std::array<Row, 9> kHeavySnowRows = {{
        {"中長期鉛直軸力", Loop::Levels, 0, 0},
        {"短期鉛直軸力", Loop::LevelsAbove0, 0, 1},
        {"長期鉛直軸力", Loop::LevelsAbove0, 0, 2},
        {"積雪時鉛直軸力", Loop::LevelsAbove0, 0, 3},
        {"長期床梁たわみ用鉛直軸力", Loop::LevelsAbove0, 0, 4},
        {"引き抜き用鉛直軸力", Loop::LevelsAbove0, 0, 5},
        {"風圧時の水平力による軸力（最大値）", Loop::Storeys, 1, 8},
        {"", Loop::Storeys, 1, -1},
        {"許容耐力時の水平力による軸力（最大値）", Loop::Storeys, 1, 10},
    }};
    // The shorter table gives the same item another meaning: row 3, item 23, is the wind figure
    // here and the snow figure under heavy snow. Adding or moving a row shifts the items of those
    // after it.
    static const std::array<Row, 6> kOtherRows = {{
        {"長期鉛直軸力", Loop::Levels, 0, 0},
        {"積雪時鉛直軸力", Loop::LevelsAbove0, 0, 3},
        {"引き抜き用（長期床梁たわみ用）鉛直軸力", Loop::LevelsAbove0, 0, 4},
        {"風圧時の水平力による軸力（最大値）", Loop::Storeys, 1, 8},
        {"", Loop::Storeys, 1, -1},
        {"許容耐力時の水平力による軸力（最大値）", Loop::Storeys, 1, 10},
    }};
    const bool heavySnow = core::general().HeavySnowArea != 0;
    const Row* rows = heavySnow ? kHeavySnowRows.data() : kOtherRows.data();
    const size_t rowCount = heavySnow ? kHeavySnowRows.size() : kOtherRows.size();

    // Direction and sense are -1 for the vertical loads and for the maximum figures, which do not
    // belong to a single load direction.
    auto figure = [&s](const std::string& title, int16_t level, int16_t form, int16_t kind,
                       int16_t direction, int16_t sense) {
        eng::CheckReportPageBreak();
        eng::EndReportLine(title + "（kN）");
        eng::ForceFigureLegend(level, form, direction, sense);
        s.DrawForcePlan(level, kind, 0, -1, direction, sense);
    };
    for (size_t k = 0; k < rowCount; ++k) {
        if (!chosen[k]) continue;
        const Row& row = rows[k];
        std::vector<int16_t> levels;
        if (row.loop == Loop::Storeys) {
            for (int16_t storey = plan.TopStorey; storey >= plan.LowestStorey; --storey)
                levels.push_back(storey);
        } else {
            for (int16_t i = 0; i < d.PlaneCount; ++i)
                if (row.loop == Loop::Levels || d.PlaneLevels[i] != 0)
                    levels.push_back(d.PlaneLevels[i]);
        }
        for (int16_t level : levels) {
            if (row.kind >= 0) {
                figure(row.title, level, row.form, row.kind, -1, -1);
                continue;
            }
            // The earthquake row makes five figures a storey: two directions by two senses in form
            // 2, then the maximum in form 1. Two storeys give ten. Its title and form in the table
            // are not read.
            for (int16_t direction : {int16_t{1}, int16_t{0}})
                for (int16_t sense : {int16_t{0}, int16_t{1}})
                    figure("地震時の水平力による軸力", level, 2, 9, direction, sense);
            figure("地震時の水平力による軸力（最大値）", level, 1, 9, -1, -1);
        }
    }
}

}  // namespace report
