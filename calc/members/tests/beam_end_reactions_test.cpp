// The end reactions the load tracing hands on from beams that do not stand on columns at both
// ends, and the agreement of the traced loads with the analysis of the beams that carry them.
#include <gtest/gtest.h>

#include "calc/beams/design_records.h"
#include "calc/driver/loads_state.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_loads.h"
#include "calc/members/load_tracing.h"
#include "calc/members/member_checks.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace {

namespace bit = core::cell_bit;

constexpr int32_t kJoistsAlongY = bit::kFloor | 1;
// Unit loads of the floors of storey 1 (N/m2): vertical 3000, vertical for deflection 2400.
constexpr float kFloorLoad = 3000;
constexpr float kFloorLoadForDeflection = 2400;

// The beam fixture on a 1 m grid, with a hand-written cell map and the floor unit loads of
// storey 1 set.
class BeamEndReactions : public beamtest::BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        SetSpacing(100000);
        core::general().JoistSpacing = 0.455f;
        auto& units = calc::loads().DesignUnitLoads;
        units[calc::DesignLoadIndex(2, 4, 2)] = kFloorLoad;               // row 20
        units[calc::DesignLoadIndex(2, 1, 2)] = kFloorLoad;               // row 17
        units[calc::DesignLoadIndex(2, 6, 2)] = kFloorLoadForDeflection;  // row 22
    }

    static int32_t& Cell(int level, int qx, int qy) {
        return core::plan().GridCellMap(level, qx, qy);
    }
    static float Load(int level, int x, int y, int c = 0) {
        return calc::polyLoads().BeamEndNodeLoads(level, x, y, c);
    }
    static double LevelTotal(int level) {
        double sum = 0;
        for (int x = 0; x <= 10; ++x)
            for (int y = 0; y <= 10; ++y) sum += Load(level, x, y);
        return sum;
    }
    // A column or strut of the level at grid node (x, y), in the cell map and the node map.
    static void Column(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        plan.ColumnNodeMap(level, 4 * x, 4 * y) = plan.ColumnCount[level];
        AddColumn(level, x, y);
        Cell(level, 4 * x, 4 * y) = bit::kColumn;
    }
    // The cells strictly between the ends of a beam along X or Y.
    static void BeamCells(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const bool alongX = y1 == y2;
        for (int q = 4 * (alongX ? x1 : y1) + 1; q < 4 * (alongX ? x2 : y2); ++q)
            Cell(level, alongX ? q : 4 * x1, alongX ? 4 * y1 : q) = bit::kBeam | (alongX ? 0 : 1);
    }
    // A design beam of the level with a span record of the given source; returns its entry.
    static int16_t DesignBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              int16_t kind, int16_t source = calc::span_source::kBeam) {
        auto& design = calc::beamDesign();
        const int16_t n = design.DesignBeamCount[level];
        auto& spans = design.BeamSpanTable[level];
        if (spans.UpperBound() < n) spans.Redimension(n);
        spans[n] = calc::BeamSpanRecord{};
        spans[n].SourceTable = source;
        AddDesignBeam(level, x1, y1, x2, y2, kind);
        design.DesignBeamTable[level][n].SpanIndex = n;
        return n;
    }
    // Joists along Y in the cells of the level between grid x = x1..x2 and y = y1..y2.
    static void Floor(int level, int x1, int y1, int x2, int y2) {
        for (int qx = 4 * x1 + 1; qx < 4 * x2; ++qx)
            for (int qy = 4 * y1 + 1; qy < 4 * y2; ++qy) Cell(level, qx, qy) = kJoistsAlongY;
    }
    // Loads the design beam into the block as the beam check would, prepares its loads and
    // analyses it station by station.
    static const calc::CurrentBeamBlock& Check(int16_t level, int16_t entry) {
        const auto& r = calc::beamDesign().DesignBeamTable[level][entry];
        auto& b = calc::currentBeamBlock();
        b.Level = level;
        b.StartX = r.StartX, b.StartY = r.StartY, b.EndX = r.EndX, b.EndY = r.EndY;
        b.BeamKind = r.Kind;
        b.TimberKind = 1;
        b.SectionI = beamtest::kI;
        b.FixedFloorSideFlags = 0;
        b.AddedUniformLoad = 0;
        b.AddedPointLoad = 0;
        calc::PrepareBeamLoads(level, entry);
        calc::AnalyseBeam(level, entry, 1);
        return b;
    }
};

TEST_F(BeamEndReactions, ShareOfTheFloorLoadByHowTheEndsRest) {
    // A beam along X on row 3 from node 1 to node 5 (4 m) carries 1 m of floor on its +Y side (half
    // the 2 m to the beam on row 5): 3000 N/m2 x 1 m x 4 m = 12000 N in all, 9600 N for deflection.
    struct Case {
        const char* what;
        int16_t level;
        int16_t kind;
        int16_t source;
        bool columnAtStart, columnAtEnd;
        bool endRestsBelow;  // the end node of a roof-framing beam rests on the level four below
        float atStart, atEnd;
        int receivingLevel;
    };
    const Case cases[] = {
        {"columns under both ends", 1, 1, calc::span_source::kBeam, true, true, false, 0, 0, 1},
        {"column under the start", 1, 1, calc::span_source::kBeam, true, false, false, 0, 6000, 1},
        {"no column", 1, 1, calc::span_source::kBeam, false, false, false, 6000, 6000, 1},
        {"cantilever free at its end", 1, 272, calc::span_source::kBeam, false, false, false, 12000,
         0, 1},
        {"cantilever free at its start", 1, 288, calc::span_source::kBeam, false, false, false, 0,
         12000, 1},
        {"span from a bearing wall", 1, 1, calc::span_source::kBearingWall, false, false, false, 0,
         0, 1},
        {"roof-framing beam resting below", 5, 1, calc::span_source::kBeam, true, false, true, 0,
         6000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& plan = core::plan();
        plan.GridCellMap.Fill(0);
        plan.ColumnNodeMap.Fill(-1);
        plan.ColumnCount[c.level] = 0;
        calc::ResetBeamDesign();
        Floor(c.level, 1, 3, 5, 5);
        BeamCells(c.level, 1, 3, 5, 3);
        BeamCells(c.level, 1, 5, 5, 5);
        if (c.columnAtStart) Column(c.level, 1, 3);
        if (c.columnAtEnd) Column(c.level, 5, 3);
        if (c.endRestsBelow) Cell(c.level, 20, 12) = bit::kDummyColumn;
        DesignBeam(c.level, 1, 3, 5, 3, c.kind, c.source);
        calc::ClearBeamEndNodeLoads();
        calc::TraceBeamEndReactions();
        const int r = c.receivingLevel;
        EXPECT_FLOAT_EQ(Load(r, 1, 3), c.atStart);
        EXPECT_FLOAT_EQ(Load(r, 5, 3), c.atEnd);
        EXPECT_NEAR(Load(r, 5, 3, 1), c.atEnd * kFloorLoadForDeflection / kFloorLoad, 0.01);
        EXPECT_FLOAT_EQ(LevelTotal(r), c.atStart + c.atEnd);
        if (c.level != r) {
            EXPECT_EQ(LevelTotal(c.level), 0);
        }
    }
}

TEST_F(BeamEndReactions, TraceAndCheckAgree) {
    // Girder A along Y on x = 7 from node 1 to node 7, on columns at both ends. Beam B along X on
    // row 4 from a column at node 1 to node 7, an interior node of A. Joists along Y span onto B
    // from both sides over the 6 m x 6 m bay; they run along A, which gets half a joist spacing
    // of floor in its check. A column of storey 2 stands on B at node 3.
    Floor(1, 1, 1, 7, 7);
    BeamCells(1, 1, 4, 7, 4);
    BeamCells(1, 7, 1, 7, 7);
    Column(1, 1, 4);
    Column(1, 7, 1);
    Column(1, 7, 7);
    Column(2, 3, 4);
    auto& nodeLoads = calc::takedown().NodeLoadTable;
    nodeLoads(0, 2, 3, 4) = 5000;
    nodeLoads(2, 2, 3, 4) = 4000;
    nodeLoads(3, 2, 3, 4) = 4500;
    nodeLoads(4, 2, 3, 4) = 3800;
    const int16_t entryB = DesignBeam(1, 1, 4, 7, 4, 1);
    const int16_t entryA = DesignBeam(1, 7, 1, 7, 7, 1);

    calc::TraceBeamLoads();
    const float traced = Load(1, 7, 4);

    const auto& b = Check(1, entryB);
    const float floorB = b.FloorLoads[calc::PlaneCase(0, 0)] * b.Span;
    const float reactionBOnA = b.ComponentReactionsEnd[0];
    const float reactionBOnColumn = b.ComponentReactionsStart[0];
    EXPECT_GT(floorB, 0);
    EXPECT_NEAR(traced, reactionBOnA, 1e-4 * reactionBOnA);

    const auto& a = Check(1, entryA);
    const float floorA = a.FloorLoads[calc::PlaneCase(0, 0)] * a.Span;
    EXPECT_GT(floorA, 0);
    const double placed = static_cast<double>(floorB) + floorA + 4000;
    const double carried = static_cast<double>(reactionBOnColumn) + a.ComponentReactionsStart[0] +
                           a.ComponentReactionsEnd[0];
    EXPECT_NEAR(carried, placed, 1e-4 * placed);
}

}  // namespace
