/*
 * Pins the warnings that two plan checks write to the calculation message log, one on bearing wall
 * widths and one on beam splices at columns. Each test builds a small plan by hand, empties the
 * log, runs one check and compares the whole log with the expected lines. An extra, missing or
 * reordered line therefore fails a test just as a wrong word does.
 */
#include "calc/members/plan_prechecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/tests/plan_fixture.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "plan_geometry/grid_positions.h"

namespace {

using Texts = std::vector<std::string>;

class PlanPrechecks : public plantest::PlanFixture {
  protected:
    // Grid line X2 lies `mm` from X1.
    static void FirstSpacing(int32_t mm) {
        // Spacings are stored in hundredths of a millimetre: 900 mm becomes 90000.
        core::plan().GridSpacingTable(0, 1) = mm * 100;
        geometry::BuildGridPositions();
    }
};

TEST_F(PlanPrechecks, BearingWallWidths) {
    struct Case {
        const char* name;
        int32_t mm;
        int16_t system;
        int16_t bracing;
        std::string tail;  // empty: no warning
    };
    const std::string head = "    Warning!  １階    Y1通り    X1 -    X2 の耐力壁";
    // The limits themselves pass: 600 and 2000 stay silent, 599 and 2001 warn. Only the lower
    // limits name the kind of wall in their text.
    const Case cases[] = {
        {"braced 900", 900, 0, 3, ""},
        {"braced 700", 700, 0, 3, "(筋交い)の幅が 900(mm)未満です。"},
        {"proprietary 700", 700, 1, 0, ""},
        {"sheathed 600", 600, 0, 0, ""},
        {"sheathed 599", 599, 0, 0, "( 面材 )の幅が 600(mm)未満です。"},
        {"2000", 2000, 0, 0, ""},
        {"2001", 2001, 0, 0, "の幅が 2000(mm)を超えています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up again for each case, since a wall left from the previous one could
        // add its own warning.
        SetUp();
        SetStoreys(1);
        FirstSpacing(c.mm);
        auto& w = AddBearingWall(1, 1, 1, 2, 1);
        w.BracingSystem = c.system;
        w.BracingCode = c.bracing;
        core::ClearCalcMessages();
        calc::CheckBearingWallWidths();
        EXPECT_EQ(Lines(), c.tail.empty() ? Texts{} : Texts{head + c.tail});
    }
}

TEST_F(PlanPrechecks, ObliqueBearingWallIsNamedByItsEnds) {
    SetStoreys(1);
    // A wall off the grid lines has no single line to be named by, so the message gives both end
    // nodes.
    AddBearingWall(1, 1, 1, 3, 4).BracingCode = 3;
    core::ClearCalcMessages();
    calc::CheckBearingWallWidths();
    EXPECT_EQ(Lines(), (Texts{"    Warning!  １階 (   X1 ,    Y1) - (   X3 ,    Y4) の耐力壁の幅が "
                              "2000(mm)を超えています。"}));
}

TEST_F(PlanPrechecks, BeamJoints) {
    SetStoreys(2);
    auto& plan = core::plan();
    // A splice along Y at node (2, 2) of storey 1 with a beam reaching it from below only.
    AddColumn(1, 2, 2).JointSide = 2;
    // The cell map counts four steps per grid node: x = 8 is node 2, and y = 5 to 7 lies between
    // nodes 1 and 2.
    for (int y = 5; y <= 7; ++y) plan.GridCellMap(1, 8, y) = 5;
    // A through column of storey 2 stands above it.
    AddColumn(2, 2, 2).Through = -1;
    // This map also counts in quarter steps; 0 is the index of the through column's record.
    plan.ColumnNodeMap(2, 8, 8) = 0;
    core::ClearCalcMessages();
    calc::CheckBeamJoints();
    const std::string where =
        "    Warning!  " + core::LeftAlignBytes(plan.LevelNames[1], 12) + "   X2,   Y2";
    // The order counts: the missing beam is reported before the through column.
    EXPECT_EQ(Lines(), (Texts{where + " の継ぎ手位置に梁がありません。",
                              where + " の継ぎ手位置に通し柱があります。"}));
}

TEST_F(PlanPrechecks, NoSpliceInputLogsNothing) {
    // JointSide is left unset, so the lack of a beam here gives no warning.
    AddColumn(1, 2, 2);
    core::ClearCalcMessages();
    calc::CheckBeamJoints();
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
