// The house generator as the comparison runs start it, with oblique beams across the panels: an
// oblique beam it adds over a column (on a roof level a strut) is stored cut at that column, as
// the editor stores a beam drawn across one. Stored whole it would lose the column when the
// occupancy map is rebuilt before the plan check (no column may stand inside an oblique beam),
// and the walls, beams and struts meeting there would be reported unsupported, so that the
// house measured nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "edit/occupancy.h"
#include "plan_geometry/grid_positions.h"
#include "tools/tests/tool_process.h"

namespace {

using Node = std::tuple<int, int, int>;  // level, x, y

std::set<Node> Columns() {
    const auto& plan = core::plan();
    std::set<Node> nodes;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            nodes.emplace(level, plan.ColumnTable[level][k].X, plan.ColumnTable[level][k].Y);
    return nodes;
}

bool HasBeam(int level, int x1, int y1, int x2, int y2) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = plan.BeamTable[level][k];
        if ((b.StartX == x1 && b.StartY == y1 && b.EndX == x2 && b.EndY == y2) ||
            (b.StartX == x2 && b.StartY == y2 && b.EndX == x1 && b.EndY == y1))
            return true;
    }
    return false;
}

class RandomHouseProcess : public toolprocess::ToolProcess {
  protected:
    void SetUp() override { PrepareTool("make_random_house", "tml_random_house"); }
};

TEST_F(RandomHouseProcess, ObliqueBeamsKeepTheColumnsTheyPass) {
    // Houses whose oblique beams were once drawn over columns: storey levels of each kind of
    // panel, and a roof level, where a strut taken away also left another oblique beam ending
    // on it without support.
    const struct {
        int seed;
        const char* panels;
    } houses[] = {{12, "triangles"}, {8, "rooms"}, {25, "ceiling"}, {6, "roof"}};
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        const std::string name = std::to_string(h.seed) + "_" + h.panels;
        SCOPED_TRACE(name);
        const std::string file = (dir_ / "in" / (name + ".Jdt")).string();
        QProcess p;
        p.start(QString::fromStdString(runner_.string()),
                {QString::number(h.seed), QString::fromStdString(file), QStringLiteral("--panels"),
                 QString::fromLatin1(h.panels), QStringLiteral("--oblique")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ASSERT_EQ(datafile::ResetAndReadDataFile(file), 0);

        geometry::BuildGridPositions();
        const std::set<Node> stored = Columns();
        core::RebuildOccupancyMap();
        const std::set<Node> kept = Columns();
        for (const Node& n : stored)
            EXPECT_TRUE(kept.count(n) != 0)
                << "the column of level " << std::get<0>(n) << " at (" << std::get<1>(n) << ", "
                << std::get<2>(n) << ") stands inside an oblique beam";
        if (h.seed == 12) {
            // The beam drawn from (9, 5) to (1, 1) over the column at (5, 3), where the beams
            // along X5 and Y3 and the walls along X5 end: two pieces meeting at the column.
            EXPECT_TRUE(HasBeam(1, 1, 1, 5, 3));
            EXPECT_TRUE(HasBeam(1, 5, 3, 9, 5));
            EXPECT_FALSE(HasBeam(1, 1, 1, 9, 5));
        }
    }
}

}  // namespace
