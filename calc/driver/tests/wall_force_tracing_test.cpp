/*
 * Checks how the end forces of bearing walls are traced through the frame down to the lowest
 * storey. Trace refreshes the extents and then fills the shared trace tables, from which the
 * helpers read node forces and beam support forces. A wall end passes its force to a column,
 * splits it over the supports of a crossing beam or between the nearest coded nodes on its line,
 * or loses it to a sill. Tests compare the results with one closed-form wind force, and also cover
 * walks that run in a ring or leave the grid. The last two tests call single helper functions
 * without a trace.
 */
#include "calc/driver/wall_force_tracing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/horizontal/torsion.h"

namespace {

using calc::loads;
using calc::StoreyDir4;
using calc::traceTables;

class WallForceTrace : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        core::general().Routes.AllowableStressRoute = 0;
        auto& d = calc::driver();
        for (int s = 1; s <= 2; ++s) d.WallLeverHeights[s] = 2.8f;
        auto& l = loads();
        for (int s = 1; s <= 2; ++s)
            for (int dir = 0; dir <= 1; ++dir)
                for (int m = 0; m <= 1; ++m) {
                    // Loading direction m lies 8 entries further on. Wind at 0.5 and earthquake at
                    // 0.4 make the earthquake force 0.8 times the wind force.
                    l.WindShearRatio[StoreyDir4(s, dir) + 8 * m] = 0.5f;
                    l.SeismicShearRatio[StoreyDir4(s, dir) + 8 * m] = 0.4f;
                }
    }
    // A wall of multiplier 2.5 on X line x from y1 to y2.
    static core::BearingWallRecord& WallOnX(int storey, int16_t x, int16_t y1, int16_t y2) {
        auto& w = AddBearingWall(storey, x, y1, x, y2);
        w.SheathingMultiplier = 2.5f;
        w.DirectionalMultiplier = {2.5f, 2.5f};
        w.WallMultiplier = 2.5f;
        return w;
    }
    static void Trace() {
        calc::UpdateStoreyExtents();
        calc::TraceWallForces();
    }
    // Vertical force of a case at a node of X line x, loading direction m.
    static float Force(int k, int16_t x, int storey, int16_t y, int m = 0) {
        return traceTables().NodeWallForces(k, 0, x, storey, y, m);
    }
    static float Support(int k, int16_t x, int storey, int16_t y, int m = 0) {
        return traceTables().BeamSupportForces(k, 0, x, storey, y, m);
    }
    // End force of the wind case of a wall of the given length on storey 2.
    static float WindEndForce(float length) {
        // Wall shear times lever height over wall length. The length cancels out, so the force is
        // 2.8 x 2.5 x 1960 x 0.5 = 6860 for a wall of any length.
        return static_cast<float>(2.8 * (2.5 * 1960.0 * length * 0.5) / length);
    }
};

TEST_F(WallForceTrace, WallEndsOnColumnsReachTheLowestStorey) {
    WallOnX(2, 2, 1, 3);
    for (int level = 1; level <= 2; ++level) {
        AddColumn(level, 2, 1);
        AddColumn(level, 2, 3);
    }
    Trace();
    const float f = WindEndForce(1.82f);
    // The two ends of a wall carry opposite forces, and reversing the loading direction swaps
    // their signs.
    EXPECT_NEAR(Force(0, 2, 2, 3, 0), f, 0.01);
    EXPECT_NEAR(Force(0, 2, 2, 3, 1), -f, 0.01);
    EXPECT_NEAR(Force(0, 2, 2, 1, 0), -f, 0.01);
    EXPECT_NEAR(Force(0, 2, 1, 3, 0), f, 0.01);  // carried down unchanged
    // Case 1 scales with the seismic ratio: 6860 x 0.4 / 0.5 = 5488.
    EXPECT_NEAR(Force(1, 2, 1, 3, 0), f * 0.4f / 0.5f, 0.01);
    EXPECT_EQ(Force(3, 2, 2, 3, 0), 0.0f);                            // no column-end factor marked
    EXPECT_EQ(traceTables().NodeWallForces(0, 0, 2, 0, 3, 0), 0.0f);  // no base level
    calc::ColumnHorizontalForceMaxima();
    // Must run after the trace, whose node forces it reads. The wind force of 6860 governs over
    // the 5488 of the earthquake case.
    EXPECT_NEAR(traceTables().ColumnHorizontalMaxForces(0, 2, 2, 3), f, 0.01);
}

TEST_F(WallForceTrace, CrossingBeamSplitsBetweenItsSupports) {
    WallOnX(2, 2, 1, 3);
    AddColumn(2, 2, 1);
    AddColumn(2, 1, 3);
    AddColumn(2, 3, 3);
    AddDesignBeam(2, 1, 3, 3, 3, core::beam_kind::kGeneral);  // along X through (2, 3)
    Trace();
    const float f = WindEndForce(1.82f);
    EXPECT_NEAR(Force(0, 2, 2, 3), f, 0.01);
    EXPECT_NEAR(Support(0, 1, 2, 3), f / 2, 0.01);
    EXPECT_NEAR(Support(0, 3, 2, 3), f / 2, 0.01);
    EXPECT_NEAR(Force(0, 1, 2, 3), f / 2, 0.01);
    EXPECT_NEAR(Force(0, 3, 2, 3), f / 2, 0.01);
}

TEST_F(WallForceTrace, EndBetweenCodedNodesSplitsByDistance) {
    WallOnX(2, 2, 2, 3);
    AddColumn(2, 2, 1);
    AddColumn(2, 2, 5);
    Trace();
    const float f = WindEndForce(0.91f);
    // The start (2, 2) lies 0.91 m from (2, 1) and 2.73 m from (2, 5); the end (2, 3) 1.82 m
    // from both sides.
    EXPECT_NEAR(Force(0, 2, 2, 1), -f * 0.75f + f / 2, 0.02);
    EXPECT_NEAR(Force(0, 2, 2, 5), -f * 0.25f + f / 2, 0.02);
    // The split runs along the wall's own line without a crossing beam, so no beam support force
    // is recorded.
    EXPECT_EQ(Support(0, 2, 2, 1), 0.0f);
}

TEST_F(WallForceTrace, SillAbsorbsTheForce) {
    WallOnX(1, 2, 1, 3);
    AddColumn(1, 2, 1);
    AddColumn(1, 2, 3);
    AddBeam(0, 2, 1, 2, 5, core::beam_kind::kSill);  // a sill along X line 2 under storey 1
    Trace();
    // Confirms that the base level takes part; otherwise the zero expected at the base would prove
    // nothing about the sill.
    ASSERT_EQ(calc::driver().BaseLevelInUse, -1);
    EXPECT_NE(Force(0, 2, 1, 3), 0.0f);
    EXPECT_EQ(traceTables().NodeCodeMap(0, 2, 0, 3), calc::node_code::kSill);
    EXPECT_EQ(traceTables().NodeWallForces(0, 0, 2, 0, 3, 0), 0.0f);
}

TEST_F(WallForceTrace, Notice1791RaisesOnlyTheEarthquakeEndForces) {
    WallOnX(2, 2, 1, 3);
    AddColumn(2, 2, 1);
    AddColumn(2, 2, 3);
    Trace();
    // Held by value, because the second trace writes the same table again.
    const calc::WallLineRecord plain = traceTables().WallLineTable(0, 2, 2, 1);
    core::general().Notice1791Bracing = -1;
    Trace();
    const calc::WallLineRecord raised = traceTables().WallLineTable(0, 2, 2, 1);
    // An absent wall would have zero forces and make the comparisons below pass without testing
    // anything.
    ASSERT_NE(plain.Present, 0);
    EXPECT_EQ(raised.EndPosition, 3);
    for (int m = 0; m <= 1; ++m) {
        EXPECT_EQ(raised.EndForce[m][0], plain.EndForce[m][0]);
        // Index 1 is the earthquake case, raised by half; the cases on either side of it must stay
        // exactly equal.
        EXPECT_FLOAT_EQ(raised.EndForce[m][1], plain.EndForce[m][1] * 1.5f);
        EXPECT_EQ(raised.EndForce[m][2], plain.EndForce[m][2]);
    }
}

TEST_F(WallForceTrace, WallsWithoutMultiplierOrLengthCarryNothing) {
    WallOnX(2, 2, 1, 3).SheathingMultiplier = 0;            // no sheathing, no brace
    AddBearingWall(2, 1, 1, 3, 3).SheathingMultiplier = 2;  // diagonal
    auto& plan = core::plan();
    plan.GridSpacingTable(1, 4) = 0;  // Y lines 4 and 5 coincide
    geometry::BuildGridPositions();
    WallOnX(2, 3, 4, 5);
    AddColumn(2, 3, 4);
    AddColumn(2, 3, 5);
    Trace();
    EXPECT_EQ(traceTables().WallLineTable(0, 2, 2, 1).Present, 0);
    EXPECT_EQ(traceTables().WallLineTable(0, 3, 2, 4).Present, 0);
    EXPECT_EQ(Force(0, 3, 2, 4), 0.0f);
    // Dividing by a zero wall length would give an infinite or undefined force, which the trace
    // has to avoid.
    EXPECT_TRUE(std::isfinite(Force(1, 3, 2, 5)));
}

TEST_F(WallForceTrace, WalksEndAtARingAndAtTheGridEdge) {
    // Crossing A on X line 5 at y 3 has its supports on lines 4 and 6; the walk along line 4
    // meets crossing B at y 6, whose support on line 5 walks back to A.
    for (int16_t x = 3; x <= 6; ++x) {
        AddColumn(2, x, 1);
        AddColumn(2, x, 8);
    }
    AddDesignBeam(2, 4, 3, 6, 3, core::beam_kind::kGeneral);
    AddDesignBeam(2, 3, 6, 5, 6, core::beam_kind::kGeneral);
    WallOnX(2, 5, 3, 8);
    WallOnX(2, 9, 2, 3);  // nothing coded on line 9: the walks leave the grid
    // Returning at all is part of the check, since following the ring without a stop would not
    // end.
    Trace();
    EXPECT_EQ(traceTables().NodeCodeMap(0, 5, 2, 3), calc::node_code::kCrossingBeam);
    EXPECT_EQ(traceTables().NodeCodeMap(0, 4, 2, 6), calc::node_code::kCrossingBeam);
    // Forces at both crossings show that the walk went into the ring before it stopped.
    EXPECT_NE(Force(0, 5, 2, 3), 0.0f);
    EXPECT_NE(Force(0, 4, 2, 6), 0.0f);
    EXPECT_EQ(Force(0, 9, 2, 2), 0.0f);
}

TEST_F(WallForceTrace, SharesByStiffnessInLaterPassesOfThePolygonDivision) {
    auto& w = WallOnX(2, 2, 1, 3);
    w.Stiffness = {1000, 3000};
    calc::DimensionHorizontalTables();
    calc::horizontal().StoreyStiffness(2, 1, 0) = 4000;
    loads().StoreyWindShear[StoreyDir4(2, 1)] = 8000;
    calc::driver().StiffnessShareMode = -1;
    // The storey shear is shared by stiffness: 8000 x 1000 / 4000 = 2000. In the other loading
    // direction the storey stiffness is zero and the result is the largest number instead of a
    // division by zero. Case 2 ignores the stiffness mode and returns multiplier x 1960 x length =
    // 8918.
    EXPECT_DOUBLE_EQ(calc::WallShearShare(0, 1, 2, 2.5f, 1.82f, 0, w), 2000.0);
    EXPECT_DOUBLE_EQ(calc::WallShearShare(0, 1, 2, 2.5f, 1.82f, 1, w), 1e30);  // no stiffness
    EXPECT_NEAR(calc::WallShearShare(2, 1, 2, 2.5f, 1.82f, 0, w), 2.5 * 1960 * 1.82, 0.01);
}

TEST_F(WallForceTrace, ColumnLoadRecordValueReadsTheOuterWallRecord) {
    auto& c = AddColumn(1, 1, 1);
    calc::SixLoads none{};
    // Two records of kinds 7 and 6 hang on the same column; the reader has to skip kind 7 and
    // return the values 1.5 and 2.5 of kind 6.
    calc::AddLoadPathRecord(1, 0, 0, 7, 5, 6, none, none, "");
    calc::AddLoadPathRecord(1, 0, 0, 6, 1.5f, 2.5f, none, none, "");
    EXPECT_EQ(calc::ColumnLoadRecordValue(1, 0, 0), 1.5f);
    EXPECT_EQ(calc::ColumnLoadRecordValue(1, 0, 1), 2.5f);
    EXPECT_EQ(calc::ColumnLoadRecordValue(1, 0, 2), 0.0f);
    // A head of -1 marks an empty record list, for which the value is 0.
    c.LoadPathHead = -1;
    EXPECT_EQ(calc::ColumnLoadRecordValue(1, 0, 0), 0.0f);
}

}  // namespace
