// Bearing-wall multipliers, wall weights at the grid nodes and wall quantities per grid line.
#include <gtest/gtest.h>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_multipliers.h"
#include "calc/driver/wall_weights.h"

namespace {

using calc::loads;

class WallMultipliers : public loadstest::LoadsFixture {};

// A single brace gives different multipliers in the two directions, and the design value is their
// mean: (2.5 + 1.5) / 2 = 2.0. Crossed braces add both values in each direction: 2.5 + 1.5 = 4.0.
// Proprietary values are stored in tenths, and their mean of 2.75 is expected as 2.7, so it is cut
// to one decimal and not rounded up.
TEST_F(WallMultipliers, MultipliersOfSheathingAndBraces) {
    struct Case {
        const char* name;
        float sheathing;
        int16_t system, code, high, low, orientation, limit;
        float dir0, dir1, design;
        bool directional, aboveFive;
    };
    const Case cases[] = {
        {"sheathing only", 2.5f, 0, 0, 0, 0, 0, 5, 2.5f, 2.5f, 2.5f, false, false},
        {"N brace 45x90", 0, 0, core::EncodeBracingCode(3, 0), 0, 0, 0, 5, 2.5f, 1.5f, 2.0f, true,
         false},
        {"Z brace 45x90", 0, 0, core::EncodeBracingCode(0, 3), 0, 0, 0, 5, 1.5f, 2.5f, 2.0f, true,
         false},
        {"crossed 45x90", 0, 0, core::EncodeBracingCode(3, 3), 0, 0, 0, 5, 4.0f, 4.0f, 4.0f, false,
         false},
        {"crossed 90x90 on 2.5, limit 5", 2.5f, 0, core::EncodeBracingCode(4, 4), 0, 0, 0, 5, 5, 5,
         5, false, false},
        {"crossed 90x90 on 2.5, limit 7", 2.5f, 0, core::EncodeBracingCode(4, 4), 0, 0, 0, 7, 7, 7,
         5, false, true},
        {"proprietary 3.5 / 2.0", 0, 1, 0, 35, 20, 1, 5, 3.5f, 2.0f, 2.7f, true, false},
        {"proprietary turned round", 0, 1, 0, 35, 20, -1, 5, 2.0f, 3.5f, 2.7f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storey 1 has index 0 in the wall counts. Emptying it lets the next AddBearingWall start
        // afresh, so a message from an earlier case's wall cannot upset the count below.
        core::plan().BearingWallCount[0] = 0;
        core::ResetAppState();
        // Set after the reset, which could otherwise undo it. The limit caps the directional
        // values; with a limit of 7 they reach 7 while the design value still stops at 5.
        core::general().WallMultiplierLimit = c.limit;
        auto& w = AddBearingWall(1, 1, 1, 1, 3);
        w.SheathingMultiplier = c.sheathing;
        w.BracingSystem = c.system;
        w.BracingCode = c.code;
        w.ProprietaryHighMultiplier = c.high;
        w.ProprietaryLowMultiplier = c.low;
        w.ProprietaryOrientation = c.orientation;
        w.WallHeight = 2.7f;
        calc::CheckWallMultipliers();
        EXPECT_FLOAT_EQ(w.DirectionalMultiplier[0], c.dir0);
        EXPECT_FLOAT_EQ(w.DirectionalMultiplier[1], c.dir1);
        EXPECT_FLOAT_EQ(w.WallMultiplier, c.design);
        // The flag is expected just where the two directions differ, so crossed braces leave it at
        // zero although they are braces.
        EXPECT_EQ(loads().DirectionalMultipliersUsed != 0, c.directional);
        // With a limit of 5 the value is capped before it can exceed five, so the warning appears
        // just in the case with limit 7.
        EXPECT_EQ(MessageLines().size(), c.aboveFive ? 1u : 0u);
        EXPECT_FLOAT_EQ(w.Length, 1.82f);
        EXPECT_EQ(w.EffectiveHeight, 2.7f);
    }
}

// The wall spans one bay of 0.455 m under a height of 2.9 m, so the factor is 3.5 * 0.455 / 2.9,
// about 0.549, and the brace's 2.5 drops to about 1.373.
TEST_F(WallMultipliers, SlenderBracePanelsAreReducedOnTheAllowableStressRoute) {
    SetSpacing(45500);
    calc::driver().BeamTopHeights[1] = 2.9f;
    auto& w = AddBearingWall(1, 1, 1, 1, 2);
    w.BracingCode = core::EncodeBracingCode(3, 0);
    core::general().Routes.AllowableStressRoute = 1;
    calc::CheckWallMultipliers();
    const float factor = 3.5f * 0.455f / 2.9f;
    EXPECT_NEAR(w.BraceReductionFactor, factor, 1e-6);
    EXPECT_NEAR(w.DirectionalMultiplier[0], 2.5f * factor, 1e-6);
    EXPECT_EQ(w.WallMultiplier, 2.0f);  // the nominal multiplier is not reduced
    EXPECT_NE(loads().TallStoreyBraceReduction[1], 0);
    EXPECT_NE(loads().AnyTallStoreyBraceReduction, 0);
    // The second pass runs on the same record. It has to put the factor back to 1 and clear the
    // flag, or a change of route would leave the old reduction in force.
    core::general().Routes.AllowableStressRoute = 0;
    calc::CheckWallMultipliers();
    EXPECT_EQ(w.BraceReductionFactor, 1.0f);
    EXPECT_EQ(loads().AnyTallStoreyBraceReduction, 0);
}

// The walls are added with storey 2 first, yet the lines are expected from storey 1 upwards, so
// the output order does not follow the order of entry across storeys.
TEST_F(WallMultipliers, WarningLinesNameTheStoreyAndTheGridLines) {
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 3) = "X3";
    plan.GridNamesTyped(1, 1) = "Y1";
    plan.GridNamesTyped(1, 4) = "Y4";
    plan.GridNamesTyped(0, 2) = "X2";
    plan.GridNamesTyped(0, 5) = "X5";
    core::GridNameText();
    AddBearingWall(2, 3, 1, 3, 4);                          // on X3, no multiplier
    AddBearingWall(2, 2, 4, 5, 4).Deleted = -1;             // deleted: no warning
    AddBearingWall(1, 2, 1, 3, 4).SheathingMultiplier = 0;  // diagonal, no multiplier
    auto& high = AddBearingWall(1, 2, 4, 5, 4);             // on Y4, above five
    high.SheathingMultiplier = 5;
    high.BracingCode = core::EncodeBracingCode(1, 0);
    // With a limit of 5 the wall on Y4 would be capped and give no warning.
    core::general().WallMultiplierLimit = 7;
    calc::CheckWallMultipliers();
    // An axis-parallel wall is named by its own grid line and the two lines it runs between; a
    // diagonal wall lies on no line, so both its end points are written out.
    const std::vector<std::string> expected = {
        "    Warning!  １階 (   X2 ,    Y1) - (   X3 ,    Y4) の耐力壁の壁倍率が０です。",
        "    Warning!  １階    Y4通り    X2 -    X5 の耐力壁の壁倍率が５倍を超えました。",
        "    Warning!  ２階    X3通り    Y1 -    Y4 の耐力壁の壁倍率が０です。",
    };
    EXPECT_EQ(MessageLines(), expected);
}

// Outer and inner walls get different dead loads, 600 and 400, so a load computed with the wrong
// one shows up in the result.
class WallWeights : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        calc::driver().StoreyHeights[1] = 2.9f;
        core::generalPrep().OuterWallDeadLoads[1].Total = 600;
        core::generalPrep().InnerWallDeadLoads[1].Total = 400;
    }
    // Call this after the columns and walls are in place and before SpreadWallWeights, since the
    // extents are taken from the plan as it stands.
    static void Prepare(int16_t mode) {
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        calc::driver().WallLoadHeightMode = mode;
    }
    // LoadPathHead is an index into the shared list and -1 means no record, so the column must
    // have received a load before this is called.
    static const calc::LoadPathRecord& FirstRecord(const core::ColumnRecord& c) {
        return calc::loadPaths().LoadPathList[c.LoadPathHead];
    }
};

TEST_F(WallWeights, OuterWallWeightGoesHalfToEachEndColumn) {
    for (const int16_t mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // The framework has already called SetUp once; calling it again gives the second mode a
        // fresh start instead of the first mode's columns and loads.
        SetUp();
        auto& a = AddColumn(1, 1, 1);
        auto& b = AddColumn(1, 5, 1);
        AddBearingWall(1, 1, 1, 5, 1).SideCode = 1;  // 3.64 m along X
        Prepare(mode);
        calc::SpreadWallWeights();
        EXPECT_FLOAT_EQ(loads().OuterWallLengths[1], 3.64f);
        EXPECT_EQ(loads().InnerWallLengths[1], 0.0f);
        for (const core::ColumnRecord* c : {&a, &b}) {
            ASSERT_NE(c->LoadPathHead, -1);
            const calc::LoadPathRecord& r = FirstRecord(*c);
            EXPECT_EQ(r.SourceCode, 6);
            EXPECT_FLOAT_EQ(r.MeasureA, 1.82f);
            // MeasureA holds the share of walls along X and MeasureB that of walls along Y, so a
            // wall along X leaves MeasureB at zero.
            EXPECT_EQ(r.MeasureB, 0.0f);
            EXPECT_EQ(r.UnitLoads[3], 600.0f);
            EXPECT_FLOAT_EQ(r.Loads[5], 1.82f * 600 * 2.9f / (mode == 3 ? 2 : 1));
            EXPECT_EQ(r.Next, -1);
        }
    }
}

// The corner takes half of each inner wall, 0.91 m along X and 0.91 m along Y, merged into one
// record: 1.82 * 400 * 2.9 = 2111.2. The partition raises the length total to three times 1.82 m
// but adds no load.
TEST_F(WallWeights, CornerPartitionsAndDiagonals) {
    auto& corner = AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    AddColumn(1, 1, 3);
    AddWall(1, 1, 1, 3, 1);                    // inner, along X
    AddWall(1, 1, 1, 1, 3);                    // inner, along Y
    AddWall(1, 3, 1, 3, 3).PartitionFlag = 1;  // partition: length only
    AddWall(1, 1, 3, 3, 1);                    // diagonal: ignored
    Prepare(1);
    calc::SpreadWallWeights();
    EXPECT_FLOAT_EQ(loads().InnerWallLengths[1], 3 * 1.82f);
    const calc::LoadPathRecord& r = FirstRecord(corner);
    EXPECT_EQ(r.SourceCode, 7);
    EXPECT_FLOAT_EQ(r.MeasureA, 0.91f);
    EXPECT_FLOAT_EQ(r.MeasureB, 0.91f);
    EXPECT_FLOAT_EQ(r.Loads[0], 1.82f * 400 * 2.9f);
    EXPECT_EQ(r.Next, -1);
    EXPECT_EQ(calc::loadPaths().LoadPathCount, 3);  // the corner and the two far ends
    // The partition ends at (3, 3), where no column stands. The empty log shows that a wall
    // without weight to hand over does not ask for a column there.
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(WallWeights, NodeWithoutColumnIsWarnedAndGetsNoRecord) {
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 5) = "X5";
    plan.GridNamesTyped(1, 1) = "Y1";
    core::GridNameText();
    auto& a = AddColumn(1, 1, 1);
    AddBearingWall(1, 1, 1, 5, 1).SideCode = 1;
    Prepare(1);
    calc::SpreadWallWeights();
    EXPECT_NE(a.LoadPathHead, -1);
    EXPECT_EQ(calc::loadPaths().LoadPathCount, 1);
    EXPECT_EQ(MessageLines(),
              std::vector<std::string>{
                  "    Warning!  １階 (   X5 ,    Y1) の壁の重量を受ける柱が有りません。"});
    // The missing column is reported in the message log alone; no message box may interrupt the
    // run.
    EXPECT_TRUE(BoxTexts().empty());
}

class LineWalls : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        // With this route off, GatherLineWalls fills the allowable strengths itself; the last test
        // turns it on to check the opposite.
        core::general().Routes.AllowableStressRoute = 0;
    }
    // Writes the multipliers directly into the record, so these tests do not depend on
    // CheckWallMultipliers having run.
    static core::BearingWallRecord& Wall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                         float m) {
        auto& w = AddBearingWall(storey, x1, y1, x2, y2);
        w.DirectionalMultiplier = {m, m};
        w.WallMultiplier = m;
        return w;
    }
    static void Gather() {
        calc::UpdateStoreyExtents();
        calc::GatherLineWalls();
    }
};

// One bay and two bays on line X3 add up to 0.91 + 1.82 = 2.73 m. LineWallLengths holds the length
// times the multiplier, 2.73 * 2.5 = 6.825, and the strength is that times 1960, or 13377.
TEST_F(LineWalls, EqualMultipliersOfALineShareOneEntry) {
    Wall(1, 3, 1, 3, 2, 2.5f);
    Wall(1, 3, 2, 3, 4, 2.5f);
    Gather();
    const auto& l = loads();
    const calc::PointLoadRecord& r = l.PointLoadTable(1, 1, 3);
    ASSERT_EQ(r.Counts[2], 1);
    EXPECT_EQ(r.Multipliers[2][0], 2.5f);
    EXPECT_FLOAT_EQ(r.Lengths[2][0], 2.73f);
    EXPECT_FLOAT_EQ(l.LineWallLengths(1, 1, 3, 2), 6.825f);
    EXPECT_FLOAT_EQ(l.LineWallStrengths(1, 1, 3, 2), 6.825f * 1960);
    EXPECT_FLOAT_EQ(l.StoreyWallStrengths(1, 1, 2), 6.825f * 1960);
    EXPECT_FLOAT_EQ(calc::driver().StoreyAllowableStrengths(1, 1, 2), 6.825f * 1960);
}

// The multipliers 2.5 and 2.49995 count as equal: their two bays join in one entry of 1.82 m that
// keeps 2.5. The lists must come out ascending although the walls are entered as 4.0, 1.5, 2.5.
TEST_F(LineWalls, ListsAreSortedAndCloseMultipliersMerge) {
    Wall(1, 1, 2, 2, 2, 4.0f);
    Wall(1, 2, 2, 3, 2, 1.5f);
    Wall(1, 3, 2, 4, 2, 2.5f);
    Wall(1, 4, 2, 5, 2, 2.49995f);
    Wall(1, 5, 2, 6, 2, 0);  // no multiplier: marks the line only
    Wall(1, 1, 1, 2, 3, 3);  // diagonal: nothing
    Gather();
    const calc::PointLoadRecord& r = loads().PointLoadTable(1, 0, 2);
    EXPECT_EQ(r.Multipliers[0], (std::vector<float>{1.5f, 2.5f, 4.0f}));
    EXPECT_FLOAT_EQ(r.Lengths[0][1], 1.82f);
    EXPECT_EQ(r.Counts[1], 3);
    EXPECT_NE(r.HasWalls, 0);
    EXPECT_EQ(loads().PointLoadTable(1, 0, 1).Counts[0], 0);

    core::plan().BearingWallCount[0] = 0;
    Wall(1, 5, 3, 6, 3, 0);
    Gather();
    EXPECT_NE(loads().PointLoadTable(1, 0, 3).HasWalls, 0);
    EXPECT_EQ(loads().PointLoadTable(1, 0, 3).Counts[2], 0);
}

TEST_F(LineWalls, ALineTakesMoreThanAHundredDistinctMultipliers) {
    // AddPointLoad is called here without GatherLineWalls, so the tables have to be sized first.
    calc::DimensionLineTables();
    // The values fall from 1.50 to 0.01 in steps of 0.01, too far apart to merge and in the
    // reverse of the sorted order.
    for (int i = 0; i < 150; ++i)
        calc::AddPointLoad(1, 0, 2, 2, 0.01f * static_cast<float>(150 - i), 1.0f);
    const calc::PointLoadRecord& r = loads().PointLoadTable(1, 0, 2);
    EXPECT_EQ(r.Counts[2], 150);
    ASSERT_EQ(r.Multipliers[2].size(), 150u);
    core::plan().UsedGridExtent = {3, 3};
    calc::SortLineWallLists();
    EXPECT_FLOAT_EQ(r.Multipliers[2].front(), 0.01f);
    EXPECT_FLOAT_EQ(r.Multipliers[2].back(), 1.5f);
}

// On this route the gathering step leaves the allowable strength at zero but still fills the wall
// strength, so a reader of the allowable values must wait for the later step.
TEST_F(LineWalls, AllowableStrengthsAreLeftToTheStiffnessStepOnItsRoute) {
    core::general().Routes.AllowableStressRoute = 1;
    Wall(1, 3, 1, 3, 2, 2.0f);
    Gather();
    EXPECT_EQ(calc::driver().LineAllowableStrengths(1, 1, 3, 2), 0.0f);
    EXPECT_GT(loads().LineWallStrengths(1, 1, 3, 2), 0.0f);
}

}  // namespace
