/*
 * Builds small framing plans and checks how a level's beams and walls become design records. A
 * beam, or a wall without a beam above it, gives one span; the span is cut at the columns along
 * it, and each piece is a design record that points back through SpanIndex. Most tests go through
 * Assemble, which prepares the maps and counts first, then read the result with Design, Count and
 * Ends. The tests with damaged or overfull input call BuildSpanRecords and then BuildDesignBeams
 * themselves, to keep the state they have prepared. Sorting, end hardware, messages and the abort
 * code are checked too.
 */
#include "calc/beams/span_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/beam_design_run.h"
#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_checks.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "edit/occupancy.h"
#include "core/message_log.h"

namespace {

class SpanAssembly : public plantest::PlanFixture {
  protected:
    // The maps as the framing-plan check has them when it assembles a level.
    static void Assemble(int16_t level) {
        // The preparation has to come before the assembly: the pieces depend on the column marks
        // in the occupancy map, and counts left from an earlier call would add to the new ones.
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        core::RebuildOccupancyMap();
        core::plan().GridCellMap.Fill(0);
        core::ClearCalcMessages();
        calc::ClearDesignRecordCounts();
        calc::RemoveDuplicateColumns(level);
        calc::AssembleLevelDesignBeams(level);
    }
    static const calc::DesignBeamRecord& Design(int level, int k) {
        return calc::beamDesign().DesignBeamTable[level][k];
    }
    static int Count(int level) { return calc::beamDesign().DesignBeamCount[level]; }
    // Gives four numbers for each record, both X values before both Y values. A piece from (1, 1)
    // to (2, 1) therefore reads 1, 2, 1, 1.
    static std::vector<int> Ends(int level) {
        std::vector<int> ends;
        for (int k = 0; k < Count(level); ++k) {
            const auto& r = Design(level, k);
            ends.insert(ends.end(), {r.StartX, r.EndX, r.StartY, r.EndY});
        }
        return ends;
    }
};

TEST_F(SpanAssembly, BeamIsCutAtTheColumnsAlongIt) {
    for (int16_t x : {1, 2, 3}) AddColumn(2, x, 1);
    auto& b = AddBeam(2, 1, 1, 3, 1);
    // The hardware belongs to the outer ends of the whole beam. Value 5 comes out as table 0,
    // number 5, and 12 as table 1, number 2, while the two ends that meet at the middle column get
    // -2.
    b.StartHardware = 5;
    b.EndHardware = 12;
    Assemble(2);
    EXPECT_EQ(calc::beamDesign().BeamSpanCount[2], 1);
    ASSERT_EQ(Count(2), 2);
    EXPECT_EQ(Ends(2), (std::vector<int>{1, 2, 1, 1, 2, 3, 1, 1}));
    const auto& a = Design(2, 0);
    const auto& c = Design(2, 1);
    EXPECT_EQ(a.SpanIndex, 0);
    EXPECT_EQ(c.SpanIndex, 0);
    EXPECT_EQ(a.StartHardware, 5);
    EXPECT_EQ(a.EndHardware, -2);
    EXPECT_EQ(a.EndHardwareTable, (calc::EndPair<int16_t>{0, 0}));
    EXPECT_EQ(a.EndHardwareNumber, (calc::EndPair<int16_t>{5, -2}));
    EXPECT_EQ(c.StartHardware, -2);
    EXPECT_EQ(c.EndHardwareTable, (calc::EndPair<int16_t>{0, 1}));
    EXPECT_EQ(c.EndHardwareNumber, (calc::EndPair<int16_t>{-2, 2}));
}

TEST_F(SpanAssembly, TwoInteriorColumnsGiveThreePieces) {
    for (int16_t y : {1, 2, 3, 4}) AddColumn(2, 2, y);
    AddBeam(2, 2, 1, 2, 4);
    Assemble(2);
    // The columns at Y 2 and 3 cut the beam from Y 1 to 4 into 1-2, 2-3 and 3-4; those at its ends
    // cut nothing.
    EXPECT_EQ(Ends(2), (std::vector<int>{2, 2, 1, 2, 2, 2, 2, 3, 2, 2, 3, 4}));
}

TEST_F(SpanAssembly, ProjectingBeamsEndInACantileverPiece) {
    struct Case {
        int16_t kind;
        std::vector<int16_t> kinds;
    };
    // The piece beyond the last column gets the special kind and the other becomes kind 1. For
    // kind 20 that is the piece from X 2 to 3, for kind 36 the one from X 1 to 2.
    for (const Case& c : {Case{20, {1, 272}}, Case{36, {288, 1}}}) {
        SCOPED_TRACE(c.kind);
        // Called again by hand because both cases run in one test, and the second must not find
        // the columns and beam of the first.
        SetUp();
        AddColumn(2, 1, 1);
        AddColumn(2, 2, 1);
        AddBeam(2, 1, 1, 3, 1, c.kind);
        if (c.kind == 36) {
            // Moves the column from X 1 to 3, so that the free end lies at the start of the beam.
            // This has to happen before Assemble, which rebuilds the occupancy map.
            core::plan().ColumnTable[2][0].X = 3;
        }
        Assemble(2);
        ASSERT_EQ(Count(2), 2);
        EXPECT_EQ((std::vector<int16_t>{Design(2, 0).Kind, Design(2, 1).Kind}), c.kinds);
    }
}

TEST_F(SpanAssembly, WallsWithoutABeamAboveGetSpansOfTheirOwn) {
    for (int16_t x : {1, 3})
        for (int16_t y : {1, 2, 3, 4}) AddColumn(2, x, y);
    AddBearingWall(2, 1, 1, 3, 1);  // no beam above: a span of its own
    AddBearingWall(2, 1, 2, 3, 2);  // a general beam above: none
    AddBeam(2, 1, 2, 3, 2);
    AddWall(2, 1, 3, 3, 3);     // nothing above: its own span
    AddWall(2, 1, 4, 3, 4, 1);  // a partition wall never has one
    Assemble(2);
    const auto& spans = calc::beamDesign().BeamSpanTable[2];
    // The order is the beam, then the bearing wall, then the ordinary wall, so the walls' spans
    // have the indices 1 and 2 used below.
    ASSERT_EQ(calc::beamDesign().BeamSpanCount[2], 3);
    EXPECT_EQ(spans[1].SourceTable, calc::span_source::kBearingWall);
    EXPECT_EQ(spans[1].SourceIndex, 0);
    EXPECT_EQ(spans[1].AutoSize, -1);
    EXPECT_EQ(spans[2].SourceTable, calc::span_source::kWall);
    int walls = 0;
    for (int k = 0; k < Count(2); ++k) {
        const auto& r = Design(2, k);
        if (spans[r.SpanIndex].SourceTable == calc::span_source::kBeam) continue;
        ++walls;
        EXPECT_EQ(r.Kind, 2);
        EXPECT_EQ(r.InputWidth, 0);
        EXPECT_EQ(r.InputDepth, 0);
        EXPECT_EQ(r.AutoSize, -1);
        EXPECT_EQ(r.EndHardwareTable, (calc::EndPair<int16_t>{0, 0}));
        EXPECT_EQ(r.EndHardwareNumber, (calc::EndPair<int16_t>{0, 0}));
    }
    EXPECT_EQ(walls, 2);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The ends are looked up from the span's source, here the wall at Y 3, and come back as x1,
    // y1, x2, y2, unlike the order in Ends.
    calc::GetSpanSourceEnds(2, 2, x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int16_t>{x1, y1, x2, y2}), (std::vector<int16_t>{1, 3, 3, 3}));
}

TEST_F(SpanAssembly, AutomaticEnds) {
    // A general beam between columns, a secondary beam resting on it, and a roof beam.
    AddColumn(2, 1, 1);
    AddColumn(2, 3, 1);
    AddColumn(2, 2, 3);
    auto& main = AddBeam(2, 1, 1, 3, 1);
    main.StartHardware = core::beam_hardware::kAuto;
    auto& secondary = AddBeam(2, 2, 1, 2, 3, 2);
    secondary.StartHardware = core::beam_hardware::kAuto;
    AddBeam(6, 1, 1, 3, 1).StartHardware = core::beam_hardware::kAuto;
    // Just the first entry is switched on. The general beam then has its start hardware left to be
    // chosen (-88, with HardwareToChoose -1), while the secondary beam gets 0 in all three fields.
    core::general().HardwareBeamKinds = {-1, 0, 0, 0, 0, 0, 0};
    Assemble(2);
    // This second call clears the record counts again after level 2 was assembled, so the checks
    // below read the rows of level 2 directly and do not use its count.
    Assemble(6);
    const auto& g = Design(2, 0);  // along X first
    const auto& s = Design(2, 1);
    EXPECT_EQ(g.EndHardwareTable[0], 1);
    EXPECT_EQ(g.EndHardwareNumber[0], -88);
    EXPECT_EQ(g.HardwareToChoose[0], -1);
    EXPECT_EQ(s.EndHardwareTable[0], 0);
    EXPECT_EQ(s.EndHardwareNumber[0], 0);
    EXPECT_EQ(s.HardwareToChoose[0], 0);
    EXPECT_EQ(calc::beamDesign().JointHardwareChoiceRequested, -1);
    EXPECT_EQ(Design(6, 0).EndHardwareTable[0], -999);
    EXPECT_EQ(Design(6, 0).EndHardwareNumber[0], 0);
}

// The beams are added in the reverse of the expected order: the one along X comes first although
// it lies at Y 5, then those along Y by their X line, 1 before 3.
TEST_F(SpanAssembly, SortOrdersXThenYBeams) {
    AddBeam(2, 3, 1, 3, 2);
    AddBeam(2, 1, 1, 1, 2);
    AddBeam(2, 1, 5, 2, 5);
    Assemble(2);
    EXPECT_EQ(Ends(2), (std::vector<int>{1, 2, 5, 5, 1, 1, 1, 2, 3, 3, 1, 2}));
}

TEST_F(SpanAssembly, RunSortRestoresADisturbedOrderOnly) {
    AddBeam(2, 3, 1, 3, 2);
    AddBeam(2, 1, 1, 1, 2);
    AddBeam(2, 1, 5, 2, 5);
    Assemble(2);
    const auto sorted = Ends(2);
    // Exchanging the first and last record puts a beam along Y before the one along X, which
    // DesignBeamsInOrder must notice.
    calc::SwapDesignBeams(2, 0, 2);
    EXPECT_FALSE(calc::DesignBeamsInOrder(2));
    calc::SortSpanRecords();
    EXPECT_EQ(Ends(2), sorted);

    // Two records with equal keys: the sort itself would exchange them, the run's sort leaves
    // the order the check gave.
    auto& design = calc::beamDesign();
    design.DesignBeamCount[3] = 2;
    design.DesignBeamTable[3].Dimension(1);
    for (int k : {0, 1}) {
        auto& r = design.DesignBeamTable[3][k];
        r.StartX = 1;
        r.StartY = 2;
        // The two records differ only in EndX, 2 and 3, which is what lets the expected list show
        // that they were not exchanged.
        r.EndX = static_cast<int16_t>(2 + k);
        r.EndY = 2;
    }
    EXPECT_TRUE(calc::DesignBeamsInOrder(3));
    calc::SortSpanRecords();
    EXPECT_EQ(Ends(3), (std::vector<int>{1, 2, 2, 2, 1, 3, 2, 2}));
}

TEST_F(SpanAssembly, BeamWithEndsOutOfOrderIsNamed) {
    // The occupancy rebuild puts reversed beams in order; only a damaged table reaches the
    // assembly like this.
    AddBeam(2, 3, 1, 1, 1);
    AddBeam(2, 2, 2, 2, 2);
    core::ClearCalcMessages();
    calc::ClearDesignRecordCounts();
    calc::BuildSpanRecords(2);
    calc::BuildDesignBeams(2);
    // Both beams, the reversed one and the one of zero length, still get a span; they are refused
    // only when the pieces are made, each with its own message.
    EXPECT_EQ(calc::beamDesign().BeamSpanCount[2], 2);
    EXPECT_EQ(Count(2), 0);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"    Error!    ２階    Y1通り    X3 -    X1 "
                                        "の梁の両端の位置が不正なため、検定出来ません。",
                                        "    Error!    ２階    X2通り    Y2 -    Y2 "
                                        "の梁の両端の位置が不正なため、検定出来ません。"}));
    EXPECT_EQ(calc::driver().CalcAbort, 2);
}

TEST_F(SpanAssembly, FullLevelRefusesTheCalculation) {
    // 300 beams, each cut at 60 columns, need more pieces than a level holds.
    auto& plan = core::plan();
    // The columns are marked in the map only and have no row in the column table. From X 1 to 61
    // there are 60 steps, so the 300 beams ask for 18000 pieces.
    for (int16_t x = 1; x <= 61; ++x) core::MarkColumn(core::kMarkSet, 2, x, 1);
    for (int k = 0; k < 300; ++k) AddBeam(2, 1, 1, 61, 1);
    core::ClearCalcMessages();
    calc::ClearDesignRecordCounts();
    calc::BuildSpanRecords(2);
    calc::BuildDesignBeams(2);
    // The count stops one past the limit, and the message comes once, not once for each beam that
    // no longer fits. The plan's own beams stay as they were.
    EXPECT_EQ(Count(2), calc::kDesignRecordLimit + 1);
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            "    Error!    ２階の横架材が多すぎて、梁の設計表に入りません。計算出来ません。"}));
    EXPECT_EQ(calc::driver().CalcAbort, 1);
    EXPECT_EQ(plan.BeamCount[2], 300);
}

}  // namespace
