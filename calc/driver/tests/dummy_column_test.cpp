// The dummy-column correction: a dummy column's load shared between the two supports found
// along its walls by the lever rule, the sills found at a sill end, and the cases where the
// search does not find two supports.
#include "calc/driver/dummy_column.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc/driver/tests/plan_fixture.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"

namespace {

class DummyColumnCorrection : public plantest::PlanFixture {
  protected:
    void SetUp() override {
        plantest::PlanFixture::SetUp();
        SetStoreys(1);
        calc::ResetPolygonLoads();
        // Bays of 1 m, so that distances read as grid steps.
        auto& plan = core::plan();
        for (int k = 1; k < plan.MaxGrid; ++k)
            plan.GridSpacingTable(0, k) = plan.GridSpacingTable(1, k) = 100000;
        geometry::BuildGridPositions();
    }

    static int16_t AddDummy(int16_t x, int16_t y) {
        auto& c = AddColumn(1, x, y);
        c.Deleted = -1;
        c.Grade = 0;
        return static_cast<int16_t>(core::plan().ColumnCount[1] - 1);
    }

    // The plan check builds the maps; then every chain is emptied and the dummy column gets a
    // total line with the given loads.
    static void CheckAndLoad(int16_t dummy, const std::array<double, 4>& loads) {
        Run();
        auto& plan = core::plan();
        for (int level = 0; level <= 8; ++level)
            for (int k = 0; k < plan.ColumnCount[level]; ++k)
                plan.ColumnTable[level][k].MemberLoadHead = -1;
        for (int k = 0; k < plan.BeamCount[0]; ++k) plan.BeamTable[0][k].MemberLoadHead = -1;
        calc::ClearMemberLoadLines();
        auto& line = calc::PrepareMemberLoadLine();
        line.LoadG = loads[0];
        line.LoadP = loads[1];
        line.LoadPe = loads[2];
        line.LoadS = loads[3];
        calc::AppendMemberLoadLine(1, calc::load_member::kColumn, dummy, calc::load_line::kTotal,
                                   "");
    }

    // Dummy column at (2, 2) with walls to a column 1 m away in +X and one 3 m away in +Y,
    // inside a ring of walls from (1, 1) to (6, 6); answers the dummy column's entry.
    static int16_t TwoColumnLayout() {
        Ring(1, 1, 1, 6, 6);
        AddColumn(1, 3, 2);
        const int16_t dummy = AddDummy(2, 2);
        AddWall(1, 2, 2, 3, 2);
        AddWall(1, 2, 2, 2, 5);
        AddColumn(1, 2, 5);
        return dummy;
    }

    static std::array<float, 4> Correction(const core::ColumnRecord& c) {
        return {c.CorrectionLoadG, c.CorrectionLoadP, c.CorrectionLoadPe, c.CorrectionLoadS};
    }
    static std::array<float, 4> Correction(const core::BeamRecord& b) {
        return {b.CorrectionLoadG, b.CorrectionLoadP, b.CorrectionLoadPe, b.CorrectionLoadS};
    }
    static const core::ColumnRecord& ColumnAt(int16_t x, int16_t y) {
        const auto& plan = core::plan();
        for (int k = 0; k < plan.ColumnCount[1]; ++k)
            if (plan.ColumnTable[1][k].X == x && plan.ColumnTable[1][k].Y == y)
                return plan.ColumnTable[1][k];
        throw std::runtime_error("no column there");
    }
};

TEST_F(DummyColumnCorrection, TheNearerColumnGetsTheLargerShareAndTheDummyColumnTheNegative) {
    const int16_t dummy = TwoColumnLayout();
    CheckAndLoad(dummy, {8000, 4000, 2000, 800});
    calc::DummyColumnCorrection(1);
    EXPECT_EQ(Correction(ColumnAt(3, 2)), (std::array<float, 4>{6000, 3000, 1500, 600}));
    EXPECT_EQ(Correction(ColumnAt(2, 5)), (std::array<float, 4>{2000, 1000, 500, 200}));
    EXPECT_EQ(Correction(ColumnAt(2, 2)), (std::array<float, 4>{-8000, -4000, -2000, -800}));
    for (auto at : {std::pair<int16_t, int16_t>{3, 2}, {2, 5}, {2, 2}})
        EXPECT_EQ(ColumnAt(at.first, at.second).CorrectionNote, "ダミー柱補正");
    EXPECT_TRUE(ColumnAt(1, 1).CorrectionNote.empty());
}

// In grid mode no member-load lines exist: nothing moves, but the notes are written.
TEST_F(DummyColumnCorrection, WithoutLoadLinesOnlyTheNotesAreWritten) {
    const int16_t dummy = TwoColumnLayout();
    CheckAndLoad(dummy, {0, 0, 0, 0});
    core::plan().ColumnTable[1][dummy].MemberLoadHead = -1;
    calc::DummyColumnCorrection(1);
    EXPECT_EQ(Correction(ColumnAt(3, 2)), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Correction(ColumnAt(2, 2)), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(ColumnAt(2, 5).CorrectionNote, "ダミー柱補正");
    EXPECT_EQ(ColumnAt(2, 2).CorrectionNote, "ダミー柱補正");
}

// A column 2 m away along X and a sill end 2 m away along -Y, on the base level: half each.
TEST_F(DummyColumnCorrection, AColumnAndASillEndShareEqually) {
    Ring(1, 1, 1, 6, 6);
    const int16_t dummy = AddDummy(3, 3);
    AddWall(1, 3, 3, 5, 3);
    AddColumn(1, 5, 3);
    AddWall(1, 3, 1, 3, 3);
    AddBeam(0, 1, 1, 3, 1, core::beam_kind::kSill);
    AddBeam(0, 3, 1, 6, 1, core::beam_kind::kSill);
    CheckAndLoad(dummy, {8000, 0, 0, 0});
    calc::DummyColumnCorrection(1);
    EXPECT_FLOAT_EQ(ColumnAt(5, 3).CorrectionLoadG, 4000);
    const auto& plan = core::plan();
    int16_t first = -1;  // the sill met first in the order -X, +X: the one ending at (3, 1)
    for (int16_t k = 0; k < plan.BeamCount[0]; ++k)
        if (plan.BeamTable[0][k].EndX == 3) first = k;
    ASSERT_GE(first, 0);
    EXPECT_FLOAT_EQ(plan.BeamTable[0][first].CorrectionLoadG, 4000);
    EXPECT_EQ(plan.BeamTable[0][first].CorrectionNote, "ダミー柱補正");
    EXPECT_FLOAT_EQ(ColumnAt(3, 3).CorrectionLoadG, -8000);
}

// One support only (the other wall runs to the edge of the grid without meeting one): the
// load stays where it is, and nothing is written.
TEST_F(DummyColumnCorrection, WithFewerThanTwoSupportsTheLoadStays) {
    Ring(1, 1, 1, 6, 6);
    AddColumn(1, 4, 3);
    const int16_t dummy = AddDummy(3, 3);
    AddWall(1, 3, 3, 4, 3);
    CheckAndLoad(dummy, {8000, 0, 0, 0});
    calc::DummyColumnCorrection(1);
    EXPECT_EQ(Correction(ColumnAt(4, 3)), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Correction(ColumnAt(3, 3)), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(ColumnAt(3, 3).CorrectionNote.empty());
}

// Two dummy columns, one the support of the other: each corrected on its own.
TEST_F(DummyColumnCorrection, ADummyColumnFoundAsASupportTakesAShare) {
    Ring(1, 1, 1, 6, 6);
    const int16_t first = AddDummy(2, 2);
    const int16_t second = AddDummy(4, 2);
    AddWall(1, 2, 2, 4, 2);
    AddWall(1, 2, 1, 2, 2);
    AddWall(1, 4, 2, 4, 4);
    AddColumn(1, 2, 1);
    AddColumn(1, 4, 4);
    CheckAndLoad(first, {6000, 0, 0, 0});
    auto& line = calc::PrepareMemberLoadLine();
    line.LoadG = 3000;
    calc::AppendMemberLoadLine(1, calc::load_member::kColumn, second, calc::load_line::kTotal, "");
    calc::DummyColumnCorrection(1);
    // First: (4, 2) 2 m away in +X, (2, 1) 1 m away in -Y; second: (2, 2) 2 m in -X, (4, 4) 2 m in
    // +Y.
    EXPECT_FLOAT_EQ(ColumnAt(2, 1).CorrectionLoadG, 4000);
    EXPECT_FLOAT_EQ(ColumnAt(4, 2).CorrectionLoadG, 2000 - 3000);
    EXPECT_FLOAT_EQ(ColumnAt(2, 2).CorrectionLoadG, -6000 + 1500);
    EXPECT_FLOAT_EQ(ColumnAt(4, 4).CorrectionLoadG, 1500);
}

TEST_F(DummyColumnCorrection, ClearingTakesTheDummyColumnsOwnAdditionalLoadsOnly) {
    auto& plan = core::plan();
    auto& real = AddColumn(1, 2, 2);
    real.AddLoadG = 100;
    real.CorrectionLoadG = 5;
    real.CorrectionNote = "ダミー柱補正";
    auto& dummy = AddColumn(1, 3, 3);
    dummy.Deleted = -1;
    dummy.AddLoadG = dummy.AddLoadS = 100;
    AddBeam(0, 1, 1, 3, 1, core::beam_kind::kSill).CorrectionLoadPe = 7;
    calc::ClearCorrectionLoads();
    EXPECT_FLOAT_EQ(plan.ColumnTable[1][0].AddLoadG, 100);
    EXPECT_FLOAT_EQ(plan.ColumnTable[1][0].CorrectionLoadG, 0);
    EXPECT_TRUE(plan.ColumnTable[1][0].CorrectionNote.empty());
    EXPECT_FLOAT_EQ(plan.ColumnTable[1][1].AddLoadG, 0);
    EXPECT_FLOAT_EQ(plan.ColumnTable[1][1].AddLoadS, 0);
    EXPECT_FLOAT_EQ(plan.BeamTable[0][0].CorrectionLoadPe, 0);
}

// Sides of a sill end whose node code names no sill of the level: reported by side and not
// counted.
TEST_F(DummyColumnCorrection, SillSidesWithoutASillCodeAreNeitherCountedNorKept) {
    auto& plan = core::plan();
    AddBeam(0, 1, 2, 2, 2, core::beam_kind::kSill);  // entry 0
    plan.GridCellMap.Dimension(8, plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    plan.ColumnNodeMap.Fill(-1);
    const int16_t qx = 8, qy = 8;  // grid point (2, 2)
    plan.GridCellMap(0, qx, qy) = core::cell_bit::kSillEndX2;
    const int32_t sill = core::cell_bit::kSill;
    plan.GridCellMap(0, qx - 1, qy) = sill;      // -X: a column code
    plan.GridCellMap(0, qx + 1, qy) = sill;      // +X: a roof-column code
    plan.GridCellMap(0, qx, qy - 1) = sill | 1;  // -Y: a sill entry beyond the table
    plan.GridCellMap(0, qx, qy + 1) = sill | 1;  // +Y: the sill
    plan.ColumnNodeMap(0, qx - 1, qy) = 5;
    plan.ColumnNodeMap(0, qx + 1, qy) = 26001;
    plan.ColumnNodeMap(0, qx, qy - 1) = 13004;
    plan.ColumnNodeMap(0, qx, qy + 1) = 13000;
    const calc::SillsAtPoint found = calc::FindSillsAtPoint(0, 2, 2);
    EXPECT_EQ(found.count, 1);
    EXPECT_EQ(found.entries, (std::array<int16_t, 4>{-1, -1, -1, 0}));
    std::vector<std::string> boxes;
    for (const auto& b : platform::headless()->Shown()) boxes.push_back(b.text);
    EXPECT_EQ(boxes, (std::vector<std::string>{"致命的エラー F721", "致命的エラー F722",
                                               "致命的エラー F723"}));
    // No sill end at the point: nothing is looked at.
    plan.GridCellMap(0, qx, qy) = 0;
    EXPECT_EQ(calc::FindSillsAtPoint(0, 2, 2).count, 0);
}

}  // namespace
