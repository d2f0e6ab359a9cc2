// Section 1.4 of the report, first half: the assumed dead loads, the design load table and the
// tables of additional loads on columns and struts; and the section's driver.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// The design-load box table, 90 bytes: T0 top, T1 captions, T2 and T3 column heads, T4 row
// separator, T5 empty row, T6 bottom.
constexpr const char* kDesignLoadLines[] = {
    "┌───────┬───────────┬───────────┬───────────┐",
    "│              │                      │                      │                      │",
    "│              ├───┬───┬───┼───┬───┬───┼───┬───┬───┤",
    "│              │固  定│積  載│設  計│固  定│積  載│設  計│固  定│積  載│設  計│",
    "├───────┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│              │      │      │      │      │      │      │      │      │      │",
    "└───────┴───┴───┴───┴───┴───┴───┴───┴───┴───┘",
};
// The additional-loads table, 106 bytes: A0-A2 head, A3 row separator, A4 empty row, A5 bottom.
constexpr const char* kAdditionalLoadLines[] = {
    "┌──────┬────────────────────────┬────┬────┬────┬────┐",
    "│    符号    │                      項目                      │   Ｇ   │   Ｐ   │  Ｐe   │   "
    "Ｓ   │",
    "│            │                                                │  (kN)  │  (kN)  │  (kN)  │  "
    "(kN)  │",
    "├──────┼────────────────────────┼────┼────┼────┼────┤",
    "│            │                                                │        │        │        │    "
    "    │",
    "└──────┴────────────────────────┴────┴────┴────┴────┘",
};

// WriteDeadLoads looks for the exact bytes "m~A2~B" when it makes its summary copy, so a new
// spelling of the unit here needs the same change there.
constexpr char kUnitArea[] = " (N/m~A2~B)";

// Appends the build-up block of a dead load to the figure-text list: the title, one line per
// part, the rule and the sum line (which the caller ends).
void AddBuildUpBlock(const core::DeadLoadParts& r, const std::string& title, bool withName) {
    std::string head = title;
    if (withName && !r.Name.empty()) head += " : " + eng::EscapeMarkup(r.Name);
    eng::AddReportFigureRef(head);
    // Parts count from 1 and slot 0 is not read. The second bound keeps a PartCount larger than
    // the array from running past its end.
    for (int j = 1; j <= r.PartCount && j < static_cast<int>(r.PartNames.size()); ++j) {
        const float load = r.PartValues[static_cast<size_t>(j)];
        // A part with no positive load keeps its line but shows the name alone. Loads start after
        // 14 + 20 = 34 bytes, and the sum below lines up with them: 14 blanks, 2 bytes of "計" and
        // 18 blanks.
        eng::AddReportFigureRef(
            core::Blanks(14) +
            core::LeftAlignBytes(eng::EscapeMarkup(r.PartNames[static_cast<size_t>(j)]), 20) +
            (load > 0 ? core::FormatIntRight(load, 6) : std::string()));
    }
    eng::AddReportFigureRef("              ─────────────────");
    eng::AppendFigureText(core::Blanks(14) + "計" + core::Blanks(18) +
                          core::FormatIntRight(r.Total, 6) + kUnitArea);
}

// Completes the sum line that AddBuildUpBlock leaves open. It must follow that call directly, or
// the next entry would run into the sum; `rest` adds text to the same line, as the roof does.
void EndBlock(const std::string& rest = {}) {
    eng::AddReportFigureRef(rest);
}

// Both the dead-load blocks and the design load table select by this test, so a kind listed in one
// appears in the other. `k` is 1..14.
bool OtherKindShown(int k) {
    return calc::driver().UsedOtherLoadKinds[k] != 0 &&
           core::generalPrep().OtherDeadLoads[static_cast<size_t>(k)].Total > 0.0001f;
}

// Column groups of the design load table: a caption of 22 bytes and the values [use][3 x 0 + c].
struct LoadGroup {
    std::string caption;
    // Eight uses of three columns each, the columns being dead, live and design load as in the
    // table head.
    std::array<float, 8 * 3> values{};
};

// Row-major position: use 2, column 1 is element 7. WriteDesignLoadBlock reads the array with the
// same formula, so the two must change together.
float& GroupValue(std::array<float, 8 * 3>& v, int use, int column) {
    return v[static_cast<size_t>(use * 3 + column)];
}

}  // namespace

// The call order is the printed order of the section. WriteDeadLoads has to come first because it
// also writes the 1.4 heading. The additional-load tables are not started from here.
void WriteAssumedLoads() {
    eng::CheckReportPageBreak();
    WriteDeadLoads();
    WriteDesignLoadTable();
    WriteSnowLoad();
    WriteWindSection();
    WriteSeismicForce();
}

// Works in two passes: the text is first gathered in the engine's figure-text list, then copied
// out and written line by line, with a second copy kept in the run state for the summary.
void WriteDeadLoads() {
    const core::Plan& plan = core::plan();
    const core::GeneralPrep& prep = core::generalPrep();
    const calc::LoadsState& l = calc::loads();
    ReportRunState& run = reportRun();

    eng::ClearFigureText();
    // A marker, not text: the second pass turns an entry beginning with ";" into a block flush.
    // One stands between blocks so that each can be kept together.
    eng::AddReportFigureRef(";page");
    eng::AddReportFigureRef("1.4. 仮定荷重");
    eng::RegisterSummaryItemFirst(40);
    core::AddContentsEntry("1.4.1. 固定荷重", 0);
    eng::AddReportFigureRef("1.4.1. 固定荷重");

    AddBuildUpBlock(prep.RoofDeadLoad, "        屋根", true);
    EndBlock("    水平見付け面積当たり " + core::FormatIntRight(l.RoofDeadLoadHorizontal, 6) +
             kUnitArea);
    AddBuildUpBlock(prep.CeilingDeadLoad, "        天井", true);
    EndBlock();
    eng::AddReportFigureRef("              ─────────────────");
    eng::AddReportFigureRef(core::Blanks(14) + "計（屋根＋天井）    " +
                            core::FormatIntRight(l.RoofCeilingDeadLoad, 6) + kUnitArea);
    eng::AddReportFigureRef("");
    eng::AddReportFigureRef(";page");

    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        AddBuildUpBlock(prep.FloorDeadLoads[static_cast<size_t>(s)],
                        core::Blanks(7) + plan.StoreyNames[s] + "床", true);
        EndBlock();
        eng::AddReportFigureRef("");
        eng::AddReportFigureRef(";page");
    }
    // Outer walls of all storeys come first, then the inner ones. These start at StoreyCount,
    // whereas the floors above start at TopStorey; a penthouse adds a label to the top title, not
    // a block of its own.
    for (int kind = 0; kind <= 1; ++kind) {
        const auto& walls = kind == 0 ? prep.OuterWallDeadLoads : prep.InnerWallDeadLoads;
        for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
            // The top storey's walls stand for the penthouse walls too.
            const std::string title =
                core::Blanks(6) + plan.StoreyNames[s] +
                (s == plan.StoreyCount && plan.PenthouseOn != 0 ? ",PH階" : "") +
                (kind == 0 ? "外壁" : "内壁");
            AddBuildUpBlock(walls[static_cast<size_t>(s)], title, true);
            EndBlock();
            eng::AddReportFigureRef("");
            eng::AddReportFigureRef(";page");
        }
    }
    for (int k = 1; k <= 14; ++k) {
        if (!OtherKindShown(k)) continue;
        const core::DeadLoadParts& r = prep.OtherDeadLoads[static_cast<size_t>(k)];
        // The kind's name is the title itself, so withName is false; otherwise it would be printed
        // twice.
        AddBuildUpBlock(r, core::Blanks(6) + eng::EscapeMarkup(r.Name), false);
        EndBlock();
        eng::AddReportFigureRef("");
        eng::AddReportFigureRef(";page");
    }

    eng::LineEngine& e = eng::lineEngine();
    // Copied before the list is cleared, and just up to FigureTextCount, which marks the entries
    // in use rather than the container's size.
    const std::vector<std::string> list(e.FigureTextList.begin(),
                                        e.FigureTextList.begin() + e.FigureTextCount);
    eng::ClearFigureText();
    eng::RegisterSummaryItemFirst(18);
    // Emptied first so that a repeated run does not append to the lines of the one before.
    run.SummaryTextLines.clear();
    for (const std::string& line : list) {
        if (!line.empty() && line[0] == ';')
            eng::FlushReportBlock();
        else
            eng::EndReportLine(line);
        // The copy is taken for marker entries too, so SummaryTextLines keeps the ";page" entries
        // and its readers must expect them.
        std::string copy = line;
        // Six bytes are replaced per pass. The loop ends because the replacement does not contain
        // the searched text.
        for (size_t at; (at = copy.find("m~A2~B")) != std::string::npos;) copy.replace(at, 6, "㎡");
        run.SummaryTextLines.push_back(copy);
    }
    eng::RegisterSummaryItemLast(18);
}

// Collects the column groups in print order (roof, floors from the top down, other kinds in use)
// and prints them three to a box.
void WriteDesignLoadTable() {
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    std::vector<LoadGroup> groups;
    auto fromTable = [&l](int part) {
        LoadGroup g;
        for (int u = 0; u < 8; ++u)
            for (int c = 0; c <= 2; ++c)
                GroupValue(g.values, u, c) = l.DesignUnitLoads[calc::DesignLoadIndex(part, u, c)];
        return g;
    };
    // The roof is stored as the level above the top floor: with TopStorey 2 it is part 3, and the
    // floors are parts 2 and 1.
    LoadGroup roof = fromTable(plan.TopStorey + 1);
    roof.caption = "      屋      根      ";
    groups.push_back(roof);
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        LoadGroup g = fromTable(s);
        // With a two-byte storey mark this makes 6 + 2 + 14 = 22 bytes, the full width of the
        // caption cell.
        g.caption = core::Blanks(6) + plan.StoreyMarks[s] + "  階  床      ";
        groups.push_back(g);
    }
    for (int k = 1; k <= 14; ++k) {
        if (!OtherKindShown(k)) continue;
        LoadGroup g;
        // Kinds run from 1 in the names and use flags but from 0 in the design loads, hence k - 1
        // in the index.
        for (int u = 0; u < 8; ++u)
            for (int c = 0; c <= 2; ++c)
                GroupValue(g.values, u, c) =
                    l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(k - 1, u, c)];
        g.caption = core::CenterBytes(
            eng::EscapeMarkup(core::generalPrep().OtherDeadLoads[static_cast<size_t>(k)].Name), 22);
        groups.push_back(g);
    }

    eng::FlushReportBlock();
    eng::EndReportLine("1.4.2. 設計荷重表 (N/m~A2~B)");
    eng::RegisterSummaryItemFirst(19);
    std::vector<std::array<float, 8 * 3>> values;
    for (const LoadGroup& g : groups) values.push_back(g.values);
    // Seven groups give boxes starting at 0, 3 and 6, holding 3, 3 and 1 groups.
    for (size_t first = 0; first < groups.size(); first += 3) {
        const size_t n = std::min<size_t>(3, groups.size() - first);
        // Yields an empty caption past the last group instead of indexing beyond the list.
        auto caption = [&](size_t i) { return i < n ? groups[first + i].caption : std::string(); };
        // The whole value list is passed along; `first` tells the block where its own groups
        // begin.
        WriteDesignLoadBlock(static_cast<int16_t>(n), static_cast<int16_t>(first), caption(0),
                             caption(1), caption(2), values);
        eng::FlushReportBlock();
        // A further flush separates two boxes; the last box does without it.
        if (first + 3 < groups.size()) eng::FlushReportBlock();
    }
    eng::RegisterSummaryItemLast(19);
}

void WriteDesignLoadBlock(int16_t groupCount, int16_t firstGroup, const std::string& caption1,
                          const std::string& caption2, const std::string& caption3,
                          const std::vector<std::array<float, 8 * 3>>& groupValues) {
    const core::GeneralItems& gi = core::general();
    std::vector<std::string> t(std::begin(kDesignLoadLines), std::end(kDesignLoadLines));
    for (std::string& line : t) {
        // The label column and first group take 40 bytes and a further group 24. One group leaves
        // 40 + 2 = 42 bytes, two leave 40 + 26 = 66, three the full 90. Cutting must precede the
        // captions, since the two-group line drops the middle group's bytes.
        if (groupCount == 1) line = core::LeftBytes(line, 40) + core::RightBytes(line, 2);
        if (groupCount == 2) line = core::LeftBytes(line, 40) + core::RightBytes(line, 26);
    }
    const std::string captions[3] = {caption1, caption2, caption3};
    for (int g = 0; g < groupCount; ++g) core::ReplaceBytesAt(t[1], 19 + 24 * g, captions[g]);
    for (int i = 0; i <= 3; ++i) eng::EndReportLine(t[static_cast<size_t>(i)]);

    struct Row {
        const char* label;
        int use;
    };
    // Use 4 has no row, so list position and use differ from there on: position 4 reads use 5. The
    // skips below test the position, not the use.
    const Row rows[] = {{"床          用", 0}, {"柱・梁・基礎用", 1}, {"地    震    用", 2},
                        {"短 期 鉛 直 用", 3}, {"積    雪    用", 5}, {"長期たわみ  用", 6},
                        {"引 き 抜 き 用", 7}};
    // The last three rows appear only when the floor is not divided into polygons. Without them
    // and without heavy snow, three rows remain.
    const bool grid = gi.Routes.PolygonFloorDivision == 0;
    for (int m = 0; m < 7; ++m) {
        if (m == 3 && gi.HeavySnowArea == 0) continue;
        if (m >= 4 && !grid) continue;
        eng::EndReportLine(t[4]);
        std::string row = t[5];
        core::ReplaceBytesAt(row, 3, rows[m].label);
        for (int g = 0; g < groupCount; ++g) {
            const size_t group = static_cast<size_t>(firstGroup + g);
            // Stops at the end of the values and leaves the remaining cells blank.
            if (group >= groupValues.size()) break;
            // A cell is 6 bytes plus a 2-byte border, so group 1, column 2 starts at 19 + 8 x 5 =
            // 59.
            for (int c = 0; c <= 2; ++c)
                core::ReplaceBytesAt(
                    row, 19 + 8 * (3 * g + c),
                    core::FormatIntRight(
                        groupValues[group][static_cast<size_t>(rows[m].use * 3 + c)], 6));
        }
        eng::EndReportLine(row);
    }
    eng::EndReportLine(t[6]);
}

void WriteAdditionalLoadTables() {
    const calc::DriverState& d = calc::driver();
    // Leaves before the diagram page is closed, so a run without such loads has no effect on the
    // pages.
    if (d.AdditionalLoadsPresent[1] == 0) return;
    diagramProgramHooks().CloseDiagramPage();
    for (int i = 0; i < d.PlaneCount; ++i) WriteAdditionalLoadTable(d.PlaneLevels[i]);
}

void WriteAdditionalLoadTable(int16_t level) {
    const core::Plan& plan = core::plan();
    // The level indexes the column table and its counts directly, so it is checked before either
    // is read.
    if (level < 0 || level > 8) return;
    const auto& columns = plan.ColumnTable[level];
    const int count = std::min<int>(plan.ColumnCount[level], static_cast<int>(columns.size()));
    // The order G, P, Pe, S must match the table head, because the position in this array decides
    // the printed column.
    auto loadsOf = [](const core::ColumnRecord& c) {
        return std::array<float, 4>{c.AddLoadG, c.AddLoadP, c.AddLoadPe, c.AddLoadS};
    };
    // Compares absolute values, so a negative load counts as well.
    auto hasLoads = [&loadsOf](const core::ColumnRecord& c) {
        for (float v : loadsOf(c))
            if (std::fabs(v) > 0.0001f) return true;
        return false;
    };
    // Looked up before anything is written, so a level without loads gets neither title nor empty
    // table.
    bool any = false;
    for (int i = 0; i < count; ++i) any = any || hasLoads(columns[i]);
    if (!any) return;

    std::string title;
    // Levels above the top storey hold struts and take the name four places down: level 6 uses
    // storey 2. The level just under the lowest storey also holds struts but uses its own name;
    // the rest are columns.
    if (level > plan.TopStorey)
        title = plan.StoreyNames[level - 4] + "束";
    else if (level + 1 == plan.LowestStorey)
        title = plan.StoreyNames[level] + "束";
    else
        title = plan.StoreyNames[level] + "柱";
    eng::EndReportLine(title);

    const auto& a = kAdditionalLoadLines;
    eng::OutputTextRange(a, 0, 3, 3, 5);
    for (int i = 0; i < count; ++i) {
        const core::ColumnRecord& c = columns[i];
        // Skipped ahead of the separator, so a column without loads leaves no stray rule.
        if (!hasLoads(c)) continue;
        eng::OutputHeading(a[3]);
        std::string row = a[4];
        core::ReplaceBytesAt(row, 3, plan.GridNames(0, c.X));
        core::ReplaceBytesAt(row, 9, plan.GridNames(1, c.Y));
        const std::array<float, 4> values = loadsOf(c);
        // Loads of about zero leave their cell blank. The cells start at bytes 67, 77, 87 and 97.
        for (int m = 0; m < 4; ++m)
            if (std::fabs(values[static_cast<size_t>(m)]) > 0.0001f)
                core::ReplaceBytesAt(row, 67 + 10 * m,
                                     core::FormatKiloRight3(values[static_cast<size_t>(m)], 8));
        std::string name = core::Trim(c.LoadName);
        if (name.empty()) name = "追加荷重";
        std::vector<std::string> parts;
        const int16_t lines = core::SplitByDoubleSlash(eng::EscapeMarkup(name), parts);
        // A name such as "A//B" takes two rows, the second indented by two blanks. Names are cut
        // to 48 bytes, the width of the item cell, so they cannot overwrite the border.
        for (int16_t k = 0; k < lines; ++k) {
            core::ReplaceBytesAt(
                row, 17,
                core::TruncateToBytes((k > 0 ? "  " : "") + parts[static_cast<size_t>(k)], 48));
            eng::OutputHeading(row);
            // Starting again from the empty row keeps the grid names and loads on the first line
            // of the name.
            row = a[4];
        }
    }
    eng::OutputHeading(a[5]);
}

}  // namespace report
