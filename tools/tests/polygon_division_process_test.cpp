// A two-way polygon panel with a member ending inside its partition, in a whole house run by the
// batch runner as a user starts it: two storeys on grid lines 1-7 both ways (910 mm), the level-2
// ceiling one two-way panel over (1,1)-(7,7) (or the rectangle (1,1)-(7,5) as two triangles
// sharing a diagonal), level-2 beams along Y1, Y3, Y5, Y7 and X1, X7, and a bearing wall of
// storey 2 on X6 from Y3 to Y4 inside the partition between Y3 and Y5: the wall's end inside
// the partition makes many cuts near each other. Both files calculate to their end, each with
// the message log of its grid-cell twin (the same ceiling as cells with two-way joists); the
// panels' division against their grid twins is checked member by member in the polygon-load
// tests.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/plan.h"
#include "datafile/write_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "tools/tests/tool_process.h"

namespace fs = std::filesystem;

namespace {

// The house, with its level-2 ceiling given by the panels' corners.
// With no panels the ceiling is grid cells with two-way joists over the rectangle of grid lines
// `cells` (x0, y0, x1, y1), the twin of panels over that rectangle.
void BuildWallInPartitionHouse(const std::vector<std::vector<std::pair<int, int>>>& panels,
                               const std::array<int, 4>& cells = {}) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    const samples::HouseShape house = samples::WallInPartitionHouse("壁のある区画");
    for (int y : {1, 3, 5, 7})
        for (int x = 1; x < 7; x += 2) samples::AddBayBeam(2, x, y, x + 2, y, kGeneral, 105, 210);
    for (int x : {1, 7})
        for (int y = 1; y < 7; y += 2) samples::AddBayBeam(2, x, y, x, y + 2, kGeneral, 105, 210);
    samples::AddOutline(1, house);
    samples::AddOutline(2, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(1, house, core::floor_kind::kFloor, true);
    auto& plan = core::plan();
    if (panels.empty()) {
        for (int i = cells[0]; i < cells[2]; ++i)
            for (int j = cells[1]; j < cells[3]; ++j) {
                core::JoistPanelCell& cell = plan.JoistPanelGrid(2, i, j);
                cell.FloorCode = core::floor_kind::kCeiling;
                cell.ShearStrength = -1;
            }
    }
    for (const auto& corners : panels) {
        core::FloorPanelRecord& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p.Level = 2;
        p.FloorKind = core::floor_kind::kCeiling;
        p.JoistDirection = core::joist_direction::kNone;  // two-way
        p.ShearStrength = -1;
        p.VertexCount = static_cast<int16_t>(corners.size());
        for (std::size_t v = 0; v < corners.size(); ++v) {
            p.VertexX[v] = static_cast<int16_t>(corners[v].first);
            p.VertexY[v] = static_cast<int16_t>(corners[v].second);
        }
    }
    samples::HouseDesign design;
    design.floorShear = 3530;
    design.roofShear = 1370;
    samples::DesignItems(house, 2, false, design);
}

class PolygonDivisionProcess : public toolprocess::ToolProcess {
  protected:
    void SetUp() override { PrepareTool("batch_calculate", "tml_polygon_division"); }
};

TEST_F(PolygonDivisionProcess, APartitionWithAWallInsideIsCalculated) {
    const struct {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> panels;
        std::array<int, 4> cells;  // of the grid twin
    } houses[] = {
        {"square", {{{1, 1}, {7, 1}, {7, 7}, {1, 7}}}, {1, 1, 7, 7}},
        {"triangles", {{{7, 1}, {1, 5}, {1, 1}}, {{7, 5}, {1, 5}, {7, 1}}}, {1, 1, 7, 5}},
    };
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        BuildWallInPartitionHouse(h.panels);
        std::ofstream(dir_ / "in" / (std::string(h.name) + ".Jdt"), std::ios::binary)
            << core::Utf8ToCp932(
                   datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
        BuildWallInPartitionHouse({}, h.cells);
        std::ofstream(dir_ / "in" / (std::string(h.name) + "_cells.Jdt"), std::ios::binary)
            << core::Utf8ToCp932(
                   datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    }

    QProcess p;
    StartOnIn(p);
    // Only a guard against a run that never ends (the division that ran away took some 20 s to
    // exhaust 1.6 GB); the runner's own work on both files is well under a second.
    const bool ended = p.waitForFinished(120000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended);
    const std::string out = p.readAllStandardOutput().toStdString();
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << out << err;
    EXPECT_NE(out.find("4 data files: 4 calculated, 0 stopped, 0 refused"), std::string::npos)
        << out << err;
    EXPECT_EQ(err.find("致命的エラー"), std::string::npos) << err;

    // Each panel ceiling is calculated as the grid-cell one: the same message log (the design's
    // own verdicts included), and no division error.
    const auto logOf = [&](const std::string& name) {
        return core::Cp932ToUtf8(filetest::ReadAll(dir_ / "in" / "outdata" / (name + ".mes")));
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        const std::string log = logOf(h.name);
        const std::string cellsLog = logOf(std::string(h.name) + "_cells");
        EXPECT_NE(cellsLog.find("終了しました。"), std::string::npos) << cellsLog;
        EXPECT_EQ(log, cellsLog);
        EXPECT_EQ(log.find("区画の荷重を分割できません"), std::string::npos) << log;
        EXPECT_EQ(log.find("致命的エラー"), std::string::npos) << log;
        EXPECT_FALSE(
            filetest::ReadAll(dir_ / "in" / "outdata" / (std::string(h.name) + ".out")).empty());
    }
}

}  // namespace
