#include "calc/members/beam_loads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/driver/diagonal_walls.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_floor_loads.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/member_kinds.h"

namespace {

using calc::ComponentValues;
namespace kind = calc::beam_load_kind;

class BeamLoads : public beamtest::BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        auto& prep = core::generalPrep();
        for (int s = 1; s <= 4; ++s) {
            prep.InnerWallDeadLoads[static_cast<std::size_t>(s)].Total = 400;
            prep.OuterWallDeadLoads[static_cast<std::size_t>(s)].Total = 700;
            calc::driver().StoreyHeights[s] = 2.8f;
        }
    }

    // Design beam along X on grid line 3 of the level, prepared as the beam check does.
    static calc::CurrentBeamBlock& Prepared(int16_t level, int16_t from, int16_t to,
                                            int16_t beamKind = 1, int16_t line = 3) {
        LoadBeam(level, from, line, to, line, beamKind);
        calc::PrepareBeamLoads(level, LastEntry(level));
        return calc::currentBeamBlock();
    }
    struct Item {
        int16_t kind, first, second;
        float vertical;
        bool operator==(const Item&) const = default;
    };
    static std::vector<Item> Items() {
        const auto& b = calc::currentBeamBlock();
        std::vector<Item> items;
        for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
            const auto& item = b.BeamLoadList[n];
            items.push_back({item.Kind, item.Position1, item.Position2, item.Loads[0]});
        }
        return items;
    }
    static void AddLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            float load) {
        auto& plan = core::plan();
        if (plan.LineLoadTable.UpperBound() < plan.LineLoadCount)
            plan.LineLoadTable.Redimension(plan.LineLoadCount + 10);
        auto& r = plan.LineLoadTable[plan.LineLoadCount++];
        r = core::LineLoadRecord{};
        r.Level = level, r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2, r.Load = load;
    }
};

TEST_F(BeamLoads, AxisFromTheEnds) {
    struct Case {
        int16_t x1, y1, x2, y2;
        int16_t direction, line, from, to;
    };
    const Case cases[] = {
        {2, 1, 2, 5, 1, 2, 1, 5},  // along Y
        {1, 3, 6, 3, 0, 3, 1, 6},  // along X
        {1, 1, 4, 5, 2, 1, 1, 4},  // oblique, measured by its X indices
        {3, 3, 3, 3, 1, 3, 3, 3},  // no length: along Y
    };
    auto& b = calc::currentBeamBlock();
    for (const Case& c : cases) {
        b.StartX = c.x1, b.StartY = c.y1, b.EndX = c.x2, b.EndY = c.y2;
        calc::SetBeamAxis();
        EXPECT_EQ(b.Direction, c.direction);
        EXPECT_EQ(b.LineIndex, c.line);
        EXPECT_EQ(b.SpanFrom, c.from);
        EXPECT_EQ(b.SpanTo, c.to);
    }
}

TEST_F(BeamLoads, PointLoadsMergePerNodeAndTheListGrows) {
    calc::ClearBeamLoadList();
    ComponentValues a{}, b{};
    a[0] = 100, a[3] = 7;
    b[0] = 50, b[18] = 9;
    calc::AddBeamLoadItem(kind::kLineLoadPart, 2, 4, a);
    calc::AddBeamLoadItem(kind::kPoint, 2, 2, a);
    calc::AddBeamLoadItem(kind::kPoint, 2, 2, b);
    calc::AddBeamLoadItem(kind::kPoint, 3, 3, b);
    calc::AddBeamLoadItem(kind::kLineLoadPart, 2, 4, b);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kLineLoadPart, 2, 4, 100},
                                          {kind::kPoint, 2, 2, 150},
                                          {kind::kPoint, 3, 3, 50},
                                          {kind::kLineLoadPart, 2, 4, 50}}));
    const auto& merged = calc::currentBeamBlock().BeamLoadList[1];
    EXPECT_EQ(merged.Loads[3], 7);
    EXPECT_EQ(merged.Loads[18], 9);
    // Far more items than the beam has grid lines.
    const int many = core::plan().MaxGrid + 50;
    for (int n = 0; n < many; ++n) calc::AddBeamLoadItem(kind::kLineLoadPart, 2, 4, a);
    EXPECT_EQ(calc::currentBeamBlock().BeamLoadCount, 4 + many);
}

TEST_F(BeamLoads, AllowableStressesPerDesignCase) {
    for (int16_t heavy : {0, -1}) {
        SCOPED_TRACE(heavy);
        core::general().HeavySnowArea = heavy;
        calc::PrepareCalculation();
        core::general().Routes.PolygonFloorDivision = 0;
        const auto& b = Prepared(1, 1, 5);
        const float fb = beamtest::kFb / 3, fs = beamtest::kFs / 3;
        EXPECT_FLOAT_EQ(b.AllowableBending[0], fb * (heavy != 0 ? 1.3f : 1.0f) * 1.1f);
        EXPECT_FLOAT_EQ(b.AllowableBending[4], fb * 1.0f * 1.1f);
        EXPECT_FLOAT_EQ(b.AllowableBending[5], fb * 0.8f * 2.0f);
        EXPECT_FLOAT_EQ(b.AllowableShear[3], fs * 2.0f);
        EXPECT_EQ(b.AllowableShear[7], b.AllowableShear[3]);
        EXPECT_EQ(b.AllowableShear[6], b.AllowableShear[0]);
        EXPECT_EQ(b.AllowableBending[7], b.AllowableBending[3]);
        EXPECT_EQ(b.CapacityFactors[0][0], heavy != 0 ? 1.43f : 1.1f);
        EXPECT_EQ(b.YoungsModulus, beamtest::kE);
        EXPECT_EQ(b.EffectiveYoungsModulus, beamtest::kE);
    }
}

TEST_F(BeamLoads, FloorSideFlagsOfTheRecord) {
    // A floor cell on one side of the beam (grid line 3, x 1..2) of level 1.
    core::plan().GridCellMap(1, 5, 11) = core::cell_bit::kFloor;
    struct Case {
        int16_t fixed, polygonMode, recordBefore, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 1},  // gathered
        {2, 0, 0, 2},  // fixed by the user
        {1, -1, 0, 1},
        {0, -1, 2, 2},  // polygon mode keeps the record's value
    };
    for (const Case& c : cases) {
        core::general().Routes.PolygonFloorDivision = c.polygonMode;
        auto& b = LoadBeam(1, 1, 3, 2, 3);
        b.FixedFloorSideFlags = c.fixed;
        auto& record = calc::beamDesign().DesignBeamTable[1][LastEntry(1)];
        record.FloorSideFlags = c.recordBefore;
        calc::PrepareBeamLoads(1, LastEntry(1));
        EXPECT_EQ(record.FloorSideFlags, c.expected);
        EXPECT_EQ(b.FloorSideFlags, c.expected);
    }
}

TEST_F(BeamLoads, LineLoadsOnTheBeam) {
    AddLineLoad(1, 1, 3, 5, 3, 1200);  // along the beam's line
    AddLineLoad(1, 0, 3, 2, 3, 900);   // ends at the start of the beams from 2
    AddLineLoad(1, 1, 4, 5, 4, 800);   // on another line
    AddLineLoad(2, 1, 3, 5, 3, 700);   // on another level
    struct Case {
        int16_t from, to;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {2, 4, {{kind::kLineLoadWhole, 2, 4, 12}}},
        {2, 6, {{kind::kLineLoadPart, 2, 5, 12}}},
        {0, 1, {{kind::kLineLoadWhole, 0, 1, 9}}},
        {1, 2, {{kind::kLineLoadWhole, 1, 2, 12}, {kind::kLineLoadWhole, 1, 2, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Prepared(1, c.from, c.to);
        EXPECT_EQ(Items(), c.items);
    }
    EXPECT_EQ(calc::currentBeamBlock().BeamLoadList[0].Loads[18], 12);
}

TEST_F(BeamLoads, WallsStandingOnTheBeam) {
    const float inner = 400 * 2.8f / 100, outer = 700 * 2.8f / 100;
    struct Case {
        const char* name;
        int16_t mode;
        int16_t secondSide;       // side code of the wall 3-5
        int16_t secondPartition;  // partition flag of the wall 3-5
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"two inner walls, half weight", 3, 0, 0, {{kind::kWallsOnWhole, 1, 5, 0.5f * inner}}},
        {"inner and outline wall",
         3,
         1,
         0,
         {{kind::kWallsOnPart, 1, 3, 0.5f * inner}, {kind::kWallsOnPart, 3, 5, 0.5f * outer}}},
        {"full weight", 2, 0, 0, {{kind::kWallsOnWhole, 1, 5, inner}}},
        {"ordinary walls not loaded, partition wall at full weight",
         1,
         0,
         1,
         {{kind::kWallsOnPart, 3, 5, inner}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::plan().WallCount[1] = 0;
        AddWall(2, 1, 3, 3, 3);
        auto& second = AddWall(2, 3, 3, 5, 3);
        second.SideCode = c.secondSide;
        second.PartitionFlag = c.secondPartition;
        calc::driver().WallLoadHeightMode = c.mode;
        Prepared(1, 1, 5);
        const auto items = Items();
        ASSERT_EQ(items.size(), c.items.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items[k].kind, c.items[k].kind);
            EXPECT_EQ(items[k].first, c.items[k].first);
            EXPECT_EQ(items[k].second, c.items[k].second);
            EXPECT_FLOAT_EQ(items[k].vertical, c.items[k].vertical);
        }
    }
    // The top storey's level has no storey above it.
    core::plan().WallCount[1] = 0;
    AddWall(3, 1, 3, 5, 3);
    calc::driver().WallLoadHeightMode = 3;
    Prepared(2, 1, 5);
    EXPECT_TRUE(Items().empty());
}

TEST_F(BeamLoads, WallUnderTheBeam) {
    calc::driver().WallLoadHeightMode = 3;
    AddWall(1, 1, 3, 5, 3).SideCode = 1;
    Prepared(1, 1, 5);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kWallUnder, 1, 5, 700 * 2.8f / 100 * 0.5f}}));
    EXPECT_TRUE(ErrorLines().empty());
    // A bearing wall starting inside the span, and a second wall under the same beam: both are
    // told in the log, the later wall's side decides, and the work goes on.
    AddBearingWall(1, 2, 3, 5, 3);
    Prepared(1, 1, 5);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kWallUnder, 1, 5, 400 * 2.8f / 100 * 0.5f}}));
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("致命的エラー F457"), std::string::npos);
    EXPECT_NE(errors[1].find("致命的エラー F459"), std::string::npos);
    EXPECT_TRUE(BoxTexts().empty());
    // Mode 2 loads walls on beams but not the wall under them.
    calc::driver().WallLoadHeightMode = 2;
    Prepared(1, 1, 5);
    EXPECT_TRUE(Items().empty());
}

TEST_F(BeamLoads, WallModeOutsideTheKnownOnesLoadsNothing) {
    calc::driver().WallLoadHeightMode = 4;
    AddWall(2, 1, 3, 5, 3);
    Prepared(1, 1, 5);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kWallsOnWhole, 1, 5, 0}}));
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("致命的エラー F450"), std::string::npos);
}

TEST_F(BeamLoads, AddedLoadAndFloorItems) {
    // Floor cells beside the beam on grid line 3, x 1..5, with unit loads; the snow alone does
    // not make a floor item.
    auto& l = calc::loads();
    l.DesignUnitLoads[calc::DesignLoadIndex(2, 4, 2)] = 2500;
    l.DesignUnitLoads[calc::DesignLoadIndex(2, 1, 2)] = 2500;
    l.DesignUnitLoads[calc::DesignLoadIndex(2, 6, 2)] = 2000;
    for (int q = 5; q <= 19; q += 2) core::plan().GridCellMap(1, q, 13) = core::cell_bit::kFloor;
    core::general().JoistSpacing = 0.455f;
    auto& b = LoadBeam(1, 1, 3, 5, 3);
    b.AddedUniformLoad = 3;
    calc::PrepareBeamLoads(1, LastEntry(1));
    ASSERT_EQ(b.BeamLoadCount, 2);
    EXPECT_EQ(b.BeamLoadList[0].Kind, kind::kAddedUniform);
    EXPECT_EQ(b.BeamLoadList[0].Loads[18], 3);
    const auto& floor = b.BeamLoadList[1];
    EXPECT_EQ(floor.Kind, kind::kFloor);
    EXPECT_FLOAT_EQ(floor.Loads[0], 0.25f * 22.75f);  // half a joist spacing of parallel joists
    EXPECT_FLOAT_EQ(floor.Loads[18], 0.20f * 22.75f);

    for (int q = 5; q <= 19; q += 2)
        core::plan().GridCellMap(1, q, 13) = 0x200 | 0x800;  // eave roof cells
    l.DesignUnitLoads[calc::DesignLoadIndex(3, 4, 2)] = 0;
    l.SnowLoad = 600;
    auto& eaves = LoadBeam(1, 1, 3, 5, 3);
    core::general().EaveOverhangs = {0.6f, 0.6f};
    calc::PrepareBeamLoads(1, LastEntry(1));
    EXPECT_GT(eaves.FloorSnowLoads[0], 0);
    EXPECT_EQ(eaves.BeamLoadCount, 0);
}

TEST_F(BeamLoads, ObliqueBeamTakesOnlyItsAddedLoads) {
    AddLineLoad(1, 1, 1, 4, 1, 1200);
    AddWall(2, 1, 1, 4, 1);
    calc::driver().WallLoadHeightMode = 3;
    auto& b = LoadBeam(1, 1, 1, 4, 5, 272);
    b.AddedUniformLoad = 2;
    b.AddedPointLoad = 5000;
    calc::PrepareBeamLoads(1, LastEntry(1));
    EXPECT_EQ(b.Direction, 2);
    EXPECT_NEAR(b.Span, 5 * 91.0f, 1e-3);  // straight between the end nodes
    EXPECT_EQ(Items(),
              (std::vector<Item>{{kind::kAddedUniform, 1, 4, 2}, {kind::kPoint, 4, 4, 5000}}));
}

TEST_F(BeamLoads, CantileverTakesItsPolygonDivisionSharesAtTheFreeEnd) {
    // Shares of this beam (level 1) go to its free end; those of another entry or level do not.
    auto& b = LoadBeam(1, 1, 3, 5, 3, 272);
    const int16_t entry = LastEntry(1);
    auto& t = calc::polyLoads();
    t.LoadAreaNodeCount = {3, 20};
    t.CantileverLoadList.Dimension(19);
    t.CantileverLoadList[0] = {1200, 300, 1100, 1, entry};
    t.CantileverLoadList[1] = {999, 9, 99, 1, static_cast<int16_t>(entry + 1)};
    t.CantileverLoadList[2] = {800, 0, 700, 5, entry};
    calc::PrepareBeamLoads(1, entry);
    ASSERT_EQ(Items(), (std::vector<Item>{{kind::kPoint, 5, 5, 1200}}));
    EXPECT_EQ(b.BeamLoadList[0].Loads[1], 300);
    EXPECT_EQ(b.BeamLoadList[0].Loads[18], 1100);

    // Fixed at its end, the free end is the start.
    b.BeamKind = 288;
    calc::PrepareBeamLoads(1, entry);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kPoint, 1, 1, 1200}}));
}

TEST_F(BeamLoads, VerticalPointLoadsAtTheNodes) {
    auto& nodes = calc::takedown().NodeLoadTable;
    auto& beams = calc::polyLoads().BeamEndNodeLoads;
    // A column of storey 2 on node (3, 3) of a floor beam of level 1: cases 0, 2, 3, 4.
    nodes(0, 2, 3, 3) = 6000;
    nodes(2, 2, 3, 3) = 5000;
    nodes(3, 2, 3, 3) = 5400;
    nodes(4, 2, 3, 3) = 4500;
    // A beam resting on node (2, 3), and a strut of level 5 on node (4, 3).
    beams(1, 2, 3, 0) = 800;
    beams(1, 2, 3, 1) = 700;
    calc::polyLoads().BeamEndNodeSnowLoads(1, 2, 3) = 100;
    nodes(2, 5, 4, 3) = 300;
    // Node (3, 3) also receives a beam: one item with the sum.
    beams(1, 3, 3, 0) = 1000;
    const auto& b = Prepared(1, 1, 5);
    ASSERT_EQ(b.BeamLoadCount, 3);
    const auto& column = b.BeamLoadList[1];
    EXPECT_EQ(column.Position1, 3);
    EXPECT_EQ(column.Loads[0], 6000);
    EXPECT_EQ(column.Loads[18], 4500 - (6000 - 5000));
    EXPECT_EQ(column.Loads[1], 400);
    EXPECT_EQ(b.BeamLoadList[0].Loads[1], 100);
    EXPECT_EQ(b.BeamLoadList[2].Loads[0], 300);
    // On the top storey's level the column of the storey above does not exist; the strut of
    // level 6 still stands on the beam.
    nodes(2, 3, 3, 3) = 5000;
    nodes(2, 6, 3, 3) = 250;
    beams(2, 3, 3, 0) = 0;
    const auto& top = Prepared(2, 1, 5);
    EXPECT_EQ(Items(), (std::vector<Item>{{kind::kPoint, 3, 3, 250}}));
    (void)top;
    // Snow alone makes no item.
    nodes(2, 6, 3, 3) = 0;
    nodes(3, 6, 3, 3) = 900;
    Prepared(2, 1, 5);
    EXPECT_TRUE(Items().empty());
}

TEST_F(BeamLoads, ForcesOfHorizontalLoadsAndBeamChains) {
    auto& t = calc::traceTables();
    // Beam along X on line 3 of level 1: own line direction 1, crossing direction 0.
    t.BeamSupportForces(0, 1, 3, 1, 2, 0) = 300;   // wind, own line, node 2, sense 0
    t.NodeWallForces(1, 0, 2, 1, 3, 1) = 450;      // earthquake, crossing line 2 at the beam
    t.NodeWallForces(0, 1, 3, 2, 2, 0) = 50;       // wind, own line, storey above: no column there
    t.BeamSupportForces(0, 1, 3, 1, 4, 0) = -200;  // only a negative force at node 4
    calc::horizontal().BeamNodeForceTable(1, 3, 1, 3, 1) = -120;
    const auto& b = Prepared(1, 1, 5);
    ASSERT_EQ(b.BeamLoadCount, 2);
    const auto& horizontal = b.BeamLoadList[0];
    EXPECT_EQ(horizontal.Position1, 2);
    EXPECT_EQ(horizontal.Loads[2], 300);
    EXPECT_EQ(horizontal.Loads[9], 450);
    EXPECT_EQ(horizontal.Loads[10], 300);
    EXPECT_EQ(horizontal.Loads[13], 450);
    EXPECT_EQ(horizontal.Loads[11], 0);
    const auto& chain = b.BeamLoadList[1];
    EXPECT_EQ(chain.Position1, 3);
    EXPECT_EQ(chain.Loads[16], -120);
    // A column of storey 2 at node 2 adds the own line's frame force of the storey above.
    core::plan().ColumnNodeMap(2, 8, 12) = 0;
    const auto& withColumn = Prepared(1, 1, 5);
    EXPECT_EQ(withColumn.BeamLoadList[0].Loads[2], 350);
    // The top storey's level takes neither.
    Prepared(2, 1, 5);
    EXPECT_TRUE(Items().empty());
}

TEST_F(BeamLoads, CantileverTipLoads) {
    struct Case {
        int16_t beamKind;
        std::vector<Item> items;
        const char* error;
    };
    const Case cases[] = {
        {272, {{kind::kPoint, 5, 5, 5000}}, nullptr},
        {288, {{kind::kPoint, 1, 1, 5000}}, nullptr},
        {256 + 4, {}, "致命的エラー F463"},  // a cantilever of no known end: nothing at grid 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beamKind);
        core::ClearCalcMessages();
        auto& b = LoadBeam(1, 1, 3, 5, 3, c.beamKind);
        b.AddedPointLoad = 5000;
        calc::PrepareBeamLoads(1, LastEntry(1));
        EXPECT_EQ(Items(), c.items);
        if (c.items.size() == 1) {
            EXPECT_EQ(b.BeamLoadList[0].Loads[18], 5000);
        }
        const auto errors = ErrorLines();
        EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_NE(errors[0].find(c.error), std::string::npos);
        }
    }
}

// A calculation run finds the walls on a beam's line through the walls listed per line: the
// same walls, in the same order, as the whole tables give outside a run.
class BeamLoadsWallLines : public BeamLoads {
  protected:
    void SetUp() override {
        BeamLoads::SetUp();
        calc::driver().WallLoadHeightMode = 3;
        AddWall(2, 1, 3, 3, 3);                      // on line Y3, first half
        AddBearingWall(2, 3, 3, 5, 3).SideCode = 1;  // on line Y3, second half, outline
        AddWall(2, 3, 4, 5, 4);                      // on line Y4
        AddWall(2, 3, 1, 3, 5).PartitionFlag = 1;    // on line X3, across line Y3
        AddWall(1, 1, 3, 5, 3);                      // under the beams of level 1 on Y3
    }
    static std::vector<Item> PreparedBetween(int16_t level, int16_t x1, int16_t y1, int16_t x2,
                                             int16_t y2) {
        LoadBeam(level, x1, y1, x2, y2);
        calc::PrepareBeamLoads(level, LastEntry(level));
        return Items();
    }
};

TEST_F(BeamLoadsWallLines, TheBeamsOfARunFindTheWallsOfTheirLine) {
    const float inner = 400 * 2.8f / 100, outer = 700 * 2.8f / 100;
    struct Case {
        const char* name;
        int16_t level, x1, y1, x2, y2;
        std::vector<Item> items;
        std::vector<const char*> errors;
    };
    const Case cases[] = {
        {"along X on Y3: two walls above, one under",
         1,
         1,
         3,
         5,
         3,
         {{kind::kWallsOnPart, 1, 3, 0.5f * inner},
          {kind::kWallsOnPart, 3, 5, 0.5f * outer},
          {kind::kWallUnder, 1, 5, 0.5f * inner}},
         {}},
        {"along Y on X3: the partition wall at full weight",
         1,
         3,
         1,
         3,
         5,
         {{kind::kWallsOnWhole, 1, 5, inner}},
         {}},
        {"along X on Y4", 1, 1, 4, 5, 4, {{kind::kWallsOnPart, 3, 5, 0.5f * inner}}, {}},
        {"oblique: no walls", 1, 1, 1, 4, 5, {}, {}},
        {"two walls under, the later one's side decides",
         2,
         1,
         3,
         5,
         3,
         {{kind::kWallUnder, 1, 5, 0.5f * outer}},
         {"致命的エラー F452", "致命的エラー F457", "致命的エラー F459"}},
    };
    for (const bool run : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (run ? ", in a run" : ""));
            std::optional<calc::WallLinesScope> scope;
            if (run) scope.emplace();
            core::ClearCalcMessages();
            EXPECT_EQ(PreparedBetween(c.level, c.x1, c.y1, c.x2, c.y2), c.items);
            const auto errors = ErrorLines();
            ASSERT_EQ(errors.size(), c.errors.size());
            for (std::size_t k = 0; k < errors.size(); ++k)
                EXPECT_NE(errors[k].find(c.errors[k]), std::string::npos) << errors[k];
        }
    }
}

TEST_F(BeamLoadsWallLines, WallsChangedInARunAreListedAnew) {
    const float inner = 400 * 2.8f / 100;
    calc::WallLinesScope run;
    EXPECT_TRUE(PreparedBetween(1, 1, 6, 5, 6).empty());
    // Told of the change, the run lists the walls again.
    AddWall(2, 1, 6, 5, 6);
    calc::ForgetWallLines();
    EXPECT_EQ(PreparedBetween(1, 1, 6, 5, 6),
              (std::vector<Item>{{kind::kWallsOnWhole, 1, 5, 0.5f * inner}}));
    // The replacement of the diagonal walls changes the tables, and tells of it.
    AddWall(2, 1, 7, 5, 7);
    EXPECT_EQ(calc::TransformDiagonalWalls(), 0);
    EXPECT_EQ(PreparedBetween(1, 1, 7, 5, 7),
              (std::vector<Item>{{kind::kWallsOnWhole, 1, 5, 0.5f * inner}}));
}

}  // namespace
