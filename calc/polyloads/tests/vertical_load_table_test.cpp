// The vertical-load tables of the report and the load take-down list of the CSV export.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/beams/tests/beam_csv_text.h"
#include "calc/driver/driver_state.h"
#include "calc/horizontal/tests/sample_torsion_run.h"
#include "calc/polyloads/load_takedown_csv.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "calc/polyloads/vertical_load_table.h"
#include "core/app_state.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "report_engine/line_engine.h"
#include "report_engine/tests/work_files.h"

namespace {

namespace line = calc::load_line;
namespace member = calc::load_member;

constexpr const char* kTop = "┌──┬─────┬─────────┬────────────┬────┬────┬────┬────┐";
constexpr const char* kSeparator = "├──┼─────┼─────────┼────────────┼────┼────┼────┼────┤";
constexpr const char* kBottom = "└──┴─────┴─────────┴────────────┴────┴────┴────┴────┘";

class VerticalLoadTableTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        polytest::PolyFixture::SetUp();
        auto& plan = core::plan();
        plan.LowestStorey = 1;
        plan.TopStorey = 2;
        auto& d = calc::driver();
        for (int level = 0; level <= 8; ++level)
            d.BeamLevelFloorNames[level] = "L" + std::to_string(level) + "床梁";
        polytest::ClearChainHeads();
    }
    void TearDown() override {
        report::engine::CloseReportFiles(false);
        report::engine::ResetLineEngine();
        core::app().PrintMode = 0;
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // A line of `kind` with the four loads, appended to a member.
    static calc::MemberLoadLine& Put(int16_t level, int16_t memberKind, int16_t entry, int16_t kind,
                                     std::array<double, 4> loads, const std::string& name = "") {
        auto& l = calc::PrepareMemberLoadLine();
        l.LoadG = loads[0];
        l.LoadP = loads[1];
        l.LoadPe = loads[2];
        l.LoadS = loads[3];
        const int32_t at = calc::polyLoads().MemberLoadLineCount;
        calc::AppendMemberLoadLine(level, memberKind, entry, kind, name);
        return calc::polyLoads().MemberLoadLines[at];
    }
    static calc::MemberLoadLine& PutFloor(int16_t level, int16_t memberKind, int16_t entry,
                                          int16_t code, float unit, float area,
                                          std::array<double, 4> loads) {
        auto& l = calc::PrepareMemberLoadLine();
        l.UnitLoad = unit;
        l.Area = area;
        l.SurfaceCode = code;
        l.LoadG = loads[0];
        l.LoadP = loads[1];
        l.LoadPe = loads[2];
        l.LoadS = loads[3];
        const int32_t at = calc::polyLoads().MemberLoadLineCount;
        calc::AppendMemberLoadLine(level, memberKind, entry, line::kFloor, "");
        return calc::polyLoads().MemberLoadLines[at];
    }

    std::vector<std::string> Print(int16_t level, int16_t kind) {
        dir_ = enginetest::OpenTestWorkFiles(std::filesystem::temp_directory_path() /
                                             "vertical-load-table");
        calc::PrintVerticalLoadTable(level, kind);
        return EndRun();
    }
    std::vector<std::string> EndRun() {
        report::engine::FlushReportBlock();
        report::engine::CloseReportFiles(false);
        std::vector<std::string> lines =
            enginetest::WorkFileLines(report::engine::lineEngine().ReportFilePath);
        for (std::string& l : lines)
            if (!l.empty() && l[0] == ' ') l.erase(0, 1);
        return lines;
    }
    static std::vector<std::string> Csv(int16_t level, int16_t kind) {
        auto csv = datafile::FileChannel::ForWritingText();
        calc::WriteLoadTakeDownCsv(level, kind, *csv);
        return beamcsvtest::CrLfLines(csv->TakeText());
    }
    static std::string Cell(const std::string& row, int32_t from, int32_t width) {
        return core::MidBytes(row, from, width);
    }
    static std::vector<std::string> Fields(const std::string& row) {
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : row) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        return fields;
    }

    std::filesystem::path dir_;
};

// A beam without load lines still gets its two lines: the grid line it lies on, then the lines
// of its ends; an empty table prints nothing at all.
TEST_F(VerticalLoadTableTest, BeamWithoutLinesGetsTwoLinesAndEmptyTablesPrintNothing) {
    AddDesignBeam(2, 1, 3, 4, 3);
    const auto lines = Print(2, calc::load_table::kDesignBeams);
    const std::vector<std::string> expected = {
        "L2床梁",
        kTop,
        "│番号│   符号   │       項目       │  固定荷重×長さ・面積  │   Ｇ   │   Ｐ   │  Ｐe   │   "
        "Ｓ   │",
        "│    │          │                  │          (kN)          │  (kN)  │  (kN)  │  (kN)  │  "
        "(kN)  │",
        kSeparator,
        "│   1│Y3        │                  │                        │        │        │        │  "
        "      │",
        "│    │X1   X4   │                  │                        │        │        │        │  "
        "      │",
        kBottom};
    EXPECT_EQ(lines, expected);
    // No beams on level 1, no columns anywhere, no sills: nothing.
    report::engine::ResetLineEngine();
    EXPECT_TRUE(Print(1, calc::load_table::kDesignBeams).empty());
    EXPECT_TRUE(Print(1, calc::load_table::kColumns).empty());
    EXPECT_TRUE(Print(0, calc::load_table::kSills).empty());
}

// Labels are fitted to 18 bytes; P, Pe and S of 0.0001 N or less stay blank while G always
// shows; wall, floor and hand-over lines name what they are.
TEST_F(VerticalLoadTableTest, ItemsLabelsAndLoadCells) {
    const int16_t beam = AddDesignBeam(2, 2, 1, 2, 5);
    const struct {
        std::string label;
        std::string cell;
    } labels[] = {
        {"ABCDEFGHIJ", "   ABCDEFGHIJ     "},
        {"ABCDEFGHIJKLMNO", "   ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOP", "  ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOPQ", " ABCDEFGHIJKLMNOPQ"},
        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQR"},
    };
    for (const auto& c : labels)
        Put(2, member::kDesignBeam, beam, line::kPointLoad, {1000, 0.0001, 0.00011, 0}, c.label);
    PutFloor(2, member::kDesignBeam, beam, 1024, 2400, 3.3124f, {7949.76, 1987.0, 0, 0});
    auto& wall = Put(2, member::kDesignBeam, beam, line::kWallAbove, {0, 500, 500, 500});
    wall.UnitLoad = 600;
    wall.Length = 1.82f;
    wall.Height = 2.5f;
    wall.SurfaceCode = 1;
    auto& handed = Put(2, member::kDesignBeam, beam, line::kHandedOn, {1, 2, 3, 4});
    handed.OtherKind = member::kColumn;
    handed.OtherLevel = 1;
    handed.OtherEntry = 11;
    Put(2, member::kDesignBeam, beam, line::kTotal, {0, 0, 0, 0});

    const auto lines = Print(2, calc::load_table::kDesignBeams);
    ASSERT_EQ(lines.size(), 5u + 10u + 1u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(labels[k].label);
        EXPECT_EQ(Cell(lines[5 + k], 21, 18), labels[k].cell);
        EXPECT_EQ(Cell(lines[5 + k], 67, 8), "   1.000");
        EXPECT_EQ(Cell(lines[5 + k], 77, 8), "        ");  // 0.0001 N is not shown
        EXPECT_EQ(Cell(lines[5 + k], 87, 8), "   0.000");  // just above it is
    }
    EXPECT_EQ(Cell(lines[11], 21, 18), "   床             ");
    EXPECT_EQ(Cell(lines[11], 41, 24), "2.400 × 3.312          ");
    EXPECT_EQ(Cell(lines[11], 67, 18), "   7.950│   1.987");
    EXPECT_EQ(Cell(lines[12], 21, 18), "   ２階外壁       ");
    EXPECT_EQ(Cell(lines[12], 41, 24), "0.600 × 1.820 × 2.500 ");
    // A wall line shows G only, zero included.
    EXPECT_EQ(Cell(lines[12], 67, 38), "   0.000│        │        │        ");
    EXPECT_EQ(Cell(lines[13], 21, 18), "１階柱  12へ      ");
    EXPECT_EQ(Cell(lines[14], 21, 18), "   計             ");
    // The beam along Y: its X line on the first row, the Y lines of its ends on the second.
    EXPECT_EQ(Cell(lines[5], 3, 16), "   1│X2        ");
    EXPECT_EQ(Cell(lines[6], 3, 16), "    │Y1   Y5   ");
}

// The totals row only under the sills and under the struts of the level below the lowest
// storey; it sums the member totals only. Strut tables of a roof level are named after the
// storey whose roof it is.
TEST_F(VerticalLoadTableTest, TotalsRowsAndColumnTableNames) {
    AddColumn(0, 2, 2).MemberLoadHead = -1;
    AddColumn(0, 3, 3).MemberLoadHead = -1;
    AddColumn(1, 2, 2).MemberLoadHead = -1;
    AddColumn(6, 4, 4).MemberLoadHead = -1;
    AddBeam(0, 1, 1, 5, 1, core::beam_kind::kSill).MemberLoadHead = -1;
    AddBeam(0, 1, 1, 1, 5, core::beam_kind::kGeneral).MemberLoadHead = -1;
    AddBeam(0, 5, 1, 5, 5, core::beam_kind::kSill).MemberLoadHead = -1;
    Put(0, member::kColumn, 0, line::kColumnOn, {5000, 0, 0, 0});
    Put(0, member::kColumn, 0, line::kTotal, {1000, 2000, 0.0001, 0});
    Put(0, member::kColumn, 1, line::kTotal, {500, 250, 0, 0});
    Put(0, member::kBeam, 2, line::kTotal, {3000, 0, 0, 7000});

    auto struts = Print(0, calc::load_table::kColumns);
    ASSERT_GE(struts.size(), 4u);
    EXPECT_EQ(struts[0], "Ｆ階束");  // the level below the lowest storey: struts
    EXPECT_EQ(struts[struts.size() - 3], kSeparator);
    EXPECT_EQ(Cell(struts[struts.size() - 2], 3, 4), "合計");
    EXPECT_EQ(Cell(struts[struts.size() - 2], 67, 38), "   1.500│   2.250│        │        ");

    report::engine::ResetLineEngine();
    auto sills = Print(0, calc::load_table::kSills);
    EXPECT_EQ(sills[0], "土台");
    EXPECT_EQ(Cell(sills[5], 3, 16), "   1│Y1        ");
    EXPECT_EQ(Cell(sills[6], 3, 16), "    │X1   X5   ");
    EXPECT_EQ(Cell(sills[8], 3, 16), "   2│X5        ");  // the second sill, entry 2
    EXPECT_EQ(Cell(sills[sills.size() - 2], 67, 38), "   3.000│        │        │   7.000");

    report::engine::ResetLineEngine();
    auto columns = Print(1, calc::load_table::kColumns);
    EXPECT_EQ(columns[0], "１階柱");
    EXPECT_EQ(columns.back(), kBottom);
    EXPECT_EQ(columns[columns.size() - 2],
              "│   1│X2   Y2   │                  │                        │        │        │     "
              "   │        │");

    report::engine::ResetLineEngine();
    EXPECT_EQ(Print(6, calc::load_table::kColumns)[0], "２階束");
}

// The CSV list: the header, the identification on the first row of a member only, level 6
// written as 12, member totals in fields 22-25, wall lines with field 18 only, texts with a
// separator quoted, and the totals row.
TEST_F(VerticalLoadTableTest, TakeDownCsvRows) {
    core::plan().GridNamesTyped(0, 2) = "A,1";
    core::GridNameText();
    AddColumn(6, 2, 3).MemberLoadHead = -1;
    AddColumn(6, 4, 4).MemberLoadHead = -1;
    auto& wall = Put(6, member::kColumn, 0, line::kWallAbove, {1200, 50, 50, 50});
    wall.UnitLoad = 600;
    wall.Length = 2;
    wall.Height = 1;
    Put(6, member::kColumn, 0, line::kPointLoad, {100, 0, 0, 30}, "  say \"x\", y ");
    Put(6, member::kColumn, 0, line::kTotal, {1300, 0, 0, 30});

    const auto csv = Csv(6, calc::load_table::kColumns);
    ASSERT_EQ(csv.size(), 6u);
    EXPECT_EQ(csv[0], "２階束");
    EXPECT_EQ(csv[1],
              "\"種別(0=梁 1=柱 "
              "2=土台)\",\"階(屋根は+10)\",\"番号\",\"x\",\"y\",,,\"名称x\",\"名称y\",,,\"項目\","
              "\"～より\",\"～へ\",\"固定荷重\",\"長さ(m)\",\"高さ(m)\",\"面積(m2)\",\"Ｇ(kN)\","
              "\"Ｐ(kN)\",\"Ｐe(kN)\","
              "\"Ｓ(kN)\",\"ΣＧ(kN)\",\"ΣＰ(kN)\",\"ΣＰe(kN)\",\"ΣＳ(kN)\"");
    EXPECT_EQ(csv[2], "");
    EXPECT_EQ(csv[3], "1,12,1,2,3,,,\"A,1\",\"Y3\",,,２階内壁,,,0.6,2.0,1.0,2.0,1.2,,,,,,,");
    EXPECT_EQ(csv[4], ",,,,,,,,,,,\"say \"\"x\"\", y\",,,,,,,0.1,,,0.03,,,,");
    EXPECT_EQ(csv[5], ",,,,,,,,,,,計,,,,,,,,,,,1.3,,,0.03");
    for (const auto& row : csv)
        if (row.find(",,") != std::string::npos) {
            EXPECT_EQ(Fields(row).size(), 26u) << row;
        }

    // The level below the lowest storey ends with the totals row; a member without lines
    // writes no row.
    AddColumn(0, 1, 1).MemberLoadHead = -1;
    AddColumn(0, 2, 1).MemberLoadHead = -1;
    Put(0, member::kColumn, 1, line::kTotal, {2500, 0, 0, 100});
    const auto base = Csv(0, calc::load_table::kColumns);
    ASSERT_EQ(base.size(), 5u);
    EXPECT_EQ(base[3], "1,0,2,2,1,,,\"A,1\",\"Y1\",,,計,,,,,,,,,,,2.5,,,0.1");
    EXPECT_EQ(base[4], ",総合計,,,,,,,,,,,,,,,,,,,,,2.5,,,0.1");
}

// On the two-storey house taken on its own route, what the base tables total - the sills and
// the struts of the level below the lowest storey - is every floor, wall, point and line load
// laid on a member, for each of G, P, Pe and S; the CSV totals rows say the same.
class VerticalLoadTableSample : public loadstest::SampleSequence {};

TEST_F(VerticalLoadTableSample, BaseTotalsEqualEveryLoadLaidOnTheMembers) {
    ASSERT_TRUE(horizontaltest::RunSampleToFirstDiaphragmLoads("two_storey_house.Jdt", true));
    const auto& t = calc::polyLoads();
    std::array<double, 4> laid{};
    for (int32_t k = 0; k < t.MemberLoadLineCount; ++k) {
        const auto& l = t.MemberLoadLines[k];
        if (l.LineKind < line::kFloor || l.LineKind > line::kLineLoad) continue;
        laid[0] += l.LoadG;
        laid[1] += l.LoadP;
        laid[2] += l.LoadPe;
        laid[3] += l.LoadS;
    }
    ASSERT_GT(laid[0], 100000);
    const int16_t base = static_cast<int16_t>(core::plan().LowestStorey - 1);

    const auto dir = enginetest::OpenTestWorkFiles(std::filesystem::temp_directory_path() /
                                                   "vertical-load-sample");
    calc::PrintVerticalLoadTables();
    report::engine::FlushReportBlock();
    report::engine::CloseReportFiles(false);
    const auto lines = enginetest::WorkFileLines(report::engine::lineEngine().ReportFilePath);
    std::array<double, 4> printed{};
    int totalsRows = 0;
    for (const std::string& raw : lines) {
        const std::string row = raw.substr(1);
        if (core::MidBytes(row, 3, 4) != "合計") continue;
        ++totalsRows;
        for (int i = 0; i < 4; ++i) {
            const std::string cell = core::Trim(core::MidBytes(row, 67 + 10 * i, 8));
            if (!cell.empty()) printed[static_cast<std::size_t>(i)] += std::stod(cell) * 1000;
        }
    }
    EXPECT_EQ(totalsRows, core::plan().ColumnCount[base] > 0 ? 2 : 1);
    auto csv = datafile::FileChannel::ForWritingText();
    calc::WriteLoadTakeDownList(*csv);
    std::array<double, 4> listed{};
    for (const std::string& row : beamcsvtest::CrLfLines(csv->TakeText())) {
        if (row.rfind(",総合計,", 0) != 0) continue;
        const auto fields = beamcsvtest::CsvRowFields(row);
        for (int i = 0; i < 4; ++i)
            if (!fields[22 + static_cast<std::size_t>(i)].empty())
                listed[static_cast<std::size_t>(i)] +=
                    std::stod(fields[22 + static_cast<std::size_t>(i)]) * 1000;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(printed[i], laid[i], laid[i] * 0.001 + 1);
        EXPECT_NEAR(listed[i], laid[i], laid[i] * 0.001 + 1);
    }
    std::filesystem::remove_all(dir);
    report::engine::ResetLineEngine();
}

}  // namespace
