// The per-line weight and wind tables of the floor-diaphragm report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/line_weight_tables.h"
#include "calc/horizontal/line_weights.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/general_prep.h"
#include "core/plan.h"

namespace {

using horizontaltest::ReportTablesFixture;
namespace item = calc::load_item;

constexpr const char* kWeightSeparator = "├───┼──────┼────┼──────────┼─────┼─────┤";
constexpr const char* kWeightEmpty =
    "│      │            │        │                    │          │          │";
constexpr const char* kWindSeparator = "├───┼──────┼──────┼──────┼──────┼──────┤";

class LineWeightTablesTest : public ReportTablesFixture {
  protected:
    void SetUp() override {
        ReportTablesFixture::SetUp();
        SetStoreys(2);
        calc::PrepareTorsionTables();
        calc::horizontal().AnyStoreyWallLineFlags.Dimension(2, 4, 1, core::plan().MaxGrid);
        calc::driver().StoreyHeights[1] = 2.8f;
        calc::driver().StoreyHeights[2] = 2.7f;
    }
    // The wall lines of group 2 of (s, f); the first and last of them bound the family.
    static void SetWallLines(int16_t s, int16_t f, const std::vector<int16_t>& lines) {
        auto& h = calc::horizontal();
        const auto at = static_cast<std::size_t>(calc::WallLineBoundIndex(2, s, f));
        h.FirstWallLine[at] = lines.front();
        h.LastWallLine[at] = lines.back();
        for (int16_t j : lines) h.AnyStoreyWallLineFlags(2, s, f, j) = -1;
    }
    static void AddItem(int m, int16_t s, int16_t f, int16_t j, int16_t kind, float quantity,
                        float weight, const std::string& name = "") {
        calc::AddWeightItem(static_cast<int16_t>(m), s, f, j, kind, quantity, weight, name);
        calc::horizontal().GridLineTotals(s, f, j, m, 1) += weight;
    }
    std::vector<std::string> PrintWeights() {
        StartFileRun();
        calc::PrintLineWeightTable();
        return EndFileRun();
    }
    std::vector<std::string> PrintWind() {
        StartFileRun();
        calc::PrintLineWindTable();
        return EndFileRun();
    }
    // The lines of the table titled `title`, from its title to its bottom line.
    static std::vector<std::string> Table(const std::vector<std::string>& lines,
                                          const std::string& title) {
        std::vector<std::string> table;
        bool in = false;
        for (const std::string& l : lines) {
            if (l == title) in = true;
            if (!in) continue;
            table.push_back(l);
            if (l.rfind("└", 0) == 0) break;
        }
        return table;
    }
    // The blocks of a table body: the rows after each separator, up to the storey total.
    static std::vector<std::vector<std::string>> Blocks(const std::vector<std::string>& table,
                                                        const std::string& separator) {
        std::vector<std::vector<std::string>> blocks;
        for (std::size_t n = 4; n < table.size(); ++n) {
            if (table[n] == separator) {
                blocks.emplace_back();
                continue;
            }
            if (!blocks.empty()) blocks.back().push_back(table[n]);
        }
        if (!blocks.empty()) blocks.pop_back();  // the storey total and the bottom line
        return blocks;
    }
};

TEST_F(LineWeightTablesTest, WeightTableBlocksTitleAndTotals) {
    auto& prep = core::generalPrep();
    prep.OuterWallDeadLoads[2].Total = 1200.0f;
    SetWallLines(2, 1, {1, 3, 5});
    SetWallLines(2, 0, {1, 5});
    SetWallLines(1, 1, {1, 5});
    SetWallLines(1, 0, {1, 5});
    calc::loads().DesignUnitLoads[calc::DesignLoadIndex(3, 2, 2)] = 1500.0f;
    AddItem(0, 2, 1, 1, item::kOuterWallsAbove, 3.64f, 5896.8f);
    AddItem(1, 2, 1, 1, item::kRoofWithCeiling, 4.0f, 6000.0f);
    // On side 0 only; its side-1 share is too small to be listed.
    AddItem(0, 2, 1, 3, item::kLineLoad, 1.82f, 910.0f, "手すり");
    AddItem(1, 2, 1, 3, item::kLineLoad, 0.0f, 0.00005f, "手すり");
    calc::horizontal().StoreyTorsionValues(2, 1, 1) = 12806.8f;

    const auto lines = PrintWeights();
    const auto table = Table(lines, "２階地震 Ｘ方向加力 重量（→,←）");
    ASSERT_GE(table.size(), 5u);
    EXPECT_EQ(table[1], "┌───┬──────┬────┬──────────┬─────┬─────┐");
    const auto blocks = Blocks(table, kWeightSeparator);
    // Lines 1 and 3 with both sides, the last wall line 5 with side 0 only.
    ASSERT_EQ(blocks.size(), 5u);
    ASSERT_EQ(blocks[0].size(), 1u);
    EXPECT_EQ(blocks[0][0],
              "│Y1    │外壁２階    │   1200 │   3.640 × 1.35    │    5.897 │     5.897│");
    ASSERT_EQ(blocks[1].size(), 1u);
    EXPECT_EQ(blocks[1][0],
              "│      │屋根        │   1500 │   4.000            │    6.000 │     6.000│");
    ASSERT_EQ(blocks[2].size(), 1u);
    EXPECT_EQ(blocks[2][0],
              "│Y3    │手すり      │        │                    │    0.910 │     0.910│");
    EXPECT_EQ(blocks[3], std::vector<std::string>{kWeightEmpty});
    std::string named = kWeightEmpty;
    core::ReplaceBytesAt(named, 3, "Y5");
    EXPECT_EQ(blocks[4], std::vector<std::string>{named});
    // The storey total, the bottom line, then one empty line.
    const auto total = std::find(lines.begin(), lines.end(), table.back()) - 1;
    EXPECT_EQ(*total, "│  計  │            │        │                    │          │    12.807│");
    EXPECT_EQ(*(total + 2), "");

    // Both families of both storeys, top storey first, the Y lines' family first.
    std::vector<std::string> titles;
    for (const std::string& l : lines)
        if (l.find("加力 重量") != std::string::npos) titles.push_back(l);
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "２階地震 Ｘ方向加力 重量（→,←）", "２階地震 Ｙ方向加力 重量（↑,↓）",
                          "１階地震 Ｘ方向加力 重量（→,←）", "１階地震 Ｙ方向加力 重量（↑,↓）"}));
}

// Kinds are listed in their fixed order whatever order the items came in, each with its text
// and unit load.
TEST_F(LineWeightTablesTest, WeightItemsInKindOrderWithTheirUnits) {
    auto& prep = core::generalPrep();
    prep.CeilingDeadLoad.Total = 200.0f;
    prep.InnerWallDeadLoads[2].Total = 600.0f;
    prep.OtherDeadLoads[3].Name = "バルコニー";
    auto& l = calc::loads();
    l.DesignUnitLoads[calc::DesignLoadIndex(3, 2, 2)] = 1500.0f;
    l.DesignUnitLoads[calc::DesignLoadIndex(2, 2, 2)] = 2400.0f;
    l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(2, 2, 2)] = 1800.0f;
    SetWallLines(1, 0, {2, 4});
    const std::vector<std::pair<int16_t, float>> added = {
        {item::kAdditionalLoad, 0},     {item::kCeiling, 2},
        {item::kRoofWithoutCeiling, 3}, {static_cast<int16_t>(item::kOtherOutdoorFirst + 2), 1},
        {item::kRoofWithCeiling, 3},    {item::kFloor, 5},
        {item::kInnerWallsBelow, 1.82f}};
    for (const auto& [kind, quantity] : added)
        AddItem(0, 1, 0, 2, kind, quantity, 1000.0f,
                kind == item::kAdditionalLoad ? "物置~Rの荷重です" : "");
    const auto lines = PrintWeights();
    const auto blocks = Blocks(Table(lines, "１階地震 Ｙ方向加力 重量（↑,↓）"), kWeightSeparator);
    ASSERT_EQ(blocks.size(), 3u);  // line 2 with both sides, the last wall line 4 with side 0
    std::vector<std::string> items, units;
    for (const std::string& row : blocks[0]) {
        items.push_back(core::TrimRight(Cell(row, 11, 12)));
        units.push_back(core::Trim(Cell(row, 25, 7)));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"内壁２階", "床", "屋根", "屋根", "天井",
                                               "バルコニー", "物置～Rの荷"}));
    EXPECT_EQ(units, (std::vector<std::string>{"600", "2400", "1500", "1300", "200", "1800", ""}));
    EXPECT_EQ(Cell(blocks[0][0], 35, 20), "   1.820 × 1.35    ");
    EXPECT_EQ(core::Trim(Cell(blocks[0].back(), 69, 10)), "7.000");
}

// More item rows than a block was once laid out for: every one is printed.
TEST_F(LineWeightTablesTest, EveryItemRowOfALongBlockIsPrinted) {
    SetWallLines(1, 0, {2, 4});
    for (int n = 1; n <= 45; ++n)
        AddItem(0, 1, 0, 2, item::kLineLoad, 1.0f, 100.0f, "荷重" + std::to_string(n));
    const auto blocks =
        Blocks(Table(PrintWeights(), "１階地震 Ｙ方向加力 重量（↑,↓）"), kWeightSeparator);
    ASSERT_EQ(blocks.size(), 3u);
    ASSERT_EQ(blocks[0].size(), 45u);
    EXPECT_EQ(core::TrimRight(Cell(blocks[0][44], 11, 12)), "荷重45");
    EXPECT_EQ(core::Trim(Cell(blocks[0][44], 69, 10)), "4.500");
    EXPECT_EQ(core::Trim(Cell(blocks[0][43], 69, 10)), "");
}

// Which wall lines the wind table prints: from the first with a positive total to the last,
// one further when the last one's first positive total is on its span side.
TEST_F(LineWeightTablesTest, WindTableLineRange) {
    struct Case {
        const char* What;
        std::vector<std::pair<int16_t, int>> Positive;  // (line, side) with a positive total
        std::vector<std::string> Blocks;                // first cell of each block's first row
    };
    const std::vector<Case> cases = {
        {"span side only on the last",
         {{4, 0}, {6, 1}},
         {"X4   ", "     ", "X6   ", "     ", "X8   "}},
        {"both sides on the last", {{4, 0}, {6, 0}, {6, 1}}, {"X4   ", "     ", "X6   "}},
        {"nothing positive", {}, {"X2   "}},
        {"span side of the last wall line: no line further", {{8, 1}}, {"X8   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        calc::PrepareTorsionTables();
        SetWallLines(1, 0, {2, 4, 6, 8});
        auto& h = calc::horizontal();
        for (const auto& [j, m] : c.Positive) h.GridLineTotals(1, 0, j, m, 0) = 1000.0;
        const auto table = Table(PrintWind(), "１階風 Ｙ方向加力 風圧力（↑,↓）");
        const auto blocks = Blocks(table, kWindSeparator);
        std::vector<std::string> firsts;
        for (const auto& b : blocks) firsts.push_back(b.empty() ? "?" : Cell(b.front(), 3, 5));
        EXPECT_EQ(firsts, c.Blocks);
    }
}

TEST_F(LineWeightTablesTest, WindRowsTheirLabelsAndOnlyPositiveForces) {
    SetWallLines(1, 0, {2, 4});
    SetWallLines(2, 0, {2, 4});
    auto& h = calc::horizontal();
    // Storey 1, line 2, side 0: storey 2's lower walls, storey 1's upper walls and the roof of
    // storey 1's upper part; a negative force is not listed.
    h.LineWindAreas(2, 0, 2, 1, 0, 0) = 3.5f;
    h.LineWindForces(2, 0, 2, 1, 0, 0) = 2450.0f;
    h.LineWindCoefficients(2, 0, 1, 0) = 1.2f;
    h.LineWindForces(1, 0, 2, 0, 0, 0) = -10.0f;
    h.LineWindAreas(1, 0, 2, 0, 1, 0) = 1.25f;
    h.LineWindForces(1, 0, 2, 0, 1, 0) = 500.0f;
    h.LineWindCoefficients(1, 0, 0, 1) = 0.8f;
    h.GridLineTotals(1, 0, 2, 0, 0) = 2950.0;
    // Storey 2 (the top storey), line 2: the roof over it, stored one storey up.
    h.LineWindForces(3, 0, 2, 1, 1, 0) = 700.0f;
    h.LineWindAreas(3, 0, 2, 1, 1, 0) = 2.0f;
    h.GridLineTotals(2, 0, 2, 0, 0) = 700.0;

    const auto lines = PrintWind();
    auto blocks = Blocks(Table(lines, "１階風 Ｙ方向加力 風圧力（↑,↓）"), kWindSeparator);
    ASSERT_EQ(blocks.size(), 1u);  // the range ends at line 2, whose total is on side 0
    ASSERT_EQ(blocks[0].size(), 2u);
    EXPECT_EQ(blocks[0][0],
              "│X2    │２階壁下部  │       3.500│       1.200│       2.450│            │");
    EXPECT_EQ(blocks[0][1],
              "│      │Ｆ階屋根    │       1.250│       0.800│       0.500│     2.950  │");
    blocks = Blocks(Table(lines, "２階風 Ｙ方向加力 風圧力（↑,↓）"), kWindSeparator);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].size(), 1u);
    EXPECT_EQ(core::TrimRight(Cell(blocks[0][0], 11, 12)), "２階屋根");
    // The wind tables end without an empty line.
    for (std::size_t n = 0; n + 1 < lines.size(); ++n)
        if (lines[n].rfind("└", 0) == 0) {
            EXPECT_NE(lines[n + 1], "");
        }
}

}  // namespace
