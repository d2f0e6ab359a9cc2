// Independent checks read back from the reports of the shipped samples and of generated
// houses: weights and seismic forces, the counts of failed checks, the axial forces, the
// footing, a quantity printed twice, the storey drift and the anchor bolts
// (tools/tests/sample_runs.h makes the runs of the samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/text.h"
#include "tools/tests/program_folder.h"
#include "tools/tests/sample_runs.h"

namespace sampleruns {
namespace {

// The weight table of 2.4 (storey label, Wi, ΣWi) and the rows of 2.4.1 (label, Wi, ΣWi, Ci, Qi).
struct WeightRow {
    std::string storey;
    double w = 0, sum = 0;
};
std::vector<WeightRow> WeightTable(const Lines& lines) {
    std::vector<WeightRow> rows;
    std::string storey;
    for (const std::string& l : Section(lines, "建物荷重の算定", {"2.4.1."})) {
        if (!IsDataRow(l)) continue;
        const Lines c = Cells(l);
        if (c.size() < 8 || c[1] == "階") continue;
        if (!c[1].empty()) storey = c[1];
        if (!c[6].empty() && c[6][0] != '(') rows.push_back({storey, Number(c[6]), Number(c[7])});
    }
    return rows;
}

TEST_F(SampleRuns, WeightsAndSeismicForcesAgreeWithTheWeightTable) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        std::map<std::string, WeightRow> weights;
        for (const WeightRow& r : WeightTable(lines)) weights[r.storey] = r;
        int compared = 0;
        for (const std::string& l : Section(lines, "2.4.1. 地震力の算定", {"2.4.2."})) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 8 || c[1].empty() || c[1] == "階") continue;
            SCOPED_TRACE(l);
            ASSERT_EQ(weights.count(c[1]), 1u);
            const double w = Number(c[2]), sum = Number(c[3]), ci = Number(c[6]), qi = Number(c[7]);
            EXPECT_NEAR(w, weights[c[1]].w, 0.01);
            EXPECT_NEAR(sum, weights[c[1]].sum, 0.01);
            // Qi = Ci × ΣWi, within the rounding of the printed Ci (4 decimals), ΣWi and Qi (3).
            EXPECT_NEAR(qi, ci * sum, 0.00005 * sum + 0.0005 * ci + 0.0005);
            ++compared;
        }
        EXPECT_GE(compared, 2);
    }
}

// Storey and direction ("２階Ｘ") of every failed row of 2.4.1 or 2.4.2.
std::set<std::string> FailedStoreyDirections(const Lines& section, bool directionFirst) {
    std::set<std::string> failed;
    std::string storey, direction;
    for (const std::string& l : section) {
        if (!IsDataRow(l)) continue;
        const Lines c = Cells(l);
        if (c.size() < 4 || c[1] == "階" || c[1] == "方向") continue;
        const std::string& storeyCell = directionFirst ? c[2] : c[1];
        if (!storeyCell.empty()) storey = storeyCell;
        if (directionFirst && !c[1].empty()) direction = c[1].substr(0, 3);
        if (!directionFirst)
            for (const std::string& cell : c)
                if (cell == "Ｘ→" || cell == "Ｘ←" || cell == "Ｙ↑" || cell == "Ｙ↓")
                    direction = cell.substr(0, 3);
        if (l.find("NG") != std::string::npos) failed.insert(storey + "階" + direction);
    }
    return failed;
}

// The failed walls of 2.4.1 and 2.4.2 each log one Error line per storey and direction, and
// the count of failed checks grows by the number of those lines.
TEST_F(SampleRuns, FailedWallChecksAreLoggedAndCountedOncePerStoreyAndDirection) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines lines = ReportLines(run);
        const std::set<std::string> seismic =
            FailedStoreyDirections(Section(lines, "2.4.1. 地震力の算定", {"2.4.2."}), false);
        const std::set<std::string> wind = FailedStoreyDirections(
            Section(lines, "2.4.2. 風圧力の算定", {"2.4.3.", "2.5.", "3. "}), true);
        std::set<std::string> seismicLogged, windLogged;
        int logged = 0;
        ASSERT_EQ(run.counted.count("2.4"), 1u);
        const CountedSection& c = run.counted.at("2.4");
        const std::string prefix = "    Error!    ";
        for (const std::string& l : LoggedLines(c.logged)) {
            for (const auto& [force, into] :
                 {std::pair{std::string("方向の地震力に対する壁量が不足しています。"),
                            &seismicLogged},
                  std::pair{std::string("方向の風圧力に対する壁量が不足しています。"),
                            &windLogged}}) {
                if (l.rfind(prefix, 0) != 0 || l.size() < prefix.size() + force.size() ||
                    l.compare(l.size() - force.size(), force.size(), force) != 0)
                    continue;
                ++logged;
                into->insert(l.substr(prefix.size(), l.size() - prefix.size() - force.size()));
            }
        }
        EXPECT_EQ(seismicLogged, seismic);
        EXPECT_EQ(windLogged, wind);
        // Both senses failing make one line.
        EXPECT_EQ(logged, static_cast<int>(seismic.size() + wind.size()));
        EXPECT_EQ(c.ngAfter - c.ngBefore, logged);
    }
    EXPECT_FALSE(FailedStoreyDirections(Section(ReportLines(RunOf("three_storey_penthouse")),
                                                "2.4.1. 地震力の算定", {"2.4.2."}),
                                        false)
                     .empty());
}

// 3.2.2 counts each failed column once and logs it once.
TEST_F(SampleRuns, FailedColumnsOfTheDetailedChecksAreLoggedAndCounted) {
    const SampleRun& run = RunOf(kDetailed);
    ASSERT_EQ(run.counted.count("3.2.2"), 1u);
    const CountedSection& c = run.counted.at("3.2.2");
    int errors = 0;
    for (const std::string& l : LoggedLines(c.logged))
        if (l.rfind("    Error!    ", 0) == 0) ++errors;
    EXPECT_EQ(c.ngAfter - c.ngBefore, errors);
    // The section itself is there, one block per registered column.
    const Lines section = Section(ReportLines(run), "3.2.2. 柱の設計（個別）",
                                  {"3.3.", "3.5.", "3.6.", "3.7.", "3.9."});
    EXPECT_GT(section.size(), 10u);
}

// The vertical-load tables of 3.1.2 (the floors divided as polygons) end each column's block
// with its totals G, P, Pe and S; the axial-force list shows for every column and storey the
// long-term force G + P, the snow case G + P + S and the deflection case G + Pe.
TEST_F(SampleRuns, TheAxialForceListSumsTheColumnsOfTheVerticalLoadTables) {
    auto node = [](const std::string& cell) {
        std::string joined;
        for (char ch : cell)
            if (ch != ' ') joined += ch;
        return joined;
    };
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        // (node, storey) -> G, P, Pe, S of the column's "計" row.
        std::map<std::pair<std::string, std::string>, std::array<double, 4>> totals;
        std::string storey, current;
        for (const std::string& l :
             Section(lines, "   (1) 鉛直荷重算定", {"   (2) 柱の鉛直軸力一覧"})) {
            if (l.rfind("│", 0) != 0 && l.rfind("┌", 0) != 0 && l.rfind("├", 0) != 0 &&
                l.rfind("└", 0) != 0) {
                // A table title: "２階柱" is a storey's columns; other members are left out.
                const std::string suffix = "階柱";
                storey = l.size() > suffix.size() &&
                                 l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0
                             ? l.substr(0, l.size() - suffix.size())
                             : "";
                continue;
            }
            if (storey.empty() || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 9 || c[1] == "番号" || (c[1].empty() && c[2].empty() && c[3].empty()))
                continue;
            if (!c[2].empty()) current = node(c[2]);
            if (c[3] != "計") continue;
            std::array<double, 4> v{};
            for (int k = 0; k < 4; ++k)
                v[static_cast<size_t>(k)] = c[static_cast<size_t>(5 + k)].empty()
                                                ? 0
                                                : Number(c[static_cast<size_t>(5 + k)]);
            totals[{current, storey}] = v;
        }
        ASSERT_FALSE(totals.empty());

        const Lines list = Section(lines, "   (2) 柱の鉛直軸力一覧", {"3.2."});
        int longTerm = -1, snow = -1, deflection = -1;
        int compared = 0;
        std::string listNode;
        for (const std::string& l : list) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 7) continue;
            if (c[1] == "符号") {
                for (size_t k = 0; k < c.size(); ++k) {
                    if (c[k] == "長  期") longTerm = static_cast<int>(k);
                    if (c[k] == "積 雪 時") snow = static_cast<int>(k);
                    if (c[k] == "たわみ用") deflection = static_cast<int>(k);
                }
                continue;
            }
            if (c[3] == "(kN)") continue;
            ASSERT_GT(longTerm, 0);
            ASSERT_GT(snow, 0);
            ASSERT_GT(deflection, 0);
            if (!c[1].empty()) listNode = node(c[1]);
            const auto it = totals.find({listNode, c[2]});
            if (it == totals.end()) continue;  // struts and levels without a column table
            SCOPED_TRACE(l);
            const auto& [g, p, pe, sn] = it->second;
            // Three printed values of three decimals make each sum.
            EXPECT_NEAR(Number(c[static_cast<size_t>(longTerm)]), g + p, 0.002);
            EXPECT_NEAR(Number(c[static_cast<size_t>(snow)]), g + p + sn, 0.002);
            EXPECT_NEAR(Number(c[static_cast<size_t>(deflection)]), g + pe, 0.002);
            ++compared;
        }
        // Every column of the tables is in the list.
        EXPECT_EQ(compared, static_cast<int>(totals.size()));
    }
}

// On a strip footing the building weight ΣW of 3.6 is the long-term load on the sills: the
// "合計" G + P of the sill table of 3.1.2.
TEST_F(SampleRuns, TheStripFootingCarriesTheSillTotal) {
    int strips = 0;
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines ground = Section(lines, "3.6. 地盤と基礎の設計", {"3.7.", "3.8.", "3.9."});
        ASSERT_FALSE(ground.empty());
        if (std::none_of(ground.begin(), ground.end(), [](const std::string& l) {
                return l.find("布基礎の全長") != std::string::npos;
            }))
            continue;
        ++strips;
        std::optional<double> weight;
        for (const std::string& l : ground)
            if (l.find("建物総重量") != std::string::npos) {
                const size_t from = l.find("ΣW =") + std::string("ΣW =").size();
                weight = Number(l.substr(from, l.find("(kN)") - from));
                break;
            }
        ASSERT_TRUE(weight);
        std::optional<double> sills;
        bool inSills = false;
        for (const std::string& l :
             Section(lines, "   (1) 鉛直荷重算定", {"   (2) 柱の鉛直軸力一覧"})) {
            if (l == "土台") inSills = true;
            if (!inSills || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() > 6 && c[1] == "合計") sills = Number(c[5]) + Number(c[6]);
        }
        ASSERT_TRUE(sills);
        EXPECT_NEAR(*weight, *sills, 0.0015);
    }
    EXPECT_GT(strips, 0);
}

// A number printed with three decimals in thousandths ("645.453" gives 645453).
long long Thousandths(const std::string& text) {
    std::string digits;
    for (char ch : core::Trim(text))
        if (ch != '.') digits += ch;
    return std::stoll(digits);
}

// The lines of the part whose heading ends with title, up to the next numbered heading.
Lines PartTitled(const Lines& lines, const std::string& title) {
    Lines part;
    bool in = false;
    for (const std::string& l : lines) {
        const bool heading = !l.empty() && std::isdigit(static_cast<unsigned char>(l[0])) &&
                             l.find(". ") != std::string::npos;
        if (in && heading) break;
        if (in) part.push_back(l);
        if (heading && l.size() >= title.size() &&
            l.compare(l.size() - title.size(), title.size(), title) == 0)
            in = true;
    }
    return part;
}

// The weights of a part printed "label  X = value (kN)", by their symbol X.
std::map<std::string, std::string> WeightsOf(const Lines& part) {
    std::map<std::string, std::string> weights;
    for (const std::string& l : part) {
        const size_t unit = l.rfind(" (kN)");
        const size_t equals = l.rfind(" = ", unit);
        if (unit == std::string::npos || equals == std::string::npos) continue;
        const std::string left = core::TrimRight(l.substr(0, equals));
        const size_t blank = left.rfind("  ");
        if (blank == std::string::npos) continue;
        weights.emplace(core::Trim(left.substr(blank)),
                        core::Trim(l.substr(equals + 3, unit - equals - 3)));
    }
    return weights;
}

// The storey stiffness of the wall tables and of the line check tables.
void ExpectWallTableSumsAlike(const Lines& lines, bool wallTables) {
    std::map<std::string, std::string> wallTotals, checkTotals;
    std::string key;
    for (const std::string& l : PartTitled(lines, " 許容耐力と剛性")) {
        if (!IsDataRow(l)) {
            if (l.find("方向 ") != std::string::npos) key = core::Trim(l);
            continue;
        }
        const Lines c = Cells(l);
        if (c.size() > 8 && c[1] == "計") wallTotals[key] = c[8];
    }
    for (const std::string& l : PartTitled(lines, " 許容耐力の検定")) {
        if (!IsDataRow(l)) {
            const size_t at = l.find("地震");
            if (at != std::string::npos && l.find("(") != std::string::npos) {
                std::string k = core::Trim(l);
                k.erase(k.find("地震"), std::string("地震").size());
                k.replace(k.find("("), 1, " ");
                k.erase(k.find(")"));
                key = k;
            }
            continue;
        }
        const Lines c = Cells(l);
        if (c.size() > 3 && c[1] == "計") checkTotals[key] = c[3];
    }
    int stiffnesses = 0;
    for (const auto& [table, total] : wallTotals) {
        if (!checkTotals.count(table)) continue;
        SCOPED_TRACE(table);
        EXPECT_EQ(total, checkTotals[table]);
        ++stiffnesses;
    }

    // The rigidity centre's result line quotes the total row's sums in N.
    int centres = 0;
    std::string sumD, sumDx;
    for (const std::string& l : PartTitled(lines, " 剛心の計算")) {
        const Lines c = Cells(l);
        if (IsDataRow(l) && c.size() > 4 && c[1] == "計") {
            sumD = c[2];
            sumDx = c[4];
        }
        const size_t eq = l.find("j = ");
        if (l.rfind("Ｇ", 0) != 0 || eq == std::string::npos || sumD.empty()) continue;
        SCOPED_TRACE(l);
        const std::string quoted = l.substr(eq + 4);
        EXPECT_EQ(quoted.rfind(std::to_string(Thousandths(sumDx)) + " ／ " +
                                   std::to_string(Thousandths(sumD)) + " = ",
                               0),
                  0u);
        ++centres;
        sumD.clear();
    }
    if (wallTables) {  // the ordinary route has no such tables
        EXPECT_GT(stiffnesses, 0);
        EXPECT_GT(centres, 0);
    }
}

// The ground-pressure text: ΣＷ, the sum of the weights above it, quoted as printed.
void ExpectGroundPressureSumAlike(const Lines& lines) {
    const Lines pressure = PartTitled(lines, "転倒モーメントによる短期接地圧の検定");
    std::map<std::string, std::string> weights = WeightsOf(pressure);
    ASSERT_EQ(weights.count("ΣＷ"), 1u);
    long long sum = 0;
    for (const char* term : {"W", "W1", "Wt", "WL", "WS"})
        if (weights.count(term)) sum += Thousandths(weights[term]);
    EXPECT_EQ(Thousandths(weights["ΣＷ"]), sum);
    int quotes = 0;
    for (const std::string& l : pressure)
        if (l.find("／" + weights["ΣＷ"] + " + ") != std::string::npos ||
            l.find("×(" + weights["ΣＷ"] + "／") != std::string::npos)
            ++quotes;
    EXPECT_GE(quotes, 2);
}

// The foundation reactions: ΣW the sum of the weights above it, then ΣW + Wb.
void ExpectFoundationReactionSumsAlike(const Lines& lines) {
    std::map<std::string, std::string> weights = WeightsOf(PartTitled(lines, " 基礎反力"));
    ASSERT_EQ(weights.count("ΣW"), 1u);
    long long sum = 0;
    for (const char* term : {"Wt", "W1", "Ws", "WL", "Wk", "We"})
        if (weights.count(term)) sum += Thousandths(weights[term]);
    EXPECT_EQ(Thousandths(weights["ΣW"]), sum);
    EXPECT_EQ(Thousandths(weights["ΣW + Wb"]), sum + Thousandths(weights["Wb"]));
}

// The overturning tables: the weight line adds up; the wind shears are those of the
// wind table.
void ExpectOverturningTablesAlike(const Lines& lines) {
    const Lines overturning = PartTitled(lines, "転倒の検討");
    for (const std::string& l : overturning) {
        const size_t from = l.find("転倒基礎重量 = ");
        if (from == std::string::npos) continue;
        double a = 0, b = 0, c = 0;
        ASSERT_EQ(std::sscanf(l.substr(from + std::string("転倒基礎重量 = ").size()).c_str(),
                              "%lf + %lf = %lf", &a, &b, &c),
                  3);
        EXPECT_EQ(std::llround(a * 1000) + std::llround(b * 1000), std::llround(c * 1000));
    }
    Lines windShears, tableShears;
    std::string block;
    for (const std::string& l : PartTitled(lines, "風圧力の算定")) {
        const Lines c = Cells(l);
        if (!IsDataRow(l) || c.size() < 9) continue;
        if (!c[1].empty()) block = c[1];
        if ((block == "Ｘ→" || block == "Ｙ↑") && !c[7].empty() && c[7] != "ΣwQi" && c[7] != "(kN)")
            windShears.push_back(c[7]);
    }
    bool wind = false;
    for (const std::string& l : overturning) {
        if (l.find("風圧時モーメント") != std::string::npos) wind = true;
        const Lines c = Cells(l);
        if (!wind || !IsDataRow(l) || c.size() < 5) continue;
        const size_t times = c[4].find("×");
        if (times != std::string::npos) tableShears.push_back(c[4].substr(0, times));
    }
    EXPECT_FALSE(tableShears.empty());
    EXPECT_EQ(tableShears, windShears);
}

// A quantity printed in two places of a report prints the same digits there, and a sum printed
// under or beside its terms is the sum of the terms as printed (added up here by hand, in
// thousandths). wallTables: the report is of the route whose wall and rigidity tables it has.
void ExpectPrintedTwiceAlike(const Lines& lines, bool wallTables) {
    ExpectWallTableSumsAlike(lines, wallTables);
    ExpectGroundPressureSumAlike(lines);
    ExpectFoundationReactionSumsAlike(lines);
    ExpectOverturningTablesAlike(lines);
}

TEST_F(SampleRuns, AQuantityPrintedTwiceHasTheSameDigits) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        ExpectPrintedTwiceAlike(ReportLines(RunOf(name)), name != kDetailed);
    }
}

// The same on generated houses ("make_random_house <seed>", kept in testdata/printed_sums/)
// where the digits once differed: seed 48 quoted ΣＷ 1139.403 kN as 1139.402, seed 116 printed
// a wind shear 225.31 kN as 225.32 in the overturning table, seed 28 added 3.6.5's weights and
// 3.6.3's Σw to a sum one thousandth off; each also had wall-table and rigidity-centre sums
// that disagreed with the line check tables and result lines.
TEST(GeneratedHouses, AQuantityPrintedTwiceHasTheSameDigits) {
    const char* const houses[] = {"seed28", "seed48", "seed116"};
    const fs::path folder =
        fs::temp_directory_path() / ("tml_printed_sums_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : houses)
        fs::copy_file(
            fs::path(TML_SOURCE_DIR) / "testdata" / "printed_sums" / (std::string(name) + ".Jdt"),
            folder / (std::string(name) + ".Jdt"));
    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), std::size(houses));
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;
    for (const char* name : houses) {
        SCOPED_TRACE(name);
        Lines lines;
        for (const std::string& l :
             CrLfLines(endtoend::WholeFile(folder / "outdata" / (std::string(name) + ".out"))))
            lines.push_back(l.empty() ? l : l.substr(1));
        ASSERT_FALSE(lines.empty());
        ExpectPrintedTwiceAlike(lines, true);
    }
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

// Storey drift of 3.7.1: δi = Qi / Di (cm) and γsi = hi / δi from the printed cells, within
// their rounding.
TEST_F(SampleRuns, StoreyDriftFollowsFromTheForcesAndStiffnesses) {
    // The variant's ordinary route checks no drift.
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        int rows = 0;
        double height = 0;
        for (const std::string& l : Section(ReportLines(RunOf(name)), "3.7.1.", {"3.8.", "3.9."})) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 9 || c[1] == "階" || c[2] == "(m)") continue;
            if (!c[2].empty()) height = Number(c[2]);
            const double d = Number(c[5]), q = Number(c[6]), drift = Number(c[7]),
                         gamma = Number(c[8]);
            SCOPED_TRACE(l);
            EXPECT_NEAR(drift, 100 * q / d, 0.005 + 100 * (0.0005 / d + 0.0005 * q / (d * d)));
            EXPECT_NEAR(gamma, height * d / q, 0.05 + height * d / q * (0.0005 / q + 0.0005 / d));
            ++rows;
        }
        EXPECT_GT(rows, 4);
    }
}

// Sill anchor bolts of 3.9: each line's count n holds its force, (n − 1) × Pa < F ≤ n × Pa,
// and the required count of a grid line is the largest count of its senses.
TEST_F(SampleRuns, AnchorBoltCountsHoldTheirForces) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines section = Section(ReportLines(RunOf(name)), "3.9. 土台アンカーボルトの設計",
                                      {"梁の応力表", "      梁の応力表"});
        std::optional<double> pa;
        int rows = 0, largest = 0;
        for (const std::string& l : section) {
            // The bolt table follows the line of the chosen Pa.
            if (!pa && l.find("Pa = ") != std::string::npos && l.find("(kN)") != std::string::npos)
                pa = Number(l.substr(l.find("Pa = ") + 5, l.find("(kN)") - l.find("Pa = ") - 5));
            if (!pa || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() != 7 || c[1] == "方向") continue;
            SCOPED_TRACE(l);
            const double force = Number(c[3]);
            const int count = std::stoi(c[4]);
            EXPECT_LT((count - 1) * *pa, force);
            EXPECT_LE(force, count * *pa);
            largest = std::max(largest, count);
            if (!c[5].empty()) {
                EXPECT_EQ(std::stoi(c[5]), largest);
                largest = 0;
            }
            ++rows;
        }
        // The ordinary route writes the heading alone.
        if (name == kDetailed) {
            EXPECT_EQ(rows, 0);
            continue;
        }
        ASSERT_TRUE(pa);
        EXPECT_GT(rows, 4);
    }
}

}  // namespace
}  // namespace sampleruns
