// A two-way polygon panel whose division could not end, in a whole house run by the batch
// runner as a user starts it: two storeys on grid lines 1-7 both ways (910 mm), the level-2
// ceiling one two-way panel over (1,1)-(7,7) (or the rectangle (1,1)-(7,5) as two triangles
// sharing a diagonal), level-2 beams along Y1, Y3, Y5, Y7 and X1, X7, and a bearing wall of
// storey 2 on X6 from Y3 to Y4 inside the partition between Y3 and Y5. The division of that
// partition split the pieces it had made again and again until memory ran out (about 20 s
// and 1.6 GB). Now each file ends at once: the partition the division cannot carry stops the
// run with an Error line naming the level and the partition, never a memory error.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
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
void BuildWallInPartitionHouse(const std::vector<std::vector<std::pair<int, int>>>& panels) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    samples::StartProject(2, false);
    samples::CommonItems("壁のある区画", "東京都江東区", 2);
    const samples::HouseShape house{1, 7, 1, 7};
    samples::AreaItems(house, 2);
    samples::Foundation(house);
    samples::Storey(1, house, false, 240);
    samples::StoreyColumns(2, house, true);
    for (int k = 1; k < 7; k += 2) {
        samples::AddBearingWall(2, k, 1, k + 2, 1, 2.5f, 0, "");
        samples::AddBearingWall(2, k, 7, k + 2, 7, 2.5f, 0, "");
        samples::AddBearingWall(2, 1, k, 1, k + 2, 2.5f, 0, "");
        samples::AddBearingWall(2, 7, k, 7, k + 2, 2.5f, 0, "");
    }
    samples::AddColumn(2, 6, 3, 105, 0);
    samples::AddColumn(2, 6, 4, 105, 0);
    samples::AddBearingWall(2, 6, 3, 6, 4, 2.5f, 0, "");
    samples::AddBeam(1, 6, 3, 6, 5, kSecondary, 105, 180);  // under the wall and its column
    for (int y : {1, 3, 5, 7})
        for (int x = 1; x < 7; x += 2) samples::AddBayBeam(2, x, y, x + 2, y, kGeneral, 105, 210);
    for (int x : {1, 7})
        for (int y = 1; y < 7; y += 2) samples::AddBayBeam(2, x, y, x, y + 2, kGeneral, 105, 210);
    samples::AddOutline(1, house);
    samples::AddOutline(2, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(1, house, core::floor_kind::kFloor, true);
    auto& plan = core::plan();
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

TEST_F(PolygonDivisionProcess, APartitionWithAWallInsideEndsAtOnceWithANamedError) {
    const struct {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> panels;
    } houses[] = {
        {"square", {{{1, 1}, {7, 1}, {7, 7}, {1, 7}}}},
        {"triangles", {{{7, 1}, {1, 5}, {1, 1}}, {{7, 5}, {1, 5}, {7, 1}}}},
    };
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        BuildWallInPartitionHouse(h.panels);
        std::ofstream(dir_ / "in" / (std::string(h.name) + ".Jdt"), std::ios::binary)
            << core::Utf8ToCp932(
                   datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(dir_.string()));
    QElapsedTimer clock;
    clock.start();
    p.start(QString::fromStdString(runner_.string()), {QStringLiteral("in")});
    // The division that ran away took some 20 s to exhaust 1.6 GB: the run is ended long
    // before that. Both files take well under a second of the runner's own work.
    const bool ended = p.waitForFinished(15000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running after " << clock.elapsed() << " ms";
    const std::string out = p.readAllStandardOutput().toStdString();
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 1) << out << err;  // both stopped
    EXPECT_NE(out.find("2 data files: 0 calculated, 2 stopped, 0 refused"), std::string::npos)
        << out << err;
    const std::size_t at = out.find("batch ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_LT(std::stod(out.substr(at + 6)), 5000.0) << out;

    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        const std::string log = core::Cp932ToUtf8(
            filetest::ReadAll(dir_ / "in" / "outdata" / (std::string(h.name) + ".mes")));
        EXPECT_NE(log.find("Error!    ２階 X1   ,Y3    ～ の区画の荷重を分割できません。"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("bad_alloc"), std::string::npos) << log;
    }
}

}  // namespace
