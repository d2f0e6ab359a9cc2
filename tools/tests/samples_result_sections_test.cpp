// The golden lines of the seismic section on the two-storey house (H = 7.0 m, C0 = 0.20), and
// the result sections of the calculation output file against what the report prints: the
// zoning ratios, the snow loads, the hardware and the beams (tools/tests/sample_runs.h makes
// the runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "report/chapter3.h"
#include "tools/tests/sample_runs.h"

namespace sampleruns {
namespace {

TEST_F(SampleRuns, GoldenLinesOfTheSeismicSection) {
    const Lines lines = ReportLines(RunOf("two_storey_house"));
    for (const std::string golden : {"  振動特性係数 :  Ｒt =    1.00",
                                     "  一次固有周期 :  Ｔ  =    0.03Ｈ = 0.03 × 7.000 =    0.210",
                                     "  せん断力係数 :  Ｃ0 =    0.20"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), golden), 1) << golden;
}

// The zone factor Z and the period T of 2.4.1 are those of 1.4.5.
TEST_F(SampleRuns, TheSeismicForcesUseTheSeismicDataOfChapterOne) {
    // The value after the last "=" of the first line of `lines` that holds `label`.
    auto value = [](const Lines& lines, const std::string& label) -> std::optional<double> {
        for (const std::string& l : lines)
            if (l.find(label) != std::string::npos) return Number(l.substr(l.rfind('=') + 1));
        return std::nullopt;
    };
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines data = Section(lines, "1.4.5. 地震力", {"2. "});
        const Lines forces = Section(lines, "2.4.1. 地震力の算定", {"2.4.2."});
        for (const std::string label : {"地震地域係数", "一次固有周期"}) {
            const auto a = value(data, label), b = value(forces, label);
            ASSERT_TRUE(a && b) << label;
            EXPECT_DOUBLE_EQ(*a, *b) << label;
        }
    }
}

// The `count` lines after the output file's section line `name`; fewer when the file ends.
Lines ResultSection(const SampleRun& run, const std::string& name, size_t count) {
    const Lines result = CrLfLines(run.result);
    const auto at = std::find(result.begin(), result.end(), name);
    if (at == result.end()) return {};
    return Lines(
        at + 1,
        at + 1 + static_cast<std::ptrdiff_t>(std::min<size_t>(count, result.end() - at - 1)));
}

// The zoning section of the output file holds the ratios eQi / sum Pi of the run's own 2.4.1
// table: storeys 1 and 2 of both samples have them in both senses of both directions, and every
// ratio of the section is one the table prints.
TEST_F(SampleRuns, TheZoneSectionHoldsTheRatiosOfTheSeismicTable) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines zone = ResultSection(run, ":ZONE", 4);
        ASSERT_EQ(zone.size(), 4u);
        const Lines table = Section(ReportLines(run), "2.4.1. 地震力の算定", {"2.4.2."});
        std::string printed;
        for (const std::string& l : table) printed += l + "\n";
        for (int s = 1; s <= 4; ++s) {
            std::istringstream in(zone[static_cast<size_t>(s - 1)]);
            for (int k = 0; k < 4; ++k) {
                float v = -1;
                ASSERT_TRUE(in >> v) << zone[static_cast<size_t>(s - 1)];
                if (s <= 2) {
                    EXPECT_GT(v, 0.0f) << "storey " << s << " ratio " << k;
                }
                if (v == 0.0f) continue;
                EXPECT_NE(printed.find(core::Trim(core::FormatRight3(v, 8))), std::string::npos)
                    << "storey " << s << " ratio " << k << ": " << v;
            }
        }
    }
}

// ":EXT1" holds the roof snow loads 1.4.3 prints (the sub program's import takes them from
// there), then four zeros: outside heavy-snow areas the short-term line's load is the snow
// load, the first of the four; in a heavy-snow area each case line gives its own.
TEST_F(SampleRuns, TheExt1SectionHoldsTheSnowLoadsTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines ext = ResultSection(run, ":EXT1", 10);
        ASSERT_EQ(ext.size(), 10u);
        std::vector<double> values;
        for (const std::string& line : ext) values.push_back(Number(line));
        for (int k = 6; k < 10; ++k) EXPECT_EQ(values[static_cast<size_t>(k)], 0.0) << k;
        // Printed: "label : ... → <load> (N/m2)".
        std::map<std::string, double> printed;
        for (const std::string& l : Section(ReportLines(run), "1.4.3. 積雪荷重", {"1.4.4."})) {
            const size_t arrow = l.find("→");
            if (arrow == std::string::npos) continue;
            const std::string label = core::Trim(l.substr(0, l.find(':')));
            printed[label] = Number(l.substr(arrow + 3, l.find('(', arrow) - arrow - 3));
        }
        ASSERT_FALSE(printed.empty());
        const std::map<std::string, size_t> field =
            printed.count("積雪時") != 0 ? std::map<std::string, size_t>{{"積雪時", 2},
                                                                         {"地震時", 3},
                                                                         {"長期", 4},
                                                                         {"短期", 5}}
                                         : std::map<std::string, size_t>{{"短期", 2}};
        for (const auto& [label, at] : field) {
            ASSERT_EQ(printed.count(label), 1u) << label;
            EXPECT_GT(printed[label], 0.0) << label;
            EXPECT_NEAR(values[at], printed[label], 0.5) << label;  // printed as a whole number
        }
    }
}

// The grid-line index of each grid name of the file a run calculated, per direction, with the
// file read into the model (its storey marks, beam-level names and hardware tables prepared as
// a calculation prepares them).
std::array<std::map<std::string, int>, 2> ReadRunFile(const std::string& name) {
    filetest::ResetModel();
    EXPECT_EQ(datafile::ReadDataFile((outputs().folder / "batch" / (name + ".Jdt")).string()), 0);
    core::SetStoreyNames(false);
    calc::SetBeamLevelNames();
    core::SortHardwareTables();
    std::array<std::map<std::string, int>, 2> lineIndex;
    for (int dir = 0; dir < 2; ++dir)
        for (long k = 0; k < static_cast<long>(core::plan().GridNames.Extent(1)); ++k)
            lineIndex[static_cast<size_t>(dir)].emplace(core::Trim(core::plan().GridNames(dir, k)),
                                                        static_cast<int>(k));
    return lineIndex;
}

// A cell without its colour marks, trimmed.
std::string PlainCell(std::string cell) {
    for (const char* mark : {"~Z", "~R", "~S"})
        for (size_t at; (at = cell.find(mark)) != std::string::npos;) cell.erase(at, 2);
    return core::Trim(cell);
}

// One column of one storey in the uplift table of 3.5.1: its node, the largest uplift its rows
// print (TN on the allowable-stress route, the larger VT of wind and earthquake off it; 0 when
// none is printed) and the hardware of its first and last row (head and base on the route;
// "NG" for a failed end).
struct UpliftBlock {
    std::string x, y, storey;
    double uplift = 0;
    std::string head, base;
};
std::vector<UpliftBlock> UpliftTable(const Lines& report, bool route) {
    std::vector<UpliftBlock> blocks;
    std::string x, y;
    bool body = false;  // past the table's header
    for (const std::string& l : Section(report, "3.5.1. 浮上がりの検討", {"3.5.2.", "3.6."})) {
        if (l.rfind("├", 0) == 0) body = true;
        if (!body || !IsDataRow(l)) continue;
        Lines c = Cells(l);
        for (std::string& cell : c) cell = PlainCell(cell);
        if (c.size() < (route ? 12u : 14u)) continue;
        if (!c[1].empty()) {
            const size_t gap = c[1].find(' ');
            x = c[1].substr(0, gap);
            y = core::Trim(c[1].substr(gap));
        }
        if (!c[2].empty()) blocks.push_back({x, y, c[2], 0, c[c.size() - 2], ""});
        if (blocks.empty()) continue;
        UpliftBlock& b = blocks.back();
        b.base = c[c.size() - 2];
        for (size_t k : route ? std::vector<size_t>{7} : std::vector<size_t>{7, 9})
            if (!c[k].empty() && c[k].find('*') == std::string::npos)
                b.uplift = std::max(b.uplift, Number(c[k]));
    }
    return blocks;
}

// ":KANAMONO" holds, per column and end, the tie-down hardware and the uplift that 3.5.1 prints
// for it: the written code names the hardware of the table's last row (the base) and, on the
// allowable-stress route, of its first row (the head), -2 where the table marks the end NG; the
// uplift written for the base (and on the route for the head) is the largest the table prints
// for that column, as a pulling force (negative, in N). Every printed column is compared, so a
// swap of head and base, a flipped sign or another column's values would show.
TEST_F(SampleRuns, TheHardwareSectionsHoldTheHardwareTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const auto lineIndex = ReadRunFile(name);
        const auto& plan = core::plan();
        const auto& kinds = core::general().TieDownHardwareKinds;
        const bool route = core::general().Routes.AllowableStressRoute != 0;
        const Lines result = CrLfLines(run.result);
        // (storey, x, y) -> base code, base force, head code, head force, as written.
        std::map<std::tuple<int, int, int>, std::array<double, 4>> written;
        for (int s = 1; s <= 4; ++s) {
            auto at = std::find(result.begin(), result.end(), ":KANAMONO" + std::to_string(s));
            ASSERT_NE(at, result.end());
            const int count = static_cast<int>(Number(*(at + 1)));
            for (int k = 0; k < count; ++k) {
                std::istringstream in(*(at + 2 + k));
                double x = 0, y = 0, zero = 0;
                std::array<double, 4> v{};
                ASSERT_TRUE(in >> x >> y >> v[0] >> v[1] >> zero >> v[2] >> v[3] >> zero)
                    << *(at + 2 + k);
                written[{s, static_cast<int>(x), static_cast<int>(y)}] = v;
            }
        }
        // The name a written code stands for in the table: "NG" for -2, nothing beyond the kinds.
        auto shown = [&kinds](double code) -> std::string {
            if (code == -2) return "NG !!!!!";
            if (code < -1 || code > 9) return "";
            return kinds[static_cast<size_t>(code + 1)].Name;
        };
        const std::vector<UpliftBlock> table = UpliftTable(ReportLines(run), route);
        ASSERT_FALSE(table.empty());
        int compared = 0, withUplift = 0, headDiffersFromBase = 0;
        for (const UpliftBlock& b : table) {
            SCOPED_TRACE(b.x + " " + b.y + " " + b.storey);
            int storey = -1;
            for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
                if (plan.StoreyMarks[s] == b.storey) storey = s;
            ASSERT_TRUE(storey > 0 && lineIndex[0].count(b.x) != 0 && lineIndex[1].count(b.y) != 0);
            const auto it = written.find({storey, lineIndex[0].at(b.x), lineIndex[1].at(b.y)});
            ASSERT_NE(it, written.end());
            const std::array<double, 4>& v = it->second;
            ++compared;
            EXPECT_EQ(shown(v[0]), b.base);
            EXPECT_NEAR(v[1] / 1000, -b.uplift, 0.006);
            if (route) {
                EXPECT_EQ(shown(v[2]), b.head);
                EXPECT_NEAR(v[3] / 1000, -b.uplift, 0.006);
                if (b.head != b.base) ++headDiffersFromBase;
            }
            if (b.uplift > 0) ++withUplift;
        }
        EXPECT_GT(compared, 3);
        EXPECT_GT(withUplift, 3);
        if (route) {
            EXPECT_GT(headDiffersFromBase, 0);
        }
    }
}

// The numbers of the rows of a counted section of the output file: the count on the line after
// the section's name, then linesPerRow lines per row; none when the file has no such section.
std::vector<std::vector<double>> CountedRows(const Lines& result, const std::string& section,
                                             size_t linesPerRow) {
    std::vector<std::vector<double>> rows;
    auto at = std::find(result.begin(), result.end(), section);
    if (at == result.end() || at + 1 == result.end()) return rows;
    const int count = static_cast<int>(Number(*(at + 1)));
    for (int k = 0; k < count; ++k) {
        std::vector<double> row;
        for (size_t l = 0; l < linesPerRow; ++l) {
            std::istringstream in(*(at + 2 + static_cast<std::ptrdiff_t>(k * linesPerRow + l)));
            for (double v; in >> v;) row.push_back(v);
        }
        rows.push_back(row);
    }
    return rows;
}

// The largest bending, shear (either end) and deflection ratios of a design beam of ":VHARI"
// over the given cases; the deflection also over the creep case 6.
struct LargestRatios {
    double bending = 0, shear = 0, deflection = 0;
};
LargestRatios LargestRatiosOf(const std::vector<double>& b, const std::vector<int>& ratioCases) {
    // Per written case (0, 1, 2, 4, 5, 6): moment, two shears, deflection, then the bending,
    // start shear, end shear and deflection ratios.
    auto at = [&b](int designCase, size_t value) {
        const size_t k = static_cast<size_t>(designCase < 3 ? designCase : designCase - 1);
        return b[4 + 8 * k + value];
    };
    LargestRatios r;
    for (int i : ratioCases) {
        r.bending = std::max(r.bending, at(i, 4));
        r.shear = std::max({r.shear, at(i, 5), at(i, 6)});
    }
    std::vector<int> deflectionCases = ratioCases;
    deflectionCases.push_back(6);
    for (int i : deflectionCases) r.deflection = std::max(r.deflection, at(i, 7));
    return r;
}

// ":OHARI" and ":VHARI" hold the beams the summary of 3.3.1 prints, level by level: every printed
// beam along a grid line is a design beam of its level's ":VHARI" with the printed ends, whose
// ratios are the ones printed (bending, shear and deflection: the largest of the cases the row
// stands for, the shear of either end), and lies on a span of ":OHARI" with the printed timber
// kind, width and depth (a log's depth written as 0).
TEST_F(SampleRuns, TheBeamSectionsHoldTheBeamsTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        // The grid-line names, timber kinds and beam-level names of the file.
        const auto lineIndex = ReadRunFile(name);
        // With different long-term and short-term limits the first row of a beam holds its
        // long-term ratios (cases 0 and 4, and the creep case 6 for deflection), else all cases'.
        const auto& limits = core::general().BeamRatioLimits;
        bool twoLine = false;
        for (size_t i = 0; i < 3; ++i)
            twoLine = twoLine || std::fabs(limits[i] - limits[i + 3]) > 0.0001f;
        const std::vector<int> ratioCases =
            twoLine ? std::vector<int>{0, 4} : std::vector<int>{0, 1, 2, 4, 5};
        int ratiosCompared = 0;
        std::map<std::string, int> levelOf;
        for (int level = 8; level >= 0; --level)
            if (!calc::driver().BeamLevelNames[level].empty())
                levelOf[calc::driver().BeamLevelNames[level]] = level;

        const Lines result = CrLfLines(run.result);
        auto rowsOf = [&result](const std::string& section, size_t linesPerRow) {
            return CountedRows(result, section, linesPerRow);
        };
        int level = -1, printed = 0;
        for (const std::string& l : Section(ReportLines(run), "3.3.1. 梁・桁・胴差の設計（一覧）",
                                            {"3.3.2", "3.4", "3.5."})) {
            if (levelOf.count(core::Trim(l)) != 0) level = levelOf[core::Trim(l)];
            if (level < 0 || level > 7 || !IsDataRow(l)) continue;
            std::vector<std::string> c = Cells(l);
            if (c.size() < 8 || c[1].empty() || c[1] == "通り") continue;
            for (std::string& cell : c) {
                for (const char* mark : {"~Z", "~R", "~S"})
                    for (size_t at; (at = cell.find(mark)) != std::string::npos;) cell.erase(at, 2);
                cell = core::Trim(cell);
            }
            const size_t dash = c[2].find('-');
            ASSERT_NE(dash, std::string::npos) << l;
            const std::string from = core::Trim(c[2].substr(0, dash)),
                              to = core::Trim(c[2].substr(dash + 1));
            // Along X the row's line is a Y line and its ends X lines; along Y the reverse.
            const bool alongX = lineIndex[1].count(c[1]) != 0;
            const auto& line = lineIndex[alongX ? 1 : 0];
            const auto& span = lineIndex[alongX ? 0 : 1];
            ASSERT_TRUE(line.count(c[1]) != 0 && span.count(from) != 0 && span.count(to) != 0) << l;
            const int x1 = alongX ? span.at(from) : line.at(c[1]),
                      x2 = alongX ? span.at(to) : line.at(c[1]);
            const int y1 = alongX ? line.at(c[1]) : span.at(from),
                      y2 = alongX ? line.at(c[1]) : span.at(to);
            const std::string suffix = std::to_string(level <= 4 ? level : level + 6);
            SCOPED_TRACE(":VHARI" + suffix + " " + l);
            ++printed;

            bool designed = false;
            for (const std::vector<double>& b : rowsOf(":VHARI" + suffix, 7)) {
                ASSERT_EQ(b.size(), 4u + 6 * 8);
                if (b[0] != x1 || b[1] != y1 || b[2] != x2 || b[3] != y2) continue;
                designed = true;
                const LargestRatios r = LargestRatiosOf(b, ratioCases);
                bool allNumbers = c.size() > 8;
                for (size_t k : {6u, 7u, 8u})
                    allNumbers = allNumbers && !c[k].empty() && c[k].find('*') == std::string::npos;
                if (allNumbers) {
                    EXPECT_NEAR(r.bending, Number(c[6]), 0.0051);
                    EXPECT_NEAR(r.shear, Number(c[7]), 0.0051);
                    EXPECT_NEAR(r.deflection, Number(c[8]), 0.0051);
                    ++ratiosCompared;
                }
            }
            EXPECT_TRUE(designed);

            bool spanned = false;
            for (const std::vector<double>& s : rowsOf(":OHARI" + suffix, 1)) {
                ASSERT_EQ(s.size(), 12u);
                const bool onLine =
                    alongX ? (s[1] == y1 && s[3] == y1) : (s[0] == x1 && s[2] == x1);
                const double lo = std::min(alongX ? s[0] : s[1], alongX ? s[2] : s[3]);
                const double hi = std::max(alongX ? s[0] : s[1], alongX ? s[2] : s[3]);
                const double a = alongX ? x1 : y1, b = alongX ? x2 : y2;
                if (!onLine || std::min(a, b) < lo || std::max(a, b) > hi) continue;
                spanned = true;
                const int kind = static_cast<int>(s[5]);
                ASSERT_TRUE(kind >= 1 && kind <= 12) << kind;
                EXPECT_EQ(core::general().TimberStrengthTable[static_cast<size_t>(kind)].Name.rfind(
                              c[3], 0),
                          0u)
                    << c[3];
                EXPECT_NEAR(s[6], Number(c[4]), 0.05);
                if (c[5] == "丸太") {
                    EXPECT_EQ(s[7], 0.0);
                } else {
                    EXPECT_NEAR(s[7], Number(c[5]), 0.05);
                }
            }
            EXPECT_TRUE(spanned);
        }
        EXPECT_GT(printed, 0);
        EXPECT_GT(ratiosCompared, 3);
    }
}

}  // namespace
}  // namespace sampleruns
