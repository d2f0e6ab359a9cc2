#include "calc/members/load_tracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "calc/members/member_checks.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_prep.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace {

namespace bit = core::cell_bit;

// A two-storey plan on a 1 m grid with a hand-written cell map; the node tables cleared.
class LoadTracing : public takedowntest::TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        SetSpacing(100000);
        calc::ClearBeamEndNodeLoads();
    }
    static float Load(int level, int x, int y, int c = 0) {
        return calc::polyLoads().BeamEndNodeLoads(level, x, y, c);
    }
    static float Snow(int level, int x, int y) {
        return calc::polyLoads().BeamEndNodeSnowLoads(level, x, y);
    }
    // Sum of case 0 over every node of the level.
    static double LevelTotal(int level) {
        double sum = 0;
        const int g = core::plan().GridCapacity;
        for (int x = 0; x <= g; ++x)
            for (int y = 0; y <= g; ++y) sum += Load(level, x, y);
        return sum;
    }
    // True when a line of the message log ends in the text.
    static bool Logged(const std::string& text) {
        const auto lines = LogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() >= text.size() &&
                   l.compare(l.size() - text.size(), text.size(), text) == 0;
        });
    }
    // Node loads of a column of the level at (x, y): case 0, 2, 3 and 4 of the takedown.
    static void NodeLoads(int level, int x, int y, float n0, float n2, float n3, float n4) {
        auto& t = calc::takedown().NodeLoadTable;
        t(0, level, x, y) = n0;
        t(2, level, x, y) = n2;
        t(3, level, x, y) = n3;
        t(4, level, x, y) = n4;
    }
};

TEST_F(LoadTracing, ColumnOnABeamSplitsByTheLeverRule) {
    // Beam along X on level 1 from node 2 to node 10 (ends free of columns), a column of storey 2
    // at node 4: 2 m from the minus end, 6 m from the plus end.
    Beam(1, 2, 1, 10, 1);
    Column(2, 4, 1);
    NodeLoads(2, 4, 1, 1200, 1000, 1300, 1100);  // vertical 1000, deflection 900, snow 300
    calc::TraceStandingColumns();
    EXPECT_FLOAT_EQ(Load(1, 2, 1), 750);
    EXPECT_FLOAT_EQ(Load(1, 2, 1, 1), 675);
    EXPECT_FLOAT_EQ(Snow(1, 2, 1), 225);
    EXPECT_FLOAT_EQ(Load(1, 10, 1), 250);
    EXPECT_FLOAT_EQ(Load(1, 10, 1, 1), 225);
    EXPECT_FLOAT_EQ(Snow(1, 10, 1), 75);
    EXPECT_EQ(Load(1, 4, 1), 0);  // nothing at the column's own node
    EXPECT_EQ(Snow(1, 4, 1), 0);
}

TEST_F(LoadTracing, ColumnsThatAreNotTraced) {
    struct Case {
        const char* what;
        float n0, n2, n3, n4;
        bool columnBelow;
        bool traced;
    };
    const Case cases[] = {
        {"vertical and snow both zero", 0, 0, 0, 0, false, false},
        {"vertical negative, no snow", -50, -50, -50, -50, false, false},
        {"snow only", 0, 0, 400, 0, false, true},
        {"a column stands below", 1000, 1000, 1000, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& plan = core::plan();
        plan.ColumnCount[1] = plan.ColumnCount[2] = 0;
        plan.ColumnNodeMap.Fill(-1);
        plan.GridCellMap.Fill(0);
        Beam(1, 2, 1, 10, 1);
        Column(2, 4, 1);
        if (c.columnBelow) Column(1, 4, 1);
        NodeLoads(2, 4, 1, c.n0, c.n2, c.n3, c.n4);
        calc::ClearBeamEndNodeLoads();
        calc::TraceStandingColumns();
        EXPECT_EQ(Snow(1, 2, 1) != 0 || Load(1, 2, 1) != 0, c.traced);
    }
}

TEST_F(LoadTracing, StrutOnARoofBeamGoesToItsLevel) {
    // A strut of roof level 6 (above storey 2) standing on a beam of level 2.
    Beam(2, 1, 3, 5, 3);
    Column(6, 3, 3);
    NodeLoads(6, 3, 3, 500, 400, 400, 400);
    calc::TraceStandingColumns();
    EXPECT_FLOAT_EQ(Load(2, 1, 3), 200);
    EXPECT_FLOAT_EQ(Load(2, 5, 3), 200);
    EXPECT_EQ(LevelTotal(6), 0);
}

TEST_F(LoadTracing, PointLoadsStopAndTravel) {
    // Beam B along X on level 1 from node 2 to node 6; its plus end rests on beam A along Y
    // (x = 6) from node 0 to node 4, carried by columns at both ends of A.
    Beam(1, 2, 2, 6, 2);
    Beam(1, 6, 0, 6, 4);
    Cell(1, 24, 8) = bit::kBeam | 1;  // A runs on through B's end
    Column(1, 6, 0);
    Column(1, 6, 4);
    calc::PassPointLoad(1, 4, 2, 10, {1000, 800});
    EXPECT_FLOAT_EQ(Load(1, 2, 2), 500);
    EXPECT_FLOAT_EQ(Load(1, 6, 2), 500);
    EXPECT_FLOAT_EQ(Snow(1, 6, 2), 5);
    // The share on A goes to A's ends, which stand on columns: nothing recorded there.
    EXPECT_EQ(Load(1, 6, 0), 0);
    EXPECT_EQ(Load(1, 6, 4), 0);
    EXPECT_FLOAT_EQ(LevelTotal(1), 1000);
}

TEST_F(LoadTracing, PointLoadOnColumnSillOrFreeNodeStays) {
    struct Case {
        const char* what;
        int32_t word;
    };
    const Case cases[] = {
        {"column", bit::kColumn},
        {"sill", bit::kSill},
        {"sill end", bit::kSillEndX1},
        {"nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::plan().GridCellMap.Fill(0);
        calc::ClearBeamEndNodeLoads();
        Cell(1, 12, 12) = c.word;
        calc::PassPointLoad(1, 3, 3, 10, {1000, 1000});
        EXPECT_EQ(LevelTotal(1), 0);
    }
}

TEST_F(LoadTracing, LoadPassingMarkCarriesToItsTarget) {
    // A mark toward -X from quarter x 13 to 16 on row 1: the node (4, 1) hands its load to node 3.
    for (int q = 13; q <= 16; ++q) Cell(1, q, 4) = bit::kCantileverXFreeEnd;
    calc::PassPointLoad(1, 4, 1, 7, {300, 200});
    EXPECT_FLOAT_EQ(Load(1, 3, 1), 300);
    EXPECT_FLOAT_EQ(Load(1, 3, 1, 1), 200);
    EXPECT_FLOAT_EQ(Snow(1, 3, 1), 7);
    // With a column at the target nothing is recorded.
    calc::ClearBeamEndNodeLoads();
    Column(1, 3, 1);
    calc::PassPointLoad(1, 4, 1, 7, {300, 200});
    EXPECT_EQ(LevelTotal(1), 0);
}

TEST_F(LoadTracing, FaultyMapsDropTheLoadWithAnInternalError) {
    const int16_t last = core::plan().QuarterGridCapacity;
    {
        SCOPED_TRACE("a ring of marks");
        for (int q = 16; q <= 19; ++q)
            Cell(1, q, 4) = bit::kCantileverXFreeStart;  // node 4 -> node 5
        for (int q = 20; q <= 23; ++q)
            Cell(1, q, 4) = bit::kCantileverXFreeEnd;  // node 5 -> node 5
        calc::PassPointLoad(1, 4, 1, 0, {100, 100});
        EXPECT_TRUE(Logged("致命的エラー F479"));
    }
    {
        SCOPED_TRACE("a run of marks to the map's edge");
        core::plan().GridCellMap.Fill(0);
        calc::ClearBeamEndNodeLoads();
        for (int q = 16; q <= last; ++q) Cell(1, q, 8) = bit::kCantileverXFreeStart;
        calc::PassPointLoad(1, 4, 2, 0, {100, 100});
        EXPECT_EQ(LevelTotal(1), 0);
        EXPECT_TRUE(Logged("致命的エラー F410"));
    }
    {
        SCOPED_TRACE("a beam run to the map's edge");
        core::plan().GridCellMap.Fill(0);
        calc::ClearBeamEndNodeLoads();
        for (int q = 0; q <= last; ++q) Cell(1, q, 12) = bit::kBeam;
        calc::PassPointLoad(1, 4, 3, 0, {100, 100});
        EXPECT_EQ(LevelTotal(1), 0);
        EXPECT_TRUE(Logged("致命的エラー F470"));
    }
}

TEST_F(LoadTracing, BeamsRestingOnEachOtherInARing) {
    // Four beams in a pinwheel, each with one end on the next one's interior and the other end
    // free: a load on the first goes round and round with a shrinking share until the walk is cut.
    Beam(1, 1, 2, 5, 2);
    Beam(1, 5, 1, 5, 5);
    Beam(1, 2, 5, 6, 5);
    Beam(1, 2, 2, 2, 6);
    Cell(1, 20, 8) = bit::kBeam | 1;  // the end of each beam lies on the next one
    Cell(1, 20, 20) = bit::kBeam;
    Cell(1, 8, 20) = bit::kBeam | 1;
    Cell(1, 8, 8) = bit::kBeam;
    calc::PassPointLoad(1, 3, 2, 0, {1000, 1000});
    EXPECT_TRUE(Logged("致命的エラー F479"));
    // What reached the four free ends is the load, less the sliver still going round.
    const double atFreeEnds = Load(1, 1, 2) + Load(1, 5, 1) + Load(1, 6, 5) + Load(1, 2, 6);
    EXPECT_NEAR(atFreeEnds, 1000, 0.01);
}

TEST_F(LoadTracing, LineLoadOnABeamGoesToItsSupports) {
    // 1000 N/m over the first two metres of a 4 m beam: 1500 N on the near support, 500 N on the
    // far.
    for (const bool alongX : {false, true}) {
        SCOPED_TRACE(alongX ? "along X" : "along Y");
        core::plan().GridCellMap.Fill(0);
        calc::ClearBeamEndNodeLoads();
        if (alongX) {
            Beam(1, 1, 2, 5, 2);
            calc::TraceLineLoad(1, 1, 2, 3, 2, 1000);
            EXPECT_FLOAT_EQ(Load(1, 1, 2), 1500);
            EXPECT_FLOAT_EQ(Load(1, 5, 2, 1), 500);
        } else {
            Beam(1, 2, 1, 2, 5);
            calc::TraceLineLoad(1, 2, 1, 2, 3, 1000);
            EXPECT_FLOAT_EQ(Load(1, 2, 1), 1500);
            EXPECT_FLOAT_EQ(Load(1, 2, 5, 1), 500);
        }
        EXPECT_FLOAT_EQ(LevelTotal(1), 2000);
        EXPECT_EQ(Snow(1, 2, 1) + Snow(1, 1, 2), 0);
    }
}

TEST_F(LoadTracing, LineLoadSegmentsThatCannotBePlaced) {
    struct Case {
        const char* what;
        bool alongX;
        bool beamToEdge;  // the beam run passes through grid node 0
        const char* error;
    };
    const Case cases[] = {
        {"along Y, nothing under it", false, false, "致命的エラー F477"},
        {"along X, nothing under it", true, false, "致命的エラー F478"},
        {"along Y, beam run through node 0", false, true, "致命的エラー F477"},
        {"along X, beam run through node 0", true, true, "致命的エラー F478"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::plan().GridCellMap.Fill(0);
        core::app().MessageText.clear();
        calc::ClearBeamEndNodeLoads();
        if (c.beamToEdge) {
            for (int q = 0; q <= 12; ++q)
                Cell(1, c.alongX ? q : 8, c.alongX ? 8 : q) = bit::kBeam | (c.alongX ? 0 : 1);
        }
        if (c.alongX)
            calc::TraceLineLoad(1, 0, 2, 1, 2, 1000);
        else
            calc::TraceLineLoad(1, 2, 0, 2, 1, 1000);
        EXPECT_EQ(LevelTotal(1), 0);
        EXPECT_TRUE(Logged(c.error));
    }
}

TEST_F(LoadTracing, LineLoadOnAMarkGoesWholeToItsTarget) {
    // A mark toward +Y under the segment from node (2, 1) to (2, 2) and on to node (2, 3).
    for (int q = 5; q <= 11; ++q) Cell(1, 8, q) = bit::kCantileverYFreeStart;
    calc::TraceLineLoad(1, 2, 1, 2, 2, 600);
    EXPECT_FLOAT_EQ(Load(1, 2, 3), 600);
    EXPECT_FLOAT_EQ(Load(1, 2, 3, 1), 600);
}

TEST_F(LoadTracing, LineLoadsThatAreIgnored) {
    Beam(0, 1, 2, 5, 2);
    Beam(1, 2, 1, 6, 2);  // oblique line below: nothing, no message
    calc::driver().BaseLevelInUse = 0;
    calc::TraceLineLoad(0, 1, 2, 3, 2, 1000);  // the level under the lowest storey
    calc::TraceLineLoad(1, 2, 1, 6, 2, 1000);
    EXPECT_EQ(LevelTotal(0), 0);
    EXPECT_EQ(LevelTotal(1), 0);
    EXPECT_TRUE(LogLines().empty());
    calc::driver().BaseLevelInUse = -1;
    calc::TraceLineLoad(0, 1, 2, 3, 2, 1000);
    EXPECT_FLOAT_EQ(LevelTotal(0), 2000);
}

TEST_F(LoadTracing, WallWeightsByWallLoadMode) {
    auto& prep = core::generalPrep();
    prep.OuterWallDeadLoads[2].Total = 600;
    prep.InnerWallDeadLoads[2].Total = 300;
    calc::driver().StoreyHeights[2] = 2.5f;  // outer 1500 N/m, inner 750 N/m
    // On beams of level 1 along X, rows 1, 2 and 3, each from node 1 to node 5.
    for (int16_t y = 1; y <= 3; ++y) Beam(1, 1, y, 5, y);
    auto& partition = AddWall(2, 1, 1, 5, 1);
    partition.PartitionFlag = 1;
    auto& outer = AddWall(2, 1, 2, 5, 2);
    outer.SideCode = 1;
    AddBearingWall(2, 1, 3, 5, 3);
    struct Case {
        int16_t mode;
        float row1, row2, row3;  // total weight arriving on each row
    };
    const Case cases[] = {
        {1, 750 * 4, 0, 0},
        {3, 750 * 4 * 0.5f, 1500 * 4 * 0.5f, 750 * 4 * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        calc::driver().WallLoadHeightMode = c.mode;
        calc::ClearBeamEndNodeLoads();
        calc::TraceWallWeights();
        EXPECT_FLOAT_EQ(Load(1, 1, 1) + Load(1, 5, 1), c.row1);
        EXPECT_FLOAT_EQ(Load(1, 1, 2) + Load(1, 5, 2), c.row2);
        EXPECT_FLOAT_EQ(Load(1, 1, 3) + Load(1, 5, 3), c.row3);
    }
}

}  // namespace
