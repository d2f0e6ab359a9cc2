// The takedown tables, the axial-force list and its CSV of the two-storey sample house, its loads
// taken down by the calculation (floors stood in for by one grid cell per column): for every
// node, level and case the list shows what the takedown table gives as the column's ΣP (its P
// where no ΣP is shown), and the CSV holds the same values line for line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tests/column_fixture.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/file_channel.h"
#include "report/chapter3.h"
#include "report/tests/chapter3_fixture.h"

namespace {

using Lines = std::vector<std::string>;
// (node names, level label, load case)
using ValueKey = std::tuple<std::string, std::string, int>;

class SampleAxialForces : public ChapterThreeFixture {
  protected:
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        ChapterThreeFixture::TearDown();
    }
    // The sample calculated up to and including the takedown.
    static void TakeDownSample() {
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
        auto& plan = core::plan();
        plan.GridCount = {static_cast<int16_t>(plan.MaxGrid - 1),
                          static_cast<int16_t>(plan.MaxGrid - 1)};
        auto& g = core::general();
        g.TorsionMethod = 256;  // the ordinary route, whose floors are divided in the grid
        g.ColumnShareLoadPickup = -1;
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        columntest::UseStandInFloorSteps();
        bool tookDown = false;
        calc::calcSteps().TakeDownStoreyLoads = [&tookDown](calc::Run&, int16_t mode) {
            calc::TakeDownStoreyLoads(mode);
            tookDown = true;
            throw core::RunError(0, "the test stops after the takedown");
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        ASSERT_TRUE(tookDown);
    }
};

TEST_F(SampleAxialForces, ListAgreesWithTheTakedownTablesAndTheCsv) {
    TakeDownSample();
    const core::Plan& plan = core::plan();
    const bool heavySnow = core::general().HeavySnowArea != 0;
    const std::vector<std::pair<int, int>> listCells =
        heavySnow
            ? std::vector<std::pair<int, int>>{{0, 19}, {1, 31}, {2, 43}, {3, 55}, {4, 67}, {5, 79}}
            : std::vector<std::pair<int, int>>{{0, 19}, {3, 43}, {4, 55}};
    const std::string top = plan.StoreyMarks[plan.TopStorey];

    // The takedown tables: the value of each node and level that carries totals.
    std::map<ValueKey, std::string> fromTables;
    for (const auto& [loadCase, pos] : listCells) {
        (void)pos;
        const Lines lines =
            FileOutput([c = loadCase] { report::WriteTakedownTable(static_cast<int16_t>(c)); });
        std::string node, level;
        for (const std::string& l : lines) {
            if (l.find("単位重量") != std::string::npos) break;  // the sill table
            if (!IsDataRow(l) || l.find("符号") != std::string::npos) continue;
            if (!Cell(l, 3, 10).empty()) node = Cell(l, 3, 10);
            if (!Cell(l, 15, 2).empty()) level = Cell(l, 15, 2);
            const std::string p = Cell(l, 71, 12), sum = Cell(l, 85, 8);
            if (p.empty() || p.find("へ") != std::string::npos || level == top) continue;
            fromTables[{node, level, loadCase}] = sum.empty() ? p : sum;
        }
    }
    ASSERT_FALSE(fromTables.empty());

    // The list.
    std::vector<std::string> listRows;
    const Lines list = FileOutput([] { report::WriteAxialForceList(0); });
    for (const std::string& l : list)
        if (IsDataRow(l) && l.find("符号") == std::string::npos &&
            l.find("(kN)") == std::string::npos)
            listRows.push_back(l);
    std::map<ValueKey, std::string> fromList;
    std::string node;
    for (const std::string& l : listRows) {
        if (!Cell(l, 3, 10).empty()) node = Cell(l, 3, 10);
        for (const auto& [loadCase, pos] : listCells)
            fromList[{node, Cell(l, 15, 2), loadCase}] = Cell(l, pos, 10);
    }
    int compared = 0;
    for (const auto& [key, value] : fromTables) {
        SCOPED_TRACE(std::get<0>(key) + " " + std::get<1>(key) + " case " +
                     std::to_string(std::get<2>(key)));
        ASSERT_EQ(fromList.count(key), 1u);
        EXPECT_EQ(fromList[key], value);
        ++compared;
    }
    EXPECT_GT(compared, 10);

    // The CSV, line for line with the list.
    auto out = datafile::FileChannel::ForWritingText();
    report::WriteAxialForceCsv(*out);
    const std::string text = out->TakeText();
    Lines csv;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        csv.push_back(text.substr(start, at - start));
    ASSERT_EQ(csv.size(), listRows.size() + 4);
    for (size_t i = 0; i < listRows.size(); ++i) {
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t comma; (comma = csv[i + 4].find(',', from)) != std::string::npos;
             from = comma + 1)
            fields.push_back(csv[i + 4].substr(from, comma - from));
        fields.push_back(csv[i + 4].substr(from));
        ASSERT_EQ(fields.size(), 13u) << csv[i + 4];
        for (const auto& [loadCase, pos] : listCells) {
            // The list rounds to three decimals, halves away from zero.
            const double listed = core::ParseNumberOf(Cell(listRows[i], pos, 10));
            const double exported = core::ParseNumberOf(fields[static_cast<size_t>(6 + loadCase)]);
            EXPECT_NEAR(exported, listed, 0.00051) << csv[i + 4];
        }
    }
}

}  // namespace
